// Four-lane float and integer vectors (GCC's vector extensions), for the loops that work on four
// items at once and must give, lane by lane, what the one-at-a-time arithmetic gives.
#pragma once

#include <xmmintrin.h>

#include <cstdint>
#include <cstring>

namespace qv {

using F4 = float __attribute__((vector_size(16)));
using I4 = std::int32_t __attribute__((vector_size(16)));

inline F4 LoadF4(const float* p) {
  F4 r;
  std::memcpy(&r, p, sizeof r);
  return r;
}

inline F4 Splat4(float v) { return F4{v, v, v, v}; }

// Lane by lane, a where the mask lane is all ones, b where it is all zeros.
inline F4 Select4(I4 mask, F4 a, F4 b) {
  return reinterpret_cast<F4>((mask & reinterpret_cast<I4>(a)) | (~mask & reinterpret_cast<I4>(b)));
}

inline bool AnyLane4(I4 mask) { return _mm_movemask_ps(reinterpret_cast<__m128>(mask)) != 0; }

// Four rows of four values become four columns: afterwards a holds the first value of each row, b
// the second, c the third and d the fourth.
inline void Transpose4(F4& a, F4& b, F4& c, F4& d) {
  const F4 ab0 = __builtin_shufflevector(a, b, 0, 4, 1, 5), ab1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
  const F4 cd0 = __builtin_shufflevector(c, d, 0, 4, 1, 5), cd1 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
  a = __builtin_shufflevector(ab0, cd0, 0, 1, 4, 5);
  b = __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7);
  c = __builtin_shufflevector(ab1, cd1, 0, 1, 4, 5);
  d = __builtin_shufflevector(ab1, cd1, 2, 3, 6, 7);
}

}  // namespace qv
