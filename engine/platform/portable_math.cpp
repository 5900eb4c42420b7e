// Portable sine, cosine and whole powers: range reduction and polynomials in double precision.
#include "engine/platform/portable_math.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

struct SinCos {
    double s, c;
};

// Taylor series for |x| ≤ π/4, to x^15 and x^14 (the first terms left out are below 1e-15).
SinCos sinCosSmall(double x) {
    const double x2 = x * x;
    double s = -1.0 / 1307674368000.0;  // −1/15!
    s = 1.0 / 6227020800.0 + x2 * s;
    s = -1.0 / 39916800.0 + x2 * s;
    s = 1.0 / 362880.0 + x2 * s;
    s = -1.0 / 5040.0 + x2 * s;
    s = 1.0 / 120.0 + x2 * s;
    s = -1.0 / 6.0 + x2 * s;
    s = 1.0 + x2 * s;
    double c = -1.0 / 87178291200.0;  // −1/14!
    c = 1.0 / 479001600.0 + x2 * c;
    c = -1.0 / 3628800.0 + x2 * c;
    c = 1.0 / 40320.0 + x2 * c;
    c = -1.0 / 720.0 + x2 * c;
    c = 1.0 / 24.0 + x2 * c;
    c = -0.5 + x2 * c;
    c = 1.0 + x2 * c;
    return {x * s, c};
}

// An angle given as `quarter` quarter turns plus x radians (|x| ≤ π/4).
SinCos turned(double quarter, double x) {
    SinCos r = sinCosSmall(x);
    // fmod is exact in every C library.
    int q = int(std::fmod(quarter, 4.0));
    if (q < 0) q += 4;
    switch (q) {
        case 1:
            return {r.c, -r.s};
        case 2:
            return {-r.s, -r.c};
        case 3:
            return {-r.c, r.s};
        default:
            return r;
    }
}

SinCos ofDegrees(float degrees) {
    if (!std::isfinite(degrees)) return {NAN, NAN};
    // Reduced in degrees, where a quarter turn is exact.
    const double d = std::fmod(double(degrees), 360.0);
    const double quarter = std::round(d / 90.0);
    return turned(quarter, (d - quarter * 90.0) * (std::numbers::pi / 180.0));
}

SinCos ofRadians(float radians) {
    if (!std::isfinite(radians)) return {NAN, NAN};
    const double x = double(radians);
    const double quarter = std::round(x / (std::numbers::pi / 2));
    return turned(quarter, x - quarter * (std::numbers::pi / 2));
}

}  // namespace

float sinDegrees(float degrees) {
    return float(ofDegrees(degrees).s);
}

float cosDegrees(float degrees) {
    return float(ofDegrees(degrees).c);
}

float sinRadians(float radians) {
    return float(ofRadians(radians).s);
}

float cosRadians(float radians) {
    return float(ofRadians(radians).c);
}

float powInt(float base, int exponent) {
    double result = 1, b = base;
    for (unsigned e = exponent < 0 ? 0u - unsigned(exponent) : unsigned(exponent); e; e >>= 1) {
        if (e & 1) result *= b;
        b *= b;
    }
    return float(exponent < 0 ? 1 / result : result);
}

}  // namespace engine
