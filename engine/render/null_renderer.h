// A renderer that draws nothing and keeps the last frame's commands, for tests and tools.
#pragma once

#include <vector>

#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"

namespace engine {

// Keeps a copy of each frame's sorted commands so tests can check what would
// be drawn (order, corners, colours) without SDL. Screenshots are refused.
class NullRenderer : public Renderer {
  public:
    explicit NullRenderer(Size outputSize = Size(480, 320)) : outputSize(outputSize) {}
    void render(const RenderQueue& sortedQueue, const GLView& view) override;
    bool saveScreenshot(const std::string& pngPath) override;
    Size getOutputSize() const override { return outputSize; }
    const std::vector<QuadCommand>& getLastCommands() const { return lastCommands; }
    unsigned getFrameCount() const { return frames; }

  private:
    Size outputSize;
    std::vector<QuadCommand> lastCommands;
    unsigned frames = 0;
};

}  // namespace engine
