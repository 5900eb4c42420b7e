// LevelBot: plays a running snake level through taps, as a player would.
#pragma once

#include <cstdint>
#include <vector>

#include "game/autoplay/bot_planner.h"

namespace engine {
class Director;
}

namespace game {
class EatSnakeScene;
class SnakeNode;
}  // namespace game

namespace game::autoplay {

// Touch ids of the bot's own taps, above any the window hands out for fingers.
inline constexpr int kBotTouchId = 1000;
inline constexpr int kNavigatorTouchId = 1001;

// Reads the level's board each frame and, when it has changed, plans the next
// move and taps beside the head toward it through the engine's event
// dispatcher. It never writes game state. Given the same start clock it plays
// the same way: it draws nothing at random.
class LevelBot {
  public:
    // Taps through the director's event dispatcher and reads its clock.
    explicit LevelBot(engine::Director& director) : director(director) {}
    // Call once per frame, before the frame runs.
    void update(EatSnakeScene& level);
    // Forget what was seen (a new level scene).
    void reset();

    int taps() const { return tapCount; }
    // Soldiers that soldier pickups on the board have offered so far, eaten or not.
    int soldiersOffered() const { return offered; }
    // Soldiers the boss's fight cost when the boss first showed (its strength less
    // the attack's refund); -1 before a boss was seen. A dark boss grows later.
    int bossCost() const { return firstBossCost; }
    long long plannedNodes() const { return nodes; }
    // The board as the bot last read it.
    const BoardView& lastView() const { return view; }

  private:
    struct Seen {
        uint64_t node;  // the object's node serial
        int id;         // the bot's own number for it, in the order first seen
        int kind;
        int value;
        double firstSeen;
    };
    void look(const snake::Board& board, double now);
    uint64_t signature(const snake::Board& board) const;
    const Seen* find(uint64_t node) const;
    void tap(EatSnakeScene& level, const snake::Board& board, int heading);

    // Identity by node serial, never by address: a new node may take the place
    // of one freed, and where it lands is the allocator's choice, which differs
    // between builds and C libraries.
    engine::Director& director;
    uint64_t playing = 0;  // the level's serial
    // Objects with when they were first seen (a handful: a list is quickest).
    std::vector<Seen> seen, stillThere;
    int nextId = 1;
    BoardView view;
    uint64_t lastSignature = 0;
    int wanted = -1;  // the heading the last plan tapped for
    unsigned lastTapFrame = 0;
    int lastCells = -1;      // where head and tail stood, to see a tick happen
    int64_t tickMicros = 0;  // the clock at the last tick seen (0: none yet)
    int tapCount = 0;
    int offered = 0;
    int firstBossCost = -1;
    long long nodes = 0;
};

}  // namespace game::autoplay
