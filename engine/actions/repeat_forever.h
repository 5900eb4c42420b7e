// RepeatForever: runs an action again and again.
#pragma once

#include "engine/actions/action_of.h"

namespace engine {

// Restarts the action each time it ends, until stopped; never done by itself.
class RepeatForever : public ActionOf<RepeatForever, ActionInterval> {
  public:
    static Ptr<RepeatForever> create(ActionInterval* action);
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(cloneOrNull(inner)); }
    Ptr<ActionInterval> inner;
};

}  // namespace engine
