// The options screen through the real scene: values stored and applied, keys bound, refused, reset.
#include "game/menus/game_options.h"

#include <gtest/gtest.h>

#include "engine/nodes/menu.h"
#include "game/kit/key_focus.h"
#include "game/kit/torvin_func.h"
#include "game/shell/player_options.h"
#include "game/shell/res_audio.h"
#include "tests/game/menus/menus_fixture.h"

namespace game::testing {
namespace {

using engine::KeyCode;

class GameOptionsTest : public MenusTest {
  protected:
    GameOptions* openOptions() {
        show(screens::createGameOptionsScene());
        return layer<GameOptions>();
    }
    // Searches the direct children of the scene's first child, which is enough for the sliders;
    // the buttons lie one level deeper, inside a menu, and need item().
    engine::Node* byTag(int tag) const {
        return director->getRunningScene()->getChildren().front()->getChildByTag(tag);
    }
    // Tries each menu on the screen in turn, as the buttons may be spread over several, and gives
    // null when none of them holds the tag.
    engine::MenuItem* item(GameOptions* o, int tag) const {
        for (const auto& c : o->getChildren())
            if (auto* m = dynamic_cast<engine::Menu*>(c.get()))
                if (auto* i = dynamic_cast<engine::MenuItem*>(m->getChildByTag(tag))) return i;
        return nullptr;
    }
    void pressKey(KeyCode key) { director->getEventDispatcher()->dispatchKey(key, true); }
    void liftKey(KeyCode key) { director->getEventDispatcher()->dispatchKey(key, false); }
    // Keeps the gain of the latest matching call. The -1 stands for no such call, so it cannot
    // pass for a real loudness.
    float lastGain(const std::string& op) const {
        float gain = -1;
        for (const auto& c : audio->getCalls())
            if (c.op == op) gain = c.gain;
        return gain;
    }
};

TEST_F(GameOptionsTest, TheSlidersMoveByKeyAndTouchAndApplyAtOnce) {
    GameOptions* o = openOptions();
    ASSERT_NE(o, nullptr);
    KeyFocus& focus = o->getKit()->keyFocus();
    releaseKey(KeyCode::Down);  // shows the focus on the way back
    EXPECT_TRUE(focus.isShown());
    // The first key only made the focus visible; from here on each one moves it.
    releaseKey(KeyCode::Down);  // the music slider
    ASSERT_EQ(focus.getFocused(), byTag(GameOptions::kTagMusicSlider));
    // One press is a step of ten: 100 to 80 in two presses, which reaches the audio as 0.8.
    releaseKey(KeyCode::Left);
    releaseKey(KeyCode::Left);
    EXPECT_EQ(store().getInt(keys::kMusicVolume, -1), 80);
    EXPECT_FLOAT_EQ(audio->getMusicVolume(), 0.8f);

    releaseKey(KeyCode::Down);  // the effects slider
    ASSERT_EQ(focus.getFocused(), byTag(GameOptions::kTagEffectsSlider));
    // Cleared so that the count below covers the sample of this one step alone.
    audio->clearCalls();
    releaseKey(KeyCode::Left);
    EXPECT_EQ(store().getInt(keys::kEffectsVolume, -1), 90);
    EXPECT_EQ(countCalls("playEffect"), 1) << "a sample plays at the new loudness";
    EXPECT_NEAR(lastGain("playEffect"), 0.9f, 1e-5f);

    // A touch at the left end of the music track sets it to 0 and hides the focus.
    engine::Node* track = byTag(GameOptions::kTagMusicSlider);
    const engine::Rect r = track->getBoundingBox();
    // The bounding box is in the units of the layer, so the layer turns the point into a screen
    // position. Two units inside the left edge still count as 0.
    tap(o->convertToWorldSpace({r.getMinX() + 2, r.getMidY()}));
    EXPECT_EQ(store().getInt(keys::kMusicVolume, -1), 0);
    EXPECT_FALSE(focus.isShown());

    // The sound switch still silences everything: no music starts while it is off.
    store().setBool(keys::kSoundEffect, false);
    audio->clearCalls();
    ResAudio::getInstance()->bgmGameMenu();
    EXPECT_EQ(countCalls("playMusic"), 0);
}

TEST_F(GameOptionsTest, TheSwitchesAreStoredAndFullscreenGoesThroughTheWindow) {
    std::vector<bool> asked;
    bool full = false;
    // Both hooks share the local flag: the first tap finds false and asks for true, the second
    // finds true and asks for false. They hold references to locals, so they must not be called
    // after this test body.
    session.setFullscreenHooks(
        [&](bool on) {
            asked.push_back(on);
            full = on;
        },
        [&] { return full; });
    GameOptions* o = openOptions();
    tapNode(item(o, GameOptions::kTagFullscreen));
    tapNode(item(o, GameOptions::kTagFullscreen));
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));

    tapNode(item(o, GameOptions::kTagLanguage));
    EXPECT_FALSE(store().isEng());
    tapNode(item(o, GameOptions::kTagHints));
    EXPECT_FALSE(keyHintsOn(store()));

    // Without a window the choice is only stored, for the next start.
    session.setFullscreenHooks(nullptr, nullptr);
    tapNode(item(o, GameOptions::kTagFullscreen));
    EXPECT_TRUE(store().getBool(keys::kWindowFullscreen, false));
}

TEST_F(GameOptionsTest, AKeyIsBoundRefusedWhenTakenOrReservedAndResetToDefaults) {
    GameOptions* o = openOptions();
    // A row's tag is the base plus the number of its action, so the order of KeyAction decides
    // which row is pressed.
    const int up = GameOptions::kTagKeyBase + int(KeyAction::Up);
    const int down = GameOptions::kTagKeyBase + int(KeyAction::Down);
    tapNode(item(o, up));
    EXPECT_TRUE(o->isWaitingForKey());
    releaseKey(KeyCode::I);
    EXPECT_FALSE(o->isWaitingForKey());
    EXPECT_EQ(store().getInt(keys::keyBinding("up"), -1), int(KeyCode::I));

    // A refusal ends the waiting and leaves the old key, so the row has to be pressed again before
    // each new try. The message names the action that holds the key.
    tapNode(item(o, down));
    releaseKey(KeyCode::I);
    EXPECT_EQ(KeyBindings::load(store()).keyFor(KeyAction::Down), KeyCode::Down) << "I is up's";
    EXPECT_NE(o->getMessage().find("Up"), std::string::npos) << o->getMessage();

    tapNode(item(o, down));
    releaseKey(KeyCode::F11);
    EXPECT_EQ(KeyBindings::load(store()).keyFor(KeyAction::Down), KeyCode::Down);
    EXPECT_EQ(o->getMessage(), "That key cannot be bound");

    // Escape while waiting keeps the old key and stays on the screen.
    tapNode(item(o, down));
    releaseKey(KeyCode::Escape);
    EXPECT_FALSE(o->isWaitingForKey());
    // Leaving the screen would take effect only with the next frame, so one has to pass before the
    // layer is compared.
    frames(1);
    EXPECT_EQ(layer<GameOptions>(), o);

    // Bound by keys alone: the focus on pause's row, Enter, then the new key.
    KeyFocus& focus = o->getKit()->keyFocus();
    // The first Enter presses the focused row and the second is the key offered to it. If that
    // release also reached the focus, the row would be pressed once more and would be waiting
    // again.
    focus.focusOn(item(o, GameOptions::kTagKeyBase + int(KeyAction::Pause)));
    releaseKey(KeyCode::Enter);
    ASSERT_TRUE(o->isWaitingForKey());
    releaseKey(KeyCode::Enter);  // taken by confirm
    EXPECT_FALSE(o->isWaitingForKey()) << "the refused key's release pressed nothing again";

    tapNode(item(o, GameOptions::kTagReset));
    const KeyBindings now = KeyBindings::load(store());
    for (int a = 0; a < kKeyActionCount; ++a)
        EXPECT_EQ(now.keyFor(KeyAction(a)), KeyBindings::defaults().keyFor(KeyAction(a)));
}

TEST_F(GameOptionsTest, TheBackKeyOrTheReturnButtonPopsBackToTheMenu) {
    openMenu();
    seconds(1);
    // The options go on top of the menu, which stays on the stack below: two scenes now, one after
    // the back key.
    GameSceneManager::goOptionsScene();
    frames(1);
    ASSERT_NE(layer<GameOptions>(), nullptr);
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    releaseKey(KeyCode::Back);
    frames(1);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_NE(menu(), nullptr);
}

TEST_F(GameOptionsTest, TheMenuOpensTheOptionsAndItsQuitMakesTheStoreDurableFirst) {
    struct CountingSettings : engine::MemorySettings {
        void flush() override {
            ++flushes;
            endedAtFlush = engine::Director::getInstance()->isEnding();
        }
        int flushes = 0;
        // Starts as true so that a run without a flush fails as well. Each flush overwrites it, so
        // one made after the director began to end would fail too.
        bool endedAtFlush = true;
    };
    auto owned = std::make_unique<CountingSettings>();
    // The director takes ownership in the next line; this pointer is kept to read the counters and
    // is good only as long as the director holds these settings.
    CountingSettings* settings = owned.get();
    director->setSettings(std::move(owned));
    GameMenu* m = openMenu();
    seconds(1);
    tapNode(m->getOptionsItem());
    frames(1);
    ASSERT_NE(layer<GameOptions>(), nullptr);
    releaseKey(KeyCode::Escape);
    frames(1);
    // The same object as before, so the menu was uncovered and not built anew, and m can still be
    // used.
    ASSERT_EQ(menu(), m);
    tapNode(m->getQuitItem());
    EXPECT_TRUE(director->isEnding());
    EXPECT_GE(settings->flushes, 1);
    EXPECT_FALSE(settings->endedAtFlush);
}

// Every text stays inside its row's band, clear of the gold border, and the volume figure
// clear of the knob at the ends of the track.
TEST_F(GameOptionsTest, TextsStayInsideTheirBandsAndClearOfTheKnobs) {
    constexpr float kBorder = 7;  // the band picture's gold rim, at its own scale
    for (bool english : {true, false}) {
        // The two ends of the track, where the knob comes closest to what stands beside it.
        for (int volume : {0, 100}) {
            SCOPED_TRACE(std::string(english ? "English " : "Chinese ") + std::to_string(volume));
            store().setBool(keys::kIsEng, english);
            store().setInt(keys::kMusicVolume, volume);
            store().setInt(keys::kEffectsVolume, volume);
            GameOptions* o = openOptions();
            ASSERT_NE(o, nullptr);
            std::vector<engine::Rect> bands, knobs;
            std::vector<engine::Label*> texts;
            for (const auto& c : o->getChildren()) {
                if (c->getDumpPicture() == "desktop/option_row.png")
                    bands.push_back(sltest::screenBox(c.get()));
                if (c->getDumpPicture() == "desktop/slider_knob.png")
                    knobs.push_back(sltest::screenBox(c.get()));
                // Empty labels are left out; they show nothing, and back() below may not be called
                // on an empty string.
                if (auto* l = dynamic_cast<engine::Label*>(c.get()); l && !l->getString().empty())
                    texts.push_back(l);
            }
            ASSERT_EQ(knobs.size(), 2u);
            int figures = 0;  // the volume figures found on a band
            for (engine::Label* text : texts) {
                const engine::Rect t = sltest::screenBox(text);
                for (const engine::Rect& band : bands) {
                    // A text belongs to a band when its middle height lies within it. Only the
                    // height decides, so a text sticking out at the side is still matched and then
                    // fails the checks below. Texts on no band, such as a heading, are passed
                    // over.
                    if (t.getMidY() < band.getMinY() || t.getMidY() > band.getMaxY()) continue;
                    if (text->getString().back() == '%') ++figures;
                    EXPECT_GE(t.getMinX(), band.getMinX() + kBorder) << text->getString();
                    EXPECT_LE(t.getMaxX(), band.getMaxX() - kBorder) << text->getString();
                    for (const engine::Rect& knob : knobs)
                        EXPECT_FALSE(knob.intersectsRect(t)) << text->getString();
                }
            }
            // One figure for each slider. Without this count the loop would also pass if no figure
            // had been matched to a band.
            EXPECT_EQ(figures, 2);
        }
    }
}

TEST_F(GameOptionsTest, StoredValuesAreRangeCheckedWhenRead) {
    struct Case {
        int music;
        // A bad value gives the default of 100 and is not moved to the nearest good one: -10
        // becomes 100, not 0. 55 lies in the range but between the steps of ten, and is refused as
        // well.
        int wanted;
    } cases[] = {{0, 0}, {70, 70}, {100, 100}, {55, 100}, {-10, 100}, {110, 100}};
    for (const Case& c : cases) {
        store().setInt(keys::kMusicVolume, c.music);
        EXPECT_EQ(musicVolume(store()), c.wanted) << c.music;
    }
    // Each bad entry falls back alone: a number that is no key gives Left, the reserved Escape
    // gives P, and the valid Q for up is kept beside them.
    store().setInt(keys::keyBinding("left"), 99999);
    store().setInt(keys::keyBinding("pause"), int(KeyCode::Escape));
    store().setInt(keys::keyBinding("up"), int(KeyCode::Q));
    KeyBindings b = KeyBindings::load(store());
    EXPECT_EQ(b.keyFor(KeyAction::Left), KeyCode::Left);
    EXPECT_EQ(b.keyFor(KeyAction::Pause), KeyCode::P);
    EXPECT_EQ(b.keyFor(KeyAction::Up), KeyCode::Q);
    // Two actions on one key: every binding falls back to its default.
    store().setInt(keys::keyBinding("down"), int(KeyCode::Q));
    // Up and down now both hold Q. Either key would be valid alone, but as a pair they are
    // refused, and up loses its Q as well.
    b = KeyBindings::load(store());
    EXPECT_EQ(b.keyFor(KeyAction::Up), KeyCode::Up);
    EXPECT_EQ(b.keyFor(KeyAction::Down), KeyCode::Down);
}

}  // namespace
}  // namespace game::testing
