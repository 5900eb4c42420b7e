// The pause screen over a real level: skill prices and payment, the pending key, the max level,
// swallowed touches, resuming, keys, and leaving it by a jump.
#include "game/progression/pause_and_level.h"

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/transition.h"
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "game/kit/key_focus.h"
#include "game/kit/torvin_func.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/res_img.h"
#include "game/shell/store_keys.h"
#include "game/snake/eat_snake_scene.h"
#include "tests/support/headless_test.h"

namespace game::testing {
namespace {

// Where the level draws its head.
engine::Vec2 headAtOf(const EatSnakeScene& level) {
    // The board gives the head as headX and headY; packing them into one Vec2 lets a test compare
    // the head before and after the pause in a single check.
    const snake::Board b = level.board();
    return engine::Vec2(b.headX, b.headY);
}

using P = PauseAndLevel;

// Fixture for tests that run the pause screen over a real level. Stored values come first, then
// startLevel(), then openPause(); the row, badge, button and kit helpers read the pause pointer,
// so they need openPause() to have succeeded.
class PauseTest : public sltest::HeadlessTest {
  protected:
    // W and H are read after setPortraitView(), so the tap points built from them belong to the
    // portrait view. They are not read again if a test changes the frame size later.
    void SetUp() override {
        HeadlessTest::SetUp();
        setPortraitView();
        ResImg::getInstance()->prepare();
        W = director->getVisibleSize().width;
        H = director->getVisibleSize().height;
    }

    // A level of the topic on stage, then the pause screen pushed over it.
    void startLevel(int topic, int level = 1) {
        store().setInt(keys::kTopicID, topic);
        // Behind the frontier: no opening story holds the board.
        store().setInt(keys::levelStart(kGameSnake, topic), level + 1);
        // createScene() is given only the context, so the topic and level have to be set before it
        // is called.
        EatSnakeScene::setLevel(topic, level);
        levelScene = EatSnakeScene::createScene(context());
        director->runWithScene(levelScene);
        frames(1);
        // The level is the first child of its scene. This raw pointer stays usable after the scene
        // leaves the stage because levelScene still holds the scene.
        levelLayer = dynamic_cast<EatSnakeScene*>(levelScene->getChildren().front().get());
        ASSERT_NE(levelLayer, nullptr);
    }
    // Pushes the pause screen over the running scene and finds it again by type. It can be called
    // again after back(), and each call points pause at the newly built screen.
    void openPause() {
        GameSceneManager::goToPauseScene(kGameSnake);
        // Time for the scene change to run, so that the running scene searched below is the pushed
        // one and no longer the level.
        seconds(1.1);
        // Cleared first, so that on a second opening the assert below cannot pass on the pointer
        // left by the first.
        pause = nullptr;
        for (const auto& c : director->getRunningScene()->getChildren())
            if (auto* p = dynamic_cast<P*>(c.get())) pause = p;
        ASSERT_NE(pause, nullptr);
        // Two scenes: the level underneath and the pause screen on top.
        ASSERT_EQ(director->getSceneStackSize(), 2u);
    }

    // A part of a skill's row has the tag base of its kind plus the skill number, 1 to 4. Skill
    // 3's price, for example, is at kTagPrice + 3.
    engine::Node* row(int tagBase, int skill) const {
        return pause->getChildByTag(tagBase + skill);
    }
    engine::Label* priceLabel(int skill) const {
        return dynamic_cast<engine::Label*>(row(P::kTagPrice, skill));
    }
    std::string effectText(int skill) const {
        auto* l = dynamic_cast<engine::Label*>(row(P::kTagText, skill));
        return l ? l->getString() : "";
    }
    // What the level badge shows: its digits, or the max picture's name.
    std::string badge(int skill) const {
        // The mark sits two levels down: the icon holds the badge at kTagBadge + skill, and the
        // badge holds the mark under the bare skill number. If a node on that path is missing the
        // result is an empty string, which matches no expected level.
        engine::Node* icon = row(P::kTagIcon, skill);
        engine::Node* b = icon ? icon->getChildByTag(P::kTagBadge + skill) : nullptr;
        engine::Node* mark = b ? b->getChildByTag(skill) : nullptr;
        if (!mark) return "";
        if (auto* l = dynamic_cast<engine::Label*>(mark)) return l->getString();
        return mark->getDumpPicture();
    }
    engine::MenuItem* upgradeItem(int skill) const {
        // The type is checked as well as the tag, so another kind of node with the same number is
        // not taken for the button.
        return dynamic_cast<engine::MenuItem*>(findNode(pause, [skill](engine::Node* n) {
            return dynamic_cast<engine::MenuItem*>(n) && n->getTag() == P::kTagUpgrade + skill;
        }));
    }
    // The upgrade button's centre on screen.
    engine::Vec2 upgradeButton(int skill) const {
        engine::MenuItem* item = upgradeItem(skill);
        if (!item) {
            // ASSERT macros work only in functions returning void, so the failure is recorded here
            // and an empty point is returned to the caller.
            ADD_FAILURE() << "no upgrade button " << skill;
            return {};
        }
        // An item's position is given in its parent's space, so the parent does the conversion,
        // not the item itself.
        return item->getParent()->convertToWorldSpace(item->getPosition());
    }
    // A real tap on the button, then one frame, so the checks that follow see the row after the
    // press was handled.
    void upgrade(int skill) {
        tap(upgradeButton(skill));
        frames(1);
    }
    // The pause screen's own kit.
    TorvinFunc* kit() const {
        // Searches the children of the pause screen only. The level beneath has a kit of its own,
        // reached through levelLayer->getKit().
        for (const auto& c : pause->getChildren())
            if (auto* k = dynamic_cast<TorvinFunc*>(c.get())) return k;
        return nullptr;
    }
    // The text of the tip the kit shows, or "" when none rises.
    std::string tipText() const {
        // A missing kit also reads as an empty string, so a test that depends on the kit asserts
        // kit() itself.
        TorvinFunc* k = kit();
        auto* tip =
            k ? dynamic_cast<engine::Label*>(k->getChildByTag(TorvinFunc::kTagTip)) : nullptr;
        return tip ? tip->getString() : "";
    }
    std::string key(int t, int k) const { return keys::skillLevel(kGameSnake, t, k); }
    // key() names the level in effect, pendingKey() the bought level that waits for the next
    // level. The pending one is stored as 10000 plus the level, so a bought level 5 is 10005, and
    // a press on upgrade changes only this second key.
    std::string pendingKey(int t, int k) const { return keys::skillLevelTemp(kGameSnake, t, k); }

    // Keeps the level's scene alive for the whole test, also after a jump has taken it off the
    // stage.
    engine::Ptr<engine::Scene> levelScene;
    EatSnakeScene* levelLayer = nullptr;
    P* pause = nullptr;
    float W = 0, H = 0;
};

// Checks the rules as plain functions, with no scene, so it needs no fixture.
TEST(SkillRules, PricesResourcesAndEffects) {
    // The next step costs 60 times the square of the level it leads to: from 0 it is 1 * 60 = 60,
    // from 3 it is 16 * 60 = 960, from 19 it is 400 * 60 = 24000.
    EXPECT_EQ(skills::priceOfNext(0), 60);
    EXPECT_EQ(skills::priceOfNext(3), 960);
    EXPECT_EQ(skills::priceOfNext(19), 24000);
    // Skill 1 is paid from resource 2, the soldiers; skills 2 to 4 are paid from resource 1, the
    // gold.
    EXPECT_EQ(skills::payingResource(1), 2);
    for (int k = 2; k <= 4; ++k) EXPECT_EQ(skills::payingResource(k), 1);
    // The arguments are the skill and its level. Skill 3 gives 3 per level, so level 7 reads 21;
    // skill 4 at level 3 reads 7.5, so the text has to keep a fraction.
    EXPECT_EQ(skills::effectText(1, 3), "16");
    EXPECT_EQ(skills::effectText(2, 14), "6");
    EXPECT_EQ(skills::effectText(3, 7), "21");
    EXPECT_EQ(skills::effectText(4, 3), "7.5");
    // Holding exactly the price is enough, one less is not. A negative holding is compared like
    // any other: -5 is below -1, so even that price is refused.
    EXPECT_TRUE(skills::canPay(960, 960));
    EXPECT_FALSE(skills::canPay(959, 960));
    EXPECT_FALSE(skills::canPay(-5, 0 - 1));
    // The pending level wins once stored; damaged values stay in 0 … 20.
    EXPECT_EQ(skills::shownLevel(4, 10005), 5);
    // 10000 is a stored pending level 0 and wins over the 4 in effect, while 9999 on the next line
    // lies below the pending range and leaves the 7 standing.
    EXPECT_EQ(skills::shownLevel(4, 10000), 0);
    EXPECT_EQ(skills::shownLevel(7, 9999), 7);
    EXPECT_EQ(skills::shownLevel(-3, 0), 0);
    // 10099 would be a pending level 99, which is cut to the top level 20.
    EXPECT_EQ(skills::shownLevel(0, 10000 + 99), 20);
}

// Each case: one press on one skill with given levels and held amounts.
struct UpgradeCase {
    const char* name;
    // The state before the press: level is the one in effect, gold is resource 1 and soldiers is
    // resource 2.
    int topic, skill, level, gold, soldiers;
    // Chooses which set of checks runs after the press: a pending level with a new price, or an
    // untouched row with a tip.
    bool paid;
    int goldAfter, soldiersAfter;
    const char* priceBefore;
};
using UpgradeTest = sltest::WithCases<PauseTest, UpgradeCase>;

// Runs one case from start to end: store the levels and amounts, open the screen, check the row,
// press once, then check both resources, both level keys, the badge and the tip.
TEST_P(UpgradeTest, PaysAtLeastThePriceFromItsOwnResourceAndStoresItPending) {
    const UpgradeCase& c = GetParam();
    // Levels and amounts are stored before the screen opens, because it reads the held amounts
    // once while it is built.
    store().setInt(key(c.topic, c.skill), c.level);
    store().setInt(keys::res(1, kGameSnake), c.gold);
    store().setInt(keys::res(2, kGameSnake), c.soldiers);
    startLevel(c.topic);
    openPause();
    EXPECT_EQ(pause->getTopic(), c.topic);
    ASSERT_NE(priceLabel(c.skill), nullptr);
    EXPECT_EQ(priceLabel(c.skill)->getString(), c.priceBefore);
    EXPECT_EQ(badge(c.skill), std::to_string(c.level));
    upgrade(c.skill);
    EXPECT_EQ(store().resource(1), c.goldAfter);
    EXPECT_EQ(store().resource(2), c.soldiersAfter);
    EXPECT_EQ(store().skillLevel(c.topic, c.skill), c.level);  // in effect: unchanged
    if (c.paid) {
        // A level 3 skill that was paid for is stored as 10000 + 3 + 1 = 10004, and its badge
        // moves to 4 at once.
        EXPECT_EQ(store().getInt(pendingKey(c.topic, c.skill), 0), 10000 + c.level + 1);
        EXPECT_EQ(badge(c.skill), std::to_string(c.level + 1));
        // The label now prices the step after the bought one. From level 3 the bought level is 4
        // and the next is 5, so it shows 5 * 5 * 60 = 1500.
        EXPECT_EQ(priceLabel(c.skill)->getString(),
                  std::to_string((c.level + 2) * (c.level + 2) * 60));
        EXPECT_EQ(tipText(), "");
    } else {
        // The default of -1 tells a key that was never written from one holding 0: a refused press
        // must not store anything.
        EXPECT_EQ(store().getInt(pendingKey(c.topic, c.skill), -1), -1);
        EXPECT_EQ(badge(c.skill), std::to_string(c.level));
        EXPECT_EQ(tipText(), "Not enough!");
    }
}

// The cases sit on the edges of the price: 960 held pays 960, 959 does not, and 5000 soldiers do
// not make up the missing gold. Skill 1 is the reverse, with 1000 gold of no help at 59 soldiers.
// A negative amount of the other resource neither blocks a payment nor changes.
INSTANTIATE_TEST_SUITE_P(
    Presses, UpgradeTest,
    ::testing::Values(
        UpgradeCase{"LevelZeroCosts60", 1, 2, 0, 60, 0, true, 0, 0, "60"},
        UpgradeCase{"LevelThreeCosts960ExactlyHeld", 1, 3, 3, 960, 5, true, 0, 5, "960"},
        UpgradeCase{"OneShortOf960", 1, 3, 3, 959, 5000, false, 959, 5000, "960"},
        UpgradeCase{"SkillOnePaysSoldiersOnly", 1, 1, 0, 1000, 60, true, 1000, 0, "60"},
        UpgradeCase{"SkillOneWithoutSoldiers", 1, 1, 0, 1000, 59, false, 1000, 59, "60"},
        UpgradeCase{"SkillFourPaysGoldOnly", 3, 4, 1, 240, 7, true, 0, 7, "240"},
        UpgradeCase{"NegativeSoldiersDoNotBlockGold", 1, 2, 0, 60, -40, true, 0, -40, "60"},
        UpgradeCase{"NegativeGoldPaysNothing", 1, 2, 0, -100, 999, false, -100, 999, "60"}),
    sltest::caseName);

TEST_F(PauseTest, TheTitleIsInTheLanguageOfTheGame) {
    for (bool english : {true, false}) {
        SCOPED_TRACE(english);
        store().setBool(keys::kIsEng, english);
        startLevel(1);
        openPause();
        std::vector<engine::Node*> en, cn;
        collect(pause, "skillLevel/levelUpE.png", en);
        collect(pause, "skillLevel/levelUp.png", cn);
        // Exactly one title picture in the chosen language and none in the other, so two titles
        // drawn over each other would fail too.
        EXPECT_EQ(en.size(), english ? 1u : 0u);
        EXPECT_EQ(cn.size(), english ? 0u : 1u);
        // Takes the pause screen off the stack before the next round starts a new level, so
        // openPause() again finds two scenes.
        pause->back(nullptr);
        frames(1);
    }
}

// The held amounts are read once, when the screen is built, and change only by upgrades.
TEST_F(PauseTest, UpgradesPayFromTheAmountsHeldSinceTheScreenWasBuilt) {
    // Enough for three first steps at 60 each: skill 2 leaves 120, and skills 3 and 4 bring it to
    // 0.
    store().setInt(keys::res(1, kGameSnake), 180);
    startLevel(1);
    openPause();
    // Written behind the screen's back: it neither pays nor blocks.
    store().setInt(keys::res(1, kGameSnake), 0);
    upgrade(2);
    EXPECT_EQ(badge(2), "1");
    EXPECT_EQ(pause->getHeld(1), 120);
    // The screen writes back its own remainder, 180 - 60 = 120, over the 0 stored in between. The
    // 100000 written next is replaced by 0 in the same way.
    EXPECT_EQ(store().resource(1), 120);
    store().setInt(keys::res(1, kGameSnake), 100000);
    upgrade(3);
    upgrade(4);
    EXPECT_EQ(pause->getHeld(1), 0);
    EXPECT_EQ(store().resource(1), 0);
    upgrade(2);  // 240 more than the 0 held
    EXPECT_EQ(tipText(), "Not enough!");
    EXPECT_EQ(badge(2), "1");
    EXPECT_EQ(store().resource(1), 0);
}

// Follows one purchase through its states: bought and pending, still shown after the screen is
// closed and opened again, and kept apart from the same skill in another topic.
TEST_F(PauseTest, PendingUpgradeOfTopic2Skill3ShowsOnReopeningAndStartsWithTheNextLevel) {
    store().setInt(key(2, 3), 4);
    store().setInt(keys::res(1, kGameSnake), 5000);
    startLevel(2);
    openPause();
    // Level 4 gives 4 * 3 = 12 and level 5 gives 15. Once level 5 is pending, the text moves on to
    // 15 and 18.
    EXPECT_EQ(effectText(3), "Gold bonus %: 12 \u00bb 15") << "now and after the next level";
    upgrade(3);
    EXPECT_EQ(store().getInt(pendingKey(2, 3), 0), 10005);
    // The level being played goes on with level 4; the store reports the bought 5 only under the
    // pending key.
    EXPECT_EQ(store().skillLevel(2, 3), 4);
    EXPECT_EQ(effectText(3), "Gold bonus %: 15 \u00bb 18");
    EXPECT_EQ(store().resource(1), 5000 - 25 * 60);

    pause->back(nullptr);
    frames(1);
    openPause();
    EXPECT_EQ(badge(3), "5");
    // The new screen prices the step from the pending level 5, not from the 4 in effect: 6 * 6 *
    // 60 = 2160.
    EXPECT_EQ(priceLabel(3)->getString(), "2160");
    // Another topic's skill 3 keeps its own level.
    store().setInt(key(1, 3), 7);
    // The reopened screen takes its topic from this stored id, although the level below it was
    // started in topic 2.
    store().setInt(keys::kTopicID, 1);
    pause->back(nullptr);
    frames(1);
    openPause();
    EXPECT_EQ(badge(3), "7");
    EXPECT_EQ(effectText(3), "Gold bonus %: 21 \u00bb 24");
}

TEST_F(PauseTest, KeysMoveTheFocusOverTheSkillsAndEnterBuysWithTheGoldShownAtOnce) {
    store().setInt(keys::res(1, kGameSnake), 5000);
    startLevel(1);
    openPause();
    ASSERT_NE(kit(), nullptr);
    KeyFocus& focus = kit()->keyFocus();
    // The first Down only makes the focus visible on its starting target; the moves begin with the
    // second.
    releaseKey(engine::KeyCode::Down);  // shows it on the return button
    releaseKey(engine::KeyCode::Down);  // skill 1
    releaseKey(engine::KeyCode::Down);  // skill 2
    ASSERT_NE(focus.getFocused(), nullptr);
    EXPECT_EQ(focus.getFocused()->getTag(), P::kTagUpgrade + 2);
    releaseKey(engine::KeyCode::Enter);
    frames(1);
    EXPECT_EQ(director->getSceneStackSize(), 2u) << "Enter pressed the skill, not continue";
    EXPECT_EQ(badge(2), "1");
    auto* gold =
        dynamic_cast<engine::Label*>(kit()->getChildByTag(TorvinFunc::kTagResLabelBase + 1));
    ASSERT_NE(gold, nullptr);
    // The label is read one frame after the purchase, so the screen has to update the bar itself
    // at the moment of payment.
    EXPECT_EQ(gold->getString(), std::to_string(5000 - 60)) << "no wait for the bar's refresh";
    // Down to continue, and Enter resumes.
    for (int i = 0; i < 4; ++i) releaseKey(engine::KeyCode::Down);
    releaseKey(engine::KeyCode::Enter);
    frames(2);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
}

// Covers the top of the scale. The step from 19 costs 24000 and leaves 6000 of the 30000, and a
// further press must change neither the gold nor the pending 10020.
TEST_F(PauseTest, FromLevel19TheBadgeShowsMaxThePriceGoesAndAFurtherPressSaysLevelMax) {
    store().setInt(key(1, 2), 19);
    store().setInt(keys::res(1, kGameSnake), 30000);
    startLevel(1);
    openPause();
    EXPECT_EQ(priceLabel(2)->getString(), "24000");
    upgrade(2);
    EXPECT_EQ(badge(2), "Num/max.png");
    // The price label is hidden, not removed, so it can still be looked up by its tag.
    EXPECT_FALSE(priceLabel(2)->isVisible());
    EXPECT_EQ(store().getInt(pendingKey(1, 2), 0), 10020);
    EXPECT_EQ(store().resource(1), 6000);
    // Without this wait a tip from the first press could still be up when the next one is checked.
    seconds(2);  // the first tip, if any, is gone
    upgrade(2);
    EXPECT_EQ(tipText(), "Max level!");
    EXPECT_EQ(store().resource(1), 6000);
    EXPECT_EQ(store().getInt(pendingKey(1, 2), 0), 10020);
    // A pending value past the top reads as the top.
    store().setInt(pendingKey(1, 4), 10050);
    // The changed value shows only on a newly built screen, so this one is closed and opened
    // again.
    pause->back(nullptr);
    frames(1);
    openPause();
    EXPECT_EQ(badge(4), "Num/max.png");
    EXPECT_FALSE(priceLabel(4)->isVisible());
}

// Touches outside the buttons stop at the pause screen; the level below keeps
// its state and goes on from it after the continue button.
TEST_F(PauseTest, TouchesAreSwallowedAndContinueResumesTheSameLevelState) {
    startLevel(1);
    seconds(2);
    ASSERT_FALSE(levelLayer->hasStarted());  // still waiting for its first touch

    openPause();
    // The level as the pause screen holds it.
    const engine::Vec2 headAt = headAtOf(*levelLayer);
    // Noted after openPause(), not before, since the push itself takes time.
    const float timeLeft = levelLayer->timeLeft();
    const int gold = levelLayer->gold();
    int heardBehind = 0;
    auto behind = engine::EventListenerTouchOneByOne::create();
    // Counts the touches that get past the pause screen and claims each by returning true. It
    // holds the counter by reference, so it has to leave the dispatcher before the test body ends.
    behind->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++heardBehind, true; };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(behind, 1);
    for (engine::Vec2 p : {engine::Vec2(10, 10), engine::Vec2(W / 2, H / 2),
                           engine::Vec2(W * 0.9f, H * 0.15f), engine::Vec2(W / 2, H * 0.75f)})
        tap(p);
    // Three seconds in which a running level would have used up some of its time.
    seconds(3);
    EXPECT_EQ(heardBehind, 0);
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    EXPECT_FALSE(levelLayer->hasStarted());  // no touch reached the level
    EXPECT_FLOAT_EQ(levelLayer->timeLeft(), timeLeft);
    director->getEventDispatcher()->removeEventListener(behind);

    // The kit's timer is still scheduled during the pause; it is held, not removed, and so can go
    // on after the pop.
    ASSERT_TRUE(levelLayer->getKit()->isScheduled("timerLine"));
    EXPECT_TRUE(logged("showAdsBanner1"));
    // The continue button, in the middle of the width and a twelfth of the height from the bottom.
    tap({W * 0.5f, H / 12});
    frames(1);
    // The same scene object must come back; a freshly built level would differ from levelScene.
    EXPECT_EQ(director->getRunningScene(), levelScene.get());
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_TRUE(logged("hideAdsBanner1"));
    EXPECT_EQ(headAtOf(*levelLayer), headAt);
    EXPECT_FLOAT_EQ(levelLayer->timeLeft(), timeLeft);
    EXPECT_EQ(levelLayer->gold(), gold);
    seconds(1);
    EXPECT_LT(levelLayer->timeLeft(), timeLeft);  // the level runs again
}

// Enter and Space press continue; the back keys resume too, each with one pop only.
struct ResumeKeyCase {
    const char* name;
    engine::KeyCode key;
};
using ResumeKeyTest = sltest::WithCases<PauseTest, ResumeKeyCase>;

// Releases the key twice before a frame has passed. Only the first may pop: a second pop would
// take the level off too, leaving the stack empty and the director ending.
TEST_P(ResumeKeyTest, ResumesTheLevelWithOnePop) {
    const engine::KeyCode k = GetParam().key;
    startLevel(1);
    openPause();
    releaseKey(k);
    releaseKey(k);
    frames(1);
    EXPECT_EQ(director->getRunningScene(), levelScene.get());
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_FALSE(director->isEnding());
    EXPECT_EQ(countLogged("hideAdsBanner1"), 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, ResumeKeyTest,
                         ::testing::Values(ResumeKeyCase{"Enter", engine::KeyCode::Enter},
                                           ResumeKeyCase{"Space", engine::KeyCode::Space},
                                           ResumeKeyCase{"Back", engine::KeyCode::Back},
                                           ResumeKeyCase{"Escape", engine::KeyCode::Escape},
                                           ResumeKeyCase{"Backspace", engine::KeyCode::Backspace}),
                         sltest::caseName);

// The return button resumes as well; a jump away while paused frees the level.
TEST_F(PauseTest, ReturnResumesAndAJumpAwayLeavesNoLevelBehind) {
    startLevel(1);
    openPause();
    // The return button, a twentieth of the width in from the left edge and the same distance
    // below the top.
    tap({W / 20, H - W / 20});
    frames(1);
    EXPECT_EQ(director->getRunningScene(), levelScene.get());

    openPause();
    GameSceneManager::goGameMenuScene();
    seconds(2.1);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_NE(director->getRunningScene(), levelScene.get());
    // The paused level was cleaned up with the pause screen: nothing of it ticks.
    EXPECT_FALSE(levelLayer->isScheduled("gameLogic"));
    EXPECT_FALSE(levelScene->isRunning());
    // Once for the return button and once for the jump: each way of leaving hides the banner.
    EXPECT_EQ(countLogged("hideAdsBanner1"), 2);
}

// The layout the screen promises: rows inside the panel, one above the other,
// the resource bar under the title, nothing off screen.
TEST_F(PauseTest, RowsStandInsideThePanelInOrder) {
    store().setBool(keys::kIsEng, false);
    startLevel(1);
    openPause();
    // The upper limit for the next icon. It starts at the top of the view and then takes the
    // bottom edge of each row's icon.
    float lastY = H;
    const std::string chinese[] = {"每节兵数：", "战场边长：", "金币加成%：", "攻击加成%："};
    for (int i = 1; i <= 4; ++i) {
        engine::Node* icon = row(P::kTagIcon, i);
        ASSERT_NE(icon, nullptr);
        engine::Rect box = icon->getBoundingBox();
        // The panel is taken to reach from one sixth to five sixths of the height, and the whole
        // icon has to fit between.
        EXPECT_GT(box.origin.y, H / 6);
        EXPECT_LT(box.origin.y + box.size.height, H * 5 / 6);
        EXPECT_LT(icon->getPositionY(), lastY);
        lastY = box.origin.y;
        engine::Vec2 b = upgradeButton(i);
        EXPECT_NEAR(b.y, icon->getPositionY(), 0.01);
        EXPECT_LT(b.x, W);
        // The Chinese table's caption before the value.
        EXPECT_EQ(effectText(i).rfind(chinese[i - 1], 0), 0u) << effectText(i);
    }
}

// The longest rows (every skill one below the top) in a portrait and a landscape window, in both
// languages: each row's "now » next" ends before its upgrade button.
struct RowFitCase {
    const char* name;
    bool english;
    float frameWidth, frameHeight;
};

// The second base gives the pause fixture a GetParam() of its own case type.
class RowFitTest : public PauseTest, public ::testing::WithParamInterface<RowFitCase> {};

TEST_P(RowFitTest, EveryRowTextEndsLeftOfItsButton) {
    const RowFitCase& c = GetParam();
    // The window is resized before the level and the pause screen are built, so both are laid out
    // for it. W and H keep their portrait values, so the checks below compare the boxes with each
    // other.
    director->getOpenGLView()->setFrameSize(c.frameWidth, c.frameHeight);
    store().setBool(keys::kIsEng, c.english);
    // Level 19 is the last with a next level, so the rows hold their largest numbers with both
    // sides of the arrow present.
    for (int i = 1; i <= 4; ++i) store().setInt(key(1, i), 19);
    startLevel(1);
    openPause();
    for (int i = 1; i <= 4; ++i) {
        auto* text = dynamic_cast<engine::Label*>(row(P::kTagText, i));
        ASSERT_NE(text, nullptr);
        ASSERT_NE(text->getString().find("\u00bb"), std::string::npos) << text->getString();
        engine::MenuItem* button = upgradeItem(i);
        ASSERT_NE(button, nullptr);
        // Text and button have different parents, so both boxes are brought into world space
        // before their edges are compared.
        const engine::Rect b = button->getNodeToWorldTransform().boundsOf(button->getContentSize());
        const engine::Rect t = text->getNodeToWorldTransform().boundsOf(text->getContentSize());
        EXPECT_LT(t.getMaxX(), b.getMinX()) << text->getString();
        EXPECT_GT(t.getMinX(), 0) << text->getString();
        // Still one line, of a size that reads.
        EXPECT_LT(t.size.height, b.size.height) << text->getString();
    }
}

INSTANTIATE_TEST_SUITE_P(Views, RowFitTest,
                         ::testing::Values(RowFitCase{"EnglishPortrait", true, 450, 800},
                                           RowFitCase{"ChinesePortrait", false, 450, 800},
                                           RowFitCase{"EnglishLandscape", true, 1280, 720},
                                           RowFitCase{"ChineseLandscape", false, 1280, 720}),
                         sltest::caseName);

// The focused button's key hint covers no other button and no text, on every pause target.
TEST_F(PauseTest, TheKeyHintCoversNothingElse) {
    for (bool english : {true, false}) {
        SCOPED_TRACE(english);
        store().setBool(keys::kIsEng, english);
        startLevel(1);
        openPause();
        ASSERT_NE(kit(), nullptr);
        KeyFocus& focus = kit()->keyFocus();
        // True for the root itself and for anything below it, found by walking up the parents. It
        // keeps the focused button's own label from counting as covered.
        auto inside = [](engine::Node* n, engine::Node* root) {
            for (; n; n = n->getParent())
                if (n == root) return true;
            return false;
        };
        releaseKey(engine::KeyCode::Down);  // shows it on the return button
        for (int step = 0; step < 6; ++step) {
            // One frame after each move, so the hint has been placed for the new target before its
            // box is read.
            frames(1);
            engine::Node* focused = focus.getFocused();
            ASSERT_NE(focused, nullptr);
            auto* hint = dynamic_cast<engine::Label*>(focus.getChildByTag(KeyFocus::kTagHint));
            ASSERT_NE(hint, nullptr);
            ASSERT_TRUE(hint->isVisible());
            const engine::Rect h = hint->getNodeToWorldTransform().boundsOf(hint->getContentSize());
            EXPECT_GE(h.getMinX(), 0);
            EXPECT_LE(h.getMaxX(), W);
            forEachNode(director->getRunningScene(), [&](engine::Node* n) {
                // Hidden nodes, the hint itself and the focused button cannot be in its way, so
                // they are left out before boxes are compared.
                if (!n->isVisible() || n == hint || n == focused) return false;
                auto* label = dynamic_cast<engine::Label*>(n);
                const bool other = dynamic_cast<engine::MenuItem*>(n) != nullptr;
                // Only texts and other buttons matter. An empty label shows nothing, and pictures
                // may lie under the hint.
                if (((label && !label->getString().empty()) || other) && !inside(n, focused)) {
                    const engine::Rect r =
                        n->getNodeToWorldTransform().boundsOf(n->getContentSize());
                    EXPECT_FALSE(r.intersectsRect(h))
                        << "focus " << focused->getTag() << " hint over tag " << n->getTag()
                        << (label ? " " + label->getString() : std::string());
                }
                return true;
            });
            releaseKey(engine::KeyCode::Down);
        }
        pause->back(nullptr);
        frames(1);
    }
}

}  // namespace
}  // namespace game::testing
