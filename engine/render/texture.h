// A decoded picture in memory, drawn by the renderer; its size is the picture's pixel size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/types.h"

namespace engine {

// RGBA8 pixels (straight alpha, rows top to bottom). The renderer uploads them
// lazily and keeps its own handle; the pixels stay for grey copies and hit tests.
class Texture2D : public Ref {
  public:
    static Ptr<Texture2D> createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                           const std::string& path = {});
    int getPixelsWide() const { return width; }
    int getPixelsHigh() const { return height; }
    // Content size in design units: one pixel is one unit, as the layouts expect.
    Size getContentSize() const { return Size(float(width), float(height)); }
    const std::string& getPath() const { return path; }
    const std::vector<uint8_t>& getPixels() const { return pixels; }
    // True for the placeholder used when a picture is missing.
    bool isPlaceholder() const { return placeholder; }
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
    std::vector<uint8_t> pixels;
    std::string path;
    bool placeholder = false;
    mutable std::unique_ptr<BackendData> backend[2];
};

}  // namespace engine
