// Game ticks per second of a busy snake level, the frame loop headless on a virtual clock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/file_utils.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/render/null_renderer.h"
#include "engine/store/settings.h"
#include "game/flow/screen_table.h"
#include "game/kit/torvin_func.h"
#include "game/shell/res_img.h"
#include "game/shell/store_keys.h"
#include "game/snake/board_state.h"
#include "game/snake/eat_snake_scene.h"
#include "game/snake/snake_node.h"

namespace {

using game::EatSnakeScene;

// A late level of the dark topic on the widest board: every pickup and champion
// kind spawns, both drains run, and the long body follows the head round the board.
constexpr int kTopic = 5;
constexpr int kLevel = 40;

class BusyLevel {
  public:
    explicit BusyLevel(bool drawFrames) {
        engine::Director::purge();
        director = engine::Director::getInstance();
        auto view = engine::GLView::createWithRect("bench", engine::Rect(0, 0, 450, 800));
        view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FixedWidth);
        director->setOpenGLView(view);
        director->setSettings(std::make_unique<engine::MemorySettings>());
        director->setClock(std::make_unique<engine::VirtualClock>());
        director->setAudioEngine(std::make_unique<engine::NullAudioEngine>());
        // Drawing is optional: the headless binary draws only for a screenshot,
        // and so decodes a picture's pixels only for one.
        if (drawFrames)
            director->setRenderer(std::make_unique<engine::NullRenderer>(engine::Size(450, 800)));
        else
            director->getTextureCache()->setPixelsOnDemand(true);
        engine::FileUtils::getInstance().setSearchRoots({std::string(SL_SOURCE_DIR) + "/assets"});
        engine::setLogSink([](const std::string&) {});
        context = &game::installGame(session);
        game::ResImg::getInstance()->prepare();
        game::Store store = context->store();
        store.setInt(game::keys::kTopicID, kTopic);
        for (int skill = 1; skill <= 4; ++skill)
            store.setInt(game::keys::skillLevel(1, kTopic, skill), 20);
        restart();
    }
    ~BusyLevel() {
        engine::setLogSink(nullptr);
        engine::Director::purge();
    }

    // One frame of the loop, steering round the board and starting a new
    // attempt whenever the level has ended.
    void frame() {
        if (layer->hasEnded()) {
            ++levelsEnded;
            restart();
        }
        steer();
        director->mainLoopStep();
    }

    int levelsEnded = 0;
    EatSnakeScene* layer = nullptr;
    game::GameSession session;

  private:
    const game::ScreenContext* context = nullptr;

    void restart() {
        EatSnakeScene::setLevel(kTopic, kLevel);
        auto scene = EatSnakeScene::createScene(*context);
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        director->mainLoopStep();
        for (const auto& child : scene->getChildren())
            if (auto* l = dynamic_cast<EatSnakeScene*>(child.get())) layer = l;
        // The head, read directly each frame: a copy of the whole board per
        // frame would cost more than the frame itself.
        head = nullptr;
        for (const auto& child : layer->getChildren())
            if (child->getLocalZOrder() == EatSnakeScene::kZHead)
                head = dynamic_cast<game::SnakeNode*>(child.get());
        // A large army: a long body and fights that the level survives for a while.
        layer->layScripted({.soldiers = 150});
    }

    // Steers clockwise round the board's edge cells: up the left column, right
    // along the top row, down the right one and back along the bottom.
    void steer() {
        int n = layer->geometry().cells;
        int c = head->column(), r = head->row();
        int want;
        if (c <= 1 && r < n + 1)
            want = 0;
        else if (r >= n + 1 && c < n - 1)
            want = 3;
        else if (c >= n - 1 && r > 3)
            want = 1;
        else
            want = 2;
        if (head->direction() != want) tapToward(want);
    }
    // A tap three cells away along the heading, so a head caught mid-move still
    // reads it the same way.
    void tapToward(int heading) {
        static constexpr int kDelta[4][2] = {{0, 3}, {0, -3}, {-3, 0}, {3, 0}};
        float w = layer->geometry().cellWidth;
        engine::Vec2 at = head->getPosition();
        engine::Vec2 p(at.x + kDelta[heading][0] * w, at.y + kDelta[heading][1] * w);
        auto* events = director->getEventDispatcher();
        events->dispatchTouch(engine::TouchPhase::Began, 1, p);
        events->dispatchTouch(engine::TouchPhase::Ended, 1, p);
    }

    engine::Director* director = nullptr;
    game::SnakeNode* head = nullptr;
};

// One iteration is one second of game time (60 frames). The rate counters give
// game ticks and game seconds per real second; the latter is the ratio to real
// time. Argument 0: the headless director as the script driver runs it (no
// drawing); 1: every frame also visited, sorted and handed to the null renderer.
// The timed frames run unprofiled; a tenth as many frames follow with the
// director's frame profile on, each step's time less the clock reads it costs.
// us_frame is a timed frame; the us_* parts are the director's services (clock,
// sound, scene changes, finished loads), running actions, the scheduler (the
// level's ticks and updates), drawing, and the rest (steering taps and new
// attempts, the benchmark's own driving).
void BM_BusySnakeLevel(benchmark::State& state) {
    BusyLevel level(state.range(0) != 0);
    const auto start = std::chrono::steady_clock::now();
    double gameSeconds = 0, gameTicks = 0;
    long frames = 0;
    for (auto _ : state) {
        for (int f = 0; f < 60; ++f) {
            level.frame();
            gameTicks += 1.0 / 60 / double(level.layer->effects().tickInterval);
        }
        gameSeconds += 1;
        frames += 60;
    }
    const double timed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["game_ticks"] = benchmark::Counter(gameTicks, benchmark::Counter::kIsRate);
    state.counters["x_realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["objects"] = double(level.layer->board().objects.size());
    state.counters["levels_ended"] = level.levelsEnded;

    // What one clock read costs, taken off each profiled step (one read each).
    constexpr int kReads = 10000;
    const auto readStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kReads; ++i) benchmark::DoNotOptimize(std::chrono::steady_clock::now());
    const double read =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - readStart).count() /
        kReads;
    engine::Director::FrameProfile profile;
    engine::Director::getInstance()->setFrameProfile(&profile);
    for (long f = 0, n = std::max(600L, frames / 10); f < n; ++f) level.frame();
    engine::Director::getInstance()->setFrameProfile(nullptr);
    const double profiled = double(std::max(1L, profile.frames));
    const auto part = [&](double seconds, int reads) {
        return std::max(0.0, seconds / profiled - reads * read) * 1e6;
    };
    const double frameUs = timed / double(std::max(1L, frames)) * 1e6;
    // Services are read twice a frame, the other steps once.
    const double services = part(profile.services, 2), actions = part(profile.actions, 1),
                 scheduler = part(profile.scheduler, 1), draw = part(profile.draw, 1);
    state.counters["us_frame"] = frameUs;
    state.counters["us_services"] = services;
    state.counters["us_actions"] = actions;
    state.counters["us_scheduler"] = scheduler;
    state.counters["us_draw"] = draw;
    state.counters["us_rest"] = std::max(0.0, frameUs - services - actions - scheduler - draw);
}
// Long enough for a steady rate, except in the quick run that only checks it works.
BENCHMARK(BM_BusySnakeLevel)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(std::getenv("SL_BENCH_QUICK") ? 0.01 : 3.0);

}  // namespace
