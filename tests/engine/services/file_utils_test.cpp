// The asset search path: lookup order, whole-file reads and refused paths.
#include "engine/assets/file_utils.h"

#include <gtest/gtest.h>

#include "tests/engine/services/test_support.h"

namespace engine {
namespace {

// Drives the shared FileUtils lookup against two temporary search roots and a third folder that is
// not a root. The fixture swaps its own roots into the process-wide instance before each test and
// puts the old ones back afterwards, so later tests in the same process don't inherit them. The
// default root is checked on a separate, untouched instance.
class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = files.getSearchRoots();
        first.write("a.txt", "first");
        // The explicit length 4 keeps the leading zero byte; from the bare literal the string
        // would end there and be empty.
        first.write("sub/b.bin", std::string("\x00\x01\xff\n", 4));
        first.write("name..with..dots.txt", "dots");
        second.write("a.txt", "second");
        second.write("only-second.txt", "2");
        // Something outside both roots that an escaping path would reach.
        outside.write("secret.txt", "secret");
        files.setSearchRoots({first.path(), second.path()});
    }
    void TearDown() override { files.setSearchRoots(saved); }

    FileUtils& files = FileUtils::getInstance();
    std::vector<std::string> saved;
    testing::TempDir first, second, outside;
};

TEST_F(FileUtilsTest, RootsAreSearchedInOrder) {
    EXPECT_EQ(files.getStringFromFile("a.txt"), "first");
    EXPECT_EQ(files.getStringFromFile("only-second.txt"), "2");
    EXPECT_EQ(files.fullPathForFilename("only-second.txt"), second.file("only-second.txt"));
    // A ".." segment is refused even where the path would stay inside the root, while dots within
    // a name, as on the next line, are fine.
    EXPECT_EQ(files.getStringFromFile("./sub/../a.txt"), std::nullopt);
    EXPECT_EQ(files.getStringFromFile("name..with..dots.txt"), "dots");
    auto bytes = files.getDataFromFile("sub/b.bin");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (std::vector<uint8_t>{0x00, 0x01, 0xff, '\n'}));
}

TEST_F(FileUtilsTest, MissingFilesAndFoldersAreNotFound) {
    EXPECT_FALSE(files.isFileExist("nope.png"));
    EXPECT_FALSE(files.isFileExist("sub"));
    EXPECT_EQ(files.fullPathForFilename("nope.png"), "");
    EXPECT_EQ(files.getDataFromFile("nope.png"), std::nullopt);
    EXPECT_EQ(files.getStringFromFile("sub"), std::nullopt);
}

TEST_F(FileUtilsTest, AbsolutePathsAndClimbingOutAreRefused) {
    // Takes the last component of the outside folder: /tmp/x3 gives "../x3/secret.txt", which
    // reaches the secret from a root under the same parent.
    std::string escape =
        "../" + outside.path().substr(outside.path().rfind('/') + 1) + "/secret.txt";
    // The last entry needs its length of 11 so that the text behind the embedded zero byte is part
    // of the path.
    const std::string refused[] = {
        "",
        outside.file("secret.txt"),
        "/etc/passwd",
        escape,
        "sub/../../" + escape.substr(3),
        "..",
        "sub/..",
        "sub/../a.txt",
        std::string("a.txt\0/../x", 11),
    };
    for (const std::string& path : refused) {
        EXPECT_EQ(files.fullPathForFilename(path), "") << path;
        EXPECT_FALSE(files.isFileExist(path)) << path;
        EXPECT_EQ(files.getStringFromFile(path), std::nullopt) << path;
    }
}

TEST(FileUtilsDefaults, TheDefaultRootIsTheAssetsFolder) {
    FileUtils fresh;
    EXPECT_EQ(fresh.getSearchRoots(), std::vector<std::string>{"assets"});
}

}  // namespace
}  // namespace engine
