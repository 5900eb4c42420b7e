// Sprite: a picture (file, atlas frame or texture rectangle) drawn as one quad.
#pragma once

#include <string>

#include "engine/core/node.h"

namespace engine {

class GLProgram;
class SpriteFrame;
struct QuadCommand;
class Texture2D;

// Content size is the picture's (or frame's original) size. A missing picture
// gives a visible placeholder and one warning; the sprite still works.
class Sprite : public Node {
  public:
    static Ptr<Sprite> create();
    static Ptr<Sprite> create(const std::string& file);
    static Ptr<Sprite> create(const std::string& file, const Rect& rect);
    static Ptr<Sprite> createWithTexture(Texture2D* texture);
    static Ptr<Sprite> createWithTexture(Texture2D* texture, const Rect& rect);
    static Ptr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    static Ptr<Sprite> createWithSpriteFrameName(const std::string& name);
    const char* getClassName() const override { return "Sprite"; }

    void setTexture(const std::string& file);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture; }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect; }
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const;
    void setFlippedX(bool f) { flippedX = f; }
    bool isFlippedX() const { return flippedX; }
    void setFlippedY(bool f) { flippedY = f; }
    bool isFlippedY() const { return flippedY; }
    // Null restores the default program.
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const;
    void setBlendAdditive(bool on) { additive = on; }
    bool isBlendAdditive() const { return additive; }
    // True while the sprite shows the placeholder of a missing picture or frame.
    bool isPlaceholder() const;

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;
    // The quad of the part `crop` of the picture as shown (fractions of the content
    // size, origin bottom-left, after flips), mapped through `nodeToWorld`. False
    // when nothing of the picture is inside. Progress timers draw through it.
    bool buildQuad(const AffineTransform& nodeToWorld, const Rect& crop, QuadCommand& out) const;
    std::string getDumpPicture() const override { return picture; }

  protected:
    Sprite();
    // Shows `rect` of the texture; the quad lies at `quadOrigin` inside a content
    // box of `original` (trimmed atlas frames), turned when `rotated`.
    void showRect(const Rect& rect, bool rotated, Vec2 quadOrigin, Size original);
    void becomePlaceholder(const std::string& what);
    // The fields a draw reads first, beside the node's.
    Ptr<Texture2D> texture;
    Rect textureRect;
    Vec2 quadOrigin;  // bottom-left of the drawn quad in content space
    Size quadSize;    // as shown (not turned)
    Ptr<GLProgram> program;
    bool rotatedFrame = false;
    bool flippedX = false, flippedY = false;
    bool additive = false;
    bool missing = false;  // a frame that was not found: flat placeholder
    Ptr<SpriteFrame> frame;
    std::string picture;  // file or frame name, for dumps
};

}  // namespace engine
