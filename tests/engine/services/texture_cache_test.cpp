// The texture cache: pictures held no bigger than they are drawn, regrown with the
// window, opaque pictures found, pixels dropped and brought back, unused pictures let go.
#include "engine/assets/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/core/director.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// 1080 x 1920 to the layouts, written at 608 x 1081 (a 1080-line screen's most); opaque.
constexpr const char* kBackground = "background/atGround/stage_bg_8.png";
constexpr const char* kIcon = "eatSnakeImg/res1.png";  // has transparency

struct Limit {
    int width, height;
};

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

// A palette picture, one without alpha and one with it hold the pixels SDL's
// own conversion gives, whole and reduced alike.
TEST_F(TextureCacheTest, EveryPixelLayoutReadsAsTheSameColours) {
    const std::string dir = ::testing::TempDir();
    FileUtils::getInstance().setSearchRoots({dir});
    const int w = 13, h = 11;
    const auto colour = [](int x, int y) {
        return SDL_Color{Uint8(x * 19), Uint8(y * 23), Uint8((x * y) % 256), 255};
    };
    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
    std::vector<SDL_Color> palette;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) palette.push_back(colour(x, y));
    SDL_SetPaletteColors(indexed->format->palette, palette.data(), 0, int(palette.size()));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint8*>(indexed->pixels)[y * indexed->pitch + x] = Uint8(y * w + x);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(indexed, SDL_PIXELFORMAT_RGB24, 0);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(indexed, SDL_PIXELFORMAT_RGBA32, 0);
    const std::vector<std::pair<std::string, SDL_Surface*>> files = {
        {"sl_layout_index.png", indexed}, {"sl_layout_rgb.png", rgb}, {"sl_layout_rgba.png", rgba}};
    for (const auto& [name, surface] : files)
        ASSERT_EQ(IMG_SavePNG(surface, (dir + "/" + name).c_str()), 0);

    for (Limit limit : {Limit{0, 0}, Limit{7, 5}}) {
        TextureCache fresh;
        fresh.setPictureLimit(limit.width, limit.height);
        std::vector<std::vector<uint8_t>> held;
        for (const auto& [name, surface] : files) {
            SCOPED_TRACE(name);
            SDL_Surface* loaded = IMG_Load((dir + "/" + name).c_str());
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(loaded->format->format, surface->format->format)
                << "the file keeps its layout";
            SDL_FreeSurface(loaded);
            Texture2D* t = fresh.addImage(name);
            ASSERT_FALSE(t->isPlaceholder());
            held.push_back(t->getPixels());
        }
        if (limit.width == 0) {
            for (int i = 0; i < w * h; ++i) {
                const SDL_Color c = colour(i % w, i / w);
                const uint8_t want[4] = {c.r, c.g, c.b, 255};
                ASSERT_TRUE(std::equal(want, want + 4, held[0].begin() + i * 4)) << "pixel " << i;
            }
        } else {
            EXPECT_EQ(held[0].size(), size_t(7 * 6 * 4));
        }
        EXPECT_EQ(held[0], held[1]);
        EXPECT_EQ(held[0], held[2]);
    }
    SDL_FreeSurface(indexed);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(rgba);
    for (const auto& file : files) std::remove((dir + "/" + file.first).c_str());
}

// Preloads wait held small (a palette picture as one byte a pixel, an opaque
// one without alpha) and give the same pixels as a picture loaded at once.
TEST_F(TextureCacheTest, PreloadsWaitSmallAndDrawTheSame) {
    cache.setPictureLimit(450, 800);
    for (const char* path : {kIcon, kBackground}) cache.addImageAsync(path, nullptr);
    cache.waitForQueue();
    cache.processCompletions();
    TextureCache direct;
    direct.setPictureLimit(450, 800);
    for (const char* path : {kIcon, kBackground}) {
        SCOPED_TRACE(path);
        Texture2D* t = cache.getTextureForKey(path);
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->hasPixelsInMemory());
        const std::vector<uint8_t>& want = direct.addImage(path)->getPixels();
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(t->getPixels(), want);
        // Drawn (the renderer has its copy): the full pixels go, the small ones stay.
        EXPECT_TRUE(t->releasePixels());
        EXPECT_EQ(t->getPixels(), want);
    }
    EXPECT_TRUE(cache.getTextureForKey(kBackground)->isOpaque());
    EXPECT_FALSE(cache.getTextureForKey(kIcon)->isOpaque());
}

// Held loaders decode nothing; letting go, or waiting for the queue, lets them work.
TEST_F(TextureCacheTest, HeldLoadersWaitUntilLetGo) {
    int arrived = 0;
    cache.holdLoaders(true);
    cache.addImageAsync(kIcon, [&](Texture2D*) { ++arrived; });
    // Long enough for a small picture to be decoded, were the loaders free.
    SDL_Delay(100);
    cache.processCompletions();
    EXPECT_EQ(arrived, 0);
    cache.holdLoaders(false);
    cache.waitForQueue();
    cache.processCompletions();
    EXPECT_EQ(arrived, 1);

    cache.holdLoaders(true);
    cache.addImageAsync(kBackground, [&](Texture2D*) { ++arrived; });
    cache.waitForQueue();  // must not wait for ever
    cache.processCompletions();
    EXPECT_EQ(arrived, 2);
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

// A decode finished under a smaller limit than the one holding when it is
// taken goes back to the loaders; it must still arrive, once, at the new size.
TEST_F(TextureCacheTest, ADecodeOvertakenByAGrowingWindowStillArrives) {
    for (bool sizeOnly : {false, true}) {
        TextureCache fresh;
        fresh.setPixelsOnDemand(sizeOnly);
        fresh.setPictureLimit(200, 300);
        int arrived = 0;
        fresh.addImageAsync(kBackground, [&](Texture2D*) { ++arrived; });
        fresh.waitForQueue();
        fresh.setPictureLimit(540, 960);
        for (int frame = 0; frame < 3; ++frame) {
            fresh.waitForQueue();
            fresh.processCompletions();
        }
        EXPECT_EQ(arrived, 1) << sizeOnly;
        EXPECT_EQ(fresh.getPendingCount(), 0u) << sizeOnly;
        Texture2D* bg = fresh.getTextureForKey(kBackground);
        ASSERT_NE(bg, nullptr) << sizeOnly;
        EXPECT_EQ(bg->getStoredWide(), 540) << sizeOnly;
    }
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
