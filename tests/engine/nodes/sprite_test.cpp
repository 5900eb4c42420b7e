// Sprites: sizes, placeholders, atlas frames, flips, tint, grey and additive drawing.
#include "engine/nodes/sprite.h"

#include <memory>

#include "engine/assets/sprite_frame.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/render/gl_program.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/texture.h"
#include "tests/engine/nodes/nodes_fixture.h"

namespace nodestest {
namespace {

using engine::Color4B;
using engine::Ptr;
using engine::QuadCommand;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

// Checks sprites from creation to drawn output. A typical case creates a sprite, hangs it in the
// scene that SetUp starts, then asks for one frame's quad commands and compares corners, texture
// rectangle, colour and blend mode with values worked out by hand. Pictures and atlases are
// written by the tests themselves, and must be on disk before a sprite or the frame cache asks for
// them. The last test goes past the commands: it renders the queue offscreen and reads pixels
// back.
class SpriteTest : public NodesTest {
  protected:
    void SetUp() override {
        NodesTest::SetUp();
        scene = startScene();
    }
    // Puts the sprite on stage with its content box at the world origin.
    Sprite* atOrigin(Ptr<Sprite> s) {
        // The default anchor is the centre, which would put half the sprite at negative
        // coordinates. With anchor and position both zero, an unscaled sprite's corners can be
        // read directly as points in its content box.
        s->setAnchorPoint({0, 0});
        s->setPosition(0, 0);
        // The scene takes the sprite as a child, and callers go on using the plain pointer
        // returned here while it stays on stage.
        scene->addChild(s);
        return s;
    }
    // Gathers a new frame on every call, so a test can change the sprite and call again to see the
    // effect.
    QuadCommand onlyCommand() {
        auto cmds = frameCommands();
        // EXPECT is used because the fatal ASSERT macros only work in functions returning void.
        // The empty case then returns a default command instead of indexing an empty vector.
        EXPECT_EQ(cmds.size(), 1u);
        return cmds.empty() ? QuadCommand() : cmds[0];
    }
    // An atlas with a trimmed frame and a frame stored turned.
    void writeAtlas() {
        writePng("atlas/parts.png", 64, 64);
        // Both frame sizes are given upright: turn.png is listed as 30 x 12 although its pixels
        // fill an area 12 wide and 30 high. For trim.png, sourceSize is the picture before
        // trimming and offset is how far the trimmed part's centre lies from the centre of that
        // box.
        writeFile("atlas/parts.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>trim.png</key><dict>
      <key>frame</key><string>{{0,0},{10,20}}</string>
      <key>offset</key><string>{3,-2}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{30,40}</string>
    </dict>
    <key>turn.png</key><dict>
      <key>frame</key><string>{{20,0},{30,12}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{30,12}</string>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>parts.png</string>
  </dict>
</dict></plist>)");
        // Makes trim.png and turn.png available by name, which createWithSpriteFrameName and
        // setSpriteFrame rely on.
        ASSERT_TRUE(director->getSpriteFrameCache()->addSpriteFramesWithFile("atlas/parts.plist"));
    }
    // Shared by atOrigin and the tests, so all sprites land in the scene being drawn.
    Ptr<engine::Scene> scene;
};

TEST_F(SpriteTest, ContentSizeAndQuadComeFromThePictureFile) {
    writePng("pic/a.png", 20, 12);
    auto s = Sprite::create("pic/a.png");
    EXPECT_EQ(s->getContentSize(), Size(20, 12));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(s->isPlaceholder());
    EXPECT_EQ(s->getDumpPicture(), "pic/a.png");
    s->setPosition(100, 50);
    s->setGlobalZOrder(5);
    scene->addChild(s);
    QuadCommand c = onlyCommand();
    // Fatal on null, because the next line reads through the pointer.
    ASSERT_NE(c.texture, nullptr);
    EXPECT_EQ(c.texture->getPixelsWide(), 20);
    EXPECT_EQ(c.texRect, Rect(0, 0, 20, 12));
    EXPECT_FALSE(c.texRotated);
    // Corners run bottom left, bottom right, top left, top right, with y pointing up. The centred
    // anchor gives 100 - 20 / 2 = 90 and 50 - 12 / 2 = 44 for the first one.
    EXPECT_VEC_NEAR(c.corners[0], Vec2(90, 44));
    EXPECT_VEC_NEAR(c.corners[1], Vec2(110, 44));
    EXPECT_VEC_NEAR(c.corners[2], Vec2(90, 56));
    EXPECT_VEC_NEAR(c.corners[3], Vec2(110, 56));
    EXPECT_EQ(c.color, (Color4B{255, 255, 255, 255}));
    EXPECT_FLOAT_EQ(c.globalZ, 5);
    EXPECT_FALSE(c.grey);
    EXPECT_EQ(c.blend, engine::BlendMode::Alpha);
}

TEST_F(SpriteTest, MissingPictureOrFrameShowsAPlaceholderAndWarnsOnce) {
    auto a = Sprite::create("nope/missing.png");
    auto b = Sprite::create("nope/missing.png");
    EXPECT_TRUE(a->isPlaceholder());
    EXPECT_EQ(a->getContentSize(), Size(32, 32));
    EXPECT_EQ(a->getDumpPicture(), "nope/missing.png");
    // Two sprites asked for the same missing file, yet only one line is logged.
    EXPECT_EQ(countLogsContaining("nope/missing.png"), 1);

    // Frame warnings are once per process; a fresh name keeps repeated runs honest.
    static int run = 0;
    std::string ghost = "ghost_frame_" + std::to_string(++run) + ".png";
    auto f1 = Sprite::createWithSpriteFrameName(ghost);
    auto f2 = Sprite::createWithSpriteFrameName(ghost);
    EXPECT_TRUE(f1->isPlaceholder());
    EXPECT_EQ(f1->getContentSize(), Size(32, 32));
    EXPECT_EQ(f1->getDumpPicture(), ghost);
    EXPECT_EQ(countLogsContaining(ghost), 1);

    atOrigin(a);
    atOrigin(f1);
    auto cmds = frameCommands();
    // Only a and f1 were added to the scene, so b and f2 contribute no commands.
    ASSERT_EQ(cmds.size(), 2u);
    ASSERT_NE(cmds[0].texture, nullptr);
    EXPECT_TRUE(cmds[0].texture->isPlaceholder());
    EXPECT_VEC_NEAR(cmds[0].corners[3], Vec2(32, 32));
    // The missing frame is a flat, loud colour.
    EXPECT_EQ(cmds[1].texture, nullptr);
    EXPECT_EQ(cmds[1].color, (Color4B{255, 0, 255, 255}));
}

TEST_F(SpriteTest, TextureRectangleSetsContentAndTexels) {
    writePng("pic/sheet.png", 40, 30);
    // The rectangle neither starts at the corner nor covers the whole 40 x 30 picture, so ignoring
    // it would show up in both size and texels.
    auto s = Sprite::create("pic/sheet.png", Rect(10, 5, 20, 10));
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    atOrigin(s);
    QuadCommand c = onlyCommand();
    EXPECT_EQ(c.texRect, Rect(10, 5, 20, 10));
    EXPECT_VEC_NEAR(c.corners[3], Vec2(20, 10));

    // Changing the rectangle later resizes the content box as well, from 20 x 10 to 8 x 6.
    s->setTextureRect(Rect(0, 0, 8, 6));
    EXPECT_EQ(s->getContentSize(), Size(8, 6));
    EXPECT_EQ(onlyCommand().texRect, Rect(0, 0, 8, 6));
}

TEST_F(SpriteTest, TrimmedAtlasFrameSitsAtItsOffsetInsideTheOriginalSize) {
    writeAtlas();
    Sprite* s = atOrigin(Sprite::createWithSpriteFrameName("trim.png"));
    EXPECT_EQ(s->getContentSize(), Size(30, 40));
    EXPECT_EQ(s->getDumpPicture(), "trim.png");
    QuadCommand c = onlyCommand();
    EXPECT_EQ(c.texRect, Rect(0, 0, 10, 20));
    // Centred in 30 x 40, then moved by the offset (3, -2).
    EXPECT_VEC_NEAR(c.corners[0], Vec2(13, 8));
    EXPECT_VEC_NEAR(c.corners[3], Vec2(23, 28));

    // Flipped, the trimmed part is mirrored across the whole box.
    s->setFlippedX(true);
    c = onlyCommand();
    // Each x becomes 30 - x, so 13 turns into 17 and 23 into 7. The corners swap sides while the
    // texture rectangle stays the same.
    EXPECT_VEC_NEAR(c.corners[0], Vec2(17, 8));
    EXPECT_VEC_NEAR(c.corners[1], Vec2(7, 8));
    EXPECT_EQ(c.texRect, Rect(0, 0, 10, 20));
}

TEST_F(SpriteTest, TurnedAtlasFrameIsShownUpright) {
    writeAtlas();
    Sprite* s = atOrigin(Sprite::createWithSpriteFrameName("turn.png"));
    EXPECT_EQ(s->getContentSize(), Size(30, 12));
    QuadCommand c = onlyCommand();
    EXPECT_TRUE(c.texRotated);
    // The rectangle is in stored texels, so the listed 30 x 12 becomes 12 x 30. The corners below
    // keep the upright size, and texRotated tells the renderer to turn the texels back.
    EXPECT_EQ(c.texRect, Rect(20, 0, 12, 30));
    EXPECT_VEC_NEAR(c.corners[0], Vec2(0, 0));
    EXPECT_VEC_NEAR(c.corners[3], Vec2(30, 12));
}

TEST_F(SpriteTest, FlipsMirrorTheQuad) {
    writePng("pic/a.png", 20, 12);
    Sprite* s = atOrigin(Sprite::create("pic/a.png"));
    s->setFlippedX(true);
    QuadCommand c = onlyCommand();
    // A flip moves the corners, not the texels: the first corner, normally at the left, now lies
    // at x = 20.
    EXPECT_VEC_NEAR(c.corners[0], Vec2(20, 0));
    EXPECT_VEC_NEAR(c.corners[3], Vec2(0, 12));
    s->setFlippedX(false);
    s->setFlippedY(true);
    c = onlyCommand();
    EXPECT_VEC_NEAR(c.corners[0], Vec2(0, 12));
    EXPECT_VEC_NEAR(c.corners[3], Vec2(20, 0));
    EXPECT_EQ(c.texRect, Rect(0, 0, 20, 12));
}

TEST_F(SpriteTest, TintAndOpacityCascadeIntoTheQuadColour) {
    writePng("pic/a.png", 4, 4);
    auto parent = engine::Node::create();
    scene->addChild(parent);
    auto s = Sprite::create("pic/a.png");
    parent->addChild(s);
    parent->setColor({255, 128, 0});
    parent->setOpacity(128);
    s->setColor({128, 255, 255});
    // Without cascading the parent's look stays its own.
    EXPECT_EQ(onlyCommand().color, (Color4B{128, 255, 255, 255}));
    parent->setCascadeColorEnabled(true);
    parent->setCascadeOpacityEnabled(true);
    s->setOpacity(128);
    // Each channel is multiplied by the parent's and divided by 255: red 128 * 255 / 255 = 128,
    // green 255 * 128 / 255 = 128, blue 0. Opacity is 128 * 128 / 255, about 64.
    EXPECT_EQ(onlyCommand().color, (Color4B{128, 128, 0, 64}));
}

TEST_F(SpriteTest, GreyProgramAndAdditiveBlendReachTheCommand) {
    writePng("pic/a.png", 4, 4);
    Sprite* s = atOrigin(Sprite::create("pic/a.png"));
    s->setGLProgram(engine::GLProgram::createGrey());
    EXPECT_TRUE(onlyCommand().grey);
    s->setGLProgram(
        engine::GLProgram::createWithByteArrays("v", "f", engine::GLProgram::Kind::Default));
    EXPECT_FALSE(onlyCommand().grey);
    // Grey is switched on again so that the null program has something to clear.
    s->setGLProgram(engine::GLProgram::createGrey());
    s->setGLProgram(nullptr);
    EXPECT_FALSE(onlyCommand().grey);
    s->setBlendAdditive(true);
    EXPECT_EQ(onlyCommand().blend, engine::BlendMode::Additive);
}

TEST_F(SpriteTest, EmptySpriteDrawsNothingUntilItHasARectangle) {
    Sprite* s = atOrigin(Sprite::create());
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    EXPECT_TRUE(frameCommands().empty());
    // A rectangle is enough to give a sprite without a texture a size; it is then drawn as a plain
    // quad in its own colour.
    s->setTextureRect(Rect(0, 0, 5, 7));
    s->setColor({10, 20, 30});
    QuadCommand c = onlyCommand();
    EXPECT_EQ(c.texture, nullptr);
    EXPECT_EQ(c.color, (Color4B{10, 20, 30, 255}));
    EXPECT_VEC_NEAR(c.corners[3], Vec2(5, 7));
}

// Frame animations restore a file sprite through its own frame.
TEST_F(SpriteTest, APictureSpriteCanReturnToItsOwnFrame) {
    writePng("pic/a.png", 20, 12);
    writeAtlas();
    Sprite* s = atOrigin(Sprite::create("pic/a.png"));
    // Taken before the switch to trim.png, so that the test still has the file's frame to hand
    // back.
    Ptr<engine::SpriteFrame> own(s->getSpriteFrame());
    ASSERT_NE(own, nullptr);
    s->setSpriteFrame("trim.png");
    EXPECT_EQ(s->getContentSize(), Size(30, 40));
    s->setSpriteFrame(own);
    EXPECT_EQ(s->getContentSize(), Size(20, 12));
    EXPECT_EQ(s->getDumpPicture(), "pic/a.png");
    EXPECT_EQ(onlyCommand().texRect, Rect(0, 0, 20, 12));
    // An unknown frame name leaves a showing sprite as it was.
    s->setSpriteFrame("not_in_any_atlas.png");
    EXPECT_FALSE(s->isPlaceholder());
    EXPECT_EQ(s->getDumpPicture(), "pic/a.png");
}

// The whole path, sprite to pixels: a turned atlas frame upright, a picture flipped.
TEST_F(SpriteTest, OffscreenPixelsShowTheTurnedFrameUprightAndTheFlippedPictureMirrored) {
    // Upright 3 x 2: top row R G B, bottom row W K Y. Stored turned a quarter clockwise
    // it is 2 x 3: W R / K G / Y B.
    writePng("atlas/turned.png", 2, 3,
             {0xffffffff, 0xff0000ff, 0x000000ff, 0x00ff00ff, 0xffff00ff, 0x0000ffff});
    // Texels are listed row by row from the top as red, green, blue, alpha, so 0xff0000ff is
    // opaque red.
    writePng("pic/upright.png", 3, 2,
             {0xff0000ff, 0x00ff00ff, 0x0000ffff, 0xffffffff, 0x000000ff, 0xffff00ff});
    auto tex = director->getTextureCache()->addImage("atlas/turned.png");
    // Here the rectangle is the area as stored, 2 x 3, unlike the plist, which lists upright
    // sizes.
    auto frame = engine::SpriteFrame::createWithTexture(tex, Rect(0, 0, 2, 3), true);
    auto renderer = engine::SdlRenderer::createOffscreen(450, 800);
    ASSERT_NE(renderer, nullptr);
    float H = director->getVisibleSize().height, k = 450.0f / 480.0f;
    // Turns a world point, y up, into a pixel of the 450 wide target, y down, and packs the colour
    // as 0xRRGGBB without alpha.
    auto at = [&](float x, float y) {
        Color4B c = renderer->readPixel(int(x * k), int((H - y) * k));
        return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
    };
    // Starts from an empty queue each time, so the second picture holds only the sprites' current
    // state. It must run before at() can see a change.
    auto draw = [&] {
        engine::RenderQueue q;
        director->buildRenderQueue(q);
        renderer->render(q, *director->getOpenGLView());
    };
    Sprite* turned = atOrigin(Sprite::createWithSpriteFrame(frame));
    // Each texel becomes a 100 x 100 block, so samples at 50, 150 and 250 fall in the middle of a
    // block, away from edges.
    turned->setScale(100);
    Sprite* flipped = atOrigin(Sprite::create("pic/upright.png"));
    flipped->setScale(100);
    flipped->setPosition(0, 400);
    flipped->setFlippedX(true);
    draw();
    EXPECT_EQ(at(50, 150), 0xff0000u);
    EXPECT_EQ(at(150, 150), 0x00ff00u);
    EXPECT_EQ(at(250, 150), 0x0000ffu);
    EXPECT_EQ(at(50, 50), 0xffffffu);
    EXPECT_EQ(at(250, 50), 0xffff00u);
    // This picture spans y 400 to 600, so 550 is its top row and 450 its bottom row. Mirrored, the
    // top reads B G R.
    EXPECT_EQ(at(50, 550), 0x0000ffu);
    EXPECT_EQ(at(250, 550), 0xff0000u);
    EXPECT_EQ(at(50, 450), 0xffff00u);
    EXPECT_EQ(at(250, 450), 0xffffffu);

    // A turned frame that is also flipped is mirrored like any picture.
    turned->setFlippedX(true);
    draw();
    EXPECT_EQ(at(50, 150), 0x0000ffu);
    EXPECT_EQ(at(150, 150), 0x00ff00u);
    EXPECT_EQ(at(250, 150), 0xff0000u);
    EXPECT_EQ(at(50, 50), 0xffff00u);
    EXPECT_EQ(at(250, 50), 0xffffffu);
}

}  // namespace
}  // namespace nodestest
