// The binary's autoplay modes: a level played to its end, a roam through the game, and the
// attract mode that a player's key or click ends.
#include "app/autoplay_main.h"

#include <charconv>
#include <ostream>
#include <sstream>

#include "app/json_dump.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/clock.h"
#include "engine/platform/rand48.h"
#include "game/autoplay/autoplayer.h"
#include "game/autoplay/level_report.h"
#include "game/shell/store_keys.h"
#include "game/snake/eat_snake_scene.h"

namespace game::app {

namespace {

// Drives the game with a bot: before a frame the autoplayer acts, then the director steps. The two
// headless runs own that loop and print JSON lines, while the attract mode has no loop and relies
// on its host to call it before a frame. Headless time is counted in frames at 60 a second, so a
// run's game length does not depend on the machine's speed. In the attract mode a listener that
// sees input not sent by the bot sets a flag, and from then on the calls just take the label away.
constexpr int64_t kSecondsPerSeed = 3607;
constexpr double kFramesPerSecond = 60;
// No level lasts this long (the bar holds 100 s, each pickup adds at most 10).
constexpr double kLevelLimitSeconds = 3600;
constexpr double kRoamReportSeconds = 60;

engine::Director* director() {
    return engine::Director::getInstance();
}

// One frame as the script driver runs it.
void runFrame() {
    // Set before the step, so the target is in place when the loop step runs.
    director()->getTextureCache()->setAbsorbTarget(engine::TextureCache::kEveryQueued);
    director()->mainLoopStep();
}

}  // namespace

// Year about 124,800 at the largest seed: the day codes (year × 10000 + …) still fit 32 bits.
static_assert(engine::VirtualClock::kDefaultEpoch + kMaxAutoplaySeed * kSecondsPerSeed <
              int64_t(4e12));

// Seed 2 starts 7214 s after the default epoch. The 3607 s stride must stay above the 3600 s level
// limit, or a long level could run into the next seed's start.
int64_t autoplayEpoch(int64_t seed) {
    return engine::VirtualClock::kDefaultEpoch + seed * kSecondsPerSeed;
}

// Writes each number as soon as it passes, so on false the array may be half filled: "1,2,x,4" has
// already stored 1 and 2.
bool parseSkills(const std::string& text, std::array<int, 4>& skills) {
    // Exactly four numbers and three commas: "1,2,3,4," is a typo, not four levels.
    size_t start = 0;
    for (size_t i = 0; i < 4; ++i) {
        // The last field takes the rest of the text, so a fifth number ends up inside it: in
        // "1,2,3,4,5" it is "4,5", which parsing leaves at the comma and the end check rejects.
        const size_t end = i < 3 ? text.find(',', start) : text.size();
        if (end == std::string::npos) return false;
        int v = -1;
        auto [p, ec] = std::from_chars(text.data() + start, text.data() + end, v);
        // An empty field, a leading space or a number too big for an int comes back as an error;
        // trailing characters leave p short of the end; "-1" parses and falls to the range check.
        if (ec != std::errc() || p != text.data() + end || v < 0 || v > 20) return false;
        skills[i] = v;
        start = end + 1;
    }
    return true;
}

void storeSkills(const std::array<int, 4>& skills) {
    Store store = Store::of(*director());
    for (int topic = 1; topic <= 5; ++topic) {
        for (int k = 1; k <= 4; ++k) {
            // Skills count from 1 in the key and from 0 in the array. Five topics by four skills
            // makes 20 stored values.
            store.setInt(keys::skillLevel(kGameSnake, topic, k), skills[size_t(k - 1)]);
        }
    }
}

int runHeadlessLevel(const AutoplayOptions& options, std::ostream& out) {
    autoplay::Autoplayer player(*director(), autoplay::Autoplayer::Mode::Level);
    // 3600 s at 60 frames a second is 216,000 frames; a level still running then is reported as
    // not ended and the run returns 1.
    const int limit = int(kLevelLimitSeconds * kFramesPerSecond);
    EatSnakeScene* level = nullptr;
    int frames = 0;
    for (; frames < limit && !director()->isEnding(); ++frames) {
        player.beforeFrame();
        level = player.level();
        // Checked between the bot's turn and the frame, so no frame runs after the end and the
        // count holds just the frames that were run.
        if (level && level->hasEnded()) break;
        runFrame();
    }
    std::string line = "{\"seed\":" + std::to_string(options.seed);
    if (!level) {
        out << line << ",\"error\":\"no level is running\"}" << std::endl;
        return 1;
    }
    autoplay::LevelReport r = autoplay::describeLevel(*level);
    line += ",\"topic\":" + std::to_string(r.topic) + ",\"level\":" + std::to_string(r.level);
    line += ",\"won\":" + std::string(r.won ? "true" : "false");
    // The cause is written for a loss alone: a win and a level cut off by the frame limit both
    // give null, and "ended" tells those two apart.
    line += ",\"cause\":" + (r.ended && !r.won ? jsonString(r.cause) : std::string("null"));
    line += ",\"ended\":" + std::string(r.ended ? "true" : "false");
    line += ",\"timeLeft\":" + jsonNumber(r.timeLeft);
    line += ",\"gold\":" + std::to_string(r.gold) + ",\"soldiers\":" + std::to_string(r.soldiers);
    line += ",\"missions\":[";
    for (int i = 1; i <= 4; ++i) {
        // Missions sit at indices 1 to 4 of the report.
        const autoplay::MissionState& m = r.missions[size_t(i)];
        if (i > 1) line += ',';
        line += "{\"target\":" + std::to_string(m.target) +
                ",\"current\":" + std::to_string(m.current) +
                ",\"done\":" + (m.done ? "true" : "false") + "}";
    }
    // Derived from the frame count, not a clock: 5400 frames are 90 game seconds.
    line += "],\"gameSeconds\":" + jsonNumber(double(frames) / kFramesPerSecond);
    line += ",\"taps\":" + std::to_string(player.bot().taps());
    line += ",\"soldiersOffered\":" + std::to_string(player.bot().soldiersOffered());
    line += ",\"bossCost\":" + std::to_string(player.bot().bossCost());
    line += ",\"startSecond\":" + std::to_string(autoplayEpoch(options.seed)) + "}";
    out << line << std::endl;
    return r.ended ? 0 : 1;
}

int runHeadlessFromLaunch(const AutoplayOptions& options, std::ostream& out) {
    // The bot's own generator, seeded apart from the director's. It is declared before the player
    // that holds its address, so it is destroyed after it.
    engine::Rand48 draws;
    draws.srand48(options.seed);
    autoplay::Autoplayer player(
        *director(),
        options.roam ? autoplay::Autoplayer::Mode::Roam : autoplay::Autoplayer::Mode::Attract,
        &draws);
    player.setJumpObserver(options.onJump);
    // Zero or negative hours mean one hour, which is 216,000 frames and 60 report lines.
    const double hours = options.hours > 0 ? options.hours : 1;
    const long long frames = (long long)(hours * 3600 * kFramesPerSecond);
    const long long reportEvery = (long long)(kRoamReportSeconds * kFramesPerSecond);
    // Frames count from 1, so the first line comes after 3600 full frames and not at the start; a
    // run shorter than a game minute prints none.
    for (long long f = 1; f <= frames && !director()->isEnding(); ++f) {
        player.beforeFrame();
        runFrame();
        if (f % reportEvery == 0) {
            engine::Scene* s = director()->getRunningScene();
            const char* name = "none";
            // The screen is named by the class of the scene's first child; a missing or empty
            // scene reads "none".
            if (s && !s->getChildren().empty()) name = s->getChildren().front()->getClassName();
            out << "{\"gameSeconds\":" << double(f) / kFramesPerSecond
                << ",\"levels\":" << player.levelsPlayed() << ",\"won\":" << player.levelsWon()
                << ",\"screen\":" << jsonString(name) << "}" << std::endl;
        }
    }
    return 0;
}

AttractMode::AttractMode(int64_t seed) {
    (void)seed;
    player =
        std::make_unique<autoplay::Autoplayer>(*director(), autoplay::Autoplayer::Mode::Attract);
}

// Defined here because the header only forward-declares Autoplayer, and unique_ptr needs the
// complete type to delete it.
AttractMode::~AttractMode() = default;

void AttractMode::setJumpObserver(std::function<void(const std::vector<std::string>&)> observer) {
    player->setJumpObserver(std::move(observer));
}

void AttractMode::listen() {
    // Ahead of every screen's own listeners and swallowing nothing: it only
    // notices input that the bot did not send.
    auto touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
        // Bot touches carry ids from kBotTouchId up; a lower id is taken as the player's.
        if (t->getId() < autoplay::kBotTouchId) handed = true;
        return false;
    };
    auto keys = engine::EventListenerKeyboard::create();
    // The press counts: a key that presses a button on its way down (next on
    // the results board) changes the screen before its release arrives.
    keys->onKeyPressed = [this](engine::KeyCode, engine::Event*) { handed = true; };
    // The release counts too: a key already held when listening began shows no press here.
    keys->onKeyReleased = [this](engine::KeyCode, engine::Event*) { handed = true; };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(touches, -1000);
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, -1000);
    listening = true;
}

void AttractMode::beforeFrame() {
    // Tested first, so neither the bot nor a new label gets another turn. The flag is never
    // cleared, and the removal repeats every call to catch a label on whichever scene is running.
    if (handed) {
        // The label goes with the bot.
        if (engine::Scene* s = director()->getRunningScene()) s->removeChildByTag(kDemoLabelTag);
        return;
    }
    // Registers the listeners on the first call and not again; a second pair would be added
    // without the flag.
    if (!listening) listen();
    showDemoLabel();
    player->beforeFrame();
}

// Runs on every call while the bot plays; the tag lookup keeps it to one label a scene. A scene
// the bot opens gets its label on a later call.
void AttractMode::showDemoLabel() {
    engine::Scene* scene = director()->getRunningScene();
    if (!scene || scene->getChildByTag(kDemoLabelTag)) return;
    auto label = engine::Sprite::create(
        game::Store::of(*director()).isEng() ? "desktop/demo_eng.png" : "desktop/demo_chn.png");
    const engine::Size visible = director()->getVisibleSize();
    const engine::Size own = label->getContentSize();
    // Scales the label to a sixth of the visible width: 480 units across and a 160-unit picture
    // give 0.5. A picture without width keeps its scale, which avoids dividing by zero.
    if (own.width > 0) label->setScale(visible.width / 6 / own.width);
    // The bottom right corner: the middle of the bottom edge holds a level's time bar.
    label->setAnchorPoint({1, 0});
    label->setPosition(visible.width - 6, 6);
    label->setOpacity(210);
    scene->addChild(label, kDemoLabelZ, kDemoLabelTag);
}

}  // namespace game::app
