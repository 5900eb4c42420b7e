// The plot layer: building the stage, the step tick, portraits, background, text and advancing.
#include "game/story/avg_layer.h"

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/log.h"
#include "game/kit/layout.h"
#include "game/kit/torvin_func.h"
#include "game/shell/game_identity.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/res_audio.h"
#include "game/shell/store_keys.h"
#include "game/shell/text_tables.h"

using engine::Vec2;

namespace game {

namespace {
// Plays a story plot as a run of numbered steps. init builds the background, dialog box, three
// portraits with names and the story text, all at opacity 0, then starts a regular tick.
// avgStepCheck stages the current gameStep again on each tick, and the flags in staged let each
// change happen once per step. Once the step's clock passes the click gate, a tap or key makes
// clickStep advance gameStep and clear the flags, so the next tick stages the new step. When the
// plot is over, endPlot calls back or changes the scene as the ending requires and removes the
// layer.
constexpr float kTickSeconds = 0.2f;
constexpr float kFadeInSeconds = 0.5f;
// Must stay below kFadeInSeconds: both fades start together on a change of picture, and the one
// that finishes last sets the final opacity.
constexpr float kFadeOutSeconds = 0.2f;
constexpr const char* kPlaceholder = "baseNull.png";
constexpr const char* kBoxPicture = "AvgLayer/tutorial_name_input_bg.png";
constexpr const char* kStoryFontEnglish = "fonts/arial-unicode-26.fnt";
constexpr float kNameFontSize = 24;
const engine::Color4B kNameOutline{40, 24, 0, 255};
constexpr float kNameOutlineWidth = 3;

void fadeIn(engine::Node* node) {
    node->runAction(engine::FadeIn::create(kFadeInSeconds));
}
}  // namespace

AvgLayer::AvgLayer(const ScreenContext& c, const PlotSteps& steps, std::function<void()> inGameEnd)
    : context(c),
      gameStep(steps.first),
      inGameEndStep(steps.inGameEndStep),
      topicEndStep(steps.topicEndStep),
      levelSelectEndStep(steps.levelSelectEndStep),
      onInGameEnd(std::move(inGameEnd)) {}

engine::Ptr<AvgLayer> AvgLayer::create(const ScreenContext& context, const PlotSteps& steps,
                                       std::function<void()> onInGameEnd) {
    engine::Ptr<AvgLayer> layer(new AvgLayer(context, steps, std::move(onInGameEnd)));
    if (!layer->init()) return nullptr;
    return layer;
}

AvgLayer::StageView AvgLayer::stage() const {
    return StageView{background,
                     dialogBox,
                     storyLabel,
                     {leftHead, leftName},
                     {middleHead, middleName},
                     {rightHead, rightName}};
}

bool AvgLayer::init() {
    setContentSize(context.director.getVisibleSize());

    addChild(engine::Ptr<TorvinFunc>(new TorvinFunc(context)));

    Store store = context.store();
    const bool english = store.isEng();
    plotFile = story::plotTextFile(english);
    // Kept as a pointer into context.texts, not a copy, so that table must outlive the layer.
    plotTexts = &context.texts.table(store, story::kPlotTable);
    topicID = store.topicID();

    addBackground();
    engine::Sprite* box = addDialogBox();
    addPortraitRow();
    addStoryText(box, english);
    // Scheduled after the nodes are built, because the tick's staging uses the portraits,
    // background and story text without null checks.
    schedule([this](float dt) { avgStepCheck(dt); }, kTickSeconds, "avgStepCheck");
    addInput();
    return true;
}

// The background waits, invisible, for a step that names one.
void AvgLayer::addBackground() {
    const engine::Size vis = context.director.getVisibleSize();
    const engine::Size win = context.director.getWinSize();
    auto bg = engine::Sprite::create(kPlaceholder);
    layout::stretchTo(bg, vis.width, vis.height);
    bg->setPosition(win.width / 2, win.height / 2);
    bg->setOpacity(0);
    bg->setGlobalZOrder(kPlotGlobalZ);
    background = bg;
    addChild(bg);
}

engine::Sprite* AvgLayer::addDialogBox() {
    const engine::Size vis = context.director.getVisibleSize();
    auto box = engine::Sprite::create(kBoxPicture);
    layout::stretchTo(box, vis.width, vis.height / 5);
    box->setAnchorPoint(Vec2(0.5f, 0));
    box->setPosition(vis.width / 2, 10);
    box->setOpacity(0);
    box->setGlobalZOrder(kPlotGlobalZ);
    dialogBox = box;
    addChild(box);
    fadeIn(box);
    return box;
}

// Portrait row: six slot widths and seven gaps across the screen, a name beside each head.
void AvgLayer::addPortraitRow() {
    const engine::Size vis = context.director.getVisibleSize();
    const engine::Size win = context.director.getWinSize();
    headSlotWidth = vis.width * 0.125f;
    const float w = headSlotWidth;
    // At width 1120 a slot is 140 and a gap (1120 − 840) / 7 = 40.
    const float gap = (vis.width - 6 * w) / 7;
    const float y = vis.height / 5 + 10;
    auto makeHead = [&](float x) {
        auto head = engine::Sprite::create(kPlaceholder);
        layout::scaleToWidth(head, w);
        head->setAnchorPoint(Vec2(0, 0));
        head->setPosition(x, y);
        head->setOpacity(0);
        head->setGlobalZOrder(kPlotGlobalZ);
        addChild(head);
        return head.get();
    };
    auto makeName = [&](const char* placeholder, float x, float anchorX) {
        auto name = engine::Label::createWithTTF(placeholder, kChineseFont, kNameFontSize);
        name->setAlignment(engine::TextHAlignment::Left);
        name->setMaxLineWidth(win.width / 2);
        name->setColor(engine::Color3B::YELLOW);
        // Yellow alone is lost over bright skies.
        name->enableOutline(kNameOutline, kNameOutlineWidth);
        name->setAnchorPoint(Vec2(anchorX, 0));
        name->setPosition(x, y);
        name->setOpacity(0);
        name->setGlobalZOrder(kPlotGlobalZ);
        addChild(name);
        return name.get();
    };
    // With those numbers the left head starts at 40 and its name at 220; the middle head starts at
    // 580 and the right one at 940, their names ending at 540 and 900 because anchor 1 makes them
    // grow leftward.
    leftHead = makeHead(gap);
    leftName = makeName("Name", leftHead->getPositionX() + w + gap, 0);
    middleHead = makeHead(leftName->getPositionX() + 2 * w + 2 * gap);
    middleName = makeName("MName", middleHead->getPositionX() - gap, 1);
    rightHead = makeHead(middleHead->getPositionX() + 2 * w + 2 * gap);
    rightName = makeName("RName", rightHead->getPositionX() - gap, 1);
    const float placeholderWidth = middleName->getContentSize().width;
    // A first value from the placeholder text; showSlot updates it with each speaker's real name.
    // The test keeps a label without width from causing a division by zero.
    nameScale = placeholderWidth > 0 ? w / placeholderWidth : 1;
}

// The story text fills the middle 90 % × 80 % of the box on screen.
void AvgLayer::addStoryText(engine::Sprite* box, bool english) {
    const engine::Size vis = context.director.getVisibleSize();
    const engine::Size win = context.director.getWinSize();
    const engine::Size boxSize = box->getContentSize();
    const float boxH = vis.height / 5;
    engine::Ptr<engine::Label> text;
    if (english) {
        text = engine::Label::createWithBMFont(kStoryFontEnglish, "storyText",
                                               engine::TextHAlignment::Left);
        // The label inherits the box's stretch, so boxSize / vis cancels it. A 560 × 100 picture
        // stretched to 1120 × 160 doubles widths; the scale 0.45 on a 1120-wide label then gives
        // 1008, or 90 %. The glyphs shrink by the same share.
        text->setScale(boxSize.width * 0.9f / vis.width, boxSize.height * 0.8f / boxH);
        text->setDimensions(vis.width, boxH);
    } else {
        text = engine::Label::createWithTTF("storyText", kChineseFont, kNameFontSize);
        text->setMaxLineWidth(win.width);
        text->setLineBreakWithoutSpace(true);
        text->setScale(boxSize.width / vis.width, boxSize.height / boxH);
        // The same area, reached through the label's dimensions instead: the scale only cancels
        // the stretch, so the glyphs keep their size and the lines wrap earlier.
        text->setDimensions(vis.width * 0.9f, boxH * 0.8f);
    }
    text->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    text->setPosition(boxSize.width / 2, boxSize.height / 2);
    text->setOpacity(0);
    text->setGlobalZOrder(kPlotGlobalZ);
    storyLabel = text;
    box->addChild(text);
}

// Every touch is the layer's; a tap, Enter or Space advances.
void AvgLayer::addInput() {
    auto touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onTouchBeganClick(t, e);
    };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);

    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::Enter || key == engine::KeyCode::Space) {
            if (textMode) clickStep();
        }
    };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void AvgLayer::avgStepCheck(float dt) {
    engine::log("avgStepCheck==%d", gameStep);
    // A step lasts for many ticks; bgmStarted keeps the music from restarting on each.
    if (gameStep == story::introductionStep(topicID) && !bgmStarted) {
        startTopicMusic();
        bgmStarted = true;
    }
    // Advanced before showText, which compares it with the click gate in this same tick.
    stepElapsedMs = story::stepClockAfter(stepElapsedMs, dt);

    for (const story::StageAction& a : story::stagingFor(gameStep)) {
        switch (a.kind) {
            case story::StageAction::ShowHead:
                showHead(a.value, a.slot);
                break;
            case story::StageAction::HideLeft:
                hideHead();
                break;
            case story::StageAction::HideRight:
                hideHeadR();
                break;
            case story::StageAction::ShowBg:
                showBg(a.value);
                break;
        }
    }

    // clickStep adds one at a time, so an end step ahead cannot be jumped over. That step shows no
    // text of its own: showText sees plotOver first and ends the plot.
    if (gameStep == levelSelectEndStep || gameStep == inGameEndStep) plotOver = true;
    showText(gameStep);
}

void AvgLayer::showText(int step) {
    if (plotOver) {
        endPlot();
        return;
    }
    textMode = true;
    if (!staged.textShown) {
        engine::log("gameStepNum==%d", step);
        storyLabel->setString(plotText(story::plotTextKey(step)));
        fadeIn(storyLabel);
        staged.textShown = true;
    }
    // Checked on ticks only, so the wait can run up to about one tick longer than the gate.
    if (stepElapsedMs > story::kClickGateMs) canClick = true;
}

void AvgLayer::endPlot() {
    engine::log("gameStep==%d", gameStep);
    // Keep this layer alive through the callbacks below, which may remove it.
    engine::Ptr<AvgLayer> keep(this);
    // Stops the tick first, so the plot cannot end a second time while a callback or scene change
    // is under way.
    unschedule("avgStepCheck");
    switch (story::plotEndAt(gameStep, inGameEndStep, topicEndStep, levelSelectEndStep)) {
        case story::PlotEnd::InGame:
            engine::log("plot in game");
            if (onInGameEnd) onInGameEnd();
            break;
        case story::PlotEnd::TopicSelect:
            GameSceneManager::goSelectTopicScene();
            break;
        case story::PlotEnd::LevelSelect:
            GameSceneManager::goLevelSelectScene();
            break;
        case story::PlotEnd::None:
            break;
    }
    // The callback may already have detached the layer; then there is no parent to remove it from.
    if (getParent()) removeFromParent();
}

// Serves the left slot. The flag holds until clickStep clears it, so repeated ticks do not restart
// the fades.
void AvgLayer::showHead(int code) {
    if (staged.leftShown) return;
    showSlot(code, leftHead, leftName, false);
    staged.leftShown = true;
}

// The left portrait shows as drawn, the middle and right ones are flipped; a position outside the
// three is ignored.
void AvgLayer::showHead(int code, ps position) {
    switch (position) {
        case psLeft:
            showHead(code);
            break;
        case psMiddle:
            if (staged.middleShown) return;
            showSlot(code, middleHead, middleName, true);
            staged.middleShown = true;
            break;
        case psRight:
            if (staged.rightShown) return;
            showSlot(code, rightHead, rightName, true);
            staged.rightShown = true;
            break;
        default:
            break;
    }
}

void AvgLayer::showSlot(int code, engine::Sprite* head, engine::Label* name, bool mirrored) {
    engine::Size vis = context.director.getVisibleSize();
    // Both fades run; the fade-in, started last, is what shows.
    fadeOut(head);
    // The new picture must be in place before scaleToWidth, because the scale depends on its
    // width.
    head->setTexture(story::portraitPicture(code));
    head->setFlippedX(mirrored);
    layout::scaleToWidth(head, vis.width / 6);
    fadeIn(head);

    name->setString(plotText(story::speakerNameKey(code)));
    fadeIn(name);
    // Measured after setString, so the width is that of the new name. The result goes to all three
    // labels, which keeps the names at one scale whichever slot speaks.
    nameScale = story::nameScaleAfter(nameScale, headSlotWidth, name->getContentSize().width);
    for (engine::Label* l : {leftName, middleName, rightName}) l->setScale(nameScale);
}

void AvgLayer::fadeOut(engine::Node* node) {
    node->runAction(engine::FadeOut::create(kFadeOutSeconds));
}

// Only starts the fades; the nodes stay in place at opacity 0, ready for a later showHead with a
// new picture.
void AvgLayer::hideHead() {
    if (staged.leftHidden) return;
    fadeOut(leftHead);
    fadeOut(leftName);
    staged.leftHidden = true;
}

void AvgLayer::hideHeadR() {
    if (staged.rightHidden) return;
    fadeOut(rightHead);
    fadeOut(rightName);
    staged.rightHidden = true;
}

void AvgLayer::showBg(int n) {
    if (staged.bgShown) return;
    engine::Size vis = context.director.getVisibleSize();
    fadeOut(background);
    background->setTexture(story::backgroundPicture(n));
    // Stretched again after the change, since pictures may differ in size and each has to fill the
    // visible area.
    layout::stretchTo(background, vis.width, vis.height);
    fadeIn(background);
    staged.bgShown = true;
}

bool AvgLayer::onTouchBeganClick(engine::Touch*, engine::Event*) {
    if (textMode) clickStep();
    // Claimed even when the step cannot advance yet; with swallowing on, the touch does not reach
    // listeners behind the layer.
    return true;
}

// Does nothing until showText opens the gate, so a burst of taps advances one step. Clearing
// staged hides nothing: it only lets the next step stage its own changes, while pictures already
// on show stay.
void AvgLayer::clickStep() {
    if (!canClick) return;
    stepElapsedMs = 0;
    ++gameStep;
    canClick = false;
    staged = {};
}

std::string AvgLayer::plotText(const std::string& key) {
    auto it = plotTexts->find(key);
    if (it != plotTexts->end()) return it->second.asString();
    // insert reports true only for a key not seen before, so a missing text is logged once however
    // often it is asked for; the caller gets an empty string.
    if (reportedKeys.insert(key).second)
        engine::log("text key \"%s\" is missing from %s", key.c_str(), plotFile.c_str());
    return {};
}

// A topic outside 1 … 5 leaves the music as it is.
void AvgLayer::startTopicMusic() {
    ResAudio* audio = ResAudio::getInstance();
    switch (topicID) {
        case 1:
            audio->bgmGameIn();
            break;
        case 2:
            audio->bgmGameElves();
            break;
        case 3:
            audio->bgmGameUndead();
            break;
        case 4:
            audio->bgmGameGod();
            break;
        case 5:
            audio->bgmGameDark();
            break;
        default:
            break;
    }
}

}  // namespace game
