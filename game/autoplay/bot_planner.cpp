// The reference bot's look-ahead: the level's tick replayed on a copy of the board, a few
// ticks deep, scored by mission progress, with room to move and distant pickups as a guide.
#include "game/autoplay/bot_planner.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "game/snake/board_objects.h"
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
// A life span is 3 … 10 s of waiting, then 3 s of blinking and fading while it can still be hit.
constexpr int kLifeWaitMin = 3, kLifeWaitCount = 8;
constexpr float kLifeTail = 3;

constexpr int kDx[4] = {0, 0, -1, 1};
constexpr int kDy[4] = {1, -1, 0, 0};

// A fight: an enemy soldier, a champion or a boss, as the board table says.
bool isEnemyKind(int kind) {
    return snake::isFoeTag(snake::tagOfKind(kind));
}

// The board as the search copies it: the snake, the live counters and what is used up.
struct Sim {
    int hx = 0, hy = 0;
    int headHeading = 4;
    int len = 0;
    int8_t bx[kMaxBody], by[kMaxBody], bd[kMaxBody];
    int soldiers = 0, gold = 0, enemy = 0, boss = 0;
    uint32_t consumed = 0;   // objects eaten or beaten
    uint32_t converted = 0;  // enemies that became soldier pickups (topic 3)
    int16_t value[kMaxObjects];
    uint8_t done = 0;  // mission bits 1 … 4
    float time = 100;
    float tick = 0.5f;
    bool dead = false, won = false;
    bool timedOut = false;
};

// What stays fixed during one search.
struct Context {
    const BoardView* view = nullptr;
    int m = 4;
    int objectCount = 0;
    uint32_t objectsAt[kMaxCells] = {};  // bit i: object i stands on the cell
    uint64_t objectCells = 0;
    uint64_t board = 0;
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

int cellOf(const Context& c, int x, int y) {
    return y * c.m + x;
}

bool inside(const Context& c, int x, int y) {
    return x >= 0 && y >= 0 && x < c.m && y < c.m;
}

int missionCurrent(const Sim& s, int i) {
    switch (i) {
        case 1:
            return s.enemy;
        case 2:
            return s.gold;
        case 3:
            return s.soldiers;
        default:
            return s.boss;
    }
}

void markMissions(Sim& s, const Context& c) {
    int all = 0;
    for (int i = 1; i <= 4; ++i) {
        if (!(s.done & (1 << i)) && missionCurrent(s, i) >= c.view->target[i]) s.done |= 1 << i;
        if (s.done & (1 << i)) ++all;
    }
    if (all == 4) s.won = true;
}

// A fight: the army pays the enemy's cost and takes its share of the attack back.
void fightObject(Sim& s, const Context& c, int i) {
    const SeenObject& o = c.view->objects[size_t(i)];
    const BoardView& v = *c.view;
    int strength = s.value[i];
    int cost = snake::enemyCost(strength, o.race);
    int refund = snake::attackShare(strength, v.attack);
    s.soldiers += refund - cost;
    if (s.soldiers < 0) {
        s.dead = true;
        return;
    }
    // An elf dodges two hits in ten: the cost is paid, the reward not.
    int reward = o.race == 2 ? strength * 4 / 5 : strength;
    s.gold += reward;
    if (o.boss) {
        s.boss += reward;
    } else {
        s.enemy += reward;
    }
    int hitPower = cost + refund;
    if (o.race == 3 && 3 * hitPower > 9) {
        s.value[i] = int16_t(3 * hitPower / 10);
    } else if (c.topic == 3) {
        int worth = 3 * strength / 10;
        s.value[i] = int16_t(worth == 0 ? 10 : worth);
        s.converted |= 1u << i;
    } else {
        s.consumed |= 1u << i;
    }
}

// The object's effect when the head lands on it.
void applyObject(Sim& s, const Context& c, int i) {
    const SeenObject& o = c.view->objects[size_t(i)];
    const BoardView& v = *c.view;
    if (s.converted & (1u << i)) {
        s.soldiers += s.value[i];
        s.consumed |= 1u << i;
        return;
    }
    if (isEnemyKind(o.kind)) {
        fightObject(s, c, i);
        return;
    }
    s.consumed |= 1u << i;
    const snake::BoardKind* row = snake::boardKind(o.kind);
    switch (row ? row->effect : snake::Effect::None) {
        case snake::Effect::Soldiers:
            // The number the pickup shows, else its kind's worth.
            s.soldiers += o.value != 0 ? o.value : row->amount;
            break;
        case snake::Effect::Gold:
            s.gold += snake::goldGain(row->amount, v.goldBonusPercent, c.topic);
            break;
        case snake::Effect::Trap:
            s.soldiers /= 2;
            s.gold /= 2;
            break;
        case snake::Effect::SpeedUp:
            s.tick = std::max(0.1f, s.tick - 0.1f);
            break;
        case snake::Effect::Faint:
            // A faint stands the snake still for a little over 3 s.
            s.time -= 3.5f;
            break;
        case snake::Effect::Hide:
            // The hidden box halves more often than it doubles. Count on the worse,
            // unless the boss asks for more soldiers than the board will give in
            // time: then its odds (1.1 times on average) are worth the risk.
            if (c.bossNeed > 0 && s.soldiers < c.bossNeed && c.bossOutOfReach) {
                s.soldiers = s.soldiers * 11 / 10;
                s.gold = s.gold * 11 / 10;
            } else {
                s.soldiers /= 2;
                s.gold /= 2;
            }
            break;
        case snake::Effect::AddTime:
            s.time = std::min(100.0f, s.time + 10);
            break;
        case snake::Effect::SubTime:
            s.time -= 10;
            break;
        default:
            // Confusion and the turns change only how the next taps must be made.
            break;
    }
}

void addSegment(Sim& s) {
    if (s.len >= kMaxBody) {
        s.dead = true;  // more body than board
        return;
    }
    int d, x, y;
    if (s.len == 0) {
        d = s.headHeading;
        x = s.hx;
        y = s.hy;
    } else {
        d = s.bd[s.len - 1];
        x = s.bx[s.len - 1];
        y = s.by[s.len - 1];
    }
    if (d >= 0 && d < 4) {
        x -= kDx[d];
        y -= kDy[d];
    }
    s.bx[s.len] = int8_t(x);
    s.by[s.len] = int8_t(y);
    s.bd[s.len] = int8_t(d);
    ++s.len;
}

// One game tick with the head moving `move`, in the order the level runs it.
void step(Sim& s, const Context& c, int move) {
    markMissions(s, c);
    if (s.won) return;
    for (int i = 0; i < s.len; ++i) {
        int d = s.bd[i];
        if (d < 0 || d > 3) continue;
        s.bx[i] = int8_t(s.bx[i] + kDx[d]);
        s.by[i] = int8_t(s.by[i] + kDy[d]);
    }
    for (int i = s.len - 1; i >= 1; --i) s.bd[i] = s.bd[i - 1];
    if (s.len > 0) s.bd[0] = int8_t(move);
    s.hx += kDx[move];
    s.hy += kDy[move];
    s.headHeading = move;
    if (!inside(c, s.hx, s.hy)) {
        s.dead = true;
        return;
    }
    uint32_t here = c.objectsAt[cellOf(c, s.hx, s.hy)] & ~s.consumed;
    if (here) applyObject(s, c, std::countr_zero(here));
    if (s.dead) return;
    for (int i = 0; i < s.len; ++i) {
        if (s.bx[i] == s.hx && s.by[i] == s.hy) {
            s.dead = true;
            return;
        }
    }
    const int p = c.view->pointsPerSegment;
    const int sol = s.soldiers, count = s.len;
    if (sol < 0) {
        s.dead = true;
        return;
    }
    if ((count <= sol / p && sol % p != 0) || (count < sol / p && sol % p == 0)) {
        addSegment(s);
    } else if (sol / p < count - 1 || (count - 1 == sol / p && sol % p == 0 && sol != 0)) {
        --s.len;
    }
    s.time -= s.tick;  // the bar loses one point a second
    if (s.time <= 0) s.timedOut = true;
}

// The worth of a board for the bot: each open mission by its share done,
// soldiers by the fights still to pay for, and the time left.
double value(const Sim& s, const Context& c) {
    if (s.dead) return kDead;
    if (s.won) return kWon + s.time * 10;
    const BoardView& v = *c.view;
    double sum = 0;
    int need = 0;
    double unit = 0;
    for (int i = 1; i <= 4; ++i) {
        int t = v.target[i];
        if (t <= 0) continue;
        if (s.done & (1 << i)) {
            sum += 100;
            continue;
        }
        int cur = missionCurrent(s, i);
        sum += 100.0 * std::clamp(double(cur) / t, 0.0, 1.0);
        if (i == 1) {
            need += t - cur;
            unit = std::max(unit, 100.0 / t);
        } else if (i == 4) {
            need += c.bossNeed;
            unit = std::max(unit, 100.0 / t);
        }
    }
    int soldiers = std::max(0, s.soldiers);
    sum += 0.6 * unit * std::min(soldiers, need);
    sum += 0.02 * std::min(soldiers, 2 * need + 20);
    sum += c.timeWorth * s.time;
    // Past n / 3 objects a spawning pass places fewer (past n / 2 one at most):
    // a cleared board brings more.
    const int left = c.objectCount - std::popcount(s.consumed) - c.standing;
    if (left > c.roomyBelow) sum -= c.clutterCost * (left - c.roomyBelow);
    return sum;
}

// Cells the head can still reach from the leaf, with the body leaving its cells
// tail first, and how many ticks away each object is (-1: out of reach).
int roomAndDistances(const Sim& s, const Context& c, int* distance, bool& reachesBody) {
    uint64_t bodyCells[kMaxBody];
    uint64_t blocked = 0;
    // While the army has segments to come, the tail stands still one tick for each.
    const int p = c.view->pointsPerSegment;
    const int pending = std::max(0, (std::max(0, s.soldiers) + p - 1) / p - s.len);
    for (int i = 0; i < s.len; ++i) {
        bodyCells[i] = inside(c, s.bx[i], s.by[i]) ? uint64_t(1) << cellOf(c, s.bx[i], s.by[i]) : 0;
        blocked |= bodyCells[i];
    }
    for (int i = 0; i < c.objectCount; ++i) distance[i] = -1;
    uint64_t seen = uint64_t(1) << cellOf(c, s.hx, s.hy);
    uint64_t frontier = seen;
    uint64_t wanted = c.objectCells;
    const int stride = c.m;
    const uint64_t body = blocked;
    // A fight the army cannot pay for is a wall.
    uint64_t walls = 0;
    const BoardView& v = *c.view;
    for (int i = 0; i < c.objectCount; ++i) {
        const SeenObject& o = v.objects[size_t(i)];
        if ((s.consumed & (1u << i)) || (s.converted & (1u << i)) || !isEnemyKind(o.kind)) continue;
        const int strength = s.value[i];
        if (s.soldiers <
            snake::enemyCost(strength, o.race) - snake::attackShare(strength, v.attack)) {
            walls |= uint64_t(1) << cellOf(c, o.x, o.y);
        }
    }
    for (int t = 1; frontier; ++t) {
        // The segment t places from the tail end has moved off by now.
        const int gone = t - pending;
        if (gone >= 1 && gone <= s.len) blocked &= ~bodyCells[s.len - gone];
        uint64_t next = ((frontier << stride) | (frontier >> stride) |
                         ((frontier & c.notLeftEdge) >> 1) | ((frontier & c.notRightEdge) << 1)) &
                        c.board & ~seen & ~blocked & ~walls;
        seen |= next;
        frontier = next;
        if (next & wanted) {
            for (int i = 0; i < c.objectCount; ++i) {
                if (distance[i] < 0) {
                    const SeenObject& o = c.view->objects[size_t(i)];
                    if (next & (uint64_t(1) << cellOf(c, o.x, o.y))) distance[i] = t;
                }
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
    const BoardView& v = *c.view;
    for (int i = 0; i < c.objectCount; ++i) {
        if ((s.consumed & (1u << i)) || distance[i] < 0) continue;
        double worth = c.marginal[i];
        const SeenObject& o = v.objects[size_t(i)];
        if (isEnemyKind(o.kind) && !(s.converted & (1u << i))) {
            int strength = s.value[i];
            int net = snake::enemyCost(strength, o.race) - snake::attackShare(strength, v.attack);
            if (s.soldiers < net) continue;  // a fight that would be lost
        }
        if (worth <= 0) continue;
        double w = worth * discount(distance[i]) * o.lifeAfter(c.depth + distance[i]);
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

}  // namespace

float SeenObject::lifeAfter(int ticks) const {
    if (!mortal) return 1;
    float at = ageSeconds + float(ticks) * tickSeconds;
    int standing = 0;
    for (int w = kLifeWaitMin; w < kLifeWaitMin + kLifeWaitCount; ++w) {
        if (float(w) + kLifeTail > at) ++standing;
    }
    return float(standing) / kLifeWaitCount;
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
    c.view = &view;
    c.m = std::clamp(view.size, 1, 8);
    c.topic = view.topic;
    c.board = c.m * c.m >= 64 ? ~uint64_t(0) : (uint64_t(1) << (c.m * c.m)) - 1;
    c.notLeftEdge = c.board & ~columnMask(c.m, 0);
    c.notRightEdge = c.board & ~columnMask(c.m, c.m - 1);
    c.depth = c.m <= 5 ? 6 : 5;

    Sim root;
    root.hx = view.headX;
    root.hy = view.headY;
    root.headHeading = view.headHeading;
    root.len = std::min<int>(int(view.body.size()), kMaxBody);
    for (int i = 0; i < root.len; ++i) {
        root.bx[i] = int8_t(view.body[size_t(i)].x);
        root.by[i] = int8_t(view.body[size_t(i)].y);
        root.bd[i] = int8_t(view.body[size_t(i)].heading);
    }
    root.soldiers = view.soldiers;
    root.gold = view.gold;
    root.enemy = view.enemyBeaten;
    root.boss = view.bossBeaten;
    root.time = view.timeLeft;
    root.tick = view.tickSeconds;
    for (int i = 1; i <= 4; ++i) {
        if (view.done[i] || view.target[i] <= 0) root.done |= uint8_t(1 << i);
    }

    for (const SeenObject& o : view.objects) {
        if (c.objectCount >= kMaxObjects) break;
        if (!inside(c, o.x, o.y)) continue;
        int i = c.objectCount++;
        root.value[i] = int16_t(std::clamp(o.value, -30000, 30000));
        int cell = cellOf(c, o.x, o.y);
        c.objectsAt[cell] |= 1u << i;
        c.objectCells |= uint64_t(1) << cell;
        if (o.boss) ++c.standing;
        if (o.boss) {
            c.bossNeed = std::max(c.bossNeed, snake::enemyCost(o.value, o.race) -
                                                  snake::attackShare(o.value, view.attack));
        }
    }
    // Objects outside the board were skipped: keep the list in step with the indices.
    BoardView local;
    if (int(view.objects.size()) != c.objectCount) {
        local = view;
        local.objects.clear();
        for (const SeenObject& o : view.objects) {
            if (int(local.objects.size()) >= c.objectCount) break;
            if (inside(c, o.x, o.y)) local.objects.push_back(o);
        }
        c.view = &local;
    }

    // About one soldier pickup of 10 every 4 s on an even board.
    if (c.bossNeed > 0) {
        const double reachable = view.soldiers + view.timeLeft / 4.0 * 10;
        c.bossOutOfReach = reachable < c.bossNeed;
    }
    c.roomyBelow = (c.m + 1) / 3;
    {
        // Each object too many costs about three soldiers' worth of missed pickups.
        Sim richer = root;
        richer.soldiers += 10;
        const double perSoldier = (value(richer, c) - value(root, c)) / 10;
        c.clutterCost = 3 * std::max(0.0, perSoldier);
        // Against a boss that soldiers alone beat, a second of time brings about
        // five soldiers' worth of pickups, and nothing else counts.
        if (c.bossNeed > 0 && root.soldiers < c.bossNeed) c.timeWorth = 4.5 * perSoldier;
    }
    const double base = value(root, c);
    for (int i = 0; i < c.objectCount; ++i) {
        Sim eaten = root;
        applyObject(eaten, c, i);
        markMissions(eaten, c);
        c.marginal[i] = value(eaten, c) - base;
    }

    Plan plan;
    searchMoves(root, c, 0, base, plan.scores.data());
    plan.move = 0;
    for (int move = 1; move < 4; ++move) {
        if (plan.scores[size_t(move)] > plan.scores[size_t(plan.move)]) plan.move = move;
    }
    plan.score = plan.scores[size_t(plan.move)];
    plan.nodes = c.nodes;
    return plan;
}

}  // namespace game::autoplay
