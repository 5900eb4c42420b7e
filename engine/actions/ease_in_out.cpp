// EaseInOut: a power curve on an action's time.
#include "engine/actions/ease_in_out.h"

#include <cmath>

#include "engine/platform/portable_math.h"

namespace engine {

Ptr<EaseInOut> EaseInOut::create(ActionInterval* action, float rate) {
    Ptr<EaseInOut> e = fresh(action ? action->getDuration() : 0);
    e->inner = Ptr(action);
    e->rate = rate;
    return e;
}

void EaseInOut::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    if (inner) inner->startWithTarget(t);
}

void EaseInOut::update(float t) {
    if (!target || !inner) return;
    // A whole rate (every one the game uses) multiplies, the same on every build.
    const auto power = [r = rate](float x) {
        return r == std::floor(r) && std::abs(r) <= 64 ? powInt(x, int(r)) : std::pow(x, r);
    };
    float eased = t < 0.5f ? 0.5f * power(2 * t) : 1 - 0.5f * power(2 * (1 - t));
    inner->update(eased);
}

void EaseInOut::stop() {
    if (inner && inner->getTarget()) inner->stop();
    ActionInterval::stop();
}

}  // namespace engine
