// FadeTo: a straight run of opacity.
#include "engine/actions/fade_to.h"

#include "engine/actions/lerp_byte.h"
#include "engine/core/node.h"

namespace engine {

Ptr<FadeTo> FadeTo::create(float d, uint8_t opacity) {
    Ptr<FadeTo> a = fresh(d);
    a->to = opacity;
    return a;
}

void FadeTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // Read at each start, not at creation, so the fade begins from the opacity the node has then;
    // FadeIn and FadeOut set only `to`.
    from = t->getOpacity();
}

void FadeTo::update(float t) {
    if (!target) return;
    target->setOpacity(lerpByte(from, to, t));
}

}  // namespace engine
