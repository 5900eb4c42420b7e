// ScaleBy: multiplies a node's scale by given factors.
#pragma once

#include "engine/actions/action_of.h"
#include "engine/actions/scale_to.h"

namespace engine {

// A ScaleTo whose end is the start scale times the factors; keeps the factors in endX/endY.
class ScaleBy : public ActionOf<ScaleBy, ScaleTo> {
  public:
    static Ptr<ScaleBy> create(float duration, float s);
    static Ptr<ScaleBy> create(float duration, float sx, float sy);
    void startWithTarget(Node* t) override;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(duration, endX, endY); }
};

}  // namespace engine
