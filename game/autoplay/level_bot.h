// LevelBot: plays a running snake level through taps, as a player would.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/ref.h"
#include "game/autoplay/bot_planner.h"
#include "game/snake/snake_node.h"

namespace game {
class EatSnakeScene;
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
    // Call once per frame, before the frame runs.
    void update(EatSnakeScene& level);
    // Forget what was seen (a new level scene).
    void reset();

    int taps() const { return tapCount; }
    // Soldiers that soldier pickups on the board have offered so far, eaten or not.
    int soldiersOffered() const { return offered; }
    long long plannedNodes() const { return nodes; }
    // The board as the bot last read it.
    const BoardView& lastView() const { return view; }

  private:
    struct Seen {
        int kind;
        int value;
        double firstSeen;
    };
    void look(EatSnakeScene& level, double now);
    uint64_t signature(const EatSnakeScene& level) const;
    void tap(EatSnakeScene& level, int heading);

    const EatSnakeScene* playing = nullptr;
    // Objects by node, with when they were first seen (a handful: a list is quickest).
    // Each is held while it is in the list, so a new node never takes the address
    // of one still tracked: which addresses the allocator hands out again differs
    // between builds (the web one), and the counts must not.
    std::vector<std::pair<engine::Ptr<SnakeNode>, Seen>> seen, stillThere;
    BoardView view;
    uint64_t lastSignature = 0;
    int wanted = -1;  // the heading the last plan tapped for
    unsigned lastTapFrame = 0;
    int lastCells = -1;      // where head and tail stood, to see a tick happen
    int64_t tickMicros = 0;  // the clock at the last tick seen (0: none yet)
    int tapCount = 0;
    int offered = 0;
    long long nodes = 0;
};

}  // namespace game::autoplay
