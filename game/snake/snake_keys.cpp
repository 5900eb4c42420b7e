// Keyboard and pad play in a level: the bound keys queue turns; the pause key, the back key and
// lost focus pause.
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "game/kit/torvin_func.h"
#include "game/shell/navigation.h"
#include "game/shell/player_options.h"
#include "game/shell/res_audio.h"
#include "game/snake/eat_snake_scene.h"
#include "game/snake/snake_rules.h"

namespace game {

namespace {

// The heading a steering action asks for; kStill for the others.
int headingFor(std::optional<KeyAction> action) {
    if (!action) return snake::kStill;
    switch (*action) {
        case KeyAction::Up:
            return snake::kUp;
        case KeyAction::Down:
            return snake::kDown;
        case KeyAction::Left:
            return snake::kLeft;
        case KeyAction::Right:
            return snake::kRight;
        default:
            return snake::kStill;
    }
}

// The keys a desktop player reaches for to leave a screen: here they pause,
// and on the pause screen the same keys resume, so Esc toggles.
bool isBackKey(engine::KeyCode key) {
    return key == engine::KeyCode::Back || key == engine::KeyCode::Escape ||
           key == engine::KeyCode::Backspace;
}

// Lives as a child of the level, so the keys reach the level only while it is
// on stage, and the app's pause hook is there exactly as long as the level is.
class SnakeKeys : public engine::Node {
  public:
    SnakeKeys(EatSnakeScene& level, const ScreenContext& context)
        : level(level), session(context.session), context(context) {}
    const char* getClassName() const override { return "SnakeKeys"; }

    void onEnter() override {
        engine::Node::onEnter();
        // Read again after the options screen (over the pause screen) may have changed them.
        bindings = KeyBindings::load(context.store());
        session.setPauseHook(this, [this] { pause(); });
    }
    // A level on its way out (to the next attempt, the atlas or under the
    // pause screen) no longer pauses; the one coming in may already have set
    // the hook, so each clears only its own.
    void onExitTransitionDidStart() override {
        session.clearPauseHook(this);
        engine::Node::onExitTransitionDidStart();
    }
    void onExit() override {
        session.clearPauseHook(this);
        engine::Node::onExit();
    }

    void pause() {
        if (level.hasEnded() || !level.getKit()) return;
        ResAudio::getInstance()->effPause();
        context.navigation.goToPauseScene(level.getKit()->menuGame());
    }

    void keyPressed(engine::KeyCode key) {
        const std::optional<KeyAction> action = bindings.actionFor(key);
        if (action == KeyAction::Pause) {
            pause();
            return;
        }
        int heading = headingFor(action);
        if (heading == snake::kStill || level.hasEnded()) return;
        // Keys steer only while the level takes taps (not under its story).
        if (!level.takesTaps()) return;
        level.queueTurn(heading);
    }

    // On release, as the pause screen takes it: the same press never both
    // pauses and resumes.
    void keyReleased(engine::KeyCode key) {
        if (isBackKey(key)) pause();
    }

  private:
    EatSnakeScene& level;
    GameSession& session;
    const ScreenContext context;
    KeyBindings bindings = KeyBindings::defaults();
};

}  // namespace

void EatSnakeScene::addKeyControls() {
    engine::Ptr<SnakeKeys> keys(new SnakeKeys(*this, context));
    addChild(keys);
    auto listener = engine::EventListenerKeyboard::create();
    SnakeKeys* raw = keys;
    listener->onKeyPressed = [raw](engine::KeyCode key, engine::Event*) { raw->keyPressed(key); };
    listener->onKeyReleased = [raw](engine::KeyCode key, engine::Event*) { raw->keyReleased(key); };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, keys);
}

}  // namespace game
