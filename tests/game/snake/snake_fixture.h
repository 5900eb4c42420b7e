// A headless engine with a fresh store, virtual clock and recording audio, running one snake level.
#pragma once

#include <gtest/gtest.h>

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
#include "game/kit/torvin_func.h"
#include "game/shell/res_img.h"
#include "game/shell/store_keys.h"
#include "game/snake/eat_snake_scene.h"

namespace game::testing {

class SnakeLevelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::purge();
        director = engine::Director::getInstance();
        auto view = engine::GLView::createWithRect("test", engine::Rect(0, 0, 450, 800));
        view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FixedWidth);
        director->setOpenGLView(view);
        director->setSettings(std::make_unique<engine::MemorySettings>());
        auto c = std::make_unique<engine::VirtualClock>();
        clock = c.get();
        director->setClock(std::move(c));
        auto a = std::make_unique<engine::NullAudioEngine>();
        audio = a.get();
        director->setAudioEngine(std::move(a));
        engine::FileUtils::getInstance().setSearchRoots({std::string(SL_SOURCE_DIR) + "/assets"});
        ResImg::getInstance()->prepare();
        EatSnakeScene::resetProcessState();
        logs.clear();
        engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }

    void TearDown() override {
        engine::setLogSink(nullptr);
        engine::Director::purge();
    }

    Store store() { return Store::current(); }

    // Builds and runs the level; `quiet` clears the first pickups and stops spawning.
    EatSnakeScene* start(int topic, int level, bool quiet = true) {
        store().setInt(keys::kTopicID, topic);
        EatSnakeScene::setLevel(topic, level);
        scene = EatSnakeScene::createScene();
        director->runWithScene(scene);
        frames(1);
        for (const auto& child : scene->getChildren()) {
            if (auto* l = dynamic_cast<EatSnakeScene*>(child.get())) layer = l;
        }
        EXPECT_NE(layer, nullptr);
        if (quiet && layer) {
            layer->unschedule("newObjPT");
            clearBoard();
        }
        return layer;
    }

    void clearBoard() {
        for (auto& o : layer->objects) o->removeFromParent();
        layer->objects.clear();
        layer->addUnUsedPoints();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) director->mainLoopStep();
    }
    void seconds(double s) { frames(int(s * 60 + 0.5)); }
    // Runs until the game tick has fired `n` more times.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) seconds(layer->tickInterval);
    }

    // An object of a kind on a cell, as the spawner would place it.
    SnakeNode* put(int kind, int value, int column, int row) {
        auto node = SnakeNode::create(EatSnakeScene::getCurrentTopic(), kind, value);
        node->setPositionRC(column, row);
        node->setTag(kind + 9090);
        layer->addChild(node);
        layer->objects.push_back(node);
        return node;
    }
    SnakeNode* putOnHead(int kind, int value = 0) {
        return put(kind, value, layer->head->column, layer->head->row);
    }

    // A touch at the centre of a cell.
    void tapCell(int column, int row) {
        float c = layer->cellWidth;
        engine::Vec2 p(column * c + c / 2, row * c + c / 2);
        director->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Began, 1, p);
        director->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Ended, 1, p);
    }

    bool logged(const std::string& line) const {
        for (const auto& l : logs)
            if (l == line || l == line + "\n") return true;
        return false;
    }

    // Makes the next lrand48() % m of the shared generator equal `want`.
    static void forceNextDraw(int m, int want) {
        auto& rng = engine::Rand48::instance();
        for (int seed = 1; seed < 100000; ++seed) {
            rng.srand48(seed);
            if (rng.lrand48() % m == want) {
                rng.srand48(seed);
                return;
            }
        }
        FAIL() << "no seed gives " << want << " mod " << m;
    }

    engine::Director* director = nullptr;
    engine::VirtualClock* clock = nullptr;
    engine::NullAudioEngine* audio = nullptr;
    engine::Ptr<engine::Scene> scene;
    EatSnakeScene* layer = nullptr;
    std::vector<std::string> logs;
};

}  // namespace game::testing
