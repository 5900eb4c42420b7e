// Hide: visibility set at once.
#include "engine/actions/hide.h"

#include "engine/core/node.h"

namespace engine {

Ptr<Hide> Hide::create() {
    return fresh();
}

void Hide::update(float) {
    if (target) target->setVisible(false);
}

}  // namespace engine
