// A fresh headless engine for the shell's tests: memory store, virtual clock, recording audio.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/store/settings.h"
#include "game/shell/store_keys.h"

namespace game::testing {

class ShellTest : public ::testing::Test {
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
        engine::FileUtils::getInstance().setSearchRoots({std::string(SL_SOURCE_DIR) + "/assets"});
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

    Store store() { return Store::current(); }

    // The audio calls of one kind, in order.
    std::vector<std::string> calls(const std::string& op) const {
        std::vector<std::string> paths;
        for (const auto& c : audio->getCalls()) {
            if (c.op == op) paths.push_back(c.path);
        }
        return paths;
    }

    bool logged(const std::string& line) const {
        for (const auto& l : logs) {
            if (l == line || l == line + "\n") return true;
        }
        return false;
    }

    engine::Director* director = nullptr;
    engine::VirtualClock* clock = nullptr;
    engine::NullAudioEngine* audio = nullptr;
    std::vector<std::string> logs;
};

}  // namespace game::testing
