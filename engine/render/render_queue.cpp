// The frame's command list: the global-z sort that decides drawing order across the scene.
#include "engine/render/render_queue.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RenderQueue::restoreVisitOrder() const {
    if (aside.empty()) return;
    mixed = true;
    // From the back, each command moves at most once.
    size_t from = commands.size();
    commands.resize(commands.size() + aside.size());
    size_t a = aside.size();
    for (size_t to = commands.size(); a > 0 && to-- > 0;) {
        if (aside[a - 1].place == to)
            commands[to] = aside[--a].command;
        else
            commands[to] = commands[--from];
    }
    aside.clear();
}

void RenderQueue::sortByGlobalZ() {
    const bool whole = settled || mixed;  // sorted before, or read in visit order
    settled = true;
    if (aside.empty() && !whole) return;  // all at global z 0, in visit order
    bool ordinary = !whole;
    for (const Aside& a : aside) ordinary = ordinary && !std::isnan(a.command.globalZ);
    if (!ordinary) {
        restoreVisitOrder();
        sortAll();
        return;
    }
    // The few aside, ordered by small keys, go before or after the depth-0 list.
    keys.clear();
    for (size_t i = 0; i < aside.size(); ++i) keys.push_back({aside[i].command.globalZ, i});
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.globalZ < b.globalZ; });
    const size_t below =
        size_t(std::find_if(keys.begin(), keys.end(), [](const Key& k) { return k.globalZ > 0; }) -
               keys.begin());
    if (below > 0) {
        commands.insert(commands.begin(), below, QuadCommand{});
        for (size_t i = 0; i < below; ++i) commands[i] = aside[keys[i].index].command;
    }
    for (size_t i = below; i < keys.size(); ++i) commands.push_back(aside[keys[i].index].command);
    aside.clear();
}

void RenderQueue::sortAll() {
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
