#include "platform/degmath.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace qv {

namespace {

// Two lanes for any x86-64 processor, whose registers hold two doubles, four for those with AVX2 and
// eight for those with AVX-512. All are the same arithmetic in the same order (no multiply-adds are
// fused), so they give the same values.
using D2 = double __attribute__((vector_size(16)));
using L2 = std::int64_t __attribute__((vector_size(16)));
using D4 = double __attribute__((vector_size(32)));
using L4 = std::int64_t __attribute__((vector_size(32)));
using D8 = double __attribute__((vector_size(64)));
using L8 = std::int64_t __attribute__((vector_size(64)));

// Floats and 32-bit lanes as many as a vector of doubles has.
template <int kLanes>
struct NarrowLanes;
template <>
struct NarrowLanes<2> {
  using F = float __attribute__((vector_size(8)));
  using I = std::int32_t __attribute__((vector_size(8)));
};
template <>
struct NarrowLanes<4> {
  using F = float __attribute__((vector_size(16)));
  using I = std::int32_t __attribute__((vector_size(16)));
};
template <>
struct NarrowLanes<8> {
  using F = float __attribute__((vector_size(32)));
  using I = std::int32_t __attribute__((vector_size(32)));
};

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

// Sines of the lanes' angles, each as the float it rounds to; returns the lanes (bit n for lane n)
// whose float is in doubt, or whose angle lies beyond kLargestAngle or is not a number (comparisons
// with NaN fail). Inlined into each build (compiled once, it would be for any processor).
template <typename D, typename L>
__attribute__((always_inline)) inline unsigned SinDegLanes(const double* deg, float* out) {
  constexpr int kLanes = sizeof(D) / sizeof(double);
  D d;
  std::memcpy(&d, deg, sizeof d);
  const D x = d * kDegToRad;  // the radians SinDeg takes the sine of, to the bit
  const D shifted = x * kTwoOverPi + kRoundingShift;
  const D n = shifted - kRoundingShift;
  L quadrant;
  std::memcpy(&quadrant, &shifted, sizeof quadrant);
  const D r = ((x - n * kPiOver2Hi) - n * kPiOver2Mid) - n * kPiOver2Lo;
  const D z = r * r;
  const D sinR = r + (z * r) * (kS1 + z * (kS2 + z * (kS3 + z * (kS4 + z * (kS5 + z * kS6)))));
  const D cosR = 1.0 - (0.5 * z - z * z * (kC1 + z * (kC2 + z * (kC3 + z * (kC4 + z * (kC5 + z * kC6))))));
  // Quarter turns 1 and 3 take the cosine, 2 and 3 the negative.
  const L odd = -(quadrant & 1);  // all ones or all zeros (no 64-bit comparison before SSE4.1)
  const L chosen = (~odd & reinterpret_cast<L>(sinR)) | (odd & reinterpret_cast<L>(cosR));
  const D s = reinterpret_cast<D>(chosen ^ ((quadrant & 2) << 62));
  const D magnitude = reinterpret_cast<D>(chosen & 0x7fffffffffffffff);
  const D doubt = magnitude * kDoubtShare + kDoubtLeast;
  const D belowLanes = s - doubt, aboveLanes = s + doubt;
  // |d| <= kLargestAngle, compared as whole numbers: the bits of magnitudes order as the magnitudes
  // do, and those of a NaN lie above every number's (GCC takes a comparison of eight doubles lane by
  // lane, which costs more than the sine).
  const L inRangeLanes = (reinterpret_cast<L>(d) & 0x7fffffffffffffff) <= std::bit_cast<std::int64_t>(kLargestAngle);
  // Both ends of the doubt rounded to floats side by side; a lane is in doubt where they differ.
  using F = typename NarrowLanes<kLanes>::F;
  using I = typename NarrowLanes<kLanes>::I;
  const F low = __builtin_convertvector(belowLanes, F), high = __builtin_convertvector(aboveLanes, F);
  const I doubtLanes = (low != high) | __builtin_convertvector(inRangeLanes == 0, I);
  std::memcpy(out, &low, sizeof low);
  // Four lanes' top bits at a time, with the one instruction every x86-64 processor has for it.
  using F4 = float __attribute__((vector_size(16)));
  F4 quads[(kLanes + 3) / 4] = {};
  std::memcpy(quads, &doubtLanes, sizeof doubtLanes);
  unsigned lanes = 0;
  for (int q = 0; q < (kLanes + 3) / 4; ++q)
    lanes |= static_cast<unsigned>(__builtin_ia32_movmskps(quads[q])) << (4 * q);
  return lanes;
}

template <typename D, typename L>
__attribute__((always_inline)) inline int SinDegManyBody(const double* deg, float* out, int count) {
  constexpr int kLanes = sizeof(D) / sizeof(double);
  int slow = 0;
  int n = 0;
  for (; n + kLanes <= count; n += kLanes) {
    for (unsigned doubt = SinDegLanes<D, L>(deg + n, out + n); doubt; doubt &= doubt - 1) {
      const int k = n + __builtin_ctz(doubt);
      out[k] = SinDeg(deg[k]);
      ++slow;
    }
  }
  for (; n < count; ++n) {
    out[n] = SinDeg(deg[n]);
    ++slow;
  }
  return slow;
}

int SinDegManyBaseline(const double* deg, float* out, int count) { return SinDegManyBody<D2, L2>(deg, out, count); }

__attribute__((target("avx2"))) int SinDegManyAvx2(const double* deg, float* out, int count) {
  return SinDegManyBody<D4, L4>(deg, out, count);
}

__attribute__((target("avx512f,avx512vl"))) int SinDegManyAvx512(const double* deg, float* out, int count) {
  return SinDegManyBody<D8, L8>(deg, out, count);
}

// Built with the address and undefined-behaviour checkers, GCC reports false faults in
// processor-specific builds; such a build uses the baseline only.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCheckedBuild = true;
#else
constexpr bool kCheckedBuild = false;
#endif

}  // namespace

int SinDegMany(const double* deg, float* out, int count, SinBuild build) {
  static const bool avx2 = !kCheckedBuild && __builtin_cpu_supports("avx2");
  static const bool avx512 = !kCheckedBuild && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
  if (build == SinBuild::kWidest && avx512) return SinDegManyAvx512(deg, out, count);
  if (build != SinBuild::kBaseline && avx2) return SinDegManyAvx2(deg, out, count);
  return SinDegManyBaseline(deg, out, count);
}

}  // namespace qv
