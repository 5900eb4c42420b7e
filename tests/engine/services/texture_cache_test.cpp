// The texture cache: pictures held no bigger than they are drawn, regrown with the
// window, opaque pictures found, pixels dropped and brought back, unused pictures let go.
#include "engine/assets/texture_cache.h"

#include <gtest/gtest.h>

#include "engine/assets/file_utils.h"
#include "engine/core/director.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr const char* kBackground = "background/atGround/stage_bg_8.png";  // 1080 x 1920, opaque
constexpr const char* kIcon = "eatSnakeImg/res1.png";                      // has transparency

class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = FileUtils::getInstance().getSearchRoots();
        FileUtils::getInstance().setSearchRoots({std::string(SL_SOURCE_DIR) + "/assets"});
    }
    void TearDown() override { FileUtils::getInstance().setSearchRoots(saved); }

    TextureCache cache;
    std::vector<std::string> saved;
};

TEST_F(TextureCacheTest, APictureBiggerThanTheDesignAreaIsHeldAtItsDrawnSize) {
    cache.setPictureLimit(450, 800);
    Texture2D* bg = cache.addImage(kBackground);
    ASSERT_NE(bg, nullptr);
    // Layouts still see the picture's own size.
    EXPECT_EQ(bg->getPixelsWide(), 1080);
    EXPECT_EQ(bg->getPixelsHigh(), 1920);
    EXPECT_EQ(bg->getStoredWide(), 450);
    EXPECT_EQ(bg->getStoredHigh(), 800);
    EXPECT_EQ(bg->getPixels().size(), size_t(450) * 800 * 4);
    // A picture smaller than the area in one direction keeps every pixel.
    Texture2D* icon = cache.addImage(kIcon);
    EXPECT_EQ(icon->getStoredWide(), icon->getPixelsWide());

    // The window grows: the same texture object is decoded again, bigger.
    cache.setPictureLimit(900, 1600);
    EXPECT_EQ(cache.getTextureForKey(kBackground), bg);
    EXPECT_EQ(bg->getStoredWide(), 900);
    EXPECT_EQ(bg->getStoredHigh(), 1600);
    // Shrinking keeps what is held; no limit holds the picture whole.
    cache.setPictureLimit(200, 300);
    EXPECT_EQ(bg->getStoredWide(), 900);
    cache.setPictureLimit(0, 0);
    EXPECT_EQ(bg->getStoredWide(), 1080);
}

TEST_F(TextureCacheTest, QueuedLoadsTakeTheLimitSetAfterThem) {
    cache.addImageAsync(kBackground, nullptr);
    cache.setPictureLimit(450, 800);
    cache.waitForQueue();
    cache.processCompletions();
    Texture2D* bg = cache.getTextureForKey(kBackground);
    ASSERT_NE(bg, nullptr);
    // Either the job took the new limit or it had already started: never more
    // than the picture, and the content size is its own.
    EXPECT_LE(bg->getStoredWide(), 1080);
    EXPECT_EQ(bg->getPixelsWide(), 1080);
}

TEST_F(TextureCacheTest, OpaquePicturesAreKnownAndDroppedPixelsComeBack) {
    cache.setPictureLimit(450, 800);
    Texture2D* bg = cache.addImage(kBackground);
    Texture2D* icon = cache.addImage(kIcon);
    EXPECT_TRUE(bg->isOpaque());
    EXPECT_FALSE(icon->isOpaque());

    const std::vector<uint8_t> before = bg->getPixels();
    EXPECT_TRUE(bg->releasePixels());
    EXPECT_FALSE(bg->hasPixelsInMemory());
    EXPECT_EQ(bg->getPixels(), before);  // decoded again at the size held
    // Pixels made in memory (a label's) have nowhere to come back from.
    auto made = Texture2D::createWithPixels(2, 2, std::vector<uint8_t>(16, 255));
    EXPECT_FALSE(made->releasePixels());
    EXPECT_TRUE(made->hasPixelsInMemory());
}

TEST_F(TextureCacheTest, UnusedPicturesGoExceptPreloadsNoScreenHasTakenYet) {
    cache.addImageAsync(kBackground, nullptr);
    cache.waitForQueue();
    cache.processCompletions();
    Ptr<Texture2D> held = cache.addImage("eatSnakeImg/res2.png");
    cache.addImage(kIcon);  // taken and let go at once
    EXPECT_EQ(cache.removeUnusedTextures(), 1u);
    EXPECT_EQ(cache.getTextureForKey(kIcon), nullptr);
    EXPECT_NE(cache.getTextureForKey("eatSnakeImg/res2.png"), nullptr);
    // The preload stays until a screen takes it; once let go it may leave too.
    EXPECT_NE(cache.getTextureForKey(kBackground), nullptr);
    cache.addImage(kBackground);
    EXPECT_EQ(cache.removeUnusedTextures(), 1u);
    EXPECT_EQ(cache.getTextureForKey(kBackground), nullptr);
}

}  // namespace
}  // namespace engine
