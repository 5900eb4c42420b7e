// LevelSelect: the level atlas of the current topic, its pages of cards, stars and reward boxes.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "game/kit/torvin_func.h"
#include "game/progression/level_card.h"
#include "game/progression/level_info_layer.h"
#include "game/shell/draw_layers.h"
#include "game/shell/game_session.h"
#include "game/shell/screen_context.h"

namespace engine {
class LayerColor;
class MenuItem;
class MenuItemImage;
class Sprite;
}  // namespace engine

namespace game {

// One page per stage: twelve cards in three rows over a bottom strip with the
// stage's star total, star bar, three reward boxes, the page arrows and the
// start button. A card is unlocked once its level is won or when it is the
// topic's frontier; tapping one opens its LevelInfoLayer, and the start button
// then plays it (otherwise the frontier). Pages turn with the arrows or a
// horizontal swipe and run round from the last to the first.
class LevelSelect : public engine::Layer {
  public:
    // Tags and draw orders other files and tests look up.
    static constexpr int kTagCardsLayer = 40400;
    static constexpr int kTagStageTitle = 40407;
    static constexpr int kTagPointer = 10;
    static constexpr int kTagReturnMenu = layers::kTagReturnMenu;
    static constexpr int kTagStartMenu = layers::kTagButtonMenu;
    static constexpr int kTagStageNumeral = 99999999;
    static constexpr int kTagStarTotal = 99997999;
    static constexpr int kTagCardStar = 40405;
    static constexpr int kTagLevelNumber = LevelInfoLayer::kTagLevelNumber;
    static constexpr int kTagBoxBase = 3456;             // box i has 3456 + i
    static constexpr int kBoxGlowFactor = 101;           // its glow (3456 + i) × 101
    static constexpr int kTagTip = TorvinFunc::kTagTip;  // a floating text, as the kit's
    static constexpr int kZInfoLayer = 99100000;
    static constexpr int kZPointer = 999999;

    static engine::Ptr<engine::Scene> createScene(const ScreenContext& context);
    static engine::Ptr<LevelSelect> create(const ScreenContext& context);
    const char* getClassName() const override { return "LevelSelect"; }

    // True: the start button plays the frontier; false: the chosen card.
    void setStartLast(bool fromLast) { startFromLast = fromLast; }
    bool isStartLast() const { return startFromLast; }

    void checkHV();
    void getAllPoints();
    void addLevelUI();
    void showPlayMode(int page);
    void addCard(int level, bool unlocked, int page);
    void addLevelComLab();
    void addTouch();
    bool onTouchBeganAtlas(engine::Touch* touch, engine::Event* event);
    void onTouchMovedAtlas(engine::Touch* touch, engine::Event* event);
    void onTouchEndedPairs(engine::Touch* touch, engine::Event* event);
    void updateMove(float dt);
    void canMove(float dt);
    void moveStar();
    void menuNextCallback();
    void menuLastCallback();
    void startGame();
    void menuReturnCallback();
    void menuReturn();
    void showTip(const std::string& text, engine::Vec2 point);
    void onShowTipDone(engine::Node* node);

    // Stars and reward boxes of the page's stage.
    void addExpBar();
    void addRewardBox(int n, int y, int stage);
    void addRewardBar(int y, int stage);
    void showRewardBox(int i, int y, int stage);
    void rewardBoxClickCallBack(engine::Ref* sender);

    // The card grid of a page: its rows and columns and the size of a cell.
    struct Grid {
        int rows = 4, columns = 4, maxCards = 16;
        float cellWidth = 0, cellHeight = 0;
        float halfCellHeight = 0;  // the bottom strip's rows stand on it
        // What the cards of a row (a column) give up for the gaps between them.
        int horizontalGapTotal = 20, verticalGapTotal = 20;
    };

    // What a test or tool may read of the atlas.
    TorvinFunc* getKit() const { return kit; }
    int getTopic() const { return topic; }
    int getCurrentPage() const { return currentPage; }
    // The level of the card whose panel was opened last (0 before any).
    int getChosenLevel() const { return chosenLevel; }
    const Grid& getGrid() const { return grid; }
    // The width the bottom strip's stars, bar and boxes are laid out in.
    float getBarReferenceWidth() const { return rewardStrip.referenceWidth; }
    engine::LayerColor* getCardsLayer() const { return cardsLayer; }
    engine::Sprite* getStageTitle() const { return stageTitle; }
    // The unlocked cards of the page shown, in the order they were laid.
    const std::vector<engine::Ptr<LevelCard>>& getTouchableCards() const { return touchableCards; }
    // The pointer's moves still waiting for the one before to end.
    size_t getWaitingPointerMoves() const { return pointer.touchedLevels.size(); }

  protected:
    explicit LevelSelect(const ScreenContext& c) : context(c), session(c.session) {}
    bool init();

  private:
    // The hand that follows the touched cards, one move at a time.
    struct Pointer {
        bool show = true;     // laid at the next touch of a card
        bool mayMove = true;  // the last move has ended
        int lastTouchedLevel = 0;
        std::deque<int> touchedLevels;  // the moves still to make
    };
    // The touch in progress: a tap is a touch that begins and ends on one card.
    struct TouchState {
        bool onCard = false;
        int beganLevel = 0, endedLevel = 0;
        engine::Vec2 start;
    };
    // The bottom strip: the star bar and the reward boxes of the page's stage.
    struct RewardStrip {
        float referenceWidth = 0;
        int boxCount = 0, stage = 1;
        float boxCell = 0;
        engine::MenuItemImage* currentBox = nullptr;  // the box being laid or pressed
    };

    int chosenLevel = 0;
    std::array<int, 100> lastCardRank{};
    std::array<int, 100> starTotal{};
    TorvinFunc* kit = nullptr;
    Pointer pointer;
    TouchState gesture;
    Grid grid;
    RewardStrip rewardStrip;
    int currentPage = 1;
    LevelCard* cardBeingAdded = nullptr;
    engine::LayerColor* cardsLayer = nullptr;
    engine::Ptr<engine::EventListenerTouchOneByOne> touchListener;
    engine::Sprite* stageTitle = nullptr;
    std::vector<engine::Ptr<LevelCard>> touchableCards;
    int layeringCounter = 999999;  // a touched card comes to the front
    int topic = 1;
    bool leaving = false;  // the start or return button has been pressed
    // The start button plays the frontier unless a card's panel has chosen one.
    bool startFromLast = true;
    const ScreenContext context;
    GameSession& session;
    engine::Ptr<engine::EventListenerKeyboard> keyListener;
    engine::Size winSize() const;
    engine::Size visibleSize() const;
    void addKeys();
    // What the keys move between: the way back, the page's cards, the page arrows and start;
    // with a level's panel open, start and the panel (which closes it).
    void listFocusTargets();
    void openCard(int level);
    engine::MenuItem* backItem = nullptr;
    engine::MenuItem* startItem = nullptr;
    engine::MenuItem* nextItem = nullptr;
    engine::MenuItem* lastItem = nullptr;
    bool panelFocus = false;
    void turnPage(int page);
    bool isOnPage(int level) const;
    LevelInfoLayer* infoLayer() const;
};

}  // namespace game
