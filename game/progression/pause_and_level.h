// PauseAndLevel: the pause screen pushed over a level, with the four topic skills to upgrade.
#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "engine/nodes/layer_color.h"
#include "game/kit/key_focus.h"
#include "game/shell/draw_layers.h"
#include "game/shell/screen_context.h"

namespace engine {
class Label;
class MenuItem;
}  // namespace engine

namespace game {

class TorvinFunc;

// The skill table: prices, paying resource, effect values and the pending form.
namespace skills {
constexpr int kSkillCount = 4;
constexpr int kMaxLevel = 20;
// An upgrade is stored as level + kPendingOffset until the next level start applies it.
constexpr int kPendingOffset = 10000;

// (L + 1)² × 60, the price of the level after L.
int priceOfNext(int level);
// Skill 1 is paid with resource 2 (soldiers), skills 2–4 with resource 1 (gold).
int payingResource(int skill);
// The effect value shown after the skill's text: "%d", or "%.1f" for skill 4.
std::string effectText(int skill, int level);
// The level the next level start will put in effect: the pending one once an
// upgrade is stored (in this run or an earlier one), else the one in effect;
// brought into 0 … 20 as the level scene does.
int shownLevel(int inEffect, int pending);
// Whether `held` pays `price`: at least the price, never into debt.
bool canPay(int held, int price);
}  // namespace skills

// The pause screen: a grey colour layer over the paused level, with the
// resource bar, a continue and a return button that both resume the level,
// and one row per skill (icon, level badge, price, effect, upgrade button).
// Upgrades are paid at once and stored as pending; every touch is swallowed,
// so nothing of the level below reacts.
class PauseAndLevel : public engine::LayerColor {
  public:
    // A scene holding one pause layer.
    static engine::Ptr<engine::Scene> createScene(const ScreenContext& context);
    static engine::Ptr<PauseAndLevel> create(const ScreenContext& context);
    const char* getClassName() const override { return "PauseAndLevel"; }
    void onExit() override;

    void addUI();
    void addTouch();
    void addLevel();
    void addItem(int skill);
    // The smaller of width / (width of the larger of a and c) and width / (width
    // of b), each written with the digit atlas.
    float findScaleRate(float width, int a, int b, int c, const char* atlasFile) const;
    // Upgrade button of the skill named by the sender's tag − kTagUpgrade.
    void _sprite1Callback(engine::Ref* sender);
    // Continue and return: hide the banner and resume the level below.
    void back(engine::Ref* sender);

    int getTopic() const { return topic; }
    int getSkillLevel(int skill) const;
    int getHeld(int resource) const;

    // Tags of the skill rows (each plus the skill number).
    static constexpr int kTagIcon = 765;
    static constexpr int kTagBadge = 100;
    static constexpr int kTagPrice = 778;
    static constexpr int kTagText = 10315;
    static constexpr int kTagUpgrade = layers::kTagButtonMenu;
    static constexpr int kTagReturnMenu = layers::kTagReturnMenu;
    static constexpr int kZKit = layers::kZFront;
    static constexpr int kZUpgradeMenu = layers::kZButtonMenu;

  private:
    explicit PauseAndLevel(const ScreenContext& c) : context(c) {}
    bool init();
    bool valid(int skill) const { return skill >= 1 && skill <= skills::kSkillCount; }
    void showBadgeLevel(int skill);
    void showPrice(int skill);
    void showEffect(int skill);
    void fitRowTexts();
    std::string skillText(int skill);
    void hideBanner();

    const ScreenContext context;
    int topic = 1;
    // Held amounts of resources 1 and 2 (index 0 unused).
    int held[3] = {0, 0, 0};
    TorvinFunc* kit = nullptr;
    int itemCount = skills::kSkillCount;
    float gapRatio = 2.0f;
    int maxLevel = skills::kMaxLevel;
    float rowHeight = 0;
    float rowGap = 0;
    // Per skill 1 … 4 (index 0 unused): level shown, price of the next level in
    // resource 1 and in resource 2 (0 for the resource the skill does not use).
    int levels[skills::kSkillCount + 1] = {};
    int price1[skills::kSkillCount + 1] = {};
    int price2[skills::kSkillCount + 1] = {};
    float digitScale = 1;
    // The row texts' scale before any shrinking, and per skill the x they must end before.
    float textScale = 1;
    float textRight[skills::kSkillCount + 1] = {};
    engine::Ptr<engine::EventListenerTouchOneByOne> touchListener;
    engine::Ptr<engine::EventListenerKeyboard> keyListener;
    bool bannerShown = false;
    // What the keys move between, in screen order, until handed to the kit's focus.
    std::vector<KeyFocus::Target> focusTargets;
    engine::MenuItem* resumeItem = nullptr;
    bool popRequested = false;
};

}  // namespace game
