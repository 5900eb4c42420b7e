// Sprite: picture, atlas frame or texture rectangle as one quad, with flips, tint, grey and blend.
#include "engine/nodes/sprite.h"

#include <algorithm>
#include <set>

#include "engine/assets/sprite_frame.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/render/gl_program.h"
#include "engine/render/render_queue.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// Side of the flat placeholder shown for a missing frame (the texture cache's
// placeholder for a missing file has the same size).
constexpr float kPlaceholderSide = 32;
constexpr Color3B kPlaceholderColor{255, 0, 255};

uint8_t mul(uint8_t a, uint8_t b) {
    return uint8_t((unsigned(a) * unsigned(b) + 127) / 255);
}

TextureCache* textureCache() {
    return Director::getInstance()->getTextureCache();
}

}  // namespace

Sprite::Sprite() {
    anchor = Vec2(0.5f, 0.5f);
}

Ptr<Sprite> Sprite::create() {
    return Ptr<Sprite>(new Sprite());
}

Ptr<Sprite> Sprite::create(const std::string& file) {
    Ptr<Sprite> s(new Sprite());
    s->setTexture(file);
    return s;
}

Ptr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
    Ptr<Sprite> s(new Sprite());
    s->texture = Ptr(textureCache()->addImage(file));
    s->picture = file;
    // A placeholder has none of the asked rectangle; show all of it.
    Texture2D* t = s->texture;
    s->setTextureRect(t->isPlaceholder()
                          ? Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh()))
                          : rect);
    return s;
}

Ptr<Sprite> Sprite::createWithTexture(Texture2D* texture) {
    Ptr<Sprite> s(new Sprite());
    s->setTexture(texture);
    return s;
}

Ptr<Sprite> Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    Ptr<Sprite> s(new Sprite());
    if (!texture) {
        s->becomePlaceholder("a null texture");
        return s;
    }
    s->texture = Ptr(texture);
    s->picture = texture->getPath();
    s->setTextureRect(rect);
    return s;
}

Ptr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Ptr<Sprite> s(new Sprite());
    if (!frame) {
        s->becomePlaceholder("a null sprite frame");
        return s;
    }
    s->setSpriteFrame(frame);
    return s;
}

Ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    Ptr<Sprite> s(new Sprite());
    s->setSpriteFrame(name);
    return s;
}

void Sprite::setTexture(const std::string& file) {
    Texture2D* t = textureCache()->addImage(file);
    texture = Ptr(t);
    missing = false;
    picture = file;
    showRect(Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh())), false, Vec2(),
             t->getContentSize());
}

void Sprite::setTexture(Texture2D* t) {
    if (!t) {
        becomePlaceholder("a null texture");
        return;
    }
    bool sameTexture = texture.get() == t;
    texture = Ptr(t);
    missing = false;
    picture = t->getPath();
    // A new picture is shown whole; the same one keeps its rectangle.
    if (!sameTexture || textureRect.size.width <= 0 || textureRect.size.height <= 0) {
        showRect(Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh())), false, Vec2(),
                 t->getContentSize());
    }
}

void Sprite::setTextureRect(const Rect& rect) {
    showRect(rect, false, Vec2(), rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* f) {
    if (!f) {
        logWarning("Sprite: null sprite frame ignored");
        return;
    }
    Ptr<SpriteFrame> keep(f);  // the caller's frame may be our own current one
    Texture2D* t = f->getTexture();
    if (!t) {
        becomePlaceholder("a sprite frame without texture");
        return;
    }
    texture = Ptr(t);
    missing = false;
    picture = f->getName().empty() ? t->getPath() : f->getName();
    const Rect& r = f->getRect();
    Size shown = f->isRotated() ? Size(r.size.height, r.size.width) : r.size;
    Size original = f->getOriginalSize();
    // The offset moves the trimmed picture's centre off the untrimmed box's centre (y up).
    Vec2 origin((original.width - shown.width) / 2 + f->getOffset().x,
                (original.height - shown.height) / 2 + f->getOffset().y);
    textureRect = r;
    rotatedFrame = f->isRotated();
    quadOrigin = origin;
    quadSize = shown;
    setContentSize(original);
    frame = Ptr(f);
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* f =
        Director::getInstance()->getSpriteFrameCache()->getSpriteFrameByName(frameName);
    if (!f) {
        static std::set<std::string> warned;
        if (warned.insert(frameName).second)
            logWarning("Sprite: no sprite frame named \"%s\"; drawing a placeholder",
                       frameName.c_str());
        // A sprite that shows something keeps it; a new one shows the placeholder.
        if (!texture || missing) {
            becomePlaceholder({});
            picture = frameName;
        }
        return;
    }
    setSpriteFrame(f);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    return frame;
}

void Sprite::showRect(const Rect& rect, bool rotated, Vec2 origin, Size original) {
    textureRect = rect;
    rotatedFrame = rotated;
    quadOrigin = origin;
    quadSize = rotated ? Size(rect.size.height, rect.size.width) : rect.size;
    setContentSize(original);
    // Animations restore and compare frames; a plain picture has one of its own.
    if (texture) {
        frame = SpriteFrame::createWithTexture(texture, rect, rotated, Vec2(), original);
        frame->setName(picture);
    } else {
        frame = nullptr;
    }
}

void Sprite::becomePlaceholder(const std::string& what) {
    if (!what.empty()) logWarning("Sprite: created from %s; drawing a placeholder", what.c_str());
    texture = nullptr;
    frame = nullptr;
    missing = true;
    textureRect = Rect(0, 0, kPlaceholderSide, kPlaceholderSide);
    rotatedFrame = false;
    quadOrigin = Vec2();
    quadSize = Size(kPlaceholderSide, kPlaceholderSide);
    setContentSize(quadSize);
}

bool Sprite::isPlaceholder() const {
    return missing || (texture && texture->isPlaceholder());
}

void Sprite::setGLProgram(GLProgram* p) {
    program = Ptr(p);
}

GLProgram* Sprite::getGLProgram() const {
    return program;
}

bool Sprite::buildQuad(const AffineTransform& nodeToWorld, const Rect& crop,
                       QuadCommand& out) const {
    if (quadSize.width <= 0 || quadSize.height <= 0) return false;
    float cw = contentSize.width, ch = contentSize.height;
    // The crop as asked is of the picture as shown; undo the flips to find it
    // in the unflipped content box.
    float x0 = crop.getMinX() * cw, x1 = crop.getMaxX() * cw;
    float y0 = crop.getMinY() * ch, y1 = crop.getMaxY() * ch;
    if (flippedX) {
        std::swap(x0, x1);
        x0 = cw - x0;
        x1 = cw - x1;
    }
    if (flippedY) {
        std::swap(y0, y1);
        y0 = ch - y0;
        y1 = ch - y1;
    }
    // Intersect with the drawn quad.
    float qx0 = std::max(x0, quadOrigin.x), qx1 = std::min(x1, quadOrigin.x + quadSize.width);
    float qy0 = std::max(y0, quadOrigin.y), qy1 = std::min(y1, quadOrigin.y + quadSize.height);
    if (qx1 <= qx0 || qy1 <= qy0) return false;

    // Fractions of the quad that remain, per shown axis (y up).
    float fx0 = (qx0 - quadOrigin.x) / quadSize.width, fx1 = (qx1 - quadOrigin.x) / quadSize.width;
    float fy0 = (qy0 - quadOrigin.y) / quadSize.height;
    float fy1 = (qy1 - quadOrigin.y) / quadSize.height;
    const Rect& t = textureRect;
    if (rotatedFrame) {
        // Stored turned a quarter clockwise: shown x runs down the stored rows,
        // shown y runs right along the stored columns.
        out.texRect = Rect(t.origin.x + fy0 * t.size.width, t.origin.y + fx0 * t.size.height,
                           (fy1 - fy0) * t.size.width, (fx1 - fx0) * t.size.height);
    } else {
        out.texRect = Rect(t.origin.x + fx0 * t.size.width, t.origin.y + (1 - fy1) * t.size.height,
                           (fx1 - fx0) * t.size.width, (fy1 - fy0) * t.size.height);
    }
    out.texRotated = rotatedFrame;
    out.texture = texture.get();

    // Corners in texture order (bottom-left, bottom-right, top-left, top-right);
    // a flip mirrors where they land, so the picture shows mirrored.
    Vec2 local[4] = {{qx0, qy0}, {qx1, qy0}, {qx0, qy1}, {qx1, qy1}};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = local[i];
        if (flippedX) p.x = cw - p.x;
        if (flippedY) p.y = ch - p.y;
        out.corners[i] = nodeToWorld.apply(p);
    }
    out.globalZ = globalZ;
    Color3B c = displayedColor;
    if (missing)
        c = {mul(c.r, kPlaceholderColor.r), mul(c.g, kPlaceholderColor.g),
             mul(c.b, kPlaceholderColor.b)};
    out.color = {c.r, c.g, c.b, displayedOpacity};
    out.grey = program && program->getKind() == GLProgram::Kind::Grey;
    out.blend = additive ? BlendMode::Additive : BlendMode::Alpha;
    return true;
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& nodeToWorld) {
    // An empty sprite (no picture, no rectangle) draws nothing; a rectangle
    // without a picture is a flat tinted box.
    QuadCommand c;
    if (buildQuad(nodeToWorld, Rect(0, 0, 1, 1), c)) queue.add(c);
}

}  // namespace engine
