// A decoded picture in memory, drawn by the renderer; its size is the picture's pixel size.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/types.h"

namespace engine {

// RGBA8 pixels (straight alpha, rows top to bottom). The picture's own size
// (getPixelsWide/High) is what layouts and texture rectangles use; the pixels
// held may be fewer (a picture bigger than it can ever be drawn is kept at the
// drawn size), and the renderer maps rectangles onto what is held. A texture
// with a pixel source may drop its pixels once every renderer has its own
// copy; they come back from the source when asked for again.
class Texture2D : public Ref {
  public:
    // Gives the pixels again, at the size that is held.
    using PixelSource = std::function<std::vector<uint8_t>()>;

    static Ptr<Texture2D> createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                           const std::string& path = {});
    // A picture of width × height held as storedWidth × storedHeight pixels.
    static Ptr<Texture2D> createReduced(int width, int height, int storedWidth, int storedHeight,
                                        std::vector<uint8_t> rgba, const std::string& path);
    // The same, with no pixels yet: the source gives them when first asked for.
    static Ptr<Texture2D> createUndecoded(int width, int height, int storedWidth, int storedHeight,
                                          const std::string& path);
    int getPixelsWide() const { return width; }
    int getPixelsHigh() const { return height; }
    // The pixels held, which the renderer uploads.
    int getStoredWide() const { return storedWidth; }
    int getStoredHigh() const { return storedHeight; }
    // Content size in design units: one pixel is one unit, as the layouts expect.
    Size getContentSize() const { return Size(float(width), float(height)); }
    const std::string& getPath() const { return path; }
    // Held pixels; brought back from the source if they were released.
    const std::vector<uint8_t>& getPixels() const;
    void setPixelSource(PixelSource source) { pixelSource = std::move(source); }
    // Frees the CPU copy when it can be brought back (a renderer calls this
    // once it holds its own copy). False when the pixels must stay.
    bool releasePixels() const;
    bool hasPixelsInMemory() const { return !pixels.empty(); }
    // Holds other pixels of the same picture (the window grew); every
    // renderer's copy is dropped and made again from them.
    void replaceStored(int storedWidth, int storedHeight, std::vector<uint8_t> rgba);
    // How many pictures have had their pixels replaced so far: a renderer that
    // compares frames by their commands draws again when it changes.
    static unsigned long getReplacedCount();
    // True for the placeholder used when a picture is missing.
    bool isPlaceholder() const { return placeholder; }
    // No pixel is even partly transparent, so drawing needs no blending.
    bool isOpaque() const { return opaque; }
    void setOpaque(bool o) { opaque = o; }
    void setPlaceholder(bool p) { placeholder = p; }

    // Backend handle storage; owned by the renderer that created it.
    struct BackendData {
        virtual ~BackendData() = default;
    };
    BackendData* getBackendData(int slot) const;
    void setBackendData(int slot, std::unique_ptr<BackendData> d) const;

    ~Texture2D() override;

  private:
    Texture2D() = default;
    int width = 0, height = 0;
    int storedWidth = 0, storedHeight = 0;
    mutable std::vector<uint8_t> pixels;
    PixelSource pixelSource;
    std::string path;
    bool placeholder = false;
    bool opaque = false;
    mutable std::unique_ptr<BackendData> backend[2];
};

}  // namespace engine
