// The kit node itself: construction, stage entry and the helpers its parts share.
#include "game/kit/torvin_func.h"

#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/nodes/label.h"
#include "engine/nodes/layer_color.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/clock.h"
#include "engine/platform/rand48.h"
#include "game/kit/layout.h"

namespace game {

TorvinFunc::TorvinFunc(engine::Random& r) : random(r) {}
TorvinFunc::~TorvinFunc() = default;

void TorvinFunc::onEnter() {
    Node::onEnter();
    // Every screen's draws start from the time it was entered.
    random.srand48(now().sec);
}

void TorvinFunc::onExit() {
    Node::onExit();
}

WallTime TorvinFunc::now() const {
    engine::Clock* clock = engine::Director::getInstance()->getClock();
    if (!clock) return {};
    int64_t micros = clock->nowMicros();
    return {micros / 1000000, micros % 1000000};
}

int32_t TorvinFunc::randomDraw() const {
    return random.lrand48();
}

float TorvinFunc::visibleWidth() const {
    return engine::Director::getInstance()->getVisibleSize().width;
}

float TorvinFunc::visibleHeight() const {
    return engine::Director::getInstance()->getVisibleSize().height;
}

void TorvinFunc::removeFirstChildWithTag(int tag) {
    if (Node* child = getChildByTag(tag)) removeChild(child, true);
}

void TorvinFunc::scaleToWidth(engine::Node* node, float width) {
    layout::scaleToWidth(node, width);
}

void TorvinFunc::scaleToHeight(engine::Node* node, float height) {
    layout::scaleToHeight(node, height);
}

void TorvinFunc::stretchTo(engine::Node* node, float width, float height) {
    layout::stretchTo(node, width, height);
}

}  // namespace game
