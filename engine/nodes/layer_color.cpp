// LayerColor: one flat quad over the layer's content box in its colour and opacity.
#include "engine/nodes/layer_color.h"

#include "engine/render/render_queue.h"

namespace engine {

LayerColor::LayerColor() {
    // Transparent black until a colour is given.
    color = displayedColor = Color3B::BLACK;
    opacity = displayedOpacity = 0;
}

Ptr<LayerColor> LayerColor::create() {
    return Ptr<LayerColor>(new LayerColor());
}

Ptr<LayerColor> LayerColor::create(const Color4B& c) {
    Ptr<LayerColor> l(new LayerColor());
    l->setColor({c.r, c.g, c.b});
    l->setOpacity(c.a);
    return l;
}

Ptr<LayerColor> LayerColor::create(const Color4B& c, float width, float height) {
    Ptr<LayerColor> l = create(c);
    l->setContentSize({width, height});
    return l;
}

void LayerColor::draw(RenderQueue& queue, const AffineTransform& nodeToWorld) {
    if (displayedOpacity == 0) return;  // nothing to see
    float w = contentSize.width, h = contentSize.height;
    if (w <= 0 || h <= 0) return;
    QuadCommand c;
    c.globalZ = globalZ;
    c.corners[0] = nodeToWorld.apply({0, 0});
    c.corners[1] = nodeToWorld.apply({w, 0});
    c.corners[2] = nodeToWorld.apply({0, h});
    c.corners[3] = nodeToWorld.apply({w, h});
    c.color = {displayedColor.r, displayedColor.g, displayedColor.b, displayedOpacity};
    queue.add(c);
}

}  // namespace engine
