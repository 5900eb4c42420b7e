// A headless engine with a fresh store, virtual clock and recording audio, running one snake level.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "game/kit/torvin_func.h"
#include "game/shell/res_img.h"
#include "game/shell/store_keys.h"
#include "game/snake/board_objects.h"
#include "game/snake/eat_snake_scene.h"
#include "tests/support/headless_test.h"

namespace game::testing {

class SnakeLevelTest : public sltest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setPortraitView();
        ResImg::getInstance()->prepare();
    }

    Store store() { return Store::current(); }

    // Builds and runs the level; `quiet` clears the first pickups and stops spawning.
    EatSnakeScene* start(int topic, int level, bool quiet = true) {
        store().setInt(keys::kTopicID, topic);
        EatSnakeScene::setLevel(topic, level);
        scene = EatSnakeScene::createScene(context());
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

    // Reads the story laid over the board to its end, a tap a second.
    void readPlot() {
        for (int i = 0; i < 20 && plotUp(); ++i) {
            tap(engine::Vec2(240, 100));
            seconds(1);
        }
    }
    bool plotUp() const {
        for (const auto& child : layer->getChildren())
            if (std::string(child->getClassName()) == "AvgLayer") return true;
        return false;
    }

    // Runs until the game tick has fired `n` more times.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) seconds(layer->effects().tickInterval);
    }

    // An object of a kind on a cell, as the spawner would place it.
    SnakeNode* put(int kind, int value, int column, int row) {
        auto node = SnakeNode::create(EatSnakeScene::getCurrentTopic(), kind, value, *random);
        node->setPositionRC(column, row);
        node->setTag(snake::tagOfKind(kind));
        layer->addChild(node);
        layer->objects.push_back(node);
        return node;
    }
    SnakeNode* putOnHead(int kind, int value = 0) {
        return put(kind, value, layer->head->column, layer->head->row);
    }

    // A touch at the centre of a cell.
    void tapCell(int column, int row) {
        float c = layer->geometry().cellWidth;
        tap(engine::Vec2(column * c + c / 2, row * c + c / 2));
    }

    engine::Ptr<engine::Scene> scene;
    EatSnakeScene* layer = nullptr;
};

}  // namespace game::testing
