// The drawing backend interface: draws a sorted command list to a window or an offscreen surface.
#pragma once

#include <string>

#include "engine/base/types.h"

namespace engine {

class GLView;
class RenderQueue;

class Renderer {
  public:
    virtual ~Renderer() = default;
    // Draws one frame: clears to black, draws the commands mapped through the
    // view's design-to-frame fit (the letterbox bars
    // are black unless the backend draws a backdrop there), and presents.
    virtual void render(const RenderQueue& sortedQueue, const GLView& view) = 0;
    // Writes the last drawn frame as a PNG; false with a log line on failure.
    virtual bool saveScreenshot(const std::string& pngPath) = 0;
    // Size of the drawing surface in pixels.
    virtual Size getOutputSize() const = 0;
};

}  // namespace engine
