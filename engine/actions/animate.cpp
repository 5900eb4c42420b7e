// Frame animation: shows the frames of an animation on a sprite in turn.
//
// Kept apart so that only users of Animate link against Sprite.
#include "engine/actions/animate.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/sprite_frame.h"
#include "engine/nodes/sprite.h"

namespace engine {

Ptr<Animate> Animate::create(Animation* animation) {
    Ptr<Animate> a = fresh(animation ? animation->getDuration() * float(animation->getLoops()) : 0);
    a->animation = Ptr(animation);
    return a;
}

void Animate::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    lastFrame = -1;
    auto* sprite = dynamic_cast<Sprite*>(t);
    original = Ptr(sprite ? sprite->getSpriteFrame() : nullptr);
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite || !animation || animation->getFrames().empty()) return;
    const auto& frames = animation->getFrames();
    int n = int(frames.size());
    unsigned loops = std::max(1u, animation->getLoops());
    int index = n - 1;
    if (t < 1) {
        float inLoop = std::fmod(t * float(loops), 1.0f);
        index = std::min(n - 1, int(inLoop * float(n)));
    }
    // A new loop starts over at frame 0 even when it equals the last one shown.
    int absolute = t < 1 ? int(t * float(loops)) * n + index : int(loops) * n - 1;
    if (absolute == lastFrame) return;
    lastFrame = absolute;
    sprite->setSpriteFrame(frames[size_t(index)]);
}

void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(target);
        sprite && animation && animation->getRestoreOriginalFrame() && original)
        sprite->setSpriteFrame(original);
    ActionInterval::stop();
}

}  // namespace engine
