// Values and the XML plist reader: nested documents, conversions, malformed input.
#include "engine/assets/plist.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/assets/file_utils.h"
#include "tests/engine/services/test_support.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::TempDir;

// The raw string keeps line breaks and indentation, so the reader also meets white space between
// elements, which it must skip, and inside a string, which it must keep. A key added at the top
// level changes the count checked at the end of the next test.
const char* kNested = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>name</key><string>Torvin &amp; &lt;friends&gt;</string>
    <key>chinese</key><string>&#x4E2D;文</string>
    <key>spaces</key><string>  </string>
    <key>empty</key><string/>
    <key>cdata</key><string><![CDATA[a<b]]></string>
    <key>count</key><integer>-42</integer>
    <key>big</key><integer>4294967296</integer>
    <key>ratio</key><real>1.5</real>
    <key>exp</key><real>-2e3</real>
    <key>yes</key><true/>
    <key>no</key><false/>
    <key>when</key><date>2026-03-05T12:00:00Z</date>
    <key>blob</key><data>
        SGVsbG8s
        IHdvcmxk
    </data>
    <key>levels</key>
    <array>
        <dict><key>id</key><integer>1</integer><key>tags</key><array/></dict>
        <dict><key>id</key><integer>2</integer><key>inner</key><dict/></dict>
        <array><string>deep</string><integer>7</integer></array>
    </array>
    <!-- comments are ignored -->
    <key>frames</key>
    <dict>
        <key>snake_head.png</key>
        <dict>
            <key>frame</key><string>{{2,34},{30,28}}</string>
            <key>offset</key><string>{0,-1}</string>
            <key>rotated</key><true/>
            <key>sourceSize</key><string>{32,32}</string>
        </dict>
    </dict>
</dict>
</plist>
)";

TEST(PlistTest, ReadsEveryTypeAndNestedContainers) {
    std::string error;
    ValueMap m = parsePlistDictionary(kNested, &error);
    // Stop here if parsing failed: the map would be empty and the lookups below would have nothing
    // to find.
    ASSERT_EQ(error, "");
    EXPECT_EQ(m.at("name").asString(), "Torvin & <friends>");
    // The character reference and the character written directly must both come out as UTF-8,
    // three bytes each.
    EXPECT_EQ(m.at("chinese").asString(), "\xe4\xb8\xad\xe6\x96\x87");
    EXPECT_EQ(m.at("spaces").asString(), "  ");
    // The type is checked as well as the text, because a null Value also gives "" from asString().
    EXPECT_EQ(m.at("empty").getType(), Value::Type::String);
    EXPECT_EQ(m.at("empty").asString(), "");
    EXPECT_EQ(m.at("cdata").asString(), "a<b");
    EXPECT_EQ(m.at("count").getType(), Value::Type::Integer);
    EXPECT_EQ(m.at("count").asInt(), -42);
    EXPECT_EQ(m.at("big").asDouble(), 4294967296.0);
    // 4294967296 is 2^32. Keeping only its low 32 bits would give 0; asInt() clamps to the nearest
    // int instead, while the double and the text keep the full number.
    EXPECT_EQ(m.at("big").asInt(), INT_MAX);
    EXPECT_EQ(m.at("big").asString(), "4294967296");
    EXPECT_EQ(m.at("ratio").getType(), Value::Type::Double);
    EXPECT_EQ(m.at("ratio").asDouble(), 1.5);
    EXPECT_EQ(m.at("exp").asInt(), -2000);
    EXPECT_EQ(m.at("yes").getType(), Value::Type::Boolean);
    EXPECT_TRUE(m.at("yes").asBool());
    EXPECT_FALSE(m.at("no").asBool());
    EXPECT_EQ(m.at("when").asString(), "2026-03-05T12:00:00Z");
    // Data stays as its base64 text, not decoded, with the line break and indentation between its
    // two lines removed.
    EXPECT_EQ(m.at("blob").asString(), "SGVsbG8sIHdvcmxk");

    const ValueVector& levels = m.at("levels").asValueVector();
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].asValueMap().at("id").asInt(), 1);
    EXPECT_EQ(levels[0].asValueMap().at("tags").getType(), Value::Type::Vector);
    EXPECT_TRUE(levels[0].asValueMap().at("tags").asValueVector().empty());
    EXPECT_EQ(levels[1].asValueMap().at("inner").getType(), Value::Type::Map);
    EXPECT_EQ(levels[2].asValueVector().at(0).asString(), "deep");
    EXPECT_EQ(levels[2].asValueVector().at(1).asInt(), 7);

    // The dot is part of the key, not a path separator. Sizes and rectangles stay plain strings at
    // this level.
    const ValueMap& head = m.at("frames").asValueMap().at("snake_head.png").asValueMap();
    EXPECT_EQ(head.at("frame").asString(), "{{2,34},{30,28}}");
    EXPECT_TRUE(head.at("rotated").asBool());
    EXPECT_EQ(m.size(), 15u);
}

TEST(PlistTest, ReadsAnArrayRootAndABareRoot) {
    std::string error;
    ValueVector v = parsePlistArray(
        "<plist><array><string>a</string><integer>2</integer><real>0.25</real></array></plist>",
        &error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[2].asFloat(), 0.25f);
    // Neither the XML declaration nor the plist element is required around the root.
    ValueMap m = parsePlistDictionary("<dict><key>k</key><string>v</string></dict>", &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(m.at("k").asString(), "v");
}

TEST(PlistTest, MalformedDocumentsGiveAnEmptyResultAndAnError) {
    // The tags balance, so only depth and root type set this document apart. A reader that calls
    // itself for each level would be 5000 calls deep here.
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<array>";
    for (int i = 0; i < 5000; ++i) deep += "</array>";
    // Some of these are well-formed XML and break only plist rules: a key without a value, a value
    // without a key, two roots, or an array where a dictionary is asked for. The twenty-digit
    // integer is too large even for 64 bits. The last case passes its length, 49, because a string
    // built from the bare literal would end at the embedded zero.
    const std::string cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>no key</string></dict></plist>",
        "<plist><dict><key>a</key><key>b</key><true/></dict></plist>",
        "<plist><dict><key>a</key><integer>12x</integer></dict></plist>",
        "<plist><dict><key>a</key><integer></integer></dict></plist>",
        "<plist><dict><key>a</key><integer>99999999999999999999</integer></dict></plist>",
        "<plist><dict><key>a</key><real>abc</real></dict></plist>",
        "<plist><dict><key>a</key><color>red</color></dict></plist>",
        "<plist><dict><key>a</key><string>x</dict></plist>",
        "<plist><dict><key>a</key><string>x<b/></string></dict></plist>",
        "<plist><dict>stray words<key>a</key><true/></dict></plist>",
        "<plist></plist>",
        "<plist><dict/><dict/></plist>",
        "<plist><array><true/></array></plist>",
        "<plist><dict><key>a</key><true/>",
        "<plist>" + deep + "</plist>",
        std::string("<plist><dict><key>a\0b</key><true/></dict></plist>", 49),
    };
    for (const std::string& xml : cases) {
        std::string error;
        ValueMap m = parsePlistDictionary(xml, &error);
        // Nothing read before the error may leak out: the document that stops after <true/>
        // already held a complete pair, yet the map must be empty. The message is cut to 80
        // characters because the deep document has about 75000.
        EXPECT_TRUE(m.empty()) << xml.substr(0, 80);
        EXPECT_FALSE(error.empty()) << xml.substr(0, 80);
    }
    std::string error;
    // The same root check in the other direction. An empty dictionary and an empty array look
    // alike in the result, so only the error tells them apart.
    EXPECT_TRUE(parsePlistArray("<plist><dict/></plist>", &error).empty());
    EXPECT_FALSE(error.empty());
}

TEST(PlistTest, FilesAreReadThroughTheSearchPathAndFailuresAreLogged) {
    TempDir dir;
    dir.write("plist/eng/help.plist",
              "<plist><dict><key>title</key><string>Help</string></dict></plist>");
    dir.write("plist/list.plist", "<plist><array><integer>3</integer></array></plist>");
    dir.write("plist/broken.plist", "<plist><dict><key>x</key>");
    FileUtils& files = FileUtils::getInstance();
    // FileUtils is one instance shared with other tests, so its roots are saved here and put back
    // at the end; otherwise later lookups would go to this test's temporary folder.
    auto savedRoots = files.getSearchRoots();
    files.setSearchRoots({dir.path()});

    EXPECT_EQ(getValueMapFromFile("plist/eng/help.plist").at("title").asString(), "Help");
    EXPECT_EQ(getValueVectorFromFile("plist/list.plist").at(0).asInt(), 3);
    {
        LogCapture log;
        EXPECT_TRUE(getValueMapFromFile("plist/eng/missing.plist").empty());
        // Comparing the whole list pins a single line, which names the file as the caller asked
        // for it, not by its full path under the search root.
        EXPECT_EQ(log.lines(), std::vector<std::string>{"cannot read plist/eng/missing.plist"});
    }
    {
        LogCapture log;
        EXPECT_TRUE(getValueMapFromFile("plist/broken.plist").empty());
        EXPECT_TRUE(log.contains("cannot parse plist/broken.plist")) << log.joined();
    }
    files.setSearchRoots(savedRoots);
}

TEST(ValueTest, ConvertsBetweenTypesLikeAPlistReaderExpects) {
    struct Case {
        Value value;
        bool b;
        int i;
        double d;
        std::string s;
    };
    // Fractions are cut toward zero (-2.9 gives -2) and numbers too large for an int are clamped.
    // Text is read as a number even with spaces around it, but asString() returns it unchanged.
    // The word true counts as true yet has the number 0, and text that is neither a number nor
    // that word is false. A list is false even with an element in it.
    const Case cases[] = {
        {Value(true), true, 1, 1.0, "true"},
        {Value(false), false, 0, 0.0, "false"},
        {Value(-7), true, -7, -7.0, "-7"},
        {Value(2.9), true, 2, 2.9, "2.9"},
        {Value(-2.9), true, -2, -2.9, "-2.9"},
        {Value(0.1), true, 0, 0.1, "0.1"},
        {Value(1e20), true, INT_MAX, 1e20, "1e+20"},
        {Value(-1e20), true, INT_MIN, -1e20, "-1e+20"},
        {Value("12"), true, 12, 12.0, "12"},
        {Value(" 3.7 "), true, 3, 3.7, " 3.7 "},
        {Value("99999999999"), true, INT_MAX, 99999999999.0, "99999999999"},
        {Value("abc"), false, 0, 0.0, "abc"},
        {Value("true"), true, 0, 0.0, "true"},
        {Value("false"), false, 0, 0.0, "false"},
        {Value("0"), false, 0, 0.0, "0"},
        {Value(""), false, 0, 0.0, ""},
        {Value(), false, 0, 0.0, ""},
        {Value(ValueVector{Value(1)}), false, 0, 0.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(c.value.asBool(), c.b);
        EXPECT_EQ(c.value.asInt(), c.i);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.d);
        EXPECT_EQ(c.value.asString(), c.s);
    }
    // Casting NaN to int is undefined in C++, so the conversion has to handle it before any cast.
    EXPECT_EQ(Value(std::nan("")).asInt(), 0);
    // Asking for a container the value does not hold gives an empty one, so callers can look
    // inside without checking the type first.
    EXPECT_TRUE(Value(7).asValueMap().empty());
    EXPECT_TRUE(Value("x").asValueVector().empty());
}

TEST(ValueTest, CopiesAreDeepAndMovesLeaveAnEmptyValue) {
    ValueMap inner{{"n", Value(1)}};
    // Map, list and map again: a copy that shared any of these levels would go unnoticed with a
    // flat value.
    Value original(ValueMap{{"list", Value(ValueVector{Value(inner), Value("s")})}});
    Value copy = original;
    Value assigned;
    assigned = original;
    const Value& same = assigned;
    // An assignment that freed its old content before copying would read freed memory here.
    assigned = same;  // self-assignment keeps the content
    // Overwriting the source after both copies shows that neither depends on it.
    original = Value(5);
    EXPECT_EQ(copy.asValueMap().at("list").asValueVector().at(0).asValueMap().at("n").asInt(), 1);
    EXPECT_EQ(assigned.asValueMap().at("list").asValueVector().at(1).asString(), "s");
    Value moved = std::move(copy);
    // C++ itself promises little about a moved-from object; Value goes further and must be null
    // afterwards, so reading copy here is deliberate.
    EXPECT_TRUE(copy.isNull());
    EXPECT_EQ(moved.asValueMap().size(), 1u);
    moved = std::move(assigned);
    EXPECT_EQ(moved.asValueMap().at("list").asValueVector().size(), 2u);
}

}  // namespace
}  // namespace engine
