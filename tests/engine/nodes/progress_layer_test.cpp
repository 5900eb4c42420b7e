// Bar progress timers (clamping, the part shown, colour) and colour layers.
#include <cmath>
#include <limits>

#include "engine/assets/sprite_frame.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/nodes/layer_color.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "tests/engine/nodes/nodes_fixture.h"

namespace nodestest {
namespace {

using engine::Color4B;
using engine::ProgressTimer;
using engine::Ptr;
using engine::QuadCommand;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

// Puts progress bars and colour layers on a stage, gathers one frame's draw commands and compares
// the quads with rectangles worked out by hand. Setters only change the node, so a test sees their
// effect when it calls frameCommands() and reads the QuadCommand list. SetUp runs the base fixture
// first, then writes a 40 x 20 picture and opens the scene that barAtOrigin hangs bars in. Without
// a flip, corner 0 is the bottom left and corner 3 the top right with y going up, while texRect
// counts rows from the top of the picture.
class ProgressTest : public NodesTest {
  protected:
    void SetUp() override {
        NodesTest::SetUp();
        writePng("bar/fill.png", 40, 20);
        scene = startScene();
    }
    // With a zero anchor at (0, 0) the world corners read directly as picture units. The scene's
    // child list keeps the bar alive after the return, so the plain pointer must not be used once
    // the bar has left the scene.
    ProgressTimer* barAtOrigin(Ptr<Sprite> s) {
        auto bar = ProgressTimer::create(s);
        bar->setAnchorPoint({0, 0});
        bar->setPosition(0, 0);
        scene->addChild(bar);
        return bar;
    }
    Ptr<engine::Scene> scene;
};

TEST_F(ProgressTest, PercentageIsClampedToTheRange) {
    auto bar = ProgressTimer::create(Sprite::create("bar/fill.png"));
    struct Case {
        float in, out;
    };
    // Below the range gives 0 and above it 100, infinity included. NaN needs its own expectation
    // because it compares false with both bounds, so a plain range test could let it through; it
    // must end as 0.
    for (Case c : {Case{-5, 0}, Case{0, 0}, Case{42.5f, 42.5f}, Case{100, 100}, Case{150, 100},
                   Case{std::numeric_limits<float>::quiet_NaN(), 0},
                   Case{std::numeric_limits<float>::infinity(), 100}}) {
        bar->setPercentage(c.in);
        EXPECT_FLOAT_EQ(bar->getPercentage(), c.out) << c.in;
    }
}

TEST_F(ProgressTest, TheBarShowsThePartGrowingFromTheMidpoint) {
    ProgressTimer* bar = barAtOrigin(Sprite::create("bar/fill.png"));
    EXPECT_EQ(bar->getContentSize(), Size(40, 20));
    EXPECT_EQ(bar->getDumpPicture(), "bar/fill.png");
    struct Case {
        Vec2 mid, rate;
        float percent;
        Rect shown;   // world rectangle of the quad
        Rect texels;  // texture rectangle, origin top-left
    };
    // The shown share of an axis is (1 - rate) + rate * percent, and the hidden rest is split by
    // the midpoint. With midpoint x = 1, rate 1 and 25 percent, the width is 10 of 40 and the
    // start is 1 * 30 = 30. For vertical bars the texture rows run the other way: the bottom strip
    // y 0 to 5 comes from rows 15 to 20.
    for (Case c : {
             Case{{0, 0.5f}, {1, 0}, 25, Rect(0, 0, 10, 20), Rect(0, 0, 10, 20)},
             Case{{1, 0.5f}, {1, 0}, 25, Rect(30, 0, 10, 20), Rect(30, 0, 10, 20)},
             Case{{0.5f, 0.5f}, {1, 0}, 25, Rect(15, 0, 10, 20), Rect(15, 0, 10, 20)},
             Case{{0.5f, 0}, {0, 1}, 25, Rect(0, 0, 40, 5), Rect(0, 15, 40, 5)},
             Case{{0.5f, 1}, {0, 1}, 50, Rect(0, 10, 40, 10), Rect(0, 0, 40, 10)},
             Case{{0.5f, 0.5f}, {1, 1}, 50, Rect(10, 5, 20, 10), Rect(10, 5, 20, 10)},
             // Half a rate grows from half the length.
             Case{{0, 0}, {0.5f, 0}, 50, Rect(0, 0, 30, 20), Rect(0, 0, 30, 20)},
             Case{{0, 0.5f}, {1, 0}, 100, Rect(0, 0, 40, 20), Rect(0, 0, 40, 20)},
         }) {
        SCOPED_TRACE(testing::Message() << c.mid.x << "," << c.mid.y << " rate " << c.rate.x << ","
                                        << c.rate.y << " at " << c.percent);
        // One bar serves all the cases, so each also proves that new settings replace the crop
        // left by the one before.
        bar->setMidpoint(c.mid);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        auto cmds = frameCommands();
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_VEC_NEAR(cmds[0].corners[0], c.shown.origin);
        EXPECT_VEC_NEAR(cmds[0].corners[3], Vec2(c.shown.getMaxX(), c.shown.getMaxY()));
        EXPECT_VEC_NEAR(cmds[0].texRect.origin, c.texels.origin);
        EXPECT_NEAR(cmds[0].texRect.size.width, c.texels.size.width, 1e-3);
        EXPECT_NEAR(cmds[0].texRect.size.height, c.texels.size.height, 1e-3);
    }
    // Rate x is still 1 from the last case, so the width falls to 0 and no command may be issued,
    // not even an empty quad.
    bar->setPercentage(0);
    EXPECT_TRUE(frameCommands().empty());
}

TEST_F(ProgressTest, TheBarDrawsInItsOwnColourOverItsOwnPlace) {
    auto bar = ProgressTimer::create(Sprite::create("bar/fill.png"));
    bar->setPosition(100, 100);  // centred there
    bar->setScale(2, 1);
    bar->setGlobalZOrder(8);
    // The percentage is set before the midpoint and the rate here, the reverse of the table test,
    // so the result must not depend on that order.
    bar->setPercentage(50);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setColor(engine::Color3B::GREEN);
    bar->setOpacity(100);
    scene->addChild(bar);
    // The bar hands its colour on to the sprite it wraps.
    EXPECT_EQ(bar->getSprite()->getColor(), engine::Color3B::GREEN);
    auto cmds = frameCommands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].color, (Color4B{0, 255, 0, 100}));
    EXPECT_FLOAT_EQ(cmds[0].globalZ, 8);
    // Scaled by (2, 1) the picture is 80 x 20 and, centred on (100, 100), covers x 60 to 140 and y
    // 90 to 110. Half of it from the left ends at x = 100.
    EXPECT_VEC_NEAR(cmds[0].corners[0], Vec2(60, 90));
    EXPECT_VEC_NEAR(cmds[0].corners[3], Vec2(100, 110));
}

TEST_F(ProgressTest, TurnedAndFlippedSpritesAreCroppedAsShown) {
    writePng("bar/atlas.png", 64, 64);
    auto* tex = director->getTextureCache()->addImage("bar/atlas.png");
    // Stored 12 x 30, shown 30 x 12.
    auto frame = engine::SpriteFrame::createWithTexture(tex, Rect(20, 0, 12, 30), true);
    ProgressTimer* bar = barAtOrigin(Sprite::createWithSpriteFrame(frame));
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(50);
    auto cmds = frameCommands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_TRUE(cmds[0].texRotated);
    // Half of the shown width is 15 of 30, and that axis lies along the stored height. The crop
    // therefore shortens the height from 30 to 15 and keeps the full stored width of 12.
    EXPECT_EQ(cmds[0].texRect, Rect(20, 0, 12, 15));
    EXPECT_VEC_NEAR(cmds[0].corners[3], Vec2(15, 12));

    // The first bar must go, or the next frame would hold two commands.
    bar->removeFromParent();
    auto flipped = Sprite::create("bar/fill.png");
    flipped->setFlippedX(true);
    bar = barAtOrigin(flipped);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(25);
    cmds = frameCommands();
    ASSERT_EQ(cmds.size(), 1u);
    // The left quarter as shown is the picture's right quarter, mirrored.
    EXPECT_EQ(cmds[0].texRect, Rect(30, 0, 10, 20));
    // The flip shows in the corners, not in texRect: corner 0 lies to the right of corner 1.
    EXPECT_VEC_NEAR(cmds[0].corners[0], Vec2(10, 0));
    EXPECT_VEC_NEAR(cmds[0].corners[1], Vec2(0, 0));
}

class LayerColorTest : public NodesTest {};

TEST_F(LayerColorTest, CoversTheVisibleAreaInItsColour) {
    auto scene = startScene();
    Size vis = director->getVisibleSize();
    auto clear = engine::LayerColor::create();
    EXPECT_EQ(clear->getContentSize(), vis);
    scene->addChild(clear);
    EXPECT_TRUE(frameCommands().empty());  // transparent black draws nothing

    auto shade = engine::LayerColor::create(Color4B{10, 20, 30, 200});
    shade->setGlobalZOrder(3);
    scene->addChild(shade);
    auto cmds = frameCommands();
    // The clear layer is still in the scene, so a count of one also shows that it keeps adding
    // nothing.
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].texture, nullptr);
    EXPECT_EQ(cmds[0].color, (Color4B{10, 20, 30, 200}));
    EXPECT_FLOAT_EQ(cmds[0].globalZ, 3);
    EXPECT_VEC_NEAR(cmds[0].corners[0], Vec2(0, 0));
    EXPECT_VEC_NEAR(cmds[0].corners[3], Vec2(vis.width, vis.height));

    // At zero opacity the shade drops out, which leaves the box as the only command.
    shade->setOpacity(0);
    auto box = engine::LayerColor::create(Color4B{255, 0, 0, 255}, 100, 50);
    box->setPosition(10, 10);  // by its bottom-left corner
    // The scene's 128 reaches the box only with cascading on: 255 * 128 / 255 gives alpha 128, and
    // red stays at 255.
    scene->setCascadeOpacityEnabled(true);
    scene->setOpacity(128);
    scene->addChild(box);
    cmds = frameCommands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].color, (Color4B{255, 0, 0, 128}));
    EXPECT_VEC_NEAR(cmds[0].corners[0], Vec2(10, 10));
    EXPECT_VEC_NEAR(cmds[0].corners[3], Vec2(110, 60));
}

}  // namespace
}  // namespace nodestest
