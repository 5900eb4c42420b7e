// EatSnakeScene: one snake level — board, steering, ticks, spawning, collisions, enemies, missions.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "game/kit/kit_rules.h"
#include "game/shell/game_session.h"
#include "game/shell/screen_context.h"
#include "game/shell/store_keys.h"
#include "game/snake/snake_node.h"

namespace engine {
class ProgressTimer;
class Label;
class Random;
}  // namespace engine

namespace game {

class TorvinFunc;

// Where the board lies: cells along a side (the playable ones are 1 … cells - 1),
// the screen corner of cell (0, 0), and the edge of one cell.
struct BoardGeometry {
    int cells = 0;
    float x0 = 0, y0 = 0;
    float cellWidth = 80;
};

// The layer of one snake level, created afresh for every attempt. Set-up reads
// the topic, the level and the four skills, lays the board and the heads-up
// bar, and schedules the game tick (every tickInterval), spawning (2 s) and the
// drains (3 s). The level ends exactly once, through endLevel().
// What set-up fixed for this attempt: where the level sits in its topic, the
// stage's enemy, and what the skills make of a segment, a gold piece and a blow.
struct LevelTerms {
    int stage = 1, levelInStage = 1;
    int enemyID = 50;
    int pointsPerSegment = 10;
    int goldBonusPercent = 0;
    float attack = 0;
};

// The level's counts so far, and its missions (index 1 … 4: enemies, gold,
// army, boss; 0 unused).
struct LevelCounters {
    int enemyBeaten = 0, bossBeaten = 0;
    bool bossSpawned = false;
    std::array<int, 5> missionTarget{};
    std::array<bool, 5> missionDone{};
};

// The pace of the tick and what the pickups and fights left on the head: a
// speed-up for the next tick, a faint or a confusion since a wall second, a dodge.
struct HeadEffects {
    float tickInterval = 0.5f;
    bool speedUpPending = false, fainted = false, confused = false;
    int confusionMode = 1;
    bool dodged = false;
    int64_t faintStart = 0, confusionStart = 0;
};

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

    // State, public for the kit's callers and for tests.
    SnakeNode* head = nullptr;
    std::vector<engine::Ptr<SnakeNode>> bodies;
    std::vector<engine::Ptr<SnakeNode>> objects;
    std::vector<engine::Vec2> freeCells;
    bool started = false;

    const BoardGeometry& geometry() const { return grid; }
    const LevelTerms& levelTerms() const { return terms; }
    const LevelCounters& counters() const { return tally; }
    const HeadEffects& effects() const { return fx; }
    // The kit the level reports through: its bar, tips and results board.
    TorvinFunc* getKit() const { return kit; }
    // Whether endLevel() has run: the level is won or lost.
    bool hasEnded() const { return levelOver; }
    // Puts the head under these effects, as the pickups would have; the pace
    // takes effect at the next schedule of the tick.
    void setEffects(const HeadEffects& e) { fx = e; }
    // The strength beaten so far, as the fights would have counted it.
    void setBeaten(int enemies, int bosses) {
        tally.enemyBeaten = enemies;
        tally.bossBeaten = bosses;
    }

    // The time bar's percentage (0 when there is none).
    float timeLeft() const;
    void setTimeLeft(float percentage);
    int soldiers() const;
    void setSoldiers(int v);
    int gold() const;
    void setGold(int v);

  protected:
    bool init();

  private:
    explicit EatSnakeScene(const ScreenContext& c)
        : context(c), session(c.session), rng(c.random) {}
    const ScreenContext context;
    GameSession& session;
    engine::Random& rng;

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
    LevelCounters tally;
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
