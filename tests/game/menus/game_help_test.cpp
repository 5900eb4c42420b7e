// The help screen through the real scene: row layout, texts, the card, the link and the way back.
#include "game/menus/game_help.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>

#include "engine/assets/file_utils.h"
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "game/story/card_fanzhuan.h"
#include "tests/game/menus/menus_fixture.h"

namespace game::testing {
namespace {

// Opens the help screen in a running director and checks what a player sees and can tap: fourteen
// rows of picture and text, a card to flip and a web link. Rows are found by tag and their texts
// by matching height, so layout and text checks share one lookup. Taps then follow the ways out
// through scene transitions, which need about a second of frames, while the link must leave the
// screen in place.
constexpr const char* kMenuMusic = "ResAudio/bgm_fight.mp3";
// The link test searches the log for this address's host, so a new address needs that search text
// changed too.
constexpr const char* kAddress = "https://example.org/serpent-legion/about";

class GameHelpTest : public MenusTest {
  protected:
    void TearDown() override {
        // The handlers set by the tests capture locals by reference, so none may outlive its test.
        engine::setOpenURLHandler(nullptr);
        // An address left set would reach the next test, and the one without an address needs it
        // unset.
        unsetenv(GameHelp::kWebPageVariable);
        MenusTest::TearDown();
    }
    engine::Label* rowText(GameHelp* h, int i) const {
        // The text stands right of its picture, at the same height.
        auto* picture = h->getChildByTag(i + GameHelp::kRowTagBase);
        for (const auto& c : h->getChildren()) {
            // Heights are compared exactly, which works only while a text gets the very same y as
            // its picture. A missing row gives null.
            auto* l = dynamic_cast<engine::Label*>(c.get());
            if (l && picture && l->getPositionY() == picture->getPositionY()) return l;
        }
        return nullptr;
    }
    // A point of the screen that no button, card or row covers.
    engine::Vec2 emptySpot() const { return {400, director->getVisibleSize().height / 2}; }
};

// The rows worked out by hand from the screen's description, for a window whose design area is
// 480 wide and H high: the bar b = 0.08 H; a row (H - 3b) / 21 high and wide, at x = 480 / 6 = 80,
// rows 1.5 rows apart, row 1 at y = H - b - row and row 14 at H - b - 20.5 rows, so that row 14's
// lower edge meets the link area at 2b; each text a row high, starting at 80 + row.
struct View {
    const char* name;
    float w, h;    // the window in pixels
    float bar;     // b
    float row;     // a row's height
    float firstY;  // row 1's centre
    float lastY;   // row 14's centre
};
// Lets GoogleTest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const View& v) {
    return os << v.name;
}

class HelpRowsTest : public GameHelpTest, public ::testing::WithParamInterface<View> {};

TEST_P(HelpRowsTest, FourteenRowsFillTheHeightBetweenTitleBarAndLinkEvenly) {
    const View& c = GetParam();
    auto view = engine::GLView::createWithRect("test", engine::Rect(0, 0, c.w, c.h));
    view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FixedWidth);
    director->setOpenGLView(view);
    GameHelp* h = openHelp();
    constexpr float kTol = 1e-3f;
    EXPECT_NEAR(h->getBarHeight(), c.bar, kTol);
    EXPECT_NEAR(h->getRowHeight(), c.row, kTol);
    EXPECT_NEAR(h->getRowGap(), c.row / 2, kTol);
    for (int i = 1; i <= 14; ++i) {
        SCOPED_TRACE(i);
        engine::Node* picture = h->getChildByTag(i + GameHelp::kRowTagBase);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getLocalZOrder(), 1);
        EXPECT_NEAR(picture->getBoundingBox().size.width, c.row, kTol);
        EXPECT_NEAR(picture->getPositionX(), 80, kTol);
        // Evenly spaced from row 1 down to row 14.
        EXPECT_NEAR(picture->getPositionY(), c.firstY + (c.lastY - c.firstY) * (i - 1) / 13, 1e-2);
        engine::Label* text = rowText(h, i);
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->getString().empty());
        EXPECT_NEAR(text->getBoundingBox().size.height, c.row, kTol);
        EXPECT_NEAR(text->getBoundingBox().origin.x, 80 + c.row, kTol);
    }
    // Row 1 starts half a gap under the title bar; row 14 ends on the link area's top (2b).
    const float H = director->getWinSize().height;
    const engine::Rect first = h->getChildByTag(1 + GameHelp::kRowTagBase)->getBoundingBox();
    const engine::Rect last = h->getChildByTag(14 + GameHelp::kRowTagBase)->getBoundingBox();
    EXPECT_NEAR(H - c.bar - first.getMaxY(), c.row / 2, 1e-2);
    EXPECT_NEAR(last.getMinY(), 2 * c.bar, 1e-2);
}

// The screen's own buttons (the way back, "How to play") must leave every row's picture and text
// readable, in both languages.
TEST_P(HelpRowsTest, TheTopButtonsCoverNoRow) {
    const View& c = GetParam();
    auto view = engine::GLView::createWithRect("test", engine::Rect(0, 0, c.w, c.h));
    view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FixedWidth);
    director->setOpenGLView(view);
    auto overlap = [](const engine::Rect& p, const engine::Rect& q) {
        return std::min(p.getMaxX(), q.getMaxX()) - std::max(p.getMinX(), q.getMinX()) > 0.5f &&
               std::min(p.getMaxY(), q.getMaxY()) - std::max(p.getMinY(), q.getMinY()) > 0.5f;
    };
    for (bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        store().setBool(keys::kIsEng, english);
        GameHelp* h = openHelp();
        for (engine::Node* button :
             std::initializer_list<engine::Node*>{h->getPageTwoItem(), h->getBackItem()}) {
            ASSERT_NE(button, nullptr);
            const engine::Rect box = sltest::screenBox(button);
            for (int i = 1; i <= 14; ++i) {
                SCOPED_TRACE(i);
                engine::Label* text = rowText(h, i);
                ASSERT_NE(text, nullptr);
                EXPECT_FALSE(overlap(box, sltest::screenBox(text)))
                    << "text \"" << text->getString() << "\" under the button at (" << box.origin.x
                    << ", " << box.origin.y << ")";
                EXPECT_FALSE(
                    overlap(box, sltest::screenBox(h->getChildByTag(i + GameHelp::kRowTagBase))));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, HelpRowsTest,
    ::testing::Values(View{"Portrait", 450, 800, 68.2667f, 30.8825f, 754.1841f, 151.9746f},
                      View{"Landscape", 800, 450, 21.6f, 9.7714f, 238.6286f, 48.0857f},
                      View{"Design", 480, 320, 25.6f, 11.5810f, 282.8190f, 56.9905f}),
    [](const ::testing::TestParamInfo<View>& info) { return info.param.name; });

TEST_F(GameHelpTest, RowsSpeakTheStoredLanguageAndTheUpAndDownRowsCarryArrows) {
    GameHelp* h = openHelp();
    EXPECT_EQ(rowText(h, 1)->getString(), "Soldier: +10 to your army");
    EXPECT_EQ(rowText(h, 14)->getString(), "Cracked glass: -10% time");
    auto* up = h->getChildByTag(13 + GameHelp::kRowTagBase);
    ASSERT_EQ(up->getChildrenCount(), 1u);
    EXPECT_EQ(up->getChildren().front()->getDumpPicture(), "eatSnakeImg/num_Up.png");
    EXPECT_EQ(h->getChildByTag(14 + GameHelp::kRowTagBase)->getChildren().front()->getDumpPicture(),
              "eatSnakeImg/num_Down.png");

    store().setBool(keys::kIsEng, false);
    h = openHelp();
    EXPECT_EQ(rowText(h, 1)->getString(), "士兵：军队+10");
}

TEST_F(GameHelpTest, AMissingRowShowsEmptyAndIsLoggedOnce) {
    const std::filesystem::path root =
        std::filesystem::path(SL_BINARY_DIR) / "help_missing_row_assets";
    std::filesystem::create_directories(root / "plist/eng");
    std::ofstream(root / "plist/eng/help.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
           "<key>imgInfo3</key><string>first</string></dict></plist>";
    // The made-up root stands first, so its help.plist hides the real one, while other files are
    // still found in the assets. It holds only imgInfo3, the text of row 1; row 2 asks for
    // imgInfo4.
    engine::FileUtils::getInstance().setSearchRoots(
        {root.string(), std::string(SL_SOURCE_DIR) + "/assets"});
    GameHelp* h = openHelp();
    EXPECT_EQ(rowText(h, 1)->getString(), "first");
    EXPECT_EQ(rowText(h, 2)->getString(), "");
    EXPECT_EQ(countLogged("text key \"imgInfo4\" is missing from plist/eng/help.plist"), 1);
    seconds(1);
    EXPECT_EQ(help(), h);
}

TEST_F(GameHelpTest, ATapGoesBackToTheMenuWithoutRestartingItsMusic) {
    openMenu();
    ASSERT_EQ(audio->getCurrentMusic(), kMenuMusic);
    seconds(0.6);
    tapNode(menu()->getHelpItem());
    seconds(1.1);
    ASSERT_NE(help(), nullptr);
    EXPECT_FALSE(director->getDepthTest());
    // From here on, only the calls made on the way back are counted.
    audio->clearCalls();

    tap(emptySpot());
    EXPECT_EQ(countEffects("ResAudio/eff_level.wav"), 1);  // effTouch
    seconds(1.1);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(countCalls("stopMusic"), 0);
    EXPECT_EQ(countCalls("playMusic"), 0);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // An entry with 1 keeps the music and puts the value back to 2, so the keeping lasts for one
    // entry.
    EXPECT_EQ(GameMenu::getComeInTime(), 2);

    // The next way to the menu starts the music afresh.
    GameSceneManager::goGameMenuScene();
    EXPECT_EQ(countCalls("stopMusic"), 1);
    EXPECT_EQ(countCalls("playMusic", kMenuMusic), 1);
}

TEST_F(GameHelpTest, TappingTheCardFlipsItAndLeaves) {
    GameHelp* h = openHelp();
    CardFanzhuan* card = h->getCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getLocalZOrder(), GameHelp::kCardZ);
    EXPECT_TRUE(card->isScheduled(CardFanzhuan::kAutoFlipKey));  // it turns by itself too
    tapNode(card->getBack());
    EXPECT_FALSE(card->isFlipReady());
    frames(1);
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(director->getRunningScene()), nullptr);
    // The turn takes two halves of 0.3 s.
    seconds(0.5);
    EXPECT_FALSE(card->isFlipReady());
    seconds(0.1);
    EXPECT_TRUE(card->isFlipReady());
}

TEST_F(GameHelpTest, TheLinkOpensTheConfiguredAddressAndStaysOnTheScreen) {
    setenv(GameHelp::kWebPageVariable, kAddress, 1);
    std::vector<std::string> opened;
    engine::setOpenURLHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    GameHelp* h = openHelp();
    bool labelShowsIt = false;
    for (const auto& c : h->getChildren())
        if (auto* l = dynamic_cast<engine::Label*>(c.get()))
            labelShowsIt |= l->getString() == kAddress;
    EXPECT_TRUE(labelShowsIt);
    tapNode(h->getLinkItem());
    // Longer than the 1.1 s allowed for the way back elsewhere, so a tap that also left the screen
    // would show.
    seconds(1.2);
    EXPECT_EQ(opened, std::vector<std::string>{kAddress});
    EXPECT_EQ(help(), h) << "the link's tap left the screen";
    for (const auto& line : logs) EXPECT_EQ(line.find("example.org"), std::string::npos) << line;
}

TEST_F(GameHelpTest, WithoutAnAddressNeitherTheLinkNorItsLabelShows) {
    bool called = false;
    engine::setOpenURLHandler([&](const std::string&) { return called = true; });
    GameHelp* h = openHelp();
    EXPECT_EQ(h->getLinkItem(), nullptr);
    EXPECT_EQ(h->getChildByTag(GameHelp::kLinkMenuTag), nullptr);
    for (const auto& c : h->getChildren())
        EXPECT_EQ(
            dynamic_cast<engine::Label*>(c.get()) && c->getLocalZOrder() == GameHelp::kOverLinkZ,
            false)
            << "an address label without an address";
    // A tap where the button would be is a tap anywhere: back to the menu, nothing opened.
    tap(engine::Vec2(240, director->getVisibleSize().height * 0.08f));
    frames(1);
    EXPECT_FALSE(called);
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(director->getRunningScene()), nullptr);
}

}  // namespace
}  // namespace game::testing
