// ScaleTo: scales a node to given factors.
#pragma once

#include "engine/actions/action_of.h"

namespace engine {

// Scales from the node's scale at start to the given scale on each axis.
class ScaleTo : public ActionOf<ScaleTo, ActionInterval> {
  public:
    static Ptr<ScaleTo> create(float duration, float s);
    static Ptr<ScaleTo> create(float duration, float sx, float sy);
    void startWithTarget(Node* t) override;
    void update(float t) override;

  protected:
    float startX = 1, startY = 1, endX = 1, endY = 1, deltaX = 0, deltaY = 0;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(duration, endX, endY); }
};

}  // namespace engine
