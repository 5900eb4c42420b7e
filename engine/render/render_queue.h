// The list of textured quads one frame draws, filled by visiting the scene graph.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/types.h"

namespace engine {

class Texture2D;

// Opaque is the renderer's own choice for a picture with no transparent pixel
// drawn at full opacity: the same picture, with no blending to pay for.
enum class BlendMode { Alpha, Additive, Opaque };

// One quad in world (design-unit) coordinates. corners: bottom-left, bottom-right,
// top-left, top-right. A null texture draws a flat colour.
struct QuadCommand {
    float globalZ = 0;
    const Texture2D* texture = nullptr;
    Rect texRect;  // in texture pixels, origin top-left of the picture
    // The picture is stored turned a quarter clockwise (atlas frames): texRect is the
    // stored area and the quad's left edge shows its top row.
    bool texRotated = false;
    Vec2 corners[4];
    Color4B color;      // tint and opacity, multiplied with the texels
    bool grey = false;  // draw with the NTSC-luma grey program
    BlendMode blend = BlendMode::Alpha;
    // Scissor in world coordinates, for clipping; empty size means none.
    Rect clip;
};

// Collects commands during a visit; the order of add() is the visit order.
// Commands at global z 0 (nearly all of a frame) go straight to the list and the
// others wait aside with their place, so the sort moves only those few.
class RenderQueue {
  public:
    void add(const QuadCommand& c) {
        if (c.globalZ == 0 || settled)
            commands.push_back(c);
        else
            aside.push_back({c, commands.size() + aside.size()});
    }
    // Stable sort by global z, so visit order decides among equal global z.
    // Commands added after it go last, on top.
    void sortByGlobalZ();
    // In visit order, or in drawing order once sorted.
    const std::vector<QuadCommand>& getCommands() const {
        if (!aside.empty()) restoreVisitOrder();
        return commands;
    }
    void clear() {
        commands.clear();
        aside.clear();
        settled = mixed = false;
    }

  private:
    struct Aside {
        QuadCommand command;
        size_t place;  // in visit order
    };
    struct Key {
        float globalZ;
        size_t index;
    };
    void restoreVisitOrder() const;
    void sortAll();
    // Both hold the visit's commands between them; a read puts them back in
    // one list, which is why they may change under a const reader.
    mutable std::vector<QuadCommand> commands;
    mutable std::vector<Aside> aside;
    mutable bool mixed = false;  // the list holds other depths than 0: sort it all
    bool settled = false;        // sorted: later commands are appended in order
    std::vector<Key> keys;       // sort scratch, kept between frames
    std::vector<QuadCommand> sorted;
};

}  // namespace engine
