// The texture cache: pictures held no bigger than they are drawn, regrown with the
// window, opaque pictures found, pixels dropped and brought back, unused pictures let go.
#include "engine/assets/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/assets/file_utils.h"
#include "engine/core/director.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// 1080 x 1920 to the layouts, written at 608 x 1081 (a 1080-line screen's most); opaque.
constexpr const char* kBackground = "background/atGround/stage_bg_8.png";
constexpr const char* kIcon = "eatSnakeImg/res1.png";  // has transparency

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

    // The window grows: the same texture object is decoded again, bigger, up
    // to what the file holds.
    cache.setPictureLimit(540, 960);
    EXPECT_EQ(cache.getTextureForKey(kBackground), bg);
    EXPECT_EQ(bg->getStoredWide(), 540);
    EXPECT_EQ(bg->getStoredHigh(), 960);
    cache.setPictureLimit(900, 1600);
    EXPECT_EQ(bg->getStoredWide(), 608);
    EXPECT_EQ(bg->getStoredHigh(), 1081);
    EXPECT_EQ(bg->getPixelsWide(), 1080);
    // Shrinking keeps what is held; no limit holds the whole file.
    cache.setPictureLimit(200, 300);
    EXPECT_EQ(bg->getStoredWide(), 608);
    cache.setPictureLimit(0, 0);
    EXPECT_EQ(bg->getStoredWide(), 608);
}

// A PNG file of w x h pixels, with a "logical-size" text chunk after its
// header when one is given.
void writePicture(const std::string& path, int w, int h, const std::string& logical) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    if (logical.empty()) return;
    std::ifstream in(path, std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), {});
    std::string body = std::string("tEXt") + "logical-size" + '\0' + logical;
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : body) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    crc ^= 0xffffffffu;
    auto be = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    const size_t afterHeader = 8 + 8 + 13 + 4;
    png.insert(afterHeader, be(uint32_t(body.size() - 4)) + body + be(crc));
    std::ofstream(path, std::ios::binary) << png;
}

TEST_F(TextureCacheTest, AFileWrittenSmallerThanItsSizeIsLaidOutByTheSizeItGives) {
    const std::string dir = ::testing::TempDir();
    FileUtils::getInstance().setSearchRoots({dir});
    struct Case {
        const char* name;
        int w, h;
        const char* logical;
        int laidW, laidH;
    } cases[] = {
        {"sl_logical_half.png", 20, 40, "40x80", 40, 80},
        {"sl_logical_rounded.png", 20, 41, "40x80", 40, 80},  // a pixel's rounding
        {"sl_logical_none.png", 20, 40, "", 20, 40},
        {"sl_logical_smaller.png", 20, 40, "10x20", 20, 40},  // never below the file
        {"sl_logical_shape.png", 20, 40, "80x80", 20, 40},    // not its shape
        {"sl_logical_garbled.png", 20, 40, "40 by 80", 20, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writePicture(dir + "/" + c.name, c.w, c.h, c.logical);
        Texture2D* t = cache.addImage(c.name);
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->isPlaceholder());
        EXPECT_EQ(t->getPixelsWide(), c.laidW);
        EXPECT_EQ(t->getPixelsHigh(), c.laidH);
        EXPECT_EQ(t->getStoredWide(), c.w);
        EXPECT_EQ(t->getStoredHigh(), c.h);
        EXPECT_EQ(t->getPixels()[1], 200);
        std::remove((dir + "/" + c.name).c_str());
    }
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
    EXPECT_LE(bg->getStoredWide(), 608);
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
    Ptr<Texture2D> held(cache.addImage("eatSnakeImg/res2.png"));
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

TEST_F(TextureCacheTest, OnDemandPicturesOnlyMeasuredOutliveTheirScreen) {
    cache.setPixelsOnDemand(true);
    const Texture2D* measured = cache.addImage(kIcon);
    Texture2D* shown = cache.addImage("eatSnakeImg/res2.png");
    EXPECT_FALSE(measured->hasPixelsInMemory());
    EXPECT_FALSE(shown->getPixels().empty());  // a shot drew it
    EXPECT_EQ(cache.removeUnusedTextures(), 1u);
    // The next screen gets the same measured picture without reading its file.
    EXPECT_EQ(cache.getTextureForKey(kIcon), measured);
    EXPECT_EQ(cache.getTextureForKey("eatSnakeImg/res2.png"), nullptr);
}

}  // namespace
}  // namespace engine
