// The snake level's state as plain values: what set-up fixed, the counters, the head's effects
// and a copy of the whole board that the level hands out and the bot plans on.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace game::snake {

// Heading of the head and the body.
enum Heading { kUp = 0, kDown = 1, kLeft = 2, kRight = 3, kStill = 4 };

// Where the board lies: cells along a side (the playable ones are 1 … cells - 1),
// the screen corner of cell (0, 0), and the edge of one cell.
struct BoardGeometry {
    int cells = 0;
    float x0 = 0, y0 = 0;
    float cellWidth = 80;
};

// The first playable column and row: a margin column on the left, three rows below.
constexpr int kFirstColumn = 1;
constexpr int kFirstRow = 3;
// Playable cells along each side of a board of n cells (n of the geometry).
constexpr int playableSide(int cells) {
    return cells - 1;
}
constexpr bool isPlayableCell(int cells, int column, int row) {
    return column >= kFirstColumn && row >= kFirstRow &&
           column < kFirstColumn + playableSide(cells) && row < kFirstRow + playableSide(cells);
}

// What set-up fixed for this attempt: where the level sits in its topic, the
// stage's enemy, and what the skills make of a segment, a gold piece and a blow.
struct LevelTerms {
    int stage = 1, levelInStage = 1;
    int enemyID = 50;
    int pointsPerSegment = 10;
    int goldBonusPercent = 0;
    float attack = 0;
};

// The level's missions, index 1 … 4: enemies, gold, army, boss (0 unused).
struct Missions {
    std::array<int, 5> target{};
    std::array<bool, 5> done{};
};

// The pace of the tick and what the pickups and fights left on the head: a
// speed-up for the next tick, a faint or a confusion since a wall second, a dodge.
struct HeadEffects {
    float tickInterval = 0.5f;
    bool speedUpPending = false, fainted = false, confused = false;
    int confusionMode = 1;
    bool dodged = false;
    int64_t faintStart = 0, confusionStart = 0;
};

// The amounts the hits change: the army, the gold, the strength beaten and the time bar.
struct Tally {
    int soldiers = 0, gold = 0;
    int enemyBeaten = 0, bossBeaten = 0;
    float timeLeft = 100;  // percent
};

// The head or a body segment: its cell and its heading.
struct Piece {
    int column = 0, row = 0;
    int heading = kStill;
};

// A pickup, enemy or boss as the board holds it.
struct BoardObject {
    uint64_t serial = 0;  // the node's serial: which object, across copies
    int kind = 0;
    int tag = 0;  // kind + 9090, or -1 once eaten or beaten and on its way out
    int column = 0, row = 0;
    int value = 0;  // the number it shows: strength, or a soldier pickup's worth
    int race = 0;
};

// The lower-left corner of a cell no object stands on.
struct FreeCell {
    float x = 0, y = 0;
};

// A copy of one level's board at one moment: everything on it and everything that counts.
struct Board {
    BoardGeometry grid;
    int topic = 1, level = 1;
    LevelTerms terms;
    Missions missions;
    HeadEffects effects;
    Tally tally;
    bool bossSpawned = false;
    bool started = false;  // the first touch has come; hits and drains wait for it
    Piece head;
    // Where the head is drawn now, which lags its cell while it moves.
    float headX = 0, headY = 0;
    std::vector<Piece> body;  // first segment behind the head first
    std::vector<BoardObject> objects;
    std::vector<FreeCell> freeCells;
};

}  // namespace game::snake
