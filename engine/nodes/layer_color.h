// A solid-colour rectangle layer, full-screen by default.
#pragma once

#include "engine/core/scene.h"

namespace engine {

class LayerColor : public Layer {
  public:
    static Ptr<LayerColor> create();  // transparent black, visible size
    static Ptr<LayerColor> create(const Color4B& color);
    static Ptr<LayerColor> create(const Color4B& color, float width, float height);
    const char* getClassName() const override { return "LayerColor"; }
    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

  protected:
    LayerColor();
};

}  // namespace engine
