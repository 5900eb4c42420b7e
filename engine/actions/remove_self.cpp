// RemoveSelf: removal of the target from the tree.
#include "engine/actions/remove_self.h"

#include "engine/core/node.h"

namespace engine {

Ptr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    Ptr<RemoveSelf> a = fresh();
    a->cleanup = cleanup;
    return a;
}

void RemoveSelf::update(float) {
    // Removal with cleanup stops this very action (and its sequence), which
    // clears `target`; hold the node in a local.
    if (Node* t = target) t->removeFromParentAndCleanup(cleanup);
}

}  // namespace engine
