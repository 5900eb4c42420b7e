// Temporary bodies of the kit so that screens can link against it while it is written.
#include "engine/core/event.h"
#include "engine/nodes/label.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "game/kit/torvin_func.h"

namespace game {

using engine::Vec2;

// Gives the kit's operations bodies that do nothing, so a screen can call them without a node,
// score or stored value changing. The stage hooks hand on to Node, and the three functions with a
// result return a fixed value or their own argument. Public fields keep what they held, which a
// screen that polls them has to expect.
TorvinFunc::TorvinFunc() = default;
TorvinFunc::~TorvinFunc() = default;
// The base call has to stay in the override, since Node's own entry work would otherwise be
// skipped. The random generator is not reseeded here.
void TorvinFunc::onEnter() {
    Node::onEnter();
}
void TorvinFunc::onExit() {
    Node::onExit();
}
// Builds no board and does not call wonLevelInterlude, so a screen that waits for that callback
// hears nothing.
void TorvinFunc::gameOver(overType, GameID, int, int, int, int, int, const std::string&) {}
void TorvinFunc::addOverLayer(overType, const std::string&) {}
void TorvinFunc::nextItemCallback(engine::Ref*) {}
void TorvinFunc::restartItemCallback(engine::Ref*) {}
void TorvinFunc::rank(int, int, int, int) {}
void TorvinFunc::addRankStar(int) {}
void TorvinFunc::runStar2() {}
void TorvinFunc::runStar3_1() {}
void TorvinFunc::runStar3_2() {}
void TorvinFunc::H_ScoreSave(GameID, int, int, int) {}
void TorvinFunc::showScoreWithUserDefault(int, float, GameID, int, int, int, scoreSide, bool, bool,
                                          const std::string&) {}
void TorvinFunc::refreshSavedData_ShowScoreWithUserDefault(float) {}
void TorvinFunc::updateRes(float) {}
void TorvinFunc::H_ScoreUpdate(float) {}
void TorvinFunc::tableW(int, float, float, Vec2, const std::string&) {}
void TorvinFunc::addTableItem(int) {}
void TorvinFunc::findScaleRate(float, int, int, const std::string&) {}
void TorvinFunc::addRewardLevel(int) {}
// Leaves timeBar as it is and schedules no tick, so no time runs down.
void TorvinFunc::addTimeBar(float) {}
void TorvinFunc::timerLine(float) {}
void TorvinFunc::checkBarStatus(engine::ProgressTimer*) {}
void TorvinFunc::addComboSys(int, int) {}
// Gives an empty string for every name, not a folder path.
std::string TorvinFunc::readPlist(const std::string&) const {
    return {};
}
void TorvinFunc::showBlinkMessage(messageType, const std::string&, int, Vec2) {}
void TorvinFunc::showBlinkMessageForever(messageType, const std::string&, float, float, Vec2) {}
void TorvinFunc::showTip(const std::string&, float, Vec2) {}
void TorvinFunc::showTipImg(int, const char*, const char*, const char*, const char*, float, Vec2) {}
void TorvinFunc::showTipImgNum(const std::string&, int, Vec2, float) {}
void TorvinFunc::onShowTipDone() {}
void TorvinFunc::onShowTipImgDone() {}
void TorvinFunc::onShowTipImgNumDone() {}
void TorvinFunc::addScrollingText(float) {}
void TorvinFunc::ScrollingText(float) {}
// Charges nothing and leaves noticeAccepted alone, so a screen polling it sees no new answer.
void TorvinFunc::secondNotice(const std::string&, int, GameID, int) {}
void TorvinFunc::yesItemCallBack(engine::Ref*) {}
void TorvinFunc::noItemCallBack(engine::Ref*) {}
void TorvinFunc::yesItem() {}
void TorvinFunc::noItem() {}
void TorvinFunc::inGameMenu(GameID) {}
void TorvinFunc::addMobileExit() {}
void TorvinFunc::addMobilePopScene() {}
void TorvinFunc::fallThings(WeatherNum) {}
void TorvinFunc::createLeaves(float) {}
void TorvinFunc::runLeafAnimation(engine::Sprite*) {}
void TorvinFunc::resetLeafPos(engine::Node*) {}
void TorvinFunc::createSnow(float) {}
void TorvinFunc::changeWindDir(float) {}
void TorvinFunc::updateWind(float) {}
void TorvinFunc::clickFunc() {}
// Answers true for every touch and reads neither pointer.
bool TorvinFunc::onTouchBeganClick(engine::Touch*, engine::Event*) {
    return true;
}
void TorvinFunc::checkClick(float) {}
void TorvinFunc::clickAni(Vec2) {}
void TorvinFunc::spriteToGrey(engine::Node*) {}
// Hands back the lower bound itself and spends no draw: 40 gives 40, and 100 or more passes
// through as well.
int TorvinFunc::getDifficultyNumByFactorNum(int f) {
    return f;
}

}  // namespace game
