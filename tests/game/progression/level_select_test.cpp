// The level atlas through the real screen: locks, pages, swipes, the pointer hand, the panel and
// start.
#include "app/json_dump.h"
#include "engine/core/event_dispatcher.h"
#include "game/kit/torvin_func.h"
#include "game/progression/level_card.h"
#include "game/progression/progression_rules.h"
#include "game/shell/game_scene_manager.h"
#include "tests/game/progression/progression_fixture.h"

namespace game::testing {
namespace {

// Drives the whole level atlas by touch, key and button, and checks what it shows, stores and
// starts. A test seeds the wins and the frontier level, opens the atlas, acts on it, and then
// reads the page, the cards, the panel, the pointer hand or the store. The seeding has to come
// before openAtlas(), because the opening page and the unlocked cards follow from it. Tests that
// leave the atlas also prepare the catalogs first, and those that start a level script the random
// draws.
class LevelSelectTest : public ProgressionTest {
  protected:
    // Covers the page on show only, in card order, so the expected lists are written in ascending
    // order.
    std::vector<int> touchable() const {
        std::vector<int> out;
        for (const auto& c : atlas->getTouchableCards()) out.push_back(c->getTag());
        return out;
    }
    // A page holds 12 cards, each either locked or touchable, so this count and the size of
    // touchable() add up to 12.
    size_t locks() const {
        return withPicture(atlas->getCardsLayer(), "levelSelect/card_face_bg_lock.png").size();
    }
    // Null for a locked card and for a level on another page, so the right page must be showing
    // before the result is used.
    LevelCard* card(int level) const {
        for (const auto& c : atlas->getTouchableCards())
            if (c->getTag() == level) return c.get();
        return nullptr;
    }
    // The picture is a child of the button, so the tap goes to its parent. A failed ASSERT here
    // leaves only this helper; the calling test carries on.
    void pressPicture(const char* picture) {
        auto items = withPicture(atlas, picture);
        ASSERT_FALSE(items.empty()) << picture;
        tapNode(items.front()->getParent());
    }
    void next() { pressPicture("menuButton/next_triangle_right.png"); }
    void previous() { pressPicture("menuButton/next_triangle_left.png"); }
    void start() { pressPicture("menuButton/btz_1008.png"); }
    // A finger put down on a card and lifted off elsewhere without a tap.
    void touchDown(int level) {
        auto* d = director->getEventDispatcher();
        d->dispatchTouch(engine::TouchPhase::Began, 1, centreOf(card(level)));
        // Ending the touch with Cancelled moves the hand to the card without opening its panel,
        // which would swallow the touches that follow.
        d->dispatchTouch(engine::TouchPhase::Cancelled, 1, centreOf(card(level)));
    }
    // Only direct children of the atlas are searched, and null means that no panel is open.
    LevelInfoLayer* panel() const {
        for (const auto& c : atlas->getChildren())
            if (auto* p = dynamic_cast<LevelInfoLayer*>(c.get())) return p;
        return nullptr;
    }
    // Levels 1 … n won, frontier n + 1.
    void wonUpTo(int n, int topic = 1) {
        for (int l = 1; l <= n; ++l) finish(topic, l);
        // Unlike the wins, the frontier decides the opening page: n = 11 stays on page 1, n = 12
        // opens page 2. The value is not capped, so n should stay below 48.
        store().setInt(keys::levelStart(kGameSnake, topic), n + 1);
    }
};

// The bottom strip's digits keep their shape and a readable size; the page arrows can be hit.
TEST_F(LevelSelectTest, TheBottomStripReadsAtOneScaleBothWays) {
    wonUpTo(11);  // the frontier, 12, keeps the atlas on page 1
    // Eleven levels with 3 stars each give the 33 in "33/36".
    for (int l = 1; l <= 11; ++l) setRank(1, l, 3);
    openAtlas();
    engine::Node* total = atlas->getCardsLayer()->getChildByTag(LevelSelect::kTagStarTotal);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->getDumpText(), "33/36");
    EXPECT_FLOAT_EQ(total->getScaleX(), total->getScaleY());
    engine::Size t = sltest::screenBox(total).size;
    EXPECT_LE(t.width, atlas->getBarReferenceWidth() * 0.2f + 0.01f);
    EXPECT_GE(t.height, 14);

    int thresholds = 0;
    // The search finds the box's picture; the threshold label is its sibling, so the loop walks
    // the children of the shared parent.
    for (engine::Node* box : withPicture(atlas->getCardsLayer(), "levelSelect/box2/box_1_1.png")) {
        for (const auto& c : box->getParent()->getChildren()) {
            auto* l = dynamic_cast<engine::Label*>(c.get());
            if (!l) continue;
            ++thresholds;
            EXPECT_EQ(l->getString(), "12");
            // "12" is two glyph cells wide and one high, so an even scale gives a ratio of 52 /
            // 31, about 1.68.
            engine::Size d = sltest::screenBox(l).size;
            // Glyph cells of 26 x 31: the same scale across and up.
            EXPECT_NEAR(d.width / d.height, 2 * 26.0f / 31, 0.01f);
            EXPECT_GE(d.height, 14);
        }
    }
    // Shows that a label was really found, as the checks inside the loop would otherwise pass by
    // never running.
    EXPECT_EQ(thresholds, 1);

    for (const char* arrow :
         {"menuButton/next_triangle_right.png", "menuButton/next_triangle_left.png"}) {
        auto found = withPicture(atlas, arrow);
        ASSERT_FALSE(found.empty()) << arrow;
        EXPECT_GE(sltest::screenBox(found.front()).size.width, 30) << arrow;
    }
}

TEST_F(LevelSelectTest, AFreshTopicOpensOnPageOneWithOnlyLevelOne) {
    openAtlas();
    EXPECT_EQ(atlas->getCurrentPage(), 1);
    EXPECT_EQ(touchable(), std::vector<int>{1});
    EXPECT_EQ(locks(), 11u);
    EXPECT_EQ(atlas->getStageTitle()->getDumpPicture(), "levelSelect/list_map_2.png");
    EXPECT_EQ(
        atlas->getCardsLayer()->getChildByTag(LevelSelect::kTagStageNumeral)->getDumpPicture(),
        "Num/rome/1.png");
    EXPECT_EQ(atlas->getCardsLayer()->getChildByTag(LevelSelect::kTagStarTotal)->getDumpText(),
              "0/36");
    EXPECT_EQ(card(1)->getDumpPicture(), "eatSnakeImg/snakeNodeFiles51.png");
    // A locked card ignores touches: no hand, no panel.
    tap(engine::Vec2(atlas->getGrid().cellWidth * 1.5f, 597));
    // The tap at 1.5 cell widths falls in the middle of the second column, where every card is
    // still locked on a fresh topic.
    EXPECT_EQ(atlas->getChildByTag(LevelSelect::kTagPointer), nullptr);
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(LevelSelectTest, FrontierThirteenOpensPageTwoWithLevelThirteenUnlocked) {
    // Only the frontier is stored, with no wins. Page (13 - 1) / 12 + 1 = 2 therefore follows from
    // the frontier alone.
    store().setInt("LevelStart_1_1", 13);
    openAtlas();
    EXPECT_EQ(atlas->getCurrentPage(), 2);
    EXPECT_EQ(touchable(), std::vector<int>{13});
    EXPECT_EQ(locks(), 11u);
    EXPECT_EQ(atlas->getStageTitle()->getDumpPicture(), "levelSelect/list_map_6.png");
    auto numbers = ofClass(card(13), "Label");
    ASSERT_EQ(numbers.size(), 1u);
    // Cards are numbered within their stage, so level 13 reads 1.
    EXPECT_EQ(numbers.front()->getDumpText(), "1");
    EXPECT_EQ(card(13)->getDumpPicture(), "eatSnakeImg/snakeNodeFiles52.png");
}

TEST_F(LevelSelectTest, WonCardsAndTheFrontierAreTheTouchableOnes) {
    finish(1, 2);
    finish(1, 7);
    // Levels 1 and 3 lie below the frontier but were never won, so they stay locked. Three open
    // cards out of 12 leave 9 locks.
    store().setInt("LevelStart_1_1", 4);
    openAtlas();
    EXPECT_EQ(touchable(), (std::vector<int>{2, 4, 7}));
    EXPECT_EQ(locks(), 9u);
}

struct PageSoundCase {
    const char* name;
    bool sound;
};
using PageSoundTest = sltest::WithCases<LevelSelectTest, PageSoundCase>;

TEST_P(PageSoundTest, PagesRunRoundAndSoundOnlyWithSoundOn) {
    const bool sound = GetParam().sound;
    store().setBool("soundEffect", sound);
    // Frontier 40 is on page (40 - 1) / 12 + 1 = 4, the last one, so the next step has to wrap
    // round to page 1.
    store().setInt("LevelStart_1_1", 40);
    openAtlas();
    ASSERT_EQ(atlas->getCurrentPage(), 4);
    next();
    EXPECT_EQ(atlas->getCurrentPage(), 1);
    EXPECT_EQ(atlas->getStageTitle()->getDumpPicture(), "levelSelect/list_map_2.png");
    // Page 1 has neither wins nor the frontier, so nothing on it can be touched.
    EXPECT_EQ(touchable(), std::vector<int>{});
    previous();
    EXPECT_EQ(atlas->getCurrentPage(), 4);
    EXPECT_EQ(touchable(), std::vector<int>{40});
    previous();
    EXPECT_EQ(atlas->getCurrentPage(), 3);
    // One effect for each of the three page turns, wrapping ones included; opening the atlas adds
    // none.
    EXPECT_EQ(countEffects("ResAudio/eff_level.wav"), sound ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Sound, PageSoundTest,
                         ::testing::Values(PageSoundCase{"On", true}, PageSoundCase{"Off", false}),
                         sltest::caseName);

// The drags start from page 2, where frontier 20 opens the atlas. A drag to the right goes back a
// page and one to the left goes on.
struct DragCase {
    const char* name;
    engine::Vec2 delta;
    int page;
};
using PageDragTest = sltest::WithCases<LevelSelectTest, DragCase>;

TEST_P(PageDragTest, OnlyADragOfMoreThanFiftyTurnsThePage) {
    const DragCase& c = GetParam();
    store().setInt("LevelStart_1_1", 20);
    openAtlas();
    // From a gap between cards, so no card is touched.
    const engine::Vec2 from(atlas->getGrid().cellWidth * 2, 300);
    // The limit is strict: 51 turns the page and 50 does not. The drag of (40, -90) is about 98
    // long, yet it stays because its sideways part is only 40.
    drag(from, from + c.delta);
    EXPECT_EQ(atlas->getCurrentPage(), c.page);
}

INSTANTIATE_TEST_SUITE_P(Drags, PageDragTest,
                         ::testing::Values(DragCase{"FiftyOneRightTurnsBack", {51, 0}, 1},
                                           DragCase{"SixtyLeftTurnsOn", {-60, 0}, 3},
                                           DragCase{"ExactlyFiftyStays", {50, 0}, 2},
                                           DragCase{"MainlyVerticalStays", {40, -90}, 2}),
                         sltest::caseName);

TEST_F(LevelSelectTest, ATapOpensTheCardsPanelAndMarksTheCardSeen) {
    wonUpTo(3);
    openAtlas();
    // True means that the start button would play the frontier; choosing a card turns it off until
    // the panel closes.
    ASSERT_TRUE(atlas->isStartLast());
    tapNode(card(2));
    LevelInfoLayer* info = panel();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getLocalZOrder(), LevelSelect::kZInfoLayer);
    EXPECT_EQ(info->getID(), 2);
    EXPECT_EQ(atlas->getChosenLevel(), 2);
    EXPECT_FALSE(atlas->isStartLast());
    EXPECT_TRUE(store().getBool("level_2_checked", false));
    // Only the tapped card is marked as seen, not the other won ones.
    EXPECT_FALSE(store().getBool("level_3_checked", false));
    EXPECT_EQ(countEffects("ResAudio/eff_get.mp3"), 1);
    // The panel swallows the next touch, even one over a card, and closes.
    tapNode(card(3));
    seconds(0.1);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(atlas->isStartLast());
    // Card 3 lay under the closing touch, so an unset mark proves that the touch never reached it.
    EXPECT_FALSE(store().getBool("level_3_checked", false));
}

TEST_F(LevelSelectTest, StartWithoutACardPlaysTheFrontier) {
    screens::prepareCatalogs();
    wonUpTo(2);
    // Fixes the random draws in advance, so that the run does not depend on chance.
    scriptDraws({5});
    openAtlas();
    start();
    frames(1);
    // Levels 1 and 2 are won, so the frontier to be played is 3.
    EXPECT_EQ(store().getInt("play_level_num", 0), 3);
    // The level scene has read and cleared the hand-over flag.
    EXPECT_FALSE(store().getBool("isFromLastLevel", true));
    EXPECT_EQ(screenAfterChange(), "EatSnakeScene");
}

TEST_F(LevelSelectTest, StartWithAPanelOpenPlaysTheChosenCard) {
    screens::prepareCatalogs();
    // The frontier is 7, so a start that ignored the open panel would play 7 instead of 2.
    wonUpTo(6);
    scriptDraws({5});
    openAtlas();
    tapNode(card(2));
    ASSERT_NE(panel(), nullptr);
    // The start button lies above the panel.
    start();
    frames(1);
    EXPECT_EQ(session.gameLevelNum, 2);
    EXPECT_EQ(store().getInt("play_level_num", 0), 2);
    // A chosen card is handed over under a different flag from the frontier's. The default of true
    // means that only a stored false passes.
    EXPECT_FALSE(store().getBool("isFromLevelSel", true));
    EXPECT_EQ(screenAfterChange(), "EatSnakeScene");
}

// In these cases a draw of 0 makes a reward level and 5 does not. The field checked says whether
// the level is recorded as having had its check, whatever came of it.
struct RewardCase {
    const char* name;
    int chosen;
    int32_t draw;
    bool checked;
    bool reward;
};

// Takes its parameter straight from gtest. The case names are sentences with spaces, which gtest
// does not accept as test names, so the suite is instantiated without a name function.
class RewardLevelTest : public LevelSelectTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardLevelTest, TheRewardLevelCheck) {
    const RewardCase& c = GetParam();
    screens::prepareCatalogs();
    wonUpTo(6);
    // The atlas's ticker takes the first draw, the reward check the next.
    scriptDraws({c.draw, c.draw});
    openAtlas();
    tapNode(card(c.chosen));
    start();
    const std::string key = keys::checkedRewardLevel(kGameSnake, 1, 1, c.chosen);
    // No frame runs between start() and these checks, so the reward decision is made within the
    // button press. The atlas is read here, before screenAfterChange() moves on to the next
    // screen.
    EXPECT_EQ(store().getBool(key, false), c.checked);
    EXPECT_EQ(atlas->getKit()->rewardLevelStarted(), c.reward);
    EXPECT_EQ(store().getBool(keys::addRewardLevel(kGameSnake, 1, 1, c.chosen), false), c.reward);
    // A reward level goes to the bonus screen instead of the level.
    const std::string screen = screenAfterChange();
    EXPECT_EQ(screen == "EatSnakeScene", !c.reward) << screen;
    // The comparison above would accept any screen but the level for a reward, so staying on the
    // atlas is ruled out separately.
    EXPECT_NE(screen, "LevelSelect");
}

// Level 3 gets the winning draw of 0 and still earns nothing, which shows that the check is
// skipped rather than lost.
INSTANTIATE_TEST_SUITE_P(
    Cards, RewardLevelTest,
    ::testing::Values(RewardCase{"level 3 of page 1 is never checked", 3, 0, false, false},
                      RewardCase{"level 5 checked, no reward", 5, 5, true, false},
                      RewardCase{"level 5 checked, reward level", 5, 0, true, true}));

TEST_F(LevelSelectTest, ThePointerHandFollowsTouchedCardsOneMoveAtATime) {
    wonUpTo(5);
    openAtlas();
    touchDown(2);
    engine::Node* hand = atlas->getChildByTag(LevelSelect::kTagPointer);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getDumpPicture(), "levelSelect/navi_finger.png");
    EXPECT_EQ(hand->getLocalZOrder(), LevelSelect::kZPointer);
    seconds(0.3);
    // The lower-right corner of level 2's cell (column 1, row 0).
    const float belowRow0 = director->getVisibleSize().height - director->getWinSize().height / 5 -
                            atlas->getGrid().cellHeight;
    // Columns count from 0, so the right edge of column 1 is two cell widths from the left.
    EXPECT_NEAR(hand->getPositionX(), atlas->getGrid().cellWidth * 2, 0.01);
    EXPECT_NEAR(hand->getPositionY(), belowRow0, 0.01);

    // Two touches in one frame: the second waits for the first move to end.
    touchDown(3);
    touchDown(6);
    // The move to card 3 is already running and only the one to card 6 waits.
    EXPECT_EQ(atlas->getWaitingPointerMoves(), 1u);
    EXPECT_EQ(atlas->getChildByTag(LevelSelect::kTagPointer), hand);  // one hand only
    // Long enough for both moves, one after the other, so the hand ends at card 6.
    seconds(0.5);
    EXPECT_EQ(atlas->getWaitingPointerMoves(), 0u);
    EXPECT_NEAR(hand->getPositionX(), atlas->getGrid().cellWidth * 2,
                0.01);  // level 6: column 1, row 1
    EXPECT_NEAR(hand->getPositionY(), belowRow0 - atlas->getGrid().cellHeight, 0.01);
}

TEST_F(LevelSelectTest, MovesStillQueuedAtAPageChangeGoWithTheHand) {
    wonUpTo(5);
    openAtlas();
    touchDown(2);
    touchDown(3);
    touchDown(4);
    // Of the three touches, the first is being carried out and two wait.
    ASSERT_EQ(atlas->getWaitingPointerMoves(), 2u);
    next();
    EXPECT_EQ(atlas->getChildByTag(LevelSelect::kTagPointer), nullptr);
    EXPECT_EQ(atlas->getWaitingPointerMoves(), 0u);
    // Gives a move that had survived the page change time to run and bring the hand back.
    seconds(1.0);
    EXPECT_EQ(atlas->getChildByTag(LevelSelect::kTagPointer), nullptr);
    // Back on the first page, the next card touch brings a new hand.
    previous();
    touchDown(1);
    EXPECT_NE(atlas->getChildByTag(LevelSelect::kTagPointer), nullptr);
}

TEST_F(LevelSelectTest, AStoredTopicOutOfRangeReadsAsTopicOne) {
    store().setInt("TopicID", 9);
    // The wins go to topic 1, the topic that the stored 9 falls back to. They put the frontier at
    // 14, on page 2.
    wonUpTo(13);
    openAtlas();
    EXPECT_EQ(atlas->getTopic(), 1);
    EXPECT_EQ(atlas->getCurrentPage(), 2);
    EXPECT_EQ(card(14)->getDumpPicture(), "eatSnakeImg/snakeNodeFiles52.png");
    tapNode(card(14));
    ASSERT_NE(panel(), nullptr);
    // The panel works out the topic for its picture too, and must arrive at the same one as the
    // card.
    EXPECT_EQ(panel()
                  ->getChildByTag(LevelInfoLayer::kTagPanel)
                  ->getChildByTag(LevelInfoLayer::kTagPicture)
                  ->getDumpPicture(),
              "eatSnakeImg/snakeNodeFiles52.png");
}

TEST_F(LevelSelectTest, EscapeClosesThePanelAndEnterStartsTheLevel) {
    screens::prepareCatalogs();
    wonUpTo(2);
    scriptDraws({5});
    openAtlas();
    tapNode(card(1));
    ASSERT_NE(panel(), nullptr);
    // With a panel open, Escape only closes it and the atlas stays. No frame is needed before the
    // next check.
    releaseKey(engine::KeyCode::Escape);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(atlas->isStartLast());
    releaseKey(engine::KeyCode::Enter);
    frames(1);
    // Closing the panel drops the choice of card 1, so Enter plays frontier 3.
    EXPECT_EQ(store().getInt("play_level_num", 0), 3);
}

TEST_F(LevelSelectTest, TheBackKeyReturnsToTopicSelection) {
    screens::prepareCatalogs();
    openAtlas();
    // With no panel open, the back key leaves the atlas.
    releaseKey(engine::KeyCode::Back);
    EXPECT_EQ(screenAfterChange(), "SelectTopic");
}

TEST_F(LevelSelectTest, TheReturnButtonReturnsToTopicSelection) {
    screens::prepareCatalogs();
    openAtlas();
    auto* menu = atlas->getChildByTag(LevelSelect::kTagReturnMenu);
    ASSERT_NE(menu, nullptr);
    // The tagged node is the menu; the button to hit is its first child.
    tapNode(menu->getChildren().front().get());
    EXPECT_EQ(screenAfterChange(), "SelectTopic");
    EXPECT_GE(countEffects("ResAudio/eff_level.wav"), 1);
}

TEST_F(LevelSelectTest, TheDumpNamesTheScreensCardsAndPanel) {
    // 37 seconds left show as 100 - 37 = "63s" in the panel.
    store().setInt("levelTime1_1_1_1", 37);
    openAtlas();
    // Opening the panel before the dump puts the atlas, its cards and the panel into one text.
    tapNode(card(1));
    const std::string json = game::app::dumpNode(*scene);
    for (const char* part :
         {"\"class\":\"LevelSelect\"", "\"class\":\"LevelCard\"", "\"class\":\"LevelInfoLayer\"",
          "\"picture\":\"eatSnakeImg/snakeNodeFiles51.png\"",
          "\"picture\":\"levelSelect/star.png\"", "\"text\":\"1-1\"", "\"text\":\"63s\"",
          "\"text\":\"0/36\""})
        EXPECT_NE(json.find(part), std::string::npos) << part;

    // The topic screen gets a dump of its own; the atlas's is already held in a string.
    openTopics();
    const std::string topicsJson = game::app::dumpNode(*scene);
    for (const char* part : {"\"class\":\"SelectTopic\"", "\"text\":\"--/48\"",
                             "\"picture\":\"eatSnakeImg/spHead1_1.png\""})
        EXPECT_NE(topicsJson.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace game::testing
