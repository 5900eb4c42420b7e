// The staging table of the story steps and the small rules of the plot layer.
#include "game/story/plot_staging.h"

#include "game/shell/text_format.h"

namespace game {

// Decides what each story step puts on stage, which texts and pictures it uses, when a plot ends
// and how long a step has been up. stagingFor() is the centre: it joins two lists of fixed steps
// with the first matching row of this table, whose codes stagingOfCode() splits into slot and
// portrait. The resulting portrait codes and background numbers are what the name functions below
// turn into paths and keys. Apart from tables built on first use and not changed afterwards,
// nothing here keeps state, so the results depend on the arguments alone.
const std::array<PlotFuncEntry, 200>& plotFunc() {
    static const std::array<PlotFuncEntry, 200> kTable = [] {
        // Lookup scans from the top and stops at the first row with the step, so a second row for
        // the same step would have no effect. The ascending order helps the reader; the lookup
        // does not need it.
        static constexpr PlotFuncEntry kUsed[] = {
            // Topic 1
            {10101, 1102},
            {10301, 1102},
            {10501, 2104},
            {10502, 1102},
            {10551, 2104},
            {10552, 1102},
            {11201, 2105},
            {11202, 1101},
            {11251, 2105},
            {11252, 2102},
            {11253, 1101},
            {11301, 1102},
            {11302, 2203},
            {11303, 1101},
            {11305, 2102},
            {11351, 1101},
            {12401, 2202},
            {12402, 1101},
            {12451, 2202},
            {12452, 1101},
            {12501, 2102},
            {12502, 1101},
            {12551, 1101},
            {12552, 2102},
            {12601, 1102},
            {12602, 2303},
            {12603, 1101},
            {13601, 1101},
            {13602, 2102},
            {13604, 2302},
            {13651, 2102},
            {13652, 1101},
            {13701, 2102},
            {13702, 1101},
            {13703, 2503},
            {13706, 2102},
            {13751, 2102},
            {13752, 1101},
            {14801, 2501},
            {14802, 1101},
            {14803, 2503},
            {14805, 2501},
            {14851, 2501},
            {14852, 2102},
            {14853, 1101},
            // Topic 2
            {20101, 2104},
            {20102, 1201},
            {20151, 1201},
            {21201, 2105},
            {21202, 1201},
            {21251, 2105},
            {21252, 2202},
            {21253, 1201},
            {21301, 2303},
            {21302, 1201},
            {22401, 2202},
            {22402, 1201},
            {22451, 1201},
            {22452, 2202},
            {22501, 2503},
            {22502, 1201},
            {22551, 1201},
            {22552, 2202},
            {23601, 2503},
            {23602, 1201},
            {23651, 2503},
            {23652, 2501},
            {23653, 2202},
            {23654, 1201},
            {24801, 1201},
            {24802, 2101},
            {24853, 1201},
            {24854, 2203},
            // Topic 3
            {30101, 1301},
            {30102, 2104},
            {31201, 1301},
            {31202, 2105},
            {31251, 1301},
            {32401, 1301},
            {32451, 1301},
            {32501, 2403},
            {32502, 1301},
            {32551, 2403},
            {32552, 1301},
            {33601, 2401},
            {33602, 1301},
            {33651, 2401},
            {33652, 1301},
            {33653, 2403},
            {33654, 2401},
            {33656, 1301},
            {33701, 2503},
            {33702, 1301},
            {33703, 2302},
            {34801, 2501},
            {34802, 1301},
            {34805, 1302},
            {34806, 2501},
            {34851, 1301},
            {34852, 2302},
            // Topic 4
            {40101, 1401},
            {40103, 2103},
            {40151, 2103},
            {40152, 1401},
            {41201, 1401},
            {41202, 2101},
            {41251, 2101},
            {41252, 1401},
            {42401, 2105},
            {42402, 1401},
            {42451, 2105},
            {42452, 1401},
            {42501, 2403},
            {42502, 1401},
            {43601, 1401},
            {43602, 2302},
            {43604, 1403},
            {43651, 2302},
            {43652, 1401},
            {43701, 2503},
            {43702, 1401},
            {44801, 2501},
            {44802, 1401},
            {44851, 2501},
            {44852, 2402},
            {44853, 1401},
            // Topic 5
            {50101, 1501},
            {50103, 2503},
            {51201, 1501},
            {51202, 2201},
            {51251, 2201},
            {51252, 1501},
            {51253, 2301},
            {51255, 2201},
            {51257, 2301},
            {52401, 1501},
            {52402, 2301},
            {52451, 2503},
            {52452, 1501},
            {53601, 1501},
            {53602, 2101},
            {53651, 1501},
            {54851, 1501},
            {54852, 2401},
        };
        // Adding or removing a row stops the build until kPlotFuncUsed is changed to match. The
        // unchecked copy below also relies on the row count staying within 200.
        static_assert(std::size(kUsed) == story::kPlotFuncUsed);
        // The braces zero the unused tail. Its code 0 is refused by stagingOfCode(), so looking up
        // step 0 matches the filler yet stages nothing.
        std::array<PlotFuncEntry, 200> t{};
        size_t i = 0;
        for (const auto& e : kUsed) t[i++] = e;
        return t;
    }();
    return kTable;
}

namespace story {

// Splits a code such as 2503 into psRight (2503 / 1000 - 1 = 1, the second slot) and portrait 503.
// On false both outputs are left untouched. The range check also keeps the index within the three
// slots.
bool stagingOfCode(int code, ps& slot, int& portrait) {
    if (code < 1000 || code > 3999) return false;
    // The thousands digit: 1 left, 2 right, 3 middle.
    static constexpr ps kSlots[] = {psLeft, psRight, psMiddle};
    // A lookup is needed because the digits differ from the enum's values: digit 2 means right,
    // but psRight is 3.
    slot = kSlots[code / 1000 - 1];
    portrait = code % 1000;
    return true;
}

namespace {

// Takes the portrait without a slot digit: the table's 2203 corresponds to head(203, psRight).
StageAction head(int code, ps slot) {
    return {StageAction::ShowHead, code, slot};
}
// The slot means nothing for a background, but StageAction's equality compares it, so it keeps the
// default psLeft.
StageAction background(int n) {
    return {StageAction::ShowBg, n, psLeft};
}

// Steps staged in the program rather than in the table. The first three apply
// before the table lookup, the rest after it.
struct FixedStep {
    int step;
    std::vector<StageAction> actions;
};
const std::vector<FixedStep>& fixedBeforeTable() {
    static const std::vector<FixedStep> kSteps = {
        {10001, {head(100, psLeft), background(4)}},
        {10002, {head(101, psRight)}},
        {10010, {{StageAction::HideLeft}}},
    };
    return kSteps;
}
// Actions run in list order: step 30004 clears the right slot before portrait 303 enters it. Step
// 14851 also has a table row, so its background follows that row's portrait.
const std::vector<FixedStep>& fixedAfterTable() {
    static const std::vector<FixedStep> kSteps = {
        {14851, {background(4)}},
        {20001, {head(203, psRight), background(9)}},
        {20002, {head(202, psMiddle)}},
        {20003, {head(201, psLeft)}},
        {30001, {head(301, psLeft), background(14)}},
        {30002, {head(302, psRight)}},
        {30004, {{StageAction::HideRight}, head(303, psRight)}},
        {40001, {head(403, psRight), background(6)}},
        {40002, {head(401, psLeft)}},
        {40005, {head(402, psMiddle)}},
        {50001, {head(503, psRight), background(15)}},
        {50002, {head(501, psLeft)}},
    };
    return kSteps;
}

// Adds the actions of every match to what `out` already holds, unlike the table lookup, which
// takes one row.
void appendFixed(const std::vector<FixedStep>& steps, int step, std::vector<StageAction>& out) {
    for (const auto& f : steps)
        if (f.step == step) out.insert(out.end(), f.actions.begin(), f.actions.end());
}

}  // namespace

// A step found nowhere gives an empty list. For 14851 the table's 2501 gives portrait 501 on the
// right, then the fixed list adds background 4.
std::vector<StageAction> stagingFor(int step) {
    std::vector<StageAction> out;
    appendFixed(fixedBeforeTable(), step, out);
    for (const auto& e : plotFunc()) {
        if (e.step != step) continue;
        // Both are unset until stagingOfCode() returns true, so they may be read only inside that
        // branch.
        ps slot;
        int portrait;
        if (stagingOfCode(e.code, slot, portrait)) out.push_back(head(portrait, slot));
        break;
    }
    appendFixed(fixedAfterTable(), step, out);
    return out;
}

// Code 503 gives spHead5_3.png. The remainder is not padded, so 100 gives spHead1_0.png.
std::string portraitPicture(int code) {
    return formatText("eatSnakeImg/spHead%d_%d.png", code / 100, code % 100);
}

// Splits the code just as portraitPicture() does, which keeps a face and its name paired.
std::string speakerNameKey(int code) {
    return formatText("spHeadName%d_%d", code / 100, code % 100);
}

std::string backgroundPicture(int n) {
    return formatText("background/atGround/stage_bg_%d.png", n);
}

std::string plotTextKey(int step) {
    return formatText("plotStep_%d", step);
}

std::string plotTextFile(bool english) {
    return std::string(english ? "plist/eng/" : "plist/chn/") + kPlotTable;
}

// The scale can only shrink. With a slot of 120, a label 160 wide takes it from 1 to 0.75, and a
// later label 100 wide would fit at 1.2 but leaves it at 0.75. A label without width changes
// nothing and is not divided by.
float nameScaleAfter(float current, float slotWidth, float labelWidth) {
    if (labelWidth <= 0) return current;
    float fit = slotWidth / labelWidth;
    return fit < current ? fit : current;
}

// Ends are matched by equality, so a counter already past an end step gets None. The topic end
// counts only where it coincides with one of the other two ends, and it then wins over both: with
// in-game and topic ends both 10111, step 10111 gives TopicSelect.
PlotEnd plotEndAt(int step, int inGameEndStep, int topicEndStep, int levelSelectEndStep) {
    if (step != levelSelectEndStep && step != inGameEndStep) return PlotEnd::None;
    if (step == inGameEndStep && step != topicEndStep && step != levelSelectEndStep)
        return PlotEnd::InGame;
    if (step == topicEndStep) return PlotEnd::TopicSelect;
    return PlotEnd::LevelSelect;
}

// The fraction of a millisecond is cut off on each call: at 60 frames a second a frame adds 16, so
// 32 frames give 512, the first value above kClickGateMs. The ceiling is tested before adding, so
// the clock may stop a little above it, for example at 1036 when coming from 1020.
int stepClockAfter(int elapsedMs, float dt) {
    if (elapsedMs > kStepClockCeilingMs) return elapsedMs;
    return int(elapsedMs + dt * 1000);
}

}  // namespace story
}  // namespace game
