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

    // State, public for tests.
    int chosenLevel = 0;
    std::array<int, 100> lastCardRank{};
    std::array<int, 100> starTotal{};
    TorvinFunc* kit = nullptr;
    int lastTouchedLevel = 0;
    bool pointerMayMove = true;
    std::deque<int> touchedLevels;
    bool showPointer = true;
    int rows = 4, columns = 4, currentPage = 1, maxCards = 16;
    LevelCard* cardBeingAdded = nullptr;
    float cellWidth = 0, cellHeight = 0;
    engine::LayerColor* cardsLayer = nullptr;
    engine::Ptr<engine::EventListenerTouchOneByOne> touchListener;
    engine::Sprite* stageTitle = nullptr;
    std::vector<engine::Ptr<LevelCard>> touchableCards;
    bool touchedACard = false;
    int layeringCounter = 999999;
    int touchEndedLevel = 0, touchBeganLevel = 0;
    int horizontalGapTotal = 20, verticalGapTotal = 20;
    float barReferenceWidth = 0;
    int rewardBoxCount = 0, rewardBoxStage = 1;
    float boxCell = 0;
    engine::MenuItemImage* currentRewardBox = nullptr;
    float halfCellHeight = 0;
    engine::Vec2 touchStart;
    int topic = 1;

  protected:
    explicit LevelSelect(const ScreenContext& c) : context(c), session(c.session) {}
    bool init();

  private:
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
