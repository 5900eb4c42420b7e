// The title screen: title, buttons, version, language switch, daily reward and the entry.
#include "game/menus/game_menu.h"

#include <optional>

#include "engine/actions/actions.h"
#include "engine/assets/plist.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "game/kit/key_focus.h"
#include "game/kit/layout.h"
#include "game/kit/press.h"
#include "game/kit/torvin_func.h"
#include "game/menus/menu_rules.h"
#include "game/services/add_sdk.h"
#include "game/shell/game_identity.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/player_options.h"
#include "game/shell/res_audio.h"
#include "game/shell/store_keys.h"
#include "game/shell/text_tables.h"

namespace game {

namespace {

using engine::Vec2;

// Builds the title screen and answers its buttons and keys. createScene makes the layer and runs
// build, which reads the sound and language options first, adds the pictures and button rows, and
// then hands the finished items to the kit for key focus. The main row starts small and disabled;
// onEnterTransitionDidFinish grows it and menuEnter enables it, deciding there whether the daily
// reward can be taken. The handlers write changed options to the store and leave through
// GameSceneManager or the director. onEnter reads the options again, so the layer's copies follow
// changes made on another screen.
constexpr const char* kTitleEng = "gameTitle/titleIMG_Eng.png";
constexpr const char* kTitleChn = "gameTitle/titleIMG_Chn.png";
constexpr const char* kVersionFile = "ChineseWords.xml";
// Out of 255, so the buttons let about a fifth of the background show through.
constexpr uint8_t kItemOpacity = 200;
// Start, sound, help and reward. The side of the small buttons is computed from this count, so it
// has to change together with the row.
constexpr int kItemCount = 4;
constexpr int kAdIndex = 1;

// A null node counts as width 0, which startScale and smallScale take as "no usable size" and
// answer with a scale of 1 instead of dividing by it.
float widthOf(const engine::Node* n) {
    return n ? n->getContentSize().width : 0;
}

// Today's code by the director's clock (local date).
int todayCode(const engine::Director& director) {
    engine::Clock* clock = director.getClock();
    // Without a clock the code is 0, the same number menuEnter reads from the store when no
    // claimed day has been saved.
    if (!clock) return 0;
    return dailyRewardDayCode(clock->localDate());
}

}  // namespace

// Construction has two steps: the constructor only binds the context and session, and build adds
// the children and listeners once a Ptr already holds the layer. A layer made without build would
// have no items, and menuEnter relies on them.
engine::Ptr<engine::Scene> GameMenu::createScene(const ScreenContext& context) {
    auto scene = engine::Scene::create();
    engine::Ptr<GameMenu> layer(new GameMenu(context));
    layer->build();
    scene->addChild(layer);
    return scene;
}

GameMenu::GameMenu(const ScreenContext& c) : context(c), session(c.session) {}

void GameMenu::setComeInTime(int value) {
    // The value lives in the session and not in the layer, so it outlasts this menu and is there
    // when build of the next one reads it.
    GameSceneManager::session().menuComeInTime = value;
}

int GameMenu::getComeInTime() {
    return GameSceneManager::session().menuComeInTime;
}

const std::string& GameMenu::versionText() {
    // The lambda runs on the first call only, so the file is read and a missing entry is logged
    // once. The returned reference stays valid for later calls because the string is static.
    static const std::string text = [] {
        std::optional<std::string> ver =
            versionFromList(engine::getValueVectorFromFile(kVersionFile));
        if (!ver) {
            engine::log("%s has no \"ver\" entry in its first dictionary; no version is shown",
                        kVersionFile);
        }
        return ver.value_or("");
    }();
    return text;
}

void GameMenu::build() {
    Store store = context.store();
    // Both options must be read before the building steps: logoAction picks the title picture by
    // isEng, and the two toggles take their first index from isEng and soundOn.
    soundOn = store.soundEffect();
    isEng = store.isEng();
    engine::log("firstCome = %d", session.menuComeInTime);
    // A value of 1 suppresses the music for one build only. It becomes 2 here, so the next menu
    // built without another setComeInTime(1) starts the music again if sound is on.
    if (session.menuComeInTime == 1) {
        // Back from the help screen: the menu music is still playing.
        session.menuComeInTime = 2;
    } else if (soundOn) {
        ResAudio::getInstance()->bgmGameMenu();
    }

    logoAction();
    addBackground();
    // This step sets startItem, itemSide and the row's items, which placeInSlot, the entry
    // animation and the focus list use later.
    addMainItems();
    addMainImg();
    addVer();
    addLanSupport();
    addDesktopItems();

    auto kitNode = engine::Ptr<TorvinFunc>(new TorvinFunc(context));
    // The member is a plain pointer; the child link made on the next line keeps the kit alive
    // after the local Ptr goes out of scope. The other node members work the same way.
    kit = kitNode;
    addChild(kitNode, kKitZ);
    kit->clickFunc();
    kit->fallThings(TorvinFunc::weatherRandom);
    // Every key but the back keys is the menu's own (start, the focus, the bindings).
    std::vector<engine::KeyCode> own;
    for (int k = 1; k <= int(engine::KeyCode::Last); ++k) {
        const auto key = engine::KeyCode(k);
        if (key != engine::KeyCode::Back && key != engine::KeyCode::Escape &&
            key != engine::KeyCode::Backspace)
            own.push_back(key);
    }
    kit->setExitIgnoredKeys(std::move(own));
    kit->addMobileExit();
    // Comes after the button steps and the creation of the kit, since it passes the item pointers
    // on to the kit's focus; called earlier it would hand over null items.
    listFocusTargets();

    keyListener = engine::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        onKeyReleased(key);
    };
    // The listener is tied to this layer's place in the scene graph, and the callback's captured
    // this relies on that tie.
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener,
                                                                                  this);

    AddSDK::getInstance()->showAdsFULLSCREEN(kAdIndex);
}

void GameMenu::logoAction() {
    const engine::Size win = context.director.getWinSize();
    auto logo = engine::Sprite::create(isEng ? kTitleEng : kTitleChn);
    // The width is fixed as a share of the window and not taken from the picture, so the English
    // and Chinese titles come out equally wide. onEnter and lan_Callback repeat this after
    // swapping the texture.
    layout::scaleToWidth(logo, 0.6f * win.width);
    logo->setPosition(0.5f * win.width, 0.75f * win.height);
    addChild(logo);
    title = logo;

    auto decoration = engine::Sprite::create("levelSelect/list_map_14.png");
    decoration->setFlippedX(true);
    layout::scaleToWidth(decoration, 0.6f * win.width);
    decoration->setPosition(win.width * 2 / 3, win.height * 3 / 5);
    // Starts invisible because the fade below raises the opacity from nothing over three seconds.
    decoration->setOpacity(0);
    addChild(decoration, kDecorationZ);
    decoration->runAction(engine::FadeIn::create(3.0f));
}

void GameMenu::addBackground() {
    const engine::Size win = context.director.getWinSize();
    auto background = engine::Sprite::create("background/atGround/stage_bg_8.png");
    const engine::Size size = background->getContentSize();
    // The two axes are scaled separately so the picture fills the window exactly, at the cost of
    // its proportions. A 640 x 960 picture in a 480 x 800 window gets 0.75 across and about 0.83
    // down. A picture without a size keeps its scale, which avoids a division by zero.
    if (size.width > 0 && size.height > 0)
        background->setScale(win.width / size.width, win.height / size.height);
    background->setPosition(win.width / 2, win.height / 2);
    background->setOpacity(225);
    addChild(background, -1);
}

// Gives the start button 40% of the visible width. With a visible width of 480 and a picture 240
// wide, that is 192 / 240 = 0.8. startItem must be set first, or the result is 1.
float GameMenu::startScale() const {
    const float w = widthOf(startItem);
    return w > 0 ? 0.4f * context.director.getVisibleSize().width / w : 1.0f;
}

// Brings an item to itemSide whatever the size of its picture: a side of 60 and a picture 120 wide
// give 0.5. Also used after a reward claim to find the scale the item returns to.
float GameMenu::smallScale(engine::Node* item) const {
    const float w = widthOf(item);
    return w > 0 ? itemSide / w : 1.0f;
}

// Needs itemSide and a start item that is already positioned, because the small buttons take their
// height from it. addMainItems therefore places start first.
void GameMenu::placeInSlot(engine::MenuItem* item, int slot) {
    item->setScale(smallScale(item));
    item->setPosition(menuSlotX(context.director.getWinSize().width, slot, itemSide),
                      startItem->getPositionY());
}

void GameMenu::addCardBacks(engine::MenuItem* item) {
    // The item's own unscaled size is the right measure here: the cards are its children and
    // shrink with it when the item is scaled.
    const engine::Size size = item->getContentSize();
    const char* pictures[] = {"menuButton/card_face_bg_black.png",
                              "menuButton/card_face_bg_1_0.png"};
    // The black card gets -2 and the other one -1, so both lie behind the item's picture with the
    // black one at the bottom.
    int z = -2;
    for (const char* picture : pictures) {
        auto card = engine::Sprite::create(picture);
        const engine::Size own = card->getContentSize();
        if (own.width > 0 && own.height > 0)
            card->setScale(size.width / own.width, size.height / own.height);
        card->setPosition(size.width / 2, size.height / 2);
        item->addChild(card, z++);
    }
}

void GameMenu::addMainItems() {
    const engine::Size win = context.director.getWinSize();
    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    // The scale below 1 also marks the entry as still to come: onEnterTransitionDidFinish starts
    // the growth only while the menu is smaller than full size.
    menu->setScale(kEntryScale);
    itemMenu = menu;

    auto start =
        engine::MenuItemImage::create("menuButton/fightbegin.png", "menuButton/fightbegin.png",
                                      [this](engine::Ref* s) { _2048Callback(s); });
    // Set before startScale is called, since that method measures the button through this member.
    startItem = start;
    start->setScale(startScale());
    start->setPosition(0.75f * win.width, 0.125f * win.height);
    // Fills itemSide and itemGap. It must run before the first placeInSlot, or the small buttons
    // would be scaled to a side of 0.
    addMainItemWithOutStart(kItemCount, int(start->getPositionY()));

    auto help = engine::MenuItemImage::create("menuButton/aboutA.png", "menuButton/aboutB.png",
                                              [this](engine::Ref* s) { _gameHelp(s); });
    helpItem = help;
    // Slots do not follow the order of creation: sound takes slot 1, help slot 2 and reward slot
    // 3.
    placeInSlot(help, 2);
    addCardBacks(help);

    auto on =
        engine::MenuItemImage::create("menuButton/volumeon.png", "menuButton/volumeon_prs.png");
    auto off =
        engine::MenuItemImage::create("menuButton/volumeoff.png", "menuButton/volumeoff_prs.png");
    auto sound = engine::MenuItemToggle::createWithCallback(
        [this](engine::Ref* s) { soundCallback(s); }, {on.get(), off.get()});
    // Index 0 is the "on" picture, as in the list given to createWithCallback. Changing that order
    // means changing this line and the one in onEnter.
    sound->setSelectedIndex(soundOn ? 0 : 1);
    soundToggle = sound;
    placeInSlot(sound, 1);
    addCardBacks(sound);

    auto reward = engine::MenuItemImage::create(
        "levelSelect/box2/box_1_1.png", "levelSelect/box2/box_1_2.png",
        "levelSelect/box2/box_1_3.png", [this](engine::Ref* s) { _rewardDayItem(s); });
    rewardItem = reward;
    placeInSlot(reward, 3);

    start->setTag(kStartTag);
    help->setTag(kHelpTag);
    sound->setTag(kSoundTag);
    reward->setTag(kRewardTag);
    for (engine::MenuItem* item :
         {static_cast<engine::MenuItem*>(start.get()), static_cast<engine::MenuItem*>(help.get()),
          static_cast<engine::MenuItem*>(sound.get()),
          static_cast<engine::MenuItem*>(reward.get())}) {
        // Disabled until menuEnter, so a click cannot start anything while the row is still
        // growing. The Confirm key tests the same flag on the start button.
        item->setEnabled(false);
        item->setOpacity(kItemOpacity);
        menu->addChild(item);
    }
    addChild(menu, kMenuZ, kMenuTag);
}

void GameMenu::addMainItemWithOutStart(int count, int y) {
    itemCount = count;
    for (int i = 1; i <= count; ++i) showMainItemWithOutStart(i, y);
}

void GameMenu::showMainItemWithOutStart(int, int) {
    // The side depends on the window width and on itemCount, so the count has to be stored before
    // this is called. The gap then follows from the side.
    itemSide = menuItemSide(context.director.getWinSize().width, itemCount);
    itemGap = menuItemGap(itemSide);
}

void GameMenu::addMainImg() {
    const engine::Size win = context.director.getWinSize();
    auto hero = engine::Sprite::create("eatSnakeImg/hero.png");
    layout::scaleToWidth(hero, 0.55f * win.width);
    hero->setPosition(0.35f * win.width, win.height / 3);
    addChild(hero);
}

void GameMenu::addVer() {
    const engine::Size visible = context.director.getVisibleSize();
    auto label = engine::Label::createWithBMFont(kEnglishFont, versionText());
    label->setAnchorPoint({0, 0});
    label->setPosition(10, 10);
    // The version is fitted to a twelfth of the visible width, so a longer version text comes out
    // in smaller letters.
    layout::scaleToWidth(label, visible.width / 12);
    addChild(label);
}

void GameMenu::addLanSupport() {
    const engine::Size visible = context.director.getVisibleSize();
    auto eng = engine::MenuItemImage::create("menuButton/lan_Eng.png", "menuButton/lan_Eng.png");
    auto chn = engine::MenuItemImage::create("menuButton/lan_Chn.png", "menuButton/lan_Chn.png");
    auto toggle = engine::MenuItemToggle::createWithCallback(
        [this](engine::Ref* s) { lan_Callback(s); }, {eng.get(), chn.get()});
    // Index 0 shows the English picture and 1 the Chinese one, matching the list above.
    toggle->setSelectedIndex(isEng ? 0 : 1);
    toggle->setOpacity(kItemOpacity);
    layout::scaleToWidth(toggle, visible.width / 12);
    toggle->setAnchorPoint({0, 0});
    // The anchor is the lower left corner, so the item's size and a margin of 10 are taken off. In
    // a visible area of 480 x 800 this gives x = 480 - 40 - 10 = 430 and y of about 723.
    toggle->setPosition(visible.width - visible.width / 12 - 10,
                        visible.height - visible.height / 12 - 10);
    lanToggle = toggle;
    auto menu = engine::Menu::create({toggle.get()});
    menu->setPosition(0, 0);
    addChild(menu, kMenuZ, kMenuTag);
}

void GameMenu::addDesktopItems() {
    const engine::Size visible = context.director.getVisibleSize();
    const float side = visible.width / 12;
    auto options =
        engine::MenuItemImage::create("menuButton/options.png", "menuButton/options_prs.png",
                                      [this](engine::Ref* s) { optionsCallback(s); });
    auto quit = engine::MenuItemImage::create("menuButton/quit.png", "menuButton/quit_prs.png",
                                              [this](engine::Ref* s) { quitCallback(s); });
    // The top-left corner, mirroring the language switch on the right.
    int slot = 0;
    for (engine::MenuItemImage* item : {options.get(), quit.get()}) {
        layout::scaleToWidth(item, side);
        item->setAnchorPoint({0, 0});
        item->setOpacity(kItemOpacity);
        // Each slot moves one side plus a margin of 10 to the right. With a visible width of 480
        // the side is 40, so options stands at x = 10 and quit at x = 60.
        item->setPosition(10 + float(slot++) * (side + 10), visible.height - side - 10);
    }
    optionsItem = options;
    quitItem = quit;
    auto menu = engine::Menu::create({options.get(), quit.get()});
    menu->setPosition(0, 0);
    addChild(menu, kMenuZ, kMenuTag);
}

void GameMenu::listFocusTargets() {
    // Screen order: the top row, then the button row from the left.
    kit->keyFocus().setTargets({KeyFocus::item(optionsItem), KeyFocus::item(quitItem),
                                KeyFocus::item(lanToggle), KeyFocus::item(soundToggle),
                                KeyFocus::item(helpItem), KeyFocus::item(rewardItem),
                                KeyFocus::item(startItem)});
}

void GameMenu::onEnter() {
    Layer::onEnter();
    // Back from the options screen: its language and sound may have changed.
    const Store store = context.store();
    // On the first entry the values are equal, because build has just read them; the title is
    // exchanged only after a real change of language.
    if (isEng != store.isEng()) {
        isEng = store.isEng();
        if (title) {
            title->setTexture(isEng ? kTitleEng : kTitleChn);
            layout::scaleToWidth(title, 0.6f * context.director.getWinSize().width);
        }
        if (lanToggle) lanToggle->setSelectedIndex(isEng ? 0 : 1);
    }
    // soundOn is refreshed too, since _gameHelp and soundCallback decide by this copy and do not
    // read the store.
    soundOn = store.soundEffect();
    if (soundToggle) soundToggle->setSelectedIndex(soundOn ? 0 : 1);
}

void GameMenu::optionsCallback(engine::Ref*) {
    ResAudio::getInstance()->effTouch();
    GameSceneManager::goOptionsScene();
}

void GameMenu::quitCallback(engine::Ref*) {
    // As the back-key exit does, but the save is made durable before the end.
    context.store().flush();
    engine::log("GameMenu: quit");
    context.director.end();
}

void GameMenu::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    context.director.setDepthTest(false);
    // The row is left alone when it is already growing or has reached full size. Entering the same
    // layer again therefore neither repeats the animation nor calls menuEnter a second time.
    if (!itemMenu || itemMenu->getNumberOfRunningActions() > 0 || itemMenu->getScale() >= 1.0f)
        return;
    itemMenu->runAction(
        engine::Sequence::create({engine::ScaleTo::create(kEntrySeconds, 1.0f),
                                  engine::CallFunc::create([this] { menuEnter(); })}));
}

// Enables the whole row first and then corrects the reward item, so the day check has to stay
// after the loop; before it, a reward already taken would be switched on again.
void GameMenu::menuEnter() {
    for (const auto& child : itemMenu->getChildren()) {
        if (auto* item = dynamic_cast<engine::MenuItem*>(child.get())) item->setEnabled(true);
    }
    const int code = todayCode(context.director);
    if (isDailyRewardOpen(code, context.store().getInt(keys::kClickedDay, 0))) {
        showRewardLight();
    } else {
        rewardItem->setEnabled(false);
    }
    // The launch benchmark waits for this line.
    engine::log("GameMenu: items enabled");
}

void GameMenu::showRewardLight() {
    rewardItem->setEnabled(true);
    // The tag tells whether the light is already there, which keeps a second call from stacking
    // another one on the item.
    if (rewardItem->getChildByTag(kLightTag)) return;
    const engine::Size size = rewardItem->getContentSize();
    auto light = engine::Sprite::create("levelSelect/boxlight.png");
    // Measured in the item's own units, so the light looks twice as wide as the button at whatever
    // scale the button has.
    layout::scaleToWidth(light, 2 * size.width);
    light->setPosition(size.width / 2, size.height / 2);
    rewardItem->addChild(light, -1, kLightTag);
    // One full turn every three seconds, without end; it stops when closeDailyReward removes the
    // light.
    light->runAction(engine::RepeatForever::create(engine::RotateBy::create(3.0f, 360)));
}

void GameMenu::closeDailyReward() {
    rewardItem->setEnabled(false);
    rewardItem->removeChildByTag(kLightTag);
}

void GameMenu::_2048Callback(engine::Ref*) {
    if (started) return;
    // Set before the press animation starts, because gameStart runs only from its callback. A
    // second click or Confirm in between would otherwise queue another start.
    started = true;
    AddSDK::getInstance()->hideAdsBanner(kAdIndex);
    // The resting scale is computed afresh and not read from the item, so it does not depend on
    // what the item's scale happens to be at the moment of the press.
    const float normal = startScale();
    press::swellThen(startItem, normal, [this] { gameStart(); });
}

void GameMenu::gameStart() {
    ResAudio::getInstance()->effAtlas();
    GameSceneManager::goSelectTopicScene();
}

void GameMenu::soundCallback(engine::Ref*) {
    soundOn = !soundOn;
    // The new value is stored before any sound is asked for. Switching on plays an effect and
    // starts the menu music; switching off stops the music, if there is an audio engine.
    context.store().setBool(keys::kSoundEffect, soundOn);
    engine::log("soundEffect changed");
    if (soundOn) {
        ResAudio::getInstance()->effAudio();
        ResAudio::getInstance()->bgmGameMenu();
    } else if (engine::AudioEngine* audio = context.director.getAudioEngine()) {
        audio->stopBackgroundMusic();
    }
}

void GameMenu::_gameHelp(engine::Ref*) {
    if (soundOn) ResAudio::getInstance()->effHelp();
    GameSceneManager::goGameHelpScene();
}

void GameMenu::_rewardDayItem(engine::Ref* sender) {
    if (!sender) return;
    engine::Clock* clock = context.director.getClock();
    const engine::LocalDate date = clock ? clock->localDate() : engine::LocalDate{};
    engine::log("_rewardDayItem");
    engine::log("clickedDay==%d%d%d", date.day, date.month, date.year);
    Store store = context.store();
    const int code = dailyRewardDayCode(date);
    // The item was opened on entry; a clock set back since then must not store
    // an earlier day, or the same day would pay again.
    if (!isDailyRewardOpen(code, store.getInt(keys::kClickedDay, 0))) {
        closeDailyReward();
        return;
    }
    // The day is recorded before the gold is added, and the single flush further down makes both
    // durable together. A second press on the same day then ends at the check above.
    store.setInt(keys::kClickedDay, code);

    // Paid at once: the video may not exist or be watched to the end.
    AddSDK::getInstance()->showAdsRewardedVideo(kAdIndex);

    const float normal = smallScale(rewardItem);
    // Grows the box to 1.2 times its resting scale and back, 0.2 seconds each way. With a resting
    // scale of 0.5 the peak is 0.6.
    rewardItem->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 1.2f * normal), engine::ScaleTo::create(0.2f, normal)}));

    // Must come before showDailyTotal, which is given the stored amount: a player with 2500 sees
    // 3500.
    store.addResource(1, kDailyRewardGold);
    store.flush();

    // A clear moment: the amount rises large over the middle of the screen, the new total under it.
    const engine::Size visible = context.director.getVisibleSize();
    const Vec2 middle(0.5f * visible.width, 0.42f * visible.height);
    kit->showTipImgNum("ChargeMoney/money_2.png", kDailyRewardGold, middle, 0.16f * visible.width);
    showDailyTotal(store.resource(1), middle);
    closeDailyReward();
}

void GameMenu::showDailyTotal(int total, Vec2 at) {
    auto label = engine::Label::createWithTTF(
        context.texts.text(context.store(), "options.plist", "dailyTotal") + std::to_string(total),
        kChineseFont, 22);
    label->setTextColor(engine::Color4B{255, 226, 122, 255});
    // Dark rim: the line rises over the hero's bright glow.
    label->enableOutline(engine::Color4B{60, 32, 0, 255}, 2);
    // Placed 6% of the visible height below the amount, which is 48 units at a height of 800.
    label->setPosition(at - Vec2(0, 0.06f * context.director.getVisibleSize().height));
    label->setCascadeOpacityEnabled(true);
    label->setOpacity(0);
    addChild(label, kKitZ + 1, kTagDailyTotal);
    // The action belongs to the label, so it captures a plain pointer; a Ptr held by the label's
    // own action would make the label keep itself alive. The steps add up to 2.3 seconds before
    // the label is removed.
    engine::Label* raw = label;
    label->runAction(engine::Sequence::create(
        {engine::FadeIn::create(0.3f), engine::MoveBy::create(0.5f, Vec2(0, 32)),
         engine::DelayTime::create(1.2f), engine::FadeOut::create(0.3f),
         engine::CallFunc::create([raw] { raw->removeFromParent(); })}));
}

void GameMenu::lan_Callback(engine::Ref*) {
    // Only the title picture has to be exchanged here. The value goes to the store as well,
    // because onEnter compares against it and other texts are looked up through it.
    isEng = !isEng;
    context.store().setBool(keys::kIsEng, isEng);
    engine::log("isEng changed");
    if (!title) return;
    title->setTexture(isEng ? kTitleEng : kTitleChn);
    layout::scaleToWidth(title, 0.6f * context.director.getWinSize().width);
}

void GameMenu::onKeyReleased(engine::KeyCode key) {
    if (kit && kit->keyFocus().isShown()) return;  // the focused button takes it
    // The bindings are loaded from the store on each release, so a key changed on the options
    // screen works here without rebuilding the menu.
    if (KeyBindings::load(context.store()).actionFor(key) != KeyAction::Confirm) return;
    // Start is disabled until the entry animation ends, so an early Confirm does nothing.
    if (startItem && startItem->isEnabled()) _2048Callback(startItem);
}

}  // namespace game
