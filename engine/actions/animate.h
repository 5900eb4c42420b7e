// Animate: shows the frames of an animation on a sprite.
#pragma once

#include "engine/actions/action_of.h"

namespace engine {

class Animation;
class SpriteFrame;

// Frame animation on a sprite: shows each frame of the animation in turn.
class Animate : public ActionOf<Animate, ActionInterval> {
  public:
    static Ptr<Animate> create(Animation* animation);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(animation.get()); }
    Ptr<Animation> animation;
    Ptr<SpriteFrame> original;
    int lastFrame = -1;
};

}  // namespace engine
