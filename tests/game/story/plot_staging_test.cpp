// The story staging as data: the table, the fixed steps, the end kinds and the small rules.
#include "game/story/plot_staging.h"

#include <gtest/gtest.h>

namespace game::story {
namespace {

using A = StageAction;

TEST(PlotStaging, TheTableHoldsItsUsedEntriesFirstAndFillerAfter) {
    const auto& t = plotFunc();
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        if (i < kPlotFuncUsed) {
            EXPECT_GT(t[i].step, 10000);
            EXPECT_GE(t[i].code, 1000);
            EXPECT_LE(t[i].code, 2999);
        } else {
            EXPECT_EQ(t[i].step, 0);
            EXPECT_EQ(t[i].code, 0);
        }
    }
    EXPECT_EQ(t[0].step, 10101);
    EXPECT_EQ(t[kPlotFuncUsed - 1].step, 54852);
    EXPECT_EQ(t[kPlotFuncUsed - 1].code, 2401);
}

TEST(PlotStaging, TheThousandsDigitPicksTheSlot) {
    struct Case {
        int code;
        bool staged;
        ps slot;
        int portrait;
    } cases[] = {
        {1102, true, psLeft, 102}, {2203, true, psRight, 203},  {3202, true, psMiddle, 202},
        {1000, true, psLeft, 0},   {3999, true, psMiddle, 999}, {0, false, psLeft, 0},
        {999, false, psLeft, 0},   {4000, false, psLeft, 0},    {-2104, false, psLeft, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ps slot = psLeft;
        int portrait = 0;
        ASSERT_EQ(stagingOfCode(c.code, slot, portrait), c.staged);
        if (!c.staged) continue;
        EXPECT_EQ(slot, c.slot);
        EXPECT_EQ(portrait, c.portrait);
    }
}

TEST(PlotStaging, EachStepStagesItsFixedActionsAroundTheTableEntry) {
    struct Case {
        int step;
        std::vector<A> actions;
    } cases[] = {
        {10001, {{A::ShowHead, 100, psLeft}, {A::ShowBg, 4}}},
        {10002, {{A::ShowHead, 101, psRight}}},
        {10010, {{A::HideLeft}}},
        // The table entry comes before the fixed background of the same step.
        {14851, {{A::ShowHead, 501, psRight}, {A::ShowBg, 4}}},
        {20001, {{A::ShowHead, 203, psRight}, {A::ShowBg, 9}}},
        {20002, {{A::ShowHead, 202, psMiddle}}},
        {20003, {{A::ShowHead, 201, psLeft}}},
        {30004, {{A::HideRight}, {A::ShowHead, 303, psRight}}},
        {40005, {{A::ShowHead, 402, psMiddle}}},
        {50001, {{A::ShowHead, 503, psRight}, {A::ShowBg, 15}}},
        {10101, {{A::ShowHead, 102, psLeft}}},
        {34805, {{A::ShowHead, 302, psLeft}}},
        {10103, {}},  // a line with nothing new on stage
        {0, {}},      // the filler's step stages nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(stagingFor(c.step), c.actions);
    }
}

TEST(PlotStaging, AnEndStepChoosesWhereThePlotGoes) {
    constexpr int kNone = 999999;
    struct Case {
        int step, inGame, topic, levelSelect;
        PlotEnd end;
    } cases[] = {
        {10104, 10104, kNone, kNone, PlotEnd::InGame},
        {10103, 10104, kNone, kNone, PlotEnd::None},
        // The closing story of a topic: both ends on one step.
        {14855, 14855, 14855, kNone, PlotEnd::TopicSelect},
        {20008, 0, kNone, 20008, PlotEnd::LevelSelect},
        {20007, 0, kNone, 20008, PlotEnd::None},
        // The topic end alone never ends a plot.
        {14855, 0, 14855, kNone, PlotEnd::None},
        {20008, 20008, kNone, 20008, PlotEnd::LevelSelect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(plotEndAt(c.step, c.inGame, c.topic, c.levelSelect), c.end);
    }
}

TEST(PlotStaging, NamesShareTheSmallestFittingScale) {
    EXPECT_FLOAT_EQ(nameScaleAfter(1.0f, 60, 120), 0.5f);
    EXPECT_FLOAT_EQ(nameScaleAfter(0.5f, 60, 30), 0.5f);  // a short name never enlarges
    EXPECT_FLOAT_EQ(nameScaleAfter(0.5f, 60, 0), 0.5f);   // an empty name changes nothing
}

TEST(PlotStaging, TheStepClockStopsCountingAboveItsCeiling) {
    EXPECT_EQ(stepClockAfter(0, 0.2f), 200);
    EXPECT_EQ(stepClockAfter(1024, 0.2f), 1224);
    EXPECT_EQ(stepClockAfter(1224, 0.2f), 1224);
}

}  // namespace
}  // namespace game::story
