// The application object: what the engine calls at launch and when the app leaves or returns.
#pragma once

#include <functional>

#include "engine/core/ref.h"
#include "game/shell/game_session.h"

namespace engine {
class Scene;
}

namespace game {

// One instance, created by the start-up hook. The launch sets up the view and
// the frame rate, runs the first scene and starts the channel services; going
// to the background only stops the animation loop (music keeps its state).
class AppDelegate {
  public:
    // Drawing surface bits requested before the view is made.
    struct GLContextAttrs {
        int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
        int depthBits = 24, stencilBits = 8;
    };

    static constexpr float kDesignWidth = 480;
    static constexpr float kDesignHeight = 320;
    static constexpr const char* kViewName = "vantle";

    void initGLContextAttrs();
    const GLContextAttrs& getGLContextAttrs() const { return attrs; }

    // Launch steps; true when the game is running.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // The scene the launch runs first; the loading screen unless a start
    // screen was chosen (the command line's --scene).
    void setFirstScene(std::function<engine::Ptr<engine::Scene>()> factory);

    // The running game's session, which navigation hands to every screen.
    GameSession& getSession() { return session; }

  private:
    GLContextAttrs attrs;
    GameSession session;
    std::function<engine::Ptr<engine::Scene>()> firstScene;
};

}  // namespace game
