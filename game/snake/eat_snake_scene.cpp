// Snake level set-up: level choice, skills, board tiles, head, heads-up bar, ticks and music.
#include "game/snake/eat_snake_scene.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/progress_timer.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/rand48.h"
#include "game/kit/layout.h"
#include "game/kit/torvin_func.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/res_audio.h"
#include "game/shell/text_format.h"
#include "game/snake/snake_rules.h"

using engine::Director;
using engine::Ptr;
using engine::Vec2;

namespace game {

namespace {
// Each topic's piece, topics 1 … 5.
constexpr void (*kTopicMusic[])(ResAudio&) = {
    [](ResAudio& a) { a.bgmGameIn(); },     [](ResAudio& a) { a.bgmGameElves(); },
    [](ResAudio& a) { a.bgmGameUndead(); }, [](ResAudio& a) { a.bgmGameGod(); },
    [](ResAudio& a) { a.bgmGameDark(); },
};
}  // namespace

// Sets up one attempt at a snake level and gives access to its state. The topic and level number
// live in the session shared through GameSceneManager, so they outlast a single scene, while
// stored flags tell init which way the player came in. init then works in a fixed order: kit,
// level choice, skills, board, labels, missions, ticks, input and music, each step using what
// earlier ones set. Later, the rules work on a Tally copied out by tally and put back by
// writeTally, and board hands out a copy of the whole state.
void EatSnakeScene::setLevel(int topic, int level) {
    GameSession& s = GameSceneManager::session();
    s.currentTopic = topic;
    s.gameLevelNum = level;
}

int EatSnakeScene::getCurrentTopic() {
    return GameSceneManager::session().currentTopic;
}

int EatSnakeScene::getGameLevelNum() {
    return GameSceneManager::session().gameLevelNum;
}

int EatSnakeScene::getFirstCome() {
    return GameSceneManager::session().firstCome;
}

// When the layer cannot be made, the caller still gets a scene, only an empty one.
Ptr<engine::Scene> EatSnakeScene::createScene(const ScreenContext& context) {
    auto scene = engine::Scene::create();
    auto layer = create(context);
    if (layer) scene->addChild(layer);
    return scene;
}

// Construction and init are separate steps so that a failed init can be reported as null; the Ptr
// then lets go of the half-built layer.
Ptr<EatSnakeScene> EatSnakeScene::create(const ScreenContext& context) {
    Ptr<EatSnakeScene> layer(new EatSnakeScene(context));
    if (!layer->init()) return nullptr;
    return layer;
}

bool EatSnakeScene::init() {
    setContentSize(context.director.getVisibleSize());
    Store store = context.store();

    // The kit first: everything below reports through it, and this level's earnings start at zero.
    auto kitNode = Ptr<TorvinFunc>(new TorvinFunc(context));
    kit = kitNode;
    addChild(kitNode);
    // Amount 1 is the gold and amount 2 the soldiers, as the accessors further down use them. They
    // are reset before addLabels, which prints the current amounts.
    kit->setEarnedAmount(1, 0);
    kit->setEarnedAmount(2, 0);
    engine::log("gameLevelNum===%d", session.gameLevelNum);

    // The topic and level must be settled first, because the skill keys contain the topic and the
    // stage comes from the level number.
    bool fromLevelSelect = chooseLevel(store);
    // Skills decide the board size, so they come before the board.
    checkSkillNextEffect();
    layBoard();

    // A board never starts empty.
    newObj();
    addLabels();
    missioinDataInput();
    addMission(4);
    kit->inGameMenu(kGameSnake);

    // The ticks are scheduled only after the head, the labels and the missions have been set up.
    scheduleTicks();
    listenForSteering();
    startMusicUnlessKept(store, fromLevelSelect);
    addKitBars();
    return true;
}

// Settles topic and level from the flags the previous screen stored, and clears each flag found
// set so that it counts for one entry only. With no flag set, the session's level number stays, as
// it does when only the level select flag is set. If both the last-level and next-level flags are
// set, the next level wins because it is handled later.
bool EatSnakeScene::chooseLevel(Store& store) {
    // Which level is played. Out-of-range numbers never index the tables.
    session.currentTopic = snake::normaliseTopic(store.topicID());
    // Entered from the level select, whose start stops the music (see the music below).
    bool fromLevelSelect =
        store.getBool(keys::kIsFromLevelSel, false) || store.getBool(keys::kIsFromLastLevel, false);
    if (store.getBool(keys::kIsFromLevelSel, false)) store.setBool(keys::kIsFromLevelSel, false);
    if (store.getBool(keys::kIsFromLastLevel, false)) {
        store.setBool(keys::kIsFromLastLevel, false);
        // levelStart gives 1 … 48 and falls back to 1. The topic was normalised above because it
        // is part of this key.
        session.gameLevelNum = store.levelStart(session.currentTopic);
    }
    if (store.getBool(keys::kIsFromNextLevel, false)) {
        store.setBool(keys::kIsFromNextLevel, false);
        session.gameLevelNum =
            store.getInt(keys::levelNumPlay(kGameSnake, session.currentTopic), 1);
    }
    // The next-level number is read with no range check and the session's number may be left from
    // earlier, so both pass through here before anything is derived from them.
    session.gameLevelNum = snake::normaliseLevel(session.gameLevelNum);
    store.setInt(keys::kPlayLevelNum, session.gameLevelNum);
    return fromLevelSelect;
}

// The order matters: the stage picks the enemy, the enemy picks the tile picture, and the grid
// origin must be set before addMap places the tiles. grid.cells and grid.cellWidth must already be
// there from checkSkillNextEffect.
void EatSnakeScene::layBoard() {
    engine::Size win = context.director.getWinSize();
    engine::Size vis = context.director.getVisibleSize();
    // The boss title blinks on a boss level.
    terms.stage = stageOfLevel(session.gameLevelNum);
    terms.levelInStage = game::levelInStage(session.gameLevelNum);
    // Holds for levels 12, 24, 36 and 48, the last level of each stage.
    if (session.gameLevelNum % 12 == 0) {
        kit->showBlinkMessage(TorvinFunc::msgPicture, "eatSnakeImg/stage_face_title_boss.png",
                              int(vis.width / 2), Vec2(win.width / 2, win.height / 2));
    }

    // The stage's enemy decides the tiles.
    engine::log("gameLevelNum==%d", session.gameLevelNum);
    checkEnemyID();
    // One cell of margin on the left and three below, in step with kFirstColumn and kFirstRow: the
    // lower-left playable cell is column 1, row 3.
    grid.x0 = grid.cellWidth;
    grid.y0 = 3 * grid.cellWidth;
    addMap(grid.cells);
    addUnUsedPoints();

    // The head waits still until the first tap.
    auto h = SnakeNode::create(session.currentTopic, snake::kKindHead, 0, context);
    head = h;
    // The rows start two higher than the columns, hence the + 2. With 10 cells the columns run 1 …
    // 9 and the rows 3 … 11, so column 5, row 7 is the exact middle.
    head->setPositionRC(grid.cells / 2, grid.cells / 2 + 2);
    addChild(h, kZHead);
}

// The game tick starts at the interval held in fx, while the others keep fixed periods: newObjPT
// every two seconds and the dark skills every three. darkSkill is scheduled in topic 5 only.
void EatSnakeScene::scheduleTicks() {
    schedule([this](float dt) { gameLogic(dt); }, fx.tickInterval, "gameLogic");
    schedule([this](float dt) { newObjPT(dt); }, 2.0f, "newObjPT");
    schedule([this](float dt) { darkEnemySkill(dt); }, 3.0f, "darkEnemySkill");
    if (session.currentTopic == 5) schedule([this](float dt) { darkSkill(dt); }, 3.0f, "darkSkill");
}

void EatSnakeScene::listenForSteering() {
    // Steering swallows the tap, so nothing under the board sees it.
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onSteer(t, e);
    };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener,
                                                                                  this);
    addKeyControls();
}

// The music is left alone only when firstCome is 1, no reward level was just finished and the
// player did not come from the level select or the last-level entry.
void EatSnakeScene::startMusicUnlessKept(Store& store, bool fromLevelSelect) {
    // A replay or next level from the results board keeps the piece playing. A
    // level started from the level select always starts it: that way in stops
    // the music, and a level ended just before would leave it silent.
    bool justReward = store.getBool(keys::kIsJustFinishRewardLevel, false);
    if (session.firstCome != 1 || justReward || fromLevelSelect) {
        engine::log("firstCome = %d", session.firstCome);
        startTopicMusic();
        // Cleared only in this branch, which a set flag always leads to, so it forces the music to
        // start just once.
        if (justReward) store.setBool(keys::kIsJustFinishRewardLevel, false);
    } else {
        engine::log("firstCome = %d", session.firstCome);
        // Uses up the permission to keep the music: at 2, the next level starts its piece unless
        // firstCome has been set back to 1.
        ++session.firstCome;
    }
}

void EatSnakeScene::addKitBars() {
    engine::Size vis = context.director.getVisibleSize();
    kit->clickFunc();
    kit->addTimeBar(vis.height * 0.02f);
    kit->showKeyHints(TorvinFunc::hintsLevel, vis.height * 0.045f);

    // The opening story comes last, over everything else of the level.
    addGamePlot(kit->menuGame());

    // The resource bar shows the stored amounts, refreshed as other screens spend them.
    kit->showScoreWithUserDefault(2, vis.height * 0.95f, kGameSnake, session.currentTopic,
                                  terms.stage, terms.levelInStage, TorvinFunc::sideMiddle, false,
                                  false, "eatSnakeImg/res");
    // The callback runs on the kit's own schedule and captures just the kit, so it does not depend
    // on this layer.
    TorvinFunc* k = kit;
    kit->schedule([k](float dt) { k->refreshSavedData_ShowScoreWithUserDefault(dt); }, 5.5f,
                  "refreshSavedData_ShowScoreWithUserDefault");
}

// Turns the four skill levels into the numbers the level plays with. An upgrade waits under the
// _temp key as its level plus 10000 and takes effect here, when a level is set up: 10003 gives
// level 3, which is also written to the skill's lasting key. A smaller or missing pending value
// means the lasting level counts.
void EatSnakeScene::checkSkillNextEffect() {
    Store store = context.store();
    for (int i = 1; i <= 4; ++i) {
        std::string key = keys::skillLevel(kGameSnake, session.currentTopic, i);
        int pending = store.getInt(keys::skillLevelTemp(kGameSnake, session.currentTopic, i), 0);
        if (pending >= 10000) {
            skillLevels[i] = pending - 10000;
            store.setInt(key, skillLevels[i]);
        } else {
            skillLevels[i] = store.getInt(key, 0);
        }
        // Limits the level whichever key it came from, before the formulas below use it.
        skillLevels[i] = snake::skillInRange(skillLevels[i]);
    }
    float winW = context.director.getWinSize().width;
    terms.pointsPerSegment = snake::pointsPerSegment(skillLevels[1]);
    grid.cellWidth = snake::cellWidthFor(winW, skillLevels[2]);
    terms.goldBonusPercent = snake::goldBonusPercent(skillLevels[3]);
    terms.attack = snake::attackFor(skillLevels[4], session.currentTopic);
    // Needs the cell width set just above: a skill that changes the width also changes how many
    // cells the board has.
    grid.cells = snake::boardCellsFor(winW, grid.cellWidth);
}

void EatSnakeScene::checkEnemyID() {
    terms.enemyID = snake::enemyIdFor(session.currentTopic, terms.stage);
}

// Lays n - 1 tiles along each side, as many as playableSide gives: for n = 10 that is 9 by 9. Tile
// (0, 0) lies on cell column 1, row 3, so the loop indices are not board coordinates.
void EatSnakeScene::addMap(int n) {
    const char* frame = snake::tileFrameFor(terms.enemyID);
    for (int i = 0; i <= n - 2; ++i) {
        for (int j = 0; j <= n - 2; ++j) {
            auto tile = engine::Sprite::createWithSpriteFrameName(frame);
            engine::Size fs = tile->getContentSize();
            if (fs.width > 0 && fs.height > 0) {
                // Each axis is scaled on its own, so a picture of any shape fills its cell
                // exactly; the check above avoids dividing by zero.
                tile->setScale(grid.cellWidth / fs.width, grid.cellWidth / fs.height);
            }
            tile->setAnchorPoint(Vec2(0, 0));
            tile->setPosition(i * grid.cellWidth + grid.x0, j * grid.cellWidth + grid.y0);
            // Depth -1 keeps the tiles beneath the board objects, which placeObject adds at the
            // default depth.
            addChild(tile, -1);
        }
    }
}

// Builds the bar with the gold and soldier counts. Icons and numbers are children of the bar, so
// they are placed in its unstretched size and inherit its scale. The numbers carry tags, by which
// scoreUpdate finds them again.
void EatSnakeScene::addLabels() {
    engine::Size win = context.director.getWinSize();
    engine::Size vis = context.director.getVisibleSize();
    auto bar = engine::Sprite::create("serverbarbg.png");
    engine::Size bs = bar->getContentSize();
    bar->setPosition(vis.width / 2, vis.height - vis.height / 6);
    if (bs.width > 0 && bs.height > 0) {
        bar->setScale(win.width / bs.width, win.height / 10 / bs.height);
    }
    addChild(bar, 9999, kTagHudBar);

    auto addIcon = [&](const char* file, float x) {
        auto icon = engine::Sprite::create(file);
        float ih = icon->getContentSize().height;
        // Sized in screen units: undo the bar's own stretch on each axis.
        float k = ih > 0 ? bs.height * 0.8f / ih : 1;
        // With a bar stretched 2 across and 1 down and k = 2, the icon gets 1 and 2, which on the
        // screen comes to 2 on both axes, so the picture keeps its shape.
        icon->setScale(k / bar->getScaleX(), k / bar->getScaleY());
        icon->setAnchorPoint(Vec2(0, 0.5f));
        icon->setPosition(x, bs.height * 0.5f);
        bar->addChild(icon, kZBarContent);
        return icon;
    };
    auto addNumber = [&](engine::Sprite* icon, int value, int tag) {
        auto label = layout::digitLabel();
        label->setString(std::to_string(value));
        // The icon's scale already allows for the bar's stretch, so taking it over keeps the
        // digits undistorted as well.
        label->setScale(icon->getScaleX(), icon->getScaleY());
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(icon->getPositionX() + bs.width * 0.1f + 10, bs.height * 0.5f);
        bar->addChild(label, kZBarContent, tag);
    };
    auto gold = addIcon("eatSnakeImg/res1.png", bs.width * 0.125f);
    addNumber(gold, kit->earnedAmount(1), kTagGoldLabel);
    auto soldier = addIcon("eatSnakeImg/res2.png", bs.width * 0.55f);
    addNumber(soldier, kit->earnedAmount(2), kTagSoldierLabel);
}

// Writes the kit's amounts into the labels that addLabels tagged, and does nothing while there is
// no bar.
void EatSnakeScene::scoreUpdate() {
    auto* bar = getChildByTag(kTagHudBar);
    if (!bar) return;
    // payFight can leave the army below zero; the label then keeps its last number rather than
    // show a negative one.
    if (kit->earnedAmount(2) >= 0) {
        if (auto* l = dynamic_cast<engine::Label*>(bar->getChildByTag(kTagSoldierLabel))) {
            l->setString(std::to_string(kit->earnedAmount(2)));
        }
    }
    if (auto* l = dynamic_cast<engine::Label*>(bar->getChildByTag(kTagGoldLabel))) {
        l->setString(std::to_string(kit->earnedAmount(1)));
    }
}

void EatSnakeScene::startTopicMusic() {
    int topic = session.currentTopic;
    // The table starts at topic 1, hence the - 1; the check keeps other topics from reading
    // outside it.
    if (topic >= 1 && topic <= 5) kTopicMusic[topic - 1](*ResAudio::getInstance());
}

// The bar is a child of the kit, not of this layer, and is looked up on each call. While there is
// none the result is null, timeLeft gives 0 and setTimeLeft does nothing.
engine::ProgressTimer* EatSnakeScene::timeBar() const {
    return dynamic_cast<engine::ProgressTimer*>(kit->getChildByTag(TorvinFunc::kTagTimeBar));
}

float EatSnakeScene::timeLeft() const {
    auto* bar = timeBar();
    return bar ? bar->getPercentage() : 0;
}

void EatSnakeScene::setTimeLeft(float percentage) {
    if (auto* bar = timeBar()) bar->setPercentage(percentage);
}

// Gathers the counters from where they live, which is the kit for soldiers and gold, members for
// the beaten strength and the bar itself for the time. The result is a copy: changes to it reach
// the level only through writeTally.
snake::Tally EatSnakeScene::tally() const {
    snake::Tally t;
    t.soldiers = soldiers();
    t.gold = gold();
    t.enemyBeaten = enemyBeaten;
    t.bossBeaten = bossBeaten;
    t.timeLeft = timeLeft();
    return t;
}

void EatSnakeScene::writeTally(const snake::Tally& t) {
    setSoldiers(t.soldiers);
    setGold(t.gold);
    enemyBeaten = t.enemyBeaten;
    bossBeaten = t.bossBeaten;
    // An unchanged time is not written, so a hit that only alters soldiers or gold leaves the bar
    // untouched.
    if (t.timeLeft != timeLeft()) setTimeLeft(t.timeLeft);
}

// Writes just the values the script gives and leaves the others as they are. The effects are
// replaced as a whole, not field by field.
void EatSnakeScene::layScripted(const ScriptedBoard& b) {
    if (b.effects) fx = *b.effects;
    if (b.beaten) {
        enemyBeaten = b.beaten->first;
        bossBeaten = b.beaten->second;
    }
    if (b.soldiers) setSoldiers(*b.soldiers);
    if (b.gold) setGold(*b.gold);
    if (b.timeLeft) setTimeLeft(*b.timeLeft);
}

snake::Piece EatSnakeScene::headPiece() const {
    return head->piece();
}

// Keeps the order of bodies, which the rules rely on: stepBody takes the first piece as the one
// behind the head.
std::vector<snake::Piece> EatSnakeScene::bodyPieces() const {
    std::vector<snake::Piece> pieces;
    pieces.reserve(bodies.size());
    for (const auto& segment : bodies) pieces.push_back(segment->piece());
    return pieces;
}

// Copies everything into plain values, so a look-ahead can change its Board without touching the
// level. Before there is a head, the head fields keep their defaults.
snake::Board EatSnakeScene::board() const {
    snake::Board b;
    b.grid = grid;
    b.topic = session.currentTopic;
    b.level = session.gameLevelNum;
    b.terms = terms;
    b.missions = missionState;
    b.effects = fx;
    b.tally = tally();
    b.bossSpawned = bossSpawned;
    b.started = started;
    if (head) {
        b.head = headPiece();
        // The drawn position is copied beside the cell because headOutside judges by it, and it
        // lags the cell during a move.
        b.headX = head->getPositionX();
        b.headY = head->getPositionY();
    }
    b.body = bodyPieces();
    b.objects.reserve(objects.size());
    for (const auto& o : objects) {
        // The values fill BoardObject by position, so this order must follow its fields: serial,
        // kind, tag, column, row, value, race.
        b.objects.push_back({o->getSerial(), o->kind(), o->getTag(), o->column(), o->row(),
                             o->number(), o->race()});
    }
    b.freeCells.reserve(freeCells.size());
    for (const Vec2& p : freeCells) b.freeCells.push_back({p.x, p.y});
    return b;
}

void EatSnakeScene::placeHead(int column, int row, int heading) {
    head->setPositionRC(column, row);
    head->turnTo(heading);
}

// Puts an object on a chosen cell, as a child to be drawn and as an entry in objects to be found
// by board. When the node cannot be made, it returns null and the board is unchanged.
SnakeNode* EatSnakeScene::placeObject(int kind, int value, int column, int row) {
    auto node = SnakeNode::create(session.currentTopic, kind, value, context);
    if (!node) return nullptr;
    node->setPositionRC(column, row);
    // The tag carries the kind, so kind 17 gets 9107; boardKindOfTag finds the object's row by it.
    node->setTag(snake::tagOfKind(kind));
    addChild(node);
    objects.push_back(node);
    return node;
}

void EatSnakeScene::clearObjects() {
    // The nodes leave the scene before the list is emptied, as the list is what leads to them.
    for (auto& o : objects) o->removeFromParent();
    objects.clear();
    addUnUsedPoints();
}

int EatSnakeScene::soldiers() const {
    return kit->earnedAmount(2);
}
void EatSnakeScene::setSoldiers(int v) {
    kit->setEarnedAmount(2, v);
}
int EatSnakeScene::gold() const {
    return kit->earnedAmount(1);
}
void EatSnakeScene::setGold(int v) {
    kit->setEarnedAmount(1, v);
}

// Gives 0 … m - 1. For m of 0 or less it returns 0 without drawing, which avoids a division by
// zero and leaves the random sequence where it was; drawChoice draws in every case.
int EatSnakeScene::drawX(int m) const {
    return m > 0 ? rng.lrand48() % m : 0;
}

int EatSnakeScene::drawChoice(int m) const {
    return snake::choiceFromDraw(rng.lrand48(), m);
}

// Whole seconds from the director's clock, the unit in which HeadEffects keeps the start of a
// faint or confusion.
int64_t EatSnakeScene::wallSeconds() const {
    return context.director.getClock()->nowSeconds();
}

// The 3 is the soldier kind, so topic 2 gives "eatSnakeImg/spHead2_3.png".
std::string EatSnakeScene::soldierPicture() const {
    return formatText("eatSnakeImg/spHead%d_%d.png", session.currentTopic, 3);
}

}  // namespace game
