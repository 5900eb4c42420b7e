// Reads a snake level's public state into a report; infers how a lost level ended.
#include "game/autoplay/level_report.h"

#include "engine/core/transition.h"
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

namespace {

// Off the playable cells, or drawn beyond them: the level's edge check reads the drawn
// head, which trails its cell at quick ticks, so a head that turned back in may have ended it.
bool headOffBoard(const EatSnakeScene& s) {
    const int c = s.head->column, r = s.head->row, n = s.geometry().cells;
    if (c < 1 || c > n - 1 || r < 3 || r > n + 1) return true;
    const float x = s.head->getPositionX(), y = s.head->getPositionY(), w = s.geometry().cellWidth;
    const float lift = s.geometry().y0 - w;
    return x < 1.5f * w - 1 || x > (n - 1) * w + 0.5f * w + 1 || y < 1.5f * w + lift - 1 ||
           y > (n - 1) * w + 0.5f * w + lift + 1;
}

bool headOnBody(const EatSnakeScene& s) {
    for (const auto& segment : s.bodies) {
        if (segment->column == s.head->column && segment->row == s.head->row) return true;
    }
    return false;
}

}  // namespace

LevelReport describeLevel(const EatSnakeScene& s) {
    LevelReport r;
    r.topic = EatSnakeScene::getCurrentTopic();
    r.level = EatSnakeScene::getGameLevelNum();
    r.stage = s.levelTerms().stage;
    r.levelInStage = s.levelTerms().levelInStage;
    const int current[5] = {0, s.counters().enemyBeaten, s.gold(), s.soldiers(),
                            s.counters().bossBeaten};
    bool allDone = true;
    for (int i = 1; i <= 4; ++i) {
        r.missions[size_t(i)] = {s.counters().missionTarget[size_t(i)], current[i],
                                 s.counters().missionDone[size_t(i)]};
        allDone = allDone && s.counters().missionDone[size_t(i)];
    }
    r.gold = s.gold();
    r.soldiers = s.soldiers();
    r.segments = int(s.bodies.size());
    r.pointsPerSegment = s.levelTerms().pointsPerSegment;
    r.timeLeft = s.timeLeft();
    if (s.head) {
        r.headColumn = s.head->column;
        r.headRow = s.head->row;
        r.direction = s.head->direction;
    }
    r.boardCells = s.geometry().cells;
    r.started = s.started;
    r.ended = s.levelOver;
    if (!r.ended) return r;
    // The last check of the tick that ended it: all missions, or which crash or the clock.
    r.won = allDone;
    if (r.won) return r;
    if (s.head && headOffBoard(s)) {
        r.cause = "edge";
    } else if (s.head && headOnBody(s)) {
        r.cause = "body";
    } else if (r.timeLeft > 0 && r.soldiers == 0) {
        r.cause = "army";  // a fight left fewer than none, which the level set to 0
    } else {
        r.cause = "time";
    }
    return r;
}

}  // namespace game::autoplay
