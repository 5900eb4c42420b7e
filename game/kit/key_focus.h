// KeyFocus: the glow that keys and pads move between a screen's buttons, and what presses them.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/types.h"
#include "engine/core/event.h"
#include "engine/core/node.h"
#include "game/shell/screen_context.h"

namespace engine {
class Label;
class MenuItem;
class Sprite;
}  // namespace engine

namespace game {

// One per screen, made by the screen's kit. The screen lists what can take the
// focus, in screen order; a notice or a board over it pushes its own list and
// pops it when it goes, so the keys act on what is on top. Direction keys
// (the bound ones, the arrows, W A S D, a pad's d-pad and stick) move the
// glow to the nearest target that way, or along the list when none is; the
// confirm keys (the bound one, Enter, Space, pad A) press it. The glow shows
// from the first key and hides at a touch or click; while it is hidden a
// confirm key does nothing here, so a screen's own Enter still works. With
// key hints on, the confirm key is named beside the focused button.
class KeyFocus : public engine::Node {
  public:
    struct Target {
        engine::Ptr<engine::Node> node;
        std::function<void()> press;
        // A slider: left and right change it (-1, +1) instead of moving on.
        std::function<void(int)> adjust;
    };

    // Made by the screen's kit, with the screen's context.
    static engine::Ptr<KeyFocus> create(const ScreenContext& context);
    const char* getClassName() const override { return "KeyFocus"; }
    void onEnter() override;
    void onExit() override;

    // A menu item pressed as a tap would.
    static Target item(engine::MenuItem* item);

    // The screen's own list (the bottom one).
    void setTargets(std::vector<Target> targets);
    void pushTargets(std::vector<Target> targets);
    void popTargets();

    bool isShown() const { return shown; }
    // The focused node, or null when hidden.
    engine::Node* getFocused() const;
    // Shows the focus on this node of the top list (a screen's sensible start).
    void focusOn(engine::Node* node);
    void hide();
    // While paused the keys are left to the screen (a key being bound).
    void setPaused(bool on) { paused = on; }
    // The global draw order of the glow and the hint, for targets on an overlay drawn by
    // global order (the results board): they must not sink under its dark layer.
    void setDrawOrder(float globalZ);

    // The glow's and the hint's tags, for tests and shots.
    static constexpr int kTagGlow = 7070;
    static constexpr int kTagHint = 7071;

  private:
    explicit KeyFocus(const ScreenContext& context) : context(context) {}
    void keyPressed(engine::KeyCode key);
    void keyReleased(engine::KeyCode key);
    std::vector<Target>& top();
    bool usable(const Target& t) const;
    engine::Rect worldRect(engine::Node* node) const;
    int firstUsable() const;
    int nextFrom(int from, engine::Vec2 direction) const;
    void show(int index);
    void place();
    void placeHint();
    void watchFocused();

    const ScreenContext context;
    std::vector<std::vector<Target>> layers{1};
    int current = -1;
    bool shown = false;
    bool paused = false;
    float drawOrder = 0;
    engine::Rect placedAt;  // the focused node's rectangle when the glow was placed
    engine::Sprite* glow = nullptr;
    engine::Label* hint = nullptr;
    engine::Ptr<engine::EventListenerKeyboard> keys;
    engine::Ptr<engine::EventListenerTouchOneByOne> touches;
};

}  // namespace game
