// The turning card: the half-turn with its timing, taps during a flip, taps beside it, the timer.
#include "game/story/card_fanzhuan.h"

#include <gtest/gtest.h>

#include "engine/core/event_dispatcher.h"
#include "engine/nodes/sprite.h"
#include "tests/support/headless_test.h"

namespace game::testing {
namespace {

constexpr float kFlip = 0.3f;  // each half; a whole flip takes 0.6 s
const engine::Vec2 kCentre(100, 100);
const engine::Vec2 kBeside(300, 300);

// A card on a plain scene, over a layer that counts the touches reaching it.
class CardTest : public sltest::HeadlessTest {
  protected:
    void build(bool autoFlip) {
        auto scene = engine::Scene::create();
        auto below = engine::Layer::create();
        auto listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { ++touchesBelow; };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
        scene->addChild(below);
        auto made = CardFanzhuan::createCardFanzhuan(context(), kCentre.x, kCentre.y, kFlip,
                                                     "GameHelp/myInfo1.png", "GameHelp/myInfo2.png",
                                                     120, 30, autoFlip);
        ASSERT_NE(made, nullptr);
        card = made;
        scene->addChild(made, 10);
        director->runWithScene(scene);
        frames(1);
    }
    bool frontShows() const { return card->getFront()->isVisible(); }
    bool backShows() const { return card->getBack()->isVisible(); }

    CardFanzhuan* card = nullptr;
    int touchesBelow = 0;
};

TEST_F(CardTest, ANewCardShowsItsBackAtTheGivenPlaceAndSize) {
    build(false);
    EXPECT_TRUE(logged("mx =100.000000, my =100.000000"));
    EXPECT_TRUE(backShows());
    EXPECT_FALSE(frontShows());
    for (engine::Sprite* side : {card->getFront(), card->getBack()}) {
        const engine::Rect box = side->getBoundingBox();
        EXPECT_NEAR(box.getMidX(), kCentre.x, 0.01f);
        EXPECT_NEAR(box.getMidY(), kCentre.y, 0.01f);
        EXPECT_NEAR(box.size.width, 120, 0.01f);
        EXPECT_NEAR(box.size.height, 30, 0.01f);
    }
    EXPECT_EQ(card->getFront()->getTag(), CardFanzhuan::kFrontTag);
    EXPECT_EQ(card->getBack()->getTag(), CardFanzhuan::kBackTag);
}

TEST_F(CardTest, ATapTurnsTheBackAwayThenTheFrontInAndTapsMeanwhileAreIgnored) {
    build(false);
    tap(kCentre);
    seconds(0.15);
    // First half: the back narrows, the front waits hidden.
    EXPECT_FALSE(card->isFlipReady());
    EXPECT_TRUE(backShows());
    EXPECT_FALSE(frontShows());
    EXPECT_LT(card->getBack()->getBoundingBox().size.width, 120);
    tap(kCentre);  // neither a second flip nor a reversal
    seconds(0.3);
    EXPECT_FALSE(backShows());
    EXPECT_TRUE(frontShows());
    tap(kCentre);
    seconds(0.2);  // 0.65 s after the first tap
    EXPECT_TRUE(card->isFlipReady());
    EXPECT_TRUE(frontShows());
    EXPECT_FALSE(backShows());
    EXPECT_NEAR(card->getFront()->getBoundingBox().size.width, 120, 0.5f);
    seconds(1);
    EXPECT_TRUE(frontShows()) << "a tap during the flip started another";

    // The next tap turns it back.
    tap(kCentre);
    seconds(0.65);
    EXPECT_TRUE(backShows());
    EXPECT_FALSE(frontShows());
    EXPECT_EQ(touchesBelow, 4) << "the card swallowed taps";
}

TEST_F(CardTest, ATapBesideTheCardTurnsNothingAndStillReachesTheLayerBelow) {
    build(false);
    tap(kBeside);
    seconds(1);
    EXPECT_TRUE(card->isFlipReady());
    EXPECT_TRUE(backShows());
    EXPECT_EQ(touchesBelow, 1);
}

TEST_F(CardTest, AutomaticFlippingTurnsTheCardEveryFiveSeconds) {
    build(true);
    seconds(4.9);
    EXPECT_TRUE(card->isFlipReady());
    EXPECT_TRUE(backShows());
    seconds(0.2);  // 5.1 s
    EXPECT_FALSE(card->isFlipReady());
    seconds(0.55);  // 5.65 s: the turn took 0.6 s
    EXPECT_TRUE(card->isFlipReady());
    EXPECT_TRUE(frontShows());
    seconds(4.4);  // 10.05 s
    EXPECT_FALSE(card->isFlipReady());
    seconds(0.65);
    EXPECT_TRUE(card->isFlipReady());
    EXPECT_TRUE(backShows());
}

TEST_F(CardTest, ATimerTickDuringATappedFlipIsSkippedAndTheNextOneFlips) {
    build(true);
    seconds(4.8);
    tap(kCentre);  // this flip runs until 5.4 s, over the tick at 5 s
    seconds(0.7);  // 5.5 s
    EXPECT_TRUE(card->isFlipReady());
    EXPECT_TRUE(frontShows());
    seconds(4.4);  // 9.9 s: the skipped tick did not flip it later either
    EXPECT_TRUE(card->isFlipReady());
    EXPECT_TRUE(frontShows());
    seconds(0.8);  // the tick at 10 s turned it back
    EXPECT_TRUE(backShows());
    EXPECT_FALSE(frontShows());
}

}  // namespace
}  // namespace game::testing
