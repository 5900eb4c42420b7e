// The SDL drawing backend: textured quads through SDL_RenderGeometry, to a window or a surface.
#pragma once

#include <SDL_rect.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace engine {

class GlPartialFrames;
class Texture2D;

// One implementation for both modes. Offscreen it draws with SDL's software
// renderer into an RGBA surface (no display or video driver needed); for a
// window it uses an accelerated renderer with vsync. Quads are batched by
// texture and blend mode. Tint and opacity are vertex colours; the grey
// program is realised by a grey copy of the texture (the tint baked in, so the
// luma is the tinted texel's), cached per texture. A window is not drawn again
// while the frame stays the same, and the still part of a frame that changes
// (the commands at its start that stayed the same for a few frames: the
// backgrounds under a few moving pictures) is drawn once into a layer that
// later frames copy instead of drawing it again. Where a GL window can keep its
// back buffer between frames and each pixel costs the CPU (GlPartialFrames), a
// frame that changes little redraws and presents only the pixels under what changed.
class SdlRenderer : public Renderer {
  public:
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    // The window stays alive while the renderer uses it. Null with a log line on failure.
    static std::unique_ptr<SdlRenderer> createForWindow(std::shared_ptr<SDL_Window> window,
                                                        bool vsync = true);
    ~SdlRenderer() override;

    void render(const RenderQueue& sortedQueue, const GLView& view) override;
    bool saveScreenshot(const std::string& pngPath) override;
    Size getOutputSize() const override;

    // Offscreen only: a new surface size (the picture is cleared). False when not offscreen.
    bool resizeOffscreen(int width, int height);
    // The colour at an output pixel (origin top-left); black outside. A window's
    // is the presented frame only where presenting keeps it (the software renderer).
    Color4B readPixel(int x, int y) const;
    // The whole output as RGBA rows (origin top-left); a window's back buffer.
    std::vector<uint8_t> readOutput() const;
    bool isOffscreen() const { return surface != nullptr; }
    // Draw calls issued by the last frame (one per batch).
    int getLastBatchCount() const { return lastBatches; }
    // Window only: the next frame is drawn even if it equals the last one (the
    // window was exposed, resized or restored and may have lost its picture).
    void invalidate() { shown.lost = true; }
    // Commands the last frame copied from the still layer instead of drawing them.
    size_t getLastStillCommands() const { return lastStill; }
    // Frames drawn so far (those a window skipped as unchanged not counted).
    unsigned getDrawnFrames() const { return drawnFrames; }
    // Whether frames may redraw only what changed in them.
    bool drawsChangesOnly() const { return partial != nullptr; }
    // Output pixels the last drawn frame redrew (all of them for a whole frame).
    long getLastRedrawnPixels() const { return lastRedrawn; }
    // A picture drawn over the whole output, enlarged to cover it, under the
    // design area: the letterbox bars show it instead of black. Null: black bars.
    void setBackdrop(Ptr<Texture2D> picture);

  private:
    SdlRenderer();
    struct TextureData;
    // The SDL texture for a picture (uploaded on first use); grey: its grey copy with the tint
    // baked in.
    SDL_Texture* textureFor(const Texture2D& texture, bool grey, Color4B tint);
    // Clears the output, draws the backdrop and commands [begin, end).
    void drawCommands(const std::vector<QuadCommand>& commands, const GLView& view,
                      size_t begin = 0, size_t end = size_t(-1));
    // Commands [begin, end) over what the output holds.
    // onlyChanged: commands whose quad misses every changed cell are left out.
    void drawRange(const std::vector<QuadCommand>& commands, const GLView& view, size_t begin,
                   size_t end, bool onlyChanged = false);
    void markChanged(const SDL_Rect& r);
    bool touchesChanged(const SDL_Rect& r) const;
    // A window frame: from the still layer when it holds this frame's first
    // commands, baking it first when they have stayed the same long enough.
    void drawWindowFrame(const std::vector<QuadCommand>& commands, const GLView& view);
    // Over the last frame, only where a command changed: what lies under the
    // commands redrawn (the still layer, or black), then those commands that
    // touch a change. False when too much changed for it to pay.
    bool drawChangesOnly(const std::vector<QuadCommand>& commands, const GLView& view,
                         size_t common, bool fromStill);
    // The kept layer copied back inside box, then the commands after it that
    // touch box, clipped to it.
    bool redrawInside(const std::vector<QuadCommand>& commands, const GLView& view,
                      const SDL_Rect& box);
    bool bakeStill(const std::vector<QuadCommand>& commands, const GLView& view, size_t count);
    void dropStill();
    void drawBackdrop(const SDL_Rect& viewport);
    // Draws the batch; nearest: its texels as they are, unfiltered.
    void flush(SDL_Texture* texture, BlendMode blend, bool nearest);
    // SL_CHECK_PARTIAL set: compares a frame redrawn in part with the whole
    // frame drawn again, logs the pixels that differ, and shows the whole one.
    void checkPartialFrame();
    void keepShown(const RenderQueue& queue, const GLView& view);
    // Whether the window shows this very frame already.
    bool showsAlready(const RenderQueue& queue, const GLView& view) const;

    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen target
    std::shared_ptr<SDL_Window> window;
    // Expires with the renderer, so texture handles outliving it are not freed twice.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    unsigned id = 0;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    int lastBatches = 0;

    // A window's last frame, as the next one needs to know it. Its back buffer
    // is undefined after presenting, so the frame is kept as commands (with the
    // textures they need, so no address is reused) and drawn again for a screenshot.
    struct ShownFrame {
        std::vector<QuadCommand> commands;
        std::vector<Ptr<Texture2D>> textures;
        Ptr<GLView> view;
        Size frame, output;  // the view's frame size and the output's pixels
        // The window may not show it (exposed, resized, restored, a failed copy).
        bool lost = true;
        int wholeFrames = 0;  // frames still drawn whole after the output changed
        size_t common = 0;    // commands it shared with the frame before it
        // Whether the window shows a frame of this view at these sizes.
        bool holds(const GLView& v, Size out) const;
    };
    ShownFrame shown;
    Ptr<Texture2D> backdrop;
    // The still layer: the output as the first stillCommands draw it (over
    // the clear and the backdrop); its textures are held so no address is reused.
    SDL_Texture* still = nullptr;
    int stillW = 0, stillH = 0;
    std::vector<QuadCommand> stillCommands;
    std::vector<Ptr<Texture2D>> stillTextures;
    size_t lastStill = 0;
    unsigned drawnFrames = 0;
    unsigned long replacedPictures = 0;  // Texture2D::getReplacedCount() when last drawn
    std::unique_ptr<GlPartialFrames> partial;
    std::vector<SDL_Rect> changed;      // scratch: output rectangles that changed
    std::vector<uint8_t> changedCells;  // the output in cells, 1 where it changed
    int cellCols = 0, cellRows = 0;
    SDL_Rect presentRect{};  // what this frame presents
    SDL_Rect onlyInside{};   // while set, every draw is clipped to it
    long lastRedrawn = 0;
    bool checkPartial = false;
    unsigned checkedFrames = 0;
};

}  // namespace engine
