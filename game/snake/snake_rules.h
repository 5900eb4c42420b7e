// The snake level's tables and formulas: board, enemies, bosses, spawning, fights, missions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "game/snake/board_objects.h"
#include "game/snake/board_state.h"

namespace game::snake {

// Brings a stored level number into 1 … 48: above 48 plays level 1 (Next after
// the last level stores 49), anything else out of range likewise.
int normaliseLevel(int L);
// A topic outside 1 … 5 plays as topic 1.
int normaliseTopic(int t);

// A skill level brought into 0 … 20, so a damaged stored value can neither
// empty a segment (division by zero) nor lay a board of thousands of cells.
int skillInRange(int level);

// Board geometry from the second skill's level.
int boardColumns(int skill2Level);  // ⌊L₂/5⌋ + 6
float cellWidthFor(float windowWidth, int skill2Level);
int boardCellsFor(float windowWidth, float cellWidth);  // n = ⌊w / cell − 1⌋

// Skill effects.
int pointsPerSegment(int skill1Level);        // (L₁ + 5) × 2
int goldBonusPercent(int skill3Level);        // 3 × L₃
float attackFor(int skill4Level, int topic);  // L₄ / 40, + 0.2 in topic 4

// The enemy soldier kind of a stage (50 … 55).
int enemyIdFor(int topic, int stage);
// The tile frame of the board by enemy kind.
const char* tileFrameFor(int enemyID);

struct BossInfo {
    int kind;
    int strength;
};
// The boss of a boss level.
BossInfo bossFor(int topic, int stage);

// Race of a kind at creation (0 when none); champions draw theirs.
int raceOfKind(int kind);

// How many objects one spawning pass places, given a draw x (fresh lrand48).
// Returns -1 when nothing may be placed (more objects than n).
struct SpawnCountRule {
    int modulus;  // 0: none
    int offset;
};
SpawnCountRule spawnCountRule(int objectCount, int n);

// A uniform choice among m (0 … m − 1) from the high bits of a draw x: ⌊x × m / 2³¹⌋.
// Right after a reseed with the clock's second the low bits of every draw follow
// the second's low bits (x % 2 is the same on every even second), the high bits
// do not; a choice stated only as a probability takes them.
int choiceFromDraw(int32_t x, int m);

// Kind drawn for a difficulty d in [L, 99]; `choose(m)` picks one of m from a
// fresh draw (choiceFromDraw: the two halves and the stage's list are stated
// only as probabilities).
template <class Draw>
int kindForDifficulty(int d, int stage, Draw&& choose);
// Topic 1's lesson levels force a kind (0: none).
int lessonKind(int topic, int L);

// The tick after a speed-up: a tenth of a second shorter, down to a tenth.
float quickerTick(float interval);

// Move of a heading while confused (mode 1 counter-clockwise, 2 clockwise).
int confusedHeading(int heading, int mode);
int turnLeft(int heading);
int turnRight(int heading);
// Delta (column, row) of a heading.
std::array<int, 2> headingDelta(int heading);

// Soldiers an enemy of strength v costs (race 4 costs 20 % more).
int enemyCost(int v, int raceID);
// The truncated share `attack` × amount, in float as attack itself: widened to
// double, 0.35f × 20 would truncate to 6.
int attackShare(int amount, float attack);

// Gold a gold pickup of `amount` gives.
int goldGain(int amount, int bonusPercent, int topic);

// Mission targets 1 … 4 (index 0 unused) for a topic and level.
std::array<int, 5> missionTargets(int topic, int L);

// Draws each pass and pickup takes from the generator; the scene supplies it.
inline constexpr int kStageKinds[] = {4, 5, 8, 9, 10, 11, 15, 16, 17, 18, 19, 20, 21};

template <class Draw>
int kindForDifficulty(int d, int stage, Draw&& choose) {
    if (d < 75) return choose(2) == 0 ? 3 : 7;
    if (d <= 96) {
        int count = 10 + (stage >= 2 ? 1 : 0) + (stage >= 3 ? 1 : 0) + (stage >= 4 ? 1 : 0);
        return kStageKinds[choose(count)];
    }
    if (d <= 98) return choose(2) == 0 ? 23 : 12;
    return 14;
}

}  // namespace game::snake

namespace game::snake {

// Story plots: {first step, last step}; step = topic × 10000 + level × 100 + line.
struct PlotSlot {
    int first;
    int last;
};
// The 96 slots (64 filled, the rest {0, 0}).
const std::array<PlotSlot, 96>& plotSlots();
// The opening plot for playing level L of a topic whose frontier is F:
// the slot index, or -1 when none is due.
// onMatch sees the first step of every slot of this level and frontier.
int openingPlotSlot(int topic, int L, int F, const std::function<void(int)>& onMatch = {});

}  // namespace game::snake
