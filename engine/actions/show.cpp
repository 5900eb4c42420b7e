// Show: visibility set at once.
#include "engine/actions/show.h"

#include "engine/core/node.h"

namespace engine {

Ptr<Show> Show::create() {
    return fresh();
}

void Show::update(float) {
    if (target) target->setVisible(true);
}

}  // namespace engine
