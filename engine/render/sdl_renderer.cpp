// The SDL drawing backend: batching quads into SDL_RenderGeometry calls, grey copies, screenshots.
#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/render/gl_partial.h"
#include "engine/render/gl_view.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

unsigned nextRendererId = 1;

uint8_t luma(int r, int g, int b) {
    return uint8_t(std::clamp(std::lround(0.299 * r + 0.587 * g + 0.114 * b), 0L, 255L));
}

uint8_t scale255(int v, int by) {
    return uint8_t((v * by + 127) / 255);
}

SDL_BlendMode sdlBlend(BlendMode b) {
    switch (b) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
        default:
            return SDL_BLENDMODE_BLEND;
    }
}

// A texture upload of straight-alpha RGBA rows. SDL's software triangle
// filler misdraws textures under a few pixels on a side, so tiny pictures are
// uploaded enlarged by a whole factor (texture coordinates are relative, and
// each texel becomes a block, so the picture looks the same).
SDL_Texture* upload(SDL_Renderer* r, int w, int h, const uint8_t* rgba) {
    constexpr int kMinSide = 8;
    int k = std::min(w, h) >= kMinSide ? 1 : (kMinSide + std::min(w, h) - 1) / std::min(w, h);
    std::vector<uint8_t> enlarged;
    if (k > 1) {
        enlarged.resize(size_t(w) * k * size_t(h) * k * 4);
        for (int y = 0; y < h * k; ++y)
            for (int x = 0; x < w * k; ++x)
                std::memcpy(&enlarged[(size_t(y) * w * k + x) * 4],
                            rgba + (size_t(y / k) * w + x / k) * 4, 4);
        rgba = enlarged.data();
    }
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w * k, h * k);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, rgba, w * k * 4);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

}  // namespace

// The renderer's handles for one picture: the texture and its grey copies by tint.
struct SdlRenderer::TextureData : Texture2D::BackendData {
    static constexpr size_t kMaxGreyCopies = 4;
    struct Grey {
        Color4B tint;
        SDL_Texture* texture = nullptr;
    };
    unsigned owner = 0;
    std::weak_ptr<int> ownerAlive;
    SDL_Texture* texture = nullptr;
    bool uploadFailed = false;  // logged once, not retried every frame
    std::vector<Grey> greys;    // most recently used last

    ~TextureData() override {
        // A renderer that is gone took its textures with it.
        if (ownerAlive.expired()) return;
        if (texture) SDL_DestroyTexture(texture);
        for (Grey& g : greys) SDL_DestroyTexture(g.texture);
    }
};

SdlRenderer::SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        logWarning("SdlRenderer: bad offscreen size %dx%d", width, height);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (r->surface) r->renderer = SDL_CreateSoftwareRenderer(r->surface);
    if (!r->renderer) {
        logWarning("SdlRenderer: cannot create the offscreen renderer: %s", SDL_GetError());
        return nullptr;
    }
    r->id = nextRendererId++;
    SDL_SetRenderDrawColor(r->renderer, 0, 0, 0, 255);
    SDL_RenderClear(r->renderer);
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(std::shared_ptr<SDL_Window> window,
                                                          bool vsync) {
    if (!window) return nullptr;
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    r->renderer = SDL_CreateRenderer(window.get(), -1, flags);
    if (!r->renderer) {
        // No GPU (a virtual display): the software renderer still shows the game.
        logWarning("SdlRenderer: no accelerated renderer (%s); using software", SDL_GetError());
        r->renderer = SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r->renderer) {
        logWarning("SdlRenderer: cannot create a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    r->window = std::move(window);
    r->id = nextRendererId++;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r->renderer, &info) == 0)
        log("SdlRenderer: drawing with %s%s", info.name,
            info.flags & SDL_RENDERER_PRESENTVSYNC ? ", vsync" : "");
    r->partial = GlPartialFrames::create(r->renderer);
    r->checkPartial = r->partial && std::getenv("SL_CHECK_PARTIAL");
    return r;
}

SdlRenderer::~SdlRenderer() {
    partial.reset();
    dropStill();
    alive.reset();
    shown.textures.clear();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

Size SdlRenderer::getOutputSize() const {
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return Size(float(w), float(h));
}

bool SdlRenderer::resizeOffscreen(int width, int height) {
    if (!surface || width <= 0 || height <= 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!r) {
        logWarning("SdlRenderer: cannot resize the offscreen surface: %s", SDL_GetError());
        if (s) SDL_FreeSurface(s);
        return false;
    }
    // Textures belong to the old renderer: a new identity makes them upload again.
    alive = std::make_shared<int>(0);
    shown.textures.clear();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    renderer = r;
    surface = s;
    id = nextRendererId++;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    return true;
}

Color4B SdlRenderer::readPixel(int x, int y) const {
    if (!surface) {
        uint8_t p[4] = {0, 0, 0, 255};
        SDL_Rect one{x, y, 1, 1};
        if (!renderer || SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, p, 4) != 0)
            return {0, 0, 0, 255};
        return {p[0], p[1], p[2], p[3]};
    }
    if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {0, 0, 0, 255};
    const auto* p =
        static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch + size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::vector<uint8_t> SdlRenderer::readOutput() const {
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    if (rgba.empty() ||
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0)
        rgba.clear();
    return rgba;
}

SDL_Texture* SdlRenderer::textureFor(const Texture2D& texture, bool grey, Color4B tint) {
    // The slot that holds this renderer's data, else a free or stale one.
    int slot = -1;
    for (int s = 0; s < 2 && slot < 0; ++s) {
        auto* d = static_cast<TextureData*>(texture.getBackendData(s));
        if (d && d->owner == id) slot = s;
    }
    for (int s = 0; s < 2 && slot < 0; ++s) {
        auto* d = static_cast<TextureData*>(texture.getBackendData(s));
        if (!d || d->ownerAlive.expired()) slot = s;
    }
    if (slot < 0) slot = 0;
    auto* data = static_cast<TextureData*>(texture.getBackendData(slot));
    if (!data || data->owner != id) {
        auto fresh = std::make_unique<TextureData>();
        fresh->owner = id;
        fresh->ownerAlive = alive;
        data = fresh.get();
        texture.setBackendData(slot, std::move(fresh));
    }
    if (!grey) {
        if (!data->texture && !data->uploadFailed) {
            data->texture = upload(renderer, texture.getStoredWide(), texture.getStoredHigh(),
                                   texture.getPixels().data());
            if (!data->texture) {
                data->uploadFailed = true;
                logWarning("SdlRenderer: cannot upload the %dx%d picture \"%s\": %s",
                           texture.getPixelsWide(), texture.getPixelsHigh(),
                           texture.getPath().c_str(), SDL_GetError());
            }
        }
        // The GPU (or the software renderer's surface) has its own copy now.
        if (data->texture) texture.releasePixels();
        return data->texture;
    }
    tint.a = 255;
    for (size_t i = 0; i < data->greys.size(); ++i) {
        if (data->greys[i].tint == tint) {
            std::rotate(data->greys.begin() + i, data->greys.begin() + i + 1, data->greys.end());
            return data->greys.back().texture;
        }
    }
    const std::vector<uint8_t>& src = texture.getPixels();
    std::vector<uint8_t> px(src.size());
    for (size_t i = 0; i + 3 < src.size(); i += 4) {
        uint8_t l = luma(scale255(src[i], tint.r), scale255(src[i + 1], tint.g),
                         scale255(src[i + 2], tint.b));
        px[i] = px[i + 1] = px[i + 2] = l;
        px[i + 3] = src[i + 3];
    }
    SDL_Texture* t = upload(renderer, texture.getStoredWide(), texture.getStoredHigh(), px.data());
    if (!t) return nullptr;
    if (data->greys.size() >= TextureData::kMaxGreyCopies) {
        SDL_DestroyTexture(data->greys.front().texture);
        data->greys.erase(data->greys.begin());
    }
    data->greys.push_back({tint, t});
    return t;
}

namespace {

// A picture drawn within a hundredth of the pixels it holds: filtering would
// only blur it (a picture written at the size a screen draws it lands a
// fraction of a pixel off), so its texels are taken as they are.
bool drawnAtOwnSize(const QuadCommand& c, const SDL_FPoint (&px)[4]) {
    const Texture2D& t = *c.texture;
    const float texelsW =
        c.texRect.size.width * float(t.getStoredWide()) / float(t.getPixelsWide());
    const float texelsH =
        c.texRect.size.height * float(t.getStoredHigh()) / float(t.getPixelsHigh());
    const float w = std::abs(px[1].x - px[0].x), h = std::abs(px[2].y - px[0].y);
    return texelsW > 0 && texelsH > 0 && std::abs(w - texelsW) <= 0.01f * texelsW &&
           std::abs(h - texelsH) <= 0.01f * texelsH;
}

}  // namespace

void SdlRenderer::flush(SDL_Texture* texture, BlendMode blend, bool nearest) {
    if (indices.empty()) return;
    if (texture) {
        SDL_SetTextureBlendMode(texture, sdlBlend(blend));
        SDL_SetTextureScaleMode(texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    } else {
        SDL_SetRenderDrawBlendMode(renderer, sdlBlend(blend));
    }
    SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), indices.data(),
                       int(indices.size()));
    vertices.clear();
    indices.clear();
    ++lastBatches;
}

void SdlRenderer::setBackdrop(Ptr<Texture2D> picture) {
    backdrop = std::move(picture);
    shown.lost = true;
}

void SdlRenderer::drawBackdrop(const SDL_Rect& viewport) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    if (!backdrop || (viewport.x <= 0 && viewport.y <= 0 && viewport.w >= ow && viewport.h >= oh))
        return;
    SDL_Texture* tex = textureFor(*backdrop, false, Color4B{255, 255, 255, 255});
    if (!tex) return;
    float tw = float(backdrop->getPixelsWide()), th = float(backdrop->getPixelsHigh());
    if (tw <= 0 || th <= 0) return;
    // Enlarged to cover the output, centred.
    float k = std::max(ow / tw, oh / th);
    SDL_FRect cover{(ow - tw * k) / 2, (oh - th * k) / 2, tw * k, th * k};
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(renderer, tex, nullptr, &cover);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // A soft shadow around the screen, then the screen's own black.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    constexpr int kShadow = 10;
    for (int i = kShadow; i >= 1; --i) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, Uint8(10 + (kShadow - i) * 8));
        SDL_Rect r{viewport.x - i, viewport.y - i, viewport.w + 2 * i, viewport.h + 2 * i};
        SDL_RenderFillRect(renderer, &r);
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer, &viewport);
}

namespace {

// Design units to output pixels: the view's fit, then the output's own scale
// (a high-density window has more pixels than window points).
struct OutputMap {
    float ox = 1, oy = 1;
    SDL_Rect viewport{};
};

OutputMap outputMap(const GLView& view, Size out) {
    OutputMap m;
    Size frame = view.getFrameSize();
    m.ox = frame.width > 0 ? out.width / frame.width : 1;
    m.oy = frame.height > 0 ? out.height / frame.height : 1;
    Rect vp = view.getViewportRect();
    m.viewport =
        SDL_Rect{int(std::lround(vp.origin.x * m.ox)), int(std::lround(vp.origin.y * m.oy)),
                 int(std::lround(vp.size.width * m.ox)), int(std::lround(vp.size.height * m.oy))};
    return m;
}

}  // namespace

namespace {

// The output pixels a quad may touch: its corners' box, widened a pixel for rounding.
SDL_Rect pixelBounds(const SDL_FPoint (&px)[4]) {
    float x0 = px[0].x, x1 = x0, y0 = px[0].y, y1 = y0;
    for (const SDL_FPoint& p : px) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const int l = int(std::floor(x0)) - 1, t = int(std::floor(y0)) - 1;
    return SDL_Rect{l, t, int(std::ceil(x1)) + 1 - l, int(std::ceil(y1)) + 1 - t};
}

long areaOf(const SDL_Rect& r) {
    return long(r.w) * r.h;
}

// Neighbouring rectangles become one: to a rasteriser on the CPU a quad costs
// about as much as a few hundred pixels.
void mergeNear(std::vector<SDL_Rect>& rects) {
    constexpr long kQuadPixels = 256;
    constexpr size_t kLookBack = 8;
    std::sort(rects.begin(), rects.end(),
              [](const SDL_Rect& a, const SDL_Rect& b) { return a.y < b.y; });
    size_t kept = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        const SDL_Rect r = rects[i];
        bool merged = false;
        for (size_t k = kept, seen = 0; k-- > 0 && seen < kLookBack; ++seen) {
            SDL_Rect u;
            SDL_UnionRect(&rects[k], &r, &u);
            if (areaOf(u) - areaOf(rects[k]) - areaOf(r) <= kQuadPixels) {
                rects[k] = u;
                merged = true;
                break;
            }
        }
        if (!merged) rects[kept++] = r;
    }
    rects.resize(kept);
}

// Side of the cells that record where a frame changed, in output pixels.
constexpr int kCell = 16;

// The cells a rectangle of output pixels touches, first and last of each axis.
struct CellSpan {
    int x0, x1, y0, y1;
};

CellSpan cellsOf(const SDL_Rect& r, int cols, int rows) {
    return {std::max(0, r.x / kCell), std::min(cols - 1, (r.x + r.w - 1) / kCell),
            std::max(0, r.y / kCell), std::min(rows - 1, (r.y + r.h - 1) / kCell)};
}

}  // namespace

void SdlRenderer::markChanged(const SDL_Rect& r) {
    const CellSpan c = cellsOf(r, cellCols, cellRows);
    for (int y = c.y0; y <= c.y1; ++y)
        for (int x = c.x0; x <= c.x1; ++x) changedCells[size_t(y) * cellCols + x] = 1;
}

bool SdlRenderer::touchesChanged(const SDL_Rect& r) const {
    const CellSpan c = cellsOf(r, cellCols, cellRows);
    for (int y = c.y0; y <= c.y1; ++y)
        for (int x = c.x0; x <= c.x1; ++x)
            if (changedCells[size_t(y) * cellCols + x]) return true;
    return false;
}

void SdlRenderer::drawCommands(const std::vector<QuadCommand>& commands, const GLView& view,
                               size_t begin, size_t end) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderClear(renderer);
    drawBackdrop(outputMap(view, getOutputSize()).viewport);
    drawRange(commands, view, begin, end);
}

void SdlRenderer::drawRange(const std::vector<QuadCommand>& commands, const GLView& view,
                            size_t begin, size_t end, bool onlyChanged) {
    const OutputMap map = outputMap(view, getOutputSize());
    const float ox = map.ox, oy = map.oy;
    const SDL_Rect viewport = map.viewport;
    auto toPixel = [&](Vec2 p) {
        Vec2 f = view.designToFrame(p);
        return SDL_FPoint{f.x * ox, f.y * oy};
    };

    SDL_Texture* batchTexture = nullptr;
    BlendMode batchBlend = BlendMode::Alpha;
    bool batchNearest = false;
    Rect batchClip;
    bool started = false;
    auto applyClip = [&](const Rect& clip) {
        SDL_Rect r = viewport;
        if (clip.size.width > 0 && clip.size.height > 0) {
            SDL_FPoint a = toPixel({clip.getMinX(), clip.getMaxY()});
            SDL_FPoint b = toPixel({clip.getMaxX(), clip.getMinY()});
            SDL_Rect c{int(std::floor(a.x)), int(std::floor(a.y)),
                       int(std::ceil(b.x) - std::floor(a.x)),
                       int(std::ceil(b.y) - std::floor(a.y))};
            if (!SDL_IntersectRect(&viewport, &c, &r)) r = SDL_Rect{0, 0, 0, 0};
        }
        if (onlyInside.w > 0 && !SDL_IntersectRect(&r, &onlyInside, &r)) r = SDL_Rect{0, 0, 0, 0};
        // A zero-size clip rectangle means none to SDL; an empty clip hides everything.
        if (r.w <= 0 || r.h <= 0) r = SDL_Rect{-2, -2, 1, 1};
        SDL_RenderSetClipRect(renderer, &r);
    };
    applyClip({});

    end = std::min(end, commands.size());
    for (size_t i = begin; i < end; ++i) {
        const QuadCommand& c = commands[i];
        SDL_Texture* tex = nullptr;
        Color4B col = c.color;
        if (c.texture) {
            tex = textureFor(*c.texture, c.grey, col);
            if (!tex) continue;
            if (c.grey) col = {255, 255, 255, col.a};
        } else if (c.grey) {
            uint8_t l = luma(col.r, col.g, col.b);
            col = {l, l, l, col.a};
        }
        if (col.a == 0 && c.blend == BlendMode::Alpha) continue;
        // An opaque picture at full opacity covers what is below exactly as
        // blending would, for less work per pixel.
        BlendMode blend = c.blend;
        if (blend == BlendMode::Alpha && col.a == 255 && c.texture && c.texture->isOpaque())
            blend = BlendMode::Opaque;
        SDL_FPoint px[4];
        for (int k = 0; k < 4; ++k) px[k] = toPixel(c.corners[k]);
        if (onlyChanged && !touchesChanged(pixelBounds(px))) continue;
        const bool upright =
            std::abs(px[0].y - px[1].y) < 0.01f && std::abs(px[0].x - px[2].x) < 0.01f;
        const bool nearest = upright && !c.texRotated && c.texture && drawnAtOwnSize(c, px);
        if (!started || tex != batchTexture || blend != batchBlend || nearest != batchNearest ||
            !(c.clip == batchClip)) {
            flush(batchTexture, batchBlend, batchNearest);
            if (!started || !(c.clip == batchClip)) applyClip(c.clip);
            batchTexture = tex;
            batchBlend = blend;
            batchNearest = nearest;
            batchClip = c.clip;
            started = true;
        }
        // Texture coordinates of the quad's corners (bottom-left, bottom-right, top-left,
        // top-right).
        SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        if (c.texture) {
            float tw = float(c.texture->getPixelsWide()), th = float(c.texture->getPixelsHigh());
            float l = c.texRect.getMinX() / tw, r = c.texRect.getMaxX() / tw;
            float t = c.texRect.getMinY() / th, b = c.texRect.getMaxY() / th;
            if (c.texRotated) {
                uv[0] = {l, t};
                uv[1] = {l, b};
                uv[2] = {r, t};
                uv[3] = {r, b};
            } else {
                uv[0] = {l, b};
                uv[1] = {r, b};
                uv[2] = {l, t};
                uv[3] = {r, t};
            }
        }
        int base = int(vertices.size());
        SDL_Color sc{col.r, col.g, col.b, col.a};
        // SDL's software renderer draws two triangles that share an edge and
        // cover an axis-aligned rectangle as a rectangle copy: fast, and right for
        // upright or mirrored pictures, but it drops a quarter turn (of the quad or
        // of an atlas frame) and the additive blend. Such quads get triangles of
        // their own vertices, which it cannot pair up.
        if (upright && !c.texRotated && c.blend == BlendMode::Alpha) {
            for (int i = 0; i < 4; ++i) vertices.push_back({px[i], sc, uv[i]});
            for (int i : {0, 1, 2, 1, 3, 2}) indices.push_back(base + i);
        } else {
            for (int i : {0, 1, 2, 1, 3, 2}) {
                vertices.push_back({px[i], sc, uv[i]});
                indices.push_back(int(vertices.size()) - 1);
            }
        }
    }
    flush(batchTexture, batchBlend, batchNearest);
    SDL_RenderSetClipRect(renderer, nullptr);
}

bool SdlRenderer::ShownFrame::holds(const GLView& v, Size out) const {
    return !lost && view && view.get() == &v && frame == v.getFrameSize() && output == out;
}

void SdlRenderer::keepShown(const RenderQueue& queue, const GLView& view) {
    shown.commands = queue.getCommands();
    shown.textures.clear();
    const Texture2D* previous = nullptr;
    for (const QuadCommand& c : shown.commands) {
        if (c.texture && c.texture != previous) {
            shown.textures.emplace_back(const_cast<Texture2D*>(c.texture));
            previous = c.texture;
        }
    }
    shown.view = Ptr(const_cast<GLView*>(&view));
    shown.frame = view.getFrameSize();
    shown.output = getOutputSize();
    shown.lost = false;
}

namespace {

bool sameCommand(const QuadCommand& a, const QuadCommand& b) {
    return a.globalZ == b.globalZ && a.texture == b.texture && a.texRect == b.texRect &&
           a.texRotated == b.texRotated && a.corners[0] == b.corners[0] &&
           a.corners[1] == b.corners[1] && a.corners[2] == b.corners[2] &&
           a.corners[3] == b.corners[3] && a.color == b.color && a.grey == b.grey &&
           a.blend == b.blend && a.clip == b.clip;
}

}  // namespace

bool SdlRenderer::showsAlready(const RenderQueue& queue, const GLView& view) const {
    // A resized GL window takes its new size at a swap: the frame after it is
    // drawn whole even when nothing moved.
    if (surface || shown.wholeFrames > 0 || !shown.holds(view, getOutputSize())) return false;
    const auto& now = queue.getCommands();
    if (now.size() != shown.commands.size()) return false;
    for (size_t i = 0; i < now.size(); ++i)
        if (!sameCommand(now[i], shown.commands[i])) return false;
    return true;
}

namespace {

// How many commands two frames share from their start.
size_t commonStart(const std::vector<QuadCommand>& a, const std::vector<QuadCommand>& b) {
    size_t n = std::min(a.size(), b.size()), i = 0;
    while (i < n && sameCommand(a[i], b[i])) ++i;
    return i;
}

// The output pixels a command's quad covers, from its bounding box.
float coveredPixels(const QuadCommand& c, float scale) {
    float x0 = c.corners[0].x, x1 = x0, y0 = c.corners[0].y, y1 = y0;
    for (const Vec2& p : c.corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return (x1 - x0) * (y1 - y0) * scale * scale;
}

// Shares of the output: what a new layer must save, and what baking a layer
// in use again must add to it.
constexpr float kStillCover = 0.75f;
constexpr float kStillGain = 0.25f;

}  // namespace

void SdlRenderer::dropStill() {
    if (partial) partial->dropLayer();
    if (still) SDL_DestroyTexture(still);
    still = nullptr;
    stillCommands.clear();
    stillTextures.clear();
}

bool SdlRenderer::bakeStill(const std::vector<QuadCommand>& commands, const GLView& view,
                            size_t count) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (!still || stillW != w || stillH != h) {
        dropStill();
        still = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!still) return false;
        stillW = w;
        stillH = h;
        SDL_SetTextureBlendMode(still, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(still, SDL_ScaleModeNearest);
    }
    if (SDL_SetRenderTarget(renderer, still) != 0) {
        dropStill();
        return false;
    }
    drawCommands(commands, view, 0, count);
    SDL_SetRenderTarget(renderer, nullptr);
    // Without the copy, frames redrawn in part restore the layer with quads.
    if (partial && !partial->keepLayer(still, w, h)) partial->dropLayer();
    stillCommands.assign(commands.begin(), commands.begin() + long(count));
    stillTextures.clear();
    for (const QuadCommand& c : stillCommands)
        if (c.texture && (stillTextures.empty() || stillTextures.back().get() != c.texture))
            stillTextures.emplace_back(const_cast<Texture2D*>(c.texture));
    return true;
}

bool SdlRenderer::drawChangesOnly(const std::vector<QuadCommand>& commands, const GLView& view,
                                  size_t common, bool fromStill) {
    const Size out = getOutputSize();
    const OutputMap map = outputMap(view, out);
    const SDL_Rect output{0, 0, int(out.width), int(out.height)};
    SDL_Rect box{0, 0, 0, 0};
    long area = 0;
    changed.clear();
    auto boundsOf = [&](const QuadCommand& c) {
        SDL_FPoint px[4];
        for (int k = 0; k < 4; ++k) {
            Vec2 f = view.designToFrame(c.corners[k]);
            px[k] = SDL_FPoint{f.x * map.ox, f.y * map.oy};
        }
        return pixelBounds(px);
    };
    auto add = [&](const SDL_Rect& b) {
        SDL_Rect r;
        // Commands draw inside the viewport only.
        if (!SDL_IntersectRect(&b, &map.viewport, &r) || !SDL_IntersectRect(&r, &output, &r))
            return;
        changed.push_back(r);
    };
    // A pixel outside every quad that differs from the last frame's at its
    // place in the list is covered by the same commands in the same order.
    const std::vector<QuadCommand>& before = shown.commands;
    const size_t both = std::min(before.size(), commands.size());
    for (size_t i = common; i < both; ++i) {
        if (sameCommand(before[i], commands[i])) continue;
        // One rectangle over where it was and is now, unless it jumped.
        const SDL_Rect a = boundsOf(before[i]), b = boundsOf(commands[i]);
        SDL_Rect u;
        SDL_UnionRect(&a, &b, &u);
        if (long(u.w) * u.h <= 2 * (long(a.w) * a.h + long(b.w) * b.h)) {
            add(u);
        } else {
            add(a);
            add(b);
        }
    }
    for (size_t i = both; i < before.size(); ++i) add(boundsOf(before[i]));
    for (size_t i = both; i < commands.size(); ++i) add(boundsOf(commands[i]));
    // With the layer kept in the back buffer's format, restoring is a copy of
    // memory: one rectangle over every change costs less than pieces, and a
    // clip to it keeps the redrawn commands inside it (no mask needed).
    const bool copyLayer = fromStill && partial->hasLayer();
    if (copyLayer) {
        for (const SDL_Rect& r : changed) {
            if (box.w > 0)
                SDL_UnionRect(&box, &r, &box);
            else
                box = r;
        }
        changed.clear();
        if (box.w > 0) changed.push_back(box);
        return redrawInside(commands, view, box);
    }
    mergeNear(changed);
    for (const SDL_Rect& r : changed) {
        area += long(r.w) * r.h;
        if (box.w > 0)
            SDL_UnionRect(&box, &r, &box);
        else
            box = r;
    }
    // Beyond about half the output the whole layer copy costs less than the pieces.
    if (area * 2 > long(output.w) * output.h) return false;
    lastRedrawn = area;
    presentRect = box;
    if (changed.empty()) return true;
    cellCols = (output.w + kCell - 1) / kCell;
    cellRows = (output.h + kCell - 1) / kCell;
    changedCells.assign(size_t(cellCols) * cellRows, 0);
    for (const SDL_Rect& r : changed) markChanged(r);
    partial->beginMarking();
    vertices.clear();
    indices.clear();
    // Back to what lies under the commands redrawn: the layer, or the clear's black.
    const float sw = float(std::max(stillW, 1)), sh = float(std::max(stillH, 1));
    const SDL_Color under = fromStill ? SDL_Color{255, 255, 255, 255} : SDL_Color{0, 0, 0, 255};
    for (const SDL_Rect& r : changed) {
        const int base = int(vertices.size());
        const float x0 = float(r.x), y0 = float(r.y), x1 = float(r.x + r.w), y1 = float(r.y + r.h);
        vertices.push_back({{x0, y0}, under, {x0 / sw, y0 / sh}});
        vertices.push_back({{x1, y0}, under, {x1 / sw, y0 / sh}});
        vertices.push_back({{x0, y1}, under, {x0 / sw, y1 / sh}});
        vertices.push_back({{x1, y1}, under, {x1 / sw, y1 / sh}});
        for (int i : {0, 1, 2, 1, 3, 2}) indices.push_back(base + i);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    flush(fromStill ? still : nullptr, BlendMode::Opaque, true);
    partial->beginMasked();
    drawRange(commands, view, fromStill ? stillCommands.size() : 0, commands.size(), true);
    partial->end();
    return true;
}

bool SdlRenderer::redrawInside(const std::vector<QuadCommand>& commands, const GLView& view,
                               const SDL_Rect& box) {
    const Size out = getOutputSize();
    lastRedrawn = long(box.w) * box.h;
    presentRect = box;
    if (box.w <= 0 || box.h <= 0) return true;
    cellCols = (int(out.width) + kCell - 1) / kCell;
    cellRows = (int(out.height) + kCell - 1) / kCell;
    changedCells.assign(size_t(cellCols) * cellRows, 0);
    markChanged(box);
    SDL_RenderSetClipRect(renderer, nullptr);
    partial->restoreLayer(box.x, box.y, box.w, box.h, int(out.height));
    onlyInside = box;
    drawRange(commands, view, stillCommands.size(), commands.size(), true);
    onlyInside = SDL_Rect{};
    return true;
}

void SdlRenderer::drawWindowFrame(const std::vector<QuadCommand>& commands, const GLView& view) {
    const bool sameOutput = shown.holds(view, getOutputSize());
    const size_t common = sameOutput ? commonStart(commands, shown.commands) : 0;
    const size_t steady = std::min(common, shown.common);
    shown.common = common;
    if (!sameOutput) {
        dropStill();
        if (partial) partial->forget();
        // The first whole frame goes out by a swap, which makes the driver
        // take the window's new size; the second puts it in the back buffer.
        if (partial) shown.wholeFrames = 2;
    }

    bool fromStill = still && !stillCommands.empty() && stillCommands.size() <= commands.size() &&
                     commonStart(commands, stillCommands) == stillCommands.size();
    // A layer is worth its copy when the commands it saves cover about the
    // output; a layer in use is baked again when more of the frame has come to rest.
    const size_t held = fromStill ? stillCommands.size() : 0;
    if (steady > held) {
        const Size out = getOutputSize();
        const Size frame = view.getFrameSize();
        const float scale = view.getScaleX() * (frame.width > 0 ? out.width / frame.width : 1);
        float covered = 0;
        for (size_t i = held; i < steady; ++i) covered += coveredPixels(commands[i], scale);
        // Redrawing only what changed draws what follows the layer wherever a
        // change touches it, so there every command come to rest belongs in it.
        const float gain = partial && sameOutput ? 0 : kStillGain;
        const float worth = (fromStill ? gain : kStillCover) * out.width * out.height;
        if (covered >= worth && bakeStill(commands, view, steady)) fromStill = true;
    }
    lastStill = fromStill ? stillCommands.size() : 0;
    const Size out = getOutputSize();
    presentRect = SDL_Rect{0, 0, int(out.width), int(out.height)};
    lastRedrawn = long(presentRect.w) * presentRect.h;
    // The back buffer still holds the last frame (presenting part of it keeps it).
    if (partial && sameOutput && shown.wholeFrames == 0 &&
        drawChangesOnly(commands, view, common, fromStill))
        return;
    if (!fromStill) {
        drawCommands(commands, view);
        return;
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, still, nullptr, nullptr);
    drawRange(commands, view, stillCommands.size(), commands.size());
}

void SdlRenderer::render(const RenderQueue& sortedQueue, const GLView& view) {
    if (!renderer) return;
    // A picture that changed its pixels behind the same pointer is drawn again.
    if (Texture2D::getReplacedCount() != replacedPictures) {
        replacedPictures = Texture2D::getReplacedCount();
        shown.lost = true;
    }
    // A window that already shows this frame is left alone: an idle screen costs
    // no drawing.
    if (showsAlready(sortedQueue, view)) return;
    lastBatches = 0;
    lastStill = 0;
    if (surface) {
        drawCommands(sortedQueue.getCommands(), view);
    } else {
        drawWindowFrame(sortedQueue.getCommands(), view);
    }
    ++drawnFrames;
    if (!surface) keepShown(sortedQueue, view);
    if (partial && checkPartial && !surface &&
        lastRedrawn < long(shown.output.width * shown.output.height))
        checkPartialFrame();
    if (partial && !surface && shown.wholeFrames < 2) {
        if (!partial->present(presentRect.x, presentRect.y, presentRect.w, presentRect.h,
                              int(shown.output.height)))
            shown.lost = true;
    } else {
        SDL_RenderPresent(renderer);
    }
    if (shown.wholeFrames > 0) --shown.wholeFrames;
}

void SdlRenderer::checkPartialFrame() {
    const std::vector<uint8_t> inPart = readOutput();
    drawCommands(shown.commands, *shown.view);
    const std::vector<uint8_t> whole = readOutput();
    size_t differ = 0;
    for (size_t i = 0; i + 3 < inPart.size() && inPart.size() == whole.size(); i += 4)
        differ += std::memcmp(&inPart[i], &whole[i], 3) != 0;
    ++checkedFrames;
    if (differ)
        logWarning("SdlRenderer: frame %u redrawn in part differs at %zu pixels", drawnFrames,
                   differ);
    // The whole frame is shown, so the back buffer holds it: present all of it.
    presentRect = SDL_Rect{0, 0, int(shown.output.width), int(shown.output.height)};
    if (checkedFrames % 600 == 0)
        log("SdlRenderer: %u frames redrawn in part checked", checkedFrames);
}

namespace {

// An SDL stream that appends what is written to `out`, so the PNG is encoded
// in memory and its file written (and every write error seen) in one place.
SDL_RWops* pngWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        const Sint64 end = Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size());
        // Only "where am I" is answered: the encoder writes straight through.
        return offset == 0 && whence != RW_SEEK_SET ? end : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// A full disk shows at the write, the flush or the close; each is checked.
bool writeFileChecked(const std::string& path, const std::string& bytes, std::string& why) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        why = std::strerror(errno ? errno : EIO);
        return false;
    }
    bool ok =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    if (!ok) why = std::strerror(errno ? errno : EIO);
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        why = std::strerror(errno ? errno : EIO);
    }
    return ok;
}

}  // namespace

bool SdlRenderer::saveScreenshot(const std::string& pngPath) {
    if (!renderer) return false;
    // The window's presented picture is gone from the back buffer: draw it again, unpresented.
    if (!surface && shown.view) {
        lastBatches = 0;
        drawCommands(shown.commands, *shown.view);
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        logWarning("SdlRenderer: screenshot \"%s\": %s", pngPath.c_str(), SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                   shot->pitch) == 0;
    // The picture is opaque: what was drawn over black.
    if (ok) {
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<uint8_t*>(shot->pixels) + size_t(y) * shot->pitch;
            for (int x = 0; x < w; ++x) row[x * 4 + 3] = 255;
        }
        std::string png;
        ok = IMG_SavePNG_RW(shot, pngWriter(png), 1) == 0;
        if (!ok) {
            logWarning("SdlRenderer: cannot encode the screenshot \"%s\": %s", pngPath.c_str(),
                       SDL_GetError());
        } else if (std::string why; !writeFileChecked(pngPath, png, why)) {
            ok = false;
            logWarning("SdlRenderer: cannot write the screenshot \"%s\": %s", pngPath.c_str(),
                       why.c_str());
        }
    } else {
        logWarning("SdlRenderer: cannot read the screenshot's pixels: %s", SDL_GetError());
    }
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
