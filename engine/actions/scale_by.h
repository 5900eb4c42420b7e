// ScaleBy: multiplies a node's scale by given factors.
#pragma once

#include "engine/actions/scale_action.h"

namespace engine {

// Scales from the node's scale at start to that scale times the factors.
class ScaleBy : public ScaleAction<ScaleBy> {
  private:
    friend ScaleAction;
    static float endScale(float start, float by) { return start * by; }
};

}  // namespace engine
