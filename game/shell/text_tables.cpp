// Text tables of the stored language, each file read once.
#include "game/shell/text_tables.h"

#include "engine/assets/plist.h"
#include "engine/platform/log.h"

namespace game {

// Looks up texts in the stored language and keeps each loaded table under its full path. The
// language folder is part of that path, so after a change of language the next read finds or loads
// the other table, and the earlier one stays.
std::string TextTables::pathFor(Store store, const std::string& file) {
    return store.textFolder() + file;
}

const engine::ValueMap& TextTables::table(Store store, const std::string& file) {
    std::string path = pathFor(store, file);
    auto it = tables.find(path);
    // Whatever the read returns is kept, so a path is read once. Adding to a std::map leaves
    // references to its other entries valid.
    if (it == tables.end()) it = tables.emplace(path, engine::getValueMapFromFile(path)).first;
    return it->second;
}

std::string TextTables::text(Store store, const std::string& file, const std::string& key) {
    const engine::ValueMap& map = table(store, file);
    auto it = map.find(key);
    if (it != map.end()) return it->second.asString();
    std::string path = pathFor(store, file);
    // insert reports true only for a new pair, which limits the log to one line.
    if (reported.insert(path + "\n" + key).second)
        engine::logWarning("text key \"%s\" is missing from %s", key.c_str(), path.c_str());
    return {};
}

}  // namespace game
