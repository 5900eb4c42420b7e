// The running game's level choice and music guard, handed from screen to screen.
#pragma once

#include <functional>

namespace game {

// What one running game remembers between its screens outside the store: the
// level the atlas chose (`currentTopic`, `gameLevelNum`) and whether a level
// scene has been entered before (`firstCome`, which keeps the topic music
// playing over replays). The app owns one; navigation hands it to each screen
// it builds, so two games in one process never see each other's level.
//
// `pauseLevel` is set by a level while it is on stage: the app calls it when
// the window loses focus or the app goes to the background.
struct GameSession {
    int currentTopic = 0;
    int gameLevelNum = 0;
    int firstCome = 0;
    // The main menu's comeInTime: 1 when the help screen hands back to a new
    // menu while the menu music still plays (that menu then starts none).
    int menuComeInTime = 0;
    std::function<void()> pauseLevel;
    // Set by a host with a window: fullscreen on or off (it also stores the
    // state), and whether it is on. Without them the options screen only stores it.
    std::function<void(bool)> setFullscreen;
    std::function<bool()> isFullscreen;
};

}  // namespace game
