// libFuzzer target: atlas plists read as plists and walked the way a sprite-frame reader walks
// them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/assets/plist.h"

namespace {

// The "{{x,y},{w,h}}" and "{x,y}" strings of format-2 atlases.
void readNumbers(const std::string& s) {
    // Zeroed first because sscanf leaves the variables it did not match untouched.
    float a = 0, b = 0, c = 0, d = 0;
    (void)std::sscanf(s.c_str(), "{{%f,%f},{%f,%f}}", &a, &b, &c, &d);
    (void)std::sscanf(s.c_str(), "{%f,%f}", &a, &b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The explicit length keeps nul bytes in the input instead of ending the text at the first
    // one.
    std::string xml(reinterpret_cast<const char*>(data), size);
    std::string error;
    engine::ValueMap root = engine::parsePlistDictionary(xml, &error);
    // The error is not looked at, and the key is not checked for, so failed parses and inputs
    // without metadata go through the same walk.
    const engine::ValueMap& metadata = root["metadata"].asValueMap();
    auto format = metadata.find("format");
    // A missing format counts as 0, which makes the frame loop read plain numbers instead of brace
    // strings.
    int version = format == metadata.end() ? 0 : format->second.asInt();
    for (const char* key : {"textureFileName", "realTextureFileName", "size"}) {
        auto it = metadata.find(key);
        if (it != metadata.end()) readNumbers(it->second.asString());
    }
    for (const auto& [name, frameValue] : root["frames"].asValueMap()) {
        const engine::ValueMap& frame = frameValue.asValueMap();
        for (const auto& [field, v] : frame) {
            // Tested before the version, so these two fields are read as booleans in every format.
            if (field == "rotated" || field == "textureRotated") {
                (void)v.asBool();
            } else if (version == 0) {
                (void)v.asFloat();
            } else {
                readNumbers(v.asString());
            }
        }
        (void)name.size();
    }
    return 0;
}
