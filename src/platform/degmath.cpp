#include "platform/degmath.h"

#include <cstdint>
#include <cstring>

namespace qv {

namespace {

using D4 = double __attribute__((vector_size(32)));
using L4 = std::int64_t __attribute__((vector_size(32)));

// pi / 2 in three parts of 33 bits each (the first two), so n times each of the first two is exact
// for n below 2^20, and their sum is pi / 2 to about 2^-100.
constexpr double kPiOver2Hi = 1.57079632673412561417e+00;
constexpr double kPiOver2Mid = 6.07710050630396597660e-11;
constexpr double kPiOver2Lo = 2.02226624871116645580e-21;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// Adding and taking away 1.5 x 2^52 rounds a double below 2^51 to the nearest whole number, which
// is then in the low bits of the sum.
constexpr double kRoundingShift = 6755399441055744.0;

// The classic minimax polynomials for sine and cosine on [-pi/4, pi/4], both well within 2^-58 of the
// functions there.
constexpr double kS1 = -1.66666666666666324348e-01, kS2 = 8.33333333332248946124e-03,
                 kS3 = -1.98412698298579493134e-04, kS4 = 2.75573137070700676789e-06,
                 kS5 = -2.50507602534068634195e-08, kS6 = 1.58969099521155010221e-10;
constexpr double kC1 = 4.16666666666666019037e-02, kC2 = -1.38888888888741095749e-03,
                 kC3 = 2.48015872894767294178e-05, kC4 = -2.75573143513906633035e-07,
                 kC5 = 2.08757232129817482790e-09, kC6 = -1.13596475577881948265e-11;

// Angles beyond this many degrees go to SinDeg: below it the whole number of quarter turns stays
// under 2^20, where the reduction above is exact enough.
constexpr double kLargestAngle = 9e7;
// A bound on how far the vector result lies from the true sine, with the error of the library's
// sine added: both are a few units in the last place of the result at most, plus (from the parts
// of pi / 2 and the reduction) less than 10^-24, which near a multiple of 180 degrees, where the sine
// is tiny, still leaves its float in no doubt. The bound leaves a wide margin.
constexpr double kDoubtShare = 0x1p-45, kDoubtLeast = 1e-23;

// Four sines of angles within kLargestAngle degrees; the float each rounds to, and the lanes whose
// float is in doubt.
void SinDegFour(const double* deg, float* out, bool* inDoubt) {
  D4 d;
  std::memcpy(&d, deg, sizeof d);
  const D4 x = d * kDegToRad;  // the radians SinDeg takes the sine of, to the bit
  const D4 shifted = x * kTwoOverPi + kRoundingShift;
  const D4 n = shifted - kRoundingShift;
  L4 quadrant;
  std::memcpy(&quadrant, &shifted, sizeof quadrant);
  quadrant &= 3;
  const D4 r = ((x - n * kPiOver2Hi) - n * kPiOver2Mid) - n * kPiOver2Lo;
  const D4 z = r * r;
  const D4 sinR = r + (z * r) * (kS1 + z * (kS2 + z * (kS3 + z * (kS4 + z * (kS5 + z * kS6)))));
  const D4 cosR = 1.0 - (0.5 * z - z * z * (kC1 + z * (kC2 + z * (kC3 + z * (kC4 + z * (kC5 + z * kC6))))));
  for (int k = 0; k < 4; ++k) {
    const std::int64_t q = quadrant[k];
    const double s = q == 0 ? sinR[k] : (q == 1 ? cosR[k] : (q == 2 ? -sinR[k] : -cosR[k]));
    const double doubt = (s < 0 ? -s : s) * kDoubtShare + kDoubtLeast;
    const float low = static_cast<float>(s - doubt), high = static_cast<float>(s + doubt);
    out[k] = low;
    inDoubt[k] = low != high;
  }
}

}  // namespace

int SinDegMany(const double* deg, float* out, int count) {
  int slow = 0;
  int n = 0;
  for (; n + 4 <= count; n += 4) {
    bool doubt[4];
    SinDegFour(deg + n, out + n, doubt);
    for (int k = 0; k < 4; ++k) {
      // Comparisons with NaN fail, so an angle that is not a number is in doubt too.
      if (doubt[k] || !(deg[n + k] >= -kLargestAngle && deg[n + k] <= kLargestAngle)) {
        out[n + k] = SinDeg(deg[n + k]);
        ++slow;
      }
    }
  }
  for (; n < count; ++n) {
    out[n] = SinDeg(deg[n]);
    ++slow;
  }
  return slow;
}

}  // namespace qv
