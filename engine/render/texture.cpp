// Texture2D: decoded RGBA pixels and the renderer's per-backend handles.
#include "engine/render/texture.h"

#include <atomic>
#include <utility>

namespace engine {

namespace {
// Builds pictures whose own size and held pixel size can differ, and manages when the held pixels
// are in memory. The factories refuse bad sizes with null, so an existing texture holds between 1
// pixel and the picture's full size on each axis. Pixels leave through releasePixels() and return
// in getPixels() by way of the source, while replaceStored() swaps in another resolution and
// raises this counter, which all textures share. Pixels and backend slots are mutable, so const
// textures can still change.
std::atomic<unsigned long> replacedCount{0};
}

unsigned long Texture2D::getReplacedCount() {
    return replacedCount.load(std::memory_order_relaxed);
}

Ptr<Texture2D> Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                           const std::string& path) {
    // Each side is widened to size_t before multiplying: 40000 × 40000 × 4 is 6.4 billion, too
    // much for an int.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        return nullptr;
    }
    return createReduced(width, height, width, height, std::move(rgba), path);
}

Ptr<Texture2D> Texture2D::createReduced(int width, int height, int storedWidth, int storedHeight,
                                        std::vector<uint8_t> rgba, const std::string& path) {
    if (width <= 0 || height <= 0 || storedWidth <= 0 || storedHeight <= 0 || storedWidth > width ||
        storedHeight > height || rgba.size() != size_t(storedWidth) * size_t(storedHeight) * 4) {
        return nullptr;
    }
    Ptr<Texture2D> t(new Texture2D());
    t->width = width;
    t->height = height;
    t->storedWidth = storedWidth;
    t->storedHeight = storedHeight;
    t->pixels = std::move(rgba);
    t->path = path;
    return t;
}

Ptr<Texture2D> Texture2D::createUndecoded(int width, int height, int storedWidth, int storedHeight,
                                          const std::string& path) {
    if (width <= 0 || height <= 0 || storedWidth <= 0 || storedHeight <= 0 || storedWidth > width ||
        storedHeight > height) {
        return nullptr;
    }
    Ptr<Texture2D> t(new Texture2D());
    t->width = width;
    t->height = height;
    t->storedWidth = storedWidth;
    t->storedHeight = storedHeight;
    t->path = path;
    return t;
}

const std::vector<uint8_t>& Texture2D::getPixels() const {
    // Reached after releasePixels() or createUndecoded(); with no source set, the empty vector is
    // returned as it is.
    if (pixels.empty() && pixelSource) {
        std::vector<uint8_t> again = pixelSource();
        // A source that cannot give the same amount (the file changed or went
        // away) leaves a transparent picture rather than a short buffer.
        if (again.size() != size_t(storedWidth) * size_t(storedHeight) * 4)
            again.assign(size_t(storedWidth) * size_t(storedHeight) * 4, 0);
        pixels = std::move(again);
    }
    return pixels;
}

void Texture2D::replaceStored(int w, int h, std::vector<uint8_t> rgba) {
    if (w <= 0 || h <= 0 || w > width || h > height || rgba.size() != size_t(w) * size_t(h) * 4)
        return;
    storedWidth = w;
    storedHeight = h;
    pixels = std::move(rgba);
    // The backends' copies were made from the old pixels, so they must go before the next draw.
    for (auto& b : backend) b.reset();
    replacedCount.fetch_add(1, std::memory_order_relaxed);
}

bool Texture2D::releasePixels() const {
    if (!pixelSource) return false;
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels);
    return true;
}

Texture2D::BackendData* Texture2D::getBackendData(int slot) const {
    if (slot < 0 || slot >= int(std::size(backend))) return nullptr;
    return backend[slot].get();
}

void Texture2D::setBackendData(int slot, std::unique_ptr<BackendData> d) const {
    if (slot < 0 || slot >= int(std::size(backend))) return;
    backend[slot] = std::move(d);
}

Texture2D::~Texture2D() = default;

}  // namespace engine
