// ScaleBy: scaling by factors of the scale at start.
#include "engine/actions/scale_by.h"

namespace engine {

Ptr<ScaleBy> ScaleBy::create(float d, float s) {
    return create(d, s, s);
}

Ptr<ScaleBy> ScaleBy::create(float d, float sx, float sy) {
    Ptr<ScaleBy> a = fresh(d);
    a->endX = sx;
    a->endY = sy;
    return a;
}

void ScaleBy::startWithTarget(Node* t) {
    ScaleTo::startWithTarget(t);
    deltaX = startX * endX - startX;
    deltaY = startY * endY - startY;
}

}  // namespace engine
