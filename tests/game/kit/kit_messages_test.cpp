// Tips, the news ticker, the yes/no notice, the in-game buttons and the back key, through a kit.
#include <cmath>
#include <string>

#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "game/shell/navigation.h"
#include "game/shell/text_tables.h"
#include "tests/game/kit/kit_fixture.h"

namespace game::testing {
namespace {

using T = TorvinFunc;

// Puts the kit in a headless scene and checks what the player meets there, from short messages to
// the quit and pause keys. A test sets the store first, calls the kit, lets time pass with frames
// or seconds, then reads the node tree, the store or the log. Notice answers go through press,
// which finds the menu item by its picture with button and activates it without a touch. Expected
// texts come from a separate TextTables over the same store, so they follow the language setting
// as the kit does. Values that a kit call reads must be stored before that call.
class KitMessagesTest : public KitTest {
  protected:
    // A failed cast and a missing child both give null, and the placeholder then keeps "no tip at
    // all" apart from a tip with an empty text, a difference the missing key test relies on.
    std::string tipText() const {
        auto* label = dynamic_cast<engine::Label*>(kit->getChildByTag(T::kTagTip));
        return label ? label->getString() : "<no tip>";
    }
    std::string tableText(const std::string& file, const std::string& key) {
        return tables.text(store(), file, key);
    }
    // Presses a notice button and lets its swell play.
    void press(const std::string& picture) {
        engine::MenuItem* item = button(picture);
        // ASSERT leaves just this helper, not the test that called it, so without the button the
        // caller goes on to its own checks.
        ASSERT_NE(item, nullptr);
        item->activate();
        // The wait has to outlast the closing of the notice as well, since callers look for an
        // empty board straight after press.
        seconds(0.25);
    }
    // The button showing a picture (its normal and pressed images are the same one).
    engine::MenuItem* button(const std::string& picture) const {
        engine::MenuItem* item = nullptr;
        // An item with both images in the tree gives two hits with one parent. The first hit
        // accepts any menu item; each later one must have that same parent, so a picture used by
        // two buttons fails here.
        for (engine::Node* n : find(picture)) {
            auto* parent = dynamic_cast<engine::MenuItem*>(n->getParent());
            // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a
            // value.
            EXPECT_TRUE(parent && (!item || item == parent)) << picture;
            item = parent;
        }
        // Null when the picture is nowhere in the scene; callers must test for it before they
        // activate the item.
        return item;
    }
    TextTables tables;
};

// One answer of yes: the amount held before, the price, the amount left afterwards, whether the
// purchase counts, and the key of the tip in showTip.plist.
struct NoticeCase {
    int held, cost, left;
    bool accepted;
    const char* tip;
};
using NoticeTest = sltest::WithCases<KitMessagesTest, NoticeCase>;

// The comparison is strict: holding exactly the price is refused, so a paid notice leaves at least
// 1.
TEST_P(NoticeTest, TheNoticePaysOnlyWithMoreThanTheCost) {
    const NoticeCase& c = GetParam();
    store().setInt(keys::res(1, 1), c.held);
    kit->secondNotice("secondNotice_1", c.cost, kGameSnake, 1);
    ASSERT_TRUE(kit->notice().open);
    EXPECT_EQ(find("secondNotice/msg_bg2.png").size(), 1u);
    press("secondNotice/yesImg.png");
    // The default of -1 tells a missing key from a stored 0, which is the expected amount in the
    // case with nothing held.
    EXPECT_EQ(store().getInt(keys::res(1, 1), -1), c.left);
    // The kit's own figure must agree with the store after the answer, whether or not anything was
    // spent.
    EXPECT_EQ(kit->heldAmount(1), c.left);
    EXPECT_EQ(kit->notice().accepted, c.accepted);
    EXPECT_EQ(tipText(), tableText("showTip.plist", c.tip));
    // The board closes on a refusal too; the player has to open a new notice to try again.
    EXPECT_TRUE(find("secondNotice/msg_bg2.png").empty());
}

// The cases stand around the limit for a price of 100: 100 held is refused and stays 100, 101 pays
// and leaves 101 - 100 = 1, and 0 is refused without going negative.
INSTANTIATE_TEST_SUITE_P(
    Amounts, NoticeTest,
    ::testing::Values(NoticeCase{100, 100, 100, false, "secondNotice_1_yes_noMoney"},
                      NoticeCase{101, 100, 1, true, "secondNotice_1_yes"},
                      NoticeCase{0, 100, 0, false, "secondNotice_1_yes_noMoney"}));

// With 5000 held the price of 100 could be paid, so an unchanged amount is due to the answer and
// not to a lack of money.
TEST_F(KitMessagesTest, NoClosesTheNoticeAndSpendsNothing) {
    store().setInt(keys::res(1, 1), 5000);
    kit->secondNotice("secondNotice_1", 100, kGameSnake, 1);
    // The board is scaled to 80% of the screen width: with W at 320 and a board 512 wide, 256 /
    // 512 is logged as 0.500000. The text is compared digit for digit, so the sum is done in float
    // here. It must come before press, which takes the board away.
    EXPECT_TRUE(logged("scaleRate===" +
                       std::to_string(0.8f * W / kit->noticeBoardNode()->getContentSize().width)));
    press("secondNotice/noImg.png");
    EXPECT_TRUE(find("secondNotice/msg_bg2.png").empty());
    EXPECT_EQ(store().getInt(keys::res(1, 1), 0), 5000);
    EXPECT_FALSE(kit->notice().accepted);
}

// The item is activated twice with no frame between, as a fast double press would do. 1000 covers
// two payments, so a second one would show as 800 instead of 900.
TEST_F(KitMessagesTest, TheNoticeSpendsAtMostOncePerAnswer) {
    store().setInt(keys::res(1, 1), 1000);
    kit->secondNotice("secondNotice_1", 100, kGameSnake, 1);
    engine::MenuItem* item = button("secondNotice/yesImg.png");
    ASSERT_NE(item, nullptr);
    item->activate();
    item->activate();
    seconds(0.5);
    EXPECT_EQ(store().getInt(keys::res(1, 1), 0), 900);
}

// The board's label is found by its text among the direct children, so the test does not depend on
// the order in which the board is built.
TEST_F(KitMessagesTest, TheNoticeShowsItsTableText) {
    kit->secondNotice("secondNotice_1", 100, kGameSnake, 1);
    bool shown = false;
    for (const auto& c : kit->noticeBoardNode()->getChildren())
        if (auto* l = dynamic_cast<engine::Label*>(c.get()))
            shown |= l->getString() == tableText("secondNotice.plist", "secondNotice_1");
    EXPECT_TRUE(shown);
}

// A bad index is dropped with a log line, and reads outside the range give zero values. The limits
// differ: earned amounts take 0 to 9, table cells 1 to 19.
TEST_F(KitMessagesTest, OutOfRangeIndicesDoNothingAndLog) {
    kit->secondNotice("secondNotice_1", 1, kGameSnake, 10);
    EXPECT_FALSE(kit->notice().open);
    kit->setEarnedAmount(10, 5);
    EXPECT_EQ(kit->earnedAmount(10), 0);
    kit->setEarnedAmount(-1, 3);
    EXPECT_TRUE(logged("earnedRes[10] is out of range 0..9: ignored"));
    EXPECT_TRUE(logged("earnedRes[-1] is out of range 0..9: ignored"));
    EXPECT_EQ(kit->table().cells[0], engine::Vec2(0, 0));
    EXPECT_TRUE(logged("tableCells[0] is out of range 1..19: ignored"));
    // Counted before the three refused calls: a refusal has to come before any node is added, or
    // half a table would stay on the screen.
    size_t before = kit->getChildrenCount();
    kit->addTableItem(20);
    kit->tableW(20, 100, 1, engine::Vec2(), "eatSnakeImg/res");
    kit->showScoreWithUserDefault(5, 10, kGameSnake, 1, 1, 1, T::sideMiddle, false, false,
                                  "eatSnakeImg/res");
    EXPECT_EQ(kit->getChildrenCount(), before);
    // From index 0 five kinds do fit.
    kit->showScoreWithUserDefault(5, 10, kGameSnake, 1, 1, 1, T::sideMiddle, false, true,
                                  "eatSnakeImg/res");
    // The five labels take consecutive tags, from kTagResLabelBase to kTagResLabelBase + 4.
    for (int i = 0; i < 5; ++i) EXPECT_NE(kit->getChildByTag(T::kTagResLabelBase + i), nullptr);
}

// A missing key still makes a tip, with an empty text, and that tip goes away like any other. Two
// calls with the same key log one line, so a repeated tip cannot flood the log.
TEST_F(KitMessagesTest, AMissingTextKeyShowsNothingAndLogsOnce) {
    kit->showTip("noSuchTip", 100, engine::Vec2(W / 2, 30));
    kit->showTip("noSuchTip", 100, engine::Vec2(W / 2, 30));
    EXPECT_EQ(tipText(), "");
    EXPECT_EQ(countLogged("text key \"noSuchTip\" is missing from plist/eng/showTip.plist"), 1);
    seconds(2);
    // Counts by tag, since both empty tips have to be gone and a single lookup would not tell how
    // many remain.
    EXPECT_EQ(childrenWithTag(T::kTagTip), 0);
}

TEST_F(KitMessagesTest, ATipRisesFadesAndRemovesItself) {
    kit->showTip("LevelMax", 200, engine::Vec2(100, 30));
    auto* tip = kit->getChildByTag(T::kTagTip);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getLocalZOrder(), 333335);
    EXPECT_FLOAT_EQ(tip->getGlobalZOrder(), 10);
    EXPECT_EQ(tip->getColor(), engine::Color3B::YELLOW);
    // The second argument of showTip is the width on screen: the label is scaled to it whatever
    // the length of its text.
    EXPECT_NEAR(tip->getBoundingBox().size.width, 200, 0.5);
    // From y 30 the tip has climbed 32 units by 0.6 s, and by 1.3 s it is gone. The tip pointer is
    // dead from then on, so the last check looks the tag up again.
    seconds(0.6);
    EXPECT_NEAR(tip->getPositionY(), 62, 0.01);
    seconds(0.7);
    EXPECT_EQ(kit->getChildByTag(T::kTagTip), nullptr);
}

// Three pictures of width 40 make a row of 120 around x 200, from 140 to 260. The later pictures
// are children of the first, so they move and vanish with it.
TEST_F(KitMessagesTest, PictureTipsStandInOneRowCentredOnThePoint) {
    kit->showTipImg(3, "eatSnakeImg/res1.png", "eatSnakeImg/num_Up.png", "eatSnakeImg/res2.png", "",
                    40, engine::Vec2(200, 100));
    auto* first = kit->getChildByTag(T::kTagTipImg);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->getChildrenCount(), 2u);
    EXPECT_FLOAT_EQ(first->convertToWorldSpace(engine::Vec2(0, 0)).x, 200 - 1.5f * 40);
    for (int k = 0; k < 2; ++k) {
        engine::Node* next = first->getChildren()[size_t(k)];
        engine::Rect box = next->getBoundingBox();
        // A child's box is in the units of the first picture, so the parent's scale has to be
        // applied to get the 40 seen on screen.
        EXPECT_NEAR(box.size.width * first->getScaleX(), 40, 0.01);
        // Left edges in world space: 180 for k = 0 and 220 for k = 1, each where the picture
        // before it ends.
        EXPECT_NEAR(first->convertToWorldSpace(box.origin).x, 200 - 1.5f * 40 + 40 * (k + 1), 0.01);
    }
    // Three times the first picture's own width, taken through its scale, must reach the right end
    // of the row at 260.
    EXPECT_NEAR(first->convertToWorldSpace(engine::Vec2(first->getContentSize().width * 3, 0)).x,
                200 + 1.5f * 40, 0.01);
    seconds(3.1);
    EXPECT_EQ(kit->getChildByTag(T::kTagTipImg), nullptr);
}

// The count is 1, so the null stands in a place that would not be drawn, yet the whole tip is
// dropped and no first picture is left behind.
TEST_F(KitMessagesTest, ANullPictureCancelsTheTip) {
    size_t before = kit->getChildrenCount();
    kit->showTipImg(1, "eatSnakeImg/res1.png", nullptr, "", "", 40, engine::Vec2(200, 100));
    EXPECT_EQ(kit->getChildrenCount(), before);
}

// Both tips share one tag, so the survivor is told by its pointer. At 1.7 s the first is over
// while the second, 1.2 s old, still stands; at 2.2 s the second is gone too.
TEST_F(KitMessagesTest, OverlappingTipsGoOldestFirst) {
    kit->showTipImgNum("ChargeMoney/money_2.png", 1000, engine::Vec2(100, 100), 50);
    seconds(0.5);
    kit->showTipImgNum("ChargeMoney/money_2.png", 2000, engine::Vec2(100, 100), 50);
    // Taken right after the call, while the newest child is still the last one.
    auto* second = kit->getChildren().back().get();
    seconds(1.2);  // the first one's time is up
    ASSERT_EQ(childrenWithTag(T::kTagTipImgNum), 1);
    EXPECT_EQ(kit->getChildByTag(T::kTagTipImgNum), second);
    auto* digits = dynamic_cast<engine::Label*>(second->getChildren()[0].get());
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getString(), "2000");
    seconds(0.5);
    EXPECT_EQ(childrenWithTag(T::kTagTipImgNum), 0);
}

TEST_F(KitMessagesTest, TheTickerTextLeavesTheScreenBeforeTheNextOne) {
    kit->addScrollingText(100);
    ASSERT_NE(kit->ticker().line, nullptr);
    ASSERT_NE(kit->ticker().bar, nullptr);
    // The text starts beyond the right edge, so the bar behind it is still hidden.
    EXPECT_FALSE(kit->ticker().bar->isVisible());
    std::string first = kit->ticker().line->getString();
    EXPECT_FALSE(first.empty());
    int changes = 0;
    // 50 units a second: run until the text has changed three times.
    for (int step = 0; step < 60 * 400 && changes < 3; ++step) {
        float xBefore = kit->ticker().line->getPositionX();
        // Read before the frame, because the next text may have another width and the old one is
        // needed to judge whether it had left.
        float halfBefore = kit->ticker().line->getBoundingBox().size.width / 2;
        frames(1);
        float x = kit->ticker().line->getPositionX();
        float half = kit->ticker().line->getBoundingBox().size.width / 2;
        // The text moves left, so a larger x means a new one has started. The slack of 1 covers
        // the last frame's step: a text 200 wide last seen at -99.4 gives trunc(-100.4) = -100,
        // which meets -100.
        if (x > xBefore) {
            // The previous text had wholly left over the left edge; the next starts off the right.
            EXPECT_LE(std::trunc(xBefore - 1), -halfBefore);
            EXPECT_GE(x, W + half - 1);
            ++changes;
        }
        // The bar shows exactly while some of the text is inside the screen; a text that just
        // touches an edge counts as outside.
        bool onScreen = x - half < W && x + half > 0;
        EXPECT_EQ(kit->ticker().bar->isVisible(), onScreen) << "x " << x;
    }
    EXPECT_EQ(changes, 3);
}

// Which text comes up is not fixed, so any of the 28 numbered keys is accepted. There is no line
// before the first addScrollingText call.
TEST_F(KitMessagesTest, TheTickerShowsOneOfItsTableTexts) {
    EXPECT_EQ(kit->ticker().line, nullptr);
    kit->addScrollingText(100);
    ASSERT_NE(kit->ticker().line, nullptr);
    bool known = false;
    for (int n = 1; n <= 28; ++n)
        known |= tableText("scrollingText.plist", "ScrollingText_" + std::to_string(n)) ==
                 kit->ticker().line->getString();
    EXPECT_TRUE(known);
}

TEST_F(KitMessagesTest, TwoBackPressesWithinThreeSecondsQuit) {
    // Called twice on purpose: with two listeners a single release would count as both presses and
    // quit at once.
    kit->addMobileExit();
    kit->addMobileExit();  // one listener only
    releaseKey(engine::KeyCode::Back);
    EXPECT_EQ(find("exitImg/exit_eng.png").size(), 1u);
    EXPECT_FALSE(director->isEnding());
    seconds(1);
    releaseKey(engine::KeyCode::Back);
    EXPECT_TRUE(director->isEnding());
}

// After 5 s the first press has lapsed, so Backspace starts over and shows the tip again instead
// of quitting. Enter, one second later, is accepted as the confirming press.
TEST_F(KitMessagesTest, TwoBackPressesFiveSecondsApartShowTheTipTwice) {
    kit->addMobileExit();
    releaseKey(engine::KeyCode::Escape);
    seconds(5);
    EXPECT_TRUE(find("exitImg/exit_eng.png").empty());
    releaseKey(engine::KeyCode::Backspace);
    EXPECT_FALSE(director->isEnding());
    EXPECT_EQ(find("exitImg/exit_eng.png").size(), 1u);
    seconds(1);
    releaseKey(engine::KeyCode::Enter);
    EXPECT_TRUE(director->isEnding());
}

TEST_F(KitMessagesTest, AnyFirstKeyArmsTheExitButOnlyBackKeysQuit) {
    store().setBool(keys::kIsEng, false);
    kit->addMobileExit();
    releaseKey(engine::KeyCode::Menu);
    EXPECT_EQ(find("exitImg/exit_chn.png").size(), 1u);
    // No time passes between the two releases, so it is the key, not a lapsed wait, that keeps the
    // game running.
    releaseKey(engine::KeyCode::Menu);
    EXPECT_FALSE(director->isEnding());
}

TEST_F(KitMessagesTest, TheBackKeyPopsAPushedScreenOnce) {
    // The level runs; the pause screen with its kit is pushed over it.
    auto pause = engine::Scene::create();
    auto pauseScreen = KitScreen::create(context());
    pause->addChild(pauseScreen);
    director->pushScene(pause);
    // The pushed scene takes over on a frame; the key is sent after that, so it meets the pause
    // screen.
    frames(1);
    ASSERT_EQ(director->getSceneStackSize(), 2u);
    pauseScreen->kit->addMobilePopScene();
    // Both releases come before the next frame, while the pop is still under way. A second pop
    // would take the level's scene off the stack as well.
    releaseKey(engine::KeyCode::Back);
    releaseKey(engine::KeyCode::Back);
    frames(2);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_EQ(director->getRunningScene(), scene.get());
}

// Each button is a tenth of the screen wide with its centre a twentieth from the edges: at W = 320
// the pause button has x 304 and width 32, so it ends exactly at 320.
TEST_F(KitMessagesTest, InGameButtonsSitInTheTopCorners) {
    kit->inGameMenu(kGameSnake);
    EXPECT_EQ(kit->menuGame(), kGameSnake);
    auto* menu = kit->getChildByTag(T::kTagInGameMenu);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLocalZOrder(), T::kTagInGameMenu);
    auto pause = find("menuButton/pause_button_n.png");
    ASSERT_EQ(pause.size(), 1u);
    engine::Node* item = pause[0]->getParent();
    EXPECT_FLOAT_EQ(item->getPositionX(), W - W / 20);
    EXPECT_FLOAT_EQ(item->getPositionY(), H - W / 20);
    EXPECT_NEAR(item->getBoundingBox().size.width, W / 10, 0.01);
    EXPECT_EQ(item->getOpacity(), 128);
    EXPECT_EQ(find("menuButton/return.png").size(), 1u);
}

// Records what the kit asked of navigation instead of changing the screen.
class RecordingNavigation : public Navigation {
  public:
    // The game's number goes into the entry, so kGameSnake is noted as "self 1".
    void goToSelfScene(GameID id) override { asked.push_back("self " + std::to_string(id)); }
    void goToBackScene(GameID id) override { asked.push_back("back " + std::to_string(id)); }
    void goToPauseScene(GameID id) override { asked.push_back("pause " + std::to_string(id)); }
    void goBonusLevelLoadingScene() override { asked.push_back("bonus"); }
    void goGameEatSnakeScene() override { asked.push_back("level"); }
    std::vector<std::string> asked;
};

TEST_F(KitMessagesTest, InGameButtonsAskNavigationForTheirScreens) {
    // The recorder lives on the stack while navigation holds a bare pointer to it, so it has to be
    // taken out again before the test returns.
    RecordingNavigation recorder;
    setNavigation(&recorder);
    kit->inGameMenu(kGameSnake);
    tap(find("menuButton/pause_button_n.png")[0]->getParent()->convertToWorldSpaceAR({}));
    // Lets the first button finish its press before the second tap; the order of the entries
    // depends on it.
    seconds(0.5);
    tap(find("menuButton/return.png")[0]->getParent()->convertToWorldSpaceAR({}));
    seconds(0.5);
    setNavigation(nullptr);
    EXPECT_EQ(recorder.asked, (std::vector<std::string>{"pause 1", "back 1"}));
    // Nothing reached the real navigation: the screen is the same.
    seconds(1.5);
    EXPECT_EQ(director->getRunningScene(), scene.get());
}

// The language is looked up on each call, so a change in the store takes effect on a kit that
// already exists.
TEST_F(KitMessagesTest, ReadPlistFollowsTheLanguage) {
    EXPECT_EQ(kit->readPlist("showTip.plist"), "plist/eng/showTip.plist");
    store().setBool(keys::kIsEng, false);
    EXPECT_EQ(kit->readPlist("showTip.plist"), "plist/chn/showTip.plist");
    kit->showTip("LevelMax", 100, engine::Vec2(50, 50));
    EXPECT_EQ(tipText(), tableText("showTip.plist", "LevelMax"));
    // Guards the check above, which would also hold if the kit and the tables both fell back to
    // English.
    EXPECT_NE(tipText(), "Max level!");
}

// The three messages start together. At 1.5 s the one with a period of 3 s is at its faintest, and
// at 4.2 s the plain one has removed itself while the endless one is still in the tree.
TEST_F(KitMessagesTest, BlinkMessagesGoAndForeverOnesStay) {
    kit->showBlinkMessage(T::msgPicture, "eatSnakeImg/stage_face_title_boss.png", 240,
                          engine::Vec2(W / 2, H / 2));
    kit->showBlinkMessageForever(T::msgPicture, "OverLayer/goontextE.png", 200, 3.0f,
                                 engine::Vec2(W / 2, 50));
    kit->showBlinkMessageForever(T::msgText, "BonusStr_1", 200, 1.0f, engine::Vec2(W / 2, 80));
    auto boss = find("eatSnakeImg/stage_face_title_boss.png");
    ASSERT_EQ(boss.size(), 1u);
    EXPECT_NEAR(boss[0]->getBoundingBox().size.width, 240, 0.5);
    EXPECT_FLOAT_EQ(boss[0]->getGlobalZOrder(), 5);
    seconds(1.5);  // half the period of the first forever message: faded out
    ASSERT_EQ(find("OverLayer/goontextE.png").size(), 1u);
    EXPECT_LT(find("OverLayer/goontextE.png")[0]->getOpacity(), 10);
    seconds(2.7);
    EXPECT_TRUE(find("eatSnakeImg/stage_face_title_boss.png").empty());
    EXPECT_EQ(find("OverLayer/goontextE.png").size(), 1u);
}

}  // namespace
}  // namespace game::testing
