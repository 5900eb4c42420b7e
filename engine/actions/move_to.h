// MoveTo: moves a node to a place over a duration.
#pragma once

#include "engine/actions/action_of.h"
#include "engine/actions/move_by.h"

namespace engine {

// A MoveBy whose offset is found at start; it ends exactly at its destination.
class MoveTo : public ActionOf<MoveTo, MoveBy> {
  public:
    static Ptr<MoveTo> create(float duration, Vec2 to);
    void startWithTarget(Node* t) override;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(duration, end); }
    Vec2 end;
};

}  // namespace engine
