// Tables and formulas of the snake level, kept free of scene state so they test on their own.
#include "game/snake/snake_rules.h"

#include <algorithm>
#include <cmath>

namespace game::snake {

int normaliseLevel(int L) {
    return (L >= 1 && L <= 48) ? L : 1;
}

int normaliseTopic(int t) {
    return (t >= 1 && t <= 5) ? t : 1;
}

int skillInRange(int level) {
    return std::clamp(level, 0, 20);
}

// The clamped level adds a column at every fifth step: 0 to 4 give 6 columns, 5 gives 7 and 20
// gives 10. The result is at least 6, so cellWidthFor cannot divide by zero.
int boardColumns(int skill2Level) {
    return skillInRange(skill2Level) / 5 + 6;
}

float cellWidthFor(float windowWidth, int skill2Level) {
    return windowWidth / float(boardColumns(skill2Level));
}

// One less than the number of columns: 480 wide with cells of 80 gives 5. The cell width must not
// be 0.
int boardCellsFor(float windowWidth, float cellWidth) {
    // The quotient is a whole number of columns up to rounding; nudge it so that
    // 480 / (480 / 6) does not truncate to 4.999.
    return int(windowWidth / cellWidth - 1 + 1e-4f);
}

int pointsPerSegment(int skill1Level) {
    return (skill1Level + 5) * 2;
}

int goldBonusPercent(int skill3Level) {
    return skill3Level * 3;
}

float attackFor(int skill4Level, int topic) {
    float a = float(skill4Level) / 40.0f;
    return topic == 4 ? a + 0.2f : a;
}

int enemyIdFor(int topic, int stage) {
    static constexpr int kTable[5][4] = {
        {51, 52, 53, 54}, {51, 53, 54, 50}, {50, 52, 55, 54}, {50, 53, 54, 54}, {52, 53, 50, 55},
    };
    if (topic < 1 || topic > 5 || stage < 1 || stage > 4) return 50;
    return kTable[topic - 1][stage - 1];
}

const char* tileFrameFor(int enemyID) {
    switch (enemyID) {
        case 52:
            return "block_green.png";
        case 53:
            return "block_blue.png";
        case 54:
            return "block_skill_off.png";
        case 55:
            return "block_skill_on.png";
        default:
            return "block_white.png";
    }
}

BossInfo bossFor(int topic, int stage) {
    static constexpr int kKinds[5][4] = {
        {1001, 2001, 3002, 5001}, {1001, 3002, 5002, 1003}, {1002, 2002, 4001, 5002},
        {1003, 3001, 5002, 5001}, {2003, 3001, 1003, 4002},
    };
    // Both values are brought into range before they index the table or shift the strength.
    topic = normaliseTopic(topic);
    if (stage < 1 || stage > 4) stage = 1;
    // Topic 2, stage 3 gives (20 + 60) * 4 = 320.
    int strength = ((topic - 1) * 20 + 60) << (stage - 1);  // doubles with every stage
    if (topic == 1 && stage == 4) strength = 120;
    // The doubled last bosses of topics 3 and 4 (800 and 960) cost more soldiers
    // than their boards offer in 100 s, the stage's dark soldiers draining the army
    // meanwhile: no player could ever see those topics' closing stories. These are
    // the largest strengths that the reference bot at full skills still beats on
    // about one start clock in three.
    if (topic == 3 && stage == 4) strength = 320;
    if (topic == 4 && stage == 4) strength = 560;
    return {kKinds[topic - 1][stage - 1], strength};
}

// Kinds 54 and 55 map to races 5 and 4, out of step with their order, so simple arithmetic on the
// kind cannot replace these cases. From 1001 up the thousands digit is the race.
int raceOfKind(int kind) {
    switch (kind) {
        case 52:
            return 2;
        case 53:
            return 3;
        case 54:
            return 5;
        case 55:
            return 4;
        default:
            return kind >= 1001 ? kind / 1000 : 0;
    }
}

SpawnCountRule spawnCountRule(int m, int n) {
    if (m > n) return {0, 0};
    // Integer division sets the bounds and the tighter test comes first: with n = 10, m up to 3
    // gives {4, 1}, 4 and 5 give {3, 0}, and 6 to 10 give {2, 0}.
    if (m <= n / 3) return {4, 1};
    if (m <= n / 2) return {3, 0};
    return {2, 0};
}

int choiceFromDraw(int32_t x, int m) {
    if (m <= 0 || x < 0) return 0;
    // Scales a 31-bit draw to 0 to m - 1; the 64-bit product cannot overflow. With m = 4 a draw of
    // 2^30 gives 2.
    return int((int64_t(x) * m) >> 31);
}

int lessonKind(int topic, int L) {
    if (topic != 1) return 0;
    if (L == 1 || L == 2) return 5;
    if (L == 3 || L == 4) return 3;
    return 0;
}

float quickerTick(float interval) {
    // Float steps of 0.1 drift; keep the ladder on tenths.
    return std::round(std::max(0.1f, interval - 0.1f) * 10) / 10;
}

// Turns the heading a quarter: mode 1 uses the same table as turnLeft, other modes that of
// turnRight. The tables are indexed by the heading's value, so they depend on how the heading
// constants are numbered.
int confusedHeading(int heading, int mode) {
    static constexpr int kMode1[4] = {kLeft, kRight, kDown, kUp};
    static constexpr int kMode2[4] = {kRight, kLeft, kUp, kDown};
    if (heading < 0 || heading > 3) return heading;
    return mode == 1 ? kMode1[heading] : kMode2[heading];
}

int turnLeft(int heading) {
    static constexpr int kNext[4] = {kLeft, kRight, kDown, kUp};
    return (heading >= 0 && heading <= 3) ? kNext[heading] : heading;
}

int turnRight(int heading) {
    static constexpr int kNext[4] = {kRight, kLeft, kUp, kDown};
    return (heading >= 0 && heading <= 3) ? kNext[heading] : heading;
}

// Column step first, then row step; rows grow upwards, as in SnakeNode::setPositionRC.
std::array<int, 2> headingDelta(int heading) {
    switch (heading) {
        case kUp:
            return {0, 1};
        case kDown:
            return {0, -1};
        case kLeft:
            return {-1, 0};
        case kRight:
            return {1, 0};
        default:
            return {0, 0};
    }
}

int enemyCost(int v, int raceID) {
    // Race 4 costs a fifth more, rounded down: 12 becomes 14, while 4 stays 4.
    return raceID == 4 ? int(double(v) + double(v) * 0.2) : v;
}

int attackShare(int amount, float attack) {
    return int(float(amount) * attack);
}

int goldGain(int amount, int bonusPercent, int topic) {
    // Both extras come from the base amount and are cut to whole numbers separately: 15 with 10
    // percent in topic 1 gives 15 + 1 + 4 = 20.
    int gain = amount + (bonusPercent * amount) / 100;
    if (topic == 1) gain += int(amount * 0.3);
    return gain;
}

std::array<int, 5> missionTargets(int topic, int L) {
    // Level 14 in topic 2 has q = 1, r = 1 and c = 11, so t[1] is 32, t[2] is 54 and t[3] is 32.
    int q = L / 12, r = (L - 1) % 12, c = (q + 1) * 5 + r;
    std::array<int, 5> t{};
    t[1] = (c + (topic - 1) * 5) * 2;
    t[2] = c * 4 + (topic - 1) * 10;
    t[3] = int(double((q + 1) * 10) + double(r) * 10.0 / 5.0 + double((topic - 1) * 10));
    t[4] = 0;
    if (L % 12 == 0) {
        int stage = L / 12;
        t[1] = t[2] = t[3] = 0;
        t[4] = bossFor(topic, stage).strength;
    }
    // These four opening levels ask for one thing: t[2] in levels 1 and 2, t[3] in levels 3 and 4.
    if (topic == 1 && L >= 1 && L <= 4) {
        static constexpr int kGold[4] = {20, 30, 0, 0};
        static constexpr int kArmy[4] = {0, 0, 20, 30};
        t[1] = 0;
        t[2] = kGold[L - 1];
        t[3] = kArmy[L - 1];
    }
    return t;
}

}  // namespace game::snake

namespace game::snake {

const std::array<PlotSlot, 96>& plotSlots() {
    static const std::array<PlotSlot, 96> kSlots = [] {
        std::array<PlotSlot, 96> s{};
        static constexpr PlotSlot kFilled[] = {
            {10101, 10103}, {10301, 10301}, {10501, 10502}, {10551, 10553}, {11201, 11203},
            {11251, 11255}, {11301, 11306}, {11351, 11351}, {12401, 12403}, {12451, 12452},
            {12501, 12502}, {12551, 12553}, {12601, 12603}, {13601, 13605}, {13651, 13652},
            {13701, 13707}, {13751, 13756}, {14801, 14807}, {14851, 14854}, {20101, 20102},
            {20151, 20151}, {21201, 21202}, {21251, 21253}, {21301, 21302}, {22401, 22402},
            {22451, 22453}, {22501, 22502}, {22551, 22552}, {23601, 23602}, {23651, 23654},
            {24801, 24803}, {24851, 24854}, {30101, 30103}, {31201, 31203}, {31251, 31251},
            {32401, 32401}, {32451, 32451}, {32501, 32503}, {32551, 32553}, {33601, 33602},
            {33651, 33656}, {33701, 33703}, {34801, 34806}, {34851, 34852}, {40101, 40106},
            {40151, 40152}, {41201, 41205}, {41251, 41253}, {42401, 42404}, {42451, 42452},
            {42501, 42502}, {43601, 43604}, {43651, 43652}, {43701, 43702}, {44801, 44803},
            {44851, 44853}, {50101, 50103}, {51201, 51204}, {51251, 51257}, {52401, 52403},
            {52451, 52453}, {53601, 53603}, {53651, 53651}, {54851, 54854},
        };
        size_t i = 0;
        for (const auto& f : kFilled) s[i++] = f;
        return s;
    }();
    return kSlots;
}

// A plot opens just when the level is also the frontier F. Lines from 51 up belong to won levels:
// 54851 reaches onMatch, yet 54851 - 50000 - 4800 is 51 and the search goes on.
int openingPlotSlot(int topic, int L, int F, const std::function<void(int)>& onMatch) {
    const auto& slots = plotSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
        int a = slots[i].first;
        if (a == 0 || a / 10000 != topic) continue;
        int lv = (a % 10000) / 100;
        if (lv != L || lv != F) continue;
        if (onMatch) onMatch(a);
        if (a - topic * 10000 - F * 100 < 51) return int(i);
    }
    return -1;
}

}  // namespace game::snake
