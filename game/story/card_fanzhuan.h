// CardFanzhuan: a two-sided card that turns over with a half-turn, on a tap or every 5 s.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/node.h"
#include "game/shell/screen_context.h"

namespace engine {
class Sprite;
}

namespace game {

// Shows its back picture first. A flip turns the visible side edge-on and
// hides it, then shows the other side edge-on and turns it to face the viewer;
// each half takes flipTime. Taps and timer ticks during a flip are ignored. The
// node stays at the origin and places both pictures itself, so a card is laid
// out in its parent's coordinates. Its touch listener claims every touch but
// swallows none: what lies below still receives the tap.
class CardFanzhuan : public engine::Node {
  public:
    // A card of the given screen. Null only if initialisation fails (it does not).
    static engine::Ptr<CardFanzhuan> createCardFanzhuan(const ScreenContext& context, float x,
                                                        float y, float flipTime, const char* front,
                                                        const char* back, float width, float height,
                                                        bool autoFlip);
    const char* getClassName() const override { return "CardFanzhuan"; }

    void onEnter() override;

    void createPoker(const char* front, const char* back);
    // Starts one flip (two halves of `duration`) unless one is running.
    void startOrbitAction(float duration);
    void autoFanZhuan(float dt);
    void actionIsDownFunc();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    bool isFlipReady() const { return flipReady; }
    engine::Sprite* getFront() const;
    engine::Sprite* getBack() const;

    static constexpr int kFrontTag = 123;
    static constexpr int kBackTag = 321;
    static constexpr float kAutoFlipInterval = 5.0f;
    static constexpr const char* kAutoFlipKey = "autoFanZhuan";

  private:
    explicit CardFanzhuan(const ScreenContext& c) : context(c) {}
    bool init(float x, float y, float time, const char* front, const char* back, float width,
              float height, bool autoFlipOn);
    // Turns `from` away and hides it, then shows `to` and turns it in.
    void flip(engine::Sprite* from, engine::Sprite* to, float duration);

    const ScreenContext context;
    // Centre and size of both pictures, in the parent's coordinates.
    float cardX = 0;
    float cardY = 0;
    float cardWidth = 0;
    float cardHeight = 0;
    float flipTime = 0;  // each half of a flip
    bool autoFlip = false;
    bool flipReady = true;
    engine::Ptr<engine::EventListenerTouchOneByOne> touchListener;
};

}  // namespace game
