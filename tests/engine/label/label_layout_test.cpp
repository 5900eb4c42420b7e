// Line breaking and UTF-8 decoding of labels, measured with one unit per character.
#include "engine/nodes/label_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::textlayout::decodeUtf8;
using engine::textlayout::wrapParagraph;

// Checks where paragraphs are cut into lines and which bytes the UTF-8 decoder drops. The wrapping
// cases decode their text, wrap it with a measure of one unit per character, and turn the
// resulting ranges back into UTF-8 to compare. The decoder tests feed it raw bytes directly.
std::string utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) engine::textlayout::appendUtf8(out, c);
    return out;
}

std::vector<std::string> wrap(const std::string& text, float width, bool anywhere = false) {
    std::u32string cps = decodeUtf8(text);
    auto unitWidth = [](size_t b, size_t e) { return float(e - b); };
    std::vector<std::string> lines;
    // The ranges are half-open and count code points, not bytes. They may leave gaps: "ab   cd" at
    // width 3 gives 0 to 2 and 5 to 7, without the spaces.
    for (auto [b, e] : wrapParagraph(cps, 0, cps.size(), width, anywhere, unitWidth)) {
        lines.push_back(utf8(cps.substr(b, e - b)));
    }
    return lines;
}

// A width of 0 means no limit. The name becomes part of the test's name, so it must be unique and
// made of letters and digits.
struct WrapCase {
    const char* name;
    const char* text;
    float width;
    bool anywhere;
    std::vector<std::string> lines;
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, BreaksAsExpected) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(wrap(c.text, c.width, c.anywhere), c.lines);
}

// Punctuation can pull a character down: in "中文，字符" at width 2 the comma may not start a line, so
// 文 moves down with it.
INSTANTIATE_TEST_SUITE_P(
    Lines, WrapTest,
    ::testing::Values(
        WrapCase{"NoWidthKeepsOneLine", "hello big world", 0, false, {"hello big world"}},
        WrapCase{"WordsAtSpaces", "hello big world", 9, false, {"hello big", "world"}},
        WrapCase{"ExactFit", "ab cd", 5, false, {"ab cd"}},
        WrapCase{"SpacesAtBreakDropped", "ab   cd", 3, false, {"ab", "cd"}},
        WrapCase{"LeadingSpacesOfParagraphKept", "  ab", 10, false, {"  ab"}},
        WrapCase{"LongWordCutBetweenLetters", "abcdefghij", 4, false, {"abcd", "efgh", "ij"}},
        WrapCase{"LongWordAfterShortOne", "ab cdefgh", 4, false, {"ab", "cdef", "gh"}},
        WrapCase{"CharWiderThanLineStillShown", "abc", 0.5f, false, {"a", "b", "c"}},
        WrapCase{
            "ChineseBreaksBetweenCharacters", "中文字符测试", 2, false, {"中文", "字符", "测试"}},
        WrapCase{"ChineseCommaStaysOnItsLine", "中文，字符", 2, false, {"中", "文，", "字符"}},
        WrapCase{"OpeningQuoteStaysWithNextChar", "中“文”字", 3, false, {"中", "“文”", "字"}},
        WrapCase{"MixedLatinAndChinese", "go中文", 3, false, {"go中", "文"}},
        WrapCase{"AnywhereCutsWords", "hello world", 4, true, {"hell", "o wo", "rld"}},
        WrapCase{"EmptyParagraphIsOneLine", "", 5, false, {""}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(Utf8Test, DropsMalformedSequences) {
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xA9 escape.
    EXPECT_EQ(decodeUtf8("a\xC3\xA9"
                         "b"),
              std::u32string(U"aéb"));
    EXPECT_EQ(decodeUtf8("\xE4\xB8\xAD\xE6\x96"), std::u32string(U"中"));  // cut at the end
    EXPECT_EQ(decodeUtf8("x\xC0\xAFy"), std::u32string(U"xy"));            // overlong '/'
    EXPECT_EQ(decodeUtf8("x\xED\xA0\x80y"), std::u32string(U"xy"));        // surrogate
    EXPECT_EQ(decodeUtf8("\x80x\xFF"), std::u32string(U"x"));              // stray bytes
    EXPECT_EQ(decodeUtf8("\xF0\x9F\x98\x80"), std::u32string(U"\U0001F600"));
    // A sequence cut short by a plain character costs only its own bytes.
    EXPECT_EQ(decodeUtf8("x\xE4\xB8y"), std::u32string(U"xy"));
    // The lead byte promises two more, but y is not one of them and must be kept.
    EXPECT_EQ(decodeUtf8("\xE4y"), std::u32string(U"y"));
    EXPECT_EQ(decodeUtf8("\xF4\x90\x80\x80"), std::u32string());  // past U+10FFFF
}

TEST(Utf8Test, RoundTrips) {
    // One character each of one, two, three and four bytes.
    std::u32string all = U"A é 中 \U0001F600";
    EXPECT_EQ(decodeUtf8(utf8(all)), all);
}

}  // namespace
