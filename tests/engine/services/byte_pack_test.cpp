// Byte packing: every kind of input comes back byte for byte, repeats shrink,
// and packed bytes that do not fit the size asked for are refused.
#include "engine/assets/byte_pack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<uint8_t> randomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<uint8_t> v(n);
    for (uint8_t& b : v) b = uint8_t(gen());
    return v;
}

std::vector<uint8_t> roundTrip(const std::vector<uint8_t>& data) {
    const std::vector<uint8_t> packed = packBytes(data.data(), data.size());
    std::vector<uint8_t> back(data.size(), 0xAB);
    EXPECT_TRUE(unpackBytes(packed, back.data(), back.size()));
    return back;
}

TEST(BytePack, EveryKindOfInputComesBackWhole) {
    struct Case {
        std::string name;
        std::vector<uint8_t> data;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"one byte", {7}},
        {"shorter than a match and the tail", {1, 2, 3, 1, 2, 3, 1, 2, 3}},
        {"one value repeated (a match overlapping itself)", std::vector<uint8_t>(5000, 42)},
        {"noise (nothing repeats)", randomBytes(70000, 1)},
    };
    // A pattern of three bytes: distances shorter than the match.
    std::vector<uint8_t> triples;
    for (int i = 0; i < 3000; ++i) triples.push_back(uint8_t(i % 3 * 80));
    cases.push_back({"short period", triples});
    // The same block again past the 64 KiB window, and again within it.
    std::vector<uint8_t> far = randomBytes(1000, 2), gap = randomBytes(70000, 3);
    std::vector<uint8_t> repeats = far;
    repeats.insert(repeats.end(), gap.begin(), gap.end());
    repeats.insert(repeats.end(), far.begin(), far.end());
    repeats.insert(repeats.end(), far.begin(), far.end());
    cases.push_back({"repeats near and beyond the window", repeats});
    // Long literal runs and long matches (their lengths take extra bytes).
    std::vector<uint8_t> mixed = randomBytes(300, 4);
    mixed.insert(mixed.end(), 1000, 9);
    const std::vector<uint8_t> more = randomBytes(20, 5);
    mixed.insert(mixed.end(), more.begin(), more.end());
    cases.push_back({"long runs of each kind", mixed});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(roundTrip(c.data), c.data);
    }
}

TEST(BytePack, RepeatsShrinkAndNoiseBarelyGrows) {
    const std::vector<uint8_t> same(100000, 3);
    EXPECT_LT(packBytes(same.data(), same.size()).size(), same.size() / 100);
    const std::vector<uint8_t> noise = randomBytes(100000, 6);
    EXPECT_LT(packBytes(noise.data(), noise.size()).size(), noise.size() + noise.size() / 200);
}

TEST(BytePack, PackedBytesThatDoNotFitAreRefused) {
    std::vector<uint8_t> data = randomBytes(500, 7);
    data.insert(data.end(), 500, 1);
    const std::vector<uint8_t> packed = packBytes(data.data(), data.size());
    std::vector<uint8_t> out(data.size());
    std::vector<uint8_t> bigger(data.size() + 1), smaller(data.size() - 1);
    EXPECT_FALSE(unpackBytes(packed, bigger.data(), bigger.size()));
    EXPECT_FALSE(unpackBytes(packed, smaller.data(), smaller.size()));
    // Cut short anywhere: never read or written past the ends (the sanitizers watch).
    for (size_t cut = 0; cut < packed.size(); ++cut) {
        const std::vector<uint8_t> shorter(packed.begin(), packed.begin() + long(cut));
        EXPECT_FALSE(unpackBytes(shorter, out.data(), out.size())) << "cut at " << cut;
    }
    // A reference to before the start.
    const std::vector<uint8_t> backTooFar = {0x10, 'a', 5, 0, 0x00};
    EXPECT_FALSE(unpackBytes(backTooFar, out.data(), 5));
}

}  // namespace
}  // namespace engine
