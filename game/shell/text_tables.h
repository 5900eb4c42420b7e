// Reads the game's text tables in the stored language, each file once, with one log per missing
// key.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/assets/value.h"
#include "game/shell/store_keys.h"

namespace game {

// Text tables are dictionaries of string keys under "plist/eng/" or
// "plist/chn/" (chosen by isEng in the store each read is given). A key a table
// lacks gives "" and one log line per table and key, so missing data never
// stops the game. The running game keeps one set (the screen context's
// texts) that every screen reads through, so a file is read once, on first use,
// for each language.
class TextTables {
  public:
    // "plist/eng/" or "plist/chn/" followed by the file name.
    static std::string pathFor(Store store, const std::string& file);
    // The whole table of the store's language.
    const engine::ValueMap& table(Store store, const std::string& file);
    // The text of key, or "" (logged once) when missing.
    std::string text(Store store, const std::string& file, const std::string& key);

  private:
    std::map<std::string, engine::ValueMap> tables;
    std::set<std::string> reported;
};

}  // namespace game
