// Angles in this game are degrees, 0 along +x, positive turning clockwise on screen (y grows down).
#pragma once

#include <cmath>

namespace qv {

inline constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
inline constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

inline float SinDeg(double deg) { return static_cast<float>(std::sin(deg * kDegToRad)); }
inline float CosDeg(double deg) { return static_cast<float>(std::cos(deg * kDegToRad)); }
inline float AtanDeg(double v) { return static_cast<float>(std::atan(v) * kRadToDeg); }
inline float Atan2Deg(double y, double x) { return static_cast<float>(std::atan2(y, x) * kRadToDeg); }

// SinDeg of `count` angles at once, to the bit: out[n] = SinDeg(deg[n]). Most go through a vector
// polynomial whose error is known, and an angle whose float the error leaves in doubt (a value within
// the error of a float rounding boundary, an angle beyond 90 million degrees or not a number) takes
// SinDeg itself. Returns how many took SinDeg.
// Built for the widest registers the processor has, for AVX2, or for any x86-64 processor (the tests
// run each the processor has).
enum class SinBuild { kWidest, kAvx2, kBaseline };
int SinDegMany(const double* deg, float* out, int count, SinBuild build = SinBuild::kWidest);

}  // namespace qv
