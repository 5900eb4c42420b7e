// The 48-bit linear congruential generator of POSIX lrand48/srand48, deterministic everywhere.
#pragma once

#include <cstdint>

namespace engine {

// a = 0x5DEECE66D, c = 0xB, modulus 2^48; lrand48 returns the top 31 bits.
class Rand48 {
public:
    // The process-wide instance the game draws from.
    static Rand48& instance();
    void srand48(int64_t seed);  // state = (seed << 16) | 0x330E, low 32 bits of seed
    int32_t lrand48();           // 0 … 2^31 − 1
    double drand48();            // [0, 1)
    uint64_t getState() const { return state; }

private:
    uint64_t state = 0x1234ABCD330EULL;
};

}  // namespace engine
