// Reader for Apple XML property lists (dict, array, string, integer, real, true, false, date,
// data).
#pragma once

#include <string>

#include "engine/assets/value.h"

namespace engine {

// Parses plist text; a malformed document gives an empty map and sets `error`.
ValueMap parsePlistDictionary(const std::string& xml, std::string* error = nullptr);
ValueVector parsePlistArray(const std::string& xml, std::string* error = nullptr);
// Reads an asset plist whose root is a dict; missing or malformed files log and give an empty map.
ValueMap getValueMapFromFile(const std::string& assetPath);
ValueVector getValueVectorFromFile(const std::string& assetPath);

}  // namespace engine
