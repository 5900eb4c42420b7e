// TintTo: a straight run of each colour channel.
#include "engine/actions/tint_to.h"

#include "engine/actions/lerp_byte.h"
#include "engine/core/node.h"

namespace engine {

// Blends each colour channel separately, from the colour read off the node at start to the fixed
// end colour.
Ptr<TintTo> TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) {
    Ptr<TintTo> a = fresh(d);
    a->to = {r, g, b};
    return a;
}

void TintTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // Read at every start, so a second run begins from the colour the node has then.
    from = t->getColor();
}

void TintTo::update(float t) {
    if (!target) return;
    target->setColor(
        {lerpByte(from.r, to.r, t), lerpByte(from.g, to.g, t), lerpByte(from.b, to.b, t)});
}

}  // namespace engine
