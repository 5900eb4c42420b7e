// The application object: what the engine calls at launch and when the app leaves or returns.
#pragma once

#include <functional>

#include "engine/base/ref.h"
#include "game/shell/game_session.h"

namespace engine {
class Director;
class Scene;
}  // namespace engine

namespace game {

// One instance, created by the start-up hook. The launch sets up the view and
// the frame rate, runs the first scene and starts the channel services. Going
// to the background pauses a running level (its pause screen), quiets the
// sound and stops the animation loop; coming back restarts both, and the
// player finds the pause screen. Losing the window's focus does the same
// without stopping the loop.
class AppDelegate {
  public:
    // The application of the given director, which the host built and which outlives it.
    explicit AppDelegate(engine::Director& director) : director(director) {}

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
    // The desktop window lost or regained the keyboard focus.
    void applicationDidLoseFocus();
    void applicationDidGainFocus();

    // The scene the launch runs first; the loading screen unless a start
    // screen was chosen (the command line's --scene).
    void setFirstScene(std::function<engine::Ptr<engine::Scene>()> factory);

    // The running game's session, which navigation hands to every screen.
    GameSession& getSession() { return session; }

  private:
    // Pauses a level on stage and silences music and effects (once).
    void quiet();
    void unquiet();

    engine::Director& director;
    GLContextAttrs attrs;
    bool quieted = false;
    GameSession session;
    std::function<engine::Ptr<engine::Scene>()> firstScene;
};

}  // namespace game
