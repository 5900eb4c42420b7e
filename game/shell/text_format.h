// printf-style formatting into a std::string, for picture names, keys and labels.
#pragma once

#include <string>

namespace game {

// The compiler checks the arguments against the pattern; any length fits.
std::string formatText(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace game
