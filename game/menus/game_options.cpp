// The options screen: its rows, the sliders, the key capture and the way back.
#include "game/menus/game_options.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/log.h"
#include "game/kit/key_focus.h"
#include "game/kit/layout.h"
#include "game/kit/press.h"
#include "game/kit/torvin_func.h"
#include "game/menus/title_row.h"
#include "game/shell/game_identity.h"
#include "game/shell/res_audio.h"
#include "game/shell/store_keys.h"
#include "game/shell/text_tables.h"

namespace game {

namespace {

// Shows the options screen and applies each change at once. build loads the key bindings and
// volumes, lays out the rows on a fixed grid and fills in their values with refreshTexts, which
// the handlers call again after a change. Slider drags and focus steps both end in setVolume,
// which updates the store, the sound and the picture. A key binding runs over several events:
// startBinding waits, onKeyPressed takes the key, and onKeyReleased swallows its release before
// normal keys count again. close returns to the scene underneath.
constexpr const char* kTable = "options.plist";
// Four more than the row height, which leaves a narrow gap between the bands and keeps the touch
// areas of the two sliders apart.
constexpr float kRowStep = 48;
constexpr float kRowWidth = 440;
constexpr float kRowHeight = 44;
constexpr float kLabelSize = 17;
constexpr float kLabelX = 36;
constexpr float kValueX = 378;
constexpr float kValueWidth = 112;
// Left and right end of the slider track. The usable part starts 6 units inside each end, so it is
// 396 - 186 - 12 = 198 long; showVolume and onSliderTouch must use the same figures or the knob
// would not sit under the finger.
constexpr float kTrackX0 = 186, kTrackX1 = 396;
// The volume figure ends this far inside its band's right end, clear of the gold border.
constexpr float kVolumeLabelInset = 12;
// These numbers serve both as grid positions and as indexes into the label arrays. Rows 6 to 11
// belong to the key actions, so another action would have to push the reset row down.
constexpr int kRowMusic = 0, kRowEffects = 1, kRowFullscreen = 2, kRowLanguage = 3, kRowHints = 4,
              kRowKeys = 5, kRowFirstKey = 6, kRowReset = 12;
constexpr int kMenuZ = 5, kRowZ = 1, kKitZ = 9999999;

// The text of row r: the five options, the keys' heading, then the six actions.
std::string rowTextKey(int r) {
    static const char* const kKeys[] = {"optMusic",    "optEffects", "optFullscreen",
                                        "optLanguage", "optHints",   "optKeys"};
    // Rows 0 to 5 come from the table and later ones are turned into an action: row 6 is
    // KeyAction(0) and asks for "key_" plus its name. The reset row has no action and must not be
    // passed in.
    if (r <= kRowKeys) return kKeys[r];
    return std::string("key_") + keyActionName(KeyAction(r - kRowFirstKey));
}

engine::Ptr<engine::Label> makeLabel(const std::string& text, float size) {
    auto label = engine::Label::createWithTTF(text, kChineseFont, size);
    label->setTextColor(engine::Color4B{255, 244, 214, 255});
    return label;
}

}  // namespace

engine::Ptr<engine::Scene> GameOptions::createScene(const ScreenContext& context) {
    auto scene = engine::Scene::create();
    engine::Ptr<GameOptions> layer(new GameOptions(context));
    layer->build();
    scene->addChild(layer);
    return scene;
}

GameOptions::GameOptions(const ScreenContext& c) : context(c), session(c.session) {}

std::string GameOptions::text(const std::string& key) {
    // The store goes along with each lookup and no text is cached, so a call made after
    // toggleLanguage has written the option can follow the new language.
    return context.texts.text(context.store(), kTable, key);
}

float GameOptions::rowY(int row) const {
    const engine::Size visible = context.director.getVisibleSize();
    // Rows count downwards from 128 below the top. With a visible height of 800, row 0 lies at 672
    // and the reset row at 800 - 128 - 576 = 96.
    return visible.height - 128 - kRowStep * float(row);
}

void GameOptions::build() {
    Store store = context.store();
    // Bindings and volumes are needed first: addSlider already draws the volume, and refreshTexts
    // prints the key names.
    bindings = KeyBindings::load(store);
    volumes = {musicVolume(store), effectsVolume(store)};

    addBackdrop(store.isEng());
    auto kitNode = engine::Ptr<TorvinFunc>(new TorvinFunc(context));
    kit = kitNode;
    addChild(kitNode, kKitZ);
    addOptionRows();
    engine::MenuItemImage* reset = addKeyRows();
    addMessageLine();
    engine::MenuItemImage* back = addBackButton();
    // Needs the kit, both slider tracks and the value buttons, so it follows the steps that create
    // them.
    listFocusTargets(back, reset);
    addListeners();
    // Runs last because the value labels are created empty and get their first text here.
    refreshTexts();
}

void GameOptions::addBackdrop(bool english) {
    const engine::Size visible = context.director.getVisibleSize();
    auto background = engine::Sprite::create("background/atGround/stage_bg_8.png");
    const engine::Size size = background->getContentSize();
    if (size.width > 0 && size.height > 0)
        background->setScale(visible.width / size.width, visible.height / size.height);
    background->setPosition(visible.width / 2, visible.height / 2);
    // The tint darkens the picture, which lets the light row texts stand out.
    background->setColor(engine::Color3B{110, 110, 130});
    addChild(background, -1);

    auto heading = engine::Sprite::create(english ? "desktop/options_title_eng.png"
                                                  : "desktop/options_title_chn.png");
    layout::scaleToWidth(heading, 0.6f * visible.width);
    heading->setPosition(visible.width / 2, visible.height - 56);
    addChild(heading, kRowZ);
    title = heading;
}

// The volumes, fullscreen, language and key hints.
void GameOptions::addOptionRows() {
    for (int r = kRowMusic; r <= kRowHints; ++r) addRow(r, rowTextKey(r));
    addSlider(kRowMusic, 0);
    addSlider(kRowEffects, 1);
    // The returned item is kept for the focus list; the value label that belongs to it is found
    // through the row number instead.
    fullscreenItem = addValueButton(kRowFullscreen, kTagFullscreen, [this] { toggleFullscreen(); });
    languageItem = addValueButton(kRowLanguage, kTagLanguage, [this] { toggleLanguage(); });
    hintsItem = addValueButton(kRowHints, kTagHints, [this] { toggleHints(); });
}

// The keys' heading, a row per action and the reset button, which it returns.
engine::MenuItemImage* GameOptions::addKeyRows() {
    const engine::Size visible = context.director.getVisibleSize();
    auto header = makeLabel(text(rowTextKey(kRowKeys)), kLabelSize);
    header->setAnchorPoint({0, 0.5f});
    header->setPosition(kLabelX - 12, rowY(kRowKeys));
    header->setTextColor(engine::Color4B{255, 226, 122, 255});
    addChild(header, kRowZ);
    // The heading has no band and no button, but it is entered with the row labels so that
    // toggleLanguage translates it too.
    rowLabels[size_t(kRowKeys)] = header;
    for (int a = 0; a < kKeyActionCount; ++a) {
        // A copy for each turn of the loop, so that every button's callback keeps its own action.
        const KeyAction action = KeyAction(a);
        addRow(kRowFirstKey + a, rowTextKey(kRowFirstKey + a));
        keyItems[size_t(a)] = addValueButton(kRowFirstKey + a, kTagKeyBase + a,
                                             [this, action] { startBinding(action); });
    }
    auto reset = addValueButton(kRowReset, kTagReset, [this] { resetKeys(); });
    // Replaces the size and place addValueButton gave the item: this button is wide and centred.
    // Its text is a separate node and has to be moved as well, which the last step does for x
    // only, since the height already fits.
    layout::stretchTo(reset, 0.7f * visible.width, kRowHeight);
    reset->setPosition(visible.width / 2, rowY(kRowReset));
    valueLabels[size_t(kRowReset)]->setPositionX(visible.width / 2);
    return reset;
}

// The line under the rows that answers a key binding.
void GameOptions::addMessageLine() {
    const engine::Size visible = context.director.getVisibleSize();
    auto line = makeLabel("", 15);
    line->setPosition(visible.width / 2, rowY(kRowReset) - 38);
    line->setTextColor(engine::Color4B{255, 210, 120, 255});
    addChild(line, kRowZ);
    // say writes through this pointer without a check, so the line must exist before a handler can
    // run.
    message = line;
}

engine::MenuItemImage* GameOptions::addBackButton() {
    engine::MenuItemImage* back =
        menus::addTitleRow(
            *this, context.director.getVisibleSize(), [this] { close(); }, {}, kMenuZ)
            .back;
    back->setTag(kTagBack);
    return back;
}

// Screen order: the way back first, then the rows from the top.
void GameOptions::listFocusTargets(engine::MenuItemImage* back, engine::MenuItemImage* reset) {
    std::vector<KeyFocus::Target> targets{KeyFocus::item(back)};
    for (int which = 0; which < 2; ++which) {
        // A slider has no menu item to press, so its target carries a step function instead. It
        // starts from the current volume and lets stepVolume work out the next one.
        targets.push_back(KeyFocus::Target{
            engine::Ptr<engine::Node>(tracks[size_t(which)]), nullptr, [this, which](int step) {
                setVolume(which, stepVolume(volumes[size_t(which)], step));
            }});
    }
    for (engine::MenuItemImage* item : {fullscreenItem, languageItem, hintsItem})
        targets.push_back(KeyFocus::item(item));
    for (engine::MenuItemImage* item : keyItems) targets.push_back(KeyFocus::item(item));
    targets.push_back(KeyFocus::item(reset));
    kit->keyFocus().setTargets(std::move(targets));
}

// The keys (bindings, the back key) and the sliders' drags.
void GameOptions::addListeners() {
    keyListener = engine::EventListenerKeyboard::create();
    keyListener->onKeyPressed = [this](engine::KeyCode k, engine::Event*) { onKeyPressed(k); };
    keyListener->onKeyReleased = [this](engine::KeyCode k, engine::Event*) { onKeyReleased(k); };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener,
                                                                                  this);

    sliderListener = engine::EventListenerTouchOneByOne::create();
    // A touch is kept from other listeners only when onSliderTouch accepts its beginning; a touch
    // elsewhere is refused there and can still reach the buttons.
    sliderListener->setSwallowTouches(true);
    sliderListener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
        return onSliderTouch(t, true);
    };
    sliderListener->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
        onSliderTouch(t, false);
    };
    // An index of -1 means that no slider is held. Both the normal end and a cancelled touch must
    // restore it.
    sliderListener->onTouchEnded = [this](engine::Touch*, engine::Event*) { dragging = -1; };
    sliderListener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { dragging = -1; };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(sliderListener,
                                                                                  this);
}

void GameOptions::addRow(int row, const std::string& key) {
    const engine::Size visible = context.director.getVisibleSize();
    auto band = engine::Sprite::create("desktop/option_row.png");
    layout::stretchTo(band, kRowWidth, kRowHeight);
    band->setPosition(visible.width / 2, rowY(row));
    // Drawn at 0, below the label and slider parts at kRowZ and the buttons at kMenuZ.
    addChild(band, 0);
    auto label = makeLabel(text(key), kLabelSize);
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(kLabelX, rowY(row));
    addChild(label, kRowZ);
    rowLabels[size_t(row)] = label;
}

void GameOptions::addSlider(int row, int which) {
    const float y = rowY(row);
    auto track = engine::Sprite::create("desktop/slider_track.png");
    layout::stretchTo(track, kTrackX1 - kTrackX0, 30);
    track->setPosition((kTrackX0 + kTrackX1) / 2, y);
    addChild(track, kRowZ, which == 0 ? kTagMusicSlider : kTagEffectsSlider);
    tracks[size_t(which)] = track;
    auto fill = engine::Sprite::create("desktop/slider_fill.png");
    // Anchored at its left edge, so a change of the horizontal scale lets the fill grow to the
    // right from a fixed start.
    fill->setAnchorPoint({0, 0.5f});
    fill->setPosition(kTrackX0 + 6, y);
    addChild(fill, kRowZ);
    fills[size_t(which)] = fill;
    auto knob = engine::Sprite::create("desktop/slider_knob.png");
    layout::scaleToWidth(knob, 30);
    addChild(knob, kRowZ + 1);
    knobs[size_t(which)] = knob;
    auto value = makeLabel("", 15);
    // Anchored at its right edge, so figures of different length end at the same place. With a
    // visible width of 480 that is 240 + 220 - 12 = 448.
    value->setAnchorPoint({1, 0.5f});
    value->setPosition(
        context.director.getVisibleSize().width / 2 + kRowWidth / 2 - kVolumeLabelInset, y);
    addChild(value, kRowZ);
    volumeLabels[size_t(which)] = value;
    // Comes last, because it reaches the track, fill, knob and figure through the arrays filled
    // above.
    showVolume(which);
}

engine::MenuItemImage* GameOptions::addValueButton(int row, int tag, std::function<void()> press) {
    auto item =
        engine::MenuItemImage::create("desktop/key_cap.png", "desktop/key_cap_prs.png",
                                      [press = std::move(press)](engine::Ref*) { press(); });
    layout::scaleToWidth(item, kValueWidth);
    item->setPosition(kValueX, rowY(row));
    item->setTag(tag);
    auto menu = engine::Menu::create({item.get()});
    menu->setPosition(0, 0);
    addChild(menu, kMenuZ);
    // The text is a child of the layer and not of the item, so the item's scaling does not distort
    // it. The price is that moving the button does not move its text.
    auto value = makeLabel("", 16);
    value->setPosition(kValueX, rowY(row) + 2);
    addChild(value, kMenuZ + 1);
    valueLabels[size_t(row)] = value;
    return item;
}

void GameOptions::showVolume(int which) {
    const float v = float(volumes[size_t(which)]) / kVolumeMax;
    // With the volume at half of its maximum the filled part is 99 of 198 units, and the knob
    // stands at 186 + 6 + 99 = 291.
    const float inner = kTrackX1 - kTrackX0 - 12;
    engine::Sprite* fill = fills[size_t(which)];
    const engine::Size own = fill->getContentSize();
    // The width is held at a tiny scale above zero even when the volume is 0. A fill picture
    // without a size is left as it is, to avoid dividing by zero.
    if (own.width > 0 && own.height > 0)
        fill->setScale(std::max(0.001f, inner * v / own.width), 30 / own.height);
    knobs[size_t(which)]->setPosition(kTrackX0 + 6 + inner * v,
                                      tracks[size_t(which)]->getPositionY());
    volumeLabels[size_t(which)]->setString(std::to_string(volumes[size_t(which)]) + "%");
}

void GameOptions::refreshTexts() {
    Store store = context.store();
    // A running window knows its real state, so it is asked first; the stored option counts only
    // when there is no window.
    const bool full = session.hasWindow() ? session.isFullscreen()
                                          : store.getBool(keys::kWindowFullscreen, false);
    valueLabels[size_t(kRowFullscreen)]->setString(text(full ? "optOn" : "optOff"));
    valueLabels[size_t(kRowLanguage)]->setString(text("optLanguageName"));
    valueLabels[size_t(kRowHints)]->setString(text(keyHintsOn(store) ? "optOn" : "optOff"));
    for (int a = 0; a < kKeyActionCount; ++a) {
        // At most one row can be waiting, since a single optional action holds that state. That
        // row shows "?" on a different cap; the others get the normal cap back, which also undoes
        // an earlier wait.
        const bool isWaiting = waiting && int(*waiting) == a;
        valueLabels[size_t(kRowFirstKey + a)]->setString(
            isWaiting ? "?" : keyLabel(bindings.keyFor(KeyAction(a))));
        auto* item = keyItems[size_t(a)];
        auto normal =
            engine::Sprite::create(isWaiting ? "desktop/key_cap_wait.png" : "desktop/key_cap.png");
        item->setNormalImage(normal);
    }
    valueLabels[size_t(kRowReset)]->setString(text("optReset"));
}

void GameOptions::setVolume(int which, int percent) {
    // A step of 0 passes a dragged value through the same rule as the focus steps, so both ways of
    // setting a volume end on values stepVolume allows.
    const int v = stepVolume(percent, 0);
    // A drag reports many positions that give the same value. Stopping here avoids a store write
    // and a test sound for each of them.
    if (v == volumes[size_t(which)]) return;
    volumes[size_t(which)] = v;
    Store store = context.store();
    if (which == 0) {
        setMusicVolume(store, v);
        ResAudio::getInstance()->applyMusicVolume();
    } else {
        setEffectsVolume(store, v);
        // The new loudness, heard at once.
        ResAudio::getInstance()->effTouch();
    }
    showVolume(which);
}

void GameOptions::toggleFullscreen() {
    Store store = context.store();
    const bool on = !(session.hasWindow() ? session.isFullscreen()
                                          : store.getBool(keys::kWindowFullscreen, false));
    // With a window the session makes the switch, and refreshTexts then asks the session for the
    // result; without one only the stored option changes.
    if (session.hasWindow()) {
        session.setFullscreen(on);
    } else {
        store.setBool(keys::kWindowFullscreen, on);
    }
    ResAudio::getInstance()->effTouch();
    refreshTexts();
}

void GameOptions::toggleLanguage() {
    Store store = context.store();
    // Written before the texts are fetched again, because each lookup goes through the store.
    store.setBool(keys::kIsEng, !store.isEng());
    engine::log("isEng changed");
    // Rows without a label are skipped, which applies to the reset row: its text is a value label
    // and is renewed by refreshTexts.
    for (int r = 0; r < int(rowLabels.size()); ++r)
        if (rowLabels[size_t(r)]) rowLabels[size_t(r)]->setString(text(rowTextKey(r)));
    title->setTexture(store.isEng() ? "desktop/options_title_eng.png"
                                    : "desktop/options_title_chn.png");
    // The message was made in the previous language, so it is cleared and not left standing.
    say("");
    ResAudio::getInstance()->effTouch();
    refreshTexts();
}

void GameOptions::toggleHints() {
    Store store = context.store();
    store.setBool(keys::kKeyHints, !keyHintsOn(store));
    ResAudio::getInstance()->effTouch();
    refreshTexts();
}

void GameOptions::startBinding(KeyAction action) {
    // Until this is cleared, the next key press is taken as the new binding. Choosing another row
    // meanwhile simply moves the wait to that action.
    waiting = action;
    // The focus is paused so that the key being chosen does not also move it or press a button.
    // resetKeys or the release of the chosen key ends the pause.
    kit->keyFocus().setPaused(true);
    say(text("optPressKey"));
    refreshTexts();
}

void GameOptions::resetKeys() {
    bindings = KeyBindings::defaults();
    Store store = context.store();
    bindings.save(store);
    // The button can be clicked while a row waits for a key, so a pending capture is dropped and
    // the focus is set going again.
    waiting.reset();
    kit->keyFocus().setPaused(false);
    say(text("optKeysReset"));
    ResAudio::getInstance()->effTouch();
    refreshTexts();
}

void GameOptions::close() {
    // The back button and the back key both lead here. Without the flag a second call could pop
    // the scene underneath as well.
    if (closed) return;
    closed = true;
    ResAudio::getInstance()->effReturn();
    context.director.popScene();
}

std::string GameOptions::getMessage() const {
    return message ? message->getString() : "";
}

void GameOptions::say(const std::string& line) {
    message->setString(line);
}

void GameOptions::onKeyPressed(engine::KeyCode key) {
    if (!waiting) return;
    const KeyAction action = *waiting;
    // The new key's release must not press the focused button.
    swallowRelease = key;
    // The capture ends with this key whatever comes of it: after a taken or unusable key the
    // player has to choose the row again. Clearing it before refreshTexts also removes the "?".
    waiting.reset();
    // These two keys cancel the capture and keep the old binding, so they never reach bind on this
    // screen.
    if (key == engine::KeyCode::Back || key == engine::KeyCode::Escape) {
        say("");
        refreshTexts();
        return;
    }
    // Filled by bind with the action that already uses the key, so the refusal can name it.
    KeyAction holder = action;
    switch (bindings.bind(action, key, &holder)) {
        case KeyBindings::Change::Done: {
            Store store = context.store();
            // Saved only when bind accepted the key; the two refusals leave the store as it was.
            bindings.save(store);
            say("");
            ResAudio::getInstance()->effTouch();
            break;
        }
        case KeyBindings::Change::Taken:
            say(text("optTaken") + text(std::string("key_") + keyActionName(holder)));
            break;
        case KeyBindings::Change::NotBindable:
            say(text("optNotBindable"));
            break;
    }
    refreshTexts();
}

void GameOptions::onKeyReleased(engine::KeyCode key) {
    // While a captured key is still down, other releases are ignored as well. If Escape cancels a
    // capture, its own release ends here and does not close the screen.
    if (swallowRelease != engine::KeyCode::Unknown) {
        if (key == swallowRelease) {
            swallowRelease = engine::KeyCode::Unknown;
            kit->keyFocus().setPaused(false);
        }
        return;
    }
    // A release that arrives while a row waits does nothing, for example that of the key which
    // pressed the row's button.
    if (waiting) return;
    if (key == engine::KeyCode::Back || key == engine::KeyCode::Escape) close();
}

bool GameOptions::onSliderTouch(engine::Touch* touch, bool began) {
    // The track positions are in the layer's coordinates, so the touch is brought into them before
    // comparing.
    const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
    if (began) {
        dragging = -1;
        for (int which = 0; which < 2; ++which) {
            const float y = tracks[size_t(which)]->getPositionY();
            // The area reaches 10 units past each end of the track, from 176 to 406, and half a
            // row up and down. The rows are 48 apart and the areas 44 high, so a touch cannot
            // match both sliders.
            if (at.x >= kTrackX0 - 10 && at.x <= kTrackX1 + 10 &&
                std::abs(at.y - y) <= kRowHeight / 2)
                dragging = which;
        }
        if (dragging < 0) return false;
    }
    if (dragging < 0) return false;
    const float inner = kTrackX1 - kTrackX0 - 12;
    // A finger beyond an end counts as that end. At x = 291 the share is (291 - 186 - 6) / 198 =
    // 0.5.
    const float share = std::clamp((at.x - kTrackX0 - 6) / inner, 0.0f, 1.0f);
    // Adding 0.5 before the cut to an integer rounds to the nearest value. The beginning of a
    // touch gets here too, so a tap on the track sets the volume without a drag.
    setVolume(dragging, int(share * kVolumeMax + 0.5f));
    return true;
}

}  // namespace game
