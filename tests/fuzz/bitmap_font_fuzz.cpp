// libFuzzer target: the text .fnt bitmap-font reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/bitmap_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::BitmapFontData font;
    std::string error;
    bool valid = engine::parseBitmapFont(text, font, &error);
    // A valid font has a complete page list; every char id is the key it is stored under.
    if (valid && font.pages.empty()) __builtin_trap();
    for (const auto& [id, c] : font.chars) {
        if (id != c.id) __builtin_trap();
    }
    return 0;
}
