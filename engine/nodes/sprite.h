// Sprite: a picture (file, atlas frame or texture rectangle) drawn as one quad.
#pragma once

#include <string>

#include "engine/core/node.h"

namespace engine {

class GLProgram;
class SpriteFrame;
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

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;
    std::string getDumpPicture() const override { return picture; }

protected:
    Sprite();
    Ptr<Texture2D> texture;
    Ptr<SpriteFrame> frame;
    Ptr<GLProgram> program;
    Rect textureRect;
    bool rotatedFrame = false;
    bool flippedX = false, flippedY = false;
    bool additive = false;
    std::string picture;  // file or frame name, for dumps
};

}  // namespace engine
