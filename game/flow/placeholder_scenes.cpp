// Stand-in screens: a title and a few buttons wired to the real navigation.
#include "game/flow/placeholder_scenes.h"

#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/label.h"
#include "engine/nodes/layer_color.h"
#include "engine/nodes/menu.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/res_audio.h"
#include "game/shell/store_keys.h"
#include "game/snake/eat_snake_scene.h"

namespace game {

namespace {

// Turns a title and a list of text/action pairs into a scene, and uses that for the menu, help,
// topic, level, bonus and pause screens. Each factory hands its list to createScene, which puts
// one built layer into a new scene; a press then runs the stored action, which goes to another
// screen or pops this one. List order matters: it sets the layout from top to bottom, and the last
// entry is the one the back key can trigger. The level screen and the game share their choice of
// level through Store and EatSnakeScene::setLevel.
constexpr const char* kFont = "Arial";
constexpr float kButtonWidth = 220;
constexpr float kButtonHeight = 48;
// Distance from one button's position to the next, not the clear space: at a height of 48, 22 stay
// free between two buttons.
constexpr float kButtonGap = 70;

// Builds a new node on every call, because a node can have only one parent and each menu item
// needs two faces.
engine::Ptr<engine::Node> makeButtonFace(const std::string& text, engine::Color4B fill) {
    auto face = engine::LayerColor::create(fill, kButtonWidth, kButtonHeight);
    auto label = engine::Label::createWithSystemFont(text, kFont, 24);
    label->setPosition(kButtonWidth / 2, kButtonHeight / 2);
    face->addChild(label);
    return face;
}

}  // namespace

engine::Ptr<engine::Scene> PlaceholderScene::createScene(const std::string& title,
                                                         std::vector<Button> buttons,
                                                         bool backPressesLast) {
    auto scene = engine::Scene::create();
    engine::Ptr<PlaceholderScene> layer(new PlaceholderScene());
    layer->build(title, std::move(buttons), backPressesLast);
    scene->addChild(layer);
    return scene;
}

// Expects to run once per layer: it adds children without removing earlier ones, so a second call
// would stack a second set of labels and buttons.
void PlaceholderScene::build(const std::string& titleText, std::vector<Button> buttonList,
                             bool backPressesLast) {
    title = titleText;
    // The parameter is moved from here, so everything below must read the member.
    buttons = std::move(buttonList);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    addChild(engine::LayerColor::create(engine::Color4B{24, 40, 56, 255}), -1);

    auto titleLabel = engine::Label::createWithSystemFont(title, kFont, 36);
    titleLabel->setPosition(visible.width / 2, visible.height * 0.75f);
    addChild(titleLabel, 1, kTitleTag);

    auto note = engine::Label::createWithSystemFont("(placeholder screen)", kFont, 18);
    note->setPosition(visible.width / 2, visible.height * 0.75f - 40);
    addChild(note, 1);

    auto menu = engine::Menu::create();
    // With the menu at the origin, item positions are plain layer coordinates; any other position
    // would shift all the buttons.
    menu->setPosition(0, 0);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The callback captures its own copy, so it does not depend on the vector's elements
        // staying in place.
        std::function<void()> action = buttons[i].action;
        auto item = engine::MenuItemSprite::create(
            makeButtonFace(buttons[i].text, engine::Color4B{60, 90, 120, 255}),
            makeButtonFace(buttons[i].text, engine::Color4B{110, 150, 190, 255}), nullptr,
            [action](engine::Ref*) {
                // A button may come without an action; calling an empty std::function would throw.
                if (action) action();
            });
        // The first button sits at half height and the others go down from there: at a visible
        // height of 640 they stand at 320, 250, 180.
        item->setPosition(visible.width / 2, visible.height * 0.5f - float(i) * kButtonGap);
        menu->addChild(item);
    }
    addChild(menu, 2, kMenuTag);

    // The empty check also guards buttons.back(), which is undefined on an empty vector.
    if (backPressesLast && !buttons.empty()) {
        auto keys = engine::EventListenerKeyboard::create();
        std::function<void()> back = buttons.back().action;
        keys->onKeyReleased = [back](engine::KeyCode key, engine::Event*) {
            if ((key == engine::KeyCode::Back || key == engine::KeyCode::Escape) && back) back();
        };
        engine::Director::getInstance()
            ->getEventDispatcher()
            ->addEventListenerWithSceneGraphPriority(keys, this);
    }
}

// The tag lookup makes repeated calls change the one label instead of drawing a new one over the
// old. The first call finds none and creates it, 40 below the note: at a height of 640 the title
// is at 480, the note at 440 and this at 400.
void PlaceholderScene::setSubtitle(const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(kSubtitleTag))) {
        label->setString(text);
        return;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto label = engine::Label::createWithSystemFont(text, kFont, 24);
    label->setPosition(visible.width / 2, visible.height * 0.75f - 80);
    addChild(label, 1, kSubtitleTag);
}

namespace placeholders {

// Passing false matters here: Help is the last button, so the back key would otherwise open the
// help screen.
engine::Ptr<engine::Scene> createGameMenuScene() {
    // The real menu's back key asks whether to exit; it never opens a screen.
    return PlaceholderScene::createScene("GameMenu",
                                         {{"Start",
                                           [] {
                                               ResAudio::getInstance()->effAtlas();
                                               GameSceneManager::goSelectTopicScene();
                                           }},
                                          {"Help",
                                           [] {
                                               ResAudio::getInstance()->effHelp();
                                               GameSceneManager::goGameHelpScene();
                                           }}},
                                         false);
}

engine::Ptr<engine::Scene> createGameHelpScene() {
    return PlaceholderScene::createScene("GameHelp",
                                         {{"Back", [] { GameSceneManager::goGameMenuScene(); }}});
}

// Return has to stay last, since a wired back key runs the last button's action.
engine::Ptr<engine::Scene> createSelectTopicScene() {
    return PlaceholderScene::createScene("SelectTopic",
                                         {{"Start", [] { GameSceneManager::goLevelSelectScene(); }},
                                          {"Return", [] { GameSceneManager::goGameMenuScene(); }}});
}

engine::Ptr<engine::Scene> createLevelSelectScene() {
    auto scene = PlaceholderScene::createScene(
        "LevelSelect", {{"Start",
                         [] {
                             // The atlas's start without a chosen card: the frontier level.
                             Store store = Store::current();
                             // The flag and the level are set before the scene change, so the
                             // choice is already in place when the game scene is requested.
                             store.setBool(keys::kIsFromLastLevel, true);
                             const int topic = store.topicID();
                             EatSnakeScene::setLevel(topic, store.levelStart(topic));
                             GameSceneManager::goGameEatSnakeScene();
                         }},
                        {"Return", [] {
                             ResAudio::getInstance()->effReturn();
                             GameSceneManager::goSelectTopicScene();
                         }}});
    // Which level the start button plays.
    Store store = Store::current();
    // Read once while the screen is built, whereas the start button reads the store again when
    // pressed; a store change in between would alter the level played but not this text.
    const int topic = store.topicID();
    // The unchecked cast relies on createScene's layer being the scene's first child; a different
    // node ahead of it would make this undefined behaviour.
    auto* layer = static_cast<PlaceholderScene*>(scene->getChildren().front().get());
    layer->setSubtitle("topic " + std::to_string(topic) + ", level " +
                       std::to_string(store.levelStart(topic)));
    return scene;
}

// Play is the only button and therefore also the last, so without the false the back key could
// start the level.
engine::Ptr<engine::Scene> createBonusLevelLoadingScene() {
    // The real screen moves on by itself after its prize; the back key does nothing there.
    return PlaceholderScene::createScene(
        "BonusLevelLoading", {{"Play", [] { GameSceneManager::goGameEatSnakeScene(); }}}, false);
}

// Popping uncovers the scene underneath, so this screen has to be pushed over a running scene, not
// put in its place.
engine::Ptr<engine::Scene> createPauseAndLevelScene() {
    return PlaceholderScene::createScene(
        "PauseAndLevel", {{"Resume", [] { engine::Director::getInstance()->popScene(); }},
                          {"Return", [] { engine::Director::getInstance()->popScene(); }}});
}

}  // namespace placeholders

}  // namespace game
