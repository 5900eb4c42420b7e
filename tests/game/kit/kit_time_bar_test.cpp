// The time bar's drain, tints and low-time blink, and the combo chain with its bonus and popup.
#include "engine/nodes/progress_timer.h"
#include "tests/game/kit/kit_fixture.h"

namespace game::testing {
namespace {

using T = TorvinFunc;

// Each test starts with no bar; addTimeBar has to run before the helpers below can reach one.
class KitTimeBarTest : public KitTest {
  protected:
    // Looked up by tag on each call; null until addTimeBar has run, or if the tagged node is not a
    // ProgressTimer.
    engine::ProgressTimer* bar() const {
        return dynamic_cast<engine::ProgressTimer*>(kit->getChildByTag(T::kTagTimeBar));
    }
    // Runs the tint and blink check at once, so a test can place the bar at an exact percentage
    // without waiting for the drain.
    void setAndCheck(float p) {
        bar()->setPercentage(p);
        kit->checkBarStatus(bar());
    }
};

TEST_F(KitTimeBarTest, AFullBarDrainsInAHundredSeconds) {
    kit->addTimeBar(H * 0.02f);
    ASSERT_NE(bar(), nullptr);
    // The tag constants double as z orders here, so renumbering one changes both the lookup and
    // the drawing order.
    EXPECT_EQ(kit->getChildByTag(T::kTagTimeBarFrame)->getLocalZOrder(), T::kTagTimeBarFrame);
    EXPECT_EQ(bar()->getLocalZOrder(), T::kTagTimeBar);
    EXPECT_FLOAT_EQ(bar()->getPercentage(), 100);
    seconds(10);
    EXPECT_NEAR(bar()->getPercentage(), 90, 0.05);
    // 101 seconds in all, one more than a full bar lasts: the percentage must stop at 0.
    seconds(91);
    EXPECT_FLOAT_EQ(bar()->getPercentage(), 0);
}

TEST_F(KitTimeBarTest, TintsByQuarter) {
    kit->addTimeBar(10);
    struct Case {
        float p;
        engine::Color3B colour;
        bool blinking;
    };
    // The lower bounds are inclusive: 75 is still green and 74.9 yellow. Red begins by 25, but the
    // blink only below it, at 24.9.
    for (Case c :
         {Case{75.0f, engine::Color3B::GREEN, false}, Case{74.9f, engine::Color3B::YELLOW, false},
          Case{50.0f, engine::Color3B::YELLOW, false}, Case{25.0f, engine::Color3B::RED, false},
          Case{24.9f, engine::Color3B::RED, true}}) {
        SCOPED_TRACE(c.p);
        setAndCheck(c.p);
        EXPECT_EQ(bar()->getColor(), c.colour);
        EXPECT_EQ(bar()->getActionByTag(T::kActionTagLowTimeBlink) != nullptr, c.blinking);
    }
}

TEST_F(KitTimeBarTest, TheBlinkStartsOncePerEntryIntoTheLastQuarter) {
    kit->addTimeBar(10);
    setAndCheck(20);
    setAndCheck(19);
    setAndCheck(10);
    // Three checks below 25 leave one action, so a repeated check must not stack a second blink.
    EXPECT_EQ(bar()->getNumberOfRunningActions(), 1u);
    // A time bonus lifts it out: the blink stops and the bar is whole again.
    setAndCheck(30);
    EXPECT_EQ(bar()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(bar()->getOpacity(), 255);
    setAndCheck(24);
    EXPECT_EQ(bar()->getNumberOfRunningActions(), 1u);
    EXPECT_NE(bar()->getActionByTag(T::kActionTagLowTimeBlink), nullptr);
}

TEST_F(KitTimeBarTest, TheDrainEntersTheLastQuarterByItself) {
    kit->addTimeBar(10);
    bar()->setPercentage(25.1f);
    // At one percent a second, 25.1 falls below 25 after just over 0.1 s.
    seconds(0.21);
    EXPECT_NE(bar()->getActionByTag(T::kActionTagLowTimeBlink), nullptr);
    seconds(1);
    EXPECT_EQ(bar()->getNumberOfRunningActions(), 1u);
}

TEST_F(KitTimeBarTest, TheLevelEndStopsTheDrain) {
    kit->addTimeBar(10);
    seconds(1);
    kit->gameOver(T::overTime, kGameSnake, 1, 1, 1, 0, 100, "eatSnakeImg/res");
    // Read after the level has ended; a drain still running would take about 3 points off in the
    // next three seconds.
    float p = bar()->getPercentage();
    seconds(3);
    EXPECT_FLOAT_EQ(bar()->getPercentage(), p);
}

TEST_F(KitTimeBarTest, TheFirstKillOnlyStartsTheClock) {
    size_t before = kit->getChildrenCount();
    kit->addComboSys(5, 2);
    EXPECT_EQ(kit->combo().bonus, 0);
    EXPECT_EQ(kit->combo().count, 1);
    EXPECT_EQ(kit->getChildrenCount(), before);
    EXPECT_EQ(countEffects("ResAudio/eff_combo_3.ogg"), 0);
}

TEST_F(KitTimeBarTest, KillsWithinTheWindowChainAndShowAPopup) {
    kit->addComboSys(5, 2);
    clock->advance(4.5);  // still four whole seconds at most
    size_t before = kit->getChildrenCount();
    kit->addComboSys(5, 2);
    EXPECT_EQ(kit->combo().count, 2);
    EXPECT_EQ(kit->combo().bonus, 2);
    EXPECT_TRUE(logged("comboNum==2"));
    EXPECT_TRUE(logged("combo_Bonus==2"));
    EXPECT_EQ(countEffects("ResAudio/eff_combo_3.ogg"), 1);
    ASSERT_EQ(kit->getChildrenCount(), before + 1);
    engine::Node* popup = kit->getChildren().back();
    EXPECT_EQ(popup->getLocalZOrder(), T::kZComboPopup);
    EXPECT_EQ(popup->getChildrenCount(), 3u);
    EXPECT_EQ(find("comboEff/tip_tz.png").size(), 1u);
    kit->addComboSys(5, 2);
    // The bonus is 2 for each kill after the first: the third kill gives 2 * 2 = 4.
    EXPECT_EQ(kit->combo().bonus, 4);
    // The popups blink for a second and go.
    seconds(1.1);
    EXPECT_EQ(kit->getChildrenCount(), before);
}

TEST_F(KitTimeBarTest, ASlowKillResetsTheChainWithoutAPopup) {
    kit->addComboSys(5, 2);
    kit->addComboSys(5, 2);
    ASSERT_EQ(kit->combo().count, 2);
    clock->advance(5.0);
    // Counted while the second kill's popup is still up, so an equal count afterwards means the
    // slow kill added none.
    size_t before = kit->getChildrenCount();
    kit->addComboSys(5, 2);
    EXPECT_EQ(kit->combo().count, 1);
    EXPECT_EQ(kit->combo().bonus, 0);
    EXPECT_EQ(kit->getChildrenCount(), before);
    // The reset kill starts a new window.
    clock->advance(1);
    // Six seconds after the chain's last kill but one after the reset kill: bonus 2 shows that the
    // window runs from the latter.
    kit->addComboSys(5, 2);
    EXPECT_EQ(kit->combo().bonus, 2);
}

TEST_F(KitTimeBarTest, TheBonusIsCappedFromThe51stKill) {
    // The clock stands still between these kills, so all chain: 49 * 2 = 98.
    for (int kill = 1; kill <= 50; ++kill) kit->addComboSys(5, 2);
    EXPECT_EQ(kit->combo().bonus, 98);
    EXPECT_TRUE(logged("combo_Bonus==98"));
    kit->addComboSys(5, 2);
    EXPECT_EQ(kit->combo().bonus, 100);
    // Uncapped, the 52nd kill would give 51 * 2 = 102.
    kit->addComboSys(5, 2);
    EXPECT_EQ(kit->combo().bonus, 100);
    // Kills that reach the cap do not log their bonus, unlike the 50th with its 98.
    EXPECT_FALSE(logged("combo_Bonus==100"));
}

}  // namespace
}  // namespace game::testing
