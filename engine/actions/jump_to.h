// JumpTo: hops a node to a place.
#pragma once

#include "engine/actions/action_of.h"
#include "engine/actions/jump_by.h"

namespace engine {

// A JumpBy whose offset is found at start; it ends exactly at its destination.
class JumpTo : public ActionOf<JumpTo, JumpBy> {
  public:
    static Ptr<JumpTo> create(float duration, Vec2 to, float height, int jumps);
    void startWithTarget(Node* t) override;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(duration, end, height, jumps); }
    Vec2 end;
};

}  // namespace engine
