// CallFuncN: calls a function on the target once.
#pragma once

#include <functional>

#include "engine/actions/action_of.h"

namespace engine {

// Calls the function with the target node when it runs.
class CallFuncN : public ActionOf<CallFuncN, ActionInstant> {
  public:
    static Ptr<CallFuncN> create(std::function<void(Node*)> fn);
    void update(float t) override;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(fn); }
    std::function<void(Node*)> fn;
};

}  // namespace engine
