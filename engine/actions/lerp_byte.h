// The straight run between two 8-bit values that opacity and colour actions share.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// Rounded to the nearest value and kept in range for any t.
inline uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    return uint8_t(std::clamp(std::lround(float(from) + (float(to) - float(from)) * t), 0L, 255L));
}

}  // namespace engine
