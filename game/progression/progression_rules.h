// The progression screens' tables and formulas: topic prices, atlas pages, stars, boxes, texts.
#pragma once

#include <string>

#include "engine/base/types.h"

namespace game::progression {

constexpr int kTopicCount = 5;
constexpr int kLevelsPerTopic = 48;
constexpr int kColumns = 4;
constexpr int kRows = 4;
constexpr int kMaxCards = 16;
constexpr int kCardsPerPage = kColumns * (kRows - 1);  // one stage
constexpr int kPageCount = (kLevelsPerTopic + kCardsPerPage - 1) / kCardsPerPage;
constexpr int kRewardBoxes = 3;
constexpr int kMaxStageStars = kCardsPerPage * 3;
// A touch must travel further than this to turn the page.
constexpr float kSwipeDistance = 50;

// ---- Topics --------------------------------------------------------------

// A stored topic outside 1 … 5 is read as topic 1, so no table is indexed out of range.
int topicInRange(int t);
// Resource 1 that opens a sealed topic (topic 1 is never sealed).
int unsealPrice(int topic);
// The topic's introduction story: its first step and the step that ends it
// (one past the last step shown).
struct TopicPlot {
    int firstStep;
    int endStep;
};
TopicPlot topicPlot(int topic);
// "--/48" with nothing won, "n/48" part way, "Accomplished" with all 48.
std::string progressText(int finished);
// "eatSnakeImg/spHead%d_1.png"
std::string racePortrait(int topic);

// The six value texts of a topic: race, race skill, progress, reward, detail, skill detail.
// A sealed topic hides all but the reward.
struct TopicValueKeys {
    std::string race, raceSkill, reward, detail, skillDetail;
};
TopicValueKeys topicValueKeys(int topic);
constexpr const char* kHidden = "???";
constexpr const char* kNoProgress = "--";

// ---- Atlas pages -----------------------------------------------------------

// The page (stage) that holds a level: 12 is page 1, 13 page 2. Out-of-range
// levels show the first or last page.
int pageOfLevel(int level);
int firstLevelOfPage(int page);
int nextPage(int page);      // after the last page comes the first
int previousPage(int page);  // before the first comes the last
// A card is playable once won, or when it is the frontier.
bool isCardUnlocked(int level, bool finished, int frontier);
// Index of a level on its page as (column, row), row 0 at the top.
struct Cell {
    int column;
    int row;
};
Cell cellOnPage(int level, int page);
// "levelSelect/list_map_%d.png" with 4 × page − 2.
std::string stageTitle(int page);

// What a finished touch does to the page: -1 previous, +1 next, 0 nothing.
// Only a drag longer than kSwipeDistance that is mainly horizontal turns it;
// dragging to the right goes back.
int swipeDirection(engine::Vec2 start, engine::Vec2 end);

// The atlas's start skips the reward-level draw on the first three levels of page 1.
bool drawsRewardLevel(int page, int level);

// ---- Stars and boxes -----------------------------------------------------------

// Stars shown on a card for a rank: {middle, left, right}. Above 3 counts as 3.
struct StarsShown {
    bool middle, left, right;
};
StarsShown starsForRank(int rank);
// Integer percentage of the stage's 36 stars: 12 stars give 33.
int starBarPercent(int stars);
int boxThreshold(int box);                    // 12, 24, 36
int boxReward(int stage, int box);            // stage × 1000 × box of resource 1
bool boxReady(int stars, int box);            // enough stars to claim
float boxCell(float barReferenceWidth);       // × 0.6 / (n + (n + 1) × 0.5)
float boxX(float stripX0, float c, int box);  // centre of box i: x0 + 1.5 × c × i
// "levelSelect/box2/box_%d_%d.png": state 1 normal, 2 pressed, 3 disabled.
std::string boxPicture(int box, int state);

// ---- Cards and the information panel -------------------------------------------

// The picture of a level's card: the stage's enemy race, or its boss on a boss
// level. Empty for a topic outside 1 … 5.
std::string cardPicture(int topic, int level);
// "%ds" of the seconds used (100 − stored best score), "--" when none is stored.
std::string bestTimeText(int storedTime);
// "stage-level", the boss level of a stage showing 12.
std::string stageLevelText(int level);
// "levelInfo%d_%d_%d": one text per stage for its ordinary levels (…_1) and one
// for its boss level (…_12).
std::string levelInfoKey(int topic, int level);

}  // namespace game::progression
