// Render backends: the offscreen SDL backend's pixels and screenshots, the null backend.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/null_renderer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/texture.h"
#include "tests/engine/core/engine_fixture.h"

namespace enginetest {
namespace {

using engine::BlendMode;
using engine::Color4B;
using engine::QuadCommand;
using engine::Rect;
using engine::RenderQueue;
using engine::Texture2D;
using engine::Vec2;

// A quad over the axis-aligned design rectangle r.
QuadCommand quad(Rect r, Color4B color, const Texture2D* tex = nullptr) {
    QuadCommand c;
    c.corners[0] = {r.getMinX(), r.getMinY()};
    c.corners[1] = {r.getMaxX(), r.getMinY()};
    c.corners[2] = {r.getMinX(), r.getMaxY()};
    c.corners[3] = {r.getMaxX(), r.getMaxY()};
    c.color = color;
    c.texture = tex;
    if (tex) c.texRect = Rect(0, 0, float(tex->getPixelsWide()), float(tex->getPixelsHigh()));
    return c;
}

// Picture of w x h pixels, rows top to bottom, each pixel 0xRRGGBBAA.
engine::Ptr<Texture2D> picture(int w, int h, std::initializer_list<uint32_t> px) {
    std::vector<uint8_t> rgba;
    for (uint32_t p : px) {
        rgba.push_back(uint8_t(p >> 24));
        rgba.push_back(uint8_t(p >> 16));
        rgba.push_back(uint8_t(p >> 8));
        rgba.push_back(uint8_t(p));
    }
    return Texture2D::createWithPixels(w, h, std::move(rgba));
}

::testing::AssertionResult near(Color4B got, Color4B want, int tolerance = 8) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
        return ::testing::AssertionFailure()
               << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want ("
               << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
    return ::testing::AssertionSuccess();
}

// A 480 x 320 design drawn 1:1 into a 480 x 320 surface, so design (x, y) is
// pixel (x, 319 - y).
class SdlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::purge();
        view = engine::GLView::createWithRect("t", Rect(0, 0, 480, 320));
        view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FixedWidth);
        renderer = engine::SdlRenderer::createOffscreen(480, 320);
        ASSERT_TRUE(renderer);
    }
    void TearDown() override {
        renderer.reset();
        engine::Director::purge();
    }
    void draw(std::initializer_list<QuadCommand> cmds) {
        RenderQueue q;
        for (const auto& c : cmds) q.add(c);
        renderer->render(q, *view);
    }
    Color4B at(float x, float y) const { return renderer->readPixel(int(x), int(319 - y)); }

    engine::Ptr<engine::GLView> view;
    std::unique_ptr<engine::SdlRenderer> renderer;
};

TEST_F(SdlRendererTest, FlatQuadCoversItsRectangleAndOrderDecidesOverlap) {
    draw({quad(Rect(100, 100, 50, 40), {255, 0, 0, 255}),
          quad(Rect(140, 100, 50, 40), {0, 0, 255, 255})});
    EXPECT_TRUE(near(at(105, 110), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(145, 110), {0, 0, 255, 255}));  // the later quad is on top
    EXPECT_TRUE(near(at(95, 110), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(105, 145), {0, 0, 0, 255}));
    // Both triangles of a quad are filled: no gap along the diagonal.
    for (int i = 1; i < 30; ++i)
        EXPECT_TRUE(near(at(100.5f + float(i) * 1.25f, 100.5f + float(i)), {255, 0, 0, 255}));
}

TEST_F(SdlRendererTest, TextureTintAndOpacityMultiply) {
    // Left half white, right half green.
    auto tex = picture(2, 1, {0xffffffff, 0x00ff00ff});
    draw({quad(Rect(0, 0, 200, 100), {255, 128, 0, 255}, tex),
          quad(Rect(0, 200, 200, 100), {255, 255, 255, 128}, tex)});
    EXPECT_TRUE(near(at(20, 50), {255, 128, 0, 255}));     // white tinted orange
    EXPECT_TRUE(near(at(180, 50), {0, 128, 0, 255}));      // green times orange
    EXPECT_TRUE(near(at(20, 250), {128, 128, 128, 255}));  // half opacity over black
    EXPECT_TRUE(near(at(180, 250), {0, 128, 0, 255}));
}

TEST_F(SdlRendererTest, TextureRectPicksPartAndTopRowIsDrawnAtTheTop) {
    // 2 x 2: top row red, blue; bottom row green, white.
    auto tex = picture(2, 2, {0xff0000ff, 0x0000ffff, 0x00ff00ff, 0xffffffff});
    QuadCommand whole = quad(Rect(0, 0, 100, 100), {255, 255, 255, 255}, tex);
    QuadCommand part = quad(Rect(200, 0, 100, 100), {255, 255, 255, 255}, tex);
    part.texRect = Rect(1, 0, 1, 2);  // the right column
    draw({whole, part});
    EXPECT_TRUE(near(at(25, 75), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(75, 75), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(25, 25), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(75, 25), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(225, 75), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(275, 75), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(225, 25), {255, 255, 255, 255}));
}

TEST_F(SdlRendererTest, RotatedAtlasFrameShowsUpright) {
    // The upright picture is 3 wide, 2 high: top row R G B, bottom row W K Y.
    // Stored turned a quarter clockwise it is 2 wide, 3 high:
    //   W R
    //   K G
    //   Y B
    auto tex =
        picture(2, 3, {0xffffffff, 0xff0000ff, 0x000000ff, 0x00ff00ff, 0xffff00ff, 0x0000ffff});
    QuadCommand c = quad(Rect(0, 0, 300, 200), {255, 255, 255, 255}, tex);
    c.texRotated = true;
    draw({c});
    EXPECT_TRUE(near(at(50, 150), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(150, 150), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(250, 150), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(50, 50), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(150, 50), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(250, 50), {255, 255, 0, 255}));
}

TEST_F(SdlRendererTest, MirroredCornersShowThePictureMirrored) {
    // 2 x 2: top row red, blue; bottom row green, white.
    auto tex = picture(2, 2, {0xff0000ff, 0x0000ffff, 0x00ff00ff, 0xffffffff});
    struct Case {
        const char* name;
        bool mirrorX, mirrorY;
        Color4B topLeft, topRight, bottomLeft;
    };
    const Color4B R{255, 0, 0, 255}, B{0, 0, 255, 255}, G{0, 255, 0, 255}, W{255, 255, 255, 255};
    const Case cases[] = {
        {"flipped x", true, false, B, R, W},
        {"flipped y", false, true, G, W, R},
        {"turned half round", true, true, W, G, B},
    };
    for (const Case& c : cases) {
        QuadCommand q = quad(Rect(100, 100, 100, 100), {255, 255, 255, 255}, tex);
        for (Vec2& p : q.corners) {
            if (c.mirrorX) p.x = 300 - p.x;
            if (c.mirrorY) p.y = 300 - p.y;
        }
        for (BlendMode blend : {BlendMode::Alpha, BlendMode::Additive}) {
            q.blend = blend;
            draw({q});
            EXPECT_TRUE(near(at(125, 175), c.topLeft)) << c.name;
            EXPECT_TRUE(near(at(175, 175), c.topRight)) << c.name;
            EXPECT_TRUE(near(at(125, 125), c.bottomLeft)) << c.name;
        }
    }
}

TEST_F(SdlRendererTest, QuarterTurnedQuadsShowThePictureTurned) {
    // 2 x 2: top row red, blue; bottom row green, white. Turned a quarter clockwise on
    // screen the left column (red over green) becomes the top row (green, red).
    auto tex = picture(2, 2, {0xff0000ff, 0x0000ffff, 0x00ff00ff, 0xffffffff});
    const Color4B R{255, 0, 0, 255}, B{0, 0, 255, 255}, G{0, 255, 0, 255}, W{255, 255, 255, 255};
    for (BlendMode blend : {BlendMode::Alpha, BlendMode::Additive}) {
        for (bool clockwise : {true, false}) {
            QuadCommand q = quad(Rect(100, 100, 100, 100), {255, 255, 255, 255}, tex);
            q.blend = blend;
            // Corners turned about the centre (150, 150).
            for (Vec2& p : q.corners) {
                Vec2 d = p - Vec2(150, 150);
                p = clockwise ? Vec2(150 + d.y, 150 - d.x) : Vec2(150 - d.y, 150 + d.x);
            }
            draw({q});
            SCOPED_TRACE(clockwise ? "clockwise" : "anticlockwise");
            EXPECT_TRUE(near(at(125, 175), clockwise ? G : B));
            EXPECT_TRUE(near(at(175, 175), clockwise ? R : W));
            EXPECT_TRUE(near(at(125, 125), clockwise ? W : R));
            EXPECT_TRUE(near(at(175, 125), clockwise ? B : G));
        }
    }
}

TEST_F(SdlRendererTest, ArbitraryCornersDrawTurnedAndSkewedQuads) {
    // A diamond (a square turned 45°) centred on (240, 160) with half-diagonal 60.
    QuadCommand d;
    d.corners[0] = {240, 100};
    d.corners[1] = {300, 160};
    d.corners[2] = {180, 160};
    d.corners[3] = {240, 220};
    d.color = {255, 255, 255, 255};
    // A sheared quad: the top edge shifted right by 40.
    QuadCommand s;
    s.corners[0] = {20, 20};
    s.corners[1] = {80, 20};
    s.corners[2] = {60, 80};
    s.corners[3] = {120, 80};
    s.color = {0, 255, 0, 255};
    draw({d, s});
    EXPECT_TRUE(near(at(240, 160), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(285, 160), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(240, 210), {255, 255, 255, 255}));
    EXPECT_TRUE(
        near(at(190, 110), {0, 0, 0, 255}));  // inside the bounding box, outside the diamond
    EXPECT_TRUE(near(at(290, 210), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(30, 25), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(110, 75), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(30, 75), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(110, 25), {0, 0, 0, 255}));
}

TEST_F(SdlRendererTest, AdditiveBlendAddsAndAlphaBlendCovers) {
    QuadCommand red = quad(Rect(0, 0, 100, 100), {255, 0, 0, 255});
    QuadCommand green = quad(Rect(50, 0, 100, 100), {0, 255, 0, 255});
    green.blend = BlendMode::Additive;
    // Textured additive: a white picture at half opacity adds half white.
    auto white = picture(1, 1, {0xffffffff});
    QuadCommand blue = quad(Rect(0, 150, 100, 100), {0, 0, 255, 255});
    QuadCommand glow = quad(Rect(0, 150, 100, 100), {255, 255, 255, 128}, white);
    glow.blend = BlendMode::Additive;
    QuadCommand dim = quad(Rect(200, 0, 100, 100), {255, 0, 0, 255});
    QuadCommand halfBlue = quad(Rect(250, 0, 100, 100), {0, 0, 255, 128});
    draw({red, green, blue, glow, dim, halfBlue});
    EXPECT_TRUE(near(at(50, 200), {128, 128, 255, 255}));
    EXPECT_TRUE(near(at(75, 50), {255, 255, 0, 255}));
    EXPECT_TRUE(near(at(125, 50), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(275, 50), {127, 0, 128, 255}));
}

TEST_F(SdlRendererTest, GreyProgramDrawsTheLumaOfTheTintedTexel) {
    auto tex = picture(3, 1, {0xff0000ff, 0x00ff00ff, 0xc08040ff});
    QuadCommand grey = quad(Rect(0, 0, 300, 100), {255, 255, 255, 255}, tex);
    grey.grey = true;
    QuadCommand tinted = quad(Rect(0, 200, 300, 100), {255, 0, 255, 255}, tex);
    tinted.grey = true;
    QuadCommand plain = quad(Rect(0, 100, 300, 100), {255, 255, 255, 255}, tex);
    draw({grey, tinted, plain});
    EXPECT_TRUE(near(at(50, 50), {76, 76, 76, 255}));      // 0.299 * 255
    EXPECT_TRUE(near(at(150, 50), {150, 150, 150, 255}));  // 0.587 * 255
    uint8_t l = uint8_t(0.299 * 0xc0 + 0.587 * 0x80 + 0.114 * 0x40 + 0.5);
    EXPECT_TRUE(near(at(250, 50), {l, l, l, 255}));
    // The tint removes green before the luma: the green texel goes black.
    EXPECT_TRUE(near(at(150, 250), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(50, 250), {76, 76, 76, 255}));
    // The same texture without the program keeps its colours (grey copies are separate).
    EXPECT_TRUE(near(at(50, 150), {255, 0, 0, 255}));
}

TEST_F(SdlRendererTest, FrameWiderThanTheDesignIsLetterboxed) {
    // The design was fitted to 480 x 320; the surface grows to 640 x 320: bars left and right.
    ASSERT_TRUE(renderer->resizeOffscreen(640, 320));
    view->setFrameSize(640, 320);
    draw({quad(Rect(0, 0, 480, 320), {255, 255, 255, 255})});
    EXPECT_TRUE(near(renderer->readPixel(70, 160), {0, 0, 0, 255}));
    EXPECT_TRUE(near(renderer->readPixel(90, 160), {255, 255, 255, 255}));
    EXPECT_TRUE(near(renderer->readPixel(550, 160), {255, 255, 255, 255}));
    EXPECT_TRUE(near(renderer->readPixel(570, 160), {0, 0, 0, 255}));
    // Drawing outside the design space stays inside the bars' black.
    draw({quad(Rect(-100, 0, 680, 320), {255, 255, 255, 255})});
    EXPECT_TRUE(near(renderer->readPixel(70, 160), {0, 0, 0, 255}));
}

TEST_F(SdlRendererTest, ClipRectangleLimitsDrawing) {
    QuadCommand c = quad(Rect(0, 0, 200, 200), {255, 255, 255, 255});
    c.clip = Rect(50, 50, 50, 50);
    draw({c});
    EXPECT_TRUE(near(at(75, 75), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(25, 75), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(75, 125), {0, 0, 0, 255}));
}

TEST_F(SdlRendererTest, ScreenshotIsAnOpaquePngOfTheLastFrame) {
    draw({quad(Rect(0, 0, 240, 320), {0, 0, 255, 255}),
          quad(Rect(240, 0, 240, 320), {255, 255, 255, 100})});
    auto path = std::filesystem::path(::testing::TempDir()) / "sl_render_shot.png";
    ASSERT_TRUE(renderer->saveScreenshot(path.string()));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 480);
    EXPECT_EQ(s->h, 320);
    auto px = [&](int x, int y) {
        const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(near(px(100, 100), {0, 0, 255, 255}));
    EXPECT_EQ(px(100, 100).a, 255);
    EXPECT_TRUE(near(px(300, 100), {100, 100, 100, 255}));
    EXPECT_EQ(px(300, 100).a, 255);
    SDL_FreeSurface(s);
    std::filesystem::remove(path);
    // An unwritable path fails with a log line, not a crash.
    EXPECT_FALSE(renderer->saveScreenshot("/nonexistent-dir/x.png"));
}

TEST_F(SdlRendererTest, TexturesOutliveAndPredeceaseTheRenderer) {
    auto early = picture(1, 1, {0xff0000ff});
    auto late = picture(1, 1, {0x00ff00ff});
    draw({quad(Rect(0, 0, 10, 10), {255, 255, 255, 255}, early),
          quad(Rect(20, 0, 10, 10), {255, 255, 255, 255}, late)});
    early.reset();  // frees its upload while the renderer lives
    draw({quad(Rect(20, 0, 10, 10), {255, 255, 255, 255}, late)});
    EXPECT_TRUE(near(at(25, 5), {0, 255, 0, 255}));
    renderer.reset();  // the texture's upload goes with the renderer
    renderer = engine::SdlRenderer::createOffscreen(480, 320);
    draw({quad(Rect(20, 0, 10, 10), {255, 255, 255, 255}, late)});  // uploaded again
    EXPECT_TRUE(near(at(25, 5), {0, 255, 0, 255}));
}

TEST(NullRendererTest, KeepsTheLastFrameAndRefusesScreenshots) {
    engine::NullRenderer r(engine::Size(450, 800));
    RenderQueue q;
    q.add(quad(Rect(0, 0, 1, 1), {1, 2, 3, 4}));
    auto view = engine::GLView::createWithRect("t", Rect(0, 0, 450, 800));
    r.render(q, *view);
    q.clear();
    r.render(q, *view);
    EXPECT_EQ(r.getFrameCount(), 2u);
    EXPECT_TRUE(r.getLastCommands().empty());
    EXPECT_FALSE(r.saveScreenshot("x.png"));
    EXPECT_EQ(r.getOutputSize(), engine::Size(450, 800));
    engine::Director::purge();
}

}  // namespace
}  // namespace enginetest
