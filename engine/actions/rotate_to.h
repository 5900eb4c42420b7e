// RotateTo: turns a node to an angle.
#pragma once

#include "engine/actions/action_of.h"

namespace engine {

// Turns to the given angle in degrees, the shorter way round.
class RotateTo : public ActionOf<RotateTo, ActionInterval> {
  public:
    static Ptr<RotateTo> create(float duration, float degrees);
    void startWithTarget(Node* t) override;
    void update(float t) override;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(duration, to); }
    float to = 0, from = 0, diff = 0;
};

}  // namespace engine
