// Trigonometry and powers that give the same bits on every build: node transforms and
// easings reach touch hit tests, so they must not depend on the C library's libm.
#pragma once

namespace engine {

// Sine and cosine of an angle in degrees, from +, −, × and ÷ alone (IEEE
// arithmetic is the same everywhere; libm's sin and cos are not). Multiples of
// 90° give exact 0 and ±1. Error below 1e-7 over any angle a float holds.
float sinDegrees(float degrees);
float cosDegrees(float degrees);
// The same for an angle in radians.
float sinRadians(float radians);
float cosRadians(float radians);
// base to a whole power by repeated squaring (negative powers divide).
float powInt(float base, int exponent);

}  // namespace engine
