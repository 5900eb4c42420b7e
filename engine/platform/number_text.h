// Numbers as text the same way in every build: the shortest digits that read back
// to the same value, and a strict reader of plain decimal numbers.
#pragma once

#include <string>

namespace engine {

// The shortest text that reads back to exactly this float (or double), in the
// style of std::to_chars without a format: fixed or scientific, whichever is
// shorter, fixed on a tie ("100", "0.1", "1e-05", "-3.25"); "inf", "-inf", "nan"
// for the non-finite.
std::string shortestText(float value);
std::string shortestText(double value);

// Reads a whole word as a decimal number ("12", "-0.5", ".5", "1e3"): no sign
// other than a leading '-', no spaces, no hexadecimal, no "inf" or "nan";
// false when anything of the word is left over or it is out of range.
bool parseDecimal(const std::string& text, double& value);

}  // namespace engine
