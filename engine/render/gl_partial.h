// Redrawing part of a GL window's frame: a mask of the pixels being redrawn and
// presenting a rectangle, on drivers where every pixel drawn costs the CPU.
#pragma once

#include <memory>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Only where the window is GLX with GLX_MESA_copy_sub_buffer (presenting a
// rectangle leaves the back buffer as it is, so it still holds the last frame),
// a depth buffer (unused by 2D drawing; it holds the mask) and a rasteriser on
// the CPU (on a GPU a whole frame is cheap and a swap keeps vsync).
class GlPartialFrames {
  public:
    // Null when the renderer's context does not qualify; call while it is current.
    static std::unique_ptr<GlPartialFrames> create(SDL_Renderer* renderer);
    ~GlPartialFrames();

    // Draws from now on mark the pixels they touch as this frame's (SDL's queue flushed first).
    void beginMarking();
    // Draws from now on reach only the pixels marked this frame.
    void beginMasked();
    // Back to plain drawing.
    void end();
    // Shows the rectangle (window pixels, origin top-left) of the back buffer.
    // False when it could not (the window changed size): draw the next frame whole.
    bool present(int x, int y, int w, int h, int outputHeight);
    // The output was resized or lost: the next marks start from a cleared mask.
    void forget() { cleared = false; }

    // Keeps a copy of the still layer (an SDL target texture of the output's
    // size) in the back buffer's own pixel format, so that restoring part of
    // it is a plain copy of memory, not a rasterised quad. False when it cannot.
    bool keepLayer(SDL_Texture* layer, int width, int height);
    void dropLayer();
    bool hasLayer() const { return layerFbo != 0; }
    // Copies the rectangle (window pixels, origin top-left) of the kept layer
    // to the back buffer; SDL's queue is flushed first.
    void restoreLayer(int x, int y, int w, int h, int outputHeight);

  private:
    struct Gl;
    GlPartialFrames(SDL_Renderer* renderer, std::unique_ptr<Gl> gl);
    void setDepth(unsigned mark);

    // The browser build has no such window and leaves these unread.
    [[maybe_unused]] SDL_Renderer* renderer;
    std::unique_ptr<Gl> gl;
    [[maybe_unused]] unsigned mark = 0;  // this frame's mask value
    bool cleared = false;
    // The kept layer: a texture in the back buffer's format and a framebuffer over it.
    [[maybe_unused]] unsigned layerTexture = 0;
    unsigned layerFbo = 0;
    [[maybe_unused]] int layerW = 0, layerH = 0;
};

}  // namespace engine
