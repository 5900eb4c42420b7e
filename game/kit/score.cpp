// Ranks, stars, records, the resource bar, the icon table and the reward-level draw.
#include <algorithm>
#include <string>

#include "engine/actions/actions.h"
#include "engine/actions/shake.h"
#include "engine/core/director.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/log.h"
#include "game/kit/kit_rules.h"
#include "game/kit/torvin_func.h"
#include "game/shell/game_identity.h"
#include "game/shell/navigation.h"
#include "game/shell/text_format.h"

namespace game {

using engine::Vec2;

namespace {

// Turns a finished level's score into a rank picture, stars and stored records, and builds the
// resource bar on top of an icon table. For the bar, showScoreWithUserDefault lays out the icons
// through tableW, loads Res from the store and creates the labels; scheduled updates then copy Res
// into the labels and, if asked, raise the best amounts. The members resStart, resCount and
// hudGameID set there steer the later refresh, the digit fitting and H_ScoreSave, so the bar
// should be built before those run. Stars appear as a chain in which one star's action sequence
// starts the next.
constexpr int kActionTagShake = 80810;
constexpr int kZStar = 40411;
// The best row draws at the depth its tags start from.
constexpr int kZBest = TorvinFunc::kTagBestLabelBase;
constexpr const char* kBarDigits = "Num/score_right_top.png";
constexpr const char* kStarPicture = "levelSelect/star.png";

}  // namespace

// Shows one picture for the finished level: a random variant of the rank that kit::rankFor gives,
// or the new-record picture in its place. The thresholds come from the caller, whereas storeGrade
// derives its own from fullScore.
void TorvinFunc::rank(int a, int b, int c, int d) {
    float W = visibleWidth(), H = visibleHeight();
    float s = W * 0.125f;
    int variant = randomDraw() % 2 + 1;
    rankLevel = kit::rankFor(score, a, b, c, d);
    // Rank 4 picks among four pictures instead of two, so it draws again: a draw of 6 gives 6 % 4
    // + 1 = 3.
    if (rankLevel == 4) variant = randomDraw() % 4 + 1;
    std::string picture = formatText("Rank/rank%d_%d.png", rankLevel, variant);

    Store store = context.store();
    std::string key = keys::levelTime(curGameID, curTopic, curStage, curLevel);
    engine::log("gameID==%d==%d==%d==%d", int(curGameID), curTopic, curStage, curLevel);
    engine::log("notisTimeForRecord");
    // The comparison uses the storedLevelTime member and not a fresh read of the key, so that
    // member must hold the old record before this runs. A record also widens the picture from an
    // eighth to a fifth of the screen.
    if (kit::isNewRecord(score, storedLevelTime)) {
        picture = "Rank/newRecord.png";
        s = W / 5;
        store.setInt(key, score);
        store.flush();
    }
    auto sprite = engine::Sprite::create(picture);
    scaleToWidth(sprite, s);
    sprite->setPosition(W * 0.5f, H / 4);
    sprite->setGlobalZOrder(9);
    addChild(sprite);
}

// Stores score and stars without drawing anything. The two are judged apart, the score by
// kit::isNewRecord and the stars by a plain comparison, so a weaker run leaves stars earned
// earlier in place.
void TorvinFunc::storeGrade() {
    kit::RankThresholds t = kit::rankThresholdsFor(fullScore);
    // Rank 4 still counts as three stars, the most that are stored.
    int stars = std::min(kit::rankFor(score, t.a, t.b, t.c, t.d), 3);
    Store store = context.store();
    std::string timeKey = keys::levelTime(curGameID, curTopic, curStage, curLevel);
    if (kit::isNewRecord(score, store.getInt(timeKey, 0))) store.setInt(timeKey, score);
    std::string rankKey = keys::levelRank(curGameID, curTopic, curStage, curLevel);
    if (store.getInt(rankKey, 0) < stars) store.setInt(rankKey, stars);
    store.flush();
}

// One star is shown even for a count of 0 or 1; a count of 2 chains runStar2 and 3 chains
// runStar3_1 once the first star has landed. Only the last star of a chain calls shakeLater, so
// with a single star that happens here.
void TorvinFunc::addRankStar(int stars) {
    stars = std::min(stars, 3);
    Store store = context.store();
    std::string key = keys::levelRank(curGameID, curTopic, curStage, curLevel);
    if (store.getInt(key, 0) < stars) {
        store.setInt(key, stars);
        store.flush();
    }
    float W = visibleWidth(), H = visibleHeight();
    auto star = makeStar(Vec2(W / 2, H / 3));
    addChild(star);
    engine::Ptr<engine::FiniteTimeAction> follow;
    if (stars >= 3)
        follow = engine::CallFunc::create([this] { runStar3_1(); });
    else if (stars == 2)
        follow = engine::CallFunc::create([this] { runStar2(); });
    runStarEntrance(star, nullptr, follow);
    if (stars <= 1) shakeLater();
}

void TorvinFunc::runStar2() {
    float W = visibleWidth(), H = visibleHeight();
    auto star = makeStar(Vec2(W / 3, H / 3));
    addChild(star, kZStar, kTagStar2);
    runStarEntrance(star, nullptr, nullptr);
    shakeLater();
}

// Counted from this call, the second star lands after 0.3 seconds and the third after 0.35,
// because runStar3_2 is called after the 0.05 second delay and needs 0.3 seconds of its own.
void TorvinFunc::runStar3_1() {
    float W = visibleWidth(), H = visibleHeight();
    auto star = makeStar(Vec2(W / 3, H / 3));
    addChild(star, kZStar, kTagStar2);
    // The third star starts with this one's spin, so both land almost together.
    auto third = engine::CallFunc::create([this] { runStar3_2(); });
    runStarEntrance(star, third, nullptr);
}

void TorvinFunc::runStar3_2() {
    float W = visibleWidth(), H = visibleHeight();
    auto star = makeStar(Vec2(2 * W / 3, H / 3));
    addChild(star, kZStar, kTagStar3);
    runStarEntrance(star, nullptr, nullptr);
    shakeLater();
}

// The star is returned without being added, so each caller chooses its depth and tag. Global order
// 9 draws it over the table icons, which use 8.
engine::Ptr<engine::Sprite> TorvinFunc::makeStar(Vec2 pos) {
    auto star = engine::Sprite::create(kStarPicture);
    scaleToWidth(star, visibleWidth());
    star->setPosition(pos);
    star->setGlobalZOrder(9);
    return star;
}

// A star starts as wide as the screen and spins down to a fifth of it.
void TorvinFunc::runStarEntrance(engine::Sprite* star, engine::FiniteTimeAction* withSpin,
                                 engine::FiniteTimeAction* afterwards) {
    float w = star->getContentSize().width;
    // ScaleTo takes an absolute factor, so the target comes from the unscaled picture width: a
    // star 200 wide on a screen 640 wide ends at 640 / 5 / 200 = 0.64. A picture without width
    // gets 1 instead of a division by zero.
    float endScale = w > 0 ? visibleWidth() / 5 / w : 1;
    std::vector<engine::Ptr<engine::FiniteTimeAction>> steps;
    steps.push_back(engine::DelayTime::create(0.05f));
    // This is a sequence step of its own, so it has to be an instant action such as CallFunc; one
    // with a duration would hold up the spin.
    if (withSpin) steps.emplace_back(withSpin);
    steps.push_back(engine::Spawn::create(
        {engine::ScaleTo::create(0.25f, endScale), engine::RotateBy::create(0.25f, 720)}));
    if (afterwards) steps.emplace_back(afterwards);
    star->runAction(engine::Sequence::create(steps));
}

// The whole board shakes as a star lands; a new shake replaces a running one
// so that the kit always returns to its place.
void TorvinFunc::shakeLater() {
    // The tag covers the wait as well as the shake, so a shake that has not begun yet is cancelled
    // too.
    stopActionByTag(kActionTagShake);
    // The wait equals the entrance time of a star, 0.05 + 0.25 seconds, so a call made right after
    // starting a star shakes the board as it lands.
    auto shake = engine::Sequence::create(
        {engine::DelayTime::create(0.3f), engine::Shake::create(0.1f, 10, random)});
    shake->setTag(kActionTagShake);
    runAction(shake);
}

// Covers the resources of the bar that was built last. A missing record reads as 0, so an amount
// of 0 is not written, and an amount equal to its record leaves the store untouched.
void TorvinFunc::H_ScoreSave(GameID game, int topic, int stage, int level) {
    Store store = context.store();
    for (int i = resStart; i < resStart + resCount; ++i) {
        std::string key = keys::record(i, game, topic, stage, level);
        if (Res[i] > store.getInt(key, 0)) {
            store.setInt(key, Res[i]);
            store.flush();
        }
    }
}

// Builds background, icons, amounts and, with showBest, the record line. The order matters: tableW
// fills cellW, cellGap and tableCells, which the labels need, and Res must be loaded before the
// digit scale is chosen from it.
void TorvinFunc::showScoreWithUserDefault(int n, float y, GameID game, int topic, int stage,
                                          int level, scoreSide side, bool showBest, bool fromZero,
                                          const std::string& iconPrefix) {
    int start = fromZero ? 0 : 1;
    // The last index used is start + n - 1 and has to exist in resLabels: without fromZero, n = 2
    // uses indices 1 and 2. The test comes before any member changes, so a refused call leaves the
    // range of an earlier bar intact.
    if (n < 0 || start + n > decltype(resLabels)::last() + 1) {
        engine::logWarning(
            "showScoreWithUserDefault: %d resources from index %d do not fit the bar", n, start);
        return;
    }
    float W = visibleWidth(), H = visibleHeight();
    hudGameID = game;
    resCount = n;
    float w = W * 0.3f * n;

    auto bar = engine::Sprite::create("background/msg_bg3.png");
    stretchTo(bar, w, H / 20);
    bar->setAnchorPoint(Vec2(0.5f, 0.5f));
    // On the right side the centre lies at 0.825 W, so a bar for one resource, 0.3 W wide, spans
    // 0.675 W to 0.975 W.
    if (side == sideMiddle)
        bar->setPosition(W * 0.5f, y);
    else if (side == sideRight)
        bar->setPosition(W - W * 0.35f * 0.5f, y);
    addChild(bar);

    // One unit of a bar split into n icons of one unit and n + 1 gaps of three: n = 2 gives 2 + 9
    // = 11 units. The table's origin is then set 1.7 units left of the bar's edge.
    float u = w / (n + 3 * (n + 1));
    tableW(n, w, 3.0f, Vec2(bar->getPositionX() - w / 2 - 1.7f * u, bar->getPositionY()),
           iconPrefix);
    // The bar keeps its own copy because another tableW call overwrites cellW and cellGap, while
    // fitBarDigits needs these sizes at every refresh.
    barCellW = cellW;
    barCellGap = cellGap;

    resStart = start;
    Store store = context.store();
    for (int i = resStart; i < resStart + n; ++i) {
        std::string key = keys::res(i, game);
        engine::log("resStr===%s", key.c_str());
        Res[i] = store.getInt(key, 0);
        engine::log("Res[i]===%d", Res[i]);
    }

    engine::log(n < 2 ? "resTmp1====%d" : "resTmp1==%d", Res[resStart]);
    // Two sample amounts set the starting scale. The first counts as at least 10, so a stock of 7
    // is passed as 10; with a single resource the same amount is also the second sample, without
    // that floor.
    int first = std::max(Res[resStart], 10);
    int second = n < 2 ? Res[resStart] : Res[resStart + 1];
    findScaleRate(cellW * 3 * 0.8f, first, second, kBarDigits);
    // fitBarDigits starts from this value and not from the last numScale, so the digits can grow
    // back when a large amount falls.
    barBaseScale = numScale;

    // k counts table cells from 1 while i counts resources from resStart, so with fromZero cell 1
    // belongs to resource 0.
    for (int k = 1; k <= n; ++k) {
        int i = resStart + k - 1;
        auto label = engine::Label::createWithCharMap(kBarDigits, 23, 28, '0');
        label->setString("0");
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setTag(kTagResLabelBase + i);
        label->setScale(numScale);
        // In the middle of the gap between its icon and the next one.
        barCellX[i] = tableCells[k].x;
        label->setPosition(kit::barAmountX(tableCells[k].x, cellW, cellGap), tableCells[k].y);
        addChild(label);
        label->setString(std::to_string(Res[i]));
        resLabels[i] = label;
    }
    fitBarDigits();

    if (showBest) {
        auto best = engine::Label::createWithBMFont(kEnglishFont, "BEST");
        scaleToHeight(best, H / 40);
        best->setAnchorPoint(Vec2(0, 0.5f));
        best->setPosition(bar->getPositionX(), H * 0.98f);
        addChild(best, kZBest);
        for (int i = resStart; i < resStart + n; ++i) {
            bestRes[i] = store.getInt(keys::record(i, game, topic, stage, level), 0);
            auto label = engine::Label::createWithBMFont(kEnglishFont, std::to_string(bestRes[i]));
            label->setAnchorPoint(Vec2(0, 0.5f));
            label->setPosition(cellW * 0.5f + tableCells[i].x, best->getPositionY());
            scaleToHeight(label, H / 40);
            addChild(label, kZBest, kTagBestLabelBase + i);
        }
        schedule([this](float dt) { H_ScoreUpdate(dt); }, 0.5f, "H_ScoreUpdate");
    }
    schedule([this](float dt) { updateRes(dt); }, 0.5f, "updateRes");
}

// Polls Res instead of being told of changes, so a new amount can take half a second to appear.
// The digits are fitted afterwards because a longer number changes the label's width.
void TorvinFunc::updateRes(float) {
    for (int i = resStart; i < resStart + resCount; ++i)
        if (engine::Label* label = resLabels[i]) label->setString(std::to_string(Res[i]));
    fitBarDigits();
}

// One large amount shrinks every digit of the bar, never below half its height
// unless an amount would then touch an icon; redraw and refresh agree, so nothing jumps.
void TorvinFunc::fitBarDigits() {
    float widest = 0, height = 0;
    bool large = false;
    for (int i = resStart; i < resStart + resCount; ++i) {
        engine::Label* label = resLabels[i];
        if (!label) continue;
        // Content sizes are unscaled, so the result does not depend on the scale an earlier fit
        // left on the labels.
        widest = std::max(widest, label->getContentSize().width);
        height = std::max(height, label->getContentSize().height);
        large = large || Res[i] >= 100;
    }
    numScale = kit::barDigitScale(barBaseScale, widest, height, barCellGap, barCellW + barCellGap,
                                  visibleHeight() / 20, large);
    auto spanOf = [this](int i) {
        return kit::barAmountSpan(barCellX[i], barCellW, barCellGap, i == resStart + resCount - 1);
    };
    // Narrows the common scale until every amount fits its own span: a label 120 wide in a span of
    // 48 allows at most 0.4. Labels without width are passed over, which avoids dividing by zero.
    for (int i = resStart; i < resStart + resCount; ++i) {
        engine::Label* label = resLabels[i];
        const float w = label ? label->getContentSize().width : 0;
        if (w > 0) numScale = std::min(numScale, spanOf(i).width() / w);
    }
    // Placing needs a pass of its own, since the final scale is known only after the last label
    // has been measured.
    for (int i = resStart; i < resStart + resCount; ++i) {
        engine::Label* label = resLabels[i];
        if (!label) continue;
        label->setScale(numScale);
        label->setPositionX(kit::barAmountPlaceX(barCellX[i], barCellW, barCellGap, spanOf(i),
                                                 label->getContentSize().width * numScale));
    }
}

// Raises the best amounts in memory only; writing them is left to H_ScoreSave. A best amount is
// raised even when its label is not found.
void TorvinFunc::H_ScoreUpdate(float) {
    for (int i = resStart; i < resStart + resCount; ++i) {
        if (bestRes[i] >= Res[i]) continue;
        bestRes[i] = Res[i];
        if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(kTagBestLabelBase + i)))
            label->setString(std::to_string(bestRes[i]));
    }
}

// Reloads the amounts from the store for the game whose bar was built last. Changes to Res that
// were not stored are lost here, unlike in updateRes, which shows Res as it stands.
void TorvinFunc::refreshSavedData_ShowScoreWithUserDefault(float) {
    Store store = context.store();
    for (int i = resStart; i < resStart + resCount; ++i) {
        Res[i] = store.getInt(keys::res(i, hudGameID), 0);
        if (engine::Label* label = resLabels[i]) label->setString(std::to_string(Res[i]));
    }
    fitBarDigits();
}

// The geometry members must be set before the loop, since addTableItem reads size, prefix and
// origin from them. Cells are numbered from 1, so n may equal the last index; n = 0 sets the
// geometry and adds no icon.
void TorvinFunc::tableW(int n, float width, float ratio, Vec2 origin, const std::string& prefix) {
    if (n < 0 || n > decltype(tableCells)::last()) {
        engine::logWarning("tableW: %d cells do not fit the table (at most %d)", n,
                           decltype(tableCells)::last());
        return;
    }
    cellW = kit::tableCellWidth(n, width, ratio);
    cellGap = cellW * ratio;
    tablePrefix = prefix;
    tablePointXY = origin;
    for (int k = 1; k <= n; ++k) addTableItem(k);
}

// Hands out a copy, so the caller's values do not follow a later tableW call.
TorvinFunc::TableGeometry TorvinFunc::table() const {
    TableGeometry t;
    t.prefix = tablePrefix;
    t.origin = tablePointXY;
    t.cellW = cellW;
    t.cellGap = cellGap;
    t.cells = tableCells;
    return t;
}

// The picture name is the prefix followed by the cell number: prefix x/item and cell 3 load
// x/item3.png. The position is kept in tableCells, where the bar reads it to place its amounts.
void TorvinFunc::addTableItem(int k) {
    if (!decltype(tableCells)::inRange(k)) {
        logIndexOutOfRange("tableCells", k, decltype(tableCells)::first(),
                           decltype(tableCells)::last());
        return;
    }
    auto item = engine::Sprite::create(tablePrefix + std::to_string(k) + ".png");
    scaleToWidth(item, cellW);
    Vec2 pos(kit::tableCellX(tablePointXY.x, k, cellW, cellGap), tablePointXY.y);
    item->setPosition(pos);
    tableCells[k] = pos;
    item->setGlobalZOrder(8);
    addChild(item);
    engine::log("tablePointXY.x==%d", int(tablePointXY.x));
}

// The result lands in numScale instead of being returned, so a caller that needs it later has to
// copy it, as the bar does with barBaseScale. The last argument has no effect.
void TorvinFunc::findScaleRate(float width, int a, int b, const std::string&) {
    numScale = kit::digitScaleFor(width, a, b);
}

// Zero asks for a random draw: a hit makes the current level the reward level, a miss leaves the
// number at 0. The bonus scene opens only if the number equals curLevel and neither stored flag
// was set before this call.
void TorvinFunc::addRewardLevel(int rewardLevel) {
    if (rewardLevel == 0) {
        int r = randomDraw() % 10;
        engine::log("ran==%d", r);
        if (kit::rewardDrawHits(r)) rewardLevel = curLevel;
    }
    engine::log("rewardLevelNum ==%d, levelID==%d;", rewardLevel, curLevel);
    engine::log("RewardLevel Start");
    Store store = context.store();
    std::string grantedKey = keys::addRewardLevel(kGameSnake, curTopic, curStage, rewardLevel);
    bool granted = store.getBool(grantedKey, false);
    std::string drawnKey = keys::checkedRewardLevel(kGameSnake, curTopic, curStage, curLevel);
    bool drawn = store.getBool(drawnKey, false);
    engine::log("isAddRewardLevelThisTime==%d", int(isAddRewardLevelThisTime));
    // Both flags are read before this write, because otherwise the call would see its own mark and
    // grant nothing. The mark is set on a miss too, so a level gets one chance.
    store.setBool(drawnKey, true);
    store.flush();
    if (rewardLevel == curLevel && !granted && !drawn) {
        engine::log("RewardLevel Start-----");
        store.setBool(grantedKey, true);
        store.flush();
        store.setBool(keys::kIsJustFinishRewardLevel, true);
        isAddRewardLevelThisTime = true;
        context.navigation.goBonusLevelLoadingScene();
    }
}

}  // namespace game
