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
    // The text of the level's key hints strip ("" when none is shown).
    std::string hints() const {
        engine::Node* strip = layer->getKit()->getChildByTag(TorvinFunc::kTagKeyHints);
        if (!strip) return "";
        for (const auto& c : strip->getChildren())
            if (auto* l = dynamic_cast<engine::Label*>(c.get())) return l->getString();
        return "";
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
    releaseKey(KeyCode::L);
    ticks(2);
    EXPECT_EQ(head()->row(), row);
    EXPECT_EQ(head()->column(), column + 2) << "L steers right";

    // The right arrow is pause's key now: it pauses instead of steering.
    releaseKey(KeyCode::Right);
    frames(2);
    EXPECT_EQ(director->getSceneStackSize(), 2u);
}

TEST_F(SnakeBindingsTest, AnUnboundLetterDoesNothing) {
    start(1, 2);
    readPlot();
    releaseKey(KeyCode::Up);
    ticks(1);
    const int column = head()->column(), row = head()->row();
    releaseKey(KeyCode::L);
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
    ASSERT_NE(layer->getKit()->getChildByTag(TorvinFunc::kTagKeyHints), nullptr) << "on by default";
    const std::string text = hints();
    EXPECT_NE(text.find("steer"), std::string::npos) << text;
    EXPECT_NE(text.find("Q / Esc pause"), std::string::npos) << text;

    store().setBool(keys::kKeyHints, false);
    start(1, 2);
    EXPECT_EQ(layer->getKit()->getChildByTag(TorvinFunc::kTagKeyHints), nullptr);
}

// The words come from the text tables the game has read already, in the language stored now.
TEST_F(SnakeBindingsTest, TheHintsStripSpeaksTheLanguageChosenLast) {
    start(1, 2);
    EXPECT_NE(hints().find("steer"), std::string::npos) << hints();
    // Chosen on the options screen over the pause screen: the strip follows on the way back.
    director->pushScene(engine::Scene::create());
    frames(2);
    store().setBool(keys::kIsEng, false);
    director->popScene();
    frames(2);
    EXPECT_NE(hints().find("转向"), std::string::npos) << hints();  // "steer"
    EXPECT_EQ(hints().find("steer"), std::string::npos) << hints();
    // The next level and the next switch back read the same tables.
    start(1, 3);
    EXPECT_NE(hints().find("暂停"), std::string::npos) << hints();  // "pause"
    store().setBool(keys::kIsEng, true);
    start(1, 3);
    EXPECT_NE(hints().find("pause"), std::string::npos) << hints();
}

}  // namespace
}  // namespace game::testing
