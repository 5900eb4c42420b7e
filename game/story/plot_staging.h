// The story staging: the portrait and background each plot step stages, and where a plot ends.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace game {

// Portrait slots of the plot layer.
enum ps { psLeft = 1, psMiddle = 2, psRight = 3 };

// One entry of the staging table: at `step`, the portrait code % 1000 enters
// the slot named by the thousands digit (1 left, 2 right, 3 middle).
struct PlotFuncEntry {
    int step;
    int code;
};

// The staging table: 200 entries, the used ones first, the rest {0, 0}.
const std::array<PlotFuncEntry, 200>& plotFunc();

namespace story {

// How many entries of plotFunc() are used.
inline constexpr int kPlotFuncUsed = 144;

// One thing a step puts on stage.
struct StageAction {
    enum Kind { ShowHead, HideLeft, HideRight, ShowBg };
    Kind kind;
    int value = 0;     // portrait code or background number
    ps slot = psLeft;  // for ShowHead
    bool operator==(const StageAction&) const = default;
};

// The slot and portrait a table code stages, or false for a code outside
// 1000 … 3999 (the filler).
bool stagingOfCode(int code, ps& slot, int& portrait);
// The portrait and background changes of a step, in the order they apply:
// the fixed steps of the first topic's opening, the first table entry of the
// step, then the remaining fixed steps.
std::vector<StageAction> stagingFor(int step);

// Asset and text names of a portrait code G·100 + k, a background and a step.
std::string portraitPicture(int code);  // "eatSnakeImg/spHead%d_%d.png"
std::string speakerNameKey(int code);   // "spHeadName%d_%d"
std::string backgroundPicture(int n);   // "background/atGround/stage_bg_%d.png"
std::string plotTextKey(int step);      // "plotStep_%d"
// "plist/eng/plotStep.plist" or "plist/chn/plotStep.plist".
inline constexpr const char* kPlotTable = "plotStep.plist";
std::string plotTextFile(bool english);

// The name labels share the smallest scale that fits every name shown so far
// into one slot width.
float nameScaleAfter(float current, float slotWidth, float labelWidth);

// Where a plot goes when its counter reaches `step`.
enum class PlotEnd { None, InGame, TopicSelect, LevelSelect };
PlotEnd plotEndAt(int step, int inGameEndStep, int topicEndStep, int levelSelectEndStep);

// The opening step of topic t's introduction, where its music starts.
inline int introductionStep(int topic) {
    return topic * 10000 + 1;
}

// Milliseconds a step must have been shown before a tap may advance it, and
// the ceiling where the step clock stops counting.
inline constexpr int kClickGateMs = 511;
inline constexpr int kStepClockCeilingMs = 1024;
int stepClockAfter(int elapsedMs, float dt);

}  // namespace story
}  // namespace game
