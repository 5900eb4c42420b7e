// Sizing helpers every screen shares: fit a node to a width, a height or a box.
#pragma once

#include <algorithm>

#include "engine/core/node.h"
#include "engine/nodes/label.h"

namespace game::layout {

// The plain digit strip the screens count with: ten cells of 26 × 31 from '0'.
inline constexpr const char* kDigitStrip = "Num/shu.png";
inline constexpr int kDigitCellWidth = 26, kDigitCellHeight = 31;

// A label drawn with that strip.
inline engine::Ptr<engine::Label> digitLabel() {
    return engine::Label::createWithCharMap(kDigitStrip, kDigitCellWidth, kDigitCellHeight, '0');
}

// Uniform scale so the node is `width` wide (a node without size is left alone).
inline void scaleToWidth(engine::Node* node, float width) {
    const float w = node->getContentSize().width;
    if (w > 0) node->setScale(width / w);
}

// Uniform scale so the node is `height` tall (a node without size is left alone).
inline void scaleToHeight(engine::Node* node, float height) {
    const float h = node->getContentSize().height;
    if (h > 0) node->setScale(height / h);
}

// Separate scales so the node fills width × height; an axis without size keeps its scale.
inline void stretchTo(engine::Node* node, float width, float height) {
    const engine::Size s = node->getContentSize();
    if (s.width > 0) node->setScaleX(width / s.width);
    if (s.height > 0) node->setScaleY(height / s.height);
}

// Uniformly as large as fits in `box` of the parent's units.
inline void fitInside(engine::Node* node, engine::Size box) {
    const engine::Size s = node->getContentSize();
    if (s.width <= 0 || s.height <= 0) return;
    node->setScale(std::min(box.width / s.width, box.height / s.height));
}

// The node's size as drawn in its parent.
inline engine::Size drawnSize(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return {s.width * node->getScaleX(), s.height * node->getScaleY()};
}

}  // namespace game::layout
