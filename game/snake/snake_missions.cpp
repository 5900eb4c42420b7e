// Missions: targets, the list at the left edge with icons and counters, finish marks and the win.

#include "engine/assets/plist.h"
#include "engine/core/director.h"
#include "game/kit/torvin_func.h"
#include "game/shell/text_format.h"
#include "game/snake/board_rules.h"
#include "game/snake/eat_snake_scene.h"
#include "game/snake/snake_rules.h"

using engine::Vec2;

namespace game {

namespace {
// The mission title carries the icons' base tag; title, icons and marks share one draw order.
constexpr int kTitleTag = EatSnakeScene::kTagMissionIconBase;
constexpr int kZMission = 40407;

}  // namespace

// Refills the targets from topic and level and the counters from the current tally; the done flags
// stay as they are. addMission reads the targets without loading them, so this must run before it.
void EatSnakeScene::missioinDataInput() {
    missionState.target = snake::missionTargets(session.currentTopic, session.gameLevelNum);
    missionCurrent = snake::missionCurrents(tally());
}

// Lays out missions 1 to count. The target array has five entries with slot 0 unused, so count may
// be at most 4.
void EatSnakeScene::addMission(int count) {
    engine::Size vis = context.director.getVisibleSize();
    int zero = 0;
    for (int i = 1; i <= count; ++i) zero += missionState.target[size_t(i)] == 0 ? 1 : 0;
    // At least two rows are assumed, so a lone mission does not get an oversized icon.
    int shown = std::max(2, count - zero);
    iconRatio = 4.0f;
    // The icons plus quarter-size gaps above, between and below them fill a tenth of the height.
    // With two rows and a height of 1100 that is 110 / 2.75: an edge of 40 and a gap of 10, and 2
    // * 40 + 3 * 10 = 110.
    iconEdge = vis.height * 0.1f / (shown + (shown + 1) / 4.0f);
    iconGap = iconEdge / 4.0f;

    float titleY = addMissionTitle(vis);
    addStageAndRecord(vis, titleY);
    int hiddenBefore = 0;
    for (int i = 1; i <= count; ++i) {
        missionState.done[size_t(i)] = false;
        // Hidden missions leave no gap.
        float y = titleY - (i - 1) * (iconEdge + iconGap) - iconGap +
                  (iconEdge + iconGap) * float(hiddenBefore);
        addMissionRow(i, y, vis);
        // Counted after the row is placed, so a hidden mission moves just the rows after it. If
        // mission 1 is hidden, mission 2 moves up one step and takes the place of the first row.
        if (missionState.target[size_t(i)] == 0) ++hiddenBefore;
    }
}

// The title only anchors the list; its top edge is where the icons start.
float EatSnakeScene::addMissionTitle(engine::Size vis) {
    auto map = engine::getValueMapFromFile("plist/mission.plist");
    auto it = map.find("missionLabel");
    std::string titleText = it != map.end() ? it->second.asString() : std::string();
    auto title = engine::Label::createWithSystemFont(titleText, "ahronbd", 18);
    title->setColor(engine::Color3B::YELLOW);
    title->setAnchorPoint(Vec2(0, 1));
    float titleY = vis.height - vis.height / 6 - title->getContentSize().height - vis.width / 10;
    title->setPosition(grid.cellWidth, titleY);
    title->setVisible(false);
    addChild(title, kZMission, kTitleTag);
    return titleY;
}

// The stage and level in the top corner, and the best time below them.
void EatSnakeScene::addStageAndRecord(engine::Size vis, float titleY) {
    const float titleX = grid.cellWidth;
    auto stageLabel = engine::Label::createWithCharMap("Num/crit_num_2.png", 57, 58, '0');
    // The map counts glyphs from '0', so ';' picks the one at index 11, past the ten digits; it
    // stands between stage and level.
    stageLabel->setString(formatText("%d;%d", terms.stage, terms.levelInStage));
    stageLabel->setAnchorPoint(Vec2(1, 1));
    stageLabel->setPosition(vis.width - titleX, titleY);
    if (stageLabel->getContentSize().width > 0) {
        stageLabel->setScale(vis.width * 0.2f / stageLabel->getContentSize().width);
    }
    addChild(stageLabel, 0, kTagStageLabel);

    auto record = engine::Sprite::create("Rank/record2.png");
    if (record->getContentSize().width > 0) {
        record->setScale(vis.width * 0.05f / record->getContentSize().width);
    }
    record->setAnchorPoint(Vec2(0, 1));
    float stageH = stageLabel->getContentSize().height * stageLabel->getScaleY();
    record->setPosition(vis.width - titleX - vis.width * 0.2f, titleY - stageH * 1.2f);
    addChild(record);
    int best = context.store().levelTime(session.currentTopic, terms.stage, terms.levelInStage);
    auto bestLabel = engine::Label::createWithCharMap("Num/crit_num_1.png", 57, 58, '0');
    // A stored 0 counts as no record and shows two separator glyphs. Otherwise the label shows 100
    // minus the stored figure, so 30 reads 70s.
    bestLabel->setString(best == 0 ? ";;" : formatText("%ds", 100 - best));
    float recordH = record->getContentSize().height * record->getScaleY();
    if (bestLabel->getContentSize().height > 0) {
        bestLabel->setScale(recordH / bestLabel->getContentSize().height);
    }
    bestLabel->setAnchorPoint(Vec2(1, 1));
    bestLabel->setPosition(record->getPositionX() + vis.width * 0.2f, record->getPositionY());
    addChild(bestLabel);
}

// Mission i's icon and its counter at height y; both hidden when its target is 0.
void EatSnakeScene::addMissionRow(int i, float y, engine::Size vis) {
    const int target = missionState.target[size_t(i)];
    std::string picture;
    // On a twelfth level the targets of missions 1 to 3 are 0, so of these identical boss pictures
    // just mission 4's is visible.
    if (session.gameLevelNum % 12 == 0) {
        picture = formatText("eatSnakeImg/boss/boss_%d.png",
                             snake::bossFor(session.currentTopic, terms.stage).kind);
    } else if (i == 1) {
        picture = formatText("eatSnakeImg/snakeNodeFiles%d.png", terms.enemyID);
    } else if (i == 3) {
        picture = soldierPicture();
    } else {
        picture = formatText("mission/mission_%d.png", i);
    }
    auto icon = engine::Sprite::create(picture);
    engine::Size is = icon->getContentSize();
    if (is.width > 0 && is.height > 0) icon->setScale(iconEdge / is.width, iconEdge / is.height);
    icon->setAnchorPoint(Vec2(0, 0.5f));
    icon->setPosition(grid.cellWidth, y);
    icon->setVisible(target != 0);
    addChild(icon, kZMission, kTagMissionIconBase + i);

    // Starting at '.', the map reaches '/' and the digits in character order, which the counter
    // text needs.
    auto counter = engine::Label::createWithCharMap("Num/fps_images-hd.png", 24, 32, '.');
    counter->setString(formatText("%d/%d", missionCurrent[size_t(i)], target));
    counter->setColor(engine::Color3B::GRAY);
    float lh = counter->getContentSize().height > 0 ? counter->getContentSize().height : 32;
    counter->setScale(iconEdge * 0.6f / lh, iconEdge / lh);
    counter->setAnchorPoint(Vec2(0, 0.5f));
    counter->setPosition(grid.cellWidth + iconEdge + vis.width / 10, y);
    counter->setVisible(target != 0);
    // Added even when hidden: checkMission finds the counter by this tag and takes the finish
    // mark's position from it.
    addChild(counter, 2, kTagMissionCounterBase + i);
}

void EatSnakeScene::checkMission(int count) {
    missioinDataInput();
    // Copied after the targets are refreshed and before markMissions updates the flags, so the
    // loop can tell a mission finished in this call from one finished earlier.
    const snake::Missions before = missionState;
    const bool allDone = snake::markMissions(tally(), missionState, count);
    for (int i = 1; i <= count; ++i) {
        // Without this skip a finished mission would get another mark at each call.
        if (before.done[size_t(i)]) continue;
        auto* counter = dynamic_cast<engine::Label*>(getChildByTag(kTagMissionCounterBase + i));
        if (counter) {
            counter->setString(
                formatText("%d/%d", missionCurrent[size_t(i)], missionState.target[size_t(i)]));
        }
        if (!missionState.done[size_t(i)]) continue;
        engine::Vec2 at = counter ? counter->getPosition() : Vec2();
        if (counter) counter->setVisible(false);
        auto mark = engine::Sprite::create("mission/missionFinish2.png");
        float mh = mark->getContentSize().height;
        if (mh > 0) mark->setScale(iconEdge / mh);
        mark->setAnchorPoint(Vec2(0, 0.5f));
        mark->setPosition(at);
        mark->setVisible(missionState.target[size_t(i)] != 0);
        addChild(mark, kZMission);
    }
    // Comes after the loop so that the last counters and marks are in place before the level ends.
    if (allDone) endLevel(TorvinFunc::overWin);
}

}  // namespace game
