// OrbitCamera: straight runs of the orbit's radius and angles.
#include "engine/actions/orbit_camera.h"

#include "engine/core/node.h"

namespace engine {

Ptr<OrbitCamera> OrbitCamera::create(float d, float radius, float deltaRadius, float angleZ,
                                     float deltaAngleZ, float angleX, float deltaAngleX) {
    Ptr<OrbitCamera> a = fresh(d);
    a->radius = radius;
    a->deltaRadius = deltaRadius;
    a->angleZ = angleZ;
    a->deltaAngleZ = deltaAngleZ;
    a->angleX = angleX;
    a->deltaAngleX = deltaAngleX;
    return a;
}

void OrbitCamera::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // Shows the starting orbit before the first update. It comes from the values given to create,
    // not from the node.
    t->setCameraOrbit(radius, angleZ, angleX);
}

void OrbitCamera::update(float t) {
    if (!target) return;
    // Worked out from the start values each time, so steps don't accumulate error: angleX 10 with
    // deltaAngleX 90 gives 55 at t = 0.5.
    target->setCameraOrbit(radius + deltaRadius * t, angleZ + deltaAngleZ * t,
                           angleX + deltaAngleX * t);
}

}  // namespace engine
