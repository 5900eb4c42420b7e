// The bonus level screen: the prize-or-trap draw, its picture, light, sound and text, the level.
#include "game/kit/bonus_level_loading.h"

#include "engine/actions/actions.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/rand48.h"
#include "game/kit/torvin_func.h"
#include "game/shell/navigation.h"
#include "game/shell/player_options.h"
#include "game/shell/res_audio.h"
#include "game/shell/store_keys.h"
#include "game/shell/text_format.h"

namespace game {

using engine::Vec2;

namespace {

constexpr const char* kPrizeSound = "ResAudio/eff_gamewin2.wav";
constexpr const char* kLight = "levelSelect/boxlight.png";
constexpr float kLightTurnSeconds = 3.0f;

// Keeps nine or eight tenths, truncated towards zero, in exact integer arithmetic
// (1005 keeps 904 and 804, where a double product could fall a unit short).
int32_t keepTenths(int32_t amount, int tenths) {
    // The product is formed in 64 bits because nine times a large int32_t would overflow; after
    // the division it is no larger than the amount, so the cast back loses nothing.
    return int32_t(int64_t(amount) * tenths / 10);
}

}  // namespace

namespace bonus {

int outcomeFromDraw(int32_t draw) {
    int r = int(draw % kOutcomes);
    // The remainder takes the sign of the draw, so a negative one needs lifting: -3 becomes 7 and
    // gives outcome 8, as 27 does.
    if (r < 0) r += kOutcomes;
    return r + 1;
}

// Picks both the light and the sound in init, so its range must match the branches of apply that
// add something.
bool isPrize(int outcome) {
    return outcome >= 1 && outcome <= 8;
}

// Works on its own copy and returns it; an outcome outside 1 to 10 changes nothing. Outcome 7 adds
// kSoldiers[2], 500 soldiers, and outcome 9 turns 1005 gold and 50 soldiers into 904 and 45.
Held apply(int outcome, Held held) {
    static constexpr int32_t kGold[] = {200, 500, 1000, 2000};
    static constexpr int32_t kSoldiers[] = {100, 200, 500, 1000};
    if (outcome >= 1 && outcome <= 4) {
        held.gold = saturatingAdd(held.gold, kGold[outcome - 1]);
    } else if (outcome >= 5 && outcome <= 8) {
        held.soldiers = saturatingAdd(held.soldiers, kSoldiers[outcome - 5]);
    } else if (outcome == 9 || outcome == 10) {
        int tenths = outcome == 9 ? 9 : 8;
        held.gold = keepTenths(held.gold, tenths);
        held.soldiers = keepTenths(held.soldiers, tenths);
    }
    return held;
}

}  // namespace bonus

engine::Ptr<engine::Scene> BonusLevelLoading::createScene(const ScreenContext& context) {
    auto scene = engine::Scene::create();
    if (auto layer = create(context)) scene->addChild(layer);
    return scene;
}

engine::Ptr<BonusLevelLoading> BonusLevelLoading::create(const ScreenContext& context) {
    engine::Ptr<BonusLevelLoading> layer(new BonusLevelLoading(context));
    if (!layer->init(context.random)) return nullptr;
    return layer;
}

// Draws the outcome, builds the picture from it, stores the changed resources, then schedules the
// sound and the move to the level. The draw is applied once for each layer built, so building a
// second one changes the stored amounts again.
bool BonusLevelLoading::init(engine::Random& random) {
    engine::Director* director = &context.director;
    const engine::Size vis = director->getVisibleSize();
    const float W = vis.width, H = vis.height;

    // The next level starts its topic music afresh.
    session.firstCome = 2;
    engine::log("firstComefirstCome==%d", session.firstCome);

    engine::Clock* clock = director->getClock();
    // The seed alone fixes the outcome: two layers built within the same second draw the same one,
    // and without a clock the seed is 0.
    random.srand48(clock ? clock->nowSeconds() : 0);
    outcome = bonus::outcomeFromDraw(random.lrand48());

    auto picture = engine::Sprite::create(formatText("Bonus/bonus_%d.png", outcome));
    const engine::Size ps = picture->getContentSize();
    picture->setPosition(W / 2, H / 2);
    // Starts at a twentieth of the screen's width. With W 800 and a picture 400 wide the scale is
    // 0.1, and the action below grows it to 1.0. The width check avoids dividing by zero.
    if (ps.width > 0) picture->setScale(W * 0.05f / ps.width);
    addChild(picture);

    if (bonus::isPrize(outcome)) {
        auto light = engine::Sprite::create(kLight);
        float lw = light->getContentSize().width;
        // The light is the picture's child, so its size is in the picture's unscaled units: it
        // stays twice as wide as the picture while that grows.
        if (lw > 0) light->setScale(2 * ps.width / lw);
        light->setPosition(ps.width / 2, ps.height / 2);
        picture->addChild(light, -1);
        light->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(kLightTurnSeconds, 360)));
    }

    // Stored before anything shows, so leaving early loses nothing.
    Store store = context.store();
    bonus::Held held = bonus::apply(outcome, {store.resource(1), store.resource(2)});
    store.setInt(keys::res(1, kGameSnake), held.gold);
    store.setInt(keys::res(2, kGameSnake), held.soldiers);
    store.flush();
    engine::log("bonus outcome %d: gold %d, soldiers %d", outcome, held.gold, held.soldiers);

    if (ps.width > 0) {
        // Growth runs from 0.5 s to 1 s, so the sound at 0.8 s falls within it.
        picture->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.5f), engine::ScaleTo::create(0.5f, W * 0.5f / ps.width)}));
    }

    // Paused so that the outcome's sound plays without music; showBonusLevel resumes it.
    if (engine::AudioEngine* a = context.director.getAudioEngine()) a->pauseBackgroundMusic();
    if (bonus::isPrize(outcome))
        scheduleOnce([this](float dt) { playBonusLevelEff(dt); }, kSoundDelay, "playBonusLevelEff");
    else
        scheduleOnce([this](float dt) { playTrapLevelEff(dt); }, kSoundDelay, "playTrapLevelEff");
    scheduleOnce([this](float dt) { showBonusLevel(dt); }, kNextLevelDelay, "showBonusLevel");

    auto kitNode = engine::Ptr<TorvinFunc>(new TorvinFunc(context));
    // A plain pointer that owns nothing: it stays valid because the layer holds the node as a
    // child.
    kit = kitNode;
    addChild(kitNode, kZKit);
    kit->showBlinkMessageForever(TorvinFunc::msgText, formatText("BonusStr_%d", outcome), W * 0.8f,
                                 1.0f, Vec2(W / 2, H / 10));
    return true;
}

void BonusLevelLoading::playBonusLevelEff(float) {
    // The setting and the volume are read when the sound is due, not when the layer is built.
    if (!context.store().soundEffect()) return;
    const float gain = float(effectsVolume(context.store())) / kVolumeMax;
    if (engine::AudioEngine* a = context.director.getAudioEngine())
        a->playEffect(kPrizeSound, false, 1.0f, 0.0f, gain);
}

void BonusLevelLoading::playTrapLevelEff(float) {
    ResAudio::getInstance()->effOver();
}

void BonusLevelLoading::showBonusLevel(float) {
    if (engine::AudioEngine* a = context.director.getAudioEngine()) a->resumeBackgroundMusic();
    context.navigation.goGameEatSnakeScene();
}

}  // namespace game
