// Sprite frames and frame animations.
#include "engine/assets/sprite_frame.h"

#include "engine/render/texture.h"

namespace engine {

Ptr<SpriteFrame> SpriteFrame::createWithTexture(Texture2D* texture, Rect rect, bool rotated,
                                                Vec2 offset, Size originalSize) {
    Ptr<SpriteFrame> f(new SpriteFrame());
    f->texture = Ptr(texture);
    f->rect = rect;
    f->rotated = rotated;
    f->offset = offset;
    // The untrimmed size defaults to the rectangle as shown (a rotated frame is stored turned).
    if (originalSize.width <= 0 || originalSize.height <= 0) {
        originalSize = rotated ? Size(rect.size.height, rect.size.width) : rect.size;
    }
    f->originalSize = originalSize;
    return f;
}

Ptr<Animation> Animation::create(const std::vector<Ptr<SpriteFrame>>& frames, float delayPerUnit,
                                 unsigned loops) {
    Ptr<Animation> a(new Animation());
    // The list is copied but the frames in it are shared, so a later setName on one of them shows
    // here too.
    a->frames = frames;
    a->delay = delayPerUnit;
    a->loops = loops;
    return a;
}

}  // namespace engine
