// Sprite frames (a rectangle of a texture) and frame animations.
#pragma once

#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/types.h"

namespace engine {

// Describes pictures cut from a texture and the timed lists that play them. A frame holds a
// reference to its texture and an animation holds references to its frames, so an animation keeps
// the textures it shows alive. Both have private constructors and are made through their static
// create functions.
class Texture2D;

class SpriteFrame : public Ref {
  public:
    // An originalSize with a side of 0 or less is replaced by the rectangle's size, sides swapped
    // for a rotated frame.
    static Ptr<SpriteFrame> createWithTexture(Texture2D* texture, Rect rect, bool rotated = false,
                                              Vec2 offset = {}, Size originalSize = {});
    Texture2D* getTexture() const { return texture; }
    const Rect& getRect() const { return rect; }  // in texture pixels, origin top-left
    bool isRotated() const { return rotated; }
    Vec2 getOffset() const { return offset; }
    Size getOriginalSize() const { return originalSize; }
    const std::string& getName() const { return name; }
    void setName(const std::string& n) { name = n; }

  private:
    SpriteFrame() = default;
    Ptr<Texture2D> texture;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::string name;
};

class Animation : public Ref {
  public:
    static Ptr<Animation> create(const std::vector<Ptr<SpriteFrame>>& frames, float delayPerUnit,
                                 unsigned loops = 1);
    const std::vector<Ptr<SpriteFrame>>& getFrames() const { return frames; }
    float getDelayPerUnit() const { return delay; }
    // One pass only, loops not counted: 8 frames at 0.1 give 0.8.
    float getDuration() const { return delay * frames.size(); }
    unsigned getLoops() const { return loops; }
    void setRestoreOriginalFrame(bool r) { restoreOriginal = r; }
    bool getRestoreOriginalFrame() const { return restoreOriginal; }

  private:
    Animation() = default;
    std::vector<Ptr<SpriteFrame>> frames;
    float delay = 0.1f;
    unsigned loops = 1;
    bool restoreOriginal = false;
};

}  // namespace engine
