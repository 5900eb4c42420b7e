// MoveBy: moves a node by an offset over a duration.
#pragma once

#include "engine/actions/action_of.h"
#include "engine/base/types.h"

namespace engine {

// Relative moves on one node add up (two MoveBy at once both apply): each
// step applies the change since the previous step.
class MoveBy : public ActionOf<MoveBy, ActionInterval> {
  public:
    static Ptr<MoveBy> create(float duration, Vec2 delta);
    void startWithTarget(Node* t) override;
    void update(float t) override;

  protected:
    Vec2 delta, start, previous;
    bool additive = true;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(duration, delta); }
};

}  // namespace engine
