// Scene and Layer: full-screen roots and containers sized to the visible area.
#include "engine/core/scene.h"

#include "engine/core/director.h"

namespace engine {

namespace {

// Both cover the visible area, are placed by their bottom-left corner and
// scale and turn about their centre.
void makeFullScreen(Node& n) {
    n.setIgnoreAnchorPointForPosition(true);
    n.setAnchorPoint({0.5f, 0.5f});
    n.setContentSize(Director::getInstance()->getVisibleSize());
}

}  // namespace

Ptr<Scene> Scene::create() {
    return Ptr<Scene>(new Scene());
}

Scene::Scene() {
    makeFullScreen(*this);
}

Ptr<Layer> Layer::create() {
    return Ptr<Layer>(new Layer());
}

Layer::Layer() {
    makeFullScreen(*this);
}

}  // namespace engine
