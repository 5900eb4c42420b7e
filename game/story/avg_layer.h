// AvgLayer: the story layer playing one plot step by step with portraits, names and a text box.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "engine/assets/value.h"
#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "game/shell/draw_layers.h"
#include "game/shell/screen_context.h"
#include "game/story/plot_staging.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace game {

class TorvinFunc;

// Plays the steps first, first + 1, … of one plot: each step shows its text
// (from plotStep.plist in the stored language) in the dialogue box and the
// portraits and background that plotFunc() and the fixed steps stage. A tap
// (or Enter / Space) advances once the step has been up for more than 511 ms.
// When the counter reaches an end step the layer leaves: it stays in the scene
// below (inGameEndStep), or goes to topic selection (topicEndStep) or the level
// select (levelSelectEndStep), and removes itself. The creator names the first
// step and one end step, then adds it at kPlotZOrder. While it is up it takes
// every touch.
class AvgLayer : public engine::Layer {
  public:
    // Local draw order at which creators add the layer.
    static constexpr int kPlotZOrder = layers::kZTop;
    // Global draw order of everything the layer draws: above the bars,
    // messages and results of the screen below.
    static constexpr float kPlotGlobalZ = 10;
    // An end step no plot reaches.
    static constexpr int kNoEndStep = 999999;

    // Where a plot starts, and one past its last step by the way it ends.
    struct PlotSteps {
        int first = 0;
        int inGameEndStep = 0;
        int topicEndStep = kNoEndStep;
        int levelSelectEndStep = kNoEndStep;
    };
    // onInGameEnd is called when a plot laid over a scene ends there (not when
    // it leaves for another screen), just before the layer removes itself.
    static engine::Ptr<AvgLayer> create(const ScreenContext& context, const PlotSteps& steps,
                                        std::function<void()> onInGameEnd = {});
    const char* getClassName() const override { return "AvgLayer"; }

    void avgStepCheck(float dt);
    void showText(int step);
    void showHead(int code);
    void showHead(int code, ps position);
    void hideHead();
    void hideHeadR();
    void showBg(int n);
    void clickStep();
    bool onTouchBeganClick(engine::Touch* touch, engine::Event* event);

    // The step the counter is at.
    int step() const { return gameStep; }

    // What the layer shows, for a screen or test that looks at it.
    struct Slot {
        const engine::Sprite* head = nullptr;
        const engine::Label* name = nullptr;
    };
    struct StageView {
        const engine::Sprite* background = nullptr;
        const engine::Sprite* dialogBox = nullptr;
        const engine::Label* story = nullptr;  // a child of the dialogue box
        Slot left, middle, right;
    };
    StageView stage() const;

  protected:
    bool init();

  private:
    AvgLayer(const ScreenContext& c, const PlotSteps& steps, std::function<void()> onInGameEnd);
    // The text of key in the plot file read at build; "" and one log line
    // when the file lacks it.
    std::string plotText(const std::string& key);
    // Building steps, in this order.
    void addBackground();
    engine::Sprite* addDialogBox();
    void addPortraitRow();
    void addStoryText(engine::Sprite* box, bool english);
    void addInput();
    void showSlot(int code, engine::Sprite* head, engine::Label* name, bool mirrored);
    void fadeOut(engine::Node* node);
    void startTopicMusic();
    void endPlot();

    const ScreenContext context;
    int gameStep;
    const int inGameEndStep;
    const int topicEndStep;
    const int levelSelectEndStep;
    std::function<void()> onInGameEnd;
    int stepElapsedMs = 0;
    bool canClick = false;
    bool plotOver = false;
    bool textMode = false;
    // What the step has staged already; cleared when the step advances.
    struct StepStaged {
        bool leftShown = false, middleShown = false, rightShown = false;
        bool leftHidden = false, rightHidden = false;
        bool bgShown = false, textShown = false;
    };
    StepStaged staged;
    // Once per layer.
    bool bgmStarted = false;

    float headSlotWidth = 0;
    float nameScale = 1;

    engine::Sprite* background = nullptr;
    engine::Sprite* dialogBox = nullptr;
    engine::Label* storyLabel = nullptr;
    engine::Sprite* leftHead = nullptr;
    engine::Sprite* middleHead = nullptr;
    engine::Sprite* rightHead = nullptr;
    engine::Label* leftName = nullptr;
    engine::Label* middleName = nullptr;
    engine::Label* rightName = nullptr;

    // The game's copy of the plot file in the language stored at build, and its path.
    const engine::ValueMap* plotTexts = nullptr;
    std::string plotFile;
    std::set<std::string> reportedKeys;
    int topicID = 1;
};

}  // namespace game
