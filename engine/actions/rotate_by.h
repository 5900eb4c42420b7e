// RotateBy: turns a node by an angle.
#pragma once

#include "engine/actions/action_of.h"

namespace engine {

// Turns by the given number of degrees from the angle at start.
class RotateBy : public ActionOf<RotateBy, ActionInterval> {
  public:
    static Ptr<RotateBy> create(float duration, float deltaDegrees);
    void startWithTarget(Node* t) override;
    void update(float t) override;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(duration, delta); }
    float delta = 0, from = 0;
};

}  // namespace engine
