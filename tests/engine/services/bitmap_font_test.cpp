// The .fnt reader: a full font, quoted values, and damaged lines.
#include "engine/assets/bitmap_font.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Feeds text font descriptions to parseBitmapFont and checks both the tables it fills and the
// error text it returns. The first two tests share this complete sample, once as it stands and
// once with other line endings; the rest bring damaged text of their own. A bad field or line is
// skipped and reported by line number while the parse still succeeds. Only a missing common line
// or a missing file name for page 0 makes it fail.
const char* kFont =
    "info face=\"Bounds Test Font\" size=32 bold=0 italic=0 charset=\"\" unicode=1 "
    "stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=36 base=29 scaleW=256 scaleH=128 pages=2 packed=0\n"
    "page id=0 file=\"bounds test font_0.png\"\n"
    "page id=1 file=\"boundsTestFont_1.png\"\n"
    "chars count=3\n"
    "char id=32   x=0     y=0     width=0     height=0     xoffset=0     yoffset=29    "
    "xadvance=8     page=0  chnl=15\n"
    "char id=65   x=10    y=20    width=18    height=24    xoffset=-1    yoffset=5     "
    "xadvance=17    page=1  chnl=15\n"
    "char id=86 x=30 y=20 width=18 height=24 xoffset=0 yoffset=5 xadvance=16 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65  second=86  amount=-2\n";

TEST(BitmapFontTest, ReadsAWholeFont) {
    BitmapFontData font;
    std::string error;
    ASSERT_TRUE(parseBitmapFont(kFont, font, &error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(font.face, "Bounds Test Font");
    EXPECT_EQ(font.size, 32);
    EXPECT_EQ(font.lineHeight, 36);
    EXPECT_EQ(font.base, 29);
    EXPECT_EQ(font.scaleW, 256);
    EXPECT_EQ(font.scaleH, 128);
    // The index in this list is the page id, and a quoted name keeps its spaces.
    EXPECT_EQ(font.pages,
              (std::vector<std::string>{"bounds test font_0.png", "boundsTestFont_1.png"}));
    ASSERT_EQ(font.chars.size(), 3u);
    const BitmapFontChar& a = font.chars.at(65);
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(a.y, 20);
    EXPECT_EQ(a.width, 18);
    EXPECT_EQ(a.height, 24);
    EXPECT_EQ(a.xoffset, -1);
    EXPECT_EQ(a.yoffset, 5);
    EXPECT_EQ(a.xadvance, 17);
    EXPECT_EQ(a.page, 1);
    EXPECT_EQ(font.chars.at(32).xadvance, 8);
    // Kernings are looked up by the ordered pair of characters, and the amount may be negative.
    EXPECT_EQ(font.kernings.at({65, 86}), -2);
}

TEST(BitmapFontTest, ToleratesWindowsLineEndingsAndBlankLines) {
    std::string text = "\r\n";
    // Puts a carriage return before every newline; the text already starts with an empty line of
    // the same kind.
    for (const char* p = kFont; *p; ++p) {
        if (*p == '\n') text += '\r';
        text += *p;
    }
    BitmapFontData font;
    std::string error;
    ASSERT_TRUE(parseBitmapFont(text, font, &error)) << error;
    EXPECT_EQ(font.pages.at(1), "boundsTestFont_1.png");
    EXPECT_EQ(font.chars.at(86).xadvance, 16);
}

TEST(BitmapFontTest, DamagedFieldsAreSkippedAndReported) {
    // Of the twelve lines only the second is wholly sound, so the line numbers in the report can
    // be matched by counting down from here.
    const std::string text =
        "common lineHeight=abc base=29 scaleW=256 scaleH=99999999999999\n"
        "page id=0 file=\"f.png\"\n"
        "char id=65 x=1x y=2 width= height=4 xadvance=9\n"
        "char x=5 y=5\n"
        "char id=zz x=1\n"
        "kerning first=65 second=oops amount=1\n"
        "kerning first=65 second=66\n"
        "page id=9999 file=\"huge.png\"\n"
        "page id=-1 file=\"neg.png\"\n"
        "info face=\"unterminated size=3\n"
        "garbage line here\n"
        "char id=66 lonely x==3\n";
    BitmapFontData font;
    std::string error;
    EXPECT_TRUE(parseBitmapFont(text, font, &error));
    // A bad number leaves its field at 0 and the rest of the line is still read, so base keeps its
    // 29. A zero line height does not fail the parse as long as the common line is there.
    EXPECT_EQ(font.lineHeight, 0);
    EXPECT_EQ(font.base, 29);
    // The value does not fit in an int and is dropped, not cut down.
    EXPECT_EQ(font.scaleH, 0);
    ASSERT_EQ(font.chars.size(), 2u);
    // A number with trailing letters is refused as a whole; 1x does not count as 1.
    EXPECT_EQ(font.chars.at(65).x, 0);
    EXPECT_EQ(font.chars.at(65).y, 2);
    EXPECT_EQ(font.chars.at(65).height, 4);
    EXPECT_EQ(font.chars.at(65).xadvance, 9);
    // One line has an unreadable second character and the other no amount, so neither may leave an
    // entry.
    EXPECT_TRUE(font.kernings.empty());
    // Page ids -1 and 9999 are refused, so the list neither grows to a huge size nor gets a
    // negative index.
    EXPECT_EQ(font.pages, std::vector<std::string>{"f.png"});
    // Without a closing quote the value runs to the end of the line and swallows size=3.
    EXPECT_EQ(font.face, "unterminated size=3");
    for (const char* fragment : {"line 1:", "line 3:", "line 4:", "line 5:", "line 6:", "line 7:",
                                 "line 8:", "line 9:", "line 10:", "line 11:"}) {
        EXPECT_NE(error.find(fragment), std::string::npos) << fragment << "\n" << error;
    }
}

TEST(BitmapFontTest, AFontWithoutCommonOrPagesIsInvalid) {
    const char* cases[] = {
        "",
        "info face=\"x\" size=3\npage id=0 file=\"a.png\"\n",
        "common lineHeight=3 base=2\n",
        "common lineHeight=3 base=2\npage id=1 file=\"second-only.png\"\n",
        "common lineHeight=3\npage id=0 file=\"\"\n",
        "common lineHeight=3\npage id=0\n",
    };
    for (const char* text : cases) {
        BitmapFontData font;
        // Old content must not survive a failed parse, so a reused object never shows the previous
        // font's face.
        font.face = "stale";
        std::string error;
        EXPECT_FALSE(parseBitmapFont(text, font, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_NE(font.face, "stale");
    }
}

}  // namespace
}  // namespace engine
