// Every picture, atlas, sound, font and table the game code names is in assets/.
//
// Plain names are found by scanning the game sources for string literals, so a
// new name is checked as soon as it is written. Names built from a pattern
// ("...%d.png") cannot be read off the source: each pattern must have a row in
// the expansion table below, and the test fails on a pattern without one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/plist.h"
#include "game/shell/loading_scene.h"
#include "game/snake/snake_rules.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = SL_SOURCE_DIR;
const fs::path kAssets = kRoot / "assets";

std::string fmt(const std::string& pattern, int a) {
    char buf[160];
    std::snprintf(buf, sizeof buf, pattern.c_str(), a);
    return buf;
}
std::string fmt(const std::string& pattern, int a, int b) {
    char buf[160];
    std::snprintf(buf, sizeof buf, pattern.c_str(), a, b);
    return buf;
}

struct Reference {
    std::string name;
    std::string where;  // file:line of the first use
};

// String literals that look like asset names, from every source file under game/.
std::vector<Reference> scanGameSources() {
    static const std::regex literal(
        R"re("([A-Za-z0-9_/%.' ]+\.(png|plist|fnt|ttf|mp3|wav|ogg|xml))")re");
    std::vector<Reference> out;
    std::set<std::string> seen;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / "game")) {
        auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            auto first = line.find_first_not_of(" \t");
            if (first != std::string::npos && line.compare(first, 2, "//") == 0) continue;
            for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it) {
                std::string name = (*it)[1];
                if (!seen.insert(name).second) continue;
                out.push_back({name, fs::relative(entry.path(), kRoot).string() + ":" +
                                         std::to_string(lineNo)});
            }
        }
    }
    return out;
}

// Frame names of every sprite-frame atlas the game loads.
std::set<std::string> atlasFrames() {
    std::set<std::string> frames;
    for (const char* atlas : {"eatSnakeImg/blocks.plist"}) {
        std::ifstream in(kAssets / atlas);
        std::stringstream xml;
        xml << in.rdbuf();
        engine::ValueMap root = engine::parsePlistDictionary(xml.str());
        auto it = root.find("frames");
        if (it == root.end()) continue;
        for (const auto& [name, frame] : it->second.asValueMap()) frames.insert(name);
    }
    return frames;
}

std::vector<std::string> range(const std::string& pattern, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(fmt(pattern, i));
    return out;
}

// Every value each pattern is filled with somewhere in the game.
std::map<std::string, std::vector<std::string>> expansions() {
    std::map<std::string, std::vector<std::string>> table;
    auto& heads = table["eatSnakeImg/spHead%d_%d.png"];
    for (int t = 1; t <= 5; ++t) {
        heads.push_back(fmt("eatSnakeImg/spHead%d_%d.png", t, 1));
        heads.push_back(fmt("eatSnakeImg/spHead%d_%d.png", t, 3));
    }
    table["eatSnakeImg/spHead1_%d.png"] = range("eatSnakeImg/spHead1_%d.png", 0, 5);
    table["eatSnakeImg/spHead%d_1.png"] = range("eatSnakeImg/spHead%d_1.png", 1, 5);
    table["eatSnakeImg/spHead%d_3.png"] = range("eatSnakeImg/spHead%d_3.png", 1, 5);

    auto& bosses = table["eatSnakeImg/boss/boss_%d.png"];
    for (int t = 1; t <= 5; ++t) {
        for (int s = 1; s <= 4; ++s) {
            bosses.push_back(fmt("eatSnakeImg/boss/boss_%d.png", game::snake::bossFor(t, s).kind));
        }
    }
    table["eatSnakeImg/boss/boss_%d001.png"] = range("eatSnakeImg/boss/boss_%d001.png", 1, 4);

    // Board kinds that reach the picture rule under their own number, and the
    // enemy soldiers 50 … 55.
    auto& kinds = table["eatSnakeImg/snakeNodeFiles%d.png"];
    for (int k : {3, 4, 5, 6, 7, 9, 10, 11, 12, 14, 15, 16, 17}) {
        kinds.push_back(fmt("eatSnakeImg/snakeNodeFiles%d.png", k));
    }
    for (int k = 50; k <= 55; ++k) kinds.push_back(fmt("eatSnakeImg/snakeNodeFiles%d.png", k));

    table["eatSnakeImg/topic%d.png"] = range("eatSnakeImg/topic%d.png", 1, 5);
    table["mission/mission_%d.png"] = range("mission/mission_%d.png", 1, 4);
    table["skillLevel/skill_%d.png"] = range("skillLevel/skill_%d.png", 1, 4);
    table["Bonus/bonus_%d.png"] = range("Bonus/bonus_%d.png", 1, 10);

    auto& ranks = table["Rank/rank%d_%d.png"];
    for (int r = 1; r <= 5; ++r) {
        for (int v = 1; v <= (r == 4 ? 4 : 2); ++v)
            ranks.push_back(fmt("Rank/rank%d_%d.png", r, v));
    }
    auto& backgrounds = table["background/atGround/stage_bg_%d.png"];
    for (int n : {4, 6, 8, 9, 14, 15}) {
        backgrounds.push_back(fmt("background/atGround/stage_bg_%d.png", n));
    }
    table["LoadingScene/splash%d.png"] = {"LoadingScene/splash1.png"};

    // Topic selection and the level atlas: portraits by topic, pictures by page
    // (stage), reward boxes by box and state.
    table["eatSnakeImg/spHead%d_1.png"] = range("eatSnakeImg/spHead%d_1.png", 1, 5);
    table["levelSelect/card_bg_%d.png"] = range("levelSelect/card_bg_%d.png", 1, 4);
    table["levelSelect/stageBg%d.png"] = range("levelSelect/stageBg%d.png", 1, 4);
    table["Num/rome/%d.png"] = range("Num/rome/%d.png", 1, 4);
    for (int page = 1; page <= 4; ++page)
        table["levelSelect/list_map_%d.png"].push_back(
            fmt("levelSelect/list_map_%d.png", 4 * page - 2));
    for (int box = 1; box <= 3; ++box) {
        for (int state = 1; state <= 3; ++state)
            table["levelSelect/box2/box_%d_%d.png"].push_back(
                fmt("levelSelect/box2/box_%d_%d.png", box, state));
    }
    table["GameHelp/%d.png"] = range("GameHelp/%d.png", 1, 4);
    return table;
}

// Text tables are read per language from plist/eng/ and plist/chn/.
bool isTextTable(const std::string& name) {
    return name.find('/') == std::string::npos && name.size() > 6 &&
           name.compare(name.size() - 6, 6, ".plist") == 0;
}

std::vector<std::string> missingFor(const std::string& name, const std::set<std::string>& frames) {
    std::vector<std::string> missing;
    if (isTextTable(name)) {
        for (const char* lang : {"plist/eng/", "plist/chn/"}) {
            if (!fs::exists(kAssets / (lang + name))) missing.push_back(lang + name);
        }
        return missing;
    }
    if (name.find('/') == std::string::npos && frames.count(name)) return missing;
    if (!fs::is_regular_file(kAssets / name)) missing.push_back(name);
    return missing;
}

TEST(AssetReferences, EveryNameTheGameUsesExists) {
    const auto frames = atlasFrames();
    const auto table = expansions();
    std::vector<std::string> problems;
    for (const auto& ref : scanGameSources()) {
        if (ref.name.find('%') != std::string::npos) {
            auto row = table.find(ref.name);
            if (row == table.end()) {
                problems.push_back(ref.where + ": pattern \"" + ref.name +
                                   "\" has no row in the expansion table");
                continue;
            }
            for (const auto& name : row->second) {
                for (const auto& m : missingFor(name, frames)) {
                    problems.push_back(ref.where + ": missing " + m);
                }
            }
            continue;
        }
        // Log and usage strings can end in ".png" too ("shot needs FILE.png").
        if (ref.name.find(' ') != std::string::npos && ref.name.rfind("ResAudio/", 0) != 0)
            continue;
        for (const auto& m : missingFor(ref.name, frames))
            problems.push_back(ref.where + ": missing " + m);
    }
    std::ostringstream all;
    for (const auto& p : problems) all << "\n  " << p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " missing asset(s):" << all.str();
}

TEST(AssetReferences, EveryPictureTheLoadingScreenPreloadsExists) {
    std::vector<std::string> missing;
    for (const auto& name : game::LoadingScene::pictureList()) {
        if (!fs::is_regular_file(kAssets / name)) missing.push_back(name);
    }
    std::ostringstream all;
    for (const auto& m : missing) all << "\n  " << m;
    EXPECT_TRUE(missing.empty()) << all.str();
}

TEST(AssetReferences, BoardTileAtlasHoldsEveryTile) {
    const auto frames = atlasFrames();
    for (const char* tile : {"block_white.png", "block_green.png", "block_blue.png",
                             "block_skill_off.png", "block_skill_on.png"}) {
        EXPECT_TRUE(frames.count(tile)) << tile;
    }
}

// The tree is committed, so its size is a download cost for every clone.
TEST(AssetReferences, TreeStaysUnderFortyMegabytes) {
    std::uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
        if (entry.is_regular_file()) total += entry.file_size();
    }
    EXPECT_LT(total, 40u * 1024 * 1024);
}

}  // namespace
