// The rules of the tick and of the hits on plain values: the level runs them on its own board,
// the bot's look-ahead on its copies, so the two cannot drift apart.
#pragma once

#include <array>
#include <span>

#include "game/snake/board_objects.h"
#include "game/snake/board_state.h"

namespace game::snake {

// The move the head makes for its stored heading: turned while confused, none while still.
int headMove(int heading, const HeadEffects& effects);
// One cell along a heading; kStill stays.
void stepPiece(Piece& piece, int heading);
// Every segment steps along its own heading, the headings pass one back along the body,
// and the first segment takes `move`, the head's move of this tick.
void stepBody(std::span<Piece> body, int move);
// Where a new segment goes: one cell behind `last` (the tail, or the head for the first),
// with its heading; on its cell when it stands still.
Piece pieceBehind(const Piece& last);
// The drawn head has left the board: it is out once its centre passes the centres of the
// outermost playable cells by more than one unit. Read from the drawn position, which lags
// the cell while the head moves.
bool headOutside(const BoardGeometry& grid, float x, float y);
// The head stands on a segment. A head that has never moved bites nothing.
bool bitesBody(const Piece& head, std::span<const Piece> body);

// How the body follows the army: ⌈soldiers / perSegment⌉ segments, one step a tick; at no
// soldiers one hidden segment waits for them.
enum class Growth { Keep, Grow, Shrink, HideFirst };
Growth bodyGrowth(int soldiers, int perSegment, int segments);

// The pickups' effects on the counters. A soldier pickup gives the number it shows, or its
// kind's worth when it shows none; gold comes with the skill's bonus and topic 1's power; a
// trap halves army and gold; the hidden box doubles both or halves them as its draw says; the
// time bar stays within 0 … 100.
int soldierWorth(int shown, int amount);
void eatSoldiers(Tally& tally, int shown, int amount);
void eatGold(Tally& tally, int amount, int bonusPercent, int topic);
void springTrap(Tally& tally);
void openHiddenBox(Tally& tally, bool doubles);
void changeTime(Tally& tally, float change);
// The effect of a pickup of this row on the counters. What it does to the head (pace,
// faint, confusion, turns) is left to the caller.
void applyPickup(const BoardKind& row, int shown, Tally& tally, const LevelTerms& terms, int topic,
                 bool hideDoubles);

// What a fight with a foe of this strength costs, refunds and counts as the blow.
struct Blow {
    int cost = 0;
    int refund = 0;
    int hitPower = 0;
};
Blow blowAgainst(int strength, int race, float attack);
// The army pays for the fight; false when that leaves it below zero (then nothing is won).
bool payFight(Tally& tally, const Blow& blow);
// A beaten foe's strength, or a strike's worth, goes to the gold and to its mission.
void bankBeaten(Tally& tally, int amount, bool boss);
// An undead hit hard enough rises again, with 30 % of the blow as its strength.
bool risesAgain(int race, int hitPower);
int riseStrength(int hitPower);
// The worth of the soldier pickup a beaten foe of topic 3 turns into.
int convertedWorth(int strength);

// The current amount of each mission (index 1 … 4).
std::array<int, 5> missionCurrents(const Tally& tally);
// Marks missions 1 … count whose amount reached its target; a mission stays done. True when
// all of them are done.
bool markMissions(const Tally& tally, Missions& missions, int count = 4);

}  // namespace game::snake
