// Key builders and typed store access with the game's defaults.
#include "game/shell/store_keys.h"

#include <limits>
#include <memory>

#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/store/settings.h"
#include "game/shell/text_format.h"

namespace game {

namespace keys {

// Builds the text keys under which the game's values are stored, and reads and writes those values
// through Store with one default for each. A Store accessor builds its key here and passes it to
// the engine's settings, so callers need to know neither the key's text nor its default. That text
// is the only link between a saved value and its reader: after a change to a pattern or to its
// argument order, values saved earlier are no longer found.
std::string levelNumPlay(int g, int t) {
    return formatText("Game%d_Topic%d_LevelNum_Play", g, t);
}
std::string levelFinish(int g, int t, int s, int l) {
    return formatText("islevelFinish_Game%d_Topic%d_Stage%d_Level%d", g, t, s, l);
}
std::string levelStart(int g, int t) {
    return formatText("LevelStart_%d_%d", g, t);
}
std::string levelTime(int g, int t, int s, int l) {
    return formatText("levelTime%d_%d_%d_%d", g, t, s, l);
}
std::string levelRank(int g, int t, int s, int l) {
    return formatText("levelRank%d_%d_%d_%d", g, t, s, l);
}
std::string record(int i, int g, int t, int s, int l) {
    return formatText("Record%d_Game%d_Topic%d_Stage%d_Level%d", i, g, t, s, l);
}
std::string checkedRewardLevel(int g, int t, int s, int l) {
    return formatText("isCheckedRewardLevel_Game%d_Topic%d_Stage%d_Level%d", g, t, s, l);
}
std::string addRewardLevel(int g, int t, int s, int l) {
    return formatText("isAddRewardLevel_Game%d_Topic%d_Stage%d_Level%d", g, t, s, l);
}
std::string levelChecked(int L) {
    return formatText("level_%d_checked", L);
}
std::string topicSealed(int t) {
    return formatText("isTopicSealed_%d", t);
}
std::string skillLevel(int g, int t, int k) {
    return formatText("item1Level_Game%d_Topic%d_Skill%d", g, t, k);
}
std::string skillLevelTemp(int g, int t, int k) {
    return formatText("item1Level_Game%d_Topic%d_Skill%d_temp", g, t, k);
}
std::string res(int i, int g) {
    return formatText("Res%d_Game%d", i, g);
}
std::string rewardBox(int t, int s, int b) {
    return formatText("rewardBox_%d_%d_%d", t, s, b);
}

std::string keyBinding(const std::string& action) {
    return "optionKey_" + action;
}

}  // namespace keys

// The twelfth level still belongs to its stage, hence the separate case for exact multiples: level
// 12 gives 12 / 12 = 1, while level 13 gives 13 / 12 + 1 = 2.
int stageOfLevel(int L) {
    return L % 12 != 0 ? L / 12 + 1 : L / 12;
}
int levelInStage(int L) {
    return L % 12 != 0 ? L % 12 : 12;
}
// Undoes stageOfLevel and levelInStage: level 13 splits into stage 2, level 1, and 12 × (2 − 1) +
// 1 is 13 again.
int levelNumber(int s, int l) {
    return 12 * (s - 1) + l;
}

Store Store::of(engine::Director& director) {
    if (!director.getSettings()) {
        // Nothing set up a store (a bare test or tool): keep values for this run
        // rather than failing every read and write.
        engine::logWarning("Store: no settings store set, keeping settings in memory");
        director.setSettings(std::make_unique<engine::MemorySettings>());
    }
    // The Store holds only a pointer to the settings, so copies are cheap and share the same
    // values, but none may be used once the settings are gone.
    return Store(*director.getSettings());
}

bool Store::getBool(const std::string& key, bool defaultValue) const {
    return settings->getBoolForKey(key, defaultValue);
}
int32_t Store::getInt(const std::string& key, int32_t defaultValue) const {
    return settings->getIntegerForKey(key, defaultValue);
}
int32_t Store::getIntIn(const std::string& key, int32_t defaultValue, int32_t lo,
                        int32_t hi) const {
    return settings->getIntegerInRange(key, defaultValue, lo, hi);
}
Store::Batch::Batch(Store store) : settings(store.settings) {
    settings->beginBatch();
}
// Runs when the scope ends, on an early return too, so each beginBatch gets its endBatch. A copied
// Batch would end the same batch twice, which is why copying is deleted.
Store::Batch::~Batch() {
    settings->endBatch();
}
void Store::setBool(const std::string& key, bool value) {
    settings->setBoolForKey(key, value);
}
void Store::setInt(const std::string& key, int32_t value) {
    settings->setIntegerForKey(key, value);
}
void Store::flush() {
    settings->flush();
}

bool Store::soundEffect() const {
    return getBool(keys::kSoundEffect, true);
}
bool Store::isEng() const {
    return getBool(keys::kIsEng, true);
}
int Store::topicID() const {
    return getIntIn(keys::kTopicID, 1, 1, 5);
}
// A stored number outside 1 … 48 reads as 1, so the result can be split by stageOfLevel and
// levelInStage.
int Store::levelStart(int t) const {
    return getIntIn(keys::levelStart(kGameSnake, t), 1, 1, 48);
}
bool Store::isLevelFinished(int t, int s, int l) const {
    return getBool(keys::levelFinish(kGameSnake, t, s, l), false);
}
int Store::levelTime(int t, int s, int l) const {
    return getIntIn(keys::levelTime(kGameSnake, t, s, l), 0, 0, 100);
}
bool Store::isTopicSealed(int t) const {
    return getBool(keys::topicSealed(t), true);
}
int Store::resource(int i) const {
    return getInt(keys::res(i, kGameSnake), 0);
}
void Store::addResource(int i, int32_t delta) {
    addResource(i, delta, kGameSnake);
}
// A missing entry counts as 0 and a negative delta takes away. With 30 stored, a delta of 12
// writes 42.
void Store::addResource(int i, int32_t delta, GameID game) {
    const std::string key = keys::res(i, game);
    setInt(key, saturatingAdd(getInt(key, 0), delta));
}
int Store::skillLevel(int t, int k) const {
    return getIntIn(keys::skillLevel(kGameSnake, t, k), 0, 0, 20);
}
std::string Store::textFolder() const {
    return isEng() ? "plist/eng/" : "plist/chn/";
}

// Adds in 64 bits, then limits the sum: 2147483640 + 10 is 2147483650, above the 32-bit maximum,
// so the result is 2147483647.
int32_t saturatingAdd(int32_t a, int64_t b) {
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // Clamping b first keeps a + b inside int64.
    if (b > kMax - kMin) b = kMax - kMin;
    // kMax - kMin is the widest distance between two 32-bit values. A b beyond it saturates
    // whatever a is, so this limit never changes the result.
    if (b < kMin - kMax) b = kMin - kMax;
    int64_t sum = int64_t(a) + b;
    if (sum > kMax) return int32_t(kMax);
    if (sum < kMin) return int32_t(kMin);
    return int32_t(sum);
}

}  // namespace game
