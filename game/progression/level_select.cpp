// LevelSelect: pages of level cards, the pointer hand, paging, the buttons and a level's start.
#include "game/progression/level_select.h"

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/label.h"
#include "engine/nodes/layer_color.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "game/kit/key_focus.h"
#include "game/kit/layout.h"
#include "game/kit/press.h"
#include "game/kit/torvin_func.h"
#include "game/progression/level_card.h"
#include "game/progression/level_info_layer.h"
#include "game/progression/progression_rules.h"
#include "game/shell/draw_layers.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/res_audio.h"
#include "game/shell/store_keys.h"
#include "game/shell/text_format.h"

using engine::Ptr;
using engine::Vec2;

namespace game {

namespace {
constexpr int kZTopBar = 0;
constexpr int kZReturnMenu = 1;
constexpr int kZStarIcon = 40405;
constexpr int kZPageMenu = layers::kZFront;
// Higher than kZInfoLayer (99100000), so the start button stays in front of an open level panel
// and can start the card that panel shows.
constexpr int kZStartMenu = 999999999;
// Over the cards, the top bar, the level panel and the start button, so the key focus's glow and
// its hint (the kit's own drawings) show on what they mark.
constexpr int kZKit = kZStartMenu + 1;
constexpr int kZTip = TorvinFunc::kZTipFront;
constexpr int kZCardsTop = layers::kZTop;  // numeral and star total, over the cards
constexpr const char* kStarDigits = "Num/fps_images-hd.png";
// The page arrows' width over the bar reference width: as wide as a reward box,
// where a twentieth left a triangle of ten pixels.
constexpr float kPageArrowWidth = 0.12f;
}  // namespace

// When create gives null the scene is still returned, just without the atlas in it.
Ptr<engine::Scene> LevelSelect::createScene(const ScreenContext& context) {
    auto scene = engine::Scene::create();
    if (auto layer = create(context)) scene->addChild(layer);
    return scene;
}

Ptr<LevelSelect> LevelSelect::create(const ScreenContext& context) {
    Ptr<LevelSelect> layer(new LevelSelect(context));
    if (!layer->init()) return nullptr;
    return layer;
}

engine::Size LevelSelect::winSize() const {
    return context.director.getWinSize();
}
engine::Size LevelSelect::visibleSize() const {
    return context.director.getVisibleSize();
}

// The order matters. The title must exist before getAllPoints, because showPlayMode changes its
// texture. addLevelUI places its buttons by the cell sizes that getAllPoints works out, and
// listFocusTargets does nothing until addLevelUI has set startItem.
bool LevelSelect::init() {
    const engine::Size win = winSize();
    // kit is a plain pointer; being a child of this layer is what keeps the node alive once
    // kitNode goes out of scope.
    auto kitNode = Ptr<TorvinFunc>(new TorvinFunc(context));
    kit = kitNode;
    kit->setGlobalZOrder(5);
    addChild(kitNode, kZKit);

    // topic becomes part of the store keys for ranks and reward boxes, so the stored number goes
    // through topicInRange first.
    topic = progression::topicInRange(context.store().topicID());
    pointer.mayMove = true;
    ResAudio::getInstance()->bgmGameAtlas();
    // The tick drains the pointer's queue. A move takes 0.2 s, so a waiting one starts on the
    // first tick after canMove has opened the gate again.
    schedule([this](float dt) { updateMove(dt); }, 0.1f, "updateMove");

    auto title = engine::Sprite::create("levelSelect/list_map_2.png");
    title->setAnchorPoint(Vec2(0.5f, 0.5f));
    title->setPosition(win.width * 0.5f, win.height * 9 / 10);
    layout::scaleToHeight(title, win.height * 0.1f);
    addChild(title, kTagStageTitle, kTagStageTitle);
    stageTitle = title;

    // The bottom strip is measured in this width. With 1000 visible it is 600: the star icon
    // starts at 50 + 30 = 80, the total at 50 + 90 = 140 and the reward bar at 50 + 210 = 260. It
    // must be set before getAllPoints lays them out.
    rewardStrip.referenceWidth = visibleSize().width * 0.6f;
    getAllPoints();
    addLevelUI();
    addTouch();
    addKeys();
    listFocusTargets();
    kit->addScrollingText(grid.cellHeight * 0.1f);
    return true;
}

// The targets hold the cards themselves, so the list has to be built again after a page change.
// Its order is return, cards, previous page, next page, start. The arrows are skipped when
// addLevelUI has not made them.
void LevelSelect::listFocusTargets() {
    if (!kit || !startItem) return;
    std::vector<KeyFocus::Target> targets;
    if (backItem) targets.push_back(KeyFocus::item(backItem));
    for (const auto& card : touchableCards) {
        const int level = card->getTag();
        if (!isOnPage(level)) continue;
        // The action keeps the level number, not the card, and goes through the same openCard as a
        // tap.
        targets.push_back(KeyFocus::Target{card, [this, level] { openCard(level); }, nullptr});
    }
    for (engine::MenuItem* item : {lastItem, nextItem})
        if (item) targets.push_back(KeyFocus::item(item));
    targets.push_back(KeyFocus::item(startItem));
    kit->keyFocus().setTargets(std::move(targets));
}

// Works out the cell size and puts currentPage on the page of the topic's frontier, so calling it
// again would also leave the page being shown.
void LevelSelect::checkHV() {
    if (grid.columns * grid.rows > grid.maxCards) grid.columns = grid.rows = 4;
    const engine::Size win = winSize();
    grid.cellWidth = win.width / float(grid.columns);
    // The top fifth of the window is kept for the title bar. A 960 x 640 window with 4 x 4 cells
    // gives cells of 240 x 128, since (640 - 128) / 4 = 128.
    grid.cellHeight = (win.height - win.height / 5) / float(grid.rows);
    currentPage = progression::pageOfLevel(context.store().levelStart(topic));
}

// checkHV comes first because everything laid here uses its cell sizes and currentPage. The cards
// layer must be stored in cardsLayer before showPlayMode, which adds to it.
void LevelSelect::getAllPoints() {
    checkHV();
    grid.halfCellHeight = grid.cellHeight * 0.5f;
    const engine::Size win = winSize();
    auto layer = engine::LayerColor::create(engine::Color4B{0, 0, 0, 255}, win.width,
                                            win.height - win.height / 5);
    layer->setPosition(0, 0);
    addChild(layer, kTagCardsLayer, kTagCardsLayer);
    cardsLayer = layer;
    showPlayMode(currentPage);
    addLevelComLab();
}

// The star icon is a child of the screen and not of cardsLayer, so it outlives a page turn and is
// laid just once. Its height matches that of the star total in showPlayMode.
void LevelSelect::addLevelComLab() {
    const float visW = visibleSize().width;
    auto star = engine::Sprite::create("levelSelect/star.png");
    layout::scaleToWidth(star, rewardStrip.referenceWidth * 0.1f);
    star->setAnchorPoint(Vec2(0, 0.5f));
    star->setPosition(visW * 0.05f + rewardStrip.referenceWidth * 0.05f,
                      grid.halfCellHeight * 1.25f);
    addChild(star, kZStarIcon);
}

// This method adds to cardsLayer and removes nothing, so the layer must be empty when it is
// called; turnPage sees to that. The page number also serves as the stage number and as an index
// into starTotal, which has 100 entries.
void LevelSelect::showPlayMode(int page) {
    const engine::Size win = winSize();
    const float visW = visibleSize().width;
    Store store = context.store();
    const int frontier = store.levelStart(topic);
    // addCard adds each unlocked card's rank to this sum, so it starts from zero here; otherwise
    // coming back to a page would count its stars twice.
    starTotal[page] = 0;
    stageTitle->setTexture(progression::stageTitle(page));

    const int first = progression::firstLevelOfPage(page);
    // The cards have to be laid before the total, the bar and the boxes below, which read the
    // finished sum.
    for (int i = first; i < first + progression::kCardsPerPage; ++i) {
        const bool finished = store.isLevelFinished(topic, stageOfLevel(i), levelInStage(i));
        addCard(i, progression::isCardUnlocked(i, finished, frontier), page);
    }

    auto numeral = engine::Sprite::create(formatText("Num/rome/%d.png", page));
    numeral->setAnchorPoint(Vec2(1, 0.5f));
    layout::stretchTo(numeral, win.width * 0.1f, win.width * 0.1f);
    numeral->setPosition(win.width * 0.9f, stageTitle->getPositionY());
    // The same limit decides in addLevelUI whether the page arrows are made, so numeral and arrows
    // appear together or not at all.
    numeral->setVisible(progression::kCardsPerPage <= 47);
    cardsLayer->addChild(numeral, kZCardsTop, kTagStageNumeral);

    // The character map starts at '.', followed in character order by '/' and the digits 0 to 9,
    // which covers all that the total's text needs.
    auto total = engine::Label::createWithCharMap(kStarDigits, 24, 32, '.');
    total->setString(formatText("%d/%d", starTotal[page], progression::kMaxStageStars));
    total->setColor(engine::Color3B::WHITE);
    // One scale both ways inside its place: stretched to the box, the digits stood tall and thin.
    layout::fitInside(total, engine::Size(rewardStrip.referenceWidth * 0.2f, win.width * 0.15f));
    total->setAnchorPoint(Vec2(0, 0.5f));
    total->setPosition(visW * 0.05f + rewardStrip.referenceWidth * 0.15f,
                       grid.halfCellHeight * 1.25f);
    cardsLayer->addChild(total, kZCardsTop, kTagStarTotal);

    addRewardBox(progression::kRewardBoxes, int(grid.halfCellHeight * 1.25f), page);
}

// A locked level, or one whose card cannot be created, gets a plain lock picture. That picture has
// no tag and is not in touchableCards, so neither taps nor the key focus reach it, and it adds no
// stars.
void LevelSelect::addCard(int level, bool unlocked, int page) {
    const engine::Size win = winSize();
    const progression::Cell cell = progression::cellOnPage(level, page);
    // Rows count downwards from below the title bar. With cells of 240 x 128 in a 640 high window,
    // column 1 of row 2 has its centre at x = 240 + 120 = 360 and y = 512 - 256 - 64 = 192.
    const Vec2 centre(
        grid.cellWidth * float(cell.column) + grid.cellWidth * 0.5f,
        (win.height - win.height / 5) - grid.cellHeight * float(cell.row) - grid.cellHeight * 0.5f);
    // The gap total is shared out among the cards: 20 over 4 columns takes 5 from each, so a 240
    // wide cell holds a 235 wide card. onTouchBeganAtlas repeats this sum and must agree with it.
    const float w = grid.cellWidth - float(grid.horizontalGapTotal) / float(grid.columns);
    const float h = grid.cellHeight - float(grid.verticalGapTotal) / float(grid.rows);

    Ptr<LevelCard> card = unlocked ? LevelCard::create(context.store(), level) : nullptr;
    if (!card) {
        auto lock = engine::Sprite::create("levelSelect/card_face_bg_lock.png");
        lock->setAnchorPoint(Vec2(0.5f, 0.5f));
        lock->setPosition(centre);
        layout::stretchTo(lock, w, h);
        cardsLayer->addChild(lock);
        return;
    }
    card->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The tag carries the level number; touches, the key focus and addExpBar read it back from
    // there.
    card->setTag(level);
    layout::stretchTo(card, w, h);
    card->setPosition(centre);
    cardsLayer->addChild(card);
    touchableCards.push_back(card);
    // The card's children are placed in its unscaled content size, and the card's own scale then
    // stretches them along with it.
    const engine::Size cs = card->getContentSize();

    auto back = engine::Sprite::create(formatText("levelSelect/card_bg_%d.png", page));
    back->setAnchorPoint(Vec2(0.5f, 0.5f));
    layout::stretchTo(back, cs.width, cs.height);
    back->setPosition(cs.width / 2, cs.height / 2);
    card->addChild(back, -1);

    const int stage = stageOfLevel(level);
    // Ranks are 0 … 3; a damaged stored value neither shows nor counts as more.
    const int stored =
        context.store().getInt(keys::levelRank(kGameSnake, topic, stage, levelInStage(level)), 0);
    const int rank = stored < 0 ? 0 : (stored > 3 ? 3 : stored);
    // One slot per stage is overwritten by card after card, so addExpBar has to run before the
    // next card is added.
    lastCardRank[stage] = rank;
    starTotal[stage] += rank;
    // addExpBar takes its card from this member. It is set back to null at the end, after which a
    // call to addExpBar does nothing.
    cardBeingAdded = card;
    addExpBar();

    auto badge = engine::Sprite::create(formatText("levelSelect/stageBg%d.png", page));
    badge->setAnchorPoint(Vec2(0, 1));
    badge->setPosition(0, cs.height);
    const engine::Size drawn = layout::drawnSize(card);
    // Dividing by the drawn size cancels the card's own stretch. A card 200 wide drawn at 250
    // gives 200 x 0.25 / 250 = 0.2, and the card's scale of 1.25 brings that back to 0.25 of the
    // badge picture.
    badge->setScale(cs.width * 0.25f / drawn.width, cs.height * 0.25f / drawn.height);
    card->addChild(badge);

    const engine::Size bs = badge->getContentSize();
    auto number = layout::digitLabel();
    // Numbers start again on each page: with twelve cards, level 15 on page 2 shows 15 - 12 = 3.
    number->setString(std::to_string(level - progression::kCardsPerPage * (page - 1)));
    number->setAnchorPoint(Vec2(0.5f, 0.5f));
    number->setPosition(bs.width / 2, bs.height / 2);
    layout::stretchTo(number, bs.width * 0.8f, bs.height * 0.8f);
    badge->addChild(number, 0, kTagLevelNumber);
    cardBeingAdded = nullptr;
}

// Needs the cell sizes and the strip width, so getAllPoints must have run. The item pointers kept
// here belong to menus that hang on the screen itself and stay through page turns.
void LevelSelect::addLevelUI() {
    const engine::Size vis = visibleSize();
    const engine::Size win = winSize();

    auto bar = engine::Sprite::create("levelSelect/msg_bg3.png");
    // The bar is 0.16 of the visible height and centred at 0.9, so it runs from 0.82 to 0.98.
    layout::stretchTo(bar, vis.width, vis.height * 0.8f / 5);
    bar->setPosition(vis.width * 0.5f, vis.height * 0.9f);
    addChild(bar, kZTopBar);

    auto back = press::makeReturnButton(vis, [this] { menuReturnCallback(); });
    backItem = back;
    auto backMenu = engine::Menu::create({back.get()});
    backMenu->setPosition(0, 0);
    addChild(backMenu, kZReturnMenu, kTagReturnMenu);

    auto start =
        engine::MenuItemImage::create("menuButton/btz_1008.png", "menuButton/btz_1008_press.png",
                                      [this](engine::Ref*) { startGame(); });
    layout::scaleToHeight(start, grid.cellHeight * 0.6f);
    start->setPosition(win.width * 0.8f, grid.halfCellHeight);
    start->setCascadeOpacityEnabled(true);
    start->setOpacity(200);
    startItem = start;
    auto startMenu = engine::Menu::create({start.get()});
    startMenu->setPosition(0, 0);
    addChild(startMenu, kZStartMenu, kTagStartMenu);

    // Without arrows nextItem and lastItem stay null, which listFocusTargets allows for.
    if (progression::kCardsPerPage > 47) return;
    auto next = engine::MenuItemImage::create("menuButton/next_triangle_right.png",
                                              "menuButton/next_triangle_right_2.png",
                                              [this](engine::Ref*) { menuNextCallback(); });
    next->setAnchorPoint(Vec2(1, 0.5f));
    // The arrows are anchored at their outer edges. With 960 visible the strip width is 576 and an
    // arrow about 69 wide, so the left one covers about 240 to 309 and the right one 411 to 480.
    next->setPosition(vis.width * 0.5f, grid.halfCellHeight * 0.75f);
    layout::scaleToWidth(next, kPageArrowWidth * rewardStrip.referenceWidth);
    auto last = engine::MenuItemImage::create("menuButton/next_triangle_left.png",
                                              "menuButton/next_triangle_left_2.png",
                                              [this](engine::Ref*) { menuLastCallback(); });
    last->setAnchorPoint(Vec2(0, 0.5f));
    last->setPosition(vis.width * 0.25f, grid.halfCellHeight * 0.75f);
    layout::scaleToWidth(last, kPageArrowWidth * rewardStrip.referenceWidth);
    nextItem = next;
    lastItem = last;
    auto pageMenu = engine::Menu::create({next.get(), last.get()});
    pageMenu->setPosition(0, 0);
    addChild(pageMenu, kZPageMenu);
}

void LevelSelect::addTouch() {
    touchListener = engine::EventListenerTouchOneByOne::create();
    // onTouchBeganAtlas claims every touch it is given, so with swallowing on, such a touch goes
    // no further to listeners behind this one.
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onTouchBeganAtlas(t, e);
    };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) {
        onTouchMovedAtlas(t, e);
    };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) {
        onTouchEndedPairs(t, e);
    };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener,
                                                                                  this);
}

// Enter and Space press the start button; the back key closes an open panel,
// or else returns as the return button does.
void LevelSelect::addKeys() {
    keyListener = engine::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        // With a panel open and no focus shown, startGame plays the panel's card, because openCard
        // has turned startFromLast off.
        if (key == engine::KeyCode::Enter || key == engine::KeyCode::Space) {
            if (kit->keyFocus().isShown()) return;  // the focused card or button takes it
            startGame();
        } else if (key == engine::KeyCode::Escape || key == engine::KeyCode::Back) {
            if (LevelInfoLayer* info = infoLayer())
                info->onTouchEndedRestart();
            else
                menuReturnCallback();
        }
    };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener,
                                                                                  this);
}

// A panel counts as open exactly while it is a child of this layer; no separate flag is kept.
// Callers look it up afresh and must not hold on to the pointer.
LevelInfoLayer* LevelSelect::infoLayer() const {
    for (const auto& child : getChildren())
        if (auto* info = dynamic_cast<LevelInfoLayer*>(child.get())) return info;
    return nullptr;
}

// The end of the range is excluded: if the page's first level is 13, twelve cards accept 13 to 24.
bool LevelSelect::isOnPage(int level) const {
    const int first = progression::firstLevelOfPage(currentPage);
    return level >= first && level < first + progression::kCardsPerPage;
}

// Makes the touched card pulse, brings it to the front and queues a move for the hand. Opening the
// panel waits for onTouchEndedPairs, which compares the card under the end of the touch with
// beganLevel.
bool LevelSelect::onTouchBeganAtlas(engine::Touch* touch, engine::Event*) {
    gesture.onCard = false;
    // A tap is a touch that begins and ends on the same card.
    gesture.beganLevel = 0;
    const Vec2 p = touch->getLocation();
    const float visW = visibleSize().width;
    const float w = grid.cellWidth - float(grid.horizontalGapTotal) / float(grid.columns);
    const float h = grid.cellHeight - float(grid.verticalGapTotal) / float(grid.rows);
    for (const auto& card : touchableCards) {
        // A bounding box is in the coordinates of the card's parent, so the touch point is
        // converted into those of cardsLayer.
        if (!card->getBoundingBox().containsPoint(cardsLayer->convertToNodeSpace(p))) continue;
        const int level = card->getTag();
        if (!isOnPage(level)) continue;
        // The hand is laid at the first card touch of a page; later touches just queue moves until
        // turnPage removes it and sets show again.
        if (pointer.show) {
            pointer.show = false;
            auto hand = engine::Sprite::create("levelSelect/navi_finger.png");
            hand->setAnchorPoint(Vec2(1, 0));
            layout::scaleToWidth(hand, visW * 0.0625f);
            hand->setPosition(p);
            addChild(hand, kZPointer, kTagPointer);
        }
        gesture.onCard = true;
        // The counter keeps rising, so the card touched last lies over those touched before it.
        card->setLocalZOrder(++layeringCounter);
        const engine::Size cs = card->getContentSize();
        // The resting scale comes from the cell, not from the card's present scale. A touch in the
        // middle of a pulse therefore still ends at the right size: a 200 wide card in 235 rests
        // at 1.175 and peaks at 1.41.
        const float sx = w / cs.width, sy = h / cs.height;
        card->stopAllActions();
        card->runAction(
            engine::Sequence::create({engine::ScaleTo::create(0.2f, sx * 1.2f, sy * 1.2f),
                                      engine::ScaleTo::create(0.2f, sx, sy)}));
        gesture.beganLevel = pointer.lastTouchedLevel = level;
    }
    if (gesture.onCard) {
        pointer.touchedLevels.push_back(pointer.lastTouchedLevel);
        // Called at once so that an idle hand sets off without waiting for the next tick.
        moveStar();
    }
    gesture.start = p;
    // Touches beside the cards are claimed too, since a swipe may begin there and its end has to
    // arrive in onTouchEndedPairs.
    return true;
}

void LevelSelect::onTouchMovedAtlas(engine::Touch*, engine::Event*) {}

// A second panel is refused while one is open. The seen mark is written and flushed just the first
// time a level is opened.
void LevelSelect::openCard(int level) {
    if (infoLayer()) return;
    Store store = context.store();
    const std::string seen = keys::levelChecked(level);
    if (!store.getBool(seen, false)) {
        store.setBool(seen, true);
        store.flush();
    }
    setStartLast(false);
    chosenLevel = level;
    // Closing the panel makes the start button play the frontier again, and the
    // keys go back to the atlas.
    auto info = LevelInfoLayer::create(context, level, [this] {
        setStartLast(true);
        if (panelFocus) {
            panelFocus = false;
            kit->keyFocus().popTargets();
        }
    });
    if (!info) return;
    addChild(info, kZInfoLayer);
    ResAudio::getInstance()->effGet();
    KeyFocus& focus = kit->keyFocus();
    // Read before the new targets are pushed: the focus jumps to the start button only for a
    // player who already had it showing.
    const bool shown = focus.isShown();
    LevelInfoLayer* panel = info;
    focus.pushTargets(
        {KeyFocus::item(startItem),
         KeyFocus::Target{engine::Ptr(panel->getChildByTag(LevelInfoLayer::kTagPanel)),
                          [this] {
                              // The panel is looked up when the key is pressed, so nothing happens
                              // if it has already gone.
                              if (LevelInfoLayer* open = infoLayer()) open->onTouchEndedRestart();
                          },
                          nullptr}});
    // Tells the closing callback that there are pushed targets to take off. The callback clears it
    // first, so they are popped once.
    panelFocus = true;
    if (shown) focus.focusOn(startItem);
}

void LevelSelect::onTouchEndedPairs(engine::Touch* touch, engine::Event*) {
    const Vec2 p = touch->getLocation();
    // The list may not change while it is walked: a panel opens after the walk.
    int tapped = 0;
    for (const auto& card : touchableCards) {
        if (!card->getBoundingBox().containsPoint(cardsLayer->convertToNodeSpace(p))) continue;
        if (!isOnPage(card->getTag())) continue;
        gesture.endedLevel = card->getTag();
        // beganLevel is 0 when the touch began beside the cards, and tapped stays 0 when no card
        // matches, so 0 stands for no card in both.
        if (gesture.endedLevel == gesture.beganLevel) tapped = gesture.endedLevel;
    }
    if (tapped != 0) openCard(tapped);
    // A negative direction turns back, a positive one turns forward, and 0 leaves the page alone.
    const int turn = progression::swipeDirection(gesture.start, p);
    if (turn < 0) menuLastCallback();
    if (turn > 0) menuNextCallback();
}

void LevelSelect::updateMove(float) {
    moveStar();
}

void LevelSelect::canMove(float) {
    pointer.mayMove = true;
}

// Starts at most one queued move. mayMove stays false for the 0.2 s the move lasts, so two moves
// never pull at the hand together; cards touched meanwhile wait in the queue and are visited in
// order.
void LevelSelect::moveStar() {
    if (!pointer.mayMove || pointer.touchedLevels.empty()) return;
    const int v = pointer.touchedLevels.front();
    pointer.touchedLevels.pop_front();
    engine::Node* hand = getChildByTag(kTagPointer);
    // Moves queued for another page went with the hand at the page change.
    if (!hand || !isOnPage(v)) return;
    const progression::Cell cell = progression::cellOnPage(v, currentPage);
    // The target is the lower right corner of the cell, where the hand's own lower right corner
    // goes. For the first cell of 240 x 128 with 640 visible that is x = 240, y = 640 - 128 - 128
    // = 384.
    const Vec2 to(
        grid.cellWidth * float(cell.column + 1),
        visibleSize().height - winSize().height / 5 - grid.cellHeight * float(cell.row + 1));
    hand->runAction(engine::MoveTo::create(0.2f, to));
    pointer.mayMove = false;
    scheduleOnce([this](float dt) { canMove(dt); }, 0.2f, "canMove");
}

// Everything belonging to the old page goes before showPlayMode builds the new one. currentPage
// has to be set before listFocusTargets, whose isOnPage check reads it. The arrows are not in
// cardsLayer, so the one whose callback runs this is not removed under it.
void LevelSelect::turnPage(int page) {
    if (context.store().soundEffect()) ResAudio::getInstance()->effChangePage();
    touchableCards.clear();
    cardsLayer->removeAllChildrenWithCleanup(true);
    // The box went with the layer's children, and this plain pointer would be left dangling.
    rewardStrip.currentBox = nullptr;
    removeChildByTag(kTagPointer);
    pointer.show = true;
    pointer.touchedLevels.clear();
    currentPage = page;
    showPlayMode(page);
    listFocusTargets();
}

void LevelSelect::menuNextCallback() {
    turnPage(progression::nextPage(currentPage));
}

void LevelSelect::menuLastCallback() {
    turnPage(progression::previousPage(currentPage));
}

// leaving is shared with menuReturnCallback and is not reset in either, so whichever of start and
// return comes first wins and later presses are ignored.
void LevelSelect::startGame() {
    if (leaving) return;
    leaving = true;
    Store store = context.store();
    // A copy of the kit's context: fields not set below keep their values, and the kit sees the
    // changes only through setLevelContext. That call comes before addRewardLevel so the kit has
    // the new context by then.
    TorvinFunc::LevelContext where = kit->levelContext();
    where.game = kGameSnake;
    where.topic = topic;
    where.stage = currentPage;
    int level = 0;
    if (startFromLast) {
        store.setBool(keys::kIsFromLastLevel, true);
        level = store.levelStart(topic);
    } else {
        store.setBool(keys::kIsFromLevelSel, true);
        // What EatSnakeScene::setLevel does, on the session this screen was built for.
        session.currentTopic = topic;
        session.gameLevelNum = chosenLevel;
        where.level = chosenLevel;
        level = chosenLevel;
    }
    kit->setLevelContext(where);
    if (progression::drawsRewardLevel(currentPage, level)) kit->addRewardLevel(0);
    // The game scene is entered directly unless the kit reports that a reward level has started.
    if (!kit->rewardLevelStarted()) GameSceneManager::goGameEatSnakeScene();
}

// leaving is set before the button's press effect, so a second press or a start during it does
// nothing; menuReturn is handed over as the callback.
void LevelSelect::menuReturnCallback() {
    if (leaving) return;
    leaving = true;
    press::pressFirstButton(getChildByTag(kTagReturnMenu), winSize().width * 0.125f,
                            [this] { menuReturn(); });
}

void LevelSelect::menuReturn() {
    ResAudio::getInstance()->effReturn();
    GameSceneManager::goSelectTopicScene();
}

// The text rises 32 in 0.5 s, rests for 0.5 s, fades in 0.2 s and is then removed, 1.2 s in all.
void LevelSelect::showTip(const std::string& text, Vec2 point) {
    auto label = engine::Label::createWithSystemFont(text, "Arial", 20);
    label->setPosition(point);
    addChild(label, kZTip, kTagTip);
    label->runAction(engine::Sequence::create(
        {engine::MoveBy::create(0.5f, Vec2(0, 32)), engine::DelayTime::create(0.5f),
         engine::FadeOut::create(0.2f),
         engine::CallFuncN::create([this](engine::Node* n) { onShowTipDone(n); })}));
}

void LevelSelect::onShowTipDone(engine::Node* node) {
    // The parent check skips a label that has already been taken off this layer.
    if (node && node->getParent() == this) removeChild(node);
}

}  // namespace game
