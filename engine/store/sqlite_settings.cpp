// The SQLite-backed settings store (placeholder until the disk store lands: memory only).
#include <cstdlib>

#include "engine/platform/log.h"
#include "engine/store/settings.h"

namespace engine {

std::unique_ptr<Settings> SqliteSettings::open(const std::string& directory) {
    log("settings: disk store not available yet, keeping %s in memory", directory.c_str());
    return std::make_unique<MemorySettings>();
}

std::string SqliteSettings::defaultDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/serpent-legion";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/serpent-legion";
}

}  // namespace engine
