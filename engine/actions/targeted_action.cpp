// TargetedAction: an action steered onto a fixed node.
#include "engine/actions/targeted_action.h"

#include "engine/core/node.h"

namespace engine {

// Passes start, progress and stop on to an inner action bound to a fixed node, while the wrapper
// keeps the target it was started with.
Ptr<TargetedAction> TargetedAction::create(Node* forcedTarget, FiniteTimeAction* action) {
    Ptr<TargetedAction> a = fresh(action ? action->getDuration() : 0);
    a->forced = Ptr(forcedTarget);
    a->inner = Ptr(action);
    return a;
}

void TargetedAction::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    if (inner && forced) inner->startWithTarget(forced);
}

void TargetedAction::update(float t) {
    if (!target || !inner || !forced) return;
    inner->update(t);
}

void TargetedAction::stop() {
    // The inner action may have no target of its own, even while the wrapper has one.
    if (inner && inner->getTarget()) inner->stop();
    ActionInterval::stop();
}

}  // namespace engine
