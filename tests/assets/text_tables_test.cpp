// Checks the text tables under assets/plist: every key the game reads, in English and Chinese.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/utf8.h"

namespace {

namespace fs = std::filesystem;

// Checks the game's text tables for completeness, for agreement between the languages and for
// drawable characters. The suite set-up parses each language folder once into shared tables and
// collects parse errors, and most tests then only read those tables. The keys the game needs are
// listed by hand as patterns with arguments, so a new text in the game needs a new row or it goes
// unchecked. The glyph tests decode each value to code points and look them up in the fonts. Tests
// gather their problems into one list, so a single run names many at once.
const fs::path kAssets = fs::path(SL_SOURCE_DIR) / "assets";
// These are folder names under assets/plist and also the first-level keys of tables().
const char* const kLanguages[] = {"eng", "chn"};

using Args = std::vector<int>;

// Both ends are included: range(1, 3) gives 1, 2, 3. A first above last gives an empty list.
std::vector<int> range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
}

// Every combination of the axes, first axis slowest.
std::vector<Args> product(const std::vector<std::vector<int>>& axes) {
    // It starts from one empty tuple, not from an empty list, because each axis extends the tuples
    // already there. Axes {1, 2} and {7, 8} give {1,7}, {1,8}, {2,7}, {2,8}. An empty axis would
    // leave no tuples at all, and then no keys to check.
    std::vector<Args> out{Args{}};
    for (const auto& axis : axes) {
        std::vector<Args> next;
        for (const auto& prefix : out) {
            for (int v : axis) {
                Args a = prefix;
                a.push_back(v);
                next.push_back(a);
            }
        }
        out = std::move(next);
    }
    return out;
}

// The story plots the game can play, as first and last step: the five world
// introductions, then the plots of the levels.
constexpr std::pair<int, int> kPlots[] = {
    {10001, 10010}, {20001, 20007}, {30001, 30004}, {40001, 40008}, {50001, 50010}, {10101, 10103},
    {10301, 10301}, {10501, 10502}, {10551, 10553}, {11201, 11203}, {11251, 11255}, {11301, 11306},
    {11351, 11351}, {12401, 12403}, {12451, 12452}, {12501, 12502}, {12551, 12553}, {12601, 12603},
    {13601, 13605}, {13651, 13652}, {13701, 13707}, {13751, 13756}, {14801, 14807}, {14851, 14854},
    {20101, 20102}, {20151, 20151}, {21201, 21202}, {21251, 21253}, {21301, 21302}, {22401, 22402},
    {22451, 22453}, {22501, 22502}, {22551, 22552}, {23601, 23602}, {23651, 23654}, {24801, 24803},
    {24851, 24854}, {30101, 30103}, {31201, 31203}, {31251, 31251}, {32401, 32401}, {32451, 32451},
    {32501, 32503}, {32551, 32553}, {33601, 33602}, {33651, 33656}, {33701, 33703}, {34801, 34806},
    {34851, 34852}, {40101, 40106}, {40151, 40152}, {41201, 41205}, {41251, 41253}, {42401, 42404},
    {42451, 42452}, {42501, 42502}, {43601, 43604}, {43651, 43652}, {43701, 43702}, {44801, 44803},
    {44851, 44853}, {50101, 50103}, {51201, 51204}, {51251, 51257}, {52401, 52403}, {52451, 52453},
    {53601, 53603}, {53651, 53651}, {54851, 54854},
};

// Every portrait code the story staging puts on stage (people * 100 + portrait).
constexpr int kSpeakers[] = {100, 101, 102, 103, 104, 105, 201, 202, 203,
                             301, 302, 303, 401, 402, 403, 501, 503};

// Turns each plot into one single-number tuple per step, last step included: {10101, 10103} gives
// 10101, 10102 and 10103.
std::vector<Args> plotSteps() {
    std::vector<Args> out;
    for (auto [first, last] : kPlots) {
        for (int step = first; step <= last; ++step) out.push_back({step});
    }
    return out;
}

std::vector<Args> speakerNames() {
    std::vector<Args> out;
    // Undoes the people * 100 + portrait packing: 503 becomes {5, 3} and asks for spHeadName5_3,
    // 100 becomes {1, 0}. It works only while portrait numbers stay below 100.
    for (int code : kSpeakers) out.push_back({code / 100, code % 100});
    return out;
}

// One pattern in one file, with a tuple for each key to be built from it. The pointers refer to
// string literals, which live as long as the program.
struct KeyFamily {
    const char* file;
    const char* pattern;  // "%d" takes the next argument
    // A tuple should hold as many numbers as the pattern has "%d".
    std::vector<Args> args;
};

// What the game reads from each text table.
const std::vector<KeyFamily>& requiredKeys() {
    // One empty tuple, so that a key without numbers is checked exactly once; an empty list would
    // check nothing.
    const std::vector<Args> once{Args{}};
    const auto topics = range(1, 5);
    // Built on the first call and kept, so the returned reference stays valid. The levelInfo row,
    // for example, stands for 5 * 4 * 2 = 40 keys, since only the values 1 and 12 are taken on its
    // last axis.
    static const std::vector<KeyFamily> table = {
        {"plotStep.plist", "plotStep_%d", plotSteps()},
        {"plotStep.plist", "spHeadName%d_%d", speakerNames()},
        {"mission.plist", "missionLabel", once},
        {"levelSelect.plist", "levelLabel", once},
        {"levelSelect.plist", "timeLabel", once},
        {"levelSelect.plist", "levelInfo%d_%d_%d", product({topics, range(1, 4), {1, 12}})},
        {"TopicSelect.plist", "topicLabel", once},
        {"TopicSelect.plist", "topicSkill", once},
        {"TopicSelect.plist", "topicLevel", once},
        {"TopicSelect.plist", "topicReward", once},
        {"TopicSelect.plist", "race_%d", product({topics})},
        {"TopicSelect.plist", "raceSkill_%d", product({topics})},
        {"TopicSelect.plist", "topicInfo4_%d", product({topics})},
        {"TopicSelect.plist", "topicDetail_%d", product({topics})},
        {"TopicSelect.plist", "topicSkillDetailInfo_%d", product({topics})},
        {"skill.plist", "skill_%d", product({range(1, 4)})},
        {"showTip.plist", "BonusStr_%d", product({range(1, 10)})},
        {"showTip.plist", "LevelMax", once},
        {"showTip.plist", "ResNotEnough", once},
        {"showTip.plist", "secondNotice_1_yes", once},
        {"showTip.plist", "secondNotice_1_yes_noMoney", once},
        {"scrollingText.plist", "ScrollingText_%d", product({range(1, 28)})},
        {"secondNotice.plist", "secondNotice_1", once},
        {"help.plist", "imgInfo%d", product({range(3, 16)})},
    };
    return table;
}

// Fills the placeholders from left to right: "levelInfo%d_%d_%d" with {2, 3, 12} gives
// levelInfo2_3_12. A placeholder without a number is copied as it stands, so a tuple that is too
// short shows up as a missing key. Surplus numbers are ignored.
std::string formatKey(const std::string& pattern, const Args& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 2, "%d") == 0 && next < args.size()) {
            out += std::to_string(args[next++]);
            // Steps over the "d"; the loop's own increment takes the "%".
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

using Table = std::map<std::string, std::string>;

// Reads a plist whose root is a dict of string values; anything else is an error.
std::optional<Table> readStringDictionary(const fs::path& path, std::string& error) {
    pugi::xml_document doc;
    const auto result = doc.load_file(path.c_str());
    if (!result) {
        error = path.string() + ": " + result.description();
        return std::nullopt;
    }
    const auto dict = doc.child("plist").child("dict");
    if (!dict) {
        error = path.string() + ": no <plist><dict> root";
        return std::nullopt;
    }
    Table table;
    // Walks the siblings in pairs: node is the key, value the element after it, and assigning
    // value to node at the end lets the loop step to the next key. With its default options
    // pugixml drops comments and text of blanks only, so these do not disturb the pairing.
    for (auto node = dict.first_child(); node; node = node.next_sibling()) {
        const auto value = node.next_sibling();
        // The empty-handle test catches a last key that has no value.
        if (std::string(node.name()) != "key" || !value || std::string(value.name()) != "string") {
            error = path.string() + ": expected <key> then <string> near " +
                    std::string(node.name()) + " " + node.child_value();
            return std::nullopt;
        }
        // emplace leaves an existing entry alone and returns false, which turns a repeated key
        // into an error; plain assignment would hide one of the two texts.
        if (!table.emplace(node.child_value(), value.child_value()).second) {
            error = path.string() + ": duplicate key " + node.child_value();
            return std::nullopt;
        }
        node = value;
    }
    return table;
}

bool isBlank(const std::string& s) {
    return s.find_first_not_of(" \t\n") == std::string::npos;
}

// Code points of a UTF-8 text; nullopt when it is not valid UTF-8.
std::optional<std::vector<char32_t>> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        const size_t len = engine::utf8SequenceAt(s, i, cp);
        // A length of 0 marks invalid UTF-8, and going on would also never advance i. An empty
        // text is valid and gives an empty list, not nullopt.
        if (len == 0) return std::nullopt;
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Glyph ids of a text-format bitmap font.
std::set<char32_t> fontChars(const fs::path& fnt) {
    std::set<char32_t> ids;
    std::ifstream in(fnt);
    std::string line;
    while (std::getline(in, line)) {
        // The blank after "char" matters: it keeps out the "chars count=..." line of the format.
        if (line.rfind("char ", 0) != 0) continue;
        // The number begins four characters after the match, and stoul stops at the first
        // non-digit, so "char id=65 x=2" gives 65. A font file that cannot be opened gives an
        // empty set, which the caller has to check.
        const auto at = line.find(" id=");
        if (at != std::string::npos)
            ids.insert(static_cast<char32_t>(std::stoul(line.substr(at + 4))));
    }
    return ids;
}

std::string codePointName(char32_t cp) {
    std::ostringstream out;
    // The cast makes the stream print a number, in hex without padding: 0x4E2D becomes U+4E2D.
    out << "U+" << std::hex << std::uppercase << static_cast<unsigned>(cp);
    return out.str();
}

// Both language folders, read once; a file that fails to parse is left out and named.
class TextTables : public ::testing::Test {
  protected:
    // Runs once, before the first test of the suite. A missing folder or bad file is recorded and
    // skipped rather than stopping here, so the remaining tables are still checked.
    static void SetUpTestSuite() {
        for (const char* lang : kLanguages) {
            const fs::path dir = kAssets / "plist" / lang;
            if (!fs::is_directory(dir)) {
                errors().push_back(dir.string() + ": missing");
                continue;
            }
            for (const auto& entry : fs::directory_iterator(dir)) {
                std::string error;
                if (auto t = readStringDictionary(entry.path(), error)) {
                    tables()[lang][entry.path().filename().string()] = std::move(*t);
                } else {
                    errors().push_back(error);
                }
            }
        }
    }
    // Shared by all tests of the suite, so no test should change the contents. Indexing with a
    // language that was not loaded adds an empty map and does not fail.
    static std::map<std::string, std::map<std::string, Table>>& tables() {
        static std::map<std::string, std::map<std::string, Table>> t;
        return t;
    }
    static std::vector<std::string>& errors() {
        static std::vector<std::string> e;
        return e;
    }
    // Keeps a failure message readable: 25 items print the first 20 and then "... and 5 more".
    static std::string join(const std::vector<std::string>& items, size_t limit = 20) {
        std::string out;
        for (size_t i = 0; i < items.size() && i < limit; ++i) out += "\n  " + items[i];
        if (items.size() > limit)
            out += "\n  ... and " + std::to_string(items.size() - limit) + " more";
        return out;
    }
};

TEST_F(TextTables, EveryFileIsADictionaryOfStrings) {
    EXPECT_TRUE(errors().empty()) << join(errors());
}

TEST_F(TextTables, EveryKeyTheGameReadsIsThereAndNotEmptyInBothLanguages) {
    std::vector<std::string> problems;
    for (const char* lang : kLanguages) {
        for (const auto& family : requiredKeys()) {
            const auto file = tables()[lang].find(family.file);
            if (file == tables()[lang].end()) {
                problems.push_back(std::string(lang) + "/" + family.file + ": missing file");
                // A missing file is reported once, not again for each of its keys.
                continue;
            }
            for (const auto& args : family.args) {
                const std::string key = formatKey(family.pattern, args);
                const auto value = file->second.find(key);
                if (value == file->second.end()) {
                    problems.push_back(std::string(lang) + "/" + family.file + ": no " + key);
                } else if (isBlank(value->second)) {
                    problems.push_back(std::string(lang) + "/" + family.file + ": empty " + key);
                }
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << join(problems);
}

TEST_F(TextTables, BothLanguagesHoldTheSameFilesAndKeys) {
    auto& eng = tables()["eng"];
    auto& chn = tables()["chn"];
    std::vector<std::string> problems;
    for (const auto& [name, table] : eng) {
        const auto other = chn.find(name);
        if (other == chn.end()) {
            problems.push_back(name + ": only in eng");
            continue;
        }
        // Keys are compared in both directions for files that both languages have. Files found
        // only in chn are never reached by this loop, which is why a second one follows.
        for (const auto& [key, value] : table) {
            if (!other->second.count(key)) problems.push_back(name + ": " + key + " only in eng");
        }
        for (const auto& [key, value] : other->second) {
            if (!table.count(key)) problems.push_back(name + ": " + key + " only in chn");
        }
    }
    for (const auto& [name, table] : chn) {
        if (!eng.count(name)) problems.push_back(name + ": only in chn");
    }
    EXPECT_TRUE(problems.empty()) << join(problems);
}

// The mission list reads its title from the top of the plist folder in every language.
TEST_F(TextTables, MissionTitleIsAlsoAtTheTopOfThePlistFolder) {
    std::string error;
    // Read directly, because tables() holds only the files inside the language folders.
    const auto table = readStringDictionary(kAssets / "plist" / "mission.plist", error);
    ASSERT_TRUE(table) << error;
    const auto title = table->find("missionLabel");
    ASSERT_NE(title, table->end());
    EXPECT_FALSE(isBlank(title->second));
}

// The title screen takes "ver" from the first dictionary of an array.
TEST_F(TextTables, VersionFileHoldsVerInItsFirstDictionary) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kAssets / "ChineseWords.xml").c_str()));
    const auto first = doc.child("plist").child("array").first_child();
    ASSERT_STREQ(first.name(), "dict");
    std::string version;
    // Visits the keys only and accepts "ver" just when the very next element is a string. Without
    // a match version stays empty and the final check fails.
    for (auto key = first.child("key"); key; key = key.next_sibling("key")) {
        if (std::string(key.child_value()) == "ver" &&
            std::string(key.next_sibling().name()) == "string") {
            version = key.next_sibling().child_value();
        }
    }
    EXPECT_FALSE(isBlank(version));
}

// English is drawn with bitmap fonts (the story box with its own); a character they
// lack would silently vanish from the screen.
TEST_F(TextTables, EnglishTextsUseOnlyGlyphsOfTheBitmapFonts) {
    const auto ui = fontChars(kAssets / "fonts" / "boundsTestFont.fnt");
    const auto story = fontChars(kAssets / "fonts" / "arial-unicode-26.fnt");
    ASSERT_FALSE(ui.empty());
    ASSERT_FALSE(story.empty());
    std::vector<std::string> problems;
    for (const auto& [name, table] : tables()["eng"]) {
        // The font is chosen by file name: the story plots use their own, all other tables the
        // general one. Both sets are existing objects, so the reference copies nothing.
        const auto& glyphs = name == "plotStep.plist" ? story : ui;
        for (const auto& [key, value] : table) {
            const auto text = decodeUtf8(value);
            if (!text) {
                problems.push_back(name + ": " + key + " is not UTF-8");
                continue;
            }
            for (char32_t cp : *text) {
                // A line break is not drawn, so it needs no glyph.
                if (cp != '\n' && !glyphs.count(cp)) {
                    problems.push_back(name + ": " + key + " uses " + codePointName(cp));
                }
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << join(problems);
}

// Chinese is drawn with the bundled TrueType font; each text must really be Chinese
// (not a left-over English copy) and every character must have a glyph.
TEST_F(TextTables, ChineseTextsAreChineseAndHaveGlyphsInTheChineseFont) {
    // The library must be started before a font is opened, and the font closed before the library
    // is shut down.
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont((kAssets / "fonts" / "fzFont.ttf").c_str(), 24);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    std::vector<std::string> problems;
    for (const auto& [name, table] : tables()["chn"]) {
        for (const auto& [key, value] : table) {
            const auto text = decodeUtf8(value);
            if (!text) {
                problems.push_back(name + ": " + key + " is not UTF-8");
                continue;
            }
            bool chinese = false;
            for (char32_t cp : *text) {
                // One character from U+4E00 to U+9FFF, the main block of Chinese characters, is
                // enough, so digits and Latin letters may be mixed in. An empty text has none and
                // is reported as well.
                chinese = chinese || (cp >= 0x4E00 && cp <= 0x9FFF);
                if (cp != '\n' && !TTF_GlyphIsProvided32(font, cp)) {
                    problems.push_back(name + ": " + key + " uses " + codePointName(cp));
                }
            }
            if (!chinese) problems.push_back(name + ": " + key + " has no Chinese");
        }
    }
    TTF_CloseFont(font);
    TTF_Quit();
    EXPECT_TRUE(problems.empty()) << join(problems);
}

}  // namespace
