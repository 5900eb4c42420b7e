// JumpTo: hops that end exactly at the destination.
#include "engine/actions/jump_to.h"

#include <algorithm>

namespace engine {

Ptr<JumpTo> JumpTo::create(float d, Vec2 to, float height, int jumps) {
    Ptr<JumpTo> a = fresh(d);
    a->end = to;
    a->height = height;
    a->jumps = std::max(1, jumps);
    a->additive = false;
    return a;
}

void JumpTo::startWithTarget(Node* t) {
    JumpBy::startWithTarget(t);
    delta = end - start;
}

}  // namespace engine
