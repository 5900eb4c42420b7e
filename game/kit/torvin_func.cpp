// The kit node itself: construction, stage entry and the helpers its parts share.
#include "game/kit/torvin_func.h"

#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/nodes/label.h"
#include "engine/nodes/layer_color.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/clock.h"
#include "engine/platform/rand48.h"
#include "game/kit/key_focus.h"
#include "game/kit/layout.h"
#include "game/shell/game_identity.h"
#include "game/shell/player_options.h"
#include "game/shell/text_tables.h"

namespace game {

// Holds what the kit's other methods lean on: time, random draws, screen size, node scaling, the
// key focus and the key hint strip. Clock and visible size are asked from the director on each
// call, so a change there takes effect at once. showKeyHints remembers the screen and height, and
// onEnter rebuilds the strip from them and seeds the random source that the rank, combo and reward
// draws use.
TorvinFunc::TorvinFunc(const ScreenContext& c) : context(c), random(c.random) {}
TorvinFunc::~TorvinFunc() = default;

void TorvinFunc::onEnter() {
    Node::onEnter();
    // Rebuilding on every entry lets the hints follow keys or options that changed while another
    // screen was shown.
    refreshKeyHints();
    // Every screen's draws start from the time it was entered.
    random.srand48(now().sec);
}

void TorvinFunc::onExit() {
    Node::onExit();
}

// Creates the focus node on first use and returns the same one afterwards. It is added one step in
// front of the hint strip's depth.
KeyFocus& TorvinFunc::keyFocus() {
    if (!focus) {
        auto made = KeyFocus::create(context);
        addChild(made, kZTipFront + 1);
        focus = made;
    }
    return *focus;
}

void TorvinFunc::showKeyHints(keyHintsFor screen, float y) {
    hintsScreen = screen;
    hintsY = y;
    refreshKeyHints();
}

void TorvinFunc::refreshKeyHints() {
    // The old strip goes before the checks, so switching the hints off clears it and a rebuild
    // does not leave two.
    removeFirstChildWithTag(kTagKeyHints);
    Store store = context.store();
    if (hintsScreen == hintsNone || !keyHintsOn(store)) return;
    const KeyBindings keys = KeyBindings::load(store);
    // Key names come from the player's current bindings, whereas Esc is fixed text in both lines.
    const auto key = [&keys](KeyAction a) { return keyLabel(keys.keyFor(a)); };
    const auto word = [this](const char* k) {
        return context.texts.text(context.store(), "options.plist", k);
    };
    const std::string dot = "  \u00b7  ";
    std::string line;
    if (hintsScreen == hintsLevel) {
        line = key(KeyAction::Up) + key(KeyAction::Left) + key(KeyAction::Down) +
               key(KeyAction::Right) + " " + word("hintSteer") + dot + key(KeyAction::Pause) +
               " / Esc " + word("hintPause");
    } else {
        line = key(KeyAction::Up) + key(KeyAction::Down) + " " + word("hintBuy") + dot +
               key(KeyAction::Confirm) + " " + word("hintPress") + dot + "Esc " +
               word("hintResume");
    }
    const float W = visibleWidth();
    // A plain node holds the band, so the kit's colour layer stays the results overlay alone.
    auto strip = engine::Node::create();
    strip->setPosition(0, hintsY);
    strip->addChild(engine::LayerColor::create(engine::Color4B{8, 12, 30, 170}, W, 22));
    auto label = engine::Label::createWithTTF(line, kChineseFont, 14);
    label->setTextColor(engine::Color4B{255, 240, 200, 255});
    label->setPosition(W / 2, 11);
    strip->addChild(label);
    // The tag sits on the parent node, so removal by tag takes band and text together.
    addChild(strip, kZTipFront, kTagKeyHints);
}

WallTime TorvinFunc::now() const {
    engine::Clock* clock = context.director.getClock();
    // Without a clock the time is zero; otherwise 2500000 microseconds become 2 seconds and 500000
    // microseconds.
    if (!clock) return {};
    int64_t micros = clock->nowMicros();
    return {micros / 1000000, micros % 1000000};
}

// lrand48 does not yield negative numbers, so callers can apply % directly to pick a variant.
int32_t TorvinFunc::randomDraw() const {
    return random.lrand48();
}

float TorvinFunc::visibleWidth() const {
    return context.director.getVisibleSize().width;
}

float TorvinFunc::visibleHeight() const {
    return context.director.getVisibleSize().height;
}

// Does nothing if no child has the tag; if several do, one is removed per call.
void TorvinFunc::removeFirstChildWithTag(int tag) {
    if (Node* child = getChildByTag(tag)) removeChild(child, true);
}

void TorvinFunc::scaleToWidth(engine::Node* node, float width) {
    layout::scaleToWidth(node, width);
}

void TorvinFunc::scaleToHeight(engine::Node* node, float height) {
    layout::scaleToHeight(node, height);
}

void TorvinFunc::stretchTo(engine::Node* node, float width, float height) {
    layout::stretchTo(node, width, height);
}

}  // namespace game
