// The POSIX 48-bit linear congruential generator (lrand48/srand48/drand48).
#include "engine/platform/rand48.h"

namespace engine {

namespace {

constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 0xB;
constexpr uint64_t kMask = (uint64_t(1) << 48) - 1;

}  // namespace

void Rand48::srand48(int64_t seed) {
    state = (uint64_t(uint32_t(seed)) << 16) | 0x330E;
}

int32_t Rand48::lrand48() {
    state = (kMultiplier * state + kIncrement) & kMask;
    return int32_t(state >> 17);
}

double Rand48::drand48() {
    state = (kMultiplier * state + kIncrement) & kMask;
    // The 48 state bits are exactly the mantissa bits the C library uses.
    return double(state) / double(uint64_t(1) << 48);
}

}  // namespace engine
