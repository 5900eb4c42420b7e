// The reference bot's model of a snake board and its search for the next move.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/snake/board_state.h"

namespace game::autoplay {

// How long the bot has seen a board object: the chance that it still stands when the head
// could get there follows from that and the life span of the board table.
struct Sighting {
    float ageSeconds = 0;  // how long it has been on the board
    bool mortal = true;    // bosses stay until beaten
    float tickSeconds = 0.5f;
    // Chance that it still stands `ticks` ticks from now (0: now).
    float lifeAfter(int ticks) const;
};

// One snapshot of the level as the player's screen shows it: a copy of the board as the
// level gives it (objects on their way out left off), with what the bot has made of it.
struct BoardView {
    snake::Board board;
    std::vector<Sighting> seen;  // one for each of board.objects
    // The bot's reading of the confusion at the next tick: whether it still holds, and
    // whether it may or may not (the clock's second decides).
    bool confused = false;
    int confusionMode = 1;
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

// What the search expects after the given moves, one a tick, from the view: the snake,
// the counters, and each object's number and whether it is used up (eaten or beaten).
// The search plays the level's own rules on its copy; this shows one line of it.
struct Foresight {
    snake::Piece head;
    std::vector<snake::Piece> body;
    snake::Tally tally;
    snake::Missions missions;
    std::vector<bool> usedUp;  // one for each of the view's board objects
    std::vector<int> kinds;    // a topic-3 foe beaten is a soldier pickup now
    std::vector<int> values;
    bool dead = false, won = false, timedOut = false;
};
Foresight foresee(const BoardView& view, const std::vector<int>& moves);

}  // namespace game::autoplay
