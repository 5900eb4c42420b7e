// printf-style formatting into a std::string: measures, then writes.
#include "game/shell/text_format.h"

#include <cstdarg>
#include <cstdio>

namespace game {

// Formats into a small stack buffer first and, only when the text does not fit, sizes the string
// to the measured length and formats again; a formatting error gives an empty string.
std::string formatText(const char* pattern, ...) {
    char buf[128];
    va_list args;
    va_start(args, pattern);
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs this copy, taken beforehand.
    va_copy(again, args);
    int n = std::vsnprintf(buf, sizeof buf, pattern, args);
    va_end(args);
    std::string out;
    if (n >= 0 && size_t(n) < sizeof buf) {
        out.assign(buf, size_t(n));
    } else if (n >= 0) {
        out.resize(size_t(n));
        std::vsnprintf(out.data(), out.size() + 1, pattern, again);
    }
    va_end(again);
    return out;
}

}  // namespace game
