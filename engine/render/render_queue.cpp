// The frame's command list: the global-z sort that decides drawing order across the scene.
#include "engine/render/render_queue.h"

#include <algorithm>

namespace engine {

void RenderQueue::sortByGlobalZ() {
    auto byZ = [](const QuadCommand& a, const QuadCommand& b) { return a.globalZ < b.globalZ; };
    // Most frames draw nearly everything at global z 0, in visit order.
    if (std::is_sorted(commands.begin(), commands.end(), byZ)) return;
    // Commands are large; sort small keys and move each command once.
    keys.clear();
    keys.reserve(commands.size());
    for (size_t i = 0; i < commands.size(); ++i) keys.push_back({commands[i].globalZ, i});
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.globalZ < b.globalZ; });
    sorted.clear();
    sorted.reserve(commands.size());
    for (const Key& k : keys) sorted.push_back(commands[k.index]);
    commands.swap(sorted);
}

}  // namespace engine
