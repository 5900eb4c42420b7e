// Reader for text-format .fnt bitmap fonts (info/common/page/chars/char/kerning lines).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

struct BitmapFontChar {
    int id = 0, x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
};

struct BitmapFontData {
    std::string face;
    int size = 0;
    int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0;
    std::vector<std::string> pages;  // page picture files, relative to the .fnt's folder
    std::map<int, BitmapFontChar> chars;
    std::map<std::pair<int, int>, int> kernings;
};

// Parses .fnt text; malformed numbers or lines are skipped and reported in `error`;
// a font without a common line or pages is invalid (returns false).
bool parseBitmapFont(const std::string& text, BitmapFontData& out, std::string* error = nullptr);

}  // namespace engine
