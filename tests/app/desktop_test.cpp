// The desktop host: the portrait design area in windows of any shape, the first-run language,
// the window's remembered place and the command line's checks.
#include "app/desktop.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/script_driver.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/store/settings.h"
#include "game/kit/torvin_func.h"
#include "game/shell/app_delegate.h"
#include "game/shell/store_keys.h"
#include "tests/support/headless_test.h"

namespace {

using engine::Vec2;

struct Shape {
    int width, height;
};

// The words in screen are a scene name followed by its arguments, as in {"level", "3", "12"}. The
// same list builds the scene and names the case, so a new entry has to be a name createSceneByName
// accepts.
struct LayoutCase {
    Shape frame;
    std::vector<std::string> screen;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in LayoutCase's
// own namespace. Without it a failing case would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os);

// Joins the size and the words into names such as 800x600_level_3_12. GoogleTest accepts only
// letters, digits and underscores in a parameter name and needs each one to be unique within its
// suite, hence the "x" and "_" as separators.
std::string name(const LayoutCase& c) {
    std::string s = std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height);
    for (const auto& w : c.screen) s += "_" + w;
    return s;
}

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << name(c);
}

class DesignAreaTest : public sltest::HeadlessTest,
                       public ::testing::WithParamInterface<LayoutCase> {
  protected:
    // Launches the way the binary does: portrait view, the launch, then the real frame.
    void launch(const LayoutCase& c) {
        // The order matters here: the view is in place on the director before the delegate
        // launches, and the window takes its real size only after the launch. The layout therefore
        // has to survive a change of frame, as it does on a desktop.
        view = game::app::createPortraitView();
        director->setOpenGLView(view);
        // The delegate takes the director in its constructor, so it is built here, once the
        // fixture has one, rather than as a plain member.
        app.emplace(*director);
        // The words are copied into the callable, so it can run whenever the launch asks for its
        // scene without holding a reference to the case.
        app->setFirstScene([words = c.screen] {
            std::string error;
            return game::app::createSceneByName(words, error);
        });
        // ASSERT_TRUE leaves the function with a bare return, which is why launch() has to return
        // void.
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        view->setFrameSize(float(c.frame.width), float(c.frame.height));
    }

    // Every drawn node's box in design units (corners through its world transform).
    struct Box {
        std::string what;  // the path from the scene
        std::string self;  // class(picture)
        // x0 and y0 are the smallest coordinates the node reaches and x1 and y1 the largest. With
        // y pointing up, y0 is its bottom and y1 its top.
        float x0, y0, x1, y1;
    };
    // Walks the tree depth first and appends one box for each node that has an area. An invisible
    // node ends the walk for its whole subtree. A node with no size or no opacity is only left out
    // itself: its children are still visited, because they may well be drawn.
    void collect(engine::Node* n, std::vector<Box>& out, const std::string& path) {
        if (!n->isVisible()) return;
        // The news ticker runs in from beyond the right edge by design; the
        // renderer clips what lies outside the design area.
        if (auto* kit = dynamic_cast<game::TorvinFunc*>(n->getParent()))
            if (n == kit->ticker().bar || n == kit->ticker().line) return;
        // BoardTest compares this text, the class name with the picture in brackets, against fixed
        // strings. A change to the format here has to be made there too.
        std::string self = n->getClassName();
        std::string picture = n->getDumpPicture();
        if (!picture.empty()) self += "(" + picture + ")";
        std::string here = path + "/" + self;
        engine::Size s = n->getContentSize();
        if (s.width > 0 && s.height > 0 && n->getOpacity() > 0) {
            engine::AffineTransform t = n->getNodeToWorldTransform();
            // The box starts inside out, with its minimum at 1e9 and its maximum at -1e9, so the
            // first corner replaces all four values.
            Box b{here, self, 1e9f, 1e9f, -1e9f, -1e9f};
            // All four corners are needed because a rotated node can have its extremes at any of
            // them. A 10 by 10 square turned by 45 degrees is about 14.1 wide, yet its corners (0,
            // 0) and (10, 10) alone would land on one vertical line and give a width of 0.
            for (Vec2 p :
                 {Vec2(0, 0), Vec2(s.width, 0), Vec2(0, s.height), Vec2(s.width, s.height)}) {
                Vec2 w = t.apply(p);
                b.x0 = std::min(b.x0, w.x);
                b.y0 = std::min(b.y0, w.y);
                b.x1 = std::max(b.x1, w.x);
                b.y1 = std::max(b.y1, w.y);
            }
            out.push_back(b);
        }
        // Children get the path including this node, so a failure message names the whole chain
        // from the scene down.
        for (const auto& child : n->getChildren()) collect(child, out, here);
    }

    engine::Ptr<engine::GLView> view;
    std::optional<game::AppDelegate> app;  // of this case's director
};

// Checks the scaling first and the nodes second: if the design area itself were wrong, the boxes
// would be measured against the wrong bounds.
TEST_P(DesignAreaTest, EveryNodeLiesInsideThePortraitDesignArea) {
    const LayoutCase& c = GetParam();
    launch(c);
    seconds(1.5);
    // Whatever the window, the design area is the phone's: 480 wide, about 853 high.
    engine::Size visible = director->getVisibleSize();
    // The height follows from keeping the 450 to 800 shape at a width of 480: 480 * 800 / 450 is
    // about 853.33.
    EXPECT_FLOAT_EQ(visible.width, 480);
    EXPECT_NEAR(visible.height, 480.0f * 800 / 450, 0.01f);
    engine::Rect vp = view->getViewportRect();
    // The tolerance leaves room for whole pixels. At a height of 1080 the exact width is 607.5,
    // and taking 608 instead moves the ratio from 0.5625 to about 0.5630, well within 0.002.
    EXPECT_NEAR(vp.size.width / vp.size.height, 450.0f / 800, 0.002f);
    // The picture has to fit in the window on both axes. In an 800x600 window the height is what
    // limits it, which leaves at most 337.5 of the 800 pixels in width. The half pixel again
    // allows for rounding.
    EXPECT_LE(vp.size.width, c.frame.width + 0.5f);
    EXPECT_LE(vp.size.height, c.frame.height + 0.5f);
    // A tap in the picture's middle is the design's middle.
    Vec2 middle = view->frameToDesign({c.frame.width / 2.0f, c.frame.height / 2.0f});
    EXPECT_NEAR(middle.x, 240, 0.01f);
    EXPECT_NEAR(middle.y, visible.height / 2, 0.01f);

    std::vector<Box> boxes;
    collect(director->getRunningScene(), boxes, "");
    // With no boxes the loop below would check nothing and the case would pass, so an empty scene
    // has to fail here.
    ASSERT_FALSE(boxes.empty());
    // One design unit of overhang is allowed on each side, so a box may reach from -1 to 481
    // across.
    constexpr float kSlack = 1.0f;
    for (const Box& b : boxes) {
        EXPECT_TRUE(b.x0 >= -kSlack && b.y0 >= -kSlack && b.x1 <= visible.width + kSlack &&
                    b.y1 <= visible.height + kSlack)
            << b.what << " spans (" << b.x0 << ", " << b.y0 << ") to (" << b.x1 << ", " << b.y1
            << ")";
    }
}

// Borrows launch() and collect() but is a suite of its own, so it can be instantiated with the
// level screens alone. The TEST_P bodies written for DesignAreaTest belong to that suite and do
// not run again here.
class BoardTest : public DesignAreaTest {};

TEST_P(BoardTest, TheBoardLiesBelowTheTopBanners) {
    const LayoutCase& c = GetParam();
    launch(c);
    seconds(1.5);
    std::vector<Box> boxes;
    collect(director->getRunningScene(), boxes, "");
    // boardTop collects the highest tile edge and bannerBottom the lowest banner edge, so each
    // starts at the far end of the range where any real box replaces it.
    float boardTop = -1e9f, bannerBottom = 1e9f;
    int tiles = 0, banners = 0;
    for (const Box& b : boxes) {
        // The node's own text is searched, not its path. The path also holds the pictures of its
        // ancestors, so anything placed under a block would be counted as a tile.
        const std::string& last = b.self;
        if (last.find("(block_") != std::string::npos) {
            boardTop = std::max(boardTop, b.y1);
            ++tiles;
        }
        // Banners are matched by class and picture together, so another kind of node showing the
        // same picture does not count.
        if (last == "Sprite(serverbarbg.png)" || last == "Sprite(background/msg_bg3.png)") {
            bannerBottom = std::min(bannerBottom, b.y0);
            ++banners;
        }
    }
    // Without a tile boardTop would still be -1e9, and the comparison at the end would hold
    // without saying anything.
    ASSERT_GT(tiles, 0);
    // Both banners have to be found. With one missing, the board would be measured against the
    // other alone.
    ASSERT_EQ(banners, 2);
    // The comparison is strict: a board whose top edge touches the lower banner fails.
    EXPECT_LT(boardTop, bannerBottom);
}

// Crosses three window shapes with nine screens, which gives 27 cases, or 9 when only the three
// level screens are wanted.
std::vector<LayoutCase> layoutCases(bool levelsOnly) {
    std::vector<LayoutCase> cases;
    // The first shape has the design's own ratio, so the picture can fill it. The other two are
    // wider than they are high and leave room at the sides.
    for (Shape s : {Shape{450, 800}, Shape{800, 600}, Shape{1920, 1080}}) {
        // The first entry spells out its type because the element type of the braced list is
        // deduced from it; the entries after it are bare lists and could not supply one. The
        // numbers after "level" are the topic and the level within it.
        for (std::vector<std::string> screen : {std::vector<std::string>{"loading"},
                                                {"menu"},
                                                {"help"},
                                                {"topics"},
                                                {"atlas"},
                                                {"bonus"},
                                                {"level", "1", "1"},
                                                {"level", "3", "12"},
                                                {"level", "5", "48"}}) {
            if (!levelsOnly || screen[0] == "level") cases.push_back({s, screen});
        }
    }
    return cases;
}

// The lambda replaces GoogleTest's running index with the readable name, so a case can be picked
// with a filter such as *450x800_menu.
INSTANTIATE_TEST_SUITE_P(Windows, DesignAreaTest, ::testing::ValuesIn(layoutCases(false)),
                         [](const auto& info) { return name(info.param); });
INSTANTIATE_TEST_SUITE_P(Windows, BoardTest, ::testing::ValuesIn(layoutCases(true)),
                         [](const auto& info) { return name(info.param); });

// ---- first-run language ----

TEST(FirstRunLanguageTest, ChineseLocalesAreRecognised) {
    // "zh" counts in upper or lower case when it stands alone or is followed by "_" or "-". Among
    // the refusals below, "zhx" rules out a plain prefix test, and "" and "z" are shorter than the
    // code being looked for.
    for (const char* zh : {"zh", "zh_CN.UTF-8", "zh-Hant", "ZH_tw", "zh_HK"})
        EXPECT_TRUE(game::app::isChineseLocale(zh)) << zh;
    for (const char* other : {"", "z", "en_US.UTF-8", "C", "POSIX", "zhx", "de", "ja_JP"})
        EXPECT_FALSE(game::app::isChineseLocale(other)) << other;
}

// The return value tells whether a language was written. The first call on an empty store writes
// one; once the key is there, the locale is no longer consulted.
TEST(FirstRunLanguageTest, WrittenOnceFromTheLocaleAndAStoredChoiceWins) {
    engine::MemorySettings store;
    EXPECT_TRUE(game::app::chooseFirstRunLanguage(store, "zh_CN.UTF-8"));
    // The fallback handed to each read is the opposite of the expected value, so a key that was
    // never written fails the check instead of passing by its default.
    EXPECT_FALSE(store.getBoolForKey(game::keys::kIsEng, true));
    // The player picks English in the menu; a Chinese system does not undo it.
    store.setBoolForKey(game::keys::kIsEng, true);
    EXPECT_FALSE(game::app::chooseFirstRunLanguage(store, "zh_CN.UTF-8"));
    EXPECT_TRUE(store.getBoolForKey(game::keys::kIsEng, false));

    // A fresh store is needed, since the first one already holds a choice and would ignore the
    // English locale.
    engine::MemorySettings english;
    EXPECT_TRUE(game::app::chooseFirstRunLanguage(english, "en_GB.UTF-8"));
    EXPECT_TRUE(english.getBoolForKey(game::keys::kIsEng, false));
}

// ---- window place ----

TEST(WindowPlaceTest, SavedAndReadBack) {
    engine::MemorySettings store;
    // An empty store has to read as no size, no position and not fullscreen, which lets a caller
    // tell a first run from a window saved at 0, 0.
    game::app::WindowPlace nothing = game::app::loadWindowPlace(store);
    EXPECT_FALSE(nothing.hasSize);
    EXPECT_FALSE(nothing.hasPosition);
    EXPECT_FALSE(nothing.fullscreen);
    game::app::WindowPlace p;
    p.x = 30;
    p.y = 40;
    p.width = 600;
    p.height = 900;
    p.fullscreen = true;
    // Neither hasSize nor hasPosition is set on p, yet both are expected on the way back: loading
    // derives them from the stored values.
    game::app::saveWindowPlace(store, p);
    game::app::WindowPlace back = game::app::loadWindowPlace(store);
    EXPECT_TRUE(back.hasSize && back.hasPosition && back.fullscreen);
    EXPECT_EQ(back.x, 30);
    EXPECT_EQ(back.y, 40);
    EXPECT_EQ(back.width, 600);
    EXPECT_EQ(back.height, 900);
}

// A stored place out of range (an edited or damaged save) once overflowed the
// window placement; it now reads as no place at all.
TEST(WindowPlaceTest, StoredValuesOutOfRangeReadAsNone) {
    struct Case {
        const char* key;
        int32_t value;
        bool hasSize, hasPosition;
    };
    // Size and position are judged separately: one bad coordinate drops the position and keeps the
    // size, and one bad side does the reverse. The last case shows that a negative coordinate is
    // not wrong in itself, as a display to the left of the main one has negative positions.
    const Case cases[] = {
        {"windowX", INT_MAX, true, false}, {"windowY", INT_MIN, true, false},
        {"windowWidth", -5, false, true},  {"windowHeight", INT_MAX, false, true},
        {"windowX", -1000, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.value));
        engine::MemorySettings store;
        game::app::WindowPlace p;
        p.x = 30;
        p.y = 40;
        p.width = 600;
        p.height = 900;
        // Each case starts from a complete, valid place and then overwrites a single key, so a
        // lost half can only come from that value.
        game::app::saveWindowPlace(store, p);
        store.setIntegerForKey(c.key, c.value);
        const game::app::WindowPlace back = game::app::loadWindowPlace(store);
        EXPECT_EQ(back.hasSize, c.hasSize);
        EXPECT_EQ(back.hasPosition, c.hasPosition);
        // The position is dropped as a whole. In the windowY case the stored x is still 30, yet it
        // has to read as 0, so no half of a damaged position gets through.
        if (!back.hasPosition) {
            EXPECT_EQ(back.x, 0);
        }
    }
}

// ---- command line ----

struct OptionCase {
    // The arguments as typed after the program name, which the test puts in front itself.
    std::vector<std::string> args;
    bool ok;
    // A piece of text the message has to contain. It is left empty for accepted command lines,
    // where it is not looked at.
    std::string mentions;  // in the error
};

class OptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionsTest, BadOptionsNameTheOption) {
    const OptionCase& c = GetParam();
    // Parsing starts after the program name, so a first word has to be there or the first option
    // would be taken for it.
    std::vector<std::string> words = {"serpent-legion"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so that list must not change from here on.
    // There is no closing null pointer as in main's argv: only the count marks the end.
    for (auto& w : words) argv.push_back(w.data());
    game::app::Options o;
    std::string error;
    EXPECT_EQ(game::app::parseOptions(int(argv.size()), argv.data(), o, error), c.ok) << error;
    if (!c.ok) {
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// Most cases stand on either side of a limit. 240x320 is the smallest window accepted, so 239
// across or 319 down is refused. 4294967295 is the largest 32-bit seed and one more is refused. A
// list of skills fails with a fifth value and also with an empty entry after a trailing comma.
// Others are refused for the company they keep: a seed next to a replay, or headless on its own.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, OptionsTest,
    ::testing::Values(OptionCase{{"--window", "450x800"}, true, ""},
                      OptionCase{{"--window", "240x320"}, true, ""},
                      OptionCase{{"--window", "239x320"}, false, "--window"},
                      OptionCase{{"--window", "240x319"}, false, "240x320"},
                      OptionCase{{"--window", "99999x800"}, false, "--window"},
                      OptionCase{{"--window", "450x"}, false, "--window"},
                      OptionCase{{"--window", "450x800x3"}, false, "--window"},
                      OptionCase{{"--window"}, false, "--window needs a value"},
                      OptionCase{{"--verbose", "--version", "--help", "--fullscreen"}, true, ""},
                      OptionCase{{"--frobnicate"}, false, "--frobnicate"},
                      OptionCase{{"--scene", "level", "9", "1"}, false, "--scene"},
                      OptionCase{{"--headless"}, false, "--headless"},
                      // Seeds past this overflowed the virtual clock.
                      OptionCase{{"--autoplay", "1073741824"}, true, ""},
                      OptionCase{{"--autoplay", "2600000000"}, false, "--autoplay"},
                      OptionCase{{"--seed", "4294967295"}, true, ""},
                      // srand48 keeps 32 bits: a larger seed would alias a smaller one.
                      OptionCase{{"--seed", "4294967296"}, false, "--seed"},
                      OptionCase{{"--seed", "-1"}, false, "--seed"},
                      OptionCase{{"--seed", "7x"}, false, "--seed"},
                      OptionCase{{"--replay", "r.txt", "--seed", "1"}, false, "--seed"},
                      OptionCase{{"--skills", "1,2,3,4"}, true, ""},
                      OptionCase{{"--skills", "1,2,3,4,"}, false, "--skills"},
                      OptionCase{{"--skills", "1,2,3,"}, false, "--skills"},
                      OptionCase{{"--skills", "1,2,3,4,5"}, false, "--skills"}));

TEST(WindowSizeTest, TheDisplayBoundsTheWindow) {
    // An empty result means the size is accepted, and a window exactly as large as the display
    // still is.
    EXPECT_EQ(game::app::checkWindowSize(1920, 1080, 1920, 1080), "");
    // One pixel too many is refused, and the message gives the display's size so the player can
    // see the limit.
    EXPECT_NE(game::app::checkWindowSize(1921, 1080, 1920, 1080).find("display (1920x1080)"),
              std::string::npos);
    // Each side is checked by itself: 800 fits across, but 1200 is more than the display's 1080
    // down.
    EXPECT_NE(game::app::checkWindowSize(800, 1200, 1920, 1080), "");
}

}  // namespace
