// SelectTopic: the topic selection screen with its topic row, locks, race panel and unseal notice.
#pragma once

#include <array>
#include <string>

#include "engine/base/ref.h"
#include "engine/core/event.h"
#include "engine/core/scene.h"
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

    static constexpr int kTopicCount = 5;

    // The introduction story last laid: its first step and the step that ends it.
    struct TopicPlot {
        int firstStep = 0;
        int endStep = 0;
    };

    // What a test or tool may read of the screen.
    TorvinFunc* getKit() const { return kit; }
    int getCurrentTopic() const { return currentTopic; }
    engine::Sprite* getMarker() const { return marker; }
    engine::Sprite* getPortrait() const { return portrait; }
    // Levels won in topic t (1 … 5).
    int getFinishedCount(int t) const { return finishedCount.at(size_t(t)); }
    // The panel's value text i (1 … 6).
    engine::Label* getValueLabel(int i) const { return valueLabels.at(size_t(i)); }
    const TopicPlot& getLaidPlot() const { return laidPlot; }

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
    // The unseal notice asked for a topic (0: none open) and whether its answer was taken.
    struct UnsealNotice {
        int topic = 0;
        bool handled = false;
    };

    int currentTopic = 1;
    TorvinFunc* kit = nullptr;
    engine::Sprite* marker = nullptr;
    engine::Sprite* portrait = nullptr;
    std::array<int, kTopicCount + 1> finishedCount{};            // by topic, 1 … 5
    std::array<engine::Label*, kValueLabels + 1> valueLabels{};  // 1 … 6
    UnsealNotice notice;
    TopicPlot laidPlot;
    engine::Ptr<engine::EventListenerTouchOneByOne> touchListener;
    engine::Ptr<engine::EventListenerKeyboard> keyListener;
    std::array<engine::Label*, 5> captions{};  // 1 … 4
    bool leaving = false;
    engine::MenuItem* backItem = nullptr;
    engine::MenuItem* startItem = nullptr;
};

}  // namespace game
