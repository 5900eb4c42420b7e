// Pausing or resuming a node with everything under it: schedules, actions and listeners.
#pragma once

#include "engine/core/node.h"

namespace game {

inline void setPausedTree(engine::Node* node, bool paused) {
    if (!node) return;
    if (paused)
        node->pause();
    else
        node->resume();
    for (const auto& child : node->getChildren()) setPausedTree(child.get(), paused);
}

}  // namespace game
