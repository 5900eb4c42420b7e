// The recording null audio engine and the SDL_mixer engine on SDL's dummy driver.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <thread>

#include "engine/assets/file_utils.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/deferred_audio_engine.h"
#include "engine/audio/sdl_audio_engine.h"
#include "tests/engine/services/test_support.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::TempDir;

// Tests three audio engines that answer the same calls. The null engine plays nothing but records
// calls and tracks the music state; the deferred engine remembers requests until it is opened,
// then passes them to an engine built by its factory; the SDL engine runs on SDL's dummy driver,
// or with no device at all. The deferred tests use a null engine as the target, so its record
// shows exactly what was passed on. The SDL tests share a fixture that supplies a sound file and
// restores process-wide settings afterwards.
TEST(NullAudioEngineTest, RecordsEveryCallAndTracksTheMusic) {
    NullAudioEngine audio;
    audio.preloadBackgroundMusic("ResAudio/bgm_fight.mp3");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("ResAudio/bgm_fight.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // Starting another track needs no stop first: the new one simply becomes the current music.
    audio.playBackgroundMusic("ResAudio/bgm_Elves.mp3", false);
    EXPECT_EQ(audio.getCurrentMusic(), "ResAudio/bgm_Elves.mp3");
    audio.preloadEffect("ResAudio/eff_level.wav");
    // The last two arguments come back in the record as pan and gain.
    unsigned a = audio.playEffect("ResAudio/eff_level.wav", false, 1.0f, -0.5f, 0.25f);
    unsigned b = audio.playEffect("ResAudio/eff_level.wav", true, 1.0f, 0.0f, 1.0f);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getCurrentMusic(), "");
    // Resuming after a stop does not bring the music back.
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    const auto& calls = audio.getCalls();
    std::vector<std::string> ops;
    for (const auto& c : calls) ops.push_back(c.op);
    // The record lists what was asked, not what had an effect: the final resumeMusic is there
    // although it started nothing. Queries such as isBackgroundMusicPlaying leave no entry.
    EXPECT_EQ(ops,
              (std::vector<std::string>{"preloadMusic", "playMusic", "pauseMusic", "resumeMusic",
                                        "playMusic", "preloadEffect", "playEffect", "playEffect",
                                        "stopEffects", "stopMusic", "resumeMusic"}));
    // Entries 1 and 4 are the two playMusic calls, and entries 6 and 7 the two playEffect calls.
    EXPECT_TRUE(calls[1].loop);
    EXPECT_FALSE(calls[4].loop);
    EXPECT_EQ(calls[6].path, "ResAudio/eff_level.wav");
    EXPECT_FALSE(calls[6].loop);
    EXPECT_EQ(calls[6].pan, -0.5f);
    EXPECT_EQ(calls[6].gain, 0.25f);
    EXPECT_TRUE(calls[7].loop);
    audio.clearCalls();
    EXPECT_TRUE(audio.getCalls().empty());
}

// A short mono 16-bit PCM WAV (SDL_mixer plays WAV both as music and as a chunk).
std::string makeWav(int samples) {
    // WAV stores numbers with the lowest byte first, so the value is cut into bytes from the
    // bottom up.
    auto le32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string data;
    // A rising ramp that restarts every 100 samples, or 441 times a second at 44100 Hz. Its peak
    // is 99 * 300 = 29700, which stays below the 16-bit limit of 32767.
    for (int i = 0; i < samples; ++i) data += le16(uint16_t((i % 100) * 300));
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples. One channel of 2 bytes at 44100 Hz gives
    // 88200 bytes a second.
    return "RIFF" + le32(uint32_t(36 + data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
           le32(44100) + le32(88200) + le16(2) + le16(16) + "data" + le32(uint32_t(data.size())) +
           data;
}

// Search roots and environment variables belong to the whole process, so this fixture saves both
// and puts them back, or later tests would inherit them.
class SdlAudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = FileUtils::getInstance().getSearchRoots();
        // The value is copied into a string because a later setenv may invalidate the pointer from
        // getenv. An empty string stands for "not set", which also avoids building a string from
        // null.
        const char* driver = getenv("SDL_AUDIODRIVER");
        savedDriver = driver ? driver : "";
        // 44100 * 3 samples make three seconds of sound at the rate makeWav writes.
        dir.write("ResAudio/beep.wav", makeWav(44100 * 3));
        // With the temporary directory as the only root, "ResAudio/..." paths resolve to files the
        // tests wrote.
        FileUtils::getInstance().setSearchRoots({dir.path()});
    }
    void TearDown() override {
        FileUtils::getInstance().setSearchRoots(saved);
        if (savedDriver.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
        }
    }
    TempDir dir;
    std::vector<std::string> saved;
    std::string savedDriver;
};

TEST(NullAudioEngineTest, KeepsABoundedRecordOfTheLatestCalls) {
    NullAudioEngine audio;
    const size_t limit = NullAudioEngine::kRecordLimit;
    // Numbered paths make it possible to tell from an entry which call it came from.
    for (size_t i = 0; i < 5 * limit; ++i)
        audio.playEffect("ResAudio/eff_" + std::to_string(i) + ".wav", false, 1, 0, 1);
    const auto& calls = audio.getCalls();
    // The allowed range, from one to two limits, leaves the engine free to drop old entries in
    // batches rather than on every call.
    EXPECT_GE(calls.size(), limit);
    EXPECT_LE(calls.size(), 2 * limit);
    EXPECT_EQ(calls.back().path, "ResAudio/eff_" + std::to_string(5 * limit - 1) + ".wav");
    // The record is the latest calls in order, with none missing in between.
    const size_t first = 5 * limit - calls.size();
    EXPECT_EQ(calls.front().path, "ResAudio/eff_" + std::to_string(first) + ".wav");
}

TEST(DeferredAudioEngineTest, KeepsWhatWasAskedUntilTheDeviceOpensAfterTheFirstFrame) {
    NullAudioEngine* made = nullptr;
    std::thread::id openedOn;
    // The factory gives the new engine away, so a plain pointer is kept for looking at its record.
    // The captured locals are declared before audio and therefore outlive it.
    DeferredAudioEngine audio([&made, &openedOn] {
        openedOn = std::this_thread::get_id();
        auto engine = std::make_unique<NullAudioEngine>();
        made = engine.get();
        return engine;
    });
    audio.preloadEffect("ResAudio/eff_level.wav");
    audio.preloadBackgroundMusic("ResAudio/bgm_fight.mp3");
    audio.playBackgroundMusic("ResAudio/bgm_fight.mp3", true);
    audio.pauseBackgroundMusic();
    // The caller gets a non-zero id even though no device exists yet.
    EXPECT_NE(audio.playEffect("ResAudio/eff_level.wav"), 0u);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.isOpened());

    audio.onFirstFrameShown();
    ASSERT_TRUE(audio.isOpened());
    ASSERT_NE(made, nullptr);
    // SDL's audio set-up is not promised to be thread-safe: the caller's thread opens it.
    EXPECT_EQ(openedOn, std::this_thread::get_id());
    std::vector<std::string> ops;
    for (const auto& c : made->getCalls()) ops.push_back(c.op + " " + c.path);
    // Preloads first, then the music as it was left: playing, then paused; the
    // effect from before the first frame is not played late.
    EXPECT_EQ(ops, (std::vector<std::string>{"preloadMusic ResAudio/bgm_fight.mp3",
                                             "preloadEffect ResAudio/eff_level.wav",
                                             "playMusic ResAudio/bgm_fight.mp3", "pauseMusic "}));
    // Once opened, calls reach the real engine directly, as the effect at the end of its record
    // shows.
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.playEffect("ResAudio/eff_level.wav");
    EXPECT_EQ(made->getCalls().back().op, "playEffect");
}

TEST(DeferredAudioEngineTest, AMusicStoppedBeforeTheDeviceOpensNeverStarts) {
    NullAudioEngine* made = nullptr;
    DeferredAudioEngine audio([&made] {
        auto engine = std::make_unique<NullAudioEngine>();
        made = engine.get();
        return engine;
    });
    audio.playBackgroundMusic("ResAudio/bgm_fight.mp3", true);
    audio.stopBackgroundMusic();
    audio.open();
    ASSERT_NE(made, nullptr);
    // The play and the stop cancel out, so neither one is passed on.
    EXPECT_TRUE(made->getCalls().empty());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(SdlAudioEngineTest, PlaysMusicAndEffectsOnTheDummyDevice) {
    // The driver must be chosen before the engine is constructed, because the constructor is what
    // opens the device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioEngine audio;
    ASSERT_TRUE(audio.isOpen());
    audio.preloadEffect("ResAudio/beep.wav");
    unsigned a = audio.playEffect("ResAudio/beep.wav", false, 1.0f, 0.75f, 0.5f);
    // Full left pan and a gain above 1 are still accepted and give a valid id. The effect loops,
    // so it needs the stopAllEffects below to end.
    unsigned b = audio.playEffect("ResAudio/beep.wav", true, 1.0f, -1.0f, 2.0f);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    audio.stopAllEffects();

    audio.playBackgroundMusic("ResAudio/beep.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(SdlAudioEngineTest, MissingFilesAreLoggedOnceAndDoNotPlay) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioEngine audio;
    ASSERT_TRUE(audio.isOpen());
    // Capturing starts after the engine is open, so only messages from the calls below are
    // counted.
    LogCapture log;
    EXPECT_EQ(audio.playEffect("ResAudio/missing.wav"), 0u);
    EXPECT_EQ(audio.playEffect("ResAudio/missing.wav"), 0u);
    audio.playBackgroundMusic("ResAudio/missing.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    dir.write("ResAudio/broken.wav", "not a wave file");
    EXPECT_EQ(audio.playEffect("ResAudio/broken.wav"), 0u);
    // One line each for missing.wav, missing.mp3 and broken.wav; the second try at missing.wav
    // adds none.
    EXPECT_EQ(log.lines().size(), 3u) << log.joined();
    EXPECT_TRUE(log.contains("cannot find ResAudio/missing.wav")) << log.joined();
    EXPECT_TRUE(log.contains("cannot load effect ResAudio/broken.wav")) << log.joined();
}

TEST_F(SdlAudioEngineTest, WithoutADeviceItBehavesLikeTheNullEngine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Here the capture has to come before the engine, since the warning is written during
    // construction.
    LogCapture log;
    SdlAudioEngine audio;
    EXPECT_FALSE(audio.isOpen());
    EXPECT_TRUE(log.contains("continuing without sound")) << log.joined();
    audio.playBackgroundMusic("ResAudio/beep.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Without a device an effect still gets a non-zero id; zero is what a missing or unreadable
    // file gives when the device is open.
    EXPECT_NE(audio.playEffect("ResAudio/beep.wav"), 0u);
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

// A device that goes away mid-game (unplugged, taken by another program): one
// line, then the game plays on silently; a second notice says nothing more.
TEST_F(SdlAudioEngineTest, ADeviceThatVanishesLeavesTheGameSilentWithOneLine) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioEngine audio;
    ASSERT_TRUE(audio.isOpen());
    audio.playBackgroundMusic("ResAudio/beep.wav", true);
    audio.playEffect("ResAudio/beep.wav", true);
    // Begun after playback has started, so the count covers only the loss and what follows it.
    LogCapture log;
    audio.deviceLost();
    audio.deviceLost();
    EXPECT_FALSE(audio.isOpen());
    EXPECT_EQ(log.lines().size(), 1u) << log.joined();
    EXPECT_TRUE(log.contains("continuing without sound")) << log.joined();
    audio.playBackgroundMusic("ResAudio/beep.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_NE(audio.playEffect("ResAudio/beep.wav"), 0u);
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
    // Playing and stopping after the loss add no further lines, so the count is still one.
    EXPECT_EQ(log.lines().size(), 1u) << log.joined();
}

}  // namespace
}  // namespace engine
