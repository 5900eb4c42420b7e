// Texture2D: decoded RGBA pixels and the renderer's per-backend handles.
#include "engine/render/texture.h"

#include <utility>

namespace engine {

Ptr<Texture2D> Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                           const std::string& path) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        return nullptr;
    }
    Ptr<Texture2D> t(new Texture2D());
    t->width = width;
    t->height = height;
    t->pixels = std::move(rgba);
    t->path = path;
    return t;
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
