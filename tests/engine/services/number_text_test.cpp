// Number text: pinned forms, the C++ library's to_chars where it has one, and the strict reader.
#include "engine/platform/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/platform/rand48.h"

namespace engine {
namespace {

// The dumps' numbers: these texts must not change between builds.
TEST(NumberTextTest, PinnedTexts) {
    // The exponent form is used only where it is shorter: 0.0001 takes six characters and 1e-04
    // five, while 100 beats 1e+02. The literal is rounded to a float first, so 123456789 becomes
    // 123456792 and 1.0e-45f the smallest subnormal, which one digit is enough to name.
    const struct {
        float value;
        const char* text;
    } floats[] = {{120.0f, "120"},
                  {0.5f, "0.5"},
                  {0.1f, "0.1"},
                  {-3.25f, "-3.25"},
                  {100.0f, "100"},
                  {1e-5f, "1e-05"},
                  {0.0001f, "1e-04"},
                  {1e20f, "1e+20"},
                  {123456789.0f, "123456792"},
                  {16777216.0f, "16777216"},
                  {0.0f, "0"},
                  {-0.0f, "-0"},
                  {3.4028235e38f, "3.4028235e+38"},
                  {1.0e-45f, "1e-45"},
                  {853.3333f, "853.3333"}};
    for (const auto& c : floats) EXPECT_EQ(shortestText(c.value), c.text) << c.text;
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: the literal has already become the
    // even neighbour ending in 2 before any text is made.
    const struct {
        double value;
        const char* text;
    } doubles[] = {{3.016666666666667, "3.016666666666667"},
                   {0.1, "0.1"},
                   {1e300, "1e+300"},
                   {5e-324, "5e-324"},
                   {2.0 / 3.0, "0.6666666666666666"},
                   {1234567.0, "1234567"},
                   {1e23, "1e+23"},
                   {9007199254740993.0, "9007199254740992"}};
    for (const auto& c : doubles) EXPECT_EQ(shortestText(c.value), c.text) << c.text;
    EXPECT_EQ(shortestText(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(shortestText(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(shortestText(std::nan("")), "nan");
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
template <typename T>
std::string libraryText(T v) {
    // The shortest text of a double has at most 24 characters, so the buffer cannot run out.
    // to_chars writes no terminating zero, hence the string from buf to r.ptr.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Random bit patterns over the whole range, and small decimals like the game's positions.
TEST(NumberTextTest, MatchesTheLibraryShortestForm) {
    Rand48 rand;
    rand.srand48(20260101);
    for (int i = 0; i < 20000; ++i) {
        const uint32_t bits = uint32_t(rand.lrand48()) ^ (uint32_t(rand.lrand48()) << 16);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // One float pattern in 256 is an infinity or a NaN. Skipping it also drops the rest of
        // this round: the double and both small decimals.
        if (!std::isfinite(f)) continue;
        ASSERT_EQ(shortestText(f), libraryText(f)) << bits;
        const uint64_t high = uint64_t(rand.lrand48()) << 32 | uint64_t(rand.lrand48());
        double d;
        std::memcpy(&d, &high, sizeof d);
        if (!std::isfinite(d)) continue;
        ASSERT_EQ(shortestText(d), libraryText(d)) << high;
        // Steps of 1/64 are exact in binary: a draw of 99999 gives 1562.484375 - 500 =
        // 1062.484375.
        const float p = float(int(rand.lrand48() % 100000)) / 64.0f - 500.0f;
        ASSERT_EQ(shortestText(p), libraryText(p));
        // Sixtieths are mostly inexact, so their digits run long: a draw of 181 gives
        // 3.016666666666667.
        const double t = double(rand.lrand48() % 1000000) / 60.0;
        ASSERT_EQ(shortestText(t), libraryText(t));
    }
}
#endif

TEST(NumberTextTest, ReadsOnlyPlainDecimals) {
    // Digits may be missing on one side of the point but not on both, and numbers out of range
    // (1e999, 1e-999) are refused instead of becoming infinity or zero.
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"12", true, 12},    {"-0.5", true, -0.5},   {".5", true, 0.5}, {"1e3", true, 1000},
        {"2.", true, 2},     {"-1E-2", true, -0.01}, {"+1", false, 0},  {" 1", false, 0},
        {"1 ", false, 0},    {"0x10", false, 0},     {"inf", false, 0}, {"nan", false, 0},
        {"", false, 0},      {"-", false, 0},        {".", false, 0},   {"1e", false, 0},
        {"1e999", false, 0}, {"1e-999", false, 0},   {"1,5", false, 0}, {"--1", false, 0}};
    for (const auto& c : cases) {
        // No row expects -99, so a reader that accepts a text without storing its value is caught.
        double v = -99;
        EXPECT_EQ(parseDecimal(c.text, v), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace engine
