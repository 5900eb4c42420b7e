// What the kit's displays put on screen, drawn offscreen: boards, stars, tips, weather.
//
// Each frame is also kept as a PNG under the build directory (kit_shots/) for a look.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/nodes/layer_color.h"
#include "engine/nodes/sprite.h"
#include "engine/render/render_queue.h"
#include "engine/render/sdl_renderer.h"
#include "game/kit/key_focus.h"
#include "tests/game/kit/kit_fixture.h"

namespace game::testing {
namespace {

using T = TorvinFunc;

class KitScreensTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        renderer = engine::SdlRenderer::createOffscreen(450, 800);
        ASSERT_NE(renderer, nullptr);
        // A light floor under the kit, so that what darkens or covers it shows.
        auto floor = engine::LayerColor::create(engine::Color4B{200, 220, 160, 255});
        screen->addChild(floor, -1);
    }

    // Draws the current frame and keeps it as kit_shots/NAME.png.
    void shot(const std::string& name) {
        engine::RenderQueue queue;
        director->buildRenderQueue(queue);
        renderer->render(queue, *director->getOpenGLView());
        std::filesystem::path dir = std::filesystem::path(SL_BINARY_DIR) / "kit_shots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(renderer->saveScreenshot((dir / (name + ".png")).string()));
    }
    // The colour at a design point (origin bottom-left).
    engine::Color4B at(float x, float y) const {
        float s = 450.0f / W;
        return renderer->readPixel(int(x * s), int((H - y) * s));
    }
    static bool isFloor(engine::Color4B c) { return c.r == 200 && c.g == 220 && c.b == 160; }
    static bool isGrey(engine::Color4B c) {
        return std::abs(c.r - c.g) <= 2 && std::abs(c.g - c.b) <= 2;
    }
    // Share of sampled points of a design rectangle that show something other than the floor.
    double covered(float x0, float y0, float x1, float y1, float step = 4) const {
        int hit = 0, all = 0;
        for (float x = x0 + step / 2; x < x1; x += step)
            for (float y = y0 + step / 2; y < y1; y += step, ++all)
                hit += isFloor(at(x, y)) ? 0 : 1;
        return all ? double(hit) / all : 0;
    }

    void endLevel(T::overType type, int score) {
        store().setInt(keys::kPlayLevelNum, 5);
        kit->showScoreWithUserDefault(2, H * 0.95f, kGameSnake, 1, 1, 5, T::sideMiddle, false,
                                      false, "eatSnakeImg/res");
        kit->setEarnedAmount(1, 36);
        kit->setEarnedAmount(2, 120);
        kit->gameOver(type, kGameSnake, 1, 1, 5, score, 100, "eatSnakeImg/res");
    }

    std::unique_ptr<engine::SdlRenderer> renderer;
};

TEST_F(KitScreensTest, WinBoardWithThreeStarsOverADarkenedScreen) {
    endLevel(T::overWin, 95);
    seconds(2.2);  // the stars have landed, the buttons jumped in
    shot("results_win");
    // The overlay darkens what lies beyond the board.
    engine::Color4B corner = at(3, 3);
    EXPECT_LT(corner.g, 100);
    // The board stands in the middle, in colour.
    EXPECT_FALSE(isGrey(at(W * 0.5f - W * 0.35f, H * 0.5f + 20)));
    // Three stars a fifth of the width wide, in a row at a third of the height.
    for (float x : {W / 3, W / 2, 2 * W / 3}) {
        engine::Color4B c = at(x, H / 3);
        EXPECT_GT(int(c.r) + c.g, 250) << x;  // a star's light, not the dark overlay
    }
}

// The key focus on the board's buttons is as bright as the buttons: its hint is not dimmed by
// the dark layer that darkens the screen behind the board.
TEST_F(KitScreensTest, TheKeyFocusOnTheBoardIsNotUnderItsDarkLayer) {
    store().setBool(keys::kKeyHints, true);
    endLevel(T::overWin, 95);
    seconds(2.2);
    releaseKey(engine::KeyCode::Down);
    KeyFocus& focus = kit->keyFocus();
    ASSERT_TRUE(focus.isShown());
    seconds(0.1);
    shot("results_focus");
    engine::Node* hint = focus.getChildByTag(KeyFocus::kTagHint);
    ASSERT_NE(hint, nullptr);
    const engine::Rect r = hint->getNodeToWorldTransform().boundsOf(hint->getContentSize());
    int brightest = 0;
    for (float x = r.getMinX(); x < r.getMaxX(); x += 1)
        for (float y = r.getMinY(); y < r.getMaxY(); y += 1) {
            const engine::Color4B c = at(x, y);
            brightest = std::max(brightest, int(c.r) + c.g + c.b);
        }
    EXPECT_GT(brightest, 500) << "the hint's light letters are darkened";
}

TEST_F(KitScreensTest, CrashBoardIsGreyWithAColouredPicture) {
    endLevel(T::overGame, 10);
    seconds(0.5);
    shot("results_lose");
    // A strip of the board left of its picture is grey; the picture keeps its colours.
    float bw = W * 0.8f;
    engine::Color4B board = at(W * 0.5f - bw * 0.45f, H * 0.5f);
    EXPECT_TRUE(isGrey(board)) << int(board.r) << "," << int(board.g) << "," << int(board.b);
    EXPECT_FALSE(isGrey(at(3, 3)));  // the tinted floor under the overlay is not
    int coloured = 0;
    for (float dx = -20; dx <= 20; dx += 4) coloured += isGrey(at(W / 2 + dx, H / 2)) ? 0 : 1;
    EXPECT_GT(coloured, 0);
}

TEST_F(KitScreensTest, TableLossShowsRankAndOneStar) {
    endLevel(T::overLoseTable, 20);
    seconds(1.0);
    shot("results_table_loss");
    EXPECT_EQ(find("levelSelect/star.png").size(), 1u);
    EXPECT_FALSE(isGrey(at(W * 0.5f - W * 0.35f, H * 0.5f + 20)));
}

TEST_F(KitScreensTest, ComboPopupBelowTheMiddle) {
    kit->addComboSys(5, 2);
    kit->addComboSys(5, 2);
    kit->addComboSys(5, 2);
    shot("combo");
    // Picture, "x" and the count stand in a row from a quarter of the width.
    EXPECT_GT(covered(W * 0.25f, H * 0.2f - 10, W * 0.5f, H * 0.2f + 10), 0.3);
    EXPECT_GT(covered(W * 0.625f, H * 0.2f - 5, W * 0.75f, H * 0.2f + 5), 0.1);
    EXPECT_LT(covered(0, H * 0.6f, W, H), 0.01);
}

TEST_F(KitScreensTest, TipsRiseOverTheScreen) {
    kit->showTip("LevelMax", W * 0.6f, engine::Vec2(W / 2, H * 0.7f));
    kit->showTipImg(4, "eatSnakeImg/res1.png", "eatSnakeImg/num_Up.png", "eatSnakeImg/res2.png",
                    "eatSnakeImg/num_Down.png", 40, engine::Vec2(W / 2, H * 0.45f));
    kit->showTipImgNum("eatSnakeImg/res1.png", 250, engine::Vec2(W / 2, H * 0.25f), 40);
    seconds(0.6);
    shot("tips");
    EXPECT_GT(covered(W / 2 - 80, H * 0.45f + 32, W / 2 + 80, H * 0.45f + 72), 0.3);
    EXPECT_GT(covered(W * 0.2f, H * 0.7f + 20, W * 0.8f, H * 0.7f + 44), 0.05);
    EXPECT_GT(covered(W / 2 - 40, H * 0.25f + 32, W / 2 + 40, H * 0.25f + 72), 0.2);
}

TEST_F(KitScreensTest, TickerRunsAcrossItsBar) {
    kit->addScrollingText(H * 0.9f);
    // Let the text come in from the right edge.
    for (int i = 0; i < 60 * 30 && !kit->ticker().bar->isVisible(); ++i) frames(1);
    seconds(4);
    shot("ticker");
    ASSERT_TRUE(kit->ticker().bar->isVisible());
    EXPECT_GT(covered(0, H * 0.9f - 5, W, H * 0.9f + 5), 0.9);
    EXPECT_LT(covered(0, H * 0.5f, W, H * 0.8f), 0.01);
}

TEST_F(KitScreensTest, NoticeBoardWithItsButtons) {
    kit->secondNotice("secondNotice_1", 100, kGameSnake, 1);
    shot("notice");
    EXPECT_GT(covered(W * 0.2f, H * 0.45f, W * 0.8f, H * 0.55f), 0.9);
}

struct WeatherCase {
    T::WeatherNum kind;
    const char* name;
    double seconds;
};
using WeatherTest = sltest::WithCases<KitScreensTest, WeatherCase>;

TEST_P(WeatherTest, WeatherFallsOverTheWholeScreen) {
    const WeatherCase& c = GetParam();
    kit->fallThings(c.kind);
    seconds(c.seconds);
    shot(c.name);
    // Something falls in both the upper and the lower half.
    EXPECT_GT(covered(0, H / 2, W, H, 1), 0.0);
    EXPECT_GT(covered(0, 0, W, H / 2, 1), 0.0);
}

// Leaves start far above the screen and snow drifts slowly: they need longer.
INSTANTIATE_TEST_SUITE_P(Kinds, WeatherTest,
                         ::testing::Values(WeatherCase{T::weatherFlakes, "weather_flakes", 3},
                                           WeatherCase{T::weatherLeaves, "weather_leaves", 10},
                                           WeatherCase{T::weatherSnow, "weather_snow", 14},
                                           WeatherCase{T::weatherRain, "weather_rain", 3}),
                         [](const ::testing::TestParamInfo<WeatherCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(KitScreensTest, LevelHudBarTimeBarAndButtons) {
    store().setInt(keys::res(1, 1), 350);
    store().setInt(keys::res(2, 1), 42);
    kit->showScoreWithUserDefault(2, H * 0.95f, kGameSnake, 1, 1, 5, T::sideMiddle, false, false,
                                  "eatSnakeImg/res");
    kit->addTimeBar(H * 0.02f);
    kit->inGameMenu(kGameSnake);
    seconds(1);
    shot("hud_full");
    float left = W * 0.2f, right = W * 0.8f;
    auto red = [](engine::Color4B c) { return c.r > 150 && c.g < 100; };
    auto green = [](engine::Color4B c) { return c.g > 150 && c.r < 100; };
    for (float x : {left + 5, W / 2, right - 5}) EXPECT_TRUE(green(at(x, H * 0.02f))) << x;
    // The pause and return buttons stand in the top corners, the bar between them.
    EXPECT_GT(covered(W - W / 10, H - W / 10, W, H), 0.5);
    EXPECT_GT(covered(0, H - W / 10, W / 10, H), 0.5);
    EXPECT_GT(covered(W * 0.25f, H * 0.95f - 5, W * 0.75f, H * 0.95f + 5), 0.9);

    seconds(59);  // 40 % left: red, not yet blinking, drained from the right
    shot("hud_low");
    EXPECT_TRUE(red(at(left + 5, H * 0.02f)));
    EXPECT_TRUE(red(at(left + (right - left) * 0.35f, H * 0.02f)));
    EXPECT_FALSE(red(at(left + (right - left) * 0.6f, H * 0.02f)));
}

}  // namespace
}  // namespace game::testing
