// The running game's level choice and music guard, handed from screen to screen.
#pragma once

#include <functional>
#include <utility>

namespace game {

// What one running game remembers between its screens outside the store: the
// level the atlas chose (`currentTopic`, `gameLevelNum`) and whether a level
// scene has been entered before (`firstCome`, which keeps the topic music
// playing over replays). The app owns one; navigation hands it to each screen
// it builds, so two games in one process never see each other's level.
struct GameSession {
    int currentTopic = 0;
    int gameLevelNum = 0;
    int firstCome = 0;
    // The main menu's comeInTime: 1 when the help screen hands back to a new
    // menu while the menu music still plays (that menu then starts none).
    int menuComeInTime = 0;

    // The pause hook: set by a level while it is on stage, called by the app
    // when the window loses focus or the app goes to the background. Under a
    // transition the new level enters before the old one leaves, so only the
    // owner that set the hook may clear it.
    void setPauseHook(const void* owner, std::function<void()> hook) {
        pauseOwner = owner;
        pauseHook = std::move(hook);
    }
    void clearPauseHook(const void* owner) {
        if (owner != pauseOwner) return;
        pauseOwner = nullptr;
        pauseHook = nullptr;
    }
    bool hasPauseHook() const { return bool(pauseHook); }
    // Pauses the level on stage; nothing when there is none.
    void pauseLevel() const {
        if (pauseHook) pauseHook();
    }

    // The window's fullscreen switch, set by a host with a window (it also
    // stores the state). Without it the options screen only stores the choice.
    void setFullscreenHooks(std::function<void(bool)> set, std::function<bool()> get) {
        fullscreenSet = std::move(set);
        fullscreenGet = std::move(get);
    }
    bool hasWindow() const { return bool(fullscreenSet); }
    void setFullscreen(bool on) const {
        if (fullscreenSet) fullscreenSet(on);
    }
    bool isFullscreen() const { return fullscreenGet && fullscreenGet(); }

  private:
    const void* pauseOwner = nullptr;
    std::function<void(bool)> fullscreenSet;
    std::function<bool()> fullscreenGet;
    std::function<void()> pauseHook;
};

}  // namespace game
