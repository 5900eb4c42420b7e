// OrbitCamera: turns a camera about a node.
#pragma once

#include "engine/actions/action_of.h"

namespace engine {

// A camera orbiting the node (angles in degrees), seen in 2D projection: the
// node narrows as it turns about the vertical axis and shows its back past 90°.
class OrbitCamera : public ActionOf<OrbitCamera, ActionInterval> {
  public:
    static Ptr<OrbitCamera> create(float duration, float radius, float deltaRadius, float angleZ,
                                   float deltaAngleZ, float angleX, float deltaAngleX);
    void startWithTarget(Node* t) override;
    void update(float t) override;

  private:
    friend ActionOf;
    auto settings() const {
        return std::tuple(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
    }
    float radius = 1, deltaRadius = 0, angleZ = 0, deltaAngleZ = 0, angleX = 0, deltaAngleX = 0;
};

}  // namespace engine
