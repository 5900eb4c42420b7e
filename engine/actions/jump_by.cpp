// JumpBy: hops along a relative move.
#include "engine/actions/jump_by.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"

namespace engine {

Ptr<JumpBy> JumpBy::create(float d, Vec2 delta, float height, int jumps) {
    Ptr<JumpBy> a = fresh(d);
    a->delta = delta;
    a->height = height;
    a->jumps = std::max(1, jumps);
    return a;
}

void JumpBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start = previous = t->getPosition();
}

void JumpBy::update(float t) {
    if (!target) return;
    // Each hop is a parabola over an equal share of the time.
    float f = t >= 1 ? 0 : std::fmod(t * float(jumps), 1.0f);
    float up = height * 4 * f * (1 - f);
    if (additive) start = start + (target->getPosition() - previous);
    Vec2 p = start + Vec2(delta.x * t, delta.y * t + up);
    target->setPosition(p);
    previous = p;
}

}  // namespace engine
