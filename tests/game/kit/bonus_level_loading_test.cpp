// The bonus level screen with scripted draws: each outcome on the stored resources, the picture
// and its light, the sounds, the blinking text and the next level 4 s later.
#include "game/kit/bonus_level_loading.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/transition.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "game/kit/torvin_func.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/res_img.h"
#include "game/shell/store_keys.h"
#include "game/snake/eat_snake_scene.h"
#include "tests/support/headless_test.h"

namespace game::testing {
namespace {

// Puts the bonus screen on a portrait stage with a chosen random draw, then reads back what it did
// to the store and what it shows. The draw is scripted before the scene is created, so a test
// knows the outcome in advance: 1 to 8 are prizes, 9 and 10 are traps. The rule test calls the
// arithmetic directly, while the others go through show() and step time to either side of a delay.
// Amounts and settings must be stored before show(), since the screen changes the store at once.
class BonusTest : public sltest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setPortraitView();
        ResImg::getInstance()->prepare();
        W = director->getVisibleSize().width;
    }

    // The screen on stage with the given first draw.
    BonusLevelLoading* show(int32_t draw) {
        scriptDraws({draw});
        scene = BonusLevelLoading::createScene(context());
        director->runWithScene(scene);
        frames(1);
        return dynamic_cast<BonusLevelLoading*>(scene->getChildren().front().get());
    }
    engine::Sprite* picture(BonusLevelLoading* b) const {
        // Searching backwards from position 0 is a starts-with test, so the picture of whichever
        // outcome matches. The cast to Sprite rests on that name alone.
        for (const auto& c : b->getChildren())
            if (c->getDumpPicture().rfind("Bonus/bonus_", 0) == 0)
                return static_cast<engine::Sprite*>(c.get());
        return nullptr;
    }
    std::string blinkingText(BonusLevelLoading* b) const {
        // The text sits one level down, in a kit that is a child of the screen. Without a label
        // the result is empty and differs from every case's text.
        for (const auto& c : b->getChildren())
            if (auto* kit = dynamic_cast<TorvinFunc*>(c.get()))
                for (const auto& k : kit->getChildren())
                    if (auto* l = dynamic_cast<engine::Label*>(k.get())) return l->getString();
        return "";
    }

    engine::Ptr<engine::Scene> scene;
    float W = 0;
};

TEST(BonusRules, EachOutcomeOn1005) {
    struct Case {
        int n, gold, soldiers;
    } cases[] = {{1, 1205, 1005}, {2, 1505, 1005}, {3, 2005, 1005}, {4, 3005, 1005},
                 {5, 1005, 1105}, {6, 1005, 1205}, {7, 1005, 1505}, {8, 1005, 2005},
                 {9, 904, 904},   {10, 804, 804}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // 1005 is not a multiple of 10, so the traps show the rounding: 90 % is 904.5 and becomes
        // 904, while 80 % is exactly 804.
        bonus::Held after = bonus::apply(c.n, {1005, 1005});
        EXPECT_EQ(after.gold, c.gold);
        EXPECT_EQ(after.soldiers, c.soldiers);
        EXPECT_EQ(bonus::isPrize(c.n), c.n <= 8);
    }
    // A trap on nothing leaves nothing; a prize at the top of the range saturates.
    EXPECT_EQ(bonus::apply(10, {0, 0}).gold, 0);
    // 2147483000 + 2000 would pass the 32-bit maximum by 1353, so the sum is held there and does
    // not wrap to a negative amount.
    EXPECT_EQ(bonus::apply(4, {2147483000, 0}).gold, 2147483647);
    // A negative amount is cut towards zero as well: -904.5 gives -904, not -905.
    EXPECT_EQ(bonus::apply(9, {-1005, 7}).gold, -904);
    EXPECT_EQ(bonus::outcomeFromDraw(0), 1);
    EXPECT_EQ(bonus::outcomeFromDraw(2147483647), 8);
}

// Every draw through the real screen: the stored amounts, the picture, the light
// behind prizes only, the sound after 0.8 s and the outcome's text.
struct DrawCase {
    const char* name;
    int32_t draw;  // the generator's value; n = draw mod 10 + 1
    int n, gold, soldiers;
    const char* text;
};
using BonusDrawTest = sltest::WithCases<BonusTest, DrawCase>;

TEST_P(BonusDrawTest, ChangesTheStoredResourcesAndShowsItsOutcome) {
    const DrawCase& c = GetParam();
    store().setInt(keys::res(1, kGameSnake), 1005);
    store().setInt(keys::res(2, kGameSnake), 1005);
    BonusLevelLoading* b = show(c.draw);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getOutcome(), c.n);
    // Stored at once, before anything shows.
    EXPECT_EQ(store().resource(1), c.gold);
    EXPECT_EQ(store().resource(2), c.soldiers);
    // Reseeded with the wall clock's seconds.
    ASSERT_FALSE(random->seeds.empty());
    EXPECT_EQ(random->seeds.front(), director->getClock()->nowSeconds());

    engine::Sprite* p = picture(b);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getDumpPicture(), "Bonus/bonus_" + std::to_string(c.n) + ".png");
    std::vector<engine::Node*> lights;
    collect(p, "levelSelect/boxlight.png", lights);
    ASSERT_EQ(lights.size(), c.n <= 8 ? 1u : 0u);
    if (!lights.empty()) {
        // A child with a negative order is drawn before its parent, which keeps the light behind
        // the picture.
        EXPECT_LT(lights[0]->getLocalZOrder(), 0);
    }
    EXPECT_EQ(blinkingText(b), c.text);

    // The two checks stand on either side of the 0.8 s delay, at about 0.7 s and 0.9 s. For a trap
    // the prize sound must stay silent at both.
    seconds(0.7);
    EXPECT_EQ(countEffects("ResAudio/eff_gamewin2.wav"), 0);
    seconds(0.2);
    EXPECT_EQ(countEffects("ResAudio/eff_gamewin2.wav"), c.n <= 8 ? 1 : 0);
    seconds(0.2);  // grown to half the width by 1 s
    EXPECT_NEAR(p->getContentSize().width * p->getScaleX(), W * 0.5f, 0.5f);
    if (!lights.empty()) {
        EXPECT_NE(lights[0]->getRotation(), 0);
    }
}

// Draws of different lengths show that only the last digit counts: 1001 gives 1 + 1 = 2 and
// 2147483638 gives 8 + 1 = 9.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, BonusDrawTest,
    ::testing::Values(DrawCase{"Gold200", 10, 1, 1205, 1005, "Bonus: 200 gold!"},
                      DrawCase{"Gold500", 1001, 2, 1505, 1005, "Bonus: 500 gold!"},
                      DrawCase{"Gold1000", 22, 3, 2005, 1005, "Bonus: 1000 gold!"},
                      DrawCase{"Gold2000", 3, 4, 3005, 1005, "Jackpot: 2000 gold!"},
                      DrawCase{"Soldiers100", 74, 5, 1005, 1105, "100 soldiers join you!"},
                      DrawCase{"Soldiers200", 5, 6, 1005, 1205, "200 soldiers join you!"},
                      DrawCase{"Soldiers500", 96, 7, 1005, 1505, "500 soldiers join you!"},
                      DrawCase{"Soldiers1000", 7, 8, 1005, 2005, "A whole army: 1000 soldiers!"},
                      DrawCase{"Ambush", 2147483638, 9, 904, 904, "Ambush! -10% gold and soldiers"},
                      DrawCase{"Curse", 19, 10, 804, 804, "Curse! -20% gold and soldiers"}),
    sltest::caseName);

// Draw 0 is outcome 1, a prize that would have sounded by 0.8 s, so 1 s is long enough to prove
// the silence.
TEST_F(BonusTest, APrizeMakesNoSoundWithTheSwitchOff) {
    store().setBool(keys::kSoundEffect, false);
    show(0);
    seconds(1);
    EXPECT_EQ(countEffects("ResAudio/eff_gamewin2.wav"), 0);
}

TEST_F(BonusTest, ATrapPlaysTheLossSound) {
    show(8);  // outcome 9, a trap
    seconds(0.7);
    EXPECT_EQ(countEffects("ResAudio/eff_gameover.wav"), 0);
    seconds(0.2);
    EXPECT_EQ(countEffects("ResAudio/eff_gameover.wav"), 1);
    EXPECT_EQ(countEffects("ResAudio/eff_gamewin2.wav"), 0);
}

// Whatever the draw, the next level's scene change starts 4 s after the screen.
struct NextLevelCase {
    const char* name;
    int32_t draw;
};
using BonusNextLevelTest = sltest::WithCases<BonusTest, NextLevelCase>;

// Follows one timeline: at 3.9 s the bonus scene is still running, at 4.1 s a fade has taken its
// place, and 1.1 s later only the level's scene is left. Level 7 is set first so that the number
// can be seen to survive the change.
TEST_P(BonusNextLevelTest, StartsFourSecondsLaterWithItsMusicAfresh) {
    store().setInt(keys::kTopicID, 2);
    EatSnakeScene::setLevel(2, 7);
    session.firstCome = 1;
    show(GetParam().draw);
    EXPECT_EQ(session.firstCome, 2);
    EXPECT_TRUE(logged("firstComefirstCome==2"));
    seconds(3.9);
    EXPECT_EQ(director->getRunningScene(), scene.get());
    seconds(0.2);
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(director->getRunningScene()), nullptr);
    seconds(1.1);
    ASSERT_EQ(director->getRunningScene()->getChildren().size(), 1u);
    EXPECT_STREQ(director->getRunningScene()->getChildren().front()->getClassName(),
                 "EatSnakeScene");
    EXPECT_EQ(EatSnakeScene::getGameLevelNum(), 7);
    // The music paused for the announcement comes back before the level's change.
    std::vector<std::string> music;
    // Other music calls are left out, but a second pause or resume, or the reverse order, fails
    // the comparison.
    for (const auto& call : audio->getCalls())
        if (call.op == "pauseMusic" || call.op == "resumeMusic") music.push_back(call.op);
    EXPECT_EQ(music, (std::vector<std::string>{"pauseMusic", "resumeMusic"}));
}

// Draw 9 is outcome 10, so a prize and a trap are both seen to go on to the next level.
INSTANTIATE_TEST_SUITE_P(Draws, BonusNextLevelTest,
                         ::testing::Values(NextLevelCase{"Prize", 0}, NextLevelCase{"Trap", 9}),
                         sltest::caseName);

}  // namespace
}  // namespace game::testing
