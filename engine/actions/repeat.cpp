// Repeat: rounds of one action on one clock.
#include "engine/actions/repeat.h"

#include <algorithm>

namespace engine {

namespace {

// Float frame sums fall a hair short of round times; within this a part has ended.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

Ptr<Repeat> Repeat::create(FiniteTimeAction* action, unsigned times) {
    Ptr<Repeat> r = fresh();
    r->inner = Ptr(action);
    // Zero rounds for a null action keeps the other methods from touching `inner`, as each checks
    // `times` first.
    r->times = action ? times : 0;
    r->initWithDuration(action ? action->getDuration() * float(times) : 0);
    return r;
}

void Repeat::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    total = 0;
    if (times > 0) inner->startWithTarget(t);
}

void Repeat::update(float t) {
    if (!target || total >= times) return;
    const double each = inner->getDuration();
    const double now = t >= 1 ? double(duration) : double(t) * duration;
    // One call can finish several rounds: with each = 0.5, times = 3 and t = 0.8, now is 1.2, so
    // two rounds end and the third gets 0.4.
    while (total < times) {
        bool ends = t >= 1 || each <= 0 || now + kTimeEpsilon >= each * (total + 1);
        if (!ends) {
            inner->update(float(std::clamp((now - each * total) / each, 0.0, 1.0)));
            return;
        }
        inner->update(1);
        // The inner action may have removed the node, which stops this action and clears `target`.
        if (!target) return;
        inner->stop();
        if (!target) return;
        ++total;
        if (total < times) {
            inner->startWithTarget(target);
            if (!target) return;
        }
    }
}

void Repeat::stop() {
    if (target && total < times && inner->getTarget()) {
        // Marked finished before the inner stop, so a nested call to stop or update finds no round
        // to run.
        total = times;
        inner->stop();
    }
    ActionInterval::stop();
}

bool Repeat::isDone() const {
    return ActionInterval::isDone();
}

}  // namespace engine
