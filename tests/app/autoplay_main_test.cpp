// The attract mode: from another screen it starts the frontier level, the bot plays it, and
// the player's own touch or key hands control back while the bot's taps do not.
#include "app/autoplay_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "game/autoplay/level_bot.h"
#include "game/autoplay/level_report.h"
#include "game/kit/torvin_func.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/res_img.h"
#include "game/shell/store_keys.h"
#include "game/snake/eat_snake_scene.h"
#include "tests/support/headless_test.h"

namespace game::app {
namespace {

class AttractTest : public sltest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setPortraitView();
        ResImg::getInstance()->prepare();
        director->runWithScene(screens::createGameMenuScene());
    }
    EatSnakeScene* level() { return autoplay::findLevel(director->getRunningScene()); }
    // Frames with the attract mode before each, as the window's loop runs them.
    void play(AttractMode& attract, double s) {
        for (int f = 0; f < int(s * 60); ++f) {
            attract.beforeFrame();
            frames(1);
        }
    }
};

TEST_F(AttractTest, StartsTheFrontierLevelAndPlaysIt) {
    store().setInt(keys::levelStart(1, 1), 3);
    AttractMode attract(0);
    play(attract, 6);
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(EatSnakeScene::getGameLevelNum(), 3);
    play(attract, 60);
    // Level 3 wants 20 soldiers; the bot fetched them and the next level followed.
    EXPECT_TRUE(store().isLevelFinished(1, 1, 3));
    EXPECT_FALSE(attract.handedBack());
}

TEST_F(AttractTest, GoesOnInTheNewestOpenTopic) {
    store().setBool(keys::topicSealed(2), false);
    store().setInt(keys::levelStart(1, 2), 5);
    AttractMode attract(0);
    play(attract, 6);
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(EatSnakeScene::getCurrentTopic(), 2);
    EXPECT_EQ(EatSnakeScene::getGameLevelNum(), 5);
}

// The label leaves what a watcher reads free: the level's time bar and its strip of keys.
TEST_F(AttractTest, TheDemoLabelCoversNeitherTheTimeBarNorTheKeyStrip) {
    store().setBool(keys::kKeyHints, true);
    AttractMode attract(0);
    play(attract, 6);
    ASSERT_NE(level(), nullptr);
    engine::Node* label = director->getRunningScene()->getChildByTag(AttractMode::kDemoLabelTag);
    ASSERT_NE(label, nullptr);
    const engine::Rect demo = sltest::screenBox(label);
    TorvinFunc* kit = level()->getKit();
    engine::Node* bar = kit->getChildByTag(TorvinFunc::kTagTimeBarFrame);
    engine::Node* strip = kit->getChildByTag(TorvinFunc::kTagKeyHints);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(demo.intersectsRect(sltest::screenBox(bar)));
    for (const auto& band : strip->getChildren())
        EXPECT_FALSE(demo.intersectsRect(sltest::screenBox(band.get())));
    EXPECT_GE(demo.getMinX(), 0);
    EXPECT_LE(demo.getMaxX(), director->getVisibleSize().width);
}

struct HandBackCase {
    const char* what;
    engine::KeyCode key;  // Unknown: a touch
    int touchId;
    bool handsBack;
};

class AttractHandBackTest : public AttractTest,
                            public ::testing::WithParamInterface<HandBackCase> {};

TEST_P(AttractHandBackTest, ThePlayersOwnInputHandsControlBack) {
    const HandBackCase& c = GetParam();
    // Counts the bot's taps ahead of every screen, swallowing nothing.
    int botTaps = 0;
    auto counter = engine::EventListenerTouchOneByOne::create();
    counter->onTouchBegan = [&botTaps](engine::Touch* t, engine::Event*) {
        if (t->getId() >= autoplay::kBotTouchId) ++botTaps;
        return false;
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(counter, -2000);
    AttractMode attract(0);
    play(attract, 8);
    ASSERT_NE(level(), nullptr);
    EXPECT_GT(botTaps, 0);
    // The "DEMO" label shows while the bot plays.
    ASSERT_NE(director->getRunningScene()->getChildByTag(AttractMode::kDemoLabelTag), nullptr);
    if (c.key != engine::KeyCode::Unknown) {
        releaseKey(c.key);
    } else {
        director->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Began, c.touchId,
                                                      {240, 400});
        director->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Ended, c.touchId,
                                                      {240, 400});
    }
    EXPECT_EQ(attract.handedBack(), c.handsBack);
    const int before = botTaps;
    play(attract, 10);
    if (c.handsBack) {
        EXPECT_EQ(botTaps, before) << "the bot still taps";
        EXPECT_EQ(director->getRunningScene()->getChildByTag(AttractMode::kDemoLabelTag), nullptr);
    } else {
        EXPECT_GT(botTaps, before);
    }
    director->getEventDispatcher()->removeEventListener(counter);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, AttractHandBackTest,
    ::testing::Values(HandBackCase{"a click", engine::KeyCode::Unknown, 1, true},
                      HandBackCase{"Space", engine::KeyCode::Space, 0, true},
                      HandBackCase{"a letter", engine::KeyCode::L, 0, true},
                      HandBackCase{"Shift", engine::KeyCode::Shift, 0, true},
                      // A pad's X, Y or shoulder button comes as Other.
                      HandBackCase{"a pad button", engine::KeyCode::Other, 0, true},
                      HandBackCase{"the bot's own tap", engine::KeyCode::Unknown,
                                   autoplay::kBotTouchId, false}));

}  // namespace
}  // namespace game::app
