// The frame's command list: the global-z sort that decides drawing order across the scene.
#include "engine/render/render_queue.h"

#include <algorithm>

namespace engine {

void RenderQueue::sortByGlobalZ() {
    std::stable_sort(
        commands.begin(), commands.end(),
        [](const QuadCommand& a, const QuadCommand& b) { return a.globalZ < b.globalZ; });
}

}  // namespace engine
