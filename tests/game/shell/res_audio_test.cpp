// The sound catalog: files per function, the sound switch and its one exception, music replacement.
#include "game/shell/res_audio.h"

#include <gtest/gtest.h>

#include "engine/assets/sprite_frame_cache.h"
#include "game/shell/res_img.h"
#include "tests/game/shell/shell_fixture.h"

namespace game::testing {
namespace {

using Fn = void (ResAudio::*)();
// One row of the tables below: a member function of ResAudio, the path it must hand to the audio
// engine, and a name for failure messages. The name is needed because several functions share a
// file; eff_level.wav alone belongs to five rows of kEffects, so the path would not tell which one
// failed.
struct Sound {
    const char* name;
    Fn fn;
    const char* file;
};

// The seven looping pieces. The order of the rows carries no meaning, as the tests clear the
// record between rows or look at the total afterwards.
const Sound kMusic[] = {
    {"bgmGameMenu", &ResAudio::bgmGameMenu, "ResAudio/bgm_fight.mp3"},
    {"bgmGameIn", &ResAudio::bgmGameIn, "ResAudio/bgm_Hero's Theme.mp3"},
    {"bgmGameElves", &ResAudio::bgmGameElves, "ResAudio/bgm_Elves.mp3"},
    {"bgmGameUndead", &ResAudio::bgmGameUndead, "ResAudio/bgm_Undead.mp3"},
    {"bgmGameGod", &ResAudio::bgmGameGod, "ResAudio/bgm_God.mp3"},
    {"bgmGameDark", &ResAudio::bgmGameDark, "ResAudio/bgm_Dark.mp3"},
    {"bgmGameAtlas", &ResAudio::bgmGameAtlas, "ResAudio/bgm_Conquest Of Paradise.mp3"},
};

// Every effect but effChangePage, which ignores the switch.
const Sound kEffects[] = {
    {"effGet", &ResAudio::effGet, "ResAudio/eff_get.mp3"},
    {"effFight", &ResAudio::effFight, "ResAudio/eff_fight.mp3"},
    {"effTrap", &ResAudio::effTrap, "ResAudio/eff_over.wav"},
    {"effSpeedUp", &ResAudio::effSpeedUp, "ResAudio/eff_level.wav"},
    {"effFaint", &ResAudio::effFaint, "ResAudio/eff_faint.wav"},
    {"effConfusion", &ResAudio::effConfusion, "ResAudio/eff_confusion.wav"},
    {"effPerfect", &ResAudio::effPerfect, "ResAudio/eff_combo_3.ogg"},
    {"effPause", &ResAudio::effPause, "ResAudio/eff_start.wav"},
    {"effHelp", &ResAudio::effHelp, "ResAudio/eff_start.wav"},
    {"effAudio", &ResAudio::effAudio, "ResAudio/eff_level.wav"},
    {"effExit", &ResAudio::effExit, "ResAudio/eff_level.wav"},
    {"effAtlas", &ResAudio::effAtlas, "ResAudio/eff_start.wav"},
    {"effReturn", &ResAudio::effReturn, "ResAudio/eff_level.wav"},
    {"effTouch", &ResAudio::effTouch, "ResAudio/eff_level.wav"},
    {"effWin", &ResAudio::effWin, "ResAudio/eff_gamewin.mp3"},
    {"effOver", &ResAudio::effOver, "ResAudio/eff_gameover.wav"},
};

using ResAudioTest = ShellTest;

// Runs with the sound switch at its fresh-install value, which is on. The record is cleared before
// each row, so a size of 1 means that this function made exactly one call and nothing else.
TEST_F(ResAudioTest, EachFunctionPlaysItsFileOnceOrLooping) {
    ResAudio* res = ResAudio::getInstance();
    for (const Sound& s : kMusic) {
        audio->clearCalls();
        (res->*s.fn)();
        // This has to be an ASSERT, since the next line reads element 0 and an empty record would
        // have none.
        ASSERT_EQ(audio->getCalls().size(), 1u) << s.name;
        const auto& call = audio->getCalls()[0];
        EXPECT_EQ(call.op, "playMusic") << s.name;
        EXPECT_EQ(call.path, s.file) << s.name;
        EXPECT_TRUE(call.loop) << s.name;
    }
    for (const Sound& s : kEffects) {
        audio->clearCalls();
        (res->*s.fn)();
        ASSERT_EQ(audio->getCalls().size(), 1u) << s.name;
        const auto& call = audio->getCalls()[0];
        EXPECT_EQ(call.op, "playEffect") << s.name;
        EXPECT_EQ(call.path, s.file) << s.name;
        EXPECT_FALSE(call.loop) << s.name;
        // Effects are played unaltered: normal pitch, centred, at full gain.
        EXPECT_EQ(call.pitch, 1.0f) << s.name;
        EXPECT_EQ(call.pan, 0.0f) << s.name;
        EXPECT_EQ(call.gain, 1.0f) << s.name;
    }
}

// Calls all 23 table functions with the switch off and expects an empty record, so not even a stop
// or a preload may reach the engine. The switch is read from the store when a sound is asked for,
// not kept from an earlier call.
TEST_F(ResAudioTest, SoundSwitchOffSilencesAllButTheChangePageEffect) {
    store().setBool(keys::kSoundEffect, false);
    ResAudio* res = ResAudio::getInstance();
    for (const Sound& s : kMusic) (res->*s.fn)();
    for (const Sound& s : kEffects) (res->*s.fn)();
    EXPECT_TRUE(audio->getCalls().empty());

    // The record is still empty here, so the single entry can only come from this call. The file
    // is the one effTouch uses, which the switch has just silenced; the exception belongs to the
    // function and not to the sound.
    res->effChangePage();
    EXPECT_EQ(calls("playEffect"), std::vector<std::string>{"ResAudio/eff_level.wav"});
}

// Comparing the whole list also shows that the effect is played once and not twice when the switch
// is on.
TEST_F(ResAudioTest, ChangePageEffectPlaysWithTheSwitchOnToo) {
    ResAudio::getInstance()->effChangePage();
    EXPECT_EQ(calls("playEffect"), std::vector<std::string>{"ResAudio/eff_level.wav"});
}

// The second piece starts without a stop in between, and the engine must then report the later one
// as current.
TEST_F(ResAudioTest, StartingATopicsMusicReplacesThePlayingPiece) {
    ResAudio::getInstance()->bgmGameMenu();
    ResAudio::getInstance()->bgmGameElves();
    EXPECT_EQ(audio->getCurrentMusic(), "ResAudio/bgm_Elves.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

// Preloading skips the switch, so the music is ready if the player turns sound on later. Six of
// the seven pieces are listed; bgm_Hero's Theme.mp3 is not among them. The comparison is exact, so
// a change in the order or the set of files has to be made here too.
TEST_F(ResAudioTest, PreparePreloadsTheMusicInOrderWhateverTheSwitch) {
    store().setBool(keys::kSoundEffect, false);
    ResAudio::getInstance()->prepare();
    EXPECT_EQ(calls("preloadMusic"),
              (std::vector<std::string>{"ResAudio/bgm_Dark.mp3", "ResAudio/bgm_Elves.mp3",
                                        "ResAudio/bgm_God.mp3", "ResAudio/bgm_Undead.mp3",
                                        "ResAudio/bgm_Conquest Of Paradise.mp3",
                                        "ResAudio/bgm_fight.mp3"}));
    EXPECT_TRUE(calls("playMusic").empty());
}

// Without an engine of its own the director holds a silent one, which takes
// every call without complaint.
TEST_F(ResAudioTest, NoAudioEngineIsNotAnError) {
    director->setAudioEngine(nullptr);
    // The fixture's pointer refers to the engine that was just replaced, so it is cleared. The
    // helper calls() reads through that pointer and can't be used in this test; the record is
    // taken from the silent engine instead.
    audio = nullptr;
    auto* silent = dynamic_cast<engine::NullAudioEngine*>(director->getAudioEngine());
    ASSERT_NE(silent, nullptr);
    ResAudio::getInstance()->bgmGameMenu();
    ResAudio::getInstance()->effChangePage();
    ResAudio::getInstance()->prepare();
    // The silent engine still keeps the current piece and a list of calls, so code that asks for
    // them gets real answers.
    EXPECT_EQ(silent->getCurrentMusic(), "ResAudio/bgm_fight.mp3");
    EXPECT_FALSE(silent->getCalls().empty());
    EXPECT_TRUE(logs.empty());
}

TEST_F(ResAudioTest, ImageCatalogLoadsTheBoardTiles) {
    // Checked first so that a missing asset is reported as such and not as five missing frames.
    ASSERT_TRUE(engine::FileUtils::getInstance().isFileExist("eatSnakeImg/blocks.plist"));
    ResImg::getInstance()->prepare();
    // The board tests look for block_white.png and block_skill_off.png by these same names, so
    // renaming a frame affects them as well.
    for (const char* frame : {"block_white.png", "block_green.png", "block_blue.png",
                              "block_skill_off.png", "block_skill_on.png"}) {
        EXPECT_NE(director->getSpriteFrameCache()->getSpriteFrameByName(frame), nullptr) << frame;
    }
}

}  // namespace
}  // namespace game::testing
