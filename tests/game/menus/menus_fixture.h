// A headless portrait phone for the menu screens, with helpers to find and tap their nodes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/transition.h"
#include "game/menus/game_help.h"
#include "game/menus/game_menu.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/store_keys.h"
#include "platform/channel_agent.h"
#include "tests/support/headless_test.h"

namespace game::testing {

// 20 December 2026, noon (the virtual clock's local date is UTC).
inline constexpr int64_t kDec20Noon2026 = 1797768000;
inline constexpr int64_t kDay = 24 * 3600;

// An ads plugin that records what it is asked for.
struct RecordingAds : engine::agent::AdsPlugin {
    std::string getPluginName() const override { return "recording"; }
    std::string getPluginVersion() const override { return "1"; }
    bool isFunctionSupported(const std::string&) const override { return false; }
    void callFuncWithParam(const std::string&,
                           const std::vector<engine::agent::PluginParam>&) override {}
    bool isAdTypeSupported(engine::agent::AdsType t) const override {
        return kinds.count(int(t)) > 0;
    }
    void preloadAds(engine::agent::AdsType t, int i) override { note("preload", t, i); }
    void showAds(engine::agent::AdsType t, int i) override { note("show", t, i); }
    void hideAds(engine::agent::AdsType t, int i) override { note("hide", t, i); }
    void note(const char* what, engine::agent::AdsType t, int i) {
        calls.push_back(std::string(what) + " " + std::to_string(int(t)) + " " + std::to_string(i));
    }
    std::set<int> kinds{0, 1, 4};
    std::vector<std::string> calls;
};

class MenusTest : public sltest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::agent::ChannelAgent::getInstance()->reset();
        setPortraitView();
        clock->set(kDec20Noon2026);
    }
    void TearDown() override {
        engine::agent::ChannelAgent::getInstance()->reset();
        HeadlessTest::TearDown();
    }

    // Starts the agent with an ads plugin that supports the given kinds.
    std::shared_ptr<RecordingAds> installAds(std::set<int> kinds) {
        auto ads = std::make_shared<RecordingAds>();
        ads->kinds = std::move(kinds);
        auto* agent = engine::agent::ChannelAgent::getInstance();
        agent->setPluginProvider(
            [ads] {
                engine::agent::PluginSet set;
                set.ads = ads;
                return set;
            },
            "000023");
        agent->start({});
        return ads;
    }

    // Runs a fresh menu as the first scene (or in place of the running one,
    // without a transition) and lets one frame put it on stage.
    GameMenu* openMenu() {
        show(screens::createGameMenuScene());
        return menu();
    }
    GameHelp* openHelp() {
        show(screens::createGameHelpScene());
        return help();
    }
    void show(engine::Ptr<engine::Scene> scene) {
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        frames(1);
    }
    // The layer of the running screen if it is of type T (not during a transition).
    template <class T>
    T* layer() const {
        engine::Scene* scene = director->getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front().get());
    }
    GameMenu* menu() const { return layer<GameMenu>(); }
    GameHelp* help() const { return layer<GameHelp>(); }

    // Touches the middle of a node as shown.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size s = node->getContentSize();
        tap(node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
    }

    std::vector<engine::Node*> find(const std::string& picture) const {
        std::vector<engine::Node*> out;
        collect(director->getRunningScene(), picture, out);
        return out;
    }
    int countCalls(const std::string& op, const std::string& path = "") const {
        int n = 0;
        for (const auto& c : audio->getCalls())
            if (c.op == op && (path.empty() || c.path == path)) ++n;
        return n;
    }
};

}  // namespace game::testing
