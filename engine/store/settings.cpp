// The in-memory settings store and the value conversions every store shares.
#include "engine/store/settings.h"

#include "engine/platform/log.h"
#include "engine/store/settings_values.h"

namespace engine {

// Converts stored values between bool and int, and keeps the memory store in a map of variants.
// Both typed getters go through the two conversions, so a key written as one type can be read as
// the other, and a lookup never inserts.
bool settingAsBool(const Settings::Value& v) {
    if (const bool* b = std::get_if<bool>(&v)) return *b;
    return std::get<int32_t>(v) != 0;
}

int32_t settingAsInt(const Settings::Value& v) {
    if (const int32_t* i = std::get_if<int32_t>(&v)) return *i;
    return std::get<bool>(v) ? 1 : 0;
}

int32_t Settings::getIntegerInRange(const std::string& key, int32_t defaultValue, int32_t lo,
                                    int32_t hi) const {
    const int32_t value = getIntegerForKey(key, defaultValue);
    // A value equal to the default passes even outside the range, so a default of -1 with a range
    // of 0 to 5 works.
    if (value == defaultValue || (value >= lo && value <= hi)) return value;
    // insert() reports true just the first time, which limits the warning to one per key.
    if (outOfRangeLogged.insert(key).second) {
        logWarning("settings: stored \"%s\" = %d is outside %d to %d; reading %d instead",
                   key.c_str(), value, lo, hi, defaultValue);
    }
    return defaultValue;
}

bool MemorySettings::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = values.find(key);
    return it == values.end() ? defaultValue : settingAsBool(it->second);
}

int32_t MemorySettings::getIntegerForKey(const std::string& key, int32_t defaultValue) const {
    auto it = values.find(key);
    return it == values.end() ? defaultValue : settingAsInt(it->second);
}

void MemorySettings::setBoolForKey(const std::string& key, bool value) {
    values[key] = value;
}

void MemorySettings::setIntegerForKey(const std::string& key, int32_t value) {
    values[key] = value;
}

bool MemorySettings::hasKey(const std::string& key) const {
    return values.count(key) != 0;
}

}  // namespace engine
