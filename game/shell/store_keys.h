// Every stored-settings key of the game, built in one place, with typed accessors and defaults.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Director;
class Settings;
}  // namespace engine

namespace game {

// The mini-game a shared call is for; only the snake game has scenes.
enum GameID { kGameSnake = 1, kGameTwo = 2, kGameFour = 4 };

// Key builders: one function per key pattern. Arguments in the pattern's order.
namespace keys {
inline constexpr const char* kSoundEffect = "soundEffect";
inline constexpr const char* kIsEng = "isEng";
inline constexpr const char* kTopicID = "TopicID";
inline constexpr const char* kIsFromLevelSel = "isFromLevelSel";
inline constexpr const char* kIsFromLastLevel = "isFromLastLevel";
inline constexpr const char* kIsFromNextLevel = "isFromNextLevel";
inline constexpr const char* kPlayLevelNum = "play_level_num";
inline constexpr const char* kIsJustFinishRewardLevel = "isJustFinishRewardLevel";
inline constexpr const char* kClickedDay = "clickedDay";
// The desktop window as it was left: size and place in points, and fullscreen.
inline constexpr const char* kWindowWidth = "windowWidth";
inline constexpr const char* kWindowHeight = "windowHeight";
inline constexpr const char* kWindowX = "windowX";
inline constexpr const char* kWindowY = "windowY";
inline constexpr const char* kWindowFullscreen = "windowFullscreen";
// The options screen's values (fullscreen is the window's own key above).
inline constexpr const char* kMusicVolume = "optionMusicVolume";
inline constexpr const char* kEffectsVolume = "optionEffectsVolume";
inline constexpr const char* kKeyHints = "optionKeyHints";

// "Game%d_Topic%d_LevelNum_Play"
std::string levelNumPlay(int g, int t);
// "islevelFinish_Game%d_Topic%d_Stage%d_Level%d"
std::string levelFinish(int g, int t, int s, int l);
// "LevelStart_%d_%d"
std::string levelStart(int g, int t);
// "levelTime%d_%d_%d_%d"
std::string levelTime(int g, int t, int s, int l);
// "levelRank%d_%d_%d_%d"
std::string levelRank(int g, int t, int s, int l);
// "Record%d_Game%d_Topic%d_Stage%d_Level%d"
std::string record(int i, int g, int t, int s, int l);
// "isCheckedRewardLevel_Game%d_Topic%d_Stage%d_Level%d"
std::string checkedRewardLevel(int g, int t, int s, int l);
// "isAddRewardLevel_Game%d_Topic%d_Stage%d_Level%d"
std::string addRewardLevel(int g, int t, int s, int l);
// "level_%d_checked"
std::string levelChecked(int L);
// "isTopicSealed_%d"
std::string topicSealed(int t);
// "item1Level_Game%d_Topic%d_Skill%d"
std::string skillLevel(int g, int t, int k);
// "item1Level_Game%d_Topic%d_Skill%d_temp"
std::string skillLevelTemp(int g, int t, int k);
// "Res%d_Game%d"
std::string res(int i, int g);
// "rewardBox_%d_%d_%d"
std::string rewardBox(int t, int s, int b);
// "optionKey_%s": the key bound to an action ("up", "pause", ...)
std::string keyBinding(const std::string& action);
}  // namespace keys

// Stage and level-in-stage of a level number 1 … 48, and back.
int stageOfLevel(int L);        // L / 12 + 1, or L / 12 when L % 12 == 0
int levelInStage(int L);        // L % 12, or 12
int levelNumber(int s, int l);  // 12 × (s − 1) + l

// Typed access to the store the director hands out, with the game's defaults.
// Readers never create keys.
class Store {
  public:
    // The given director's settings store; one is made in memory when none was set.
    static Store of(engine::Director& director);
    explicit Store(engine::Settings& settings) : settings(&settings) {}

    bool getBool(const std::string& key, bool defaultValue) const;
    int32_t getInt(const std::string& key, int32_t defaultValue) const;
    // A stored int outside lo … hi reads as the default (logged once).
    int32_t getIntIn(const std::string& key, int32_t defaultValue, int32_t lo, int32_t hi) const;
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int32_t value);
    void flush();
    // The writes made while a Batch lives are one event on disk: all stored, or none.
    class Batch {
      public:
        explicit Batch(Store store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        engine::Settings* settings;
    };

    // Options and hand-over values with their defaults.
    bool soundEffect() const;     // default true
    bool isEng() const;           // default true
    int topicID() const;          // default 1
    int levelStart(int t) const;  // default 1
    bool isLevelFinished(int t, int s, int l) const;
    int levelTime(int t, int s, int l) const;             // the level's best, 0 (none) to 100
    bool isTopicSealed(int t) const;                      // default true
    int resource(int i) const;                            // default 0
    void addResource(int i, int32_t delta);               // saturating add to "Res%d_Game1"
    void addResource(int i, int32_t delta, GameID game);  // … to "Res%d_Game%d"
    int skillLevel(int t, int k) const;                   // default 0
    // "plist/eng/" or "plist/chn/" by isEng.
    std::string textFolder() const;

  private:
    engine::Settings* settings;
};

// Adds without leaving the 32-bit range (stored amounts may be anything).
int32_t saturatingAdd(int32_t a, int64_t b);

}  // namespace game
