// What the desktop host adds: the assets' place, version text, first-run language, window place.
#pragma once

#include <string>

#include "engine/base/ref.h"

namespace engine {
class GLView;
class Settings;
}  // namespace engine

namespace game::app {

// The phone the layout was made for, held upright.
inline constexpr float kPortraitFrameWidth = 450, kPortraitFrameHeight = 800;
// A view framed like that phone: the launch's fixed-width fit gives the design
// area its portrait shape (480 × 853 units); the real frame set afterwards, of
// any shape, letterboxes that area.
engine::Ptr<engine::GLView> createPortraitView();

// The asset folder: beside an installed binary (../share/serpent-legion), else the
// source tree this build came from, else ./assets.
std::string findAssetRoot();

// The "ver" text of ChineseWords.xml in the asset folder (as the menu shows it), or "".
std::string versionText();

// What --version adds under the version: the commit, the build type, and the
// SDL libraries it was built against and runs with, one a line.
std::string buildDetails();

// Whether a locale name ("zh_CN.UTF-8", "zh-Hant", "zh") is Chinese.
bool isChineseLocale(const std::string& locale);
// The system's first preferred locale (SDL's list, else LC_ALL, LC_MESSAGES, LANG), or "".
std::string preferredLocale();
// Writes isEng from the system locale when it has never been stored; a stored
// choice (the player's) is left alone. True when it wrote.
bool chooseFirstRunLanguage(engine::Settings& settings, const std::string& locale);

// The window as it was left.
struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
    bool hasSize = false, hasPosition = false;
    bool fullscreen = false;
};
WindowPlace loadWindowPlace(const engine::Settings& settings);
void saveWindowPlace(engine::Settings& settings, const WindowPlace& place);

}  // namespace game::app
