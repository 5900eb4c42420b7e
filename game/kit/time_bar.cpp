// The draining time bar with its colours and low-time blink, and the combo chain of quick kills.
#include <limits>
#include <string>

#include "engine/actions/actions.h"
#include "engine/nodes/label.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/log.h"
#include "game/kit/kit_rules.h"
#include "game/kit/torvin_func.h"
#include "game/shell/res_audio.h"

namespace game {

using engine::Vec2;

namespace {}

// Runs a level's draining time bar and tracks chains of kills that follow each other quickly.
// addTimeBar builds the frame and the fill and schedules timerLine, which takes timeStep percent
// off every 0.2 seconds and hands the bar to checkBarStatus for colour and blink. The remaining
// time is kept as the bar's percentage itself. addComboSys works apart from the bar: it compares
// the time of each call with the last one and leaves its result in comboNum and combo_Bonus.
void TorvinFunc::addTimeBar(float y) {
    float W = visibleWidth(), H = visibleHeight();
    auto frame = engine::Sprite::create("loadingBar/blood_0.png");
    frame->setPosition(W / 2, y);
    stretchTo(frame, W * 0.6f, H * 0.01f);
    addChild(frame, kTagTimeBarFrame, kTagTimeBarFrame);
    timeBarFrame = frame;

    auto fill = engine::Sprite::create("loadingBar/blood_1.png");
    auto bar = engine::ProgressTimer::create(fill);
    bar->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint holds the left end still and the change rate lets only the width vary, so the
    // bar empties from right to left.
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(100);
    stretchTo(bar, W * 0.6f, H * 0.01f);
    bar->setPosition(W / 2, frame->getPositionY());
    bar->setGlobalZOrder(8);
    addChild(bar, kTagTimeBar, kTagTimeBar);
    timeBar = bar;

    schedule([this](float dt) { timerLine(dt); }, 0.2f, "timerLine");
}

void TorvinFunc::timerLine(float) {
    if (!timeBar) return;
    // At five ticks a second, a timeStep of 0.5 takes 2.5 percent a second and empties a full bar
    // in 40 seconds.
    timeBar->setPercentage(timeBar->getPercentage() - timeStep);
    checkBarStatus(timeBar);
}

// The blink starts once on entering the last quarter and stops when time is
// added back above it.
void TorvinFunc::checkBarStatus(engine::ProgressTimer* bar) {
    if (!bar) return;
    float p = bar->getPercentage();
    switch (kit::barTintFor(p)) {
        case kit::BarTint::Green:
            bar->setColor(engine::Color3B::GREEN);
            break;
        case kit::BarTint::Yellow:
            bar->setColor(engine::Color3B::YELLOW);
            break;
        case kit::BarTint::Red:
            bar->setColor(engine::Color3B::RED);
            break;
    }
    if (!kit::isLowTime(p)) {
        if (lowTimeBlinking) {
            bar->stopActionByTag(kActionTagLowTimeBlink);
            // The fade may be stopped halfway, so without this the bar could stay faint.
            bar->setOpacity(255);
        }
        lowTimeBlinking = false;
    } else if (!lowTimeBlinking) {
        // The flag is needed because this method runs on every tick; without it another endless
        // blink would be added five times a second.
        auto blink = engine::RepeatForever::create(engine::Sequence::create(
            {engine::FadeIn::create(0.25f), engine::FadeOut::create(0.25f)}));
        blink->setTag(kActionTagLowTimeBlink);
        bar->runAction(blink);
        lowTimeBlinking = true;
    }
}

// The first call only notes the time. A call outside the window restarts the chain at 1 with no
// bonus and no popup; one inside it raises the count, shows the popup and sets the bonus, so the
// first quick call after a restart shows 2.
void TorvinFunc::addComboSys(int windowSeconds, int bonusStep) {
    if (firstCombo) {
        lastComboTime = now();
        firstCombo = false;
        return;
    }
    nowTime = now();
    // Only whole seconds are compared: calls at 10.9 and 12.1 seconds are passed as 10 and 12.
    if (!kit::isWithinComboWindow(lastComboTime.sec, nowTime.sec, windowSeconds)) {
        comboNum = 1;
        lastComboTime = now();
        combo_Bonus = 0;
        return;
    }
    float W = visibleWidth(), H = visibleHeight();
    ResAudio::getInstance()->effPerfect();

    int r = randomDraw() % 3;
    auto picture = engine::Sprite::create(r == 2   ? "Rank/perfect.png"
                                          : r == 1 ? "Rank/great.png"
                                                   : "Rank/good.png");
    float pw = picture->getContentSize().width;
    // Both factors come from the picture's width, so it ends up a quarter of the screen wide
    // whatever its size, and its height is stretched by 4/3 relative to its width.
    if (pw > 0) picture->setScale(W / 4 / pw, W / 3 / pw);
    picture->setAnchorPoint(Vec2(0, 0.5f));
    picture->setPosition(W * 0.25f, H * 0.2f);

    auto times = engine::Sprite::create("comboEff/tip_tz.png");
    scaleToWidth(times, W / 16);
    times->setAnchorPoint(Vec2(0, 0.5f));
    // The parts form a row: the picture covers 0.25 W to 0.5 W, this sign starts at 0.53125 W, and
    // the count covers 0.625 W to 0.75 W.
    times->setPosition(picture->getPositionX() + 2 * W / 8 + W / 32, picture->getPositionY());

    lastComboTime.sec = nowTime.sec;
    // Stops at the largest int, since going past it would be undefined behaviour.
    if (comboNum < std::numeric_limits<int>::max()) comboNum += 1;
    engine::log("comboNum==%d", comboNum);

    auto count =
        engine::Label::createWithCharMap("Num/font/number_quest_medium_red.png", 25, 30, '0');
    count->setString(std::to_string(comboNum));
    scaleToWidth(count, W / 8);
    count->setAnchorPoint(Vec2(0, 0.5f));
    count->setPosition(picture->getPositionX() + 3 * W * 0.125f, picture->getPositionY());

    // A common parent lets one blink and one RemoveSelf handle all three parts.
    auto group = engine::Node::create();
    addChild(group, kZComboPopup);
    for (engine::Node* part :
         {static_cast<engine::Node*>(picture.get()), static_cast<engine::Node*>(times.get()),
          static_cast<engine::Node*>(count.get())}) {
        part->setGlobalZOrder(9);
        group->addChild(part, kZComboPopup);
    }
    group->runAction(
        engine::Sequence::create({engine::Blink::create(1.0f, 4), engine::RemoveSelf::create()}));

    int bonus = kit::comboBonusFor(comboNum, bonusStep);
    combo_Bonus = bonus;
    // The product is taken in 64 bits because a long chain times the step could overflow an int.
    // With count 4 and step 5 it is 15.
    if (int64_t(comboNum - 1) * bonusStep < kit::kComboBonusCap)
        engine::log("combo_Bonus==%d", combo_Bonus);
}

}  // namespace game
