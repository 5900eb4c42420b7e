// SelectTopic: the topic selection screen with its topic row, locks, race panel and unseal notice.
#pragma once

#include <array>
#include <string>

#include "engine/base/ref.h"
#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "game/kit/texts.h"
#include "game/progression/level_info_layer.h"
#include "game/shell/draw_layers.h"
#include "game/shell/screen_context.h"
#include "game/story/avg_layer.h"

namespace engine {
class Label;
class MenuItem;
class Node;
class Sprite;
}  // namespace engine

namespace game {

class TorvinFunc;

// Five topic pictures in a row along the bottom (sealed ones carry a lock),
// a marker on the chosen one, its race portrait and six texts in a panel, and
// the start button: a sealed topic asks to be unsealed for its price, an open
// one goes to the level atlas, or first to its introduction story while none
// of its levels is won.
class SelectTopic : public engine::Layer {
  public:
    static constexpr int kTagReturnMenu = layers::kTagReturnMenu;
    // The panel and its picture carry the level panel's tags.
    static constexpr int kTagPanel = LevelInfoLayer::kTagPanel;
    static constexpr int kTagPortrait = LevelInfoLayer::kTagPicture;
    static constexpr int kTagRewardValue = 6869;
    static constexpr int kTagLockBase = 998;      // topic k's lock has 998 + k
    static constexpr int kTagNoticePrice = 6870;  // icon, then digits at + 1
    static constexpr int kZKit = 2;
    static constexpr int kZPlot = AvgLayer::kPlotZOrder;
    static constexpr int kValueLabels = 6;

    static engine::Ptr<engine::Scene> createScene(const ScreenContext& context);
    static engine::Ptr<SelectTopic> create(const ScreenContext& context);
    const char* getClassName() const override { return "SelectTopic"; }

    void addUI();
    void addLabels();
    void addLevelComLab();
    void topicInfoUpdate();
    bool onTouchBeganTheme(engine::Touch* touch, engine::Event* event);
    void onTouchEndedTheme(engine::Touch* touch, engine::Event* event);
    void start();
    void checkSecondNotice(float dt);
    void menuReturnCallback();
    void menuReturn();
    // The topic's introduction story from firstStep until endStep. The story
    // ends by opening the level atlas.
    void addTopicPlot(int firstStep, int endStep);

    // State, public for tests.
    int currentTopic = 1;
    int topicCount = 5;
    TorvinFunc* kit = nullptr;
    engine::Sprite* marker = nullptr;
    engine::Sprite* portrait = nullptr;
    std::array<int, 6> finishedCount{};                          // by topic, 1 … 5
    std::array<engine::Label*, kValueLabels + 1> valueLabels{};  // 1 … 6
    bool noticeHandled = false;
    // The topic the open unseal notice was asked for.
    int noticeTopic = 0;
    // The introduction story last laid: its first step and the step that ends it.
    int plotFirstStep = 0;
    int plotEndStep = 0;

  protected:
    explicit SelectTopic(const ScreenContext& c) : context(c) {}
    bool init();

  private:
    void addKeys();
    // The choice a tap on topic t's card makes; keys make it too.
    void chooseTopic(int t);
    void listFocusTargets();
    void addNoticePrice(int price);
    void placeMarker();
    engine::Label* addPanelLabel(const std::string& text, bool longText, bool bitmapFont);
    void fitRowLabel(engine::Label* label, float maxWidth);
    void placeValues();
    std::string text(const std::string& key);
    engine::Size visibleSize() const;

    const ScreenContext context;
    engine::Ptr<engine::EventListenerTouchOneByOne> touchListener;
    engine::Ptr<engine::EventListenerKeyboard> keyListener;
    std::array<engine::Label*, 5> captions{};  // 1 … 4
    bool leaving = false;
    TextTables texts;
    engine::MenuItem* backItem = nullptr;
    engine::MenuItem* startItem = nullptr;
};

}  // namespace game
