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
class RenderQueue {
  public:
    void add(const QuadCommand& c) { commands.push_back(c); }
    // Stable sort by global z, so visit order decides among equal global z.
    void sortByGlobalZ();
    const std::vector<QuadCommand>& getCommands() const { return commands; }
    void clear() { commands.clear(); }

  private:
    struct Key {
        float globalZ;
        size_t index;
    };
    std::vector<QuadCommand> commands;
    std::vector<Key> keys;  // sort scratch, kept between frames
    std::vector<QuadCommand> sorted;
};

}  // namespace engine
