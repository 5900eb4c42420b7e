// Keyboard and pad play in a level: the bound keys steer as a tap beside the head; the pause key
// and lost focus pause.
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "game/kit/torvin_func.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/player_options.h"
#include "game/shell/res_audio.h"
#include "game/snake/eat_snake_scene.h"
#include "game/snake/snake_rules.h"

namespace game {

namespace {

// Unit steps on the board for a steering action; {0, 0} for the others.
engine::Vec2 stepFor(std::optional<KeyAction> action) {
    if (!action) return {0, 0};
    switch (*action) {
        case KeyAction::Up:
            return {0, 1};
        case KeyAction::Down:
            return {0, -1};
        case KeyAction::Left:
            return {-1, 0};
        case KeyAction::Right:
            return {1, 0};
        default:
            return {0, 0};
    }
}

// Lives as a child of the level, so the keys reach the level only while it is
// on stage, and the app's pause hook is there exactly as long as the level is.
class SnakeKeys : public engine::Node {
  public:
    SnakeKeys(EatSnakeScene& level, GameSession& session) : level(level), session(session) {}
    const char* getClassName() const override { return "SnakeKeys"; }

    void onEnter() override {
        engine::Node::onEnter();
        // Read again after the options screen (over the pause screen) may have changed them.
        bindings = KeyBindings::load(Store::current());
        session.pauseLevel = [this] { pause(); };
    }
    void onExit() override {
        session.pauseLevel = nullptr;
        engine::Node::onExit();
    }

    void pause() {
        if (level.levelOver || !level.kit) return;
        ResAudio::getInstance()->effPause();
        GameSceneManager::goToPauseScene(level.kit->menuGameID);
    }

    void keyPressed(engine::KeyCode key) {
        const std::optional<KeyAction> action = bindings.actionFor(key);
        if (action == KeyAction::Pause) {
            pause();
            return;
        }
        engine::Vec2 step = stepFor(action);
        if ((step.x == 0 && step.y == 0) || !level.head || level.levelOver) return;
        // A tap only steers while the level takes touches.
        if (!level.touchListener || !level.touchListener->isEnabled()) return;
        // The tap a player would make one cell beside the head, through the level's own rule.
        engine::Vec2 at = level.head->getPosition() + step * level.cellWidth;
        engine::Ptr<engine::Touch> touch(new engine::Touch());
        touch->setTouchInfo(0, level.convertToWorldSpace(at));
        engine::Event event;
        level.onSteer(touch.get(), &event);
    }

  private:
    EatSnakeScene& level;
    GameSession& session;
    KeyBindings bindings = KeyBindings::defaults();
};

}  // namespace

void EatSnakeScene::addKeyControls() {
    engine::Ptr<SnakeKeys> keys(new SnakeKeys(*this, session));
    addChild(keys);
    auto listener = engine::EventListenerKeyboard::create();
    SnakeKeys* raw = keys;
    listener->onKeyPressed = [raw](engine::KeyCode key, engine::Event*) { raw->keyPressed(key); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, keys);
}

}  // namespace game
