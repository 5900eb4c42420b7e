// CallFunc: calls a function once.
#pragma once

#include <functional>

#include "engine/actions/action_of.h"

namespace engine {

// Calls the function when it runs; a clone calls the same function.
class CallFunc : public ActionOf<CallFunc, ActionInstant> {
  public:
    static Ptr<CallFunc> create(std::function<void()> fn);
    void update(float t) override;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(fn); }
    std::function<void()> fn;
};

}  // namespace engine
