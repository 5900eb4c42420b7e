// TargetedAction: runs an action on another node.
#pragma once

#include "engine/actions/action_of.h"

namespace engine {

// Runs `action` on another node (the target given here), as part of a sequence on this one.
class TargetedAction : public ActionOf<TargetedAction, ActionInterval> {
  public:
    static Ptr<TargetedAction> create(Node* target, FiniteTimeAction* action);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(forced.get(), cloneOrNull(inner)); }
    Ptr<Node> forced;
    Ptr<FiniteTimeAction> inner;
};

}  // namespace engine
