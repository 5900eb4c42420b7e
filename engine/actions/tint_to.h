// TintTo: changes a node's colour to a value.
#pragma once

#include <cstdint>

#include "engine/actions/action_of.h"
#include "engine/base/types.h"

namespace engine {

// Runs each colour channel from its value at start to the given one.
class TintTo : public ActionOf<TintTo, ActionInterval> {
  public:
    static Ptr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* t) override;
    void update(float t) override;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(duration, to.r, to.g, to.b); }
    Color3B to, from;
};

}  // namespace engine
