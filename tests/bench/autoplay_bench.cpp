// Bot-played game seconds per real second on one core: the reference bot plays levels one
// after another, headless, each frame run as the script driver runs it.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/file_utils.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/store/settings.h"
#include "game/autoplay/autoplayer.h"
#include "game/flow/screen_table.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/res_img.h"
#include "game/shell/store_keys.h"
#include "game/snake/eat_snake_scene.h"

namespace {

struct Case {
    int topic;
    int firstLevel;
    int skill;  // every skill at this level
};
// 0: a fresh player's first stage; 1: the dark topic's last stage on the widest board.
constexpr std::array<Case, 2> kCases{{{1, 1, 0}, {5, 37, 20}}};

class BotPlaying {
  public:
    explicit BotPlaying(const Case& c) : which(c) {
        engine::Director::purge();
        director = engine::Director::getInstance();
        auto view = engine::GLView::createWithRect("bench", engine::Rect(0, 0, 450, 800));
        view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FixedWidth);
        director->setOpenGLView(view);
        director->setSettings(std::make_unique<engine::MemorySettings>());
        director->setClock(std::make_unique<engine::VirtualClock>());
        director->setAudioEngine(std::make_unique<engine::NullAudioEngine>());
        engine::FileUtils::getInstance().setSearchRoots({std::string(SL_SOURCE_DIR) + "/assets"});
        engine::setLogSink([](const std::string&) {});
        const game::ScreenContext& context = game::installGame(session);
        player.emplace(*director, game::autoplay::Autoplayer::Mode::Level);
        game::ResImg::getInstance()->prepare();
        game::Store store = context.store();
        for (int k = 1; k <= 4; ++k) store.setInt(game::keys::skillLevel(1, c.topic, k), c.skill);
        next();
    }
    ~BotPlaying() {
        engine::setLogSink(nullptr);
        engine::Director::purge();
    }

    void frame() {
        game::EatSnakeScene* level = player->level();
        if (level && level->hasEnded()) {
            ++levelsPlayed;
            next();
        }
        player->beforeFrame();
        director->getTextureCache()->waitForQueue();
        director->mainLoopStep();
    }

    int levelsPlayed = 0;
    // Made once the director above is in place.
    std::optional<game::autoplay::Autoplayer> player;

  private:
    // The stage's twelve levels in turn, each a fresh scene.
    void next() {
        game::screens::chooseLevel(which.topic, which.firstLevel + levelsPlayed % 12);
        auto scene = game::screens::createEatSnakeScene();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        director->mainLoopStep();
    }

    Case which;
    engine::Director* director = nullptr;
    game::GameSession session;
};

// One iteration is one game second (60 frames); x_realtime is game seconds per real second.
void BM_BotPlaysLevels(benchmark::State& state) {
    BotPlaying run(kCases[size_t(state.range(0))]);
    double gameSeconds = 0;
    for (auto _ : state) {
        for (int f = 0; f < 60; ++f) run.frame();
        gameSeconds += 1;
    }
    state.counters["x_realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["levels"] = run.levelsPlayed;
    state.counters["plans"] = double(run.player->bot().plannedNodes());
}
BENCHMARK(BM_BotPlaysLevels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
