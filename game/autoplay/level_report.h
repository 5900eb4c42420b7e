// What a running snake level shows a player, read from the level's state: missions, counts,
// time, the head, and the result once it has ended.
#pragma once

#include <array>
#include <string>

namespace engine {
class Node;
}

namespace game {
class EatSnakeScene;
}

namespace game::autoplay {

struct MissionState {
    int target = 0;
    int current = 0;
    bool done = false;
};

struct LevelReport {
    int topic = 0, level = 0, stage = 0, levelInStage = 0;
    std::array<MissionState, 5> missions{};  // 1 enemies, 2 gold, 3 army, 4 boss
    int gold = 0, soldiers = 0;
    int segments = 0, pointsPerSegment = 0;
    float timeLeft = 0;  // percent
    int headColumn = 0, headRow = 0, direction = 4;
    int boardCells = 0;
    bool started = false;
    bool ended = false;
    bool won = false;
    // Why a lost level ended: "time", "edge", "body" or "army"; empty while it runs or when won.
    std::string cause;
};

// The level layer of a running scene (also inside a transition), or null.
EatSnakeScene* findLevel(const engine::Node* scene);

LevelReport describeLevel(const EatSnakeScene& level);

}  // namespace game::autoplay
