// The sound catalog: the file of every piece of music and effect.
#include "game/shell/res_audio.h"

#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "game/shell/game_world.h"
#include "game/shell/player_options.h"
#include "game/shell/store_keys.h"

namespace game {

namespace {

constexpr const char* kBgmFight = "ResAudio/bgm_fight.mp3";
constexpr const char* kBgmHero = "ResAudio/bgm_Hero's Theme.mp3";
constexpr const char* kBgmElves = "ResAudio/bgm_Elves.mp3";
constexpr const char* kBgmUndead = "ResAudio/bgm_Undead.mp3";
constexpr const char* kBgmGod = "ResAudio/bgm_God.mp3";
constexpr const char* kBgmDark = "ResAudio/bgm_Dark.mp3";
constexpr const char* kBgmConquest = "ResAudio/bgm_Conquest Of Paradise.mp3";

constexpr const char* kEffGet = "ResAudio/eff_get.mp3";
constexpr const char* kEffFight = "ResAudio/eff_fight.mp3";
constexpr const char* kEffOverWav = "ResAudio/eff_over.wav";
// Shared by six cues (speed-up, audio, exit, page change, return and touch), so another file here
// changes them all.
constexpr const char* kEffLevel = "ResAudio/eff_level.wav";
constexpr const char* kEffFaint = "ResAudio/eff_faint.wav";
constexpr const char* kEffConfusion = "ResAudio/eff_confusion.wav";
constexpr const char* kEffCombo3 = "ResAudio/eff_combo_3.ogg";
// The pause, help and atlas cues all play this one.
constexpr const char* kEffStart = "ResAudio/eff_start.wav";
constexpr const char* kEffGameWin = "ResAudio/eff_gamewin.mp3";
constexpr const char* kEffGameOver = "ResAudio/eff_gameover.wav";

}  // namespace

// Looked up in the running world on each call. The world owns the object, so the pointer must not
// be kept beyond that world's life.
ResAudio* ResAudio::getInstance() {
    return &GameWorld::running().resAudio();
}

// May be null, so each caller tests the result before using it.
engine::AudioEngine* ResAudio::audio() const {
    return director.getAudioEngine();
}

void ResAudio::playMusic(const char* file) {
    Store store = Store::of(director);
    // With the switch off the request is dropped, not remembered: music starts later only through
    // a new bgm call. A piece already playing is not stopped here.
    if (!store.soundEffect()) return;
    engine::AudioEngine* a = audio();
    if (!a) return;
    // The cast comes before the division, as two ints would give 0 for every volume below 100; a
    // stored 70 becomes 0.7. The volume is set before the piece starts, so it begins at the stored
    // level.
    const float volume = float(musicVolume(store)) / kVolumeMax;
    if (a->getMusicVolume() != volume) a->setMusicVolume(volume);
    a->playBackgroundMusic(file, true);
}

// Does not look at the sound switch and does not restart the piece; it only hands the stored level
// to the engine.
void ResAudio::applyMusicVolume() {
    if (engine::AudioEngine* a = audio())
        a->setMusicVolume(float(musicVolume(Store::of(director))) / kVolumeMax);
}

void ResAudio::playEffect(const char* file) {
    if (!Store::of(director).soundEffect()) return;
    playEffectAlways(file);
}

void ResAudio::playEffectAlways(const char* file) {
    // Read from the store at each call, so a changed volume is heard from the next effect on. It
    // travels with the effect as its gain and leaves the music volume alone.
    const float gain = float(effectsVolume(Store::of(director))) / kVolumeMax;
    if (engine::AudioEngine* a = audio()) a->playEffect(file, false, 1.0f, 0.0f, gain);
}

void ResAudio::bgmGameMenu() {
    playMusic(kBgmFight);
}
void ResAudio::bgmGameIn() {
    playMusic(kBgmHero);
}
void ResAudio::bgmGameElves() {
    playMusic(kBgmElves);
}
void ResAudio::bgmGameUndead() {
    playMusic(kBgmUndead);
}
void ResAudio::bgmGameGod() {
    playMusic(kBgmGod);
}
void ResAudio::bgmGameDark() {
    playMusic(kBgmDark);
}
void ResAudio::bgmGameAtlas() {
    playMusic(kBgmConquest);
}

void ResAudio::effGet() {
    playEffect(kEffGet);
}
void ResAudio::effFight() {
    playEffect(kEffFight);
}
void ResAudio::effTrap() {
    playEffect(kEffOverWav);
}
void ResAudio::effSpeedUp() {
    playEffect(kEffLevel);
}
void ResAudio::effFaint() {
    playEffect(kEffFaint);
}
void ResAudio::effConfusion() {
    playEffect(kEffConfusion);
}
void ResAudio::effPerfect() {
    playEffect(kEffCombo3);
}
void ResAudio::effPause() {
    playEffect(kEffStart);
}
void ResAudio::effHelp() {
    playEffect(kEffStart);
}
void ResAudio::effAudio() {
    playEffect(kEffLevel);
}
void ResAudio::effExit() {
    playEffect(kEffLevel);
}
void ResAudio::effAtlas() {
    playEffect(kEffStart);
}
void ResAudio::effChangePage() {
    // Only the switch is bypassed; the stored effects volume still applies, so at volume 0 the
    // gain is 0.
    playEffectAlways(kEffLevel);
}
void ResAudio::effReturn() {
    playEffect(kEffLevel);
}
void ResAudio::effTouch() {
    playEffect(kEffLevel);
}
void ResAudio::effWin() {
    playEffect(kEffGameWin);
}
void ResAudio::effOver() {
    playEffect(kEffGameOver);
}

// Without an audio engine this does nothing. The store is not consulted, so the pieces are also
// requested while sound is off and a player who turns it on later benefits. Effects are not
// preloaded here.
void ResAudio::prepare() {
    engine::AudioEngine* a = audio();
    if (!a) return;
    for (const char* file : {kBgmDark, kBgmElves, kBgmGod, kBgmUndead, kBgmConquest, kBgmFight}) {
        a->preloadBackgroundMusic(file);
    }
}

}  // namespace game
