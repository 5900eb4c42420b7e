// LevelSelect: the stars of each card and the stage's star bar and reward boxes.
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/nodes/label.h"
#include "engine/nodes/layer_color.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "game/kit/layout.h"
#include "game/kit/torvin_func.h"
#include "game/progression/level_card.h"
#include "game/progression/level_info_layer.h"
#include "game/progression/level_select.h"
#include "game/progression/progression_rules.h"
#include "game/shell/store_keys.h"

using engine::Vec2;

namespace game {

namespace {
// Card stars stand as on the level panel: the middle one in front.
constexpr int kZStarMiddle = LevelInfoLayer::kZStarMiddle;
constexpr int kZStarSide = LevelInfoLayer::kZStarSide;
constexpr int kZBar = 30406;
// One above the bar, so the boxes are drawn over it.
constexpr int kZBoxMenu = 30407;
constexpr const char* kNotEnoughStars = "not enough stars";
const engine::Color4B kThresholdOutline{30, 20, 10, 255};

// Left edge of the star bar. The 0.35 leaves room for the star icon (0.05 to 0.15 of the reference
// width) and the star total (0.15 to 0.35), so the bar starts where the total's place ends.
float stripX0(float visibleWidth, float referenceWidth) {
    return visibleWidth * 0.05f + referenceWidth * 0.35f;
}
}  // namespace

// Works on the card that addCard has put in cardBeingAdded and on the rank it has just stored for
// the stage; without a card it does nothing. All three stars are added whatever the rank, and
// those not earned are hidden.
void LevelSelect::addExpBar() {
    LevelCard* card = cardBeingAdded;
    if (!card) return;
    const engine::Size cs = card->getContentSize();
    const int stage = stageOfLevel(card->getTag());
    const progression::StarsShown shown = progression::starsForRank(lastCardRank[stage]);
    // The stars overlap, which is why their order matters: on a card 240 wide each is 60 wide,
    // centred at 80, 120 and 160, so the middle one covers 10 to 20 of its neighbours' edges on
    // either side.
    const struct {
        float x;
        int z;
        bool visible;
    } stars[] = {{cs.width * 0.5f, kZStarMiddle, shown.middle},
                 {cs.width / 3, kZStarSide, shown.left},
                 {cs.width * 2 / 3, kZStarSide, shown.right}};
    for (const auto& s : stars) {
        auto star = engine::Sprite::create("levelSelect/star.png");
        layout::scaleToWidth(star, cs.width * 0.25f);
        star->setAnchorPoint(Vec2(0.5f, 0));
        star->setPosition(s.x, 0);
        star->setVisible(s.visible);
        card->addChild(star, s.z, kTagCardStar);
    }
}

// starTotal of the stage must be complete by now, since both the bar and the boxes read it. Boxes
// are numbered from 1.
void LevelSelect::addRewardBox(int n, int y, int stage) {
    addRewardBar(y, stage);
    rewardStrip.boxCount = n;
    for (int i = 1; i <= n; ++i) showRewardBox(i, y, stage);
}

void LevelSelect::addRewardBar(int y, int stage) {
    auto back = engine::Sprite::create("loadingBar/blood_0.png");
    back->setAnchorPoint(Vec2(0, 0.5f));
    back->setPosition(stripX0(visibleSize().width, rewardStrip.referenceWidth), float(y));
    const float bw = back->getContentSize().width;
    // Just the width is stretched, to 0.6 of the reference width; a picture without width is left
    // alone to avoid dividing by zero.
    if (bw > 0) back->setScaleX(rewardStrip.referenceWidth * 0.6f / bw);
    cardsLayer->addChild(back, kZBar, kTagCardStar);

    auto bar = engine::ProgressTimer::create(engine::Sprite::create("loadingBar/blood_1.png"));
    bar->setType(engine::ProgressTimer::Type::Bar);
    // With the midpoint at the left and change along x only, the bar fills from left to right at
    // full height. As a child of the background it takes on the same stretch.
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setAnchorPoint(Vec2(0.5f, 0.5f));
    bar->setPosition(back->getContentSize().width / 2, back->getContentSize().height / 2);
    bar->setPercentage(float(progression::starBarPercent(starTotal[stage])));
    back->addChild(bar);
}

void LevelSelect::showRewardBox(int i, int y, int stage) {
    // The stage and the cell size are kept for rewardBoxClickCallBack, which is given just the
    // pressed item.
    rewardStrip.stage = stage;
    const float c = progression::boxCell(rewardStrip.referenceWidth);
    rewardStrip.boxCell = c;
    auto box = engine::MenuItemImage::create(
        progression::boxPicture(i, 1), progression::boxPicture(i, 2), progression::boxPicture(i, 3),
        [this](engine::Ref* sender) { rewardBoxClickCallBack(sender); });
    layout::stretchTo(box, c, c);
    box->setAnchorPoint(Vec2(0.5f, 0.5f));
    box->setTag(kTagBoxBase + i);
    box->setPosition(
        progression::boxX(stripX0(visibleSize().width, rewardStrip.referenceWidth), c, i),
        float(y));
    // The stored flag means "still to be claimed": a box with no entry reads as true, and claiming
    // writes false.
    const bool unclaimed = context.store().getBool(keys::rewardBox(topic, stage, i), true);
    box->setEnabled(unclaimed);
    const engine::Size bs = box->getContentSize();

    auto threshold = layout::digitLabel();
    threshold->setString(std::to_string(progression::boxThreshold(i)));
    threshold->setAnchorPoint(Vec2(0.5f, 0.5f));
    threshold->setPosition(bs.width * 0.75f, bs.height * 0.25f);
    // Half the box high, ringed dark over the chest: at a third of its width it could not be read.
    layout::scaleToHeight(threshold, bs.height * 0.5f);
    threshold->enableOutline(kThresholdOutline, 2);
    box->addChild(threshold, 1);

    if (unclaimed && progression::boxReady(starTotal[stage], i)) {
        auto glow = engine::Sprite::create("levelSelect/boxlight.png");
        glow->setPosition(bs.width / 2, bs.height / 2);
        layout::stretchTo(glow, bs.width * 2, bs.width * 2);
        glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(3.0f, 360)));
        // The tag is derived from the box's own so that the claim can find the glow again: box 1
        // has 3457, its glow 3457 x 101 = 349157.
        box->addChild(glow, -1, (kTagBoxBase + i) * kBoxGlowFactor);
    }

    auto menu = engine::Menu::create({box.get()});
    // Menu and cards layer both stand at the origin, so a box's position can be given to showTip,
    // which places its text on the screen layer.
    menu->setPosition(0, 0);
    cardsLayer->addChild(menu, kZBoxMenu);
    rewardStrip.currentBox = box;
}

// The pulse plays on any press of an enabled box; the reward follows only if the stage has enough
// stars. Otherwise a tip is shown and the box stays enabled for later.
void LevelSelect::rewardBoxClickCallBack(engine::Ref* sender) {
    auto* box = dynamic_cast<engine::MenuItem*>(sender);
    if (!box) return;
    const float c = rewardStrip.boxCell;
    const float bw = box->getContentSize().width;
    if (bw > 0) {
        box->stopAllActions();
        // The pulse ends at the scale worked out from the cell, so repeated presses do not make
        // the box grow: a cell of 60 and a picture of 120 give 0.5 with a peak of 0.6.
        box->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.2f, c / bw * 1.2f), engine::ScaleTo::create(0.2f, c / bw)}));
    }
    const int i = box->getTag() - kTagBoxBase;
    const int s = rewardStrip.stage;
    // The number comes from the tag (3458 gives box 2), so it is checked before it is used for
    // thresholds, rewards and store keys.
    if (i < 1 || i > progression::kRewardBoxes) return;
    if (!progression::boxReady(starTotal[s], i)) {
        showTip(kNotEnoughStars, box->getPosition());
        return;
    }
    const int reward = progression::boxReward(s, i);
    Store store = context.store();
    // Saturates at the top of the range: a huge stored amount is never wrapped negative.
    store.addResource(1, reward);
    store.flush();
    // Disabling stops a second claim while this page is shown; the stored false below keeps the
    // box disabled when the page is built again.
    box->setEnabled(false);
    box->removeChildByTag((kTagBoxBase + i) * kBoxGlowFactor);
    store.setBool(keys::rewardBox(topic, s, i), false);
    store.flush();
    kit->showTipImgNum("eatSnakeImg/res1.png", reward, box->getPosition(), c);
}

}  // namespace game
