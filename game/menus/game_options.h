// GameOptions: the desktop's options screen: volumes, fullscreen, language, key hints, keys.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "game/shell/game_session.h"
#include "game/shell/player_options.h"
#include "game/shell/screen_context.h"

namespace engine {
class Label;
class MenuItemImage;
class Sprite;
}  // namespace engine

namespace game {

class TorvinFunc;

// Pushed over the main menu or the pause screen, and popped by its return
// button, Escape or the back key. Each row stores its value at once under its
// own key and applies it: the music volume on the playing piece, the effects
// volume with a sample effect, fullscreen through the window, the language for
// the screens built from now on. A key row waits for the next key: a key that
// another action holds, or one that cannot be bound, is refused with a line
// saying so and the old key stays.
class GameOptions : public engine::Layer {
  public:
    static engine::Ptr<engine::Scene> createScene(const ScreenContext& context);
    const char* getClassName() const override { return "GameOptions"; }

    // The slider of music (0) or effects (1): what tests and the keys move.
    void setVolume(int which, int percent);
    int getVolume(int which) const { return volumes[size_t(which)]; }
    void toggleFullscreen();
    void toggleLanguage();
    void toggleHints();
    // Starts waiting for the key of an action; the next key pressed binds it.
    void startBinding(KeyAction action);
    bool isWaitingForKey() const { return waiting.has_value(); }
    void resetKeys();
    void close();
    // The line under the rows ("" when none).
    std::string getMessage() const;
    TorvinFunc* getKit() const { return kit; }

    static constexpr int kTagMusicSlider = 9101;
    static constexpr int kTagEffectsSlider = 9102;
    static constexpr int kTagFullscreen = 9103;
    static constexpr int kTagLanguage = 9104;
    static constexpr int kTagHints = 9105;
    static constexpr int kTagKeyBase = 9110;  // + the action's number
    static constexpr int kTagReset = 9120;
    static constexpr int kTagBack = 9121;

  private:
    explicit GameOptions(const ScreenContext& context);
    void build();
    // Building steps, in this order.
    void addBackdrop(bool english);
    void addOptionRows();
    engine::MenuItemImage* addKeyRows();
    void addMessageLine();
    engine::MenuItemImage* addBackButton();
    void listFocusTargets(engine::MenuItemImage* back, engine::MenuItemImage* reset);
    void addListeners();
    float rowY(int row) const;
    void addRow(int row, const std::string& key);
    void addSlider(int row, int which);
    engine::MenuItemImage* addValueButton(int row, int tag, std::function<void()> press);
    void refreshTexts();
    void showVolume(int which);
    void onKeyPressed(engine::KeyCode key);
    void onKeyReleased(engine::KeyCode key);
    bool onSliderTouch(engine::Touch* touch, bool began);
    void say(const std::string& text);
    std::string text(const std::string& key);

    const ScreenContext context;
    GameSession& session;
    TorvinFunc* kit = nullptr;
    KeyBindings bindings;
    std::array<int, 2> volumes{};
    std::array<engine::Sprite*, 2> tracks{};
    std::array<engine::Sprite*, 2> fills{};
    std::array<engine::Sprite*, 2> knobs{};
    std::array<engine::Label*, 2> volumeLabels{};
    int dragging = -1;
    std::optional<KeyAction> waiting;
    engine::KeyCode swallowRelease = engine::KeyCode::Unknown;
    bool closed = false;
    engine::Label* message = nullptr;
    engine::Sprite* title = nullptr;
    engine::MenuItemImage* fullscreenItem = nullptr;
    engine::MenuItemImage* languageItem = nullptr;
    engine::MenuItemImage* hintsItem = nullptr;
    std::array<engine::MenuItemImage*, kKeyActionCount> keyItems{};
    std::array<engine::Label*, 16> rowLabels{};
    std::array<engine::Label*, 16> valueLabels{};
    engine::Ptr<engine::EventListenerKeyboard> keyListener;
    engine::Ptr<engine::EventListenerTouchOneByOne> sliderListener;
};

}  // namespace game
