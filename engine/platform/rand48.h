// Random draws: the interface the game draws from, and the POSIX lrand48/srand48 generator behind
// it.
#pragma once

#include <cstdint>

namespace engine {

// A source of draws, owned beside the clock (by the director) and handed to
// what draws, so a test can hand in the draws it wants.
class Random {
  public:
    virtual ~Random() = default;
    virtual void srand48(int64_t seed) = 0;
    virtual int32_t lrand48() = 0;  // 0 … 2^31 − 1
};

// a = 0x5DEECE66D, c = 0xB, modulus 2^48; lrand48 returns the top 31 bits,
// so draws are the same on every platform.
class Rand48 : public Random {
  public:
    void srand48(int64_t seed) override;  // state = (seed << 16) | 0x330E, low 32 bits of seed
    int32_t lrand48() override;
    double drand48();  // [0, 1)
    uint64_t getState() const { return state; }

  private:
    uint64_t state = 0x1234ABCD330EULL;
};

}  // namespace engine
