// The reference bot's model of a snake board and its search for the next move.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace game::autoplay {

// What the bot sees of one board object, in board cells: x = column − 1,
// y = row − 3, so the playable cells are 0 … size − 1 on both axes.
struct SeenObject {
    int x = 0, y = 0;
    int kind = 0;   // the SnakeNode kind (3 soldier … 1001+ boss)
    int value = 0;  // the node's number: strength, or a soldier pickup's worth
    int race = 0;
    bool boss = false;
    // Chance that it still stands when the head could get there, per tick from now
    // (index 0 now); the bot estimates it from how long it has seen the object.
    float lifeAfter(int ticks) const;
    float ageSeconds = 0;  // how long it has been on the board
    bool mortal = true;    // bosses stay until beaten
    float tickSeconds = 0.5f;
};

struct SeenSegment {
    int x = 0, y = 0;
    int heading = 4;  // the segment's own heading, 0 … 3 or 4 (still)
};

// One snapshot of the level as the player's screen shows it.
struct BoardView {
    int size = 4;  // playable cells per side
    int topic = 1;
    int level = 1;
    int headX = 0, headY = 0;
    int headHeading = 4;  // stored heading of the head (4 before the first tap)
    std::vector<SeenSegment> body;
    std::vector<SeenObject> objects;
    int soldiers = 0, gold = 0, enemyBeaten = 0, bossBeaten = 0;
    std::array<int, 5> target{};  // mission targets 1 … 4 (index 0 unused)
    std::array<bool, 5> done{};
    int pointsPerSegment = 10;
    int goldBonusPercent = 0;
    float attack = 0;
    float timeLeft = 100;  // percent
    float tickSeconds = 0.5f;
    bool confused = false;
    int confusionMode = 1;
    // The confusion may or may not still hold at the next tick.
    bool confusionMayEnd = false;
};

// The heading to tap for, given the move the bot wants: while confused the
// game turns every move, so the tap is turned back.
int tapForMove(int move, bool confused, int confusionMode);

struct Plan {
    int move = 0;                    // 0 up, 1 down, 2 left, 3 right
    double score = 0;                // the search's value of that move
    std::array<double, 4> scores{};  // the value of each first move
    int nodes = 0;                   // states searched
};

// Searches a few ticks ahead over every move and returns the best first move:
// mission progress first, death never if it can be avoided, room to turn kept.
Plan planMove(const BoardView& view);

}  // namespace game::autoplay
