// Every plist and .fnt file the game ships must read cleanly with the engine's readers.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/bitmap_font.h"
#include "engine/assets/plist.h"
#include "tests/engine/services/test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Walks assets/ recursively and matches the extension exactly, dot included, so callers pass
// ".plist" and not "plist".
std::vector<fs::path> shippedFiles(const std::string& extension) {
    std::vector<fs::path> found;
    fs::path root = fs::path(SL_SOURCE_DIR) / "assets";
    // The iterator would throw on a missing directory; the empty list lets the callers fail with
    // their own message instead.
    if (!fs::is_directory(root)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) {
            found.push_back(entry.path());
        }
    }
    return found;
}

TEST(ShippedAssetsTest, EveryPlistParses) {
    auto files = shippedFiles(".plist");
    ASSERT_FALSE(files.empty()) << "no plist under assets/";
    for (const fs::path& path : files) {
        std::string xml = testing::readFile(path.string());
        // Both readers get the same text, each with its own error string. A dictionary file is
        // expected to fail as an array and the reverse, so a file fails the test only when both
        // strings are filled.
        std::string dictError, arrayError;
        parsePlistDictionary(xml, &dictError);
        parsePlistArray(xml, &arrayError);
        // The root may be either container; it must be one of them.
        EXPECT_TRUE(dictError.empty() || arrayError.empty())
            << path << ": " << dictError << " / " << arrayError;
    }
}

TEST(ShippedAssetsTest, EveryBitmapFontParses) {
    auto files = shippedFiles(".fnt");
    ASSERT_FALSE(files.empty()) << "no .fnt under assets/";
    for (const fs::path& path : files) {
        BitmapFontData font;
        std::string error;
        EXPECT_TRUE(parseBitmapFont(testing::readFile(path.string()), font, &error)) << path;
        EXPECT_EQ(error, "") << path;
        EXPECT_FALSE(font.chars.empty()) << path;
        // Page names are resolved against the font file's own folder, not the assets root.
        for (const std::string& page : font.pages) {
            EXPECT_TRUE(fs::exists(path.parent_path() / page)) << path << " page " << page;
        }
    }
}

}  // namespace
}  // namespace engine
