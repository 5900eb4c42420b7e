// The sound catalog: one function per piece of music or effect, behind the player's sound switch.
#pragma once

#include <string>

namespace engine {
class AudioEngine;
class Director;
}  // namespace engine

namespace game {

// Screens name the sound they mean; this maps it to a file and honours the
// stored "soundEffect" switch and the stored music and effects volumes. Music loops on the engine's
// single music channel, so a new piece replaces the playing one. No state of its own beyond the
// director it plays through; the running game's world owns the one instance.
class ResAudio {
  public:
    static ResAudio* getInstance();

    // Music
    void bgmGameMenu();
    void bgmGameIn();
    void bgmGameElves();
    void bgmGameUndead();
    void bgmGameGod();
    void bgmGameDark();
    void bgmGameAtlas();

    // Effects
    void effGet();
    void effFight();
    void effTrap();
    void effSpeedUp();
    void effFaint();
    void effConfusion();
    void effPerfect();
    void effPause();
    void effHelp();
    void effAudio();
    void effExit();
    void effAtlas();
    // Plays whatever the sound switch says; its caller checks the switch itself.
    void effChangePage();
    void effReturn();
    void effTouch();
    void effWin();
    void effOver();

    // The stored music volume, on the playing piece too (effects read theirs as they play).
    void applyMusicVolume();

    // Preloads the background music pieces (regardless of the switch).
    void prepare();

  private:
    friend class GameWorld;  // the one owner
    explicit ResAudio(engine::Director& d) : director(d) {}
    engine::AudioEngine* audio() const;
    void playMusic(const char* file);
    void playEffect(const char* file);
    void playEffectAlways(const char* file);

    engine::Director& director;  // whose audio engine and store
};

}  // namespace game
