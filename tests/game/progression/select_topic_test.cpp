// Topic selection through the real screen: locks, texts, the marker, unsealing and where start
// leads.
#include "game/kit/torvin_func.h"
#include "game/progression/progression_rules.h"
#include "game/story/avg_layer.h"
#include "tests/game/progression/progression_fixture.h"

namespace game::testing {
namespace {

// The helpers work through topics, so a test calls openTopics() before using them. Store values
// the screen should start from are written ahead of that call.
class SelectTopicTest : public ProgressionTest {
  protected:
    // Topics count from 1, and the lock of topic t carries the tag kTagLockBase + t.
    engine::Node* lock(int t) { return topics->getChildByTag(SelectTopic::kTagLockBase + t); }
    std::string value(int i) { return topics->getValueLabel(i)->getString(); }
    // The cell table is indexed by topic number directly, so cells[1] belongs to topic 1 and no
    // offset is needed.
    void touchTopic(int t) { tap(topics->getKit()->table().cells[t]); }
    void pressStart() {
        auto items = withPicture(topics, "menuButton/btz_1008.png");
        // A fatal assertion in a void helper leaves only the helper, not the test that called it.
        // Here it keeps front() from being reached on an empty list.
        ASSERT_EQ(items.size(), 1u);
        // The picture is a child of the button, so the tap goes to its parent.
        tapNode(items.front()->getParent());
    }
    // Yes on the open notice; the kit answers after the button's 0.2 s swell.
    void confirmNotice() {
        ASSERT_TRUE(topics->getKit()->notice().open);
        auto yes = withPicture(topics->getKit()->noticeBoardNode(), "secondNotice/yesImg.png");
        ASSERT_FALSE(yes.empty());
        tapNode(yes.front()->getParent());
        // 0.3 s outlasts the swell, so the answer has been taken on return. It is also shorter
        // than the one-second poll, which lets callers look at the state between answer and poll.
        seconds(0.3);
    }
};

TEST_F(SelectTopicTest, FreshInstallOpensTopicOneAndLocksTheOthers) {
    openTopics();
    EXPECT_EQ(topics->getCurrentTopic(), 1);
    // The default is true, so this passes only if a false was really stored for topic 1.
    EXPECT_FALSE(store().getBool("isTopicSealed_1", true));
    EXPECT_FALSE(lock(1)->isVisible());
    for (int t = 2; t <= 5; ++t) EXPECT_TRUE(lock(t)->isVisible()) << t;
    EXPECT_EQ(value(1), "Humans");
    // A topic with no wins shows dashes before the total; one win turns this into "1/48".
    EXPECT_EQ(value(3), "--/48");
    EXPECT_EQ(value(4), "Free");
    // The reward text must be reachable by tag through the panel and be the very node that
    // getValueLabel(4) returns.
    EXPECT_EQ(
        topics->getChildByTag(SelectTopic::kTagPanel)->getChildByTag(SelectTopic::kTagRewardValue),
        topics->getValueLabel(4));
    // The marker sits on the lower-right corner of the chosen picture.
    const float cellW = topics->getKit()->table().cellW;
    // Cell positions are centres, so half a cell width to the right reaches the edge. Below, y
    // grows upwards, hence the minus for the lower edge.
    EXPECT_FLOAT_EQ(topics->getMarker()->getPositionX(),
                    topics->getKit()->table().cells[1].x + cellW / 2);
    EXPECT_FLOAT_EQ(topics->getMarker()->getPositionY(),
                    topics->getKit()->table().cells[1].y - cellW / 2);
    EXPECT_EQ(topics->getPortrait()->getDumpPicture(), "eatSnakeImg/spHead1_1.png");
}

TEST_F(SelectTopicTest, TouchingASealedTopicChoosesItAndHidesItsTexts) {
    openTopics();
    touchTopic(3);
    EXPECT_EQ(topics->getCurrentTopic(), 3);
    // The choice is stored by the touch itself, before start is pressed.
    EXPECT_EQ(store().topicID(), 3);
    EXPECT_FLOAT_EQ(topics->getMarker()->getPositionX(),
                    topics->getKit()->table().cells[3].x + topics->getKit()->table().cellW / 2);
    EXPECT_EQ(value(1), "???");
    EXPECT_EQ(value(2), "???");
    EXPECT_EQ(value(3), "--");
    EXPECT_EQ(value(4), "50000 G");  // the reward line shows while sealed
    EXPECT_EQ(value(5), "???");
    EXPECT_EQ(value(6), "???");
    EXPECT_EQ(topics->getPortrait()->getDumpPicture(), "eatSnakeImg/spHead3_1.png");
    // The touch sound, and none for a touch beside the row.
    EXPECT_EQ(countEffects("ResAudio/eff_level.wav"), 1);
    tap(engine::Vec2(240, 400));
    // The count runs on from the first touch, so staying at 1 means the second tap added no sound.
    EXPECT_EQ(countEffects("ResAudio/eff_level.wav"), 1);
}

TEST_F(SelectTopicTest, ATouchBetweenPicturesOnlyStoresTheTopicAgain) {
    openTopics();
    touchTopic(2);
    // Marker and text are noted after topic 2 is chosen, so the later comparisons show whether the
    // gap tap moved anything.
    const engine::Vec2 marker = topics->getMarker()->getPosition();
    const std::string race = value(1);
    // Midway between the centres of topics 2 and 3 lies in the gap of no cell.
    const engine::Vec2 gap =
        (topics->getKit()->table().cells[2] + topics->getKit()->table().cells[3]) * 0.5f;
    store().setInt("TopicID", 2);
    tap(gap);
    EXPECT_EQ(store().topicID(), 2);
    EXPECT_EQ(topics->getCurrentTopic(), 2);
    EXPECT_EQ(topics->getMarker()->getPosition().x, marker.x);
    EXPECT_EQ(value(1), race);
    // Above the row nothing is hit either.
    tap(topics->getKit()->table().cells[4] + engine::Vec2(0, topics->getKit()->table().cellW));
    // The tap lies a full cell width above the centre of topic 4, half a cell past its edge. A hit
    // would have made this 4.
    EXPECT_EQ(topics->getCurrentTopic(), 2);
}

struct UnsealCase {
    const char* name;
    // Amount of resource 1 in the store before the screen opens; left is what must remain after
    // the poll.
    int held;
    bool opens;
    int left;
    const char* race;
};
using UnsealTest = sltest::WithCases<SelectTopicTest, UnsealCase>;

// The comparison with the price is strict. Holding 50000 against a cost of 50000 leaves the topic
// sealed and the money untouched; 50001 opens it and leaves 1.
TEST_P(UnsealTest, UnsealingTopicThreeNeedsMoreThanItsPrice) {
    const UnsealCase& c = GetParam();
    store().setInt("Res1_Game1", c.held);
    openTopics();
    touchTopic(3);
    pressStart();
    ASSERT_TRUE(topics->getKit()->notice().open);
    EXPECT_EQ(topics->getKit()->notice().cost, 50000);
    // The price stands on the notice itself, the row that names it lies under it.
    auto* price =
        topics->getKit()->noticeBoardNode()->getChildByTag(SelectTopic::kTagNoticePrice + 1);
    // The lookup by tag yields null if the notice has no such child, so this must hold before the
    // text is read.
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getDumpText(), "50000");
    confirmNotice();
    // The screen notices the answer at its next one-second poll.
    EXPECT_TRUE(lock(3)->isVisible());
    // Together with the 0.3 s spent in confirmNotice() this spans more than one poll period, so a
    // poll has run whatever its phase was at the tap.
    seconds(1.0);
    EXPECT_EQ(lock(3)->isVisible(), !c.opens);
    EXPECT_EQ(store().isTopicSealed(3), !c.opens);
    EXPECT_EQ(store().resource(1), c.left);
    EXPECT_EQ(value(1), c.race);
    EXPECT_EQ(value(3), c.opens ? "--/48" : "--");
    // Still on this screen: unsealing does not start the topic.
    EXPECT_EQ(director->getRunningScene(), scene.get());
}

INSTANTIATE_TEST_SUITE_P(Held, UnsealTest,
                         ::testing::Values(UnsealCase{"ExactlyThePrice", 50000, false, 50000,
                                                      "???"},
                                           UnsealCase{"OneMore", 50001, true, 1, "Undead"}),
                         sltest::caseName);

// The answer belongs to the topic the notice was opened for, not to the one on show when the poll
// comes. Topic 3 is paid and opened although topic 5 has been chosen meanwhile.
TEST_F(SelectTopicTest, APaidUnsealIsKeptWhenAnotherTopicIsTouchedBeforeThePoll) {
    store().setInt("Res1_Game1", 60000);
    openTopics();
    touchTopic(3);
    pressStart();
    confirmNotice();
    // Accepted but not yet polled is the state this test needs; without it the next touch would
    // prove nothing about a pending payment.
    ASSERT_TRUE(topics->getKit()->notice().accepted);
    touchTopic(5);
    seconds(1.5);
    EXPECT_FALSE(store().isTopicSealed(3));
    EXPECT_FALSE(lock(3)->isVisible());
    EXPECT_TRUE(store().isTopicSealed(5));
    EXPECT_TRUE(lock(5)->isVisible());
    // 60000 held less the 50000 for topic 3; topic 5 takes nothing.
    EXPECT_EQ(store().resource(1), 10000);
    EXPECT_EQ(value(1), "???");  // topic 5 is on show, still sealed
}

TEST_F(SelectTopicTest, ANoticeLeftOpenIsClosedWhenTheChoiceMoves) {
    // Far more than the 50000 asked for topic 3, so an unchanged balance cannot be put down to
    // lack of money.
    store().setInt("Res1_Game1", 600000);
    openTopics();
    touchTopic(3);
    pressStart();
    ASSERT_TRUE(topics->getKit()->notice().open);
    touchTopic(5);
    // Checked straight after the touch: closing the notice does not wait for the poll.
    EXPECT_FALSE(topics->getKit()->notice().open);
    seconds(1.5);
    // Nothing was paid, and no answer can land on topic 5 at topic 3's price.
    EXPECT_EQ(store().resource(1), 600000);
    EXPECT_TRUE(store().isTopicSealed(3));
    EXPECT_TRUE(store().isTopicSealed(5));
}

// Story steps are numbered by topic: topic 3 runs from 30001 to 30005, both ends included.
struct PlotCase {
    int topic, firstStep, endStep;
};

// SelectTopicTest is already a test fixture, so only the parameter interface is added; the helpers
// stay usable next to GetParam().
class TopicStartTest : public SelectTopicTest, public ::testing::WithParamInterface<PlotCase> {};

TEST_P(TopicStartTest, AnUnplayedTopicLaysItsStoryAndReachesTheAtlas) {
    const PlotCase& c = GetParam();
    // Start on a sealed topic would open the price notice instead of the story. Topic 1 is left
    // out because a fresh install already has it open.
    for (int t = 2; t <= 5; ++t) store().setBool(keys::topicSealed(t), false);
    store().setInt("TopicID", c.topic);
    openTopics();
    pressStart();
    EXPECT_EQ(topics->getLaidPlot().firstStep, c.firstStep);
    EXPECT_EQ(topics->getLaidPlot().endStep, c.endStep);
    auto plots = ofClass(topics, "AvgLayer");
    ASSERT_EQ(plots.size(), 1u);
    // The cast is unchecked and relies on the lookup by class name just above.
    auto* plot = static_cast<AvgLayer*>(plots.front());
    EXPECT_EQ(plot->step(), c.firstStep);
    // The story stays until its last step has been read, then opens the atlas.
    seconds(2.5);
    // The first child of the running scene is the screen's layer, and its class name tells which
    // screen is up.
    EXPECT_EQ(director->getRunningScene()->getChildren().front()->getClassName(),
              std::string("SelectTopic"));
    // The longest story here has 11 steps, 10001 to 10011, so 20 taps leave room. The cap also
    // ends the loop if the layer never goes away, and the checks below then report it.
    for (int i = 0; i < 20 && !ofClass(topics, "AvgLayer").empty(); ++i) {
        tap(engine::Vec2(240, 100));
        seconds(0.6);
    }
    // It ended at the end step it was given.
    EXPECT_TRUE(logged("gameStep==" + std::to_string(c.endStep)));
    EXPECT_EQ(screenAfterChange(), "LevelSelect");
}

INSTANTIATE_TEST_SUITE_P(Topics, TopicStartTest,
                         ::testing::Values(PlotCase{1, 10001, 10011}, PlotCase{2, 20001, 20008},
                                           PlotCase{3, 30001, 30005}, PlotCase{4, 40001, 40009},
                                           PlotCase{5, 50001, 50011}));

TEST_F(SelectTopicTest, ATopicWithAWonLevelGoesStraightToTheAtlas) {
    // Level 30 alone is enough: any won level counts, not just the first, and the story is
    // skipped.
    finish(1, 30);
    openTopics();
    EXPECT_EQ(value(3), "1/48");
    pressStart();
    // A first step of 0 means that no story was laid.
    EXPECT_EQ(topics->getLaidPlot().firstStep, 0);
    EXPECT_EQ(screenAfterChange(), "LevelSelect");
}

TEST_F(SelectTopicTest, ProgressCountsTheWonLevelsOfEachTopic) {
    for (int l = 1; l <= 48; ++l) finish(2, l);
    for (int l = 1; l <= 47; ++l) finish(4, l);
    // A sealed topic shows "--" in place of its progress, so topics 2 and 4 must be open for their
    // counts to appear.
    store().setBool(keys::topicSealed(2), false);
    store().setBool(keys::topicSealed(4), false);
    openTopics();
    // The count is asked by topic number and does not depend on the choice, which is still topic 1
    // here.
    EXPECT_EQ(topics->getFinishedCount(2), 48);
    EXPECT_EQ(topics->getFinishedCount(4), 47);
    touchTopic(2);
    // All 48 won replaces the figures with a word; at 47 the plain count still stands.
    EXPECT_EQ(value(3), "Accomplished");
    touchTopic(4);
    EXPECT_EQ(value(3), "47/48");
    touchTopic(1);
    EXPECT_EQ(value(3), "--/48");
}

class TopicOutOfRangeTest : public SelectTopicTest, public ::testing::WithParamInterface<int> {};

TEST_P(TopicOutOfRangeTest, AStoredTopicOutOfRangeReadsAsTopicOne) {
    store().setInt("TopicID", GetParam());
    openTopics();
    EXPECT_EQ(topics->getCurrentTopic(), 1);
    EXPECT_EQ(value(1), "Humans");
    EXPECT_FLOAT_EQ(topics->getMarker()->getPositionX(),
                    topics->getKit()->table().cells[1].x + topics->getKit()->table().cellW / 2);
}

// 0 and 6 lie directly outside the valid range 1 to 5; the other two lie further out on either
// side.
INSTANTIATE_TEST_SUITE_P(Stored, TopicOutOfRangeTest, ::testing::Values(0, 6, -1, 1000000));

struct KeyCase {
    engine::KeyCode key;
    const char* screen;  // where the key leads; "" any screen but this one
};

class TopicKeyTest : public SelectTopicTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TopicKeyTest, EnterAndSpaceStartAndEscapeReturnsToTheMenu) {
    finish(1, 1);  // no introduction story in between
    openTopics();
    releaseKey(GetParam().key);
    const std::string reached = screenAfterChange();
    // An empty name means the target is not pinned down: any other screen will do, but the level
    // sound must have been played.
    if (*GetParam().screen) {
        EXPECT_EQ(reached, GetParam().screen);
    } else {
        EXPECT_NE(reached, "SelectTopic");
        EXPECT_GE(countEffects("ResAudio/eff_level.wav"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, TopicKeyTest,
                         ::testing::Values(KeyCase{engine::KeyCode::Enter, "LevelSelect"},
                                           KeyCase{engine::KeyCode::Space, "LevelSelect"},
                                           KeyCase{engine::KeyCode::Escape, ""}));

TEST_F(SelectTopicTest, TheReturnButtonGoesToTheMenu) {
    openTopics();
    auto* menu = topics->getChildByTag(SelectTopic::kTagReturnMenu);
    ASSERT_NE(menu, nullptr);
    tapNode(menu->getChildren().front().get());
    // Half of the 0.2 s swell, so the screen must not have changed yet.
    seconds(0.1);
    EXPECT_EQ(director->getRunningScene(), scene.get());  // the button swells first
    const std::string screen = screenAfterChange();
    EXPECT_NE(screen, "SelectTopic");
    EXPECT_NE(screen, "LevelSelect");
}

}  // namespace
}  // namespace game::testing
