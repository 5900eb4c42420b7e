// The tick's and the hits' rules on plain values, shared by the level and the bot's look-ahead.
#include "game/snake/board_rules.h"

#include <algorithm>

#include "game/shell/store_keys.h"
#include "game/snake/snake_rules.h"

namespace game::snake {

// Works out what a tick and a hit do to pieces and counters, using only the values passed in, with
// no nodes, clock or random draws. The movement functions change the pieces they are given, and
// the pickup and fight functions change a Tally. A choice that depends on chance, such as whether
// the hidden box doubles, comes in as an argument, so the same input gives the same result.
int headMove(int heading, const HeadEffects& effects) {
    if (heading == kStill || !effects.confused) return heading;
    return confusedHeading(heading, effects.confusionMode);
}

void stepPiece(Piece& piece, int heading) {
    auto delta = headingDelta(heading);
    piece.column += delta[0];
    piece.row += delta[1];
}

void stepBody(std::span<Piece> body, int move) {
    // Without this return, size() - 1 below would wrap round to a huge index.
    if (body.empty()) return;
    for (Piece& segment : body) stepPiece(segment, segment.heading);
    // Each segment now stands where the one ahead stood, so it must next go the way that one just
    // went. Running from the tail forwards reads each heading before it is overwritten: headings
    // up, left with a move of right become right, up.
    for (size_t i = body.size() - 1; i >= 1; --i) body[i].heading = body[i - 1].heading;
    body[0].heading = move;
}

Piece pieceBehind(const Piece& last) {
    auto delta = headingDelta(last.heading);
    return {last.column - delta[0], last.row - delta[1], last.heading};
}

// With 80-unit cells, 10 cells and y0 = 240, lift is 160, so the head is inside for x from 119 to
// 761 and y from 279 to 921.
bool headOutside(const BoardGeometry& g, float x, float y) {
    const float c = g.cellWidth, lift = g.y0 - c;
    return x < 1.5f * c - 1 || x > (g.cells - 1) * c + 0.5f * c + 1 || y < 1.5f * c + lift - 1 ||
           y > (g.cells - 1) * c + 0.5f * c + lift + 1;
}

bool bitesBody(const Piece& head, std::span<const Piece> body) {
    // pieceBehind puts the first segment on the very cell of a still head, which would otherwise
    // count as a bite.
    if (head.heading == kStill) return false;
    return std::any_of(body.begin(), body.end(), [&](const Piece& s) {
        return s.column == head.column && s.row == head.row;
    });
}

// p must not be zero. With p = 10, 25 soldiers need three segments: two give Grow, three give
// Keep, four give Shrink. An exact multiple needs no extra one, so 20 soldiers keep two. At 0
// soldiers a single segment gives HideFirst rather than Shrink.
Growth bodyGrowth(int s, int p, int count) {
    if (count <= s / p && s % p != 0) return Growth::Grow;
    if (count < s / p && s % p == 0) return Growth::Grow;
    if (s / p < count - 1) return Growth::Shrink;
    if (count - 1 == s / p && s % p == 0) return s == 0 ? Growth::HideFirst : Growth::Shrink;
    return Growth::Keep;
}

int soldierWorth(int shown, int amount) {
    return shown != 0 ? shown : amount;
}

void eatSoldiers(Tally& t, int shown, int amount) {
    t.soldiers = saturatingAdd(t.soldiers, soldierWorth(shown, amount));
}

void eatGold(Tally& t, int amount, int bonusPercent, int topic) {
    t.gold = saturatingAdd(t.gold, goldGain(amount, bonusPercent, topic));
}

void springTrap(Tally& t) {
    // Integer division drops the half: 7 soldiers become 3.
    t.soldiers /= 2;
    t.gold /= 2;
}

void openHiddenBox(Tally& t, bool doubles) {
    if (doubles) {
        t.gold = saturatingAdd(t.gold, t.gold);
        t.soldiers = saturatingAdd(t.soldiers, t.soldiers);
    } else {
        t.gold /= 2;
        t.soldiers /= 2;
    }
}

void changeTime(Tally& t, float change) {
    t.timeLeft = std::clamp(t.timeLeft + change, 0.0f, 100.0f);
}

void applyPickup(const BoardKind& row, int shown, Tally& t, const LevelTerms& terms, int topic,
                 bool hideDoubles) {
    switch (row.effect) {
        case Effect::Soldiers:
            eatSoldiers(t, shown, row.amount);
            break;
        case Effect::Gold:
            eatGold(t, row.amount, terms.goldBonusPercent, topic);
            break;
        case Effect::Trap:
            springTrap(t);
            break;
        case Effect::Hide:
            openHiddenBox(t, hideDoubles);
            break;
        case Effect::AddTime:
            changeTime(t, 10);
            break;
        case Effect::SubTime:
            changeTime(t, -10);
            break;
        // The remaining effects leave the counters alone.
        default:
            break;
    }
}

Blow blowAgainst(int strength, int race, float attack) {
    Blow b;
    b.cost = enemyCost(strength, race);
    b.refund = attackShare(strength, attack);
    b.hitPower = b.cost + b.refund;
    return b;
}

bool payFight(Tally& t, const Blow& blow) {
    // The sum is made in 64 bits before it is limited. With 20 soldiers, a cost of 30 and a refund
    // of 6, the tally is left at -4 and the fight is lost.
    t.soldiers = saturatingAdd(t.soldiers, -int64_t(blow.cost) + blow.refund);
    return t.soldiers >= 0;
}

void bankBeaten(Tally& t, int amount, bool boss) {
    t.gold = saturatingAdd(t.gold, amount);
    int& beaten = boss ? t.bossBeaten : t.enemyBeaten;
    beaten = saturatingAdd(beaten, amount);
}

bool risesAgain(int race, int hitPower) {
    // The least blow that passes is 4, which is also the least for which riseStrength gives 1 (12
    // / 10) and not 0 (9 / 10), so a risen foe has some strength.
    return race == 3 && 3 * hitPower > 9;
}

int riseStrength(int hitPower) {
    return 3 * hitPower / 10;
}

int convertedWorth(int strength) {
    return 3 * strength / 10;
}

std::array<int, 5> missionCurrents(const Tally& t) {
    // The order must match the indices of Missions::target, since markMissions compares the two
    // arrays slot by slot.
    return {0, t.enemyBeaten, t.gold, t.soldiers, t.bossBeaten};
}

// count may be at most 4, the last index of the arrays. A done mission is not compared again, so
// gold that a trap halves later does not undo it.
bool markMissions(const Tally& t, Missions& m, int count) {
    const auto current = missionCurrents(t);
    int done = 0;
    for (int i = 1; i <= count; ++i) {
        if (!m.done[size_t(i)] && current[size_t(i)] >= m.target[size_t(i)])
            m.done[size_t(i)] = true;
        if (m.done[size_t(i)]) ++done;
    }
    return done == count;
}

}  // namespace game::snake
