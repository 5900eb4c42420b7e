// RepeatForever: endless rounds of one action.
#include "engine/actions/repeat_forever.h"

namespace engine {

Ptr<RepeatForever> RepeatForever::create(ActionInterval* action) {
    Ptr<RepeatForever> r = fresh(action ? action->getDuration() : 0);
    r->inner = Ptr(action);
    return r;
}

void RepeatForever::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    if (inner) inner->startWithTarget(t);
}

void RepeatForever::step(float dt) {
    if (!target || !inner) return;
    inner->step(dt);
    if (!target) return;
    // A round that ends mid-frame gives the rest of the frame to the next round,
    // as many rounds as the frame covers; a zero-length round runs once a frame.
    while (inner->isDone()) {
        double excess = inner->getElapsed() - inner->getDuration();
        inner->stop();
        if (!target) return;
        inner->startWithTarget(target);
        if (!target) return;
        if (inner->getDuration() <= 0 || excess <= 0) return;
        inner->step(float(excess));
        if (!target) return;
    }
}

void RepeatForever::stop() {
    if (target && inner && inner->getTarget()) inner->stop();
    ActionInterval::stop();
}

}  // namespace engine
