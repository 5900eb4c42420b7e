// RotateBy: a turn by a number of degrees.
#include "engine/actions/rotate_by.h"

#include "engine/core/node.h"

namespace engine {

Ptr<RotateBy> RotateBy::create(float d, float deltaDegrees) {
    Ptr<RotateBy> a = fresh(d);
    a->delta = deltaDegrees;
    return a;
}

void RotateBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from = t->getRotation();
}

void RotateBy::update(float t) {
    if (!target) return;
    target->setRotation(from + delta * t);
}

}  // namespace engine
