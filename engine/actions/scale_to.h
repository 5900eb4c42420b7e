// ScaleTo: scales a node to given factors.
#pragma once

#include "engine/actions/scale_action.h"

namespace engine {

// Scales from the node's scale at start to the given scale on each axis.
class ScaleTo : public ScaleAction<ScaleTo> {
  private:
    friend ScaleAction;
    static float endScale(float /*start*/, float to) { return to; }
};

}  // namespace engine
