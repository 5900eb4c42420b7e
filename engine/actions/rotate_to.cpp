// RotateTo: a turn to an angle the shorter way round.
#include "engine/actions/rotate_to.h"

#include <cmath>

#include "engine/core/node.h"

namespace engine {

Ptr<RotateTo> RotateTo::create(float d, float degrees) {
    Ptr<RotateTo> a = fresh(d);
    a->to = degrees;
    return a;
}

void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from = t->getRotation();
    // The shorter way round: the difference folded into [-180, 180].
    diff = std::fmod(to - from, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
}

void RotateTo::update(float t) {
    if (!target) return;
    target->setRotation(from + diff * t);
}

}  // namespace engine
