// The key and pad focus on the real screens: it shows at a key, moves in screen order, presses,
// answers the notices and panels over a screen, and hides at a touch.
#include <gtest/gtest.h>

#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "engine/render/render_queue.h"
#include "game/kit/key_focus.h"
#include "game/kit/torvin_func.h"
#include "game/menus/game_options.h"
#include "game/progression/level_info_layer.h"
#include "game/progression/level_select.h"
#include "game/progression/select_topic.h"
#include "game/shell/res_img.h"
#include "tests/game/menus/menus_fixture.h"

namespace game::testing {
namespace {

using engine::KeyCode;

class KeyFocusScreensTest : public MenusTest {
  protected:
    // The focus of the screen on top (the first one found under it).
    KeyFocus* focus() const { return findFocus(director->getRunningScene()); }
    static KeyFocus* findFocus(engine::Node* n) {
        if (!n) return nullptr;
        if (auto* f = dynamic_cast<KeyFocus*>(n)) return f;
        for (const auto& c : n->getChildren())
            if (KeyFocus* f = findFocus(c.get())) return f;
        return nullptr;
    }
    bool glowShown() const {
        engine::Node* glow = focus() ? focus()->getChildByTag(KeyFocus::kTagGlow) : nullptr;
        return glow && glow->isVisible();
    }
    static engine::Rect bounds(engine::Node* n) {
        return n->getNodeToWorldTransform().boundsOf(n->getContentSize());
    }
    // The glow sits on the focused node and the key hint beside it, on screen.
    void expectOnFocused(const char* when) const {
        SCOPED_TRACE(when);
        engine::Node* focused = focus()->getFocused();
        ASSERT_NE(focused, nullptr);
        const engine::Rect f = bounds(focused);
        const engine::Rect g = bounds(focus()->getChildByTag(KeyFocus::kTagGlow));
        EXPECT_NEAR(g.getMidX(), f.getMidX(), 0.5f);
        EXPECT_NEAR(g.getMidY(), f.getMidY(), 0.5f);
        EXPECT_GT(g.size.width, f.size.width);
        auto* hint = focus()->getChildByTag(KeyFocus::kTagHint);
        ASSERT_NE(hint, nullptr);
        ASSERT_TRUE(hint->isVisible());
        const engine::Rect h = bounds(hint);
        // Touching the glow's rectangle, grown by the hint's gap.
        const engine::Rect near(g.origin.x - 3, g.origin.y - 3, g.size.width + 6,
                                g.size.height + 6);
        EXPECT_TRUE(near.intersectsRect(h)) << "the hint is away from the focused button";
        const engine::Size visible = director->getVisibleSize();
        EXPECT_GE(h.getMinX(), 0);
        EXPECT_LE(h.getMaxX(), visible.width);
        EXPECT_GE(h.getMinY(), 0);
        EXPECT_LE(h.getMaxY(), visible.height);
    }
};

TEST_F(KeyFocusScreensTest, TheMenuFocusShowsAtAKeyMovesPressesAndHidesAtATap) {
    GameMenu* m = openMenu();
    seconds(1);
    releaseKey(KeyCode::Down);
    ASSERT_TRUE(glowShown());
    EXPECT_EQ(focus()->getFocused(), m->getOptionsItem());
    releaseKey(KeyCode::Right);
    EXPECT_EQ(focus()->getFocused(), m->getQuitItem());
    releaseKey(KeyCode::D);  // W A S D move it too
    EXPECT_EQ(focus()->getFocused(), m->getLanToggle());
    releaseKey(KeyCode::S);  // down from the top right: the start button below
    EXPECT_EQ(focus()->getFocused(), m->getStartItem());
    releaseKey(KeyCode::Left);
    EXPECT_EQ(focus()->getFocused(), m->getRewardItem());
    releaseKey(KeyCode::Left);
    EXPECT_EQ(focus()->getFocused(), m->getHelpItem());
    releaseKey(KeyCode::Left);
    EXPECT_EQ(focus()->getFocused(), m->getSoundToggle());
    releaseKey(KeyCode::Enter);
    EXPECT_FALSE(store().soundEffect()) << "Enter pressed the focused sound switch";
    EXPECT_EQ(menu(), m) << "and not start";
    tap(engine::Vec2(240, 420));
    EXPECT_FALSE(glowShown());
    // Hidden, Enter is start again.
    releaseKey(KeyCode::Enter);
    seconds(0.3);
    EXPECT_NE(dynamic_cast<engine::TransitionScene*>(director->getRunningScene()), nullptr);
}

// The gear sits at the screen's left edge beside Quit: its key hint, wider than the gear,
// stays on screen and off the neighbouring buttons.
TEST_F(KeyFocusScreensTest, TheHintOfTheMenusEdgeButtonLeavesItsNeighboursFree) {
    GameMenu* m = openMenu();
    seconds(1);
    releaseKey(KeyCode::Down);
    ASSERT_EQ(focus()->getFocused(), m->getOptionsItem());
    seconds(0.1);
    auto* hint = dynamic_cast<engine::Label*>(focus()->getChildByTag(KeyFocus::kTagHint));
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->isVisible());
    auto bounds = [](engine::Node* n) {
        return n->getNodeToWorldTransform().boundsOf(n->getContentSize());
    };
    const engine::Rect h = bounds(hint);
    EXPECT_GE(h.getMinX(), 0);
    for (engine::Node* other : {static_cast<engine::Node*>(m->getQuitItem()),
                                static_cast<engine::Node*>(m->getLanToggle())})
        EXPECT_FALSE(bounds(other).intersectsRect(h)) << "hint over tag " << other->getTag();
}

// The glow and its hint are placed as the focus moves, not a frame later, and stay on the
// focused button when the window changes shape (the picture keeps its design units).
TEST_F(KeyFocusScreensTest, TheGlowAndItsHintFollowTheFocusAndAResize) {
    GameMenu* m = openMenu();
    seconds(1);
    releaseKey(KeyCode::Down);
    ASSERT_EQ(focus()->getFocused(), m->getOptionsItem());
    expectOnFocused("shown");
    for (KeyCode key : {KeyCode::Right, KeyCode::Right, KeyCode::Down, KeyCode::Left}) {
        releaseKey(key);
        expectOnFocused("moved");
        frames(1);
        expectOnFocused("a frame later");
    }
    ASSERT_EQ(focus()->getFocused(), m->getRewardItem());
    for (engine::Size frame : {engine::Size(1280, 720), engine::Size(300, 900)}) {
        director->getOpenGLView()->setFrameSize(frame.width, frame.height);
        frames(2);
        expectOnFocused("resized");
        releaseKey(KeyCode::Left);
        expectOnFocused("moved after the resize");
    }
}

// Pressing the daily reward disables it: the focus goes on to a button that still works.
TEST_F(KeyFocusScreensTest, AButtonThePressDisablesHandsTheFocusOn) {
    GameMenu* m = openMenu();
    seconds(1);
    releaseKey(KeyCode::Down);
    for (KeyCode key : {KeyCode::Right, KeyCode::Right, KeyCode::Down, KeyCode::Left})
        releaseKey(key);
    ASSERT_EQ(focus()->getFocused(), m->getRewardItem());
    releaseKey(KeyCode::Enter);
    ASSERT_FALSE(m->getRewardItem()->isEnabled());
    frames(1);
    ASSERT_TRUE(glowShown());
    EXPECT_NE(focus()->getFocused(), m->getRewardItem());
    expectOnFocused("after the press");
}

// A focused button taken away by a schedule, not a key: the next frame the glow is on one
// that works, and Enter presses that one.
TEST_F(KeyFocusScreensTest, AButtonAScheduleDisablesHandsTheFocusOn) {
    GameMenu* m = openMenu();
    seconds(1);
    for (KeyCode key : {KeyCode::Down, KeyCode::Right, KeyCode::Right}) releaseKey(key);
    ASSERT_EQ(focus()->getFocused(), m->getLanToggle());
    frames(2);
    m->scheduleOnce([m](float) { m->getLanToggle()->setEnabled(false); }, 0, "takeAway");
    frames(2);
    ASSERT_TRUE(glowShown());
    EXPECT_EQ(focus()->getFocused(), m->getOptionsItem()) << "the first button that works";
    expectOnFocused("after the schedule");
    releaseKey(KeyCode::Enter);
    seconds(1.2);
    EXPECT_EQ(menu(), nullptr) << "Enter pressed the options button";
    EXPECT_NE(layer<GameOptions>(), nullptr);
}

TEST_F(KeyFocusScreensTest, TopicCardsAreChosenByKeysAndTheUnsealNoticeAnswered) {
    store().setInt(keys::res(1, kGameSnake), 100);
    show(screens::createSelectTopicScene());
    auto* topics = layer<SelectTopic>();
    ASSERT_NE(topics, nullptr);
    releaseKey(KeyCode::Down);  // the way back
    releaseKey(KeyCode::Down);  // down to the cards
    releaseKey(KeyCode::Right);
    releaseKey(KeyCode::Enter);
    EXPECT_EQ(topics->getCurrentTopic(), 2);
    EXPECT_EQ(store().topicID(), 2);
    // Start on a sealed topic asks; the keys answer the notice, "no" first.
    topics->start();
    ASSERT_TRUE(topics->getKit()->notice().open);
    releaseKey(KeyCode::Enter);
    seconds(0.5);
    EXPECT_FALSE(topics->getKit()->notice().open);
    EXPECT_TRUE(store().isTopicSealed(2));
    EXPECT_EQ(store().resource(1), 100);
}

TEST_F(KeyFocusScreensTest, AtlasCardsOpenTheirPanelWhoseStartAndCloseTakeTheKeys) {
    ResImg::getInstance()->prepare();
    store().setInt(keys::levelStart(kGameSnake, 1), 3);
    show(screens::createLevelSelectScene());
    auto* atlas = layer<LevelSelect>();
    ASSERT_NE(atlas, nullptr);
    releaseKey(KeyCode::Down);  // the way back
    releaseKey(KeyCode::Down);  // the first card
    ASSERT_NE(dynamic_cast<LevelCard*>(focus()->getFocused()), nullptr);
    releaseKey(KeyCode::Enter);
    frames(1);
    LevelInfoLayer* panel = nullptr;
    for (const auto& c : atlas->getChildren())
        if (auto* p = dynamic_cast<LevelInfoLayer*>(c.get())) panel = p;
    ASSERT_NE(panel, nullptr);
    // Over the panel: start first, then the panel, which closes it.
    EXPECT_NE(dynamic_cast<engine::MenuItem*>(focus()->getFocused()), nullptr) << "start";
    releaseKey(KeyCode::Up);
    EXPECT_EQ(focus()->getFocused(), panel->getChildByTag(LevelInfoLayer::kTagPanel));
    releaseKey(KeyCode::Enter);
    frames(2);
    for (const auto& c : atlas->getChildren())
        EXPECT_EQ(dynamic_cast<LevelInfoLayer*>(c.get()), nullptr);
    EXPECT_TRUE(focus()->isShown()) << "back on the atlas's own list";
    releaseKey(KeyCode::Down);
    EXPECT_NE(dynamic_cast<LevelCard*>(focus()->getFocused()), nullptr);
}

// The atlas's cards, its top bar and the level panel lie over its kit: the glow (and the hint
// drawn with it) must still be drawn after them, or the focus hides behind the focused card.
TEST_F(KeyFocusScreensTest, OnTheAtlasTheGlowIsDrawnOverTheCardsTheBarAndThePanel) {
    ResImg::getInstance()->prepare();
    show(screens::createLevelSelectScene());
    auto* atlas = layer<LevelSelect>();
    ASSERT_NE(atlas, nullptr);
    // Where in the frame's drawing order a sprite's picture comes last.
    auto lastDrawn = [this](const engine::Texture2D* texture) {
        engine::RenderQueue queue;
        director->buildRenderQueue(queue);
        queue.sortByGlobalZ();
        int last = -1;
        for (size_t i = 0; i < queue.getCommands().size(); ++i)
            if (queue.getCommands()[i].texture == texture) last = int(i);
        return last;
    };
    auto picture = [](engine::Node* n) {
        auto* sprite = dynamic_cast<engine::Sprite*>(n);
        return sprite ? sprite->getTexture() : nullptr;
    };
    releaseKey(KeyCode::Down);  // the way back
    releaseKey(KeyCode::Down);  // the first card
    auto* card = dynamic_cast<LevelCard*>(focus()->getFocused());
    ASSERT_NE(card, nullptr);
    frames(1);
    const engine::Texture2D* glow = picture(focus()->getChildByTag(KeyFocus::kTagGlow));
    ASSERT_NE(glow, nullptr);
    EXPECT_GT(lastDrawn(glow), lastDrawn(picture(card)));
    engine::Node* bar = nullptr;
    for (const auto& c : atlas->getChildren())
        if (c->getDumpPicture() == "levelSelect/msg_bg3.png") bar = c.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(lastDrawn(glow), lastDrawn(picture(bar))) << "the hint above the card is under it";

    releaseKey(KeyCode::Enter);
    frames(1);
    releaseKey(KeyCode::Up);
    engine::Node* panel = focus()->getFocused();
    ASSERT_NE(dynamic_cast<engine::Sprite*>(panel), nullptr);
    frames(1);
    EXPECT_GT(lastDrawn(glow), lastDrawn(picture(panel)));
}

TEST_F(KeyFocusScreensTest, TheHelpScreensSecondPageComesByButtonOrRightKey) {
    GameHelp* h = openHelp();
    seconds(1.1);
    releaseKey(KeyCode::Right);
    EXPECT_TRUE(h->isOnPageTwo());
    releaseKey(KeyCode::Escape);  // back to the first page, not the menu
    EXPECT_FALSE(h->isOnPageTwo());
    frames(1);
    EXPECT_EQ(help(), h);
    tapNode(h->getPageTwoItem());
    EXPECT_TRUE(h->isOnPageTwo());
    int lines = 0;
    for (const auto& c : h->getChildren())
        for (const auto& d : c->getChildren())
            if (dynamic_cast<engine::Label*>(d.get()) &&
                !static_cast<engine::Label*>(d.get())->getString().empty())
                ++lines;
    EXPECT_EQ(lines, GameHelp::kPageTwoLines);
    tap(engine::Vec2(240, 400));  // a tap on the page turns back
    EXPECT_FALSE(h->isOnPageTwo());
    // The back button by keys: the menu.
    focus()->focusOn(h->getBackItem());
    releaseKey(KeyCode::Enter);
    seconds(1.2);
    EXPECT_NE(menu(), nullptr);
}

}  // namespace
}  // namespace game::testing
