// EaseInOut: runs an action slow, fast, then slow.
#pragma once

#include "engine/actions/action_of.h"

namespace engine {

// Bends the action's time with a power curve of the given rate at both ends.
class EaseInOut : public ActionOf<EaseInOut, ActionInterval> {
  public:
    static Ptr<EaseInOut> create(ActionInterval* action, float rate);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(cloneOrNull(inner), rate); }
    Ptr<ActionInterval> inner;
    float rate = 2;
};

}  // namespace engine
