// Keys in a level: the bindings of the options screen steer and pause; the hints strip.
#include <gtest/gtest.h>

#include "engine/nodes/label.h"
#include "game/kit/torvin_func.h"
#include "game/shell/player_options.h"
#include "tests/game/snake/snake_fixture.h"

namespace game::testing {
namespace {

using engine::KeyCode;

class SnakeBindingsTest : public SnakeLevelTest {
  protected:
    void press(KeyCode key) {
        director->getEventDispatcher()->dispatchKey(key, true);
        director->getEventDispatcher()->dispatchKey(key, false);
    }
};

TEST_F(SnakeBindingsTest, AChangedBindingSteersAndTheKeyItReplacedNoLonger) {
    KeyBindings b = KeyBindings::defaults();
    ASSERT_EQ(b.bind(KeyAction::Right, KeyCode::L), KeyBindings::Change::Done);
    ASSERT_EQ(b.bind(KeyAction::Pause, KeyCode::Right), KeyBindings::Change::Done);
    Store s = store();
    b.save(s);
    start(1, 2);
    readPlot();
    const int column = head()->column(), row = head()->row();
    press(KeyCode::L);
    ticks(2);
    EXPECT_EQ(head()->row(), row);
    EXPECT_EQ(head()->column(), column + 2) << "L steers right";

    // The right arrow is pause's key now: it pauses instead of steering.
    press(KeyCode::Right);
    frames(2);
    EXPECT_EQ(director->getSceneStackSize(), 2u);
}

TEST_F(SnakeBindingsTest, AnUnboundLetterDoesNothing) {
    start(1, 2);
    readPlot();
    press(KeyCode::Up);
    ticks(1);
    const int column = head()->column(), row = head()->row();
    press(KeyCode::L);
    ticks(2);
    EXPECT_EQ(head()->column(), column);
    EXPECT_EQ(head()->row(), row + 2) << "still going up";
}

TEST_F(SnakeBindingsTest, TheHintsStripFollowsTheOptionAndTheBindings) {
    KeyBindings b = KeyBindings::defaults();
    ASSERT_EQ(b.bind(KeyAction::Pause, KeyCode::Q), KeyBindings::Change::Done);
    Store s = store();
    b.save(s);
    start(1, 2);
    engine::Node* strip = layer->getKit()->getChildByTag(TorvinFunc::kTagKeyHints);
    ASSERT_NE(strip, nullptr) << "on by default";
    std::string text;
    for (const auto& c : strip->getChildren())
        if (auto* l = dynamic_cast<engine::Label*>(c.get())) text = l->getString();
    EXPECT_NE(text.find("steer"), std::string::npos) << text;
    EXPECT_NE(text.find("Q / Esc pause"), std::string::npos) << text;

    store().setBool(keys::kKeyHints, false);
    start(1, 2);
    EXPECT_EQ(layer->getKit()->getChildByTag(TorvinFunc::kTagKeyHints), nullptr);
}

}  // namespace
}  // namespace game::testing
