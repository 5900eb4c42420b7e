// libFuzzer target: the XML plist reader, as a dictionary and as an array document.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/plist.h"

namespace {

// Touches every value so each conversion runs on whatever the reader produced.
void walk(const engine::Value& v, int depth) {
    (void)v.asBool();
    (void)v.asInt();
    (void)v.asDouble();
    (void)v.asString();
    if (depth > 300) return;
    for (const engine::Value& child : v.asValueVector()) walk(child, depth + 1);
    for (const auto& [key, child] : v.asValueMap()) walk(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string xml(reinterpret_cast<const char*>(data), size);
    std::string error;
    engine::ValueMap map = engine::parsePlistDictionary(xml, &error);
    if (!error.empty() && !map.empty()) __builtin_trap();  // failures give an empty result
    walk(engine::Value(map), 0);
    engine::ValueVector vec = engine::parsePlistArray(xml, &error);
    if (!error.empty() && !vec.empty()) __builtin_trap();
    walk(engine::Value(vec), 0);
    return 0;
}
