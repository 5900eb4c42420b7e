// Keyboard and pad play in a level: keys steer as a tap beside the head; P and lost focus pause.
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "game/kit/torvin_func.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/res_audio.h"
#include "game/snake/eat_snake_scene.h"
#include "game/snake/snake_rules.h"

namespace game {

namespace {

// Unit steps on the board for a direction key; {0, 0} for other keys.
engine::Vec2 stepFor(engine::KeyCode key) {
    switch (key) {
        case engine::KeyCode::Up:
        case engine::KeyCode::W:
            return {0, 1};
        case engine::KeyCode::Down:
        case engine::KeyCode::S:
            return {0, -1};
        case engine::KeyCode::Left:
        case engine::KeyCode::A:
            return {-1, 0};
        case engine::KeyCode::Right:
        case engine::KeyCode::D:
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
        if (key == engine::KeyCode::P) {
            pause();
            return;
        }
        engine::Vec2 step = stepFor(key);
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
