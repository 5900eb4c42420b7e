// Falling weather and wind, the touch ripple, the grey shader and the difficulty draw.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/assets/sprite_frame.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/particles.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/log.h"
#include "engine/render/gl_program.h"
#include "engine/render/texture.h"
#include "game/kit/kit_rules.h"
#include "game/kit/torvin_func.h"

namespace game {

using engine::Vec2;

namespace {

// Each effect starts from one call on TorvinFunc and then runs on timers, actions or touches.
// fallThings picks a weather: leaves are made one by one and removed after their fall, while
// flakes are kept in a list and moved by createSnow on every tick. The wind is shared state:
// changeWindDir sets a target, updateWind eases windX towards it, and createSnow and placeFlake
// read windX for drift and entry side. The ripple comes from a listener that clickFunc installs
// once. Arithmetic that needs no scene is left to the kit functions.
constexpr const char* kFlakePicture = "Weather/snow.png";
constexpr const char* kClickStrip = "clickAni.png";
// This count cuts the strip and also divides the half second of play, so it must match the
// picture: a strip 600 wide gives frames 100 wide, each shown for about 0.083 s.
constexpr int kClickFrames = 6;

// The standard position-texture-colour vertex stage.
constexpr const char* kGreyVertexShader = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 CC_MVPMatrix;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Texture colour times vertex colour, drawn as its NTSC luma.
constexpr const char* kGreyFragmentShader = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main() {
    vec4 c = texture2D(CC_Texture0, v_texCoord) * v_fragmentColor;
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, c.a);
}
)";

// A whole number in [0, n) from one draw; an empty range gives 0.
int drawBelow(int32_t value, float n) {
    // A width below 1 would truncate to 0, and a remainder by 0 is undefined, hence the floor of
    // 1. With n = 100.7 the divisor is 100, so a draw of 250 gives 50.
    int m = std::max(1, int(n));
    return value % m;
}

}  // namespace

void TorvinFunc::fallThings(WeatherNum kind) {
    // Start in a calm: direction 1 has wind target 0, so windDir and windX agree, and a first wind
    // draw of 1 changes nothing.
    windDir = 1;
    windX = 0;
    fallStep = -4;
    switch (kind) {
        case weatherLeaves:
            schedule([this](float dt) { createLeaves(dt); }, 0.5f, "createLeaves");
            break;
        case weatherFlakes: {
            maxFlakes = 100;
            // One flake is placed at once; the rest come with the first createSnow tick.
            auto flake = makeFlake();
            placeFlake(flake, true);
            addChild(flake);
            flakes.push_back(flake);
            schedule([this](float dt) { changeWindDir(dt); }, 12.0f, "changeWindDir");
            schedule([this](float dt) { createSnow(dt); }, 0.05f, "createSnow");
            break;
        }
        case weatherSnow:
        case weatherRain: {
            engine::Ptr<engine::ParticleSystem> particles;
            if (kind == weatherSnow)
                particles = engine::ParticleSnow::create();
            else
                particles = engine::ParticleRain::create();
            auto* cache = context.director.getTextureCache();
            particles->setTexture(
                cache->addImage(kind == weatherSnow ? kFlakePicture : "Weather/rain1.png"));
            particles->setSpeed(kind == weatherSnow ? 5 : 500);
            addChild(particles);
            break;
        }
        case weatherRandom:
            // The drawn number is cast to a kind and handled by a second call, which sets the same
            // wind start values again.
            fallThings(WeatherNum(randomDraw() % 4 + 1));
            break;
        default:
            break;
    }
}

// Sizes vary between 0.2 and 0.9 of a thirtieth of the smaller screen side.
float TorvinFunc::randomFallWidth() {
    float m = std::min(visibleWidth(), visibleHeight());
    return kit::fallWidthFor(m, randomDraw() % 8 + 1);
}

// The scale set here also decides drift: createSnow multiplies the wind by it, so of two flakes
// the larger is blown further per tick.
engine::Ptr<engine::Sprite> TorvinFunc::makeFlake() {
    auto flake = engine::Sprite::create(kFlakePicture);
    scaleToWidth(flake, randomFallWidth());
    return flake;
}

// Flakes enter on the windward side; in a near calm they fall from anywhere above.
void TorvinFunc::placeFlake(engine::Sprite* flake, bool onCreation) {
    float W = visibleWidth(), H = visibleHeight();
    float x, y;
    if (windX >= -2 && windX <= 2) {
        x = float(drawBelow(randomDraw(), W));
        // New flakes are spread over twice the screen height so that they don't arrive as one row;
        // a recycled one starts just above the top edge.
        y = onCreation ? float(drawBelow(randomDraw(), 2 * H)) : H + 10;
    } else {
        // Positive wind moves flakes left, so they enter at the right edge, and negative wind the
        // reverse. Heights up to 2 * H let some of them come in from above the screen.
        x = windX <= 0 ? -10 : W + 10;
        y = float(drawBelow(randomDraw(), 2 * H));
    }
    flake->setPosition(x, y);
}

void TorvinFunc::createSnow(float) {
    float W = visibleWidth();
    // The batch is a full maxFlakes, not the shortfall: with the one flake from fallThings and a
    // limit of 100, the first tick brings the list to 101. The test then fails and the same flakes
    // are reused.
    if (int(flakes.size()) < maxFlakes) {
        for (int i = 0; i < maxFlakes; ++i) {
            auto flake = makeFlake();
            placeFlake(flake, true);
            addChild(flake);
            flakes.push_back(flake);
        }
    }
    for (const auto& flake : flakes) {
        Vec2 p = flake->getPosition();
        // With windX 20, a flake at scale 0.5 moves 10 units left per tick; the fall is the same
        // for all sizes.
        p.x -= flake->getScale() * float(windX);
        p.y += float(fallStep);
        flake->setPosition(p);
        flake->setRotation(flake->getRotation() + 0.1f);
        // The entry points lie exactly on these limits and the tests are strict, so a flake just
        // placed at an edge isn't sent back for standing there.
        if (p.x < -10 || p.x > W + 10 || p.y < -10) placeFlake(flake, false);
    }
}

// Runs every 12 s. Drawing the current direction again leaves the wind as it is; otherwise only
// the target changes here, and updateWind moves windX there in small steps so that the flakes
// don't jerk sideways.
void TorvinFunc::changeWindDir(float) {
    int d = randomDraw() % 3 + 1;
    if (d == windDir) return;
    windDir = d;
    windTarget = kit::windTargetFor(d);
    schedule([this](float dt) { updateWind(dt); }, 0.05f, "updateWind");
}

void TorvinFunc::updateWind(float) {
    kit::WindStep step = kit::stepWind(windX, windTarget);
    windX = step.x;
    // Once the target is reached the timer stops itself; the next change of direction schedules it
    // again.
    if (step.settled) unschedule("updateWind");
}

void TorvinFunc::createLeaves(float) {
    float W = visibleWidth();
    float winHeight = context.director.getWinSize().height;
    auto leaf = engine::Sprite::create("Weather/leaves1.png");
    leaf->setPosition(float(drawBelow(randomDraw(), W)), winHeight + 800);
    // The picture hangs far below its anchor, so the rotation swings it.
    leaf->setAnchorPoint(Vec2(0.5f, 4));
    scaleToWidth(leaf, randomFallWidth());
    addChild(leaf);
    // curLeaf names the newest leaf only; older ones go on falling through their own actions.
    curLeaf = leaf;
    runLeafAnimation(leaf);
}

void TorvinFunc::runLeafAnimation(engine::Sprite* leaf) {
    float W = visibleWidth();
    leaf->setPositionZ(50);
    Vec2 to(W - float(drawBelow(randomDraw(), W)), -76);
    // The removal hangs on this finite sequence: after the 10 s fall its last step calls
    // resetLeafPos. The two actions below repeat without end, so neither could trigger it. With a
    // new leaf every 0.5 s, about 20 are in the air at once.
    leaf->runAction(engine::Sequence::create(
        {engine::MoveTo::create(10.0f, to),
         engine::CallFuncN::create([this](engine::Node* n) { resetLeafPos(n); })}));
    leaf->runAction(
        engine::RepeatForever::create(engine::OrbitCamera::create(10.0f, 3, 0, 0, 360, 60, 0)));
    // The swing turns by -r and then back by r, 2 s each way, so the leaf returns to its angle
    // every 4 s and doesn't drift round.
    float r = float(randomDraw() % 100);
    leaf->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::EaseInOut::create(engine::RotateBy::create(2.0f, -r), 3),
         engine::EaseInOut::create(engine::RotateBy::create(2.0f, r), 3)})));
}

void TorvinFunc::resetLeafPos(engine::Node* leaf) {
    // Despite the name, the leaf is removed, not moved back. curLeaf is cleared first if it names
    // this leaf, so it doesn't go on naming a leaf that has left the scene.
    if (leaf == curLeaf) curLeaf = nullptr;
    leaf->removeFromParent();
}

// Only the first call installs the ripple; later calls just reset the offset.
void TorvinFunc::clickFunc() {
    clickOffset = Vec2(0, 0);
    if (clickOn) return;
    clickOn = true;
    schedule([this](float dt) { checkClick(dt); }, 0.02f, "checkClick");
    clickListener = engine::EventListenerTouchOneByOne::create();
    // Touches must pass on to the buttons and other listeners below; the ripple is only
    // decoration.
    clickListener->setSwallowTouches(false);
    clickListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBeganClick(touch, event);
    };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(clickListener,
                                                                                  this);
}

bool TorvinFunc::onTouchBeganClick(engine::Touch* touch, engine::Event*) {
    clickAni(touch->getLocation() - clickOffset);
    return true;
}

void TorvinFunc::checkClick(float dt) {
    clickElapsed += dt;
}

// The ripple strip holds six equal frames side by side.
void TorvinFunc::clickAni(Vec2 pos) {
    engine::Texture2D* strip = context.director.getTextureCache()->addImage(kClickStrip);
    // Without the picture there is no strip to cut, so the tap simply shows no ripple.
    if (!strip) return;
    engine::Size size = strip->getContentSize();
    float fw = size.width / kClickFrames;
    std::vector<engine::Ptr<engine::SpriteFrame>> frames;
    for (int i = 0; i < kClickFrames; ++i)
        frames.push_back(engine::SpriteFrame::createWithTexture(
            strip, engine::Rect(i * fw, 0, fw, size.height)));
    // Finished ripples have left; beyond the cap the oldest goes, so a flood of
    // taps costs the same per tap.
    std::erase_if(ripples,
                  [this](const engine::Ptr<engine::Node>& r) { return r->getParent() != this; });
    // The prune above must come first, or finished ripples would count towards the cap. New ones
    // are appended, so the front is the oldest.
    if (ripples.size() >= kMaxRipples) {
        ripples.front()->removeFromParent();
        ripples.erase(ripples.begin());
    }
    auto ripple = engine::Sprite::createWithSpriteFrame(frames[0]);
    ripple->setPosition(pos);
    addChild(ripple, 1, kTagClickAni);
    ripples.push_back(ripple);
    auto animation = engine::Animation::create(frames, 0.5f / kClickFrames);
    ripple->runAction(engine::Sequence::create(
        {engine::Animate::create(animation), engine::RemoveSelf::create()}));
}

void TorvinFunc::spriteToGrey(engine::Node* n) {
    // The cast also gives null for a null node, which therefore ends in the same warning.
    auto* sprite = dynamic_cast<engine::Sprite*>(n);
    if (!sprite) {
        engine::logWarning("spriteToGrey: node is not a sprite");
        return;
    }
    auto program = engine::GLProgram::createWithByteArrays(kGreyVertexShader, kGreyFragmentShader,
                                                           engine::GLProgram::Kind::Grey);
    program->link();
    sprite->setGLProgram(program);
}

int TorvinFunc::getDifficultyNumByFactorNum(int f) {
    // The kit function gives 99 here too; testing first adds the log line and leaves the random
    // sequence untouched, as no draw is taken.
    if (f >= 100) {
        engine::logWarning("getDifficultyNumByFactorNum: factor %d leaves no range; 99", f);
        return 99;
    }
    return kit::difficultyFromDraw(f, randomDraw());
}

}  // namespace game
