// The story over the board: the opening plot of the frontier level and the plot of a first win.
#include "game/snake/snake_plots.h"

#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "game/kit/torvin_func.h"
#include "game/shell/pause_tree.h"
#include "game/shell/store_keys.h"
#include "game/snake/eat_snake_scene.h"
#include "game/snake/snake_rules.h"
#include "game/story/avg_layer.h"

namespace game {

namespace snake {

int wonLevelPlotSlot(int topic, int L) {
    const auto& slots = plotSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
        int a = slots[i].first;
        if (a == 0 || a / 10000 != topic || (a % 10000) / 100 != L) continue;
        if (a % 100 >= 51) return int(i);
    }
    return -1;
}

}  // namespace snake

void EatSnakeScene::addGamePlot(int id) {
    Store store = context.store();
    int frontier = store.levelStart(session.currentTopic);
    if (id != kGameSnake) return;

    // The plot of a first win comes between the banking and the results board.
    int winSlot = snake::wonLevelPlotSlot(session.currentTopic, session.gameLevelNum);
    if (winSlot >= 0 &&
        !store.isLevelFinished(session.currentTopic, terms.stage, terms.levelInStage)) {
        kit->setWonLevelInterlude([this, winSlot](std::function<void()> showResults) {
            return layWonLevelPlot(winSlot, std::move(showResults));
        });
    }

    int slot = snake::openingPlotSlot(session.currentTopic, session.gameLevelNum, frontier,
                                      [](int a) { engine::log("plotNum[i][0] == %d", a); });
    if (slot < 0) return;
    const snake::PlotSlot& s = snake::plotSlots()[slot];
    engine::log("gameStart plot %d", s.first);
    // The level waits under its story: no tick, no time running, no steering.
    auto layer = AvgLayer::create(context, {.first = s.first, .inGameEndStep = s.last + 1},
                                  [this] { holdBoard(false); });
    plotLayer = layer;
    addChild(layer, AvgLayer::kPlotZOrder);
}

bool EatSnakeScene::layWonLevelPlot(int slot, std::function<void()> showResults) {
    const snake::PlotSlot& s = snake::plotSlots()[slot];
    engine::log("gameWin plot %d", s.first);
    const AvgLayer::PlotSteps steps{.first = s.first, .inGameEndStep = s.last + 1};
    engine::Ptr<AvgLayer> layer;
    if (session.gameLevelNum == snake::kClosingLevel) {
        // The closing story leaves for topic selection; the board that would
        // have stored the grade is never built.
        AvgLayer::PlotSteps closing = steps;
        closing.topicEndStep = steps.inGameEndStep;
        layer = AvgLayer::create(context, closing);
        kit->storeGrade();
        if (session.currentTopic == 1) context.store().setBool(keys::topicSealed(2), false);
    } else {
        layer = AvgLayer::create(context, steps, std::move(showResults));
    }
    plotLayer = layer;
    addChild(layer, AvgLayer::kPlotZOrder);
    return true;
}

void EatSnakeScene::onEnter() {
    engine::Layer::onEnter();
    // Entering the stage resumed everything; a story still up keeps the board waiting.
    if (plotLayer && plotLayer->getParent() == this && !levelOver) holdBoard(true);
}

void EatSnakeScene::holdBoard(bool hold) {
    if (hold) {
        pause();
    } else {
        resume();
    }
    for (const auto& child : getChildren()) {
        if (child.get() != plotLayer.get()) setPausedTree(child.get(), hold);
    }
}

}  // namespace game
