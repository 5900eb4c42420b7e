// The null renderer: records commands, draws nothing.
#include "engine/render/null_renderer.h"

#include "engine/platform/log.h"

namespace engine {

void NullRenderer::render(const RenderQueue& sortedQueue, const GLView&) {
    lastCommands = sortedQueue.getCommands();
    ++frames;
}

bool NullRenderer::saveScreenshot(const std::string& pngPath) {
    logWarning("NullRenderer: no picture to write to \"%s\"", pngPath.c_str());
    return false;
}

}  // namespace engine
