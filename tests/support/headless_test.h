// The base of the game's headless tests and the helpers every suite drives frames with.
//
// A fresh director with a memory store, a virtual clock, a scripted generator,
// recording audio, the shipped assets, captured log lines and a fresh game
// session with the game's screens installed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/rand48.h"
#include "engine/store/settings.h"
#include "game/flow/screen_table.h"
#include "game/shell/game_identity.h"
#include "game/shell/game_session.h"
#include "tests/support/scripted_random.h"

namespace sltest {

class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::purge();
        director = engine::Director::getInstance();
        director->setSettings(std::make_unique<engine::MemorySettings>());
        auto c = std::make_unique<engine::VirtualClock>();
        clock = c.get();
        director->setClock(std::move(c));
        auto a = std::make_unique<engine::NullAudioEngine>();
        audio = a.get();
        director->setAudioEngine(std::move(a));
        // Before any screen is built: screens keep the generator they are handed.
        auto r = std::make_unique<ScriptedRandom>();
        random = r.get();
        director->setRandom(std::move(r));
        engine::FileUtils::getInstance().setSearchRoots({std::string(SL_SOURCE_DIR) + "/assets"});
        game::configureEngineForGame();
        logs.clear();
        session = game::GameSession{};
        screenContext = &game::installGame(session);
        engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }

    void TearDown() override {
        engine::setLogSink(nullptr);
        engine::Director::purge();
    }

    // A portrait phone's view under the game's design resolution.
    void setPortraitView() {
        auto view = engine::GLView::createWithRect("test", engine::Rect(0, 0, 450, 800));
        view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FixedWidth);
        director->setOpenGLView(view);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) director->mainLoopStep();
    }
    void seconds(double s) { frames(int(s * 60 + 0.5)); }

    void tap(engine::Vec2 p) {
        director->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Began, 1, p);
        director->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Ended, 1, p);
    }
    void releaseKey(engine::KeyCode key) {
        director->getEventDispatcher()->dispatchKey(key, true);
        director->getEventDispatcher()->dispatchKey(key, false);
    }

    bool logged(const std::string& line) const { return countLogged(line) > 0; }
    int countLogged(const std::string& line) const {
        int n = 0;
        for (const auto& l : logs)
            if (l == line || l == line + "\n") ++n;
        return n;
    }
    int countEffects(const std::string& path) const {
        int n = 0;
        for (const auto& c : audio->getCalls())
            if (c.op == "playEffect" && c.path == path) ++n;
        return n;
    }

    // Every node under root (depth first) whose picture is `picture`.
    static void collect(engine::Node* root, const std::string& picture,
                        std::vector<engine::Node*>& out) {
        if (!root) return;
        for (const auto& c : root->getChildren()) {
            if (c->getDumpPicture() == picture) out.push_back(c.get());
            collect(c.get(), picture, out);
        }
    }

    // Visits root and every node under it, depth first; where `visit` returns
    // false, that node's children are passed over.
    static void forEachNode(engine::Node* root, const std::function<bool(engine::Node*)>& visit) {
        if (!root || !visit(root)) return;
        for (const auto& c : root->getChildren()) forEachNode(c.get(), visit);
    }
    // The first node under root (root too, depth first) that `match` takes, or null.
    static engine::Node* findNode(engine::Node* root,
                                  const std::function<bool(engine::Node*)>& match) {
        engine::Node* found = nullptr;
        forEachNode(root, [&](engine::Node* n) {
            if (!found && match(n)) found = n;
            return !found;
        });
        return found;
    }

    // The next draws of the game's generator, in order.
    void scriptDraws(std::initializer_list<int32_t> draws) { random->script(draws); }

    engine::Director* director = nullptr;
    engine::VirtualClock* clock = nullptr;
    engine::NullAudioEngine* audio = nullptr;
    ScriptedRandom* random = nullptr;
    std::vector<std::string> logs;
    // The running game's session for this case, installed in navigation.
    game::GameSession session;
    // What navigation hands each screen: for screens a case builds by hand.
    const game::ScreenContext& context() const { return *screenContext; }
    // The store the screens read and write, as they get it.
    game::Store store() const { return context().store(); }

  private:
    const game::ScreenContext* screenContext = nullptr;
};

// A fixture run once for each row of a table of cases: TEST_P on an alias
// (`using GoldTest = sltest::WithCases<SnakeHitTest, GoldCase>;`), with the
// rows given by INSTANTIATE_TEST_SUITE_P.
template <class Fixture, class Case>
class WithCases : public Fixture, public ::testing::WithParamInterface<Case> {};

// Names each row of a table by its `name` field: the last argument of
// INSTANTIATE_TEST_SUITE_P for a case struct that has one.
inline constexpr struct {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
} caseName{};

// The box a node covers on the screen, in world coordinates (flips and turns by
// quarters included).
inline engine::Rect screenBox(engine::Node* n) {
    const engine::Size s = n->getContentSize();
    const engine::Vec2 a = n->convertToWorldSpace({0, 0});
    const engine::Vec2 b = n->convertToWorldSpace({s.width, s.height});
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                        std::abs(b.y - a.y));
}

}  // namespace sltest
