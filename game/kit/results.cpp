// The level end: banking, the finish flag and frontier, and the results board with its buttons.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/label.h"
#include "engine/nodes/layer_color.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/log.h"
#include "game/kit/key_focus.h"
#include "game/kit/kit_rules.h"
#include "game/kit/torvin_func.h"
#include "game/shell/navigation.h"
#include "game/shell/player_options.h"
#include "game/shell/res_audio.h"
#include "game/shell/text_tables.h"

namespace game {

using engine::Vec2;

namespace {
// Serves both as the dark layer's order and as the limit in settleLevelUnderBoard: what lies above
// it is lowered before the layer is added. The board's own parts use 5, 8 and 9 and so must stay
// above this value.
constexpr float kOverlayGlobalZ = 4;
// The loss line: its height and its drop below the board's centre, in board heights.
constexpr float kLossLineHeight = 0.16f;
// Measured from the centre, the board's edge is at 0.5, so the line spans 0.60 to 0.76 at full
// height. That keeps it clear of the board and above the continue prompt, which is centred at 1.0.
constexpr float kLossLineDrop = 0.68f;
}  // namespace

// Ends the level: keeps the outcome in members for the board and its buttons, saves what this kind
// of ending may keep, stops the level's callbacks and shows the board. A time or game loss saves
// nothing. The old best time has to be read before H_ScoreSave runs, or it could no longer be
// compared with the new one.
void TorvinFunc::gameOver(overType type, GameID game, int topic, int stage, int level, int score,
                          int fullScore, const std::string& tablePrefix) {
    this->score = score;
    this->fullScore = fullScore;
    curGameID = game;
    curTopic = topic;
    curStage = stage;
    curLevel = level;

    // The results board tells a new best from the one stored before this level.
    storedLevelTime = context.store().getInt(keys::levelTime(game, topic, stage, level), 0);
    switch (type) {
        case overLoseTable:
            bankEarnedResources(game);
            H_ScoreSave(game, topic, stage, level);
            ResAudio::getInstance()->effOver();
            break;
        // The braces bound the batch's lifetime: it is gone before the win sound is played.
        // Anything that must be saved together with the win belongs inside them.
        case overWin: {
            // Gold, records, the finish flag, the frontier, the best and the rank
            // reach the disk together: a restart never sees part of a win.
            Store::Batch win(context.store());
            bankEarnedResources(game);
            H_ScoreSave(game, topic, stage, level);
            finishWonLevel();
            storeGrade();
        }
            ResAudio::getInstance()->effWin();
            break;
        case overTime:
        case overGame:
            ResAudio::getInstance()->effOver();
            break;
        default:
            break;
    }
    // Stops the level's ticks so that nothing goes on counting under the board. It comes before
    // the interlude and the board so that callbacks they schedule are not stopped with the rest.
    unscheduleAllCallbacks();
    if (type == overWin && wonLevelInterlude) {
        // The interlude is moved out and the member cleared before the call, so it runs for one
        // win only, and one set during the call is not wiped afterwards. Returning true means it
        // takes over and must call the function it was given, or no board appears; false shows the
        // board at once.
        auto interlude = std::move(wonLevelInterlude);
        wonLevelInterlude = nullptr;
        if (interlude([this, type, tablePrefix] { addOverLayer(type, tablePrefix); })) return;
    }
    addOverLayer(type, tablePrefix);
}

// Sets the same four fields that gameOver fills from its own arguments, so a level's end
// overwrites what was set here.
void TorvinFunc::setLevelContext(const LevelContext& where) {
    curGameID = where.game;
    curTopic = where.topic;
    curStage = where.stage;
    curLevel = where.level;
}

TorvinFunc::LevelContext TorvinFunc::levelContext() const {
    return LevelContext{curGameID, curTopic, curStage, curLevel};
}

// Used by the next win and then dropped; a loss leaves it in place.
void TorvinFunc::setWonLevelInterlude(WonLevelInterlude interlude) {
    wonLevelInterlude = std::move(interlude);
}

// Only a win or a table loss keeps what the level earned.
void TorvinFunc::bankEarnedResources(GameID game) {
    // Resources count from 1. earnedRes is not cleared here, so a second call for the same level
    // would add the amounts again; gameOver makes one call per ending. A resCount beyond the array
    // is logged and ends the loop, with the amounts before it already added.
    Store store = context.store();
    for (int i = 1; i <= resCount; ++i) {
        if (!decltype(earnedRes)::inRange(i)) {
            logIndexOutOfRange("earnedRes", i, 0, decltype(earnedRes)::last());
            break;
        }
        store.addResource(i, earnedRes[i], game);
    }
}

// The level just won is the one the level scene stored when it started; the
// frontier follows it but never falls back (a replayed old level keeps it).
void TorvinFunc::finishWonLevel() {
    // The finish flag goes by the level context, the frontier by the stored play number. Winning
    // level 5 with the frontier at 9 keeps 9, and winning level 9 moves it to 10. A missing
    // frontier counts as 1, so a first win of level 1 gives 2.
    Store store = context.store();
    store.setBool(keys::levelFinish(curGameID, curTopic, curStage, curLevel), true);
    store.flush();
    int won = store.getInt(keys::kPlayLevelNum, 1);
    std::string startKey = keys::levelStart(curGameID, curTopic);
    int frontier = kit::frontierAfterWin(won, store.getInt(startKey, 1));
    store.setInt(startKey, frontier);
    if (won < kit::kLevelsPerTopic) engine::log("level_num + 1==%d", won + 1);
}

void TorvinFunc::addOverLayer(overType type, const std::string& tablePrefix) {
    float W = visibleWidth(), H = visibleHeight();
    bool english = context.store().isEng();
    // Has to run before the layer and board exist: it lowers every order above 4 to 0, which would
    // push the board's own parts under the dark layer.
    settleLevelUnderBoard();

    auto layer = engine::LayerColor::create(engine::Color4B{0, 0, 0, 200});
    // Above everything the screen drew at the default order (the level's head,
    // pickups and bars), below the messages (5) and the board (8).
    layer->setGlobalZOrder(kOverlayGlobalZ);
    overLayer = layer;
    addChild(layer);

    float bw = W * 4 / 5;
    auto board = engine::Sprite::create("OverLayer/board.png");
    scaleToWidth(board, bw);
    board->setPosition(W * 0.5f, H * 0.5f);
    board->setGlobalZOrder(8);
    layer->addChild(board);
    engine::log("type==%d", int(type));

    // A win is answered through its two buttons, so a tap anywhere must not restart the level
    // there.
    if (type != overWin) addReplayListener();

    std::string title;
    if (type == overTime || type == overGame) {
        auto picture = engine::Sprite::create(type == overTime ? "OverLayer/timeOverImg.png"
                                                               : "OverLayer/gameOverImg.png");
        // The picture is a child of the board, so its size and place use the board's unscaled
        // content size. `bw`, by contrast, is the width as drawn on screen.
        engine::Size bs = board->getContentSize();
        scaleToHeight(picture, 0.6f * bs.height);
        picture->setPosition(bs.width / 2, bs.height / 2);
        picture->setGlobalZOrder(board->getGlobalZOrder() + 1);
        board->addChild(picture);
        spriteToGrey(board);
        title = english ? "OverLayer/t_lose_eng.png" : "OverLayer/t_lose.png";
        addContinuePrompt(board, english);
        addLossReason(board);
    } else {
        addResultsTable(board, bw, tablePrefix);
        isTimeForRecord = false;
        // The thresholds come from the full score: 1005 gives 301, 502, 703 and 904. rank must
        // come before addRankStar, because rankLevel is read in between.
        kit::RankThresholds t = kit::rankThresholdsFor(fullScore);
        rank(t.a, t.b, t.c, t.d);
        addRankStar(rankLevel);
        if (type == overLoseTable) {
            title = english ? "OverLayer/t_lose_eng.png" : "OverLayer/t_lose.png";
            addContinuePrompt(board, english);
        } else if (type == overWin) {
            title = english ? "OverLayer/t_win_eng.png" : "OverLayer/t_win.png";
            addWinButtons();
        }
    }
    // The title stays empty for an ending that is none of the four above, and the board then goes
    // without one.
    if (!title.empty()) {
        auto titleSprite = engine::Sprite::create(title);
        engine::Size bs = board->getContentSize();
        scaleToWidth(titleSprite, 0.66f * bs.width);
        titleSprite->setPosition(0.5f * bs.width, 0.95f * bs.height);
        titleSprite->setGlobalZOrder(board->getGlobalZOrder() + 1);
        board->addChild(titleSprite);
    }
}

// After a loss a tap anywhere replays the level.
void TorvinFunc::addReplayListener() {
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; without it onTouchEnded would not be called. Swallowing
    // then keeps the touch from the level's own controls below.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // Captured as a plain pointer, since a counted one inside the listener's own callback would
    // make the listener keep itself alive.
    engine::EventListenerTouchOneByOne* raw = listener;
    listener->onTouchEnded = [this, raw](engine::Touch*, engine::Event*) {
        // The removal below drops the dispatcher's hold on this listener while its callback is
        // still running, so it is kept alive until the callback returns.
        engine::Ptr<engine::EventListenerTouchOneByOne> keep(raw);
        // The key's listener goes too: one replay per board.
        context.director.getEventDispatcher()->removeEventListenersForTarget(overLayer);
        context.navigation.goToSelfScene(menuGameID);
    };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                  overLayer);
    // Enter, Space or the pad's A try again too, as the tap does.
    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        if (boardAnswered ||
            KeyBindings::load(context.store()).actionFor(key) != KeyAction::Confirm)
            return;
        boardAnswered = true;
        context.director.getEventDispatcher()->removeEventListenersForTarget(overLayer);
        context.navigation.goToSelfScene(menuGameID);
    };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, overLayer);
}

// The tap-to-continue prompt half a board height below the board's lower edge.
void TorvinFunc::addContinuePrompt(engine::Sprite* board, bool english) {
    // The prompt's centre lies one full drawn board height below the board's centre, since half of
    // that is the board itself. It is added to this node and not to the overlay, and shows over
    // the dark layer through its global order of 5.
    float W = visibleWidth();
    float d = board->getContentSize().height * board->getScaleY();
    showBlinkMessageForever(
        msgPicture, english ? "OverLayer/goontextE.png" : "OverLayer/goontext.png",
        W * 0.6f * 4 / 5, 3.0f, Vec2(board->getPositionX(), board->getPositionY() - d));
}

// A short line under the board says why the level was lost.
void TorvinFunc::addLossReason(engine::Sprite* board) {
    // With no reason set the key is null and no line is added.
    const char* key = kit::lossReasonKey(lossReason);
    if (!key) return;
    float d = board->getContentSize().height * board->getScaleY();
    float bw = board->getContentSize().width * board->getScaleX();
    auto line = makeTextLabel(context.texts.text(context.store(), "showTip.plist", key), 24,
                              visibleWidth());
    // Height is fitted first, and the width limit may then shrink it. With a board 512 × 500 the
    // line starts 80 tall; if that makes it 600 wide, it is brought to 460.8 and ends about 61
    // tall.
    scaleToHeight(line, d * kLossLineHeight);
    float w = line->getContentSize().width * line->getScaleX();
    if (w > bw * 0.9f) scaleToWidth(line, bw * 0.9f);
    line->setColor(engine::Color3B::YELLOW);
    line->setPosition(board->getPositionX(), board->getPositionY() - d * kLossLineDrop);
    line->setGlobalZOrder(9);
    overLayer->addChild(line, 0, kTagLossReason);
}

// Prepares the level to lie under the dark layer. Several tips can share a tag, so each tag is
// cleared until none is left. Then the whole tree below this node is walked with an explicit
// stack, and orders above the overlay's are reset to 0; orders up to 4 are kept.
void TorvinFunc::settleLevelUnderBoard() {
    for (int tag : {kTagTip, kTagTipImg, kTagTipImgNum})
        while (engine::Node* tip = getChildByTag(tag)) removeChild(tip, true);
    std::vector<engine::Node*> pending{this};
    while (!pending.empty()) {
        engine::Node* n = pending.back();
        pending.pop_back();
        for (const auto& c : n->getChildren()) {
            if (c->getGlobalZOrder() > kOverlayGlobalZ) c->setGlobalZOrder(0);
            pending.push_back(c.get());
        }
    }
}

void TorvinFunc::addResultsTable(engine::Sprite* board, float bw, const std::string& prefix) {
    int n = resCount;
    // The width is shared by n cells of one unit and n + 1 gaps of three. For n = 3 and bw = 480
    // that is 480 / 15 = 32 units, so the table starts 294.4 left of the board's centre. tableW
    // must run first, as cellW and tableCells are read below.
    float u = bw / (n + 3 * (n + 1));
    Vec2 b = board->getPosition();
    tableW(n, bw, 3.0f, Vec2(b.x - bw / 2 - u * 3 * 0.8f * 0.5f - u * 0.5f, b.y), prefix);
    if (n > 1) findScaleRate(cellW * 1.8f * 4 / 5, 100, earnedRes[2], "Num/num_fight_1.png");

    float boardHeight = board->getContentSize().height * board->getScaleY();
    // The least height for the digits. With a board 600 tall, three resources and resStart 1, it
    // is 600 / 12 = 50, so a 48-unit glyph at scale 1 is raised to 50 / 48. Labels already taller
    // keep the shared scale.
    float t = boardHeight / float((n + resStart) * 3);
    for (int k = 1; k <= n; ++k) {
        int i = resStart + k - 1;
        auto label = engine::Label::createWithCharMap("Num/num_fight_1.png", 47, 48, '0');
        label->setString(std::to_string(earnedRes[i]));
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Amounts are spread evenly about the board's centre: for n = 3 and bw = 480 they stand at
        // -120, 0 and 120. The height comes from the matching table cell.
        label->setPosition(b.x + k * bw / (n + 1) - bw / 2, tableCells[k].y);
        label->setScale(numScale);
        float h = label->getContentSize().height;
        if (h > 0 && h * numScale < t) label->setScale(t / h);
        label->setGlobalZOrder(9);
        overLayer->addChild(label);
    }
}

void TorvinFunc::addWinButtons() {
    float W = visibleWidth(), H = visibleHeight();
    Store store = context.store();
    // Both button callbacks work from this copy, so it must be read before the stored number is
    // touched. After level 48 the number to play is set back to 1 even if neither button is
    // pressed.
    playedLevelNum = store.getInt(keys::kPlayLevelNum, 1);
    if (playedLevelNum == kit::kLevelsPerTopic)
        store.setInt(keys::levelNumPlay(curGameID, curTopic), 1);
    engine::log("level_num==%d", playedLevelNum);

    auto makeButton = [H](const char* normal, const char* pressed, engine::MenuItem::Callback cb) {
        auto item = engine::MenuItemImage::create(normal, pressed, std::move(cb));
        scaleToHeight(item, H / 16);
        item->setCascadeOpacityEnabled(true);
        // The buttons start invisible and are brought in by `entrance`. The global order is set on
        // the item's images too, because they are the nodes that are drawn.
        item->setOpacity(0);
        item->setGlobalZOrder(9);
        for (engine::Node* image : {item->getNormalImage(), item->getSelectedImage()})
            if (image) image->setGlobalZOrder(9);
        return item;
    };
    auto next = makeButton("OverLayer/next.png", "OverLayer/next2.png",
                           [this](engine::Ref* sender) { nextItemCallback(sender); });
    next->setPosition(W / 3, H / 10);
    auto replay = makeButton("OverLayer/replay.png", "OverLayer/replay2.png",
                             [this](engine::Ref* sender) { restartItemCallback(sender); });
    replay->setPosition(2 * W / 3, next->getPositionY());

    auto menu = engine::Menu::create({replay.get(), next.get()});
    menu->setPosition(0, 0);
    menu->setGlobalZOrder(9);
    overLayer->addChild(menu);
    engine::log("nextMenu==%d", menu->getLocalZOrder());
    engine::log("zrestartItem==%d", replay->getLocalZOrder());
    engine::log("znextItem==%d", next->getLocalZOrder());

    // The two buttons fade in while they jump to each other's place.
    auto entrance = [](engine::MenuItem* item, Vec2 to) {
        // After 1 s the button fades to opacity 200 within 0.5 s while it jumps for 1 s, so it is
        // in place 2 s after the board appears.
        item->runAction(engine::Sequence::create(
            {engine::DelayTime::create(1.0f),
             engine::Spawn::create(
                 {engine::FadeTo::create(0.5f, 200), engine::JumpTo::create(1.0f, to, 50, 4)})}));
    };
    // Both places are copied before either action is started. Next begins at a third of the width
    // and ends at two thirds, and replay goes the other way.
    Vec2 nextPlace = next->getPosition(), replayPlace = replay->getPosition();
    entrance(next, replayPlace);
    entrance(replay, nextPlace);

    // Enter or Space is the main button: next.
    auto keys = engine::EventListenerKeyboard::create();
    engine::MenuItem* nextItem = next;
    keys->onKeyPressed = [this, nextItem](engine::KeyCode key, engine::Event*) {
        if (focus && focus->isShown()) return;  // the focused button takes the press
        if (key == engine::KeyCode::Enter || key == engine::KeyCode::Space)
            nextItemCallback(nextItem);
    };
    // Next, the main button, takes the focus first; replay lands on its left.
    keyFocus().pushTargets({KeyFocus::item(next), KeyFocus::item(replay)});
    keyFocus().setDrawOrder(menu->getGlobalZOrder());
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, menu);
}

// One answer per board: a second press while the scene changes does nothing.
void TorvinFunc::nextItemCallback(engine::Ref*) {
    // The next number is stored before a reward level is tried, so it is on record whichever way
    // the screen changes. A played level above 2 may bring a reward level; the flag is read after
    // that call, and when it is set this method leaves the scene change alone.
    if (boardAnswered) return;
    boardAnswered = true;
    Store store = context.store();
    store.setBool(keys::kIsFromNextLevel, true);
    store.setInt(keys::levelNumPlay(curGameID, curTopic), saturatingAdd(playedLevelNum, 1));
    if (playedLevelNum > 2) addRewardLevel(0);
    if (!isAddRewardLevelThisTime) context.navigation.goToSelfScene(menuGameID);
}

void TorvinFunc::restartItemCallback(engine::Ref*) {
    if (boardAnswered) return;
    boardAnswered = true;
    // Writes the played number back, which also undoes the reset to 1 that addWinButtons makes
    // after the topic's last level.
    context.store().setInt(keys::levelNumPlay(curGameID, curTopic), playedLevelNum);
    context.navigation.goToSelfScene(menuGameID);
}

}  // namespace game
