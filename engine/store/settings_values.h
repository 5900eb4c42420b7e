// Reading a stored value as the other type (shared by the memory and SQLite stores).
#pragma once

#include "engine/store/settings.h"

namespace engine {

// An int read as bool is true when nonzero; a bool read as int is 1 or 0.
bool settingAsBool(const Settings::Value& v);
int32_t settingAsInt(const Settings::Value& v);

}  // namespace engine
