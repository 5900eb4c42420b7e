// The pause screen: resource bar, continue and return, and the four skill rows with their upgrades.
#include "game/progression/pause_and_level.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/log.h"
#include "game/kit/key_focus.h"
#include "game/kit/kit_rules.h"
#include "game/kit/layout.h"
#include "game/kit/press.h"
#include "game/kit/torvin_func.h"
#include "game/services/add_sdk.h"
#include "game/shell/game_identity.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/res_audio.h"
#include "game/shell/store_keys.h"
#include "game/shell/text_format.h"
#include "game/shell/text_tables.h"
#include "game/snake/snake_rules.h"

namespace game {

using engine::Vec2;

namespace {

// Runs the pause screen of a snake level, where the player buys skill levels with two resources
// and then resumes the level underneath. The functions in skills turn a skill and a level into a
// price, a paying resource and an effect text, and they read the pending form back into a level.
// init loads the topic and the held amounts before it builds the rows, because the rows read the
// store under that topic. An upgrade press changes levels and held, writes both to the store and
// redraws its row. Every way to resume ends in back, which pops the scene at most once.
constexpr const char* kSkillTable = "skill.plist";
// English descriptions are sized so that twenty letters of this would fill half the screen.
constexpr const char* kReferenceText = "abcdeabcdeabcdeabcde";
// init shows the banner and hideBanner removes it under this same index, so both calls must keep
// using one value.
constexpr int kBannerIndex = 1;
const engine::Color4B kGrey{162, 162, 162, 255};

engine::Ptr<engine::Label> makeDigits(int value) {
    auto label = layout::digitLabel();
    label->setString(std::to_string(value));
    return label;
}

}  // namespace

// ---- The skill table ----------------------------------------------------------

namespace skills {

// The level is clamped first, so next runs from 1 to 21 and the product stays between 60 and
// 26460. Level 0 costs 1 × 1 × 60 = 60, level 4 costs 5 × 5 × 60 = 1500.
int priceOfNext(int level) {
    int64_t next = int64_t(std::clamp(level, 0, kMaxLevel)) + 1;
    return kit::saturate(next * next * 60);
}

// The result also serves as an index into held, so it must stay 1 or 2. A skill number out of
// range falls to resource 1.
int payingResource(int skill) {
    return skill == 1 ? 2 : 1;
}

// At level 7 the four skills read "24", "5", "21" and "17.5". An unknown skill gives an empty
// string, so a row would show its text alone.
std::string effectText(int skill, int level) {
    switch (skill) {
        case 1:
            return formatText("%d", (level + 5) * 2);
        case 2:
            // Integer division makes this value rise only at every fifth level: levels 0 to 4 give
            // 4, level 5 gives 5.
            return formatText("%d", level / 5 + 4);
        case 3:
            return formatText("%d", level * 3);
        case 4:
            return formatText("%.1f", level * 2.5);
        default:
            return {};
    }
}

// A stored 10007 means level 7 is waiting and wins over inEffect. Anything below the offset, such
// as the 0 read for an absent key, leaves inEffect to decide.
int shownLevel(int inEffect, int pending) {
    return snake::skillInRange(pending >= kPendingOffset ? pending - kPendingOffset : inEffect);
}

// Holding exactly the price is enough. A negative price is refused, since subtracting it would add
// to the amount held.
bool canPay(int held, int price) {
    return price >= 0 && held >= price;
}

}  // namespace skills

// ---- The screen -----------------------------------------------------------------

engine::Ptr<engine::Scene> PauseAndLevel::createScene(const ScreenContext& context) {
    // If the layer cannot be built the scene still comes back, only without a child, so the caller
    // gets a scene either way.
    auto scene = engine::Scene::create();
    if (auto layer = create(context)) scene->addChild(layer);
    return scene;
}

engine::Ptr<PauseAndLevel> PauseAndLevel::create(const ScreenContext& context) {
    // The pointer owns the layer before init runs, so a failed init releases it on return.
    engine::Ptr<PauseAndLevel> layer(new PauseAndLevel(context));
    if (!layer->init()) return nullptr;
    return layer;
}

bool PauseAndLevel::init() {
    Store store = context.store();
    // The topic is part of each skill's store key, so it has to be settled before addLevel reads
    // or a purchase writes one.
    topic = snake::normaliseTopic(store.topicID());
    setColor({kGrey.r, kGrey.g, kGrey.b});
    setOpacity(kGrey.a);
    // Purchases are checked against this copy, reduced in it and written back from it, without
    // reading the store again.
    held[1] = store.resource(1);
    held[2] = store.resource(2);

    auto kitNode = engine::Ptr<TorvinFunc>(new TorvinFunc(context));
    // A plain pointer is kept for calls; the child list holds the node, which must stay attached
    // as long as kit is used.
    kit = kitNode;
    addChild(kitNode, kZKit);
    kit->addMobilePopScene();

    addUI();
    addTouch();
    addLevel();
    // Resume is appended after addLevel has queued the row buttons, because it stands below the
    // rows and the keys move in screen order.
    focusTargets.push_back(KeyFocus::item(resumeItem));
    // The list is moved out here, so a target added to focusTargets later would not reach the kit.
    kit->keyFocus().setTargets(std::move(focusTargets));
    kit->showKeyHints(TorvinFunc::hintsPause);
    AddSDK::getInstance()->showAdsBanner(kBannerIndex);
    bannerShown = true;
    return true;
}

void PauseAndLevel::onExit() {
    // Left by a jump to another screen as well as by a resume: no banner stays up.
    hideBanner();
    engine::LayerColor::onExit();
}

// On a resume this runs twice, first from back and then from onExit. The flag turns the second
// call into a no-op.
void PauseAndLevel::hideBanner() {
    if (!bannerShown) return;
    bannerShown = false;
    AddSDK::getInstance()->hideAdsBanner(kBannerIndex);
}

void PauseAndLevel::addUI() {
    engine::Size vis = context.director.getVisibleSize();
    kit->showScoreWithUserDefault(2, vis.height * 0.9f, kGameSnake, 1, 1, 1, TorvinFunc::sideMiddle,
                                  false, false, "eatSnakeImg/res");
    // The local copy lets the scheduled function capture the kit alone instead of this layer. The
    // schedule sits on the kit too, so the two share one lifetime.
    TorvinFunc* k = kit;
    kit->schedule([k](float dt) { k->refreshSavedData_ShowScoreWithUserDefault(dt); }, 5.5f,
                  "refreshSavedData_ShowScoreWithUserDefault");

    auto bar = engine::Sprite::create("GameHelp/title_bg_1.png");
    layout::scaleToWidth(bar, vis.width);
    bar->setAnchorPoint(Vec2(0.5f, 1));
    bar->setPosition(vis.width / 2, vis.height);
    addChild(bar);
    // Content size ignores scaling, so the drawn height needs the factor: a bar 100 units tall at
    // scale 1.5 covers 150, and the title then gets 75.
    float barHeight = bar->getContentSize().height * bar->getScaleY();
    // Each language its own title; the one picture once carried both words.
    auto title = engine::Sprite::create(context.store().isEng() ? "skillLevel/levelUpE.png"
                                                                : "skillLevel/levelUp.png");
    layout::scaleToHeight(title, barHeight / 2);
    title->setAnchorPoint(Vec2(0.5f, 1));
    title->setPosition(vis.width / 2, vis.height);
    addChild(title);

    bool english = context.store().isEng();
    const char* normal =
        english ? "menuButton/continuelastgameen.png" : "menuButton/continuelastgamecn.png";
    const char* pressed =
        english ? "menuButton/continuelastgameen_prs.png" : "menuButton/continuelastgamecn_prs.png";
    const char* disabled =
        english ? "menuButton/continuelastgameen_in" : "menuButton/continuelastgamecn_in";
    auto resume = engine::MenuItemImage::create(normal, pressed, disabled,
                                                [this](engine::Ref* sender) { back(sender); });
    resume->setPosition(vis.width * 0.5f, vis.height / 12);
    layout::scaleToWidth(resume, vis.width / 3);
    // Cascading passes the item's opacity on to its state pictures; without it the half opacity
    // set next would not reach them.
    resume->setCascadeOpacityEnabled(true);
    resume->setOpacity(128);
    auto resumeMenu = engine::Menu::create({resume.get()});
    // With the menu at the origin, item positions are plain layer coordinates. The other menus
    // here rely on the same.
    resumeMenu->setPosition(0, 0);
    addChild(resumeMenu);

    auto ret = press::makeReturnButton(vis, [this] { back(nullptr); });
    auto returnMenu = engine::Menu::create({ret.get()});
    returnMenu->setPosition(0, 0);
    addChild(returnMenu, 1, kTagReturnMenu);

    // The desktop's options, in the corner the level's pause button had.
    auto options = engine::MenuItemImage::create("menuButton/options.png",
                                                 "menuButton/options_prs.png", [](engine::Ref*) {
                                                     ResAudio::getInstance()->effTouch();
                                                     GameSceneManager::goOptionsScene();
                                                 });
    // The button is a tenth of the width and its centre lies a twentieth from the edge, so it ends
    // flush: at width 720 it is 72 wide, centred on 684.
    layout::scaleToWidth(options, vis.width / 10);
    options->setPosition(vis.width - vis.width / 20, vis.height - vis.width / 20);
    options->setCascadeOpacityEnabled(true);
    options->setOpacity(160);
    auto optionsMenu = engine::Menu::create({options.get()});
    optionsMenu->setPosition(0, 0);
    addChild(optionsMenu, 1);
    // Return and options go to the front because they stand at the top of the screen, ahead of the
    // rows and resume that are added later.
    focusTargets.insert(focusTargets.begin(), {KeyFocus::item(ret), KeyFocus::item(options)});
    resumeItem = resume;
}

void PauseAndLevel::addTouch() {
    // The buttons, drawn in front, are asked first; whatever they leave stops here.
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    // Returning true claims the touch, which is what lets the swallowing above keep it from the
    // level below.
    touchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener,
                                                                                  this);

    // Enter and Space press continue; the back keys resume as well (with the kit's pop).
    keyListener = engine::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        // With the focus up, Enter and Space press the focused button instead.
        const bool confirm = key == engine::KeyCode::Enter || key == engine::KeyCode::Space;
        // Only the confirm keys give way to the focus. The back keys still resume while it is up.
        if (confirm && kit->keyFocus().isShown()) return;
        switch (key) {
            case engine::KeyCode::Enter:
            case engine::KeyCode::Space:
            case engine::KeyCode::Back:
            case engine::KeyCode::Escape:
            case engine::KeyCode::Backspace:
                back(nullptr);
                break;
            default:
                break;
        }
    };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener,
                                                                                  this);
}

// The number with more digits decides the scale. For 99999, 999 and 1000 the lengths compared are
// 5 and 3, so the result is width divided by five digit cells.
float PauseAndLevel::findScaleRate(float width, int a, int b, int c, const char*) const {
    float wide = float(kit::decimalLength(std::max(a, c)) * layout::kDigitCellWidth);
    float other = float(kit::decimalLength(b) * layout::kDigitCellWidth);
    // Guards the divisions below against a zero width.
    if (wide <= 0 || other <= 0) return 1;
    return std::min(width / wide, width / other);
}

void PauseAndLevel::addLevel() {
    engine::Size win = context.director.getWinSize();
    engine::Size vis = context.director.getVisibleSize();
    // Room for five digits is enough for the prices that are shown: the dearest is 24000, for
    // going from level 19 to 20.
    digitScale = findScaleRate(win.width * 0.3f, 99999, 999, 1000, layout::kDigitStrip);

    auto panel = engine::Sprite::create("levelSelect/msg_bg3.png");
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(0, vis.height / 6);
    layout::stretchTo(panel, vis.width, vis.height * 2 / 3);
    addChild(panel);

    // The rows and the gaps around them fill two thirds of the height. With 4 rows, 5 gaps and a
    // ratio of 2 the divisor is 4 + 2.5 = 6.5, so a height of 975 gives rows of 100 and gaps of
    // 50.
    rowHeight = (win.height * 2 / 3) / (float(itemCount) + float(itemCount + 1) / gapRatio);
    rowGap = rowHeight / gapRatio;
    for (int i = 1; i <= itemCount; ++i) addItem(i);
}

void PauseAndLevel::addItem(int i) {
    if (!valid(i)) return;
    engine::Size win = context.director.getWinSize();
    const float H = rowHeight, gap = rowGap;
    // Rows are counted down from five sixths of the height, one gap first. At height 975 the
    // centres are 712.5, 562.5, 412.5 and 262.5, which leaves one gap under the last row.
    const float y = win.height * 5 / 6 - float(i - 1) * (H + gap) - gap - H / 2;
    Store store = context.store();

    auto icon = engine::Sprite::create(formatText("skillLevel/skill_%d.png", i));
    layout::stretchTo(icon, H, H);
    icon->setPosition(win.width / 6, y);
    addChild(icon, 1, kTagIcon + i);

    // The badge is a child of the icon, so it is placed in the icon's unscaled units and takes on
    // the icon's stretch.
    engine::Size is = icon->getContentSize();
    auto badge = engine::Sprite::create("levelSelect/stageBg.png");
    badge->setAnchorPoint(Vec2(0, 1));
    badge->setPosition(0, is.height);
    layout::scaleToWidth(badge, is.width / 4);
    icon->addChild(badge, 0, kTagBadge + i);

    // An absent pending key means no upgrade waits: the level in effect shows.
    levels[i] = skills::shownLevel(store.getInt(keys::skillLevel(kGameSnake, topic, i), 0),
                                   store.getInt(keys::skillLevelTemp(kGameSnake, topic, i), 0));
    showBadgeLevel(i);

    const float iconX = icon->getPositionX();
    auto resIcon = engine::Sprite::create(skills::payingResource(i) == 2 ? "eatSnakeImg/res2.png"
                                                                         : "eatSnakeImg/res1.png");
    layout::stretchTo(resIcon, H / 2, H / 2);
    resIcon->setAnchorPoint(Vec2(0, 0));
    // The anchor is the lower left corner, so the resource icon fills the upper half of the row
    // and the effect text has the lower half.
    resIcon->setPosition(iconX + 0.75f * H, y);
    addChild(resIcon);

    // The 0 is a placeholder. showPrice finds the label by its tag, so the label must be attached
    // before that call.
    auto price = makeDigits(0);
    price->setAnchorPoint(Vec2(0, 0.5f));
    price->setPosition(resIcon->getPositionX() + 0.75f * H, y + H / 4);
    price->setScale(digitScale);
    addChild(price, 0, kTagPrice + i);
    showPrice(i);

    engine::Ptr<engine::Label> text;
    engine::Size vis = context.director.getVisibleSize();
    if (store.isEng()) {
        text = engine::Label::createWithBMFont(kEnglishFont, "", engine::TextHAlignment::Left);
        auto reference = engine::Label::createWithBMFont(kEnglishFont, kReferenceText);
        float rw = reference->getContentSize().width;
        // A reference 500 wide on a screen 720 wide gives 360 / 500 = 0.72. Without an English
        // text textScale keeps its initial 1.
        if (rw > 0) textScale = vis.width / 2 / rw;
        text->setScale(textScale);
    } else {
        text = engine::Label::createWithTTF("", kChineseFont, 20);
        text->setMaxLineWidth(win.width);
        text->setLineBreakWithoutSpace(true);
    }
    text->setAnchorPoint(Vec2(0, 0.5f));
    text->setPosition(iconX + 0.75f * H, y - H / 4);
    addChild(text, 0, kTagText + i);

    auto button =
        engine::MenuItemImage::create("skillLevel/btn_jp_1_0.png", "menuButton/btn_jp_1_1.png",
                                      [this](engine::Ref* sender) { _sprite1Callback(sender); });
    layout::scaleToHeight(button, 0.8f * H);
    button->setPosition(win.width * 5 / 6, y);
    button->setCascadeOpacityEnabled(true);
    button->setOpacity(200);
    // The tag carries the skill number to _sprite1Callback, which serves all the rows.
    button->setTag(kTagUpgrade + i);
    focusTargets.push_back(KeyFocus::item(button));
    auto menu = engine::Menu::create({button.get()});
    menu->setPosition(0, 0);
    addChild(menu, kZUpgradeMenu);
    // The text may reach as far as a small gap before the button.
    textRight[i] = button->getBoundingBox().getMinX() - 0.1f * H;
    // Comes last because fitRowTexts needs the label in place and textRight filled. Rows not built
    // yet have no label and are skipped, so the last row's call settles the common size.
    showEffect(i);
}

// The badge shows the level, or the max picture once the skill is at the top.
void PauseAndLevel::showBadgeLevel(int i) {
    auto* icon = getChildByTag(kTagIcon + i);
    auto* badge = icon ? icon->getChildByTag(kTagBadge + i) : nullptr;
    if (!badge) return;
    while (engine::Node* old = badge->getChildByTag(i)) badge->removeChild(old, true);
    engine::Ptr<engine::Node> mark;
    if (levels[i] >= maxLevel)
        mark = engine::Sprite::create("Num/max.png");
    else
        mark = makeDigits(levels[i]);
    engine::Size bs = badge->getContentSize();
    mark->setAnchorPoint(Vec2(0.5f, 0.5f));
    mark->setPosition(bs.width / 2, bs.height / 2);
    layout::fitInside(mark, engine::Size(bs.width * 0.8f, bs.height * 0.8f));
    // The mark is tagged with the skill number so that the next call can find and remove it before
    // adding a new one.
    badge->addChild(mark, 0, i);
}

// One of the two price slots is set to 0 according to payingResource, and _sprite1Callback picks
// its slot by the same function, so both must agree.
void PauseAndLevel::showPrice(int i) {
    int price = skills::priceOfNext(levels[i]);
    price1[i] = skills::payingResource(i) == 1 ? price : 0;
    price2[i] = skills::payingResource(i) == 2 ? price : 0;
    auto* label = dynamic_cast<engine::Label*>(getChildByTag(kTagPrice + i));
    if (!label) return;
    label->setString(std::to_string(price));
    label->setScale(digitScale);
    // At the top level there is nothing left to buy. A price is still computed, but the label is
    // hidden and the button refuses before it looks at the price.
    label->setVisible(levels[i] < maxLevel);
}

// A text the table lacks leaves just the value.
std::string PauseAndLevel::skillText(int i) {
    return context.texts.text(context.store(), kSkillTable, formatText("skill_%d", i));
}

// Skill 1 at level 3 shows its text followed by "16 » 18". The new string may be longer or
// shorter, so all the rows are fitted again.
void PauseAndLevel::showEffect(int i) {
    auto* label = dynamic_cast<engine::Label*>(getChildByTag(kTagText + i));
    if (!label) return;
    label->setString(
        skillText(i) + skills::effectText(i, levels[i]) +
        (levels[i] < maxLevel ? " \u00bb " + skills::effectText(i, levels[i] + 1) : std::string()));
    fitRowTexts();
}

// The longest row shrinks to stay clear of its button, rather than wrap under the price; the
// others take the same size so the rows read alike.
void PauseAndLevel::fitRowTexts() {
    // Starting from the unshrunk scale lets the rows grow back when a long text gets shorter.
    float scale = textScale;
    std::vector<engine::Label*> rows;
    for (int i = 1; i <= skills::kSkillCount; ++i) {
        auto* label = dynamic_cast<engine::Label*>(getChildByTag(kTagText + i));
        if (!label) continue;
        rows.push_back(label);
        const float width = label->getContentSize().width * textScale;
        const float room = textRight[i] - label->getPositionX();
        // With textScale 0.8, a drawn width of 400 and room for 300, the scale falls to 0.6. Room
        // of zero or less is ignored, as it would give a scale that is zero or negative.
        if (width > room && room > 0) scale = std::min(scale, textScale * room / width);
    }
    // A second pass is needed because the smallest scale is known only once every row has been
    // measured.
    for (auto* label : rows) label->setScale(scale);
}

void PauseAndLevel::_sprite1Callback(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    int i = button->getTag() - kTagUpgrade;
    if (!valid(i)) return;
    Vec2 at = button->getPosition();
    // The top level is tested before the price, so a finished skill says so even when the player
    // could not pay.
    if (levels[i] >= maxLevel) {
        kit->showTip("LevelMax", rowHeight * 0.8f * 1.2f, at);
        return;
    }
    // The amounts held since the screen was built pay (nothing else spends
    // them while the level is paused); a payment never takes one below zero.
    Store store = context.store();
    const int r = skills::payingResource(i);
    const int price = r == 1 ? price1[i] : price2[i];
    // From level 2 the price is 540: 540 held buys the upgrade, 539 brings the tip and changes
    // nothing.
    if (!skills::canPay(held[r], price)) {
        kit->showTip("ResNotEnough", rowHeight * 0.8f * 1.8f, at);
        return;
    }
    levels[i] += 1;
    // Going from 6 to 7 stores 10007 under the pending key. The key of the level in effect is left
    // alone until a level start applies the upgrade.
    store.setInt(keys::skillLevelTemp(kGameSnake, topic, i), levels[i] + skills::kPendingOffset);
    held[r] = kit::saturatingSub(held[r], price);
    store.setInt(keys::res(r, kGameSnake), held[r]);
    // Flushed after both writes, so the new level and the reduced amount are saved together.
    store.flush();
    // The bar reads and shows the new amount now, not at its next refresh.
    kit->refreshSavedData_ShowScoreWithUserDefault(0);
    engine::log("skill %d of topic %d upgraded to %d", i, topic, levels[i]);

    showBadgeLevel(i);
    showEffect(i);
    showPrice(i);
}

void PauseAndLevel::back(engine::Ref*) {
    // Runs ahead of the check below, so the banner goes even when the pop is refused.
    hideBanner();
    // One resume per screen, and never a pop of the level itself.
    if (popRequested || context.director.getSceneStackSize() < 2) return;
    // Set before the pop, so another press or key that arrives while the scene is still up finds
    // it and does nothing.
    popRequested = true;
    context.director.popScene();
}

// A skill outside 1 to 4 reads as level 0 rather than indexing past the array.
int PauseAndLevel::getSkillLevel(int skill) const {
    return valid(skill) ? levels[skill] : 0;
}

int PauseAndLevel::getHeld(int resource) const {
    return resource == 1 || resource == 2 ? held[resource] : 0;
}

}  // namespace game
