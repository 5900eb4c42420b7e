// The kit's tables and formulas, free of scenes so that they test on their own.
#include "game/kit/kit_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game::kit {

// Pure functions turn scores, times, draws and layout sizes into the values the kit shows or
// stores; none keeps state. Some feed others: the four limits made here go to rankFor, whose rank
// goes to starsForRank, and tableCellX positions serve the bar functions. Where a sum could leave
// the int range, several work in a wider type and clamp at the end through saturate or
// truncateToInt.
RankThresholds rankThresholdsFor(int fullScore) {
    double full = fullScore;
    return {truncateToInt(full * 0.3), truncateToInt(full * 0.5), truncateToInt(full * 0.7),
            truncateToInt(full * 0.9)};
}

// The limits must ascend, and reaching one earns the higher rank: with 300, 500, 700, 900, a score
// of 299 gives 1, 300 gives 2 and 900 gives 5.
int rankFor(int score, int a, int b, int c, int d) {
    if (score < a) return 1;
    if (score < b) return 2;
    if (score < c) return 3;
    if (score < d) return 4;
    return 5;
}

int starsForRank(int rank) {
    return std::min(rank, 3);
}

bool isNewRecord(int score, int storedBest) {
    return score > storedBest;
}

int frontierAfterWin(int won, int storedFrontier) {
    if (won >= kLevelsPerTopic) return 1;
    // Replaying an early level must not pull the frontier back: winning 3 with 8 stored keeps 8.
    return std::max(won + 1, storedFrontier);
}

bool rewardDrawHits(int r) {
    return r <= 2;
}

// Lower bounds are inclusive: 75 is still green, 50 still yellow.
BarTint barTintFor(float p) {
    if (p >= 75) return BarTint::Green;
    if (p >= 50) return BarTint::Yellow;
    return BarTint::Red;
}

bool isLowTime(float p) {
    return p < 25;
}

bool isWithinComboWindow(int64_t lastSeconds, int64_t nowSeconds, int windowSeconds) {
    return nowSeconds - lastSeconds < windowSeconds;
}

int comboBonusFor(int comboNum, int step) {
    // Widened before multiplying, so a long combo reaches the cap instead of overflowing. The
    // first hit earns 0; the fourth at step 10 earns 30.
    int64_t bonus = (int64_t(comboNum) - 1) * step;
    return int(std::min<int64_t>(bonus, kComboBonusCap));
}

int windTargetFor(int windDir) {
    switch (windDir) {
        case 2:
            return 20;
        case 3:
            return -20;
        default:
            return 0;
    }
}

// Far off, a step is a tenth of the gap; from 10 down to 3 it is 1 towards the target; then it
// snaps. From 0 to 20 the wind goes 2, 3, 4 and so on to 18, then 20.
WindStep stepWind(int windX, int windTarget) {
    int gap = windTarget - windX;
    int a = std::abs(gap);
    if (a >= 11) return {windX + gap / 10, false};
    if (a >= 3) return {windX + gap / a, false};
    return {windTarget, true};
}

int difficultyFromDraw(int f, int32_t draw) {
    if (f >= 100) return 99;
    // The guard above keeps the span at least 1. With f = 30 and draw 75, 75 % 70 = 5 gives 35.
    int64_t span = 100 - int64_t(f);
    return saturate(f + int64_t(draw) % span);
}

float fallWidthFor(float m, int k) {
    return m * (1 - k / 10.0f) / 30;
}

// A minus sign counts as a character: -5 has length 2.
int decimalLength(int v) {
    return int(std::to_string(v).size());
}

float digitScaleFor(float width, int a, int b) {
    float wa = float(decimalLength(a) * 47);
    float wb = float(decimalLength(b) * 47);
    return std::min(width / wa, width / wb);
}

// Fits n cells and n + 1 gaps of ratio times a cell: n = 4, ratio 0.2 and width 500 give cells of
// 100 and gaps of 20.
float tableCellWidth(int n, float width, float ratio) {
    return width / (n + (n + 1) * ratio);
}

// k counts from 1 and the result is the cell's centre: with cells of 100, gaps of 20 and origin 0,
// k = 2 gives 190.
float tableCellX(float originX, int k, float cellW, float cellGap) {
    return originX + (k - 1) * (cellW + cellGap) + cellGap + cellW / 2;
}

const char* lossReasonKey(LossReason why) {
    switch (why) {
        case LossReason::Edge:
            return "LoseEdge";
        case LossReason::Body:
            return "LoseBody";
        case LossReason::Army:
            return "LoseArmy";
        case LossReason::Time:
            return "LoseTime";
        default:
            return nullptr;
    }
}

float barAmountX(float cellX, float cellW, float cellGap) {
    return cellX + cellW / 2 + cellGap / 2;
}

float barDigitScale(float base, float widest, float height, float gap, float slot, float barHeight,
                    bool anyLarge) {
    if (!anyLarge || widest <= 0 || height <= 0) return base;
    float want = std::min(base, gap * 0.9f / widest);
    // The floor of half the bar height may undo the gap limit, but the slot limit comes last and
    // wins.
    want = std::max(want, barHeight * 0.5f / height);
    return std::min(want, slot / widest);
}

BarSpan barAmountSpan(float cellX, float cellW, float cellGap, bool last) {
    const float clear = cellGap / 20;
    const float left = cellX + cellW / 2;
    const float right = left + cellGap + (last ? cellW : 0);
    return {left + clear, right - clear};
}

float barAmountPlaceX(float cellX, float cellW, float cellGap, const BarSpan& span,
                      float shownWidth) {
    const float half = shownWidth / 2;
    // Must precede the clamp, whose lower bound would otherwise exceed the upper, which is
    // undefined.
    if (shownWidth >= span.width()) return (span.left + span.right) / 2;
    return std::clamp(barAmountX(cellX, cellW, cellGap), span.left + half, span.right - half);
}

int32_t saturate(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

int32_t saturatingSub(int32_t a, int32_t b) {
    return saturate(int64_t(a) - b);
}

int32_t truncateToInt(double v) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

}  // namespace game::kit
