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

    void clearBoard() { layer->clearObjects(); }

    // The head and the body segments as the scene tree holds them, read only.
    const SnakeNode* head() const { return nodesOfKind(snake::kKindHead).front(); }
    std::vector<const SnakeNode*> segments() const { return nodesOfKind(snake::kKindBody); }
    std::vector<const SnakeNode*> nodesOfKind(int kind) const {
        std::vector<const SnakeNode*> found;
        for (const auto& child : layer->getChildren()) {
            auto* n = dynamic_cast<const SnakeNode*>(child.get());
            if (n && n->kind() == kind) found.push_back(n);
        }
        if (found.empty() && kind == snake::kKindHead) ADD_FAILURE() << "no head";
        return found;
    }
    // The objects on the board, in the level's order.
    std::vector<snake::BoardObject> objects() const { return layer->board().objects; }
    // The node of an object on the board.
    const SnakeNode* node(const snake::BoardObject& o) const {
        for (const auto& child : layer->getChildren())
            if (child->getSerial() == o.serial) return dynamic_cast<const SnakeNode*>(child.get());
        ADD_FAILURE() << "no node for object " << o.serial;
        return nullptr;
    }
    // Moves the head to a cell, keeping its heading unless one is given.
    void placeHead(int column, int row) { layer->placeHead(column, row, head()->direction()); }
    void steerTo(int heading) { layer->placeHead(head()->column(), head()->row(), heading); }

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
        return layer->placeObject(kind, value, column, row);
    }
    SnakeNode* putOnHead(int kind, int value = 0) {
        return put(kind, value, head()->column(), head()->row());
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
