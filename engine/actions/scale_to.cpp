// ScaleTo: a straight run from the start scale to the end scale.
#include "engine/actions/scale_to.h"

#include "engine/core/node.h"

namespace engine {

Ptr<ScaleTo> ScaleTo::create(float d, float s) {
    return create(d, s, s);
}

Ptr<ScaleTo> ScaleTo::create(float d, float sx, float sy) {
    Ptr<ScaleTo> a = fresh(d);
    a->endX = sx;
    a->endY = sy;
    return a;
}

void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX = t->getScaleX();
    startY = t->getScaleY();
    deltaX = endX - startX;
    deltaY = endY - startY;
}

void ScaleTo::update(float t) {
    if (!target) return;
    target->setScale(startX + deltaX * t, startY + deltaY * t);
}

}  // namespace engine
