// EatSnakeScene: one snake level — board, steering, ticks, spawning, collisions, enemies, missions.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "game/kit/kit_rules.h"
#include "game/shell/game_session.h"
#include "game/shell/screen_context.h"
#include "game/shell/store_keys.h"
#include "game/snake/board_state.h"
#include "game/snake/snake_node.h"

namespace engine {
class ProgressTimer;
class Label;
class Random;
}  // namespace engine

namespace game {

class TorvinFunc;

using snake::BoardGeometry;
using snake::HeadEffects;
using snake::LevelTerms;

// The layer of one snake level, created afresh for every attempt. Set-up reads
// the topic, the level and the four skills, lays the board and the heads-up
// bar, and schedules the game tick (every tickInterval), spawning (2 s) and the
// drains (3 s). The level ends exactly once, through endLevel(). Its state is
// its own: others read a copy of the board, and tests lay a scripted one.
class EatSnakeScene : public engine::Layer {
  public:
    // A level of the given running game (its session names the level). Every
    // draw of the level, its kit and its board objects comes from the
    // context's generator.
    static engine::Ptr<engine::Scene> createScene(const ScreenContext& context);
    static engine::Ptr<EatSnakeScene> create(const ScreenContext& context);
    const char* getClassName() const override { return "EatSnakeScene"; }

    // Tags that tests and the autoplay read: the heads-up bar and its two
    // numbers, the number on the tail, and the mission counters and icons
    // (base + mission 1 … 4).
    static constexpr int kTagHudBar = 6886;
    static constexpr int kTagGoldLabel = 3003;
    static constexpr int kTagSoldierLabel = 3004;
    static constexpr int kTagTailNumber = 202266;
    static constexpr int kTagMissionCounterBase = 7687;
    static constexpr int kTagMissionIconBase = 40407;
    // The stage-and-level numeral in the top corner.
    static constexpr int kTagStageLabel = 777;
    // Draw orders: the body under the head on the board; the bar's icons and
    // numbers over its picture.
    static constexpr int kZBody = 50;
    static constexpr int kZHead = 99;
    static constexpr int kZBarContent = 40401;

    // Chosen by the level select just before it starts a level; these
    // forward to the session of the running game that navigation holds.
    static void setLevel(int topic, int level);
    static int getCurrentTopic();
    static int getGameLevelNum();
    static int getFirstCome();

    // Set-up
    void checkSkillNextEffect();
    void checkEnemyID();
    void addMap(int n);
    void addLabels();
    void scoreUpdate();
    void addGamePlot(int id);
    // Lays the won-level plot of slot over the finished board; showResults
    // builds the results board when the plot ends on the board.
    bool layWonLevelPlot(int slot, std::function<void()> showResults);
    void onEnter() override;

    // Steering and the tick
    bool onSteer(engine::Touch* touch, engine::Event* event);
    // Direction keys and the pad steer; P and the back key pause (snake_keys.cpp).
    void addKeyControls();
    // A turn from a direction key or the pad. Two quick presses within one
    // tick are both taken, in order, one a tick: at most two wait, and a
    // further press replaces the last. A tap steers at once and drops them.
    void queueTurn(int heading);
    // Whether taps steer now (not while the story lies over the board).
    bool takesTaps() const { return touchListener && touchListener->isEnabled(); }
    void gameLogic(float dt);
    void moveBody();
    void checkDir();
    void checkOutside();
    void checkSoldier();
    void newBody();
    void deleteBody();
    void lastBodyLabelUpdate();
    // Ends the level once; a loss says why on the results board.
    void endLevel(int overType, kit::LossReason why = kit::LossReason::None);

    // Spawning
    void addUnUsedPoints();
    void newObj();
    void newObjPT(float dt);
    void removeAllFactors(engine::Node* node);
    void removeAllFactorsWithoutMove(engine::Node* node);

    // Collisions and effects
    void checkHit();
    void spSoldierFunction(int amount, SnakeNode* node);
    void spGoldFunction(int amount, SnakeNode* node);
    void spTrapFunction(SnakeNode* node);
    void spSpeedUpFunction(SnakeNode* node);
    void spFaintFunction(SnakeNode* node);
    void spConfusionFunction(SnakeNode* node);
    void spHideFunction(SnakeNode* node);
    void spTurnLeft(SnakeNode* node);
    void spTurnRight(SnakeNode* node);
    void spAddTime(SnakeNode* node);
    void spSubTime(SnakeNode* node);
    void spEnemyFunction(SnakeNode* enemy);
    // The head runs into an enemy, champion or boss.
    void hitEnemy(SnakeNode* enemy);
    // Topic 2's free strike that replaces a fight two times in ten.
    void elvesStrike(SnakeNode* enemy);

    // Enemies and skills
    void darkSkill(float dt);
    void darkEnemySkill(float dt);
    void enemyDarkSkill();
    void createUnDead(engine::Node* node);

    // Missions
    void missioinDataInput();
    void addMission(int count);
    void checkMission(int count);

    // A copy of the board as it stands: the snake, the objects, the free cells and the counters.
    snake::Board board() const;
    BoardGeometry geometry() const { return grid; }
    LevelTerms levelTerms() const { return terms; }
    snake::Missions missions() const { return missionState; }
    HeadEffects effects() const { return fx; }
    // The amounts the hits change: soldiers, gold, strength beaten and the time bar.
    snake::Tally tally() const;
    // Whether the first touch has come: hits and drains wait for it.
    bool hasStarted() const { return started; }
    // The kit the level reports through: its bar, tips and results board.
    TorvinFunc* getKit() const { return kit; }
    // Whether endLevel() has run: the level is won or lost.
    bool hasEnded() const { return levelOver; }

    // Laying a scripted board, for tests and for checking the bot against the level.
    // The counters and effects a scripted board starts from; an empty one keeps the level's.
    struct ScriptedBoard {
        std::optional<int> soldiers = {}, gold = {};
        std::optional<float> timeLeft = {};  // the time bar's percentage
        // As the pickups would have left them; the pace applies once the tick is next scheduled.
        std::optional<HeadEffects> effects = {};
        std::optional<std::pair<int, int>> beaten = {};  // enemies, bosses
    };
    void layScripted(const ScriptedBoard& b);
    // What the first touch does, without a touch: hits and drains count from now.
    void start() { started = true; }
    // Centres the head on a cell with a heading.
    void placeHead(int column, int row, int heading);
    // An object of a kind on a cell, as the spawner would place it but with no life span;
    // the free cells stay as they are.
    SnakeNode* placeObject(int kind, int value, int column, int row);
    // Takes every object off the board and frees every cell.
    void clearObjects();

    // The time bar's percentage (0 when there is none).
    float timeLeft() const;
    int soldiers() const;
    int gold() const;

  protected:
    bool init();

  private:
    explicit EatSnakeScene(const ScreenContext& c)
        : context(c), session(c.session), rng(c.random) {}
    const ScreenContext context;
    GameSession& session;
    engine::Random& rng;

    // Set-up in its steps; chooseLevel says whether the level select sent us.
    bool chooseLevel(Store& store);
    void layBoard();
    void scheduleTicks();
    void listenForSteering();
    void startMusicUnlessKept(Store& store, bool fromLevelSelect);
    void addKitBars();
    // The mission list's parts (snake_missions.cpp).
    float addMissionTitle(engine::Size vis);
    void addStageAndRecord(engine::Size vis, float titleY);
    void addMissionRow(int i, float y, engine::Size vis);

    snake::Piece headPiece() const;
    std::vector<snake::Piece> bodyPieces() const;

    engine::ProgressTimer* timeBar() const;
    void placeOnFreeCell(SnakeNode* node);
    void startLifeSequence(SnakeNode* node);
    void runRemoval(SnakeNode* node);
    void runFight(SnakeNode* node);
    void tip(int n, const std::string& p1, const std::string& p2, const std::string& p3,
             const std::string& p4, float size, SnakeNode* at);
    std::string soldierPicture() const;
    void setTailNumber(SnakeNode* tail, int value);
    void startTopicMusic();
    // Pauses or resumes the board under its story (all but the plot layer).
    void holdBoard(bool hold);
    // The tick takes the oldest waiting turn when the head is about to move.
    void takeQueuedTurn();
    void writeTally(const snake::Tally& t);
    void setTimeLeft(float percentage);
    void setSoldiers(int v);
    void setGold(int v);
    void movePieceNode(SnakeNode* node, const snake::Piece& to);

    SnakeNode* head = nullptr;
    std::vector<engine::Ptr<SnakeNode>> bodies;   // first segment behind the head first
    std::vector<engine::Ptr<SnakeNode>> objects;  // pickups, enemies and bosses on the board
    std::vector<engine::Vec2> freeCells;          // lower-left corners of cells with no object
    bool started = false;
    engine::Ptr<engine::EventListenerTouchOneByOne> touchListener;
    bool tailLabelShown = false, bodyCountersShown = false;
    std::array<int, 5> skillLevels{};  // L₁ … L₄ in effect (index 0 unused)
    std::string tailText;
    float iconEdge = 0, iconGap = 0, iconRatio = 4.0f;
    // The story laid over the board (kept after it has left).
    engine::Ptr<engine::Node> plotLayer;
    std::array<int, 5> missionCurrent{};
    BoardGeometry grid;
    LevelTerms terms;
    snake::Missions missionState;
    int enemyBeaten = 0, bossBeaten = 0;
    bool bossSpawned = false;
    HeadEffects fx;
    TorvinFunc* kit = nullptr;
    bool levelOver = false;
    std::array<int, 2> queuedTurns{};
    int queuedTurnCount = 0;
    int drawX(int m) const;       // x % m, for the draws stated as formulas
    int drawChoice(int m) const;  // one of m from a draw's high bits
    int64_t wallSeconds() const;
};

}  // namespace game
