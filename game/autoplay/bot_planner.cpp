// The reference bot's look-ahead: the level's tick replayed on a copy of the board, a few
// ticks deep, scored by mission progress, with room to move and distant pickups as a guide.
#include "game/autoplay/bot_planner.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

#include "game/snake/board_objects.h"
#include "game/snake/board_rules.h"
#include "game/snake/snake_rules.h"

namespace game::autoplay {

namespace {

constexpr int kMaxCells = 64;  // the widest board is 8 × 8
constexpr int kMaxObjects = 32;
constexpr int kMaxBody = 64;
constexpr double kDead = -1e6;
// Running out of time loses too, but a crash in the same tick would end the level first.
constexpr double kTimeOut = -5e5;
constexpr double kWon = 1e5;
constexpr double kDiscount = 0.95;
constexpr int kMaxReach = 130;  // ticks: more than any path on the widest board

// kDiscount to the power of 0 … kMaxReach.
const std::array<double, kMaxReach + 1>& discounts() {
    static const std::array<double, kMaxReach + 1> table = [] {
        std::array<double, kMaxReach + 1> t{};
        t[0] = 1;
        for (int i = 1; i <= kMaxReach; ++i) t[size_t(i)] = t[size_t(i - 1)] * kDiscount;
        return t;
    }();
    return table;
}
double discount(int n) {
    return discounts()[size_t(std::clamp(n, 0, kMaxReach))];
}
// A life span is the board table's wait, then its blinking and fading while it can still be hit.
constexpr float kLifeTail = snake::kLifeBlinkSeconds + snake::kLifeFadeSeconds;
// The kit's time bar loses one point a second.
constexpr float kTimePerSecond = 1;
// A faint stands the snake still for a little over 3 s: the bot counts it as time lost.
constexpr float kFaintSeconds = 3.5f;

uint32_t bit(int i) {
    return 1u << i;
}

// The board as the search copies it: the snake, the live counters and what is used up.
struct Sim {
    snake::Piece head;
    int len = 0;
    snake::Piece body[kMaxBody];
    snake::Tally tally;
    snake::Missions missions;
    uint32_t consumed = 0;   // objects eaten or beaten
    uint32_t converted = 0;  // foes that became soldier pickups (topic 3)
    int16_t value[kMaxObjects];
    float tick = 0.5f;
    bool dead = false, won = false;
    bool timedOut = false;
};

// What stays fixed during one search.
struct Context {
    const snake::Board* board = nullptr;
    int m = 4;  // playable cells per side
    int cells = 5;
    int objectCount = 0;
    const snake::BoardObject* object[kMaxObjects] = {};  // the objects on playable cells
    const Sighting* seen[kMaxObjects] = {};
    uint32_t objectsAt[kMaxCells] = {};  // bit i: object i stands on the cell
    uint64_t objectCells = 0;
    uint64_t boardMask = 0;
    uint64_t notLeftEdge = 0, notRightEdge = 0;
    int topic = 1;
    // Soldiers the boss fight needs (its cost less the refund), 0 when there is none.
    int bossNeed = 0;
    // At the pace soldiers come, the boss's price will not be met before the time runs out.
    bool bossOutOfReach = false;
    double marginal[kMaxObjects] = {};  // value of each object for the board as it is now
    // Objects the board may hold before a spawning pass places fewer (n / 3), the
    // bosses, and what each object beyond that costs in forgone pickups.
    int roomyBelow = 1;
    int standing = 0;  // objects that never leave by themselves (bosses)
    double clutterCost = 0;
    // What one point of the time bar is worth.
    double timeWorth = 2.0;
    int depth = 6;
    int nodes = 0;
};

bool inside(const Context& c, int column, int row) {
    return snake::isPlayableCell(c.cells, column, row);
}

// The bit of a playable cell in the search's masks.
int cellOf(const Context& c, int column, int row) {
    return (row - snake::kFirstRow) * c.m + (column - snake::kFirstColumn);
}

// A fight, as the board table says: an enemy soldier, a champion or a boss.
bool isFoe(const snake::BoardObject& o) {
    return snake::isFoeTag(o.tag);
}

std::span<snake::Piece> bodyOf(Sim& s) {
    return {s.body, size_t(s.len)};
}

void markMissions(Sim& s) {
    if (snake::markMissions(s.tally, s.missions)) s.won = true;
}

// What the army pays to beat the foe as it stands now, less the refund.
int fightPrice(const Context& c, int i, int strength) {
    snake::Blow blow = snake::blowAgainst(strength, c.object[i]->race, c.board->terms.attack);
    return blow.cost - blow.refund;
}

// A fight: the army pays the foe's cost and takes its share of the attack back.
void fightObject(Sim& s, const Context& c, int i) {
    const snake::BoardObject& o = *c.object[i];
    const int strength = s.value[i];
    const snake::Blow blow = snake::blowAgainst(strength, o.race, c.board->terms.attack);
    if (!snake::payFight(s.tally, blow)) {
        s.dead = true;
        return;
    }
    // An elf dodges two hits in ten: the cost is paid, the reward not. The bot counts on
    // the average, as it cannot know the draw.
    const int reward = o.race == 2 ? strength * 4 / 5 : strength;
    snake::bankBeaten(s.tally, reward, snake::isBossTag(o.tag));
    if (snake::risesAgain(o.race, blow.hitPower)) {
        s.value[i] = int16_t(snake::riseStrength(blow.hitPower));
    } else if (c.topic == 3) {
        // The beaten foe becomes a soldier pickup; an undead hit too softly to rise stays.
        if (o.race != 3) {
            s.value[i] = int16_t(snake::convertedWorth(strength));
            s.converted |= bit(i);
        }
    } else {
        s.consumed |= bit(i);
    }
}

// The object's effect when the head lands on it, by the level's rules; where the level
// draws, the bot takes the average or the worse.
void applyObject(Sim& s, const Context& c, int i) {
    const snake::BoardObject& o = *c.object[i];
    const snake::Board& b = *c.board;
    if (s.converted & bit(i)) {
        snake::eatSoldiers(s.tally, s.value[i], snake::boardKind(snake::kKindSoldier)->amount);
        s.consumed |= bit(i);
        return;
    }
    const snake::BoardKind* row = snake::boardKindOfTag(o.tag);
    if (!row || row->effect == snake::Effect::None || row->effect == snake::Effect::StageEnemy)
        return;  // the level leaves it standing
    if (isFoe(o)) {
        fightObject(s, c, i);
        return;
    }
    s.consumed |= bit(i);
    switch (row->effect) {
        case snake::Effect::SpeedUp:
            s.tick = snake::quickerTick(s.tick);
            break;
        case snake::Effect::Faint:
            s.tally.timeLeft -= kFaintSeconds * kTimePerSecond;
            break;
        case snake::Effect::Hide:
            // The hidden box halves more often than it doubles. Count on the worse,
            // unless the boss asks for more soldiers than the board will give in
            // time: then its odds (1.1 times on average) are worth the risk.
            if (c.bossNeed > 0 && s.tally.soldiers < c.bossNeed && c.bossOutOfReach) {
                s.tally.soldiers = s.tally.soldiers * 11 / 10;
                s.tally.gold = s.tally.gold * 11 / 10;
            } else {
                snake::openHiddenBox(s.tally, false);
            }
            break;
        default:
            // Confusion and the turns change only how the next taps must be made.
            snake::applyPickup(*row, o.value, s.tally, b.terms, c.topic, false);
            break;
    }
}

void addSegment(Sim& s) {
    if (s.len >= kMaxBody) {
        s.dead = true;  // more body than board
        return;
    }
    s.body[s.len] = snake::pieceBehind(s.len == 0 ? s.head : s.body[s.len - 1]);
    ++s.len;
}

// One game tick with the head moving `move`, in the order the level runs it.
void step(Sim& s, const Context& c, int move) {
    markMissions(s);
    if (s.won) return;
    snake::stepBody(bodyOf(s), move);
    snake::stepPiece(s.head, move);
    s.head.heading = move;
    if (!inside(c, s.head.column, s.head.row)) {
        s.dead = true;
        return;
    }
    uint32_t here = c.objectsAt[cellOf(c, s.head.column, s.head.row)] & ~s.consumed;
    if (here) applyObject(s, c, std::countr_zero(here));
    if (s.dead) return;
    if (snake::bitesBody(s.head, bodyOf(s)) || s.tally.soldiers < 0) {
        s.dead = true;
        return;
    }
    switch (snake::bodyGrowth(s.tally.soldiers, c.board->terms.pointsPerSegment, s.len)) {
        case snake::Growth::Grow:
            addSegment(s);
            break;
        case snake::Growth::Shrink:
            --s.len;
            break;
        default:
            break;
    }
    s.tally.timeLeft -= s.tick * kTimePerSecond;
    if (s.tally.timeLeft <= 0) s.timedOut = true;
}

// The worth of a board for the bot: each open mission by its share done,
// soldiers by the fights still to pay for, and the time left.
double value(const Sim& s, const Context& c) {
    if (s.dead) return kDead;
    if (s.won) return kWon + s.tally.timeLeft * 10;
    const auto current = snake::missionCurrents(s.tally);
    double sum = 0;
    int need = 0;
    double unit = 0;
    for (size_t i = 1; i <= 4; ++i) {
        int t = s.missions.target[i];
        if (t <= 0) continue;
        if (s.missions.done[i]) {
            sum += 100;
            continue;
        }
        int cur = current[i];
        sum += 100.0 * std::clamp(double(cur) / t, 0.0, 1.0);
        if (i == 1) {
            need += t - cur;
            unit = std::max(unit, 100.0 / t);
        } else if (i == 4) {
            need += c.bossNeed;
            unit = std::max(unit, 100.0 / t);
        }
    }
    int soldiers = std::max(0, s.tally.soldiers);
    sum += 0.6 * unit * std::min(soldiers, need);
    sum += 0.02 * std::min(soldiers, 2 * need + 20);
    sum += c.timeWorth * s.tally.timeLeft;
    // Past n / 3 objects a spawning pass places fewer (past n / 2 one at most):
    // a cleared board brings more.
    const int left = c.objectCount - std::popcount(s.consumed) - c.standing;
    if (left > c.roomyBelow) sum -= c.clutterCost * (left - c.roomyBelow);
    return sum;
}

// A fight the army cannot pay for now.
bool outOfPocket(const Sim& s, const Context& c, int i) {
    return isFoe(*c.object[i]) && !(s.converted & bit(i)) &&
           s.tally.soldiers < fightPrice(c, i, s.value[i]);
}

// Cells the head can still reach from the leaf, with the body leaving its cells
// tail first, and how many ticks away each object is (-1: out of reach).
int roomAndDistances(const Sim& s, const Context& c, int* distance, bool& reachesBody) {
    uint64_t bodyCells[kMaxBody];
    uint64_t blocked = 0;
    // While the army has segments to come, the tail stands still one tick for each.
    const int p = c.board->terms.pointsPerSegment;
    const int pending = std::max(0, (std::max(0, s.tally.soldiers) + p - 1) / p - s.len);
    for (int i = 0; i < s.len; ++i) {
        const snake::Piece& b = s.body[i];
        bodyCells[i] = inside(c, b.column, b.row) ? uint64_t(1) << cellOf(c, b.column, b.row) : 0;
        blocked |= bodyCells[i];
    }
    for (int i = 0; i < c.objectCount; ++i) distance[i] = -1;
    uint64_t seen = uint64_t(1) << cellOf(c, s.head.column, s.head.row);
    uint64_t frontier = seen;
    uint64_t wanted = c.objectCells;
    const int stride = c.m;
    const uint64_t body = blocked;
    // A fight the army cannot pay for is a wall.
    uint64_t walls = 0;
    for (int i = 0; i < c.objectCount; ++i) {
        if ((s.consumed & bit(i)) || !outOfPocket(s, c, i)) continue;
        walls |= uint64_t(1) << cellOf(c, c.object[i]->column, c.object[i]->row);
    }
    for (int t = 1; frontier; ++t) {
        // The segment t places from the tail end has moved off by now.
        const int gone = t - pending;
        if (gone >= 1 && gone <= s.len) blocked &= ~bodyCells[s.len - gone];
        uint64_t next = ((frontier << stride) | (frontier >> stride) |
                         ((frontier & c.notLeftEdge) >> 1) | ((frontier & c.notRightEdge) << 1)) &
                        c.boardMask & ~seen & ~blocked & ~walls;
        seen |= next;
        frontier = next;
        if (next & wanted) {
            for (int i = 0; i < c.objectCount; ++i) {
                if (distance[i] < 0 &&
                    (next & (uint64_t(1) << cellOf(c, c.object[i]->column, c.object[i]->row))))
                    distance[i] = t;
            }
            wanted &= ~next;
        }
    }
    reachesBody = (seen & body) != 0;
    return std::popcount(seen);
}

double leafGuide(const Sim& s, const Context& c) {
    int distance[kMaxObjects];
    bool reachesBody = false;
    int room = roomAndDistances(s, c, distance, reachesBody);
    double guide = 0;
    // Following its own tail keeps a snake alive; without that, too little room
    // ahead to hold the body means it will soon bite itself.
    if (!reachesBody) {
        if (room <= s.len + 1) {
            guide -= 5000.0 * (1.0 - double(room) / (s.len + 2));
        } else {
            guide -= 50;
        }
    }
    double best = 0, total = 0;
    for (int i = 0; i < c.objectCount; ++i) {
        if ((s.consumed & bit(i)) || distance[i] < 0) continue;
        if (outOfPocket(s, c, i)) continue;  // a fight that would be lost
        double worth = c.marginal[i];
        if (worth <= 0) continue;
        double w = worth * discount(distance[i]) * c.seen[i]->lifeAfter(c.depth + distance[i]);
        best = std::max(best, w);
        total += w;
    }
    return guide + best + 0.3 * (total - best);
}

double searchMoves(const Sim& s, Context& c, int depth, double base, double* perMove) {
    double best = -1e18;
    for (int move = 0; move < 4; ++move) {
        ++c.nodes;
        Sim next = s;
        step(next, c, move);
        double gain;
        if (next.dead) {
            gain = kDead + 1000.0 * depth;
        } else if (next.timedOut) {
            gain = kTimeOut + value(next, c) - base;
        } else if (next.won) {
            gain = value(next, c) * discount(depth);
        } else {
            const double worth = value(next, c);
            const double delta = (worth - base) * discount(depth);
            if (depth + 1 >= c.depth) {
                gain = delta + discount(depth + 1) * leafGuide(next, c);
            } else {
                gain = delta + searchMoves(next, c, depth + 1, worth, nullptr);
            }
        }
        if (perMove) perMove[move] = gain;
        best = std::max(best, gain);
    }
    return best;
}

uint64_t columnMask(int m, int column) {
    uint64_t mask = 0;
    for (int y = 0; y < m; ++y) mask |= uint64_t(1) << (y * m + column);
    return mask;
}

// The fixed part of a search: the board's masks and the objects on its playable cells;
// and the search's root, the board as it is now.
Sim readBoard(const BoardView& view, Context& c) {
    const snake::Board& b = view.board;
    c.board = &b;
    c.m = std::clamp(snake::playableSide(b.grid.cells), 1, 8);
    c.cells = c.m + 1;
    c.topic = b.topic;
    c.boardMask = c.m * c.m >= 64 ? ~uint64_t(0) : (uint64_t(1) << (c.m * c.m)) - 1;
    c.notLeftEdge = c.boardMask & ~columnMask(c.m, 0);
    c.notRightEdge = c.boardMask & ~columnMask(c.m, c.m - 1);
    c.depth = c.m <= 5 ? 6 : 5;

    Sim root;
    root.head = b.head;
    root.len = std::min<int>(int(b.body.size()), kMaxBody);
    for (int i = 0; i < root.len; ++i) root.body[i] = b.body[size_t(i)];
    root.tally = b.tally;
    root.missions = b.missions;
    root.tick = b.effects.tickInterval;

    for (size_t k = 0; k < b.objects.size(); ++k) {
        const snake::BoardObject& o = b.objects[k];
        if (c.objectCount >= kMaxObjects) break;
        if (!inside(c, o.column, o.row)) continue;
        int i = c.objectCount++;
        c.object[i] = &o;
        c.seen[i] = &view.seen[k];
        root.value[i] = int16_t(std::clamp(o.value, -30000, 30000));
        int cell = cellOf(c, o.column, o.row);
        c.objectsAt[cell] |= bit(i);
        c.objectCells |= uint64_t(1) << cell;
        if (snake::isBossTag(o.tag)) {
            ++c.standing;
            c.bossNeed = std::max(c.bossNeed, fightPrice(c, i, o.value));
        }
    }
    return root;
}

// What the board is worth to the bot besides the missions: the boss's price against the
// time, a crowded board, and each object as it stands now.
void weighBoard(Context& c, const Sim& root) {
    // About one soldier pickup of 10 every 4 s on an even board.
    if (c.bossNeed > 0) {
        const double reachable = root.tally.soldiers + root.tally.timeLeft / 4.0 * 10;
        c.bossOutOfReach = reachable < c.bossNeed;
    }
    c.roomyBelow = (c.m + 1) / 3;
    // Each object too many costs about three soldiers' worth of missed pickups.
    Sim richer = root;
    richer.tally.soldiers += 10;
    const double perSoldier = (value(richer, c) - value(root, c)) / 10;
    c.clutterCost = 3 * std::max(0.0, perSoldier);
    // Against a boss that soldiers alone beat, a second of time brings about
    // five soldiers' worth of pickups, and nothing else counts.
    if (c.bossNeed > 0 && root.tally.soldiers < c.bossNeed) c.timeWorth = 4.5 * perSoldier;

    const double base = value(root, c);
    for (int i = 0; i < c.objectCount; ++i) {
        Sim eaten = root;
        applyObject(eaten, c, i);
        markMissions(eaten);
        c.marginal[i] = value(eaten, c) - base;
    }
}

}  // namespace

float Sighting::lifeAfter(int ticks) const {
    if (!mortal) return 1;
    float at = ageSeconds + float(ticks) * tickSeconds;
    int standing = 0;
    for (int w = snake::kLifeWaitMin; w < snake::kLifeWaitMin + snake::kLifeWaitSpread; ++w) {
        if (float(w) + kLifeTail > at) ++standing;
    }
    return float(standing) / snake::kLifeWaitSpread;
}

int tapForMove(int move, bool confused, int confusionMode) {
    if (!confused || move < 0 || move > 3) return move;
    for (int tap = 0; tap < 4; ++tap) {
        if (snake::confusedHeading(tap, confusionMode) == move) return tap;
    }
    return move;
}

Plan planMove(const BoardView& view) {
    Context c;
    const Sim root = readBoard(view, c);
    weighBoard(c, root);
    Plan plan;
    searchMoves(root, c, 0, value(root, c), plan.scores.data());
    plan.move = 0;
    for (int move = 1; move < 4; ++move) {
        if (plan.scores[size_t(move)] > plan.scores[size_t(plan.move)]) plan.move = move;
    }
    plan.score = plan.scores[size_t(plan.move)];
    plan.nodes = c.nodes;
    return plan;
}

Foresight foresee(const BoardView& view, const std::vector<int>& moves) {
    Context c;
    Sim s = readBoard(view, c);
    weighBoard(c, s);
    for (int move : moves) {
        if (s.dead || s.won || s.timedOut) break;
        step(s, c, move);
    }
    Foresight f;
    f.head = s.head;
    f.body.assign(s.body, s.body + s.len);
    f.tally = s.tally;
    f.missions = s.missions;
    f.dead = s.dead;
    f.won = s.won;
    f.timedOut = s.timedOut;
    // The view's objects in order, with those the search skipped (off the board) untouched.
    int i = 0;
    for (const snake::BoardObject& o : view.board.objects) {
        const bool searched = i < c.objectCount && c.object[i] == &o;
        f.usedUp.push_back(searched && (s.consumed & bit(i)) != 0);
        f.kinds.push_back(searched && (s.converted & bit(i)) ? int(snake::kKindSoldier) : o.kind);
        f.values.push_back(searched ? int(s.value[i]) : o.value);
        if (searched) ++i;
    }
    return f;
}

}  // namespace game::autoplay
