// TorvinFunc: the helper node every screen owns (results board, scores, bars, messages, effects).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/value.h"
#include "engine/base/ref.h"
#include "engine/base/types.h"
#include "engine/core/event.h"
#include "engine/core/node.h"
#include "engine/nodes/label.h"
#include "game/kit/checked_array.h"
#include "game/kit/kit_rules.h"
#include "game/shell/screen_context.h"
#include "game/shell/store_keys.h"

namespace engine {
class FiniteTimeAction;
class Random;
class LayerColor;
class Menu;
class ProgressTimer;
class Sprite;
}  // namespace engine

namespace game {

class KeyFocus;

// A wall-clock reading: whole seconds and the microseconds within them.
struct WallTime {
    int64_t sec = 0;
    int64_t usec = 0;
};

// The shared game kit. A screen creates one with `new`, adds it as a child and
// keeps it for its whole life; the kit draws nothing of its own and offers the
// screen ready-made operations. Its state is its own: a screen hands values in
// through calls (the level context, what the level earned) and reads back small
// views (the table geometry, the notice's outcome, the combo chain). All random
// draws come from the generator of the screen's context (it must outlive the
// kit), reseeded whenever the kit enters the stage.
class TorvinFunc : public engine::Node {
  public:
    // How a level ended.
    enum overType { overTime = 1, overGame = 2, overLoseTable = 3, overWin = 4 };
    // What a message argument names.
    enum messageType { msgPicture = 1, msgText = 2 };
    // Horizontal place of the resource bar.
    enum scoreSide { sideMiddle = 1, sideRight = 2 };
    // Falling weather.
    enum WeatherNum {
        weatherLeaves = 1,
        weatherFlakes = 2,
        weatherSnow = 3,
        weatherRain = 4,
        weatherRandom = 5
    };

    // Tags and draw orders that screens and tests look up.
    static constexpr int kTagTimeBarFrame = 40405;
    static constexpr int kTagTimeBar = 40406;
    static constexpr int kTagInGameMenu = 40408;
    static constexpr int kTagStar2 = 80808;
    static constexpr int kTagStar3 = 80809;
    static constexpr int kTagTip = 35;
    static constexpr int kTagTipImg = 12;
    static constexpr int kTagTipImgNum = 367;
    static constexpr int kTagLossReason = 36;
    static constexpr int kTagClickAni = 204619;
    static constexpr int kTagResLabelBase = 77788;
    static constexpr int kTagBestLabelBase = 40402;
    static constexpr int kActionTagLowTimeBlink = 24;
    static constexpr int kZComboPopup = 40499;
    // The floating tips' draw order: over the screen, under the story.
    static constexpr int kZTipFront = 99999935;

    // The kit reaches the app's services, the generator and navigation through
    // the screen's context; it keeps a copy.
    explicit TorvinFunc(const ScreenContext& context);
    ~TorvinFunc() override;
    const char* getClassName() const override { return "TorvinFunc"; }

    void onEnter() override;
    void onExit() override;

    // The screen's key and pad focus (made on first use, drawn over the screen).
    KeyFocus& keyFocus();
    // The strip of key hints along the bottom edge, when the option is on; it
    // follows the option and the bindings each time the screen comes back.
    enum keyHintsFor { hintsNone = 0, hintsLevel = 1, hintsPause = 2 };
    void showKeyHints(keyHintsFor screen, float y = 0);
    static constexpr int kTagKeyHints = 7072;

    // ---- Level end and results board --------------------------------------
    void gameOver(overType type, GameID game, int topic, int stage, int level, int score,
                  int fullScore, const std::string& tablePrefix);
    void addOverLayer(overType type, const std::string& tablePrefix);
    void nextItemCallback(engine::Ref* sender);
    void restartItemCallback(engine::Ref* sender);
    // The level the results, records and reward draw are about.
    struct LevelContext {
        GameID game = kGameSnake;
        int topic = 1;
        int stage = 1;
        // Level within its stage; the level atlas puts the level number 1 … 48 here.
        int level = 1;
    };
    // The atlas names its level before the reward draw; gameOver sets the level ended.
    void setLevelContext(const LevelContext& where);
    LevelContext levelContext() const;
    // The id given to inGameMenu, which every scene change of the kit uses (0: none).
    GameID menuGame() const { return menuGameID; }
    // A reward level was started from this kit, which then changes no scene itself.
    bool rewardLevelStarted() const { return isAddRewardLevelThisTime; }
    // Set by the screen before gameOver when it knows why the level was lost.
    void setLossReason(kit::LossReason why) { lossReason = why; }
    // For a screen that shows something between a win's banking and its results
    // board. A win calls it once with the function that builds the board; when it
    // returns true the screen calls that function itself later (or leaves for
    // another screen and never does).
    using WonLevelInterlude = std::function<bool(std::function<void()> showResults)>;
    void setWonLevelInterlude(WonLevelInterlude interlude);
    // Stores the grade of the level just ended (time record and stars) as the
    // results board does, for a win whose board is never built.
    void storeGrade();

    // ---- Score, rank stars and records ------------------------------------
    void rank(int a, int b, int c, int d);
    void addRankStar(int stars);
    void runStar2();
    void runStar3_1();
    void runStar3_2();
    void H_ScoreSave(GameID game, int topic, int stage, int level);
    void showScoreWithUserDefault(int n, float y, GameID game, int topic, int stage, int level,
                                  scoreSide side, bool showBest, bool fromZero,
                                  const std::string& iconPrefix);
    void refreshSavedData_ShowScoreWithUserDefault(float dt);
    void updateRes(float dt);
    void H_ScoreUpdate(float dt);
    void tableW(int n, float width, float ratio, engine::Vec2 origin, const std::string& prefix);
    void addTableItem(int k);
    // The row of icons the last tableW laid, for a screen that marks or taps them.
    struct TableGeometry {
        std::string prefix;
        engine::Vec2 origin;  // left end of the row, at its height
        float cellW = 0;
        float cellGap = 0;
        // Centre of icon k for k = 1 … 19.
        CheckedArray<engine::Vec2, 20, 1> cells{"tableCells"};
    };
    TableGeometry table() const;
    void findScaleRate(float width, int a, int b, const std::string& digitStrip);
    void addRewardLevel(int rewardLevel);
    // What the running level earned of resource 0 … 9; a win or a table loss banks it.
    int earnedAmount(int index) const { return earnedRes[index]; }
    void setEarnedAmount(int index, int amount) { earnedRes[index] = amount; }
    // The amount of resource 0 … 9 the bar holds, as last read from the store.
    int heldAmount(int index) const { return Res[index]; }

    // ---- Time bar and combos ----------------------------------------------
    void addTimeBar(float y);
    void timerLine(float dt);
    void checkBarStatus(engine::ProgressTimer* bar);
    void addComboSys(int windowSeconds, int bonusStep);
    // The chain of quick kills: its length and the gold bonus of its last kill.
    struct ComboChain {
        int count = 1;
        int bonus = 0;
    };
    ComboChain combo() const { return ComboChain{comboNum, combo_Bonus}; }

    // ---- Messages, tips and notices ---------------------------------------
    // "plist/eng/" or "plist/chn/" (by the stored isEng) followed by name.
    std::string readPlist(const std::string& name) const;
    void showBlinkMessage(messageType type, const std::string& what, int size, engine::Vec2 pos);
    void showBlinkMessageForever(messageType type, const std::string& what, float width,
                                 float period, engine::Vec2 pos);
    void showTip(const std::string& key, float width, engine::Vec2 pos);
    // Pictures not needed are passed as ""; a null picture cancels the whole tip.
    void showTipImg(int count, const char* picture1, const char* picture2, const char* picture3,
                    const char* picture4, float size, engine::Vec2 pos);
    void showTipImgNum(const std::string& picture, int number, engine::Vec2 pos, float size);
    void onShowTipDone();
    void onShowTipImgDone();
    void onShowTipImgNumDone();
    void addScrollingText(float y);
    void ScrollingText(float dt);
    // The news ticker's band and moving line (null before addScrollingText).
    struct TickerView {
        const engine::Sprite* bar = nullptr;
        const engine::Label* line = nullptr;
    };
    TickerView ticker() const { return TickerView{tickerBar, tickerLine}; }
    void secondNotice(const std::string& key, int cost, GameID game, int resIndex);
    void yesItemCallBack(engine::Ref* sender);
    void noItemCallBack(engine::Ref* sender);
    void yesItem();
    void noItem();
    // The yes/no notice as its screen polls it: up or not, and whether "yes" paid.
    struct NoticeOutcome {
        bool open = false;
        bool accepted = false;
        int cost = 0;
    };
    NoticeOutcome notice() const {
        return NoticeOutcome{noticeBoard != nullptr, noticeAccepted, noticeCost};
    }
    // The screen has applied a paid answer, or moved on: the answer is forgotten.
    void clearNoticeAnswer() { noticeAccepted = false; }
    // The notice's board while it is up, for a screen that adds to it; null otherwise.
    engine::Sprite* noticeBoardNode() const { return noticeBoard; }
    void inGameMenu(GameID game);
    void addMobileExit();
    // Keys the screen uses for itself, which the back-key exit leaves alone
    // (the main menu's Enter and Space press start).
    void setExitIgnoredKeys(std::vector<engine::KeyCode> keys) {
        exitIgnoredKeys = std::move(keys);
    }
    void addMobilePopScene();

    // ---- Ambient effects and touch feedback -------------------------------
    void fallThings(WeatherNum kind);
    void createLeaves(float dt);
    void runLeafAnimation(engine::Sprite* leaf);
    void resetLeafPos(engine::Node* leaf);
    void createSnow(float dt);
    void changeWindDir(float dt);
    void updateWind(float dt);
    void clickFunc();
    bool onTouchBeganClick(engine::Touch* touch, engine::Event* event);
    void checkClick(float dt);
    void clickAni(engine::Vec2 pos);
    void spriteToGrey(engine::Node* n);
    // f + (draw mod (100 − f)): uniform in [f, 99]; f must be below 100.
    int getDifficultyNumByFactorNum(int f);

    // Ripples playing at once; a burst of taps replaces the oldest.
    static constexpr size_t kMaxRipples = 8;

  private:
    // ---- Level context (results board) ------------------------------------
    GameID curGameID = kGameSnake;
    int curTopic = 1;
    int curStage = 1;
    int curLevel = 1;
    int score = 0;
    int fullScore = 0;
    GameID menuGameID = GameID(0);
    int playedLevelNum = 0;
    bool isAddRewardLevelThisTime = false;
    kit::LossReason lossReason = kit::LossReason::None;
    WonLevelInterlude wonLevelInterlude;

    // ---- Earned and held amounts, the resource bar ------------------------
    CheckedArray<int, 10> earnedRes{"earnedRes"};
    int resCount = 0;
    int resStart = 1;
    CheckedArray<int, 10> Res{"Res"};
    CheckedArray<int, 10> bestRes{"bestRes"};
    CheckedArray<engine::Ptr<engine::Label>, 5> resLabels{"resLabels"};
    GameID hudGameID = GameID(0);
    int rankLevel = 0;
    int storedLevelTime = 0;
    bool isTimeForRecord = false;
    float numScale = 1;

    // ---- Time bar and combos ----------------------------------------------
    engine::ProgressTimer* timeBar = nullptr;  // child with tag 40406
    engine::Sprite* timeBarFrame = nullptr;    // child with tag 40405
    float timeStep = 0.2f;
    bool lowTimeBlinking = false;
    bool firstCombo = true;
    int comboNum = 1;
    int combo_Bonus = 0;
    WallTime lastComboTime;
    WallTime nowTime;

    // ---- Messages, tips and notices ---------------------------------------
    engine::Sprite* tickerBar = nullptr;
    engine::Label* tickerLine = nullptr;
    // The dictionary of "scrollingText.plist" the ticker picks its texts from.
    engine::ValueMap tickerTexts;
    engine::Sprite* noticeBoard = nullptr;
    std::string noticeKey;
    int noticeCost = 0;
    GameID noticeGame = GameID(0);
    int noticeRes = 0;
    // "Yes" was pressed and paid; the screen polls and clears it.
    bool noticeAccepted = false;
    bool exitArmed = false;
    std::vector<engine::KeyCode> exitIgnoredKeys;
    WallTime exitTipTime;
    WallTime exitPressTime;

    // ---- Ambient effects --------------------------------------------------
    int windDir = 0;  // 1 calm, 2 from the right, 3 from the left
    int windX = 0;    // drift per step, moving towards windTarget
    int windTarget = 0;
    int fallStep = 0;
    int maxFlakes = 100;
    std::vector<engine::Ptr<engine::Sprite>> flakes;
    engine::Sprite* curLeaf = nullptr;
    bool clickOn = false;
    engine::Vec2 clickOffset;
    float clickElapsed = 0;
    // Ripples still playing, oldest first.
    std::vector<engine::Ptr<engine::Node>> ripples;

    // ---- Icon table -------------------------------------------------------
    float cellW = 0;
    float cellGap = 0;
    std::string tablePrefix;
    engine::Vec2 tablePointXY;
    CheckedArray<engine::Vec2, 20, 1> tableCells{"tableCells"};

    // Wall clock of the director (virtual in headless runs).
    WallTime now() const;
    // One draw of the 48-bit generator: 0 … 2^31 − 1 (not a render: Node::draw is that).
    int32_t randomDraw() const;
    float visibleWidth() const;
    float visibleHeight() const;
    static void scaleToWidth(engine::Node* node, float width);
    static void scaleToHeight(engine::Node* node, float height);
    static void stretchTo(engine::Node* node, float width, float height);
    void removeFirstChildWithTag(int tag);

    void bankEarnedResources(GameID game);
    void finishWonLevel();
    void addReplayListener();
    void addContinuePrompt(engine::Sprite* board, bool english);
    void addLossReason(engine::Sprite* board);
    // Tips in flight go, and what the level drew above the overlay goes under it.
    void settleLevelUnderBoard();
    void addResultsTable(engine::Sprite* board, float bw, const std::string& prefix);
    void addWinButtons();

    engine::Ptr<engine::Sprite> makeStar(engine::Vec2 pos);
    void runStarEntrance(engine::Sprite* star, engine::FiniteTimeAction* withSpin,
                         engine::FiniteTimeAction* afterwards);
    void shakeLater();
    // One scale for every amount of the bar, the same at each redraw and refresh.
    void fitBarDigits();

    engine::Ptr<engine::Label> makeTextLabel(const std::string& text, float ttfSize,
                                             float lineWidth);
    float tickerHalfWidth(engine::Node* line) const;
    std::string tickerText(int n);
    void pressNoticeButton(engine::Ref* sender, void (TorvinFunc::*answer)());
    void removeNoticeBoard();
    void showExitTip();

    float randomFallWidth();
    engine::Ptr<engine::Sprite> makeFlake();
    void placeFlake(engine::Sprite* flake, bool onCreation);

    const ScreenContext context;
    engine::Random& random;
    KeyFocus* focus = nullptr;
    keyHintsFor hintsScreen = hintsNone;
    float hintsY = 0;
    void refreshKeyHints();
    float barBaseScale = 1;  // the bar's digit scale as first fixed for its amounts
    // The bar's own icon geometry: the table fields are shared, and a screen's
    // second table (topic selection's pictures) writes over them.
    float barCellW = 0, barCellGap = 0;
    // The centre of each resource's icon, by resource index.
    CheckedArray<float, 5> barCellX{"barCellX"};
    engine::LayerColor* overLayer = nullptr;
    engine::Menu* noticeMenu = nullptr;
    bool popRequested = false;
    bool boardAnswered = false;  // Next or Replay was pressed
    engine::Ptr<engine::EventListenerTouchOneByOne> clickListener;
    engine::Ptr<engine::EventListenerKeyboard> exitListener;
    engine::Ptr<engine::EventListenerKeyboard> popListener;
};

}  // namespace game
