// Scene and Layer: the roots and plain containers of a screen.
#pragma once

#include "engine/core/node.h"

namespace engine {

// Root of a screen; its content size is the visible size.
class Scene : public Node {
  public:
    static Ptr<Scene> create();
    const char* getClassName() const override { return "Scene"; }

  protected:
    Scene();
};

// A full-screen container that screens derive from.
class Layer : public Node {
  public:
    static Ptr<Layer> create();
    const char* getClassName() const override { return "Layer"; }

  protected:
    Layer();
};

}  // namespace engine
