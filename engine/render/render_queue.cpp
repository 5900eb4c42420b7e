// The frame's command list: the global-z sort that decides drawing order across the scene.
#include "engine/render/render_queue.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RenderQueue::sortByGlobalZ() {
    auto byZ = [](const QuadCommand& a, const QuadCommand& b) { return a.globalZ < b.globalZ; };
    // Most frames draw nearly everything at global z 0, in visit order.
    if (std::is_sorted(commands.begin(), commands.end(), byZ)) return;
    float low = commands.front().globalZ;
    for (const QuadCommand& c : commands) {
        if (std::isnan(c.globalZ)) {
            low = c.globalZ;
            break;
        }
        low = std::min(low, c.globalZ);
    }
    // Commands are large; only those above the lowest global z (overlays, as
    // a rule few) are copied out, and the rest close up in place, so a frame
    // of many sprites moves little memory. Small keys order the ones copied.
    sorted.clear();
    size_t kept = 0;
    if (!std::isnan(low)) {
        for (size_t i = 0; i < commands.size(); ++i) {
            if (commands[i].globalZ == low) {
                if (kept != i) commands[kept] = commands[i];
                ++kept;
            } else {
                sorted.push_back(commands[i]);
            }
        }
    } else {
        sorted = commands;  // no lowest level to keep: every command is ordered by key
    }
    keys.clear();
    keys.reserve(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) keys.push_back({sorted[i].globalZ, i});
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.globalZ < b.globalZ; });
    for (const Key& k : keys) commands[kept++] = sorted[k.index];
}

}  // namespace engine
