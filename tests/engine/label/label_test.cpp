// Label nodes through the real fonts and pictures: digit strips, bitmap fonts, TrueType.
#include "engine/nodes/label.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/bitmap_font.h"
#include "engine/assets/file_utils.h"
#include "engine/render/render_queue.h"
#include "engine/render/texture.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/engine/services/test_support.h"

namespace {

using engine::Label;
using engine::Ptr;
using engine::RenderQueue;
using engine::TextHAlignment;
using engine::TextVAlignment;

// Builds labels from digit strips, bitmap fonts, TrueType files and system font names, and checks
// the sizes they report and the quads they draw. LabelTest sets up the search roots and font
// lists; its drawn() runs a label into a fresh render queue, and inkOf() goes on to look for the
// visible texels in the texture of that one quad. BitmapLabelTest also parses the font file
// itself, so that its expected widths and positions come from the font's own numbers. The search
// roots, fallback fonts and font map are shared by the whole process, so SetUp sets them for each
// test and TearDown puts the roots back.
constexpr const char* kChineseFont = "fonts/fzFont.ttf";
constexpr const char* kBitmapFont = "fonts/boundsTestFont.fnt";

// Each run of the suite names its missing files afresh: fonts are opened once per process.
std::string missingName(const std::string& stem, const std::string& ext) {
    static int serial = 0;
    // The counter is shared by all stems and extensions: the first call may give
    // "fonts/no-such-font-1.fnt" and the next "fonts/no-such-font-2.ttf".
    return "fonts/" + stem + "-" + std::to_string(++serial) + ext;
}

class LabelTest : public enginetest::EngineTest {
  protected:
    // Sets the fallback fonts afresh for each test, which matters because one test empties the
    // list. The temp directory is a second search root, so pictures written there are found by
    // their bare names.
    void SetUp() override {
        EngineTest::SetUp();
        // Saved before they are replaced; TearDown needs the old list.
        savedRoots = engine::FileUtils::getInstance().getSearchRoots();
        engine::FileUtils::getInstance().setSearchRoots(
            {std::string(SL_SOURCE_DIR) + "/assets", temp.path()});
        // The fonts the game hands the engine at start-up.
        Label::setFallbackFonts({"fonts/fzFont.ttf", "fonts/DejaVuSans.ttf"});
        Label::setSystemFontMap("fonts/system-fonts.txt");
    }
    void TearDown() override {
        engine::FileUtils::getInstance().setSearchRoots(savedRoots);
        EngineTest::TearDown();
    }

    // A strip of `cells` cells of w x h pixels, written as a PNG under the temp root.
    std::string writeStrip(const std::string& name, int cells, int w, int h) {
        // The cells are plain opaque white, since the tests look at the texture rectangles and not
        // at the pictures in them. The returned name is relative and is found through the temp
        // search root.
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, cells * w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(IMG_SavePNG(s, temp.file(name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        return name;
    }

    // Draws with the identity transform, so the corners are in the label's own space, from its
    // bottom left with y up. The queue is local, so the commands are returned as a copy.
    static std::vector<engine::QuadCommand> drawn(Label* label) {
        RenderQueue q;
        label->draw(q, engine::AffineTransform());
        return q.getCommands();
    }

    // Bounding box of the inked texels of a TrueType label's texture, in texture pixels.
    struct Ink {
        // Starts inside out, so the first inked texel sets all four sides through min and max. A
        // maxX still at -1 means that no ink was found.
        int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
        bool any() const { return maxX >= 0; }
    };
    // Works for labels that draw as one quad. With no quad, no texture, or the extra quads of an
    // outline it returns an empty box, so callers check any() first.
    static Ink inkOf(Label* label) {
        Ink ink;
        auto cmds = drawn(label);
        if (cmds.size() != 1 || !cmds[0].texture) return ink;
        const engine::Texture2D* t = cmds[0].texture;
        const auto& px = t->getPixels();
        for (int y = 0; y < t->getPixelsHigh(); ++y) {
            for (int x = 0; x < t->getPixelsWide(); ++x) {
                // Reads the alpha, the fourth byte of the texel: in a texture 10 wide, x = 3, y =
                // 2 is byte (2 * 10 + 3) * 4 + 3 = 95. Below 128 it is the faint edge of a glyph
                // and does not count as ink.
                if (px[(size_t(y) * size_t(t->getPixelsWide()) + size_t(x)) * 4 + 3] < 128)
                    continue;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
        }
        return ink;
    }

    engine::testing::TempDir temp;
    std::vector<std::string> savedRoots;
};

// ---- digit strips ---------------------------------------------------------

TEST_F(LabelTest, CharMapCellsFollowTheCharacters) {
    std::string strip = writeStrip("strip.png", 12, 10, 14);  // '.', '/', '0' .. '9'
    auto label = Label::createWithCharMap(strip, 10, 14, '.');
    label->setString("3/12");
    // Four cells of 10 side by side, one cell high.
    EXPECT_EQ(label->getContentSize(), engine::Size(40, 14));
    auto cmds = drawn(label);
    ASSERT_EQ(cmds.size(), 4u);
    // The cell is the character code minus that of the first one: '3' is 51 and '.' is 46, which
    // makes 5.
    const int expectedCell[] = {5, 1, 3, 4};  // '3', '/', '1', '2' from '.'
    for (size_t i = 0; i < cmds.size(); ++i) {
        EXPECT_EQ(cmds[i].texRect, engine::Rect(float(expectedCell[i] * 10), 0, 10, 14)) << i;
        // Corner 0 is the bottom left and corner 3 the top right of the quad.
        EXPECT_EQ(cmds[i].corners[0], engine::Vec2(float(i * 10), 0)) << i;
        EXPECT_EQ(cmds[i].corners[3], engine::Vec2(float(i * 10 + 10), 14)) << i;
    }
}

TEST_F(LabelTest, CharMapSkipsCharactersOutsideTheStrip) {
    std::string strip = writeStrip("digits.png", 10, 8, 9);
    auto label = Label::createWithCharMap(strip, 8, 9, '0');
    // The '-' and the space lie before '0', and 'a' would be cell 49 of a strip with 10.
    label->setString("-1a2 中");  // only '1' and '2' are cells of the strip
    EXPECT_EQ(label->getContentSize(), engine::Size(16, 9));
    auto cmds = drawn(label);
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].texRect.origin.x, 8);
    EXPECT_EQ(cmds[1].texRect.origin.x, 16);
    // The skipped characters leave no gap: '2' follows '1' directly, one cell of 8 further on.
    EXPECT_EQ(cmds[1].corners[0].x, 8);

    label->setString("");
    // Without text the width is 0 but the height of a line remains.
    EXPECT_EQ(label->getContentSize(), engine::Size(0, 9));
    EXPECT_TRUE(drawn(label).empty());
}

TEST_F(LabelTest, CharMapFromAMissingPictureDrawsNothing) {
    engine::testing::LogCapture logs;
    auto label = Label::createWithCharMap("Num/no-such-strip.png", 20, 30, '0');
    label->setString("42");
    // Two cells of 20 x 30, taken from the cell size given to the label and not from the picture.
    EXPECT_EQ(label->getContentSize(), engine::Size(40, 30));  // layouts keep their sizes
    EXPECT_TRUE(drawn(label).empty());
    EXPECT_TRUE(logs.contains("no-such-strip.png"));

    // With a cell width of 0 there is no usable cell, and the size is zero in both directions
    // although the height is 30.
    auto broken = Label::createWithCharMap("Num/no-such-strip.png", 0, 30, '0');
    broken->setString("42");
    EXPECT_EQ(broken->getContentSize(), engine::Size());
    EXPECT_TRUE(drawn(broken).empty());
}

// ---- bitmap fonts ---------------------------------------------------------

class BitmapLabelTest : public LabelTest {
  protected:
    // Parses the same file that the labels load. A failed ASSERT in SetUp keeps the test body from
    // running with an empty font; the first one also guards the dereference of text.
    void SetUp() override {
        LabelTest::SetUp();
        auto text = engine::FileUtils::getInstance().getStringFromFile(kBitmapFont);
        ASSERT_TRUE(text);
        ASSERT_TRUE(engine::parseBitmapFont(*text, font));
    }
    // Throws if the font lacks the character, so it is for characters known to be in the file.
    int advance(char c) const { return font.chars.at(c).xadvance; }
    // The order counts: the pair (a, b) is a before b. A pair that is not listed has no kerning.
    int kerning(char a, char b) const {
        auto k = font.kernings.find({a, b});
        return k == font.kernings.end() ? 0 : k->second;
    }
    // The expected width of one line: the advances of its characters plus the kerning between
    // neighbours, so "GO" is G + O + kerning(G, O). It goes byte by byte and therefore suits ASCII
    // only.
    int widthOf(const std::string& s) const {
        int w = 0;
        for (size_t i = 0; i < s.size(); ++i)
            w += advance(s[i]) + (i ? kerning(s[i - 1], s[i]) : 0);
        return w;
    }
    engine::BitmapFontData font;
};

TEST_F(BitmapLabelTest, GlyphsComeFromThePagePicture) {
    auto label = Label::createWithBMFont(kBitmapFont, "BEST");
    EXPECT_EQ(label->getContentSize(),
              engine::Size(float(widthOf("BEST")), float(font.lineHeight)));
    auto cmds = drawn(label);
    ASSERT_EQ(cmds.size(), 4u);
    float pen = 0;
    for (size_t i = 0; i < 4; ++i) {
        const auto& c = font.chars.at("BEST"[i]);
        // The kerning moves the pen before the glyph is placed, and the first glyph has no
        // neighbour to its left.
        if (i) pen += float(kerning("BEST"[i - 1], "BEST"[i]));
        // The texture rectangle is the glyph's place in the page picture, unscaled.
        EXPECT_EQ(cmds[i].texRect,
                  engine::Rect(float(c.x), float(c.y), float(c.width), float(c.height)));
        // The font counts yoffset down from the top of the line, so it is taken from the line
        // height: a line of 40 and an offset of 6 put the top edge at 34.
        EXPECT_EQ(cmds[i].corners[2],  // top-left corner, y up from the label's bottom
                  engine::Vec2(pen + float(c.xoffset), float(font.lineHeight - c.yoffset)));
        ASSERT_TRUE(cmds[i].texture);
        EXPECT_EQ(cmds[i].texture->getPath(), "fonts/boundsTestFont.png");
        // The pen goes on by the advance, not by the width of the picture, which may be narrower
        // or wider.
        pen += float(c.xadvance);
    }
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getDumpText(), "BEST");
}

TEST_F(BitmapLabelTest, KerningPairsMoveTheNextGlyph) {
    // A zero pair means that none was found yet; the ASSERT after the loop relies on it.
    std::pair<int, int> pair{0, 0};
    for (const auto& [p, amount] : font.kernings) {
        // Takes a pair of printable ASCII characters, since each code is turned into a single char
        // below. A pair with an amount of 0 would prove nothing, because the width would be the
        // same without kerning.
        if (amount != 0 && p.first < 128 && p.second < 128 && p.first > 32 && p.second > 32) {
            pair = p;
            break;
        }
    }
    ASSERT_NE(pair.first, 0) << "the font has kerning pairs";
    std::string text{char(pair.first), char(pair.second)};
    auto label = Label::createWithBMFont(kBitmapFont, text);
    EXPECT_EQ(label->getContentSize().width,
              float(advance(text[0]) + advance(text[1]) + font.kernings.at(pair)));
}

TEST_F(BitmapLabelTest, UnknownCharactersAreSkipped) {
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
    // and B is one.
    auto label = Label::createWithBMFont(kBitmapFont,
                                         "A中\x01"
                                         "B");
    // The width is that of "AB" with its kerning, as if the two letters stood next to each other.
    EXPECT_EQ(label->getContentSize().width, float(widthOf("AB")));
    EXPECT_EQ(drawn(label).size(), 2u);
}

TEST_F(BitmapLabelTest, MaxLineWidthWrapsAndAlignsLines) {
    float two = float(widthOf("GO GO"));
    // One unit more than "GO GO" needs, so two words fit on the first line and the third goes to
    // the second.
    auto label = Label::createWithBMFont(kBitmapFont, "GO GO GO", TextHAlignment::Center, two + 1);
    EXPECT_EQ(label->getStringNumLines(), 2);
    // The label is as wide as its widest line and not as wide as the limit.
    EXPECT_EQ(label->getContentSize(), engine::Size(two, float(2 * font.lineHeight)));
    auto cmds = drawn(label);
    // Six letters in three words: spaces move the pen but draw no quad. Index 4 is thus the G of
    // the second line.
    ASSERT_EQ(cmds.size(), 6u);
    // The short second line is centred under the first.
    float shift = (two - float(widthOf("GO"))) / 2;
    EXPECT_FLOAT_EQ(cmds[4].corners[0].x, shift + float(font.chars.at('G').xoffset));
    // With y up the second line lies lower, by about one line height; the 1 is slack.
    EXPECT_LT(cmds[4].corners[0].y, cmds[0].corners[0].y - float(font.lineHeight) + 1);

    label->setAlignment(TextHAlignment::Right);
    cmds = drawn(label);
    // Aligned right, the short line gets the whole of the free width, where centred it got half.
    EXPECT_FLOAT_EQ(cmds[4].corners[0].x, 2 * shift + float(font.chars.at('G').xoffset));

    auto lines = Label::createWithBMFont(kBitmapFont, "GO\nGO GO");
    EXPECT_EQ(lines->getStringNumLines(), 2);
    // A line feed breaks the line without any limit set, and the longer second line gives the
    // width.
    EXPECT_EQ(lines->getContentSize().width, two);
}

TEST_F(BitmapLabelTest, MissingFontLogsOnceAndShowsNothing) {
    engine::testing::LogCapture logs;
    std::string file = missingName("no-such-font", ".fnt");
    auto a = Label::createWithBMFont(file, "hello");
    auto b = Label::createWithBMFont(file, "again");
    // Setting a new text must not try the font again and log a second time.
    b->setString("more");
    EXPECT_EQ(a->getContentSize(), engine::Size());
    EXPECT_TRUE(drawn(a).empty());
    EXPECT_TRUE(drawn(b).empty());
    // Counts the log lines that name the file: two labels and one text change make a single line.
    EXPECT_EQ(
        std::count_if(logs.lines().begin(), logs.lines().end(),
                      [&](const std::string& l) { return l.find(file) != std::string::npos; }),
        1);
}

// ---- TrueType and system fonts --------------------------------------------

TEST_F(LabelTest, TrueTypeLinesStackAtTheFontsLineHeight) {
    auto one = Label::createWithTTF("Level", kChineseFont, 24);
    engine::Size s = one->getContentSize();
    EXPECT_GT(s.width, 24);
    EXPECT_GE(s.height, 24);
    // Between one and two times the font size, so it is the height of a single line.
    EXPECT_LT(s.height, 48);
    auto two = Label::createWithTTF("Level\nup", kChineseFont, 24);
    EXPECT_EQ(two->getStringNumLines(), 2);
    // The width is that of "Level", the wider line, and the height is exactly twice that of one
    // line.
    EXPECT_EQ(two->getContentSize(), engine::Size(s.width, 2 * s.height));
    EXPECT_FLOAT_EQ(two->getFontSize(), 24);

    auto bigger = Label::createWithTTF("Level", kChineseFont, 48);
    // Twice the font size should give about twice the width; 1.8 leaves room for widths rounded to
    // whole pixels.
    EXPECT_GT(bigger->getContentSize().width, 1.8f * s.width);
}

TEST_F(LabelTest, TrueTypeWordWrapKeepsLinesInsideTheWidth) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    auto label = Label::createWithTTF(text, kChineseFont, 20);
    // Width and height of the text on one line, measured before a limit is set; the later checks
    // build on them.
    float full = label->getContentSize().width;
    float lineHeight = label->getContentSize().height;
    label->setMaxLineWidth(full / 3);
    // A range and not a number, because where the words break depends on their widths in the font.
    EXPECT_GE(label->getStringNumLines(), 3);
    EXPECT_LE(label->getStringNumLines(), 5);
    EXPECT_LE(label->getContentSize().width, full / 3);
    EXPECT_EQ(label->getContentSize().height, lineHeight * float(label->getStringNumLines()));

    // A limit of 0 means none, and the text goes back to one line at its first width.
    label->setMaxLineWidth(0);
    EXPECT_EQ(label->getStringNumLines(), 1);
    EXPECT_EQ(label->getContentSize().width, full);
}

TEST_F(LabelTest, ChineseWrapsBetweenCharacters) {
    const std::string text = "中文字符测试一二三四";  // ten characters, no spaces
    auto one = Label::createWithTTF("中", kChineseFont, 20);
    // The width of one character, the unit for the limits below, so that the test holds whatever
    // the font's metrics are.
    float cell = one->getContentSize().width;
    auto label = Label::createWithTTF(text, kChineseFont, 20);
    EXPECT_NEAR(label->getContentSize().width, 10 * cell, 2);
    label->setMaxLineWidth(3.5f * cell);
    label->setLineBreakWithoutSpace(true);
    // Three characters fit into 3.5 cells, so ten of them make lines of 3, 3, 3 and 1.
    EXPECT_EQ(label->getStringNumLines(), 4);
    EXPECT_LE(label->getContentSize().width, 3.5f * cell);
    // Characters are counted, not bytes; in UTF-8 these ten take 30.
    EXPECT_EQ(label->getStringLength(), 10);

    // Latin words in a Chinese line are cut anywhere only when asked to.
    auto mixed = Label::createWithTTF("中文 abcdefghijklmnop", kChineseFont, 20);
    mixed->setMaxLineWidth(4 * cell);
    int byWords = mixed->getStringNumLines();
    mixed->setLineBreakWithoutSpace(true);
    EXPECT_GE(byWords, 2);
    // Cutting inside words fills the lines better, so it cannot need more of them than breaking at
    // words did.
    EXPECT_LE(mixed->getStringNumLines(), byWords);
    EXPECT_LE(mixed->getContentSize().width, 4 * cell);
}

// One alignment and the third of the box where the text should land. Rows follow the texture,
// whose first row is the top, so Top is -1 and Bottom is 1.
struct AlignCase {
    const char* name;
    TextHAlignment h;
    TextVAlignment v;
    int column, row;  // -1 start, 0 middle, 1 end of the box
};

class TrueTypeAlignTest : public LabelTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TrueTypeAlignTest, TextSitsWhereTheAlignmentPutsIt) {
    const AlignCase& c = GetParam();
    const float boxW = 240, boxH = 120;
    auto label = Label::createWithTTF("Hi", kChineseFont, 24, engine::Size(boxW, boxH), c.h, c.v);
    // A label with a box reports the box as its size, however small the text is.
    EXPECT_EQ(label->getContentSize(), engine::Size(boxW, boxH));
    Ink ink = inkOf(label);
    ASSERT_TRUE(ink.any());
    float cx = float(ink.minX + ink.maxX) / 2, cy = float(ink.minY + ink.maxY) / 2;
    // Sorts a position into thirds: in the box 240 wide, a centre below 80 is -1, above 160 is 1,
    // and between them 0. Thirds are coarse enough that the exact glyph shapes do not matter.
    auto where = [](float centre, float size) {
        if (centre < size / 3) return -1;
        if (centre > 2 * size / 3) return 1;
        return 0;
    };
    EXPECT_EQ(where(cx, boxW), c.column) << "ink x " << ink.minX << ".." << ink.maxX;
    EXPECT_EQ(where(cy, boxH), c.row) << "ink y " << ink.minY << ".." << ink.maxY;
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TrueTypeAlignTest,
    ::testing::Values(AlignCase{"LeftTop", TextHAlignment::Left, TextVAlignment::Top, -1, -1},
                      AlignCase{"Centre", TextHAlignment::Center, TextVAlignment::Center, 0, 0},
                      AlignCase{"RightBottom", TextHAlignment::Right, TextVAlignment::Bottom, 1, 1},
                      AlignCase{"RightTop", TextHAlignment::Right, TextVAlignment::Top, 1, -1}),
    [](const ::testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

TEST_F(LabelTest, DimensionsWrapAtTheBoxWidth) {
    auto label =
        Label::createWithTTF("one two three four five six", kChineseFont, 20, engine::Size(80, 0));
    // The box width is reported as it is, even if the wrapped lines are narrower. Its height of 0
    // sets no limit to the lines.
    EXPECT_EQ(label->getContentSize().width, 80);
    EXPECT_GE(label->getStringNumLines(), 3);
    // Without a box the text is one line again and as wide as it needs.
    label->setDimensions(0, 0);
    EXPECT_EQ(label->getStringNumLines(), 1);
    EXPECT_GT(label->getContentSize().width, 80);
}

TEST_F(LabelTest, SystemFontNamesMapToBundledFonts) {
    auto arial = Label::createWithSystemFont("Hello", "Arial", 24);
    auto plain = Label::createWithTTF("Hello", "fonts/DejaVuSans.ttf", 24);
    auto bold = Label::createWithSystemFont("Hello", "ahronbd", 24);
    auto other = Label::createWithSystemFont("Hello", "Helvetica", 24);
    // A label does not tell which file it uses, so equal size for the same text and font size
    // stands for the same font.
    EXPECT_EQ(arial->getContentSize(), plain->getContentSize());
    EXPECT_EQ(other->getContentSize(), plain->getContentSize());
    EXPECT_GT(bold->getContentSize().width, plain->getContentSize().width);  // bold is wider
    EXPECT_TRUE(inkOf(arial).any());
}

TEST_F(LabelTest, CharactersMissingFromTheFontComeFromTheFallback) {
    // The Latin system font has no Chinese; the bundled Chinese font fills in.
    auto chinese = Label::createWithSystemFont("中文", "Arial", 24);
    EXPECT_GT(chinese->getContentSize().width, 30);
    Ink ink = inkOf(chinese);
    ASSERT_TRUE(ink.any());
    // Checks the ink as well as the size: a blank advance for a missing character would pass the
    // width check above.
    EXPECT_GT(ink.maxX - ink.minX, 30);

    // The list belongs to Label and not to one label; the next test gets its fonts back from
    // SetUp.
    Label::setFallbackFonts({});
    auto alone = Label::createWithSystemFont("a中b", "Arial", 24);
    auto latin = Label::createWithSystemFont("ab", "Arial", 24);
    // With no font left to supply it, the character is dropped and takes no width.
    EXPECT_EQ(alone->getContentSize(), latin->getContentSize());
}

TEST_F(LabelTest, TextColourTintsTheDrawnText) {
    auto label = Label::createWithTTF("Go", kChineseFont, 20);
    label->setTextColor({255, 255, 0, 255});
    label->setColor({255, 128, 255});
    label->setOpacity(128);
    auto cmds = drawn(label);
    ASSERT_EQ(cmds.size(), 1u);
    // Text colour and node colour are multiplied per channel: green 255 * 128 / 255 = 128, blue 0
    // * 255 / 255 = 0. The opacity becomes the alpha.
    EXPECT_EQ(cmds[0].color, (engine::Color4B{255, 128, 0, 128}));
}

TEST_F(LabelTest, AnOutlineRingsTheTextUnderneathAndFadesWithIt) {
    auto label = Label::createWithTTF("Go", kChineseFont, 20);
    label->setColor({255, 255, 0});
    label->setOpacity(200);
    label->enableOutline({10, 20, 30, 255}, 2);
    auto cmds = drawn(label);
    // Eight shifted copies for the outline and the text itself, which comes last and so lies on
    // top.
    ASSERT_EQ(cmds.size(), 9u);
    const engine::Vec2 text = cmds.back().corners[0];
    EXPECT_EQ(cmds.back().color, (engine::Color4B{255, 255, 0, 200}));
    float left = 0, right = 0, down = 0, up = 0;
    for (size_t i = 0; i + 1 < cmds.size(); ++i) {
        // The label's colour does not tint the outline: with its blue of 0 the 30 would be gone.
        // The opacity does apply, 255 * 200 / 255 = 200.
        EXPECT_EQ(cmds[i].color, (engine::Color4B{10, 20, 30, 200})) << i;
        EXPECT_EQ(cmds[i].texture, cmds.back().texture) << i;
        engine::Vec2 d = cmds[i].corners[0] - text;
        // Each copy is moved by the outline's width in its own direction, so a diagonal one goes
        // 1.41 in x and in y.
        EXPECT_NEAR(std::hypot(d.x, d.y), 2.0f, 1e-4f) << i;
        left = std::min(left, d.x), right = std::max(right, d.x);
        down = std::min(down, d.y), up = std::max(up, d.y);
    }
    // The extremes reach the full 2 to each side, so the four straight directions are among the
    // eight.
    EXPECT_FLOAT_EQ(left, -2);
    EXPECT_FLOAT_EQ(right, 2);
    EXPECT_FLOAT_EQ(down, -2);
    EXPECT_FLOAT_EQ(up, 2);

    // A width of 0 takes the outline off and leaves the one quad of the text.
    label->enableOutline({0, 0, 0, 255}, 0);
    EXPECT_EQ(drawn(label).size(), 1u);
}

TEST_F(LabelTest, TextureIsRebuiltOnlyWhenTheTextChanges) {
    auto label = Label::createWithTTF("12", kChineseFont, 20);
    // Held, so a new texture cannot come back at the freed one's address.
    const engine::Ptr<engine::Texture2D> first(
        const_cast<engine::Texture2D*>(drawn(label)[0].texture));
    EXPECT_EQ(drawn(label)[0].texture, first);
    // Neither the same text nor a new colour rebuilds the texture; the colour travels in the draw
    // command instead.
    label->setString("12");
    label->setTextColor({255, 0, 0, 255});
    EXPECT_EQ(drawn(label)[0].texture, first);
    label->setString("345");
    auto cmds = drawn(label);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_NE(cmds[0].texture, first);
    // One texel per design unit: the new texture is as wide as the label.
    EXPECT_EQ(cmds[0].texture->getPixelsWide(), int(label->getContentSize().width));

    label->setString("");
    // An empty TrueType label has no size at all, whereas an empty digit strip keeps its height.
    EXPECT_EQ(label->getContentSize(), engine::Size());
    EXPECT_TRUE(drawn(label).empty());
}

TEST_F(LabelTest, MissingTrueTypeFontLogsOnceAndShowsNothing) {
    engine::testing::LogCapture logs;
    std::string file = missingName("no-such-font", ".ttf");
    auto a = Label::createWithTTF("hello", file, 20);
    // A second label at another font size uses the same missing file, which must not count as a
    // new failure.
    auto b = Label::createWithTTF("again", file, 30, engine::Size(50, 20));
    b->setMaxLineWidth(10);
    b->setString("still nothing");
    EXPECT_EQ(a->getContentSize(), engine::Size());
    EXPECT_EQ(b->getContentSize(), engine::Size(50, 20));  // the box still stands
    EXPECT_TRUE(drawn(a).empty());
    EXPECT_TRUE(drawn(b).empty());
    // One line in the log for both labels and the changes made to b.
    EXPECT_EQ(
        std::count_if(logs.lines().begin(), logs.lines().end(),
                      [&](const std::string& l) { return l.find(file) != std::string::npos; }),
        1);
}

TEST_F(LabelTest, LabelsDrawInTheSceneAtTheirGlobalOrder) {
    auto scene = startScene();
    auto label = Label::createWithBMFont(kBitmapFont, "ok");
    label->setGlobalZOrder(9);
    label->setPosition(100, 50);
    scene->addChild(label);
    RenderQueue q;
    scene->visit(q, engine::AffineTransform());
    // One quad for each of the two letters; the scene itself adds none.
    ASSERT_EQ(q.getCommands().size(), 2u);
    for (const auto& c : q.getCommands()) {
        EXPECT_EQ(c.globalZ, 9);
        // The anchor is the middle, so the text reaches half its width to either side of x = 100.
        // The 5 allows for glyphs that stick out over their advance.
        EXPECT_GT(c.corners[0].x, 100 - label->getContentSize().width / 2 - 5);
        EXPECT_LT(c.corners[3].x, 100 + label->getContentSize().width / 2 + 5);
    }
}

}  // namespace
