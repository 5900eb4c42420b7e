// The card flip widget: its two pictures, the half-turn flip, the tap and the 5 s timer.
#include "game/story/card_fanzhuan.h"

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/log.h"

namespace game {

namespace {

// The orbit camera's arguments for a turn about the vertical axis.
constexpr float kRadius = 1;
// One half of a flip: two of these make the half-turn. The incoming side runs from 270 by 90 to
// 360, where it faces the viewer.
constexpr float kQuarterTurn = 90;
constexpr float kTurnInFrom = 270;  // edge-on, about to face the viewer at 360

// Builds one picture centred on (x, y) and stretched to width by height, each axis by itself, so
// proportions may change: a 100 x 200 picture asked to be 50 x 50 gets the scales 0.5 and 0.25. A
// picture without size keeps its scale, which avoids a division by zero.
engine::Ptr<engine::Sprite> makeSide(const char* picture, float x, float y, float width,
                                     float height) {
    auto side = engine::Sprite::create(picture ? picture : "");
    side->setPosition(x, y);
    side->setAnchorPoint({0.5f, 0.5f});
    const engine::Size size = side->getContentSize();
    if (size.width > 0 && size.height > 0) side->setScale(width / size.width, height / size.height);
    return side;
}

}  // namespace

engine::Ptr<CardFanzhuan> CardFanzhuan::createCardFanzhuan(const ScreenContext& context, float x,
                                                           float y, float time, const char* front,
                                                           const char* back, float width,
                                                           float height, bool autoFlipOn) {
    engine::Ptr<CardFanzhuan> card(new CardFanzhuan(context));
    if (!card->init(x, y, time, front, back, width, height, autoFlipOn)) return nullptr;
    return card;
}

// The position and size must be stored before createPoker(), which reads them from the fields. The
// timer flag can wait until after it, because only onEnter() looks at it.
bool CardFanzhuan::init(float x, float y, float time, const char* front, const char* back,
                        float width, float height, bool autoFlipOn) {
    flipReady = true;
    cardX = x;
    cardY = y;
    cardWidth = width;
    cardHeight = height;
    flipTime = time;
    engine::log("mx =%f, my =%f", double(x), double(y));
    createPoker(front, back);
    autoFlip = autoFlipOn;
    return true;
}

// The front starts hidden and the back visible; startOrbitAction() later reads the front's
// visibility to tell which side is up. The tags are the only link to the sprites, as no pointers
// are kept.
void CardFanzhuan::createPoker(const char* front, const char* back) {
    auto frontSide = makeSide(front, cardX, cardY, cardWidth, cardHeight);
    frontSide->setVisible(false);
    addChild(frontSide, 1, kFrontTag);
    auto backSide = makeSide(back, cardX, cardY, cardWidth, cardHeight);
    addChild(backSide, 1, kBackTag);
}

engine::Sprite* CardFanzhuan::getFront() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kFrontTag));
}

engine::Sprite* CardFanzhuan::getBack() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kBackTag));
}

void CardFanzhuan::onEnter() {
    Node::onEnter();
    // Once per card: a card taken off the stage and put back keeps one listener.
    if (!touchListener) {
        touchListener = engine::EventListenerTouchOneByOne::create();
        touchListener->setSwallowTouches(false);
        touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
            return onTouchBegan(t, e);
        };
        touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) {
            onTouchMoved(t, e);
        };
        touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) {
            onTouchEnded(t, e);
        };
        context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener,
                                                                                      this);
    }
    // onEnter() runs again when the card is put back on the stage, so the key is checked first to
    // keep a single timer.
    if (autoFlip && !isScheduled(kAutoFlipKey)) {
        schedule([this](float dt) { autoFanZhuan(dt); }, kAutoFlipInterval, kAutoFlipKey);
    }
}

// Taps and the timer both come through here. A request made while flipReady is false is dropped,
// not queued.
void CardFanzhuan::startOrbitAction(float duration) {
    engine::Sprite* frontSide = getFront();
    engine::Sprite* backSide = getBack();
    if (!frontSide || !backSide || !flipReady) return;
    if (!frontSide->isVisible()) {
        flip(backSide, frontSide, duration);
    } else {
        flip(frontSide, backSide, duration);
    }
}

// The whole flip is one sequence on `from`, and TargetedAction lets its second half move `to`.
// Hide comes before Show, so the two sides are not seen together. With a duration of 0.3 the flip
// takes 0.6 s. Only the last action sets flipReady again, so stopping the actions of `from` midway
// would leave the card refusing further flips.
void CardFanzhuan::flip(engine::Sprite* from, engine::Sprite* to, float duration) {
    flipReady = false;
    from->runAction(engine::Sequence::create(
        {engine::OrbitCamera::create(duration, kRadius, 0, 0, kQuarterTurn, 0, 0),
         engine::Hide::create(),
         engine::TargetedAction::create(
             to, engine::Sequence::create(
                     {engine::Show::create(),
                      engine::OrbitCamera::create(duration, kRadius, 0, kTurnInFrom, kQuarterTurn,
                                                  0, 0)})),
         engine::CallFunc::create([this] { actionIsDownFunc(); })}));
}

void CardFanzhuan::autoFanZhuan(float) {
    startOrbitAction(flipTime);
}

void CardFanzhuan::actionIsDownFunc() {
    flipReady = true;
}

// Returning true claims the touch, without which onTouchEnded() would not be called for it. The
// position is tested only at the end, so a press that starts elsewhere and is released on the card
// flips it.
bool CardFanzhuan::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

void CardFanzhuan::onTouchMoved(engine::Touch*, engine::Event*) {}

void CardFanzhuan::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // The pictures are children of this node, so their bounding boxes are in its space and the
    // touch has to be converted to match.
    const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
    engine::Sprite* frontSide = getFront();
    engine::Sprite* backSide = getBack();
    // Either picture counts, shown or not: both lie on the same spot.
    const bool onCard = (frontSide && frontSide->getBoundingBox().containsPoint(at)) ||
                        (backSide && backSide->getBoundingBox().containsPoint(at));
    if (onCard) startOrbitAction(flipTime);
}

}  // namespace game
