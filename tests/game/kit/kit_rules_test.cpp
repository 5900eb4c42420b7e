// The kit's tables and formulas on their own: ranks, frontier, combos, bar tints, wind, difficulty.
#include "game/kit/kit_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace game::kit {
namespace {

TEST(KitRules, RanksAndStarsOverTheFullScoreRange) {
    // The thresholds are 30, 50, 70 and 90 percent of the full score.
    RankThresholds t = rankThresholdsFor(100);
    EXPECT_EQ(t.a, 30);
    EXPECT_EQ(t.b, 50);
    EXPECT_EQ(t.c, 70);
    EXPECT_EQ(t.d, 90);
    struct Case {
        int from, to, rank, stars;
    };
    // Each threshold belongs to the higher rank: 29 is rank 1 and 30 is rank 2. Stars stop at
    // three, so ranks 3 to 5 give the same number.
    for (Case c : {Case{0, 29, 1, 1}, Case{30, 49, 2, 2}, Case{50, 69, 3, 3}, Case{70, 89, 4, 3},
                   Case{90, 100, 5, 3}}) {
        for (int s = c.from; s <= c.to; ++s) {
            EXPECT_EQ(rankFor(s, t.a, t.b, t.c, t.d), c.rank) << "score " << s;
            EXPECT_EQ(starsForRank(rankFor(s, t.a, t.b, t.c, t.d)), c.stars) << "score " << s;
        }
    }
}

TEST(KitRules, RankThresholdsTruncateAndNeverOverflow) {
    RankThresholds t = rankThresholdsFor(7);  // 2.1, 3.5, 4.9, 6.3
    EXPECT_EQ(t.a, 2);
    EXPECT_EQ(t.b, 3);
    EXPECT_EQ(t.c, 4);
    EXPECT_EQ(t.d, 6);
    // Nine tenths of INT_MAX still fits an int, but multiplying in int before dividing would
    // overflow. The order of the two upper thresholds would show that.
    RankThresholds big = rankThresholdsFor(INT_MAX);
    EXPECT_GT(big.d, big.c);
    // A double outside the int range is held at the nearest limit, because a plain cast of it is
    // undefined in C++.
    EXPECT_EQ(truncateToInt(1e20), INT_MAX);
    EXPECT_EQ(truncateToInt(-1e20), INT_MIN);
}

TEST(KitRules, EqualScoreIsNoNewRecord) {
    EXPECT_FALSE(isNewRecord(60, 60));
    EXPECT_TRUE(isNewRecord(61, 60));
    EXPECT_TRUE(isNewRecord(1, 0));
    EXPECT_FALSE(isNewRecord(0, 0));
}

TEST(KitRules, FrontierFollowsTheLevelWonButNeverFallsBack) {
    struct Case {
        int won, stored, frontier;
    };
    // Below level 48 the result is the larger of won + 1 and the stored frontier: 9 over 3 gives
    // 10, 5 over 31 stays 31. From 48 on it is 1.
    for (Case c : {Case{47, 47, 48}, Case{48, 48, 1}, Case{1, 1, 2},
                   // replaying an old level keeps the frontier reached
                   Case{5, 31, 31},
                   // the last level wraps even over a stored frontier
                   Case{48, 30, 1}, Case{60, 5, 1},
                   // a frontier below the level won moves up to it
                   Case{9, 3, 10}, Case{0, 1, 1}}) {
        EXPECT_EQ(frontierAfterWin(c.won, c.stored), c.frontier)
            << "won " << c.won << " stored " << c.stored;
    }
    // The wrap has to be decided before 1 is added, or INT_MAX + 1 would overflow.
    EXPECT_EQ(frontierAfterWin(INT_MAX, 7), 1);
}

// The end of the window is excluded: with a window of 5, a gap of 4 seconds still counts and a gap
// of 5 does not.
TEST(KitRules, ComboWindowCountsWholeSeconds) {
    EXPECT_TRUE(isWithinComboWindow(100, 104, 5));
    EXPECT_FALSE(isWithinComboWindow(100, 105, 5));
    EXPECT_TRUE(isWithinComboWindow(100, 100, 5));
}

TEST(KitRules, ComboBonusStepsUpToTheCap) {
    EXPECT_EQ(comboBonusFor(1, 2), 0);
    EXPECT_EQ(comboBonusFor(2, 2), 2);
    EXPECT_EQ(comboBonusFor(3, 2), 4);
    // The first hit earns nothing and each further one adds the step: 49 times 2 is 98. The next
    // reaches the cap of 100, which must also hold where the product is too large for an int.
    EXPECT_EQ(comboBonusFor(50, 2), 98);
    EXPECT_EQ(comboBonusFor(51, 2), 100);
    EXPECT_EQ(comboBonusFor(INT_MAX, INT_MAX), 100);
}

TEST(KitRules, BarTintsAndTheLastQuarter) {
    struct Case {
        float p;
        BarTint tint;
        bool low;
    };
    // Each limit belongs to the better tint: 75 is still green and 50 still yellow. Red starts
    // below 50, but the low-time state only below 25, so 25 itself is red and not low.
    for (Case c : {Case{100, BarTint::Green, false}, Case{75.0f, BarTint::Green, false},
                   Case{74.9f, BarTint::Yellow, false}, Case{50.0f, BarTint::Yellow, false},
                   Case{49.9f, BarTint::Red, false}, Case{25.0f, BarTint::Red, false},
                   Case{24.9f, BarTint::Red, true}, Case{0, BarTint::Red, true}}) {
        EXPECT_EQ(barTintFor(c.p), c.tint) << c.p;
        EXPECT_EQ(isLowTime(c.p), c.low) << c.p;
    }
}

TEST(KitRules, WindTurnsFromRightToLeftInTenthsThenSteps) {
    std::vector<int> seen;
    int x = 20;
    // The bound of 100 ends the loop even if the wind never settles; the comparison below then
    // fails instead of the test hanging.
    for (int i = 0; i < 100; ++i) {
        WindStep s = stepWind(x, -20);
        x = s.x;
        seen.push_back(x);
        if (s.settled) break;
    }
    // Each step is a tenth of the distance left, truncated: 40 left gives 4, so 20 becomes 16,
    // then 36 left gives 3 and 13. Once the tenth falls to 1 or less the wind moves by 1.
    std::vector<int> expected = {16, 13, 10, 7, 5, 3, 1, -1};
    for (int v = -2; v >= -18; --v) expected.push_back(v);
    // From -18 it goes straight to -20 and settles there, so -19 does not appear.
    expected.push_back(-20);
    EXPECT_EQ(seen, expected);
}

TEST(KitRules, WindTargets) {
    EXPECT_EQ(windTargetFor(1), 0);
    EXPECT_EQ(windTargetFor(2), 20);
    EXPECT_EQ(windTargetFor(3), -20);
}

TEST(KitRules, DifficultyStaysWithinFactorAnd99) {
    for (int32_t draw : {0, 1, 57, 99, 100, 12345, INT_MAX}) {
        // A factor of 99 leaves a single possible value, and factors of 100 or more are held at 99
        // whatever the draw.
        EXPECT_EQ(difficultyFromDraw(99, draw), 99);
        int d0 = difficultyFromDraw(0, draw);
        EXPECT_GE(d0, 0);
        EXPECT_LE(d0, 99);
        int d30 = difficultyFromDraw(30, draw);
        EXPECT_GE(d30, 30);
        EXPECT_LE(d30, 99);
        EXPECT_EQ(difficultyFromDraw(100, draw), 99);
        EXPECT_EQ(difficultyFromDraw(INT_MAX, draw), 99);
    }
    // With factor 0 the draw wraps at 100: 99 stays 99 and 100 becomes 0.
    EXPECT_EQ(difficultyFromDraw(0, 99), 99);
    EXPECT_EQ(difficultyFromDraw(0, 100), 0);
}

TEST(KitRules, DigitScaleFitsTheLongerNumber) {
    EXPECT_FLOAT_EQ(digitScaleFor(94, 10, 5), 1.0f);  // two glyphs of 47 in 94
    // The longer number sets the scale for both: three glyphs of 47 need 141, so they shrink to
    // fit 94.
    EXPECT_FLOAT_EQ(digitScaleFor(94, 100, 5), 94.0f / 141);
    // The minus sign counts as a glyph.
    EXPECT_EQ(decimalLength(-12), 3);
}

TEST(KitRules, TableCellsStartAfterAGap) {
    float cell = tableCellWidth(2, 88, 3.0f);  // 2 cells and 3 gaps of 3 cells: 11 cells
    EXPECT_FLOAT_EQ(cell, 8);
    // The position is the middle of a cell: a gap of 24 plus half of 8 is 28. The second lies one
    // cell and one gap further, at 60.
    EXPECT_FLOAT_EQ(tableCellX(0, 1, cell, cell * 3), 28);
    EXPECT_FLOAT_EQ(tableCellX(0, 2, cell, cell * 3), 60);
}

TEST(KitRules, StoredAmountsSaturate) {
    EXPECT_EQ(saturatingSub(INT_MIN, 1), INT_MIN);
    EXPECT_EQ(saturatingSub(INT_MAX, -1), INT_MAX);
    EXPECT_EQ(saturatingSub(101, 100), 1);
}

TEST(KitRules, FallSizesBetweenTwoAndNineTenths) {
    // The width falls as the second argument grows: for 300 the results are nine tenths and two
    // tenths of 10.
    EXPECT_FLOAT_EQ(fallWidthFor(300, 1), 9);
    EXPECT_FLOAT_EQ(fallWidthFor(300, 8), 2);
}

}  // namespace
}  // namespace game::kit
