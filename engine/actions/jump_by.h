// JumpBy: moves a node by an offset in a number of hops.
#pragma once

#include "engine/actions/action_of.h"
#include "engine/base/types.h"

namespace engine {

// Hops of the given height along the offset; adds up with other moves, as MoveBy does.
class JumpBy : public ActionOf<JumpBy, ActionInterval> {
  public:
    static Ptr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* t) override;
    void update(float t) override;

  protected:
    Vec2 delta, start, previous;
    float height = 0;
    int jumps = 1;
    bool additive = true;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(duration, delta, height, jumps); }
};

}  // namespace engine
