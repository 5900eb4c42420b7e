// SelectTopic: builds the topic row and panel, answers topic touches, unseals and starts a topic.
#include "game/progression/select_topic.h"

#include <algorithm>

#include "engine/actions/actions.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/log.h"
#include "game/kit/key_focus.h"
#include "game/kit/layout.h"
#include "game/kit/press.h"
#include "game/kit/torvin_func.h"
#include "game/progression/progression_rules.h"
#include "game/shell/game_identity.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/res_audio.h"
#include "game/shell/store_keys.h"
#include "game/shell/text_tables.h"
#include "game/story/avg_layer.h"

using engine::Ptr;
using engine::Vec2;

namespace game {

namespace {
// Lets the player choose a topic from a row of cards, shows its details on a panel, and starts it
// by offering to unseal it, playing its story or opening the level atlas. currentTopic ties the
// parts together: chooseTopic sets and stores it, then refreshes the marker, the panel and the
// portrait. Unsealing takes two steps, since start only opens a notice and checkSecondNotice later
// looks for the accepted answer. init must count from zeroed totals and lay out the kit's table
// before anything is placed by its cells. Once leaving is set, start and return no longer respond.
constexpr const char* kTable = "TopicSelect.plist";
constexpr float kFontSize = 18;
constexpr int kZReturnMenu = 1;
constexpr int kZPanel = 1;
constexpr int kZStartMenu = 1;
constexpr int kZStrip = -1;
constexpr int kZLongText = 99;
// The cards belong to the kit's node, so the lock and check marks are ordered globally instead of
// relying on their place in the tree.
constexpr float kMarksGlobalZ = 9;
// Row captions and values stand 4 % of the panel's height tall.
constexpr float kRowHeight = 0.04f;

}  // namespace

Ptr<engine::Scene> SelectTopic::createScene(const ScreenContext& context) {
    auto scene = engine::Scene::create();
    // A layer that fails to build is left out and the scene is returned empty.
    if (auto layer = create(context)) scene->addChild(layer);
    return scene;
}

Ptr<SelectTopic> SelectTopic::create(const ScreenContext& context) {
    // Owned before init is called, so a failure there frees the layer.
    Ptr<SelectTopic> layer(new SelectTopic(context));
    if (!layer->init()) return nullptr;
    return layer;
}

engine::Size SelectTopic::visibleSize() const {
    return context.director.getVisibleSize();
}

bool SelectTopic::init() {
    if (engine::AudioEngine* audio = context.director.getAudioEngine())
        audio->stopBackgroundMusic();
    const engine::Size vis = visibleSize();

    auto kitNode = Ptr<TorvinFunc>(new TorvinFunc(context));
    kit = kitNode;
    addChild(kitNode, kZKit);

    Store store = context.store();
    currentTopic = progression::topicInRange(store.topicID());
    // Written before the locks are made and the panel is filled, because both ask the store
    // whether a topic is sealed.
    store.setBool(keys::topicSealed(1), false);

    // addLevelComLab only increments, and it runs inside addUI, so the totals have to be cleared
    // first.
    finishedCount.fill(0);
    addUI();

    kit->showScoreWithUserDefault(2, vis.height * 0.9f, kGameSnake, currentTopic, 1, 1,
                                  TorvinFunc::sideMiddle, false, true, "ChargeMoney/money_base");
    // Lays out the row of cards. The locks, the marker, the touch test and the focus areas all
    // read their places from the table made here.
    kit->tableW(kTopicCount, vis.width * 4 / 5 - 20, 0.1f, Vec2(10, vis.width / 5 * 0.5f),
                "eatSnakeImg/topic");
    TorvinFunc* k = kit;
    kit->schedule([k](float dt) { k->refreshSavedData_ShowScoreWithUserDefault(dt); }, 5.5f,
                  "refreshSavedData_ShowScoreWithUserDefault");

    const TorvinFunc::TableGeometry table = kit->table();
    const float cellW = table.cellW;
    for (int t = 1; t <= kTopicCount; ++t) {
        auto lock = engine::Sprite::create("SelectTopic/card_bg_lock.png");
        // Every topic gets a lock, merely hidden when it is open, so that unsealing only has to
        // switch visibility.
        lock->setVisible(store.isTopicSealed(t));
        layout::scaleToWidth(lock, cellW / 3);
        lock->setAnchorPoint(Vec2(1, 0));
        // The cell position is the card's centre. With the anchor at the lower right, the lock
        // fills the right end of the upper half and leaves the lower corner to the check mark.
        lock->setPosition(table.cells[t].x + cellW * 0.5f, table.cells[t].y);
        lock->setGlobalZOrder(kMarksGlobalZ);
        addChild(lock, kTagLockBase, kTagLockBase + t);
    }

    auto mark = engine::Sprite::create("SelectTopic/ico_checked.png");
    layout::scaleToWidth(mark, cellW / 3);
    mark->setAnchorPoint(Vec2(1, 0));
    mark->setGlobalZOrder(kMarksGlobalZ);
    addChild(mark);
    marker = mark;
    // Needs marker to be assigned and the table to be laid out.
    placeMarker();

    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onTouchBeganTheme(t, e);
    };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) {
        onTouchEndedTheme(t, e);
    };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener,
                                                                                  this);
    addKeys();
    // Comes after addUI, which sets backItem and startItem, and after the table, which gives the
    // card places.
    listFocusTargets();
    return true;
}

void SelectTopic::listFocusTargets() {
    // Screen order: the way back, the cards from the left, start.
    std::vector<KeyFocus::Target> targets{KeyFocus::item(backItem)};
    const TorvinFunc::TableGeometry table = kit->table();
    const float cellW = table.cellW;
    for (int t = 1; t <= kTopicCount; ++t) {
        // The card's place, for the glow (the card itself is the kit's).
        auto area = engine::Node::create();
        area->setContentSize(engine::Size(cellW, cellW));
        area->setAnchorPoint(Vec2(0.5f, 0.5f));
        area->setPosition(table.cells[t]);
        addChild(area);
        // The topic is captured by value, so each target keeps its own number. Keys and touches
        // end in the same chooseTopic.
        targets.push_back(KeyFocus::Target{area, [this, t] { chooseTopic(t); }, nullptr});
    }
    targets.push_back(KeyFocus::item(startItem));
    kit->keyFocus().setTargets(std::move(targets));
}

// Enter and Space press start; the back key returns as the return button does.
void SelectTopic::addKeys() {
    keyListener = engine::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        const bool confirm = key == engine::KeyCode::Enter || key == engine::KeyCode::Space;
        if (confirm && kit->keyFocus().isShown()) return;  // the focused card or button takes it
        if (confirm) start();
        // The back keys are not held up by the focus, since the early return above concerns only
        // the confirm keys.
        if (key == engine::KeyCode::Escape || key == engine::KeyCode::Back) menuReturnCallback();
    };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener,
                                                                                  this);
}

// For a card centred on (100, 80) with cells 60 wide, the mark goes to (130, 50). Its anchor is
// its own lower right corner, so it sits inside the card.
void SelectTopic::placeMarker() {
    const TorvinFunc::TableGeometry table = kit->table();
    const float cellW = table.cellW;
    const Vec2 c = table.cells[currentTopic];
    marker->setPosition(c.x + cellW * 0.5f, c.y - cellW * 0.5f);
}

std::string SelectTopic::text(const std::string& key) {
    return context.texts.text(context.store(), kTable, key);
}

void SelectTopic::addUI() {
    const engine::Size vis = visibleSize();

    auto back = press::makeReturnButton(vis, [this] { menuReturnCallback(); });
    backItem = back;
    auto backMenu = engine::Menu::create({back.get()});
    backMenu->setPosition(0, 0);
    // menuReturnCallback looks this menu up by its tag to play the press on its button.
    addChild(backMenu, kZReturnMenu, kTagReturnMenu);

    auto bar = engine::Sprite::create("GameHelp/title_bg_1.png");
    layout::scaleToWidth(bar, vis.width);
    bar->setAnchorPoint(Vec2(0.5f, 1));
    bar->setPosition(vis.width / 2, vis.height);
    addChild(bar);
    // The title is a child of the bar, so it is sized in the bar's unscaled units and grows with
    // the bar. The finger hangs on the title in the same way.
    const engine::Size barSize = bar->getContentSize();
    auto title = engine::Sprite::create("SelectTopic/title2.png");
    layout::scaleToHeight(title, barSize.height / 2);
    title->setPosition(barSize.width / 2, barSize.height / 2);
    bar->addChild(title);
    const engine::Size titleSize = title->getContentSize();
    auto finger = engine::Sprite::create("SelectTopic/finger_point.png");
    layout::scaleToHeight(finger, titleSize.height / 2);
    finger->setPosition(titleSize.width * 0.75f, titleSize.height / 2);
    title->addChild(finger);

    auto board = engine::Sprite::create("levelSelect/SkillBackground.png");
    board->setPosition(vis.width / 2, vis.height / 2);
    // The panel is stretched by different factors across and down. The label code repeats the
    // width minus 20 and the 1.4 to work back from that stretch, so these numbers must change
    // together.
    layout::stretchTo(board, vis.width - 20, (vis.width - 20) * 1.4f);
    // addPanelLabel, fitRowLabel, addLabels and placeValues fetch the panel by this tag, and most
    // of them use it without a check, so it must exist before addLabels runs.
    addChild(board, kZPanel, kTagPanel);
    const engine::Size ps = board->getContentSize();
    auto frame = engine::Sprite::create("SelectTopic/cz_bg.png");
    frame->setAnchorPoint(Vec2(0, 1));
    frame->setPosition(ps.width / 20, ps.height - ps.width / 20);
    layout::stretchTo(frame, ps.width / 2.5f, ps.height / 2.5f);
    board->addChild(frame);
    const engine::Size fs = frame->getContentSize();
    auto race = engine::Sprite::create(progression::racePortrait(currentTopic));
    race->setPosition(fs.width / 2, fs.height / 2);
    layout::stretchTo(race, fs.width * 0.95f, fs.height * 0.95f);
    frame->addChild(race, 0, kTagPortrait);
    portrait = race;

    addLabels();

    auto start =
        engine::MenuItemImage::create("menuButton/btz_1008.png", "menuButton/btz_1008_press.png",
                                      [this](engine::Ref*) { this->start(); });
    start->setAnchorPoint(Vec2(0.5f, 0.5f));
    layout::scaleToWidth(start, vis.width / 5);
    // The button is a fifth of the width and its centre lies a tenth from the right and the
    // bottom, so it ends flush with the right edge.
    start->setPosition(vis.width - vis.width / 10, vis.width / 10);
    startItem = start;
    auto startMenu = engine::Menu::create({start.get()});
    startMenu->setPosition(0, 0);
    addChild(startMenu, kZStartMenu);

    auto strip = engine::Sprite::create("SelectTopic/bottom_skill_unselected_bg.png");
    strip->setAnchorPoint(Vec2(0, 0));
    strip->setPosition(5, 0);
    layout::stretchTo(strip, vis.width * 4 / 5 - 20, vis.width / 5);
    addChild(strip, kZStrip);
}

// Long texts get a fixed box that wraps; the others are single lines in the bitmap or the system
// font. The panel owns the label, and the pointer returned is only borrowed.
engine::Label* SelectTopic::addPanelLabel(const std::string& value, bool longText,
                                          bool bitmapFont) {
    auto* board = static_cast<engine::Sprite*>(getChildByTag(kTagPanel));
    Ptr<engine::Label> label;
    if (longText) {
        const float visW = visibleSize().width;
        // At a visible width of 720 the box is 620 wide and 140 tall. Both are screen units, which
        // is why addLabels later undoes the panel's stretch on these labels.
        label = engine::Label::createWithTTF(value, kChineseFont, kFontSize,
                                             engine::Size(visW - 100, (visW - 20) * 0.2f));
        // Chinese text has no spaces between words, so line breaks must be allowed anywhere.
        if (!context.store().isEng()) label->setLineBreakWithoutSpace(true);
    } else if (bitmapFont) {
        label = engine::Label::createWithBMFont(kEnglishFont, value);
    } else {
        label = engine::Label::createWithTTF(value, kChineseFont, kFontSize);
    }
    // Positions mean the upper left corner, so a caption and its value given the same y line up
    // along their tops.
    label->setAnchorPoint(Vec2(0, 1));
    board->addChild(label, longText ? kZLongText : 1);
    return label.get();
}

// A row label stands kRowHeight of the panel tall on screen, its width in
// proportion, squeezed across only when the row would run past the panel.
void SelectTopic::fitRowLabel(engine::Label* label, float maxWidth) {
    const float visW = visibleSize().width;
    const engine::Size ps = getChildByTag(kTagPanel)->getContentSize();
    const float h = label->getContentSize().height;
    const float w = label->getContentSize().width;
    // An empty label may have no height, and the scale then stays 1 instead of dividing by zero.
    const float k = h > 0 ? kRowHeight * (visW - 20) * 1.4f / h : 1;
    // Cancels the panel's stretch across. With a panel picture 350 wide drawn 700 wide, the factor
    // is 350 / 700 = 0.5.
    float sx = k * ps.width / (visW - 20);
    // maxWidth is in the panel's own units, and 0 or less means no limit. A text 400 wide at scale
    // 0.5 takes 200; if only 150 is allowed, the scale becomes 150 / 400 = 0.375.
    if (maxWidth > 0 && w * sx > maxWidth) sx = maxWidth / w;
    label->setScale(sx, k * ps.height / (visW - 20));
}

void SelectTopic::addLabels() {
    // Has to come before topicInfoUpdate at the end, which prints the totals counted here.
    addLevelComLab();
    auto* board = getChildByTag(kTagPanel);
    const engine::Size ps = board->getContentSize();
    const float visW = visibleSize().width;
    const bool english = context.store().isEng();
    const char* captionKeys[] = {"topicLabel", "topicSkill", "topicLevel", "topicReward"};
    for (int i = 1; i <= 4; ++i) {
        engine::Label* caption = addPanelLabel(text(captionKeys[i - 1]), false, english);
        fitRowLabel(caption, 0);
        // The four captions start at 90, 80, 70 and 60 percent of the panel's height, with their
        // left edge at the middle.
        caption->setPosition(ps.width * 0.5f, ps.height * (1.0f - 0.1f * float(i)));
        captions[i] = caption;
        // Created empty and without a position; topicInfoUpdate fills the values and placeValues
        // sets them beside their captions.
        valueLabels[i] = addPanelLabel("", false, english);
    }
    valueLabels[4]->setTag(kTagRewardValue);

    // The two long texts share one frame under the portrait, a badge in its corner.
    auto frame = engine::Sprite::create("levelSelect/bg_info.png");
    frame->setAnchorPoint(Vec2(0.5f, 0));
    frame->setPosition(ps.width / 2, ps.height * 0.03f);
    layout::stretchTo(frame, ps.width * 0.94f, ps.height * 0.5f);
    board->addChild(frame);
    auto badge = engine::Sprite::create("SelectTopic/7422.png");
    badge->setAnchorPoint(Vec2(1, 0));
    badge->setPosition(ps.width * 0.96f, ps.height * 0.04f);
    layout::stretchTo(badge, ps.width * 0.16f, ps.width * 0.16f * ps.width / ps.height * 1.4f);
    badge->setOpacity(110);
    board->addChild(badge);

    for (int i = 5; i <= 6; ++i) {
        engine::Label* label = addPanelLabel("", true, false);
        // Natural size on screen: the panel's scale is undone in both directions.
        label->setScale(ps.width / (visW - 20), ps.height / ((visW - 20) * 1.4f));
        // Each box is a seventh of the panel tall, so the first runs from 49 down to about 35
        // percent and stays clear of the second, which starts at 26.
        label->setPosition(ps.width * 0.08f, ps.height * (i == 5 ? 0.49f : 0.26f));
        valueLabels[i] = label;
    }
    topicInfoUpdate();
}

// Goes through all 48 levels of each topic, turning a level number into stage and place because
// the store is asked in that form. The totals feed the progress text, and start uses them to tell
// a new topic from one already begun.
void SelectTopic::addLevelComLab() {
    Store store = context.store();
    for (int t = 1; t <= kTopicCount; ++t) {
        for (int i = 1; i <= progression::kLevelsPerTopic; ++i) {
            if (store.isLevelFinished(t, stageOfLevel(i), levelInStage(i))) ++finishedCount[t];
        }
    }
}

// Each value stands right of its caption and is squeezed to end inside the panel.
void SelectTopic::placeValues() {
    const engine::Size ps = getChildByTag(kTagPanel)->getContentSize();
    // Ten units on screen between caption and value, as on the level panel.
    const float gap = ps.width * 10 / (visibleSize().width - 20);
    for (int i = 1; i <= 4; ++i) {
        engine::Label* caption = captions[i];
        engine::Label* value = valueLabels[i];
        // Uses the drawn width, so the captions must already be scaled when this runs.
        const float x = caption->getPositionX() + layout::drawnSize(caption).width + gap;
        value->setPosition(x, caption->getPositionY());
        // The value may reach 96 percent of the panel's width. The floor of 1 matters because
        // fitRowLabel takes 0 or less as no limit.
        fitRowLabel(value, std::max(ps.width * 0.96f - x, 1.0f));
    }
}

// Reads the sealed state from the store each time, so it must be called again whenever the topic
// or its seal changes.
void SelectTopic::topicInfoUpdate() {
    Store store = context.store();
    const int t = currentTopic;
    const progression::TopicValueKeys k = progression::topicValueKeys(t);
    if (store.isTopicSealed(t)) {
        valueLabels[1]->setString(progression::kHidden);
        valueLabels[2]->setString(progression::kHidden);
        valueLabels[3]->setString(progression::kNoProgress);
        valueLabels[4]->setString(text(k.reward));
        valueLabels[5]->setString(progression::kHidden);
        valueLabels[6]->setString(progression::kHidden);
    } else {
        valueLabels[1]->setString(text(k.race));
        valueLabels[2]->setString(text(k.raceSkill));
        // The total was counted when the screen was built; 12 levels won read "12/48".
        valueLabels[3]->setString(progression::progressText(finishedCount[t]));
        valueLabels[4]->setString(text(k.reward));
        valueLabels[5]->setString(text(k.detail));
        valueLabels[6]->setString(text(k.skillDetail));
    }
    // The new strings have new widths, so the values are placed and squeezed again after they are
    // set.
    placeValues();
}

bool SelectTopic::onTouchBeganTheme(engine::Touch* touch, engine::Event*) {
    Store store = context.store();
    // Taken from the store again, so a touch that hits no card keeps the stored topic.
    currentTopic = progression::topicInRange(store.topicID());
    const Vec2 p = touch->getLocation();
    const TorvinFunc::TableGeometry table = kit->table();
    const float cellW = table.cellW;
    if (std::abs(p.y - table.origin.y) <= cellW / 2) {
        for (int t = 1; t <= kTopicCount; ++t) {
            // A card reaches half a cell to each side of its centre: for centre 100 and cells 60
            // wide, x from 70 to 130 hits it.
            if (std::abs(p.x - table.cells[t].x) > cellW / 2) continue;
            chooseTopic(t);
        }
    }
    // Also runs when no card was hit, which writes a stored topic that was out of range back as a
    // valid one.
    store.setInt(keys::kTopicID, currentTopic);
    // The touch is claimed wherever it lands, and the listener swallows it, so nothing further
    // behind reacts.
    return true;
}

void SelectTopic::chooseTopic(int t) {
    // A confirmation already paid is applied to the topic it was for
    // before the choice moves on, and a notice still open is closed, so
    // that no answer lands on another topic.
    checkSecondNotice(0);
    if (kit->notice().open) kit->noItem();
    currentTopic = t;
    placeMarker();
    topicInfoUpdate();
    ResAudio::getInstance()->effTouch();
    portrait->setTexture(progression::racePortrait(t));
    // The old answer is cleared together with the handled flag. With the flag reset alone, an
    // acceptance already used would be applied again by the next check.
    kit->clearNoticeAnswer();
    notice.handled = false;
    context.store().setInt(keys::kTopicID, currentTopic);
}

// Empty because the choice is made as soon as the touch begins.
void SelectTopic::onTouchEndedTheme(engine::Touch*, engine::Event*) {}

void SelectTopic::start() {
    if (leaving) return;
    // The timer looks only once a second. Checking here lets a topic just accepted count as open
    // in the test below, instead of bringing up the notice again.
    checkSecondNotice(0);
    Store store = context.store();
    const int t = currentTopic;
    if (store.isTopicSealed(t)) {
        // Remembers which topic the notice is for, so that the answer does not depend on
        // currentTopic.
        notice.topic = t;
        kit->secondNotice("secondNotice_1", progression::unsealPrice(t), kGameSnake, 1);
        // Needs the board that secondNotice puts up, since the price is attached to it.
        addNoticePrice(progression::unsealPrice(t));
        // Polls for the answer; a tick that finds nothing accepted returns at once.
        schedule([this](float dt) { checkSecondNotice(dt); }, 1.0f, "checkSecondNotice");
        return;
    }
    // One level won is enough to go straight to the atlas. A topic with none opens with its story.
    if (finishedCount[t] != 0) {
        leaving = true;
        GameSceneManager::goLevelSelectScene();
        return;
    }
    const progression::TopicPlot plot = progression::topicPlot(t);
    addTopicPlot(plot.firstStep, plot.endStep);
}

// The price stands on the notice between its two buttons, with the gold icon.
void SelectTopic::addNoticePrice(int price) {
    engine::Sprite* board = kit->noticeBoardNode();
    // Without a board there is nothing to attach the price to, and the notice simply goes without
    // it.
    if (!board) return;
    const engine::Size bs = board->getContentSize();
    auto digits = layout::digitLabel();
    digits->setString(std::to_string(price));
    digits->setAnchorPoint(Vec2(0, 0.5f));
    layout::scaleToHeight(digits, bs.height * 0.1f);
    auto icon = engine::Sprite::create("eatSnakeImg/res1.png");
    icon->setAnchorPoint(Vec2(1, 0.5f));
    layout::scaleToHeight(icon, bs.height * 0.14f);
    const float width = layout::drawnSize(icon).width + layout::drawnSize(digits).width;
    // This is the seam where the icon ends and the digits begin, chosen so the pair is centred. On
    // a board 400 wide with an icon of 40 and digits of 60, x is 200 - 50 + 40 = 190, and the pair
    // spans 150 to 250.
    const float x = bs.width / 2 - width / 2 + layout::drawnSize(icon).width;
    icon->setPosition(x, bs.height * 0.12f);
    digits->setPosition(x, bs.height * 0.12f);
    board->addChild(icon, 1, kTagNoticePrice);
    board->addChild(digits, 1, kTagNoticePrice + 1);
}

void SelectTopic::addTopicPlot(int firstStep, int endStep) {
    laidPlot.firstStep = firstStep;
    laidPlot.endStep = endStep;
    engine::log("topic plot %d..%d", firstStep, endStep);
    // The story takes every touch while it is up and opens the atlas at its end.
    leaving = true;
    addChild(AvgLayer::create(context, {.first = firstStep, .levelSelectEndStep = endStep}),
             kZPlot);
}

void SelectTopic::checkSecondNotice(float) {
    // Acts only on an accepted answer not yet used, and only when start has named a topic, 0
    // meaning that none was asked about. This makes it harmless to call from the timer, start and
    // chooseTopic alike.
    if (notice.handled || !kit->notice().accepted || notice.topic == 0) return;
    const int t = notice.topic;
    if (engine::Node* lock = getChildByTag(kTagLockBase + t)) lock->setVisible(false);
    Store store = context.store();
    // The seal is cleared and flushed before topicInfoUpdate, which reads it back to decide
    // whether to show the details. No resource is deducted here.
    store.setBool(keys::topicSealed(t), false);
    store.flush();
    topicInfoUpdate();
    // The kit's accepted answer can outlast this call, so the flag keeps later ticks from
    // repeating the work until chooseTopic resets both.
    notice.handled = true;
}

void SelectTopic::menuReturnCallback() {
    if (leaving) return;
    // Set before the button's press is played, so a second tap or a start during it is ignored.
    // menuReturn is passed along as the step that follows the press.
    leaving = true;
    press::pressFirstButton(getChildByTag(kTagReturnMenu),
                            context.director.getWinSize().width * 0.125f, [this] { menuReturn(); });
}

void SelectTopic::menuReturn() {
    ResAudio::getInstance()->effReturn();
    GameSceneManager::goGameMenuScene();
}

}  // namespace game
