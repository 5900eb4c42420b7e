// The key and pad focus: targets in lists, nearest-neighbour moves, the glow, the press.
#include "game/kit/key_focus.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "game/shell/game_identity.h"
#include "game/shell/player_options.h"
#include "game/shell/text_tables.h"

namespace game {

namespace {

constexpr const char* kGlowPicture = "desktop/focus_glow.png";
constexpr const char* kOptionsTable = "options.plist";
// Ahead of every screen's touch listeners, swallowing nothing.
constexpr int kTouchPriority = -900;
constexpr float kGlowMargin = 1.18f;
constexpr float kHintSize = 15;
constexpr const char* kWatchKey = "keyFocusWatch";
constexpr const char* kAfterPressKey = "keyFocusAfterPress";

engine::Vec2 stepOf(KeyAction action) {
    switch (action) {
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

bool onStage(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node->isRunning();
}

}  // namespace

engine::Ptr<KeyFocus> KeyFocus::create(const ScreenContext& context) {
    return engine::Ptr<KeyFocus>(new KeyFocus(context));
}

KeyFocus::Target KeyFocus::item(engine::MenuItem* item) {
    engine::Ptr<engine::MenuItem> keep(item);
    return Target{engine::Ptr<engine::Node>(item), [keep] { keep->activate(); }, nullptr};
}

void KeyFocus::onEnter() {
    engine::Node::onEnter();
    engine::EventDispatcher* events = context.director.getEventDispatcher();
    if (!keys) {
        keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::KeyCode k, engine::Event*) { keyPressed(k); };
        keys->onKeyReleased = [this](engine::KeyCode k, engine::Event*) { keyReleased(k); };
        events->addEventListenerWithSceneGraphPriority(keys, this);
    }
    touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        // Only a touch on this screen: a pushed screen's own focus sees its own.
        if (isRunning() && context.director.getRunningScene() == getScene()) hide();
        return false;
    };
    events->addEventListenerWithFixedPriority(touches, kTouchPriority);
    // Back on stage (a screen over this one went): what it shows may have moved meanwhile.
    place();
}

void KeyFocus::onExit() {
    if (touches) context.director.getEventDispatcher()->removeEventListener(touches);
    touches = nullptr;
    engine::Node::onExit();
}

void KeyFocus::setTargets(std::vector<Target> targets) {
    layers.front() = std::move(targets);
    if (layers.size() == 1) current = -1;
    if (layers.size() == 1 && shown) show(firstUsable());
}

void KeyFocus::pushTargets(std::vector<Target> targets) {
    layers.push_back(std::move(targets));
    const bool wasShown = shown;
    current = -1;
    if (wasShown) show(firstUsable());
}

void KeyFocus::popTargets() {
    if (layers.size() <= 1) return;
    layers.pop_back();
    current = -1;
    if (shown) show(firstUsable());
}

std::vector<KeyFocus::Target>& KeyFocus::top() {
    return layers.back();
}

bool KeyFocus::usable(const Target& t) const {
    if (!t.node || !onStage(t.node)) return false;
    if (auto* item = dynamic_cast<engine::MenuItem*>(t.node.get()); item && !item->isEnabled())
        return false;
    return true;
}

engine::Node* KeyFocus::getFocused() const {
    const auto& list = layers.back();
    if (!shown || current < 0 || current >= int(list.size())) return nullptr;
    return list[size_t(current)].node;
}

engine::Rect KeyFocus::worldRect(engine::Node* node) const {
    return node->getNodeToWorldTransform().boundsOf(node->getContentSize());
}

int KeyFocus::firstUsable() const {
    const auto& list = layers.back();
    for (size_t i = 0; i < list.size(); ++i)
        if (usable(list[i])) return int(i);
    return -1;
}

int KeyFocus::nextFrom(int from, engine::Vec2 d) const {
    const auto& list = layers.back();
    if (from < 0 || from >= int(list.size()) || !usable(list[size_t(from)])) return firstUsable();
    const engine::Rect r0 = worldRect(list[size_t(from)].node);
    const engine::Vec2 c0(r0.getMidX(), r0.getMidY());
    int best = -1;
    float bestScore = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (int(i) == from || !usable(list[i])) continue;
        const engine::Rect r = worldRect(list[i].node);
        const engine::Vec2 v = engine::Vec2(r.getMidX(), r.getMidY()) - c0;
        const float along = v.x * d.x + v.y * d.y;
        if (along <= 1) continue;
        const float across = std::fabs(v.x * d.y - v.y * d.x);
        const float score = along + 2 * across;
        if (best < 0 || score < bestScore) {
            best = int(i);
            bestScore = score;
        }
    }
    if (best >= 0) return best;
    // Nothing that way: along the list, right and down forwards, wrapping round.
    const int n = int(list.size());
    const int step = (d.x > 0 || d.y < 0) ? 1 : n - 1;
    for (int k = 1; k < n; ++k) {
        const int i = (from + step * k) % n;
        if (usable(list[size_t(i)])) return i;
    }
    return from;
}

void KeyFocus::show(int index) {
    current = index;
    shown = index >= 0;
    if (!glow) {
        auto g = engine::Sprite::create(kGlowPicture);
        g->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::FadeTo::create(0.6f, 150), engine::FadeTo::create(0.6f, 255)})));
        g->setGlobalZOrder(drawOrder);
        addChild(g, 0, kTagGlow);
        glow = g;
    }
    glow->setVisible(shown);
    if (hint) hint->setVisible(false);
    Store store = context.store();
    if (shown && keyHintsOn(store)) {
        const KeyBindings keys = KeyBindings::load(store);
        const bool slider = static_cast<bool>(layers.back()[size_t(index)].adjust);
        const std::string text = slider ? keyLabel(keys.keyFor(KeyAction::Left)) +
                                              keyLabel(keys.keyFor(KeyAction::Right)) + " " +
                                              context.texts.text(store, kOptionsTable, "hintChange")
                                        : keyLabel(keys.keyFor(KeyAction::Confirm)) + " " +
                                              context.texts.text(store, kOptionsTable, "hintPress");
        if (!hint) {
            auto label = engine::Label::createWithTTF(text, kChineseFont, kHintSize);
            label->setTextColor(engine::Color4B{255, 236, 160, 255});
            label->setGlobalZOrder(drawOrder);
            addChild(label, 1, kTagHint);
            hint = label;
        } else {
            hint->setString(text);
        }
        hint->setVisible(true);
    }
    place();
}

void KeyFocus::setDrawOrder(float globalZ) {
    drawOrder = globalZ;
    if (glow) glow->setGlobalZOrder(globalZ);
    if (hint) hint->setGlobalZOrder(globalZ);
}

void KeyFocus::focusOn(engine::Node* node) {
    const auto& list = layers.back();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].node.get() == node && usable(list[i])) {
            show(int(i));
            return;
        }
    }
}

void KeyFocus::hide() {
    if (!shown) return;
    shown = false;
    if (glow) glow->setVisible(false);
    if (hint) hint->setVisible(false);
    unschedule(kWatchKey);
}

// The glow and the hint are placed when the focus shows or moves, when the list
// changes, after a press, when the screen comes back and when the focused button
// changes under them; they are kept in design units, so a window resize moves them
// with everything else.
void KeyFocus::place() {
    engine::Node* node = getFocused();
    if (!shown) return;
    if (!node || !usable(layers.back()[size_t(current)])) {
        // The focused button went (a board closed): the next usable one takes it.
        const int next = firstUsable();
        if (next < 0) {
            hide();
            return;
        }
        current = next;
        node = layers.back()[size_t(current)].node;
    }
    const engine::Rect r = worldRect(node);
    const engine::Vec2 centre = convertToNodeSpace({r.getMidX(), r.getMidY()});
    const engine::Size own = glow->getContentSize();
    if (own.width > 0 && own.height > 0)
        glow->setScale(r.size.width * kGlowMargin / own.width,
                       r.size.height * kGlowMargin / own.height);
    glow->setPosition(centre);
    placedAt = r;
    if (hint && hint->isVisible()) placeHint();
    watchFocused();
}

// While the glow shows, each frame compares the focused button with where the glow was
// placed: one that went (removed, disabled by a schedule or a story step) or moved (an
// action, a layout) is placed again; an unchanged frame sets nothing, so draws nothing.
void KeyFocus::watchFocused() {
    if (isScheduled(kWatchKey)) return;
    schedule(
        [this](float) {
            if (!shown) {
                unschedule(kWatchKey);
                return;
            }
            engine::Node* focused = getFocused();
            if (!focused || !usable(layers.back()[size_t(current)]) ||
                !(worldRect(focused) == placedAt))
                place();
        },
        0, kWatchKey);
}

// Above the glow at its right end, else below, left or right of it: the first place on screen
// that covers no other target, so the label never sits on a neighbouring row.
void KeyFocus::placeHint() {
    const engine::Size visible = context.director.getVisibleSize();
    const engine::Size own = hint->getContentSize();
    const engine::Rect glowRect = worldRect(glow);
    const float gap = 2;
    const float right = std::min(glowRect.getMaxX(), visible.width - gap);
    // A label wider than a button at the screen's left edge moves right, staying on screen.
    const float aboveX = std::max(gap, right - own.width);
    const float midY = glowRect.getMidY() - own.height / 2;
    const engine::Rect places[] = {
        {aboveX, glowRect.getMaxY() + gap, own.width, own.height},
        {aboveX, glowRect.getMinY() - gap - own.height, own.width, own.height},
        {glowRect.getMinX() - gap - own.width, midY, own.width, own.height},
        {glowRect.getMaxX() + gap, midY, own.width, own.height},
    };
    auto onScreen = [&](const engine::Rect& p) {
        return p.getMinX() >= 0 && p.getMaxX() <= visible.width && p.getMinY() >= 0 &&
               p.getMaxY() <= visible.height;
    };
    // The other targets and every text shown are what the label must leave free.
    std::vector<engine::Rect> taken;
    const auto& list = layers.back();
    for (size_t i = 0; i < list.size(); ++i)
        if (int(i) != current && usable(list[i])) taken.push_back(worldRect(list[i].node));
    std::vector<engine::Node*> stack;
    if (engine::Scene* scene = context.director.getRunningScene()) stack.push_back(scene);
    while (!stack.empty()) {
        engine::Node* n = stack.back();
        stack.pop_back();
        if (!n->isVisible() || n == hint) continue;
        auto* label = dynamic_cast<engine::Label*>(n);
        if (label && !label->getString().empty()) taken.push_back(worldRect(label));
        for (const auto& c : n->getChildren()) stack.push_back(c.get());
    }
    auto clear = [&](const engine::Rect& p) {
        for (const auto& t : taken)
            if (t.intersectsRect(p)) return false;
        return true;
    };
    // Crowded all round: at least on screen.
    const engine::Rect* chosen = &places[0];
    for (const auto& p : places) {
        if (onScreen(p) && clear(p)) {
            chosen = &p;
            break;
        }
    }
    if (chosen == &places[0] && !onScreen(places[0]))
        for (const auto& p : places)
            if (onScreen(p)) {
                chosen = &p;
                break;
            }
    hint->setAnchorPoint({0, 0});
    hint->setPosition(convertToNodeSpace(chosen->origin));
}

void KeyFocus::keyPressed(engine::KeyCode key) {
    if (paused || top().empty()) return;
    const auto action = KeyBindings::load(context.store()).actionFor(key);
    if (!action) return;
    const engine::Vec2 d = stepOf(*action);
    if (d.x == 0 && d.y == 0) return;
    if (shown && d.x != 0 && current >= 0 && current < int(top().size()) &&
        top()[size_t(current)].adjust) {
        top()[size_t(current)].adjust(d.x > 0 ? 1 : -1);
        return;
    }
    if (!shown) {
        const int start =
            current >= 0 && current < int(top().size()) && usable(top()[size_t(current)])
                ? current
                : firstUsable();
        show(start);
        return;
    }
    show(nextFrom(current, d));
}

void KeyFocus::keyReleased(engine::KeyCode key) {
    if (paused || !shown || top().empty()) return;
    const auto action = KeyBindings::load(context.store()).actionFor(key);
    if (action != KeyAction::Confirm) return;
    if (current < 0 || current >= int(top().size()) || !usable(top()[size_t(current)])) return;
    // The press may rebuild the list (a board closes): call a copy.
    std::function<void()> press = top()[size_t(current)].press;
    if (!press) return;
    engine::Ptr<KeyFocus> keep(this);
    press();
    // It may also close, disable or move what had the focus: look again next frame.
    if (isRunning()) scheduleOnce([this](float) { place(); }, 0, kAfterPressKey);
}

}  // namespace game
