// Stand-in screens: a title and buttons, so that every navigation path can be played.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"

namespace engine {
class Label;
}

namespace game {

// A stand-in screen: its name as a title and buttons that lead
// where the real screen's would. The back key presses the last button, unless
// the real screen gives the key no way out.
class PlaceholderScene : public engine::Layer {
  public:
    struct Button {
        std::string text;
        std::function<void()> action;
    };
    // A plain scene holding one placeholder layer.
    static engine::Ptr<engine::Scene> createScene(const std::string& title,
                                                  std::vector<Button> buttons,
                                                  bool backPressesLast = true);
    const char* getClassName() const override { return "PlaceholderScene"; }
    const std::string& getTitle() const { return title; }
    // Shows a second line under the title.
    void setSubtitle(const std::string& text);

    static constexpr int kTitleTag = 1;
    static constexpr int kSubtitleTag = 2;
    static constexpr int kMenuTag = 4;

  private:
    PlaceholderScene() = default;
    void build(const std::string& titleText, std::vector<Button> buttonList, bool backPressesLast);

    std::string title;
    std::vector<Button> buttons;
};

// The placeholder scenes of the screens to come, each made like the real one's
// scene-creation function would.
namespace placeholders {
engine::Ptr<engine::Scene> createGameMenuScene();
engine::Ptr<engine::Scene> createGameHelpScene();
engine::Ptr<engine::Scene> createSelectTopicScene();
engine::Ptr<engine::Scene> createLevelSelectScene();
engine::Ptr<engine::Scene> createBonusLevelLoadingScene();
engine::Ptr<engine::Scene> createPauseAndLevelScene();
}  // namespace placeholders

}  // namespace game
