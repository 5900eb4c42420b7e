// MoveTo: a move that ends exactly at its destination.
#include "engine/actions/move_to.h"

namespace engine {

Ptr<MoveTo> MoveTo::create(float d, Vec2 to) {
    Ptr<MoveTo> a = fresh(d);
    a->end = to;
    a->additive = false;
    return a;
}

void MoveTo::startWithTarget(Node* t) {
    MoveBy::startWithTarget(t);
    delta = end - start;
}

}  // namespace engine
