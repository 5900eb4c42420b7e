// Reads a copy of a snake level's board into a report; infers how a lost level ended.
#include "game/autoplay/level_report.h"

#include "engine/core/transition.h"
#include "game/snake/board_rules.h"
#include "game/snake/eat_snake_scene.h"

namespace game::autoplay {

EatSnakeScene* findLevel(const engine::Node* scene) {
    if (!scene) return nullptr;
    if (const auto* t = dynamic_cast<const engine::TransitionScene*>(scene)) {
        if (EatSnakeScene* in = findLevel(t->getInScene())) return in;
        return findLevel(t->getOutScene());
    }
    for (const auto& child : scene->getChildren()) {
        if (auto* level = dynamic_cast<EatSnakeScene*>(child.get())) return level;
    }
    return nullptr;
}

LevelReport describeLevel(const EatSnakeScene& s) {
    const snake::Board b = s.board();
    LevelReport r;
    r.topic = b.topic;
    r.level = b.level;
    r.stage = b.terms.stage;
    r.levelInStage = b.terms.levelInStage;
    const auto current = snake::missionCurrents(b.tally);
    bool allDone = true;
    for (size_t i = 1; i <= 4; ++i) {
        r.missions[i] = {b.missions.target[i], current[i], b.missions.done[i]};
        allDone = allDone && b.missions.done[i];
    }
    r.gold = b.tally.gold;
    r.soldiers = b.tally.soldiers;
    r.segments = int(b.body.size());
    r.pointsPerSegment = b.terms.pointsPerSegment;
    r.timeLeft = b.tally.timeLeft;
    r.headColumn = b.head.column;
    r.headRow = b.head.row;
    r.direction = b.head.heading;
    r.boardCells = b.grid.cells;
    r.started = b.started;
    r.ended = s.hasEnded();
    if (!r.ended) return r;
    // The last check of the tick that ended it: all missions, or which crash or the clock.
    r.won = allDone;
    if (r.won) return r;
    // The edge check reads the drawn head, which trails its cell at quick ticks, so a head
    // that turned back in may have ended it.
    if (!snake::isPlayableCell(b.grid.cells, b.head.column, b.head.row) ||
        snake::headOutside(b.grid, b.headX, b.headY)) {
        r.cause = "edge";
    } else if (snake::bitesBody(b.head, b.body)) {
        r.cause = "body";
    } else if (r.timeLeft > 0 && r.soldiers == 0) {
        r.cause = "army";  // a fight left fewer than none, which the level set to 0
    } else {
        r.cause = "time";
    }
    return r;
}

}  // namespace game::autoplay
