// Small sizing helpers the progression screens share: fit a node to a width or a box.
#pragma once

#include "engine/core/node.h"

namespace game::progression {

// Uniform scale so the node is `width` wide (a node without size is left alone).
inline void scaleToWidth(engine::Node* node, float width) {
    const float w = node->getContentSize().width;
    if (w > 0) node->setScale(width / w);
}

inline void scaleToHeight(engine::Node* node, float height) {
    const float h = node->getContentSize().height;
    if (h > 0) node->setScale(height / h);
}

// Separate scales so the node fills width × height.
inline void stretchTo(engine::Node* node, float width, float height) {
    const engine::Size s = node->getContentSize();
    if (s.width > 0 && s.height > 0) node->setScale(width / s.width, height / s.height);
}

// The node's size as drawn in its parent.
inline engine::Size drawnSize(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return {s.width * node->getScaleX(), s.height * node->getScaleY()};
}

}  // namespace game::progression
