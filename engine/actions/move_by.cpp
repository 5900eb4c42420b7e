// MoveBy: a relative move that adds up with other moves of the node.
#include "engine/actions/move_by.h"

#include "engine/core/node.h"

namespace engine {

Ptr<MoveBy> MoveBy::create(float d, Vec2 delta) {
    Ptr<MoveBy> a = fresh(d);
    a->delta = delta;
    return a;
}

void MoveBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start = previous = t->getPosition();
}

void MoveBy::update(float t) {
    if (!target) return;
    if (additive) {
        // Whatever else moved the node since the last step (another MoveBy, a
        // setPosition) is kept: the path is shifted by it.
        Vec2 now = target->getPosition();
        start = start + (now - previous);
    }
    Vec2 p = start + delta * t;
    target->setPosition(p);
    previous = p;
}

}  // namespace engine
