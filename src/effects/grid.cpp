#include "effects/grid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include <immintrin.h>
#include <sys/mman.h>

namespace qv {

namespace {

// Centre cells and offsets are worked out in 64 bits from a clamped centre, so no position or radius
// can overflow them; anything this far out lies off every lattice anyway.
constexpr double kFarCell = 1 << 30;

std::size_t PointCount(const Grid& grid) {
  if (grid.cellsAcross < 0 || grid.cellsDown < 0) return 0;
  return static_cast<std::size_t>(grid.cellsAcross + 1) * static_cast<std::size_t>(grid.cellsDown + 1);
}

// The arrays hold exactly the points the counts name (a lattice whose counts were changed without
// ConfigureGrid is left alone rather than read out of bounds).
bool Sized(const Grid& grid) {
  const std::size_t n = PointCount(grid);
  return n > 0 && grid.x.size() == n && grid.y.size() == n && grid.vx.size() == n && grid.vy.size() == n &&
         grid.homeX.size() == n && grid.homeY.size() == n &&
         grid.columnReach.size() == static_cast<std::size_t>(grid.cellsAcross + 1);
}

// Rows in one block of the rest map: small enough that the still parts between the streaks a
// crowd of shots leaves are whole blocks, large enough that the corners of the column-group sweep
// where a run of blocks starts or ends stay rare.
constexpr int kGridBlockRows = 16;

// Columns the update sweeps side by side (see SweepRunBody): one vector lane each.
constexpr int kGroupColumns = 8;

// The rest map: blocks of kGroupColumns columns (the last group may be narrower) by kGridBlockRows rows over
// the interior points, column groups outermost, with a ring of extra flags around them that tell
// whether the border points beside each block sit on their rest positions.
int ColumnGroups(const Grid& grid) { return grid.cellsAcross >= 2 ? (grid.cellsAcross - 1 + kGroupColumns - 1) / kGroupColumns : 0; }
int RowBlocks(const Grid& grid) { return grid.cellsDown >= 2 ? (grid.cellsDown - 1 + kGridBlockRows - 1) / kGridBlockRows : 0; }
int FirstRowOf(int block) { return 1 + block * kGridBlockRows; }
int LastRowOf(const Grid& grid, int block) { return std::min((block + 1) * kGridBlockRows, grid.cellsDown - 1); }

// What a block's flag tells: bit kAtRest, that every point is at rest (see Stirred); the others,
// that the points of one edge of the block sit on their rest positions, which is all a neighbouring
// block reads of it. The ring around the map has all the bits set where the border points beside a
// block are on their rest positions. An impulse changes velocities only, so it clears kAtRest alone.
enum : std::uint8_t {
  kAtRest = 1,
  kFirstColumnHome = 2,
  kLastColumnHome = 4,
  kFirstRowHome = 8,
  kLastRowHome = 16,
  kAllHome = kAtRest | kFirstColumnHome | kLastColumnHome | kFirstRowHome | kLastRowHome,
};

struct RestFlags {
  std::uint8_t* flags;
  int stride;  // row blocks plus the two of the ring
  // g runs -1..groups and b -1..blocks; the outer values are the ring.
  std::uint8_t& At(int g, int b) const { return flags[(g + 1) * stride + b + 1]; }
};

RestFlags FlagsOf(Grid& grid) { return {grid.rest.atRest.data(), RowBlocks(grid) + 2}; }

// Steps of the sweep down a column group: the rows, a group's width less one as the lanes lag, and as
// many again, as the steps go eight at a time.
std::size_t StepCount(const Grid& grid) { return static_cast<std::size_t>(std::max(grid.cellsDown, 0) + 2 * kGroupColumns); }

bool RestMapSized(const Grid& grid) {
  return grid.rest.across == grid.cellsAcross && grid.rest.down == grid.cellsDown &&
         grid.rest.atRest.size() == static_cast<std::size_t>(ColumnGroups(grid) + 2) * (RowBlocks(grid) + 2) &&
         grid.rest.stirredLanes.size() == StepCount(grid);
}

void SizeRestMap(Grid& grid, std::uint8_t value) {
  grid.rest.across = grid.cellsAcross;
  grid.rest.down = grid.cellsDown;
  grid.rest.atRest.assign(static_cast<std::size_t>(ColumnGroups(grid) + 2) * (RowBlocks(grid) + 2), value);
  grid.rest.stirredLanes.assign(StepCount(grid), 0);
}

// Where point (i, j) rests: i cells across and j cells down.
float RestX(const Grid& grid, std::int64_t i) { return static_cast<float>(static_cast<int>(i) * grid.cellWidth); }
float RestY(const Grid& grid, std::int64_t j) { return static_cast<float>(static_cast<int>(j) * grid.cellHeight); }

void AssignSize(Grid& grid) {
  const std::size_t n = PointCount(grid);
  for (LatticeArray* v : {&grid.homeX, &grid.homeY, &grid.x, &grid.y, &grid.vx, &grid.vy}) v->assign(n, 0.0f);
  grid.columnReach.assign(n ? static_cast<std::size_t>(grid.cellsAcross + 1) : 0, 0.0f);
  SizeRestMap(grid, 0);
}

// Marks the blocks whose points an impulse gave velocity: they must be visited again. Border points
// are never moved, whatever their velocity, so they stay at rest. Made once per impulse; a map that
// does not fit the lattice marks nothing (the update remakes it, with every block to visit).
struct Stirrer {
  RestFlags flags{nullptr, 0};
  std::int64_t across = 0, down = 0;
  explicit Stirrer(Grid& grid) {
    if (!RestMapSized(grid)) return;
    flags = FlagsOf(grid);
    across = grid.cellsAcross;
    down = grid.cellsDown;
  }
  void Mark(std::int64_t column, std::int64_t row) const {
    if (column < 1 || row < 1 || column >= across || row >= down) return;
    flags.At(static_cast<int>((column - 1) / kGroupColumns), static_cast<int>((row - 1) / kGridBlockRows)) &= ~kAtRest;
  }
};

// Vectors of floats and their lane masks. The relaxation runs on several points at once;
// comparisons give all-ones or all-zeros lanes, so every rule becomes a select instead of a branch.
// Single points go through the four-lane form (lane 0), the sweep through the eight-lane one.
using F4 = float __attribute__((vector_size(16)));
using I4 = std::int32_t __attribute__((vector_size(16)));
using F8 = float __attribute__((vector_size(32)));
using I8 = std::int32_t __attribute__((vector_size(32)));

template <typename V>
using MaskOf = decltype(V{} < V{});

template <typename V>
inline MaskOf<V> Bits(V v) {
  return reinterpret_cast<MaskOf<V>>(v);
}
template <typename V>
inline V Floats(MaskOf<V> m) {
  return reinterpret_cast<V>(m);
}
// Every lane v, bit for bit (adding v to a vector of zeros would turn -0 into +0).
template <typename V>
inline V Splat(float v) {
  return Floats<V>(MaskOf<V>{} + std::bit_cast<std::int32_t>(v));
}
template <typename V>
inline MaskOf<V> SplatBits(float v) {
  return Bits(Splat<V>(v));
}
template <typename V>
inline V Abs(V v) {
  return Floats<V>(Bits(v) & 0x7fffffff);
}
template <typename V>
inline V Select(MaskOf<V> mask, V a, V b) {
  return Floats<V>((mask & Bits(a)) | (~mask & Bits(b)));
}
// +1 or -1 with the sign of v.
template <typename V>
inline V UnitWithSign(V v) {
  return Floats<V>((Bits(v) & INT32_MIN) | SplatBits<V>(1.0f));
}

// One bit per lane, lane 0 lowest.
inline unsigned LaneBits(I4 mask) { return static_cast<unsigned>(__builtin_ia32_movmskps(reinterpret_cast<F4>(mask))); }
inline unsigned LaneBits(I8 mask) {
  const I4 lo = __builtin_shufflevector(mask, mask, 0, 1, 2, 3), hi = __builtin_shufflevector(mask, mask, 4, 5, 6, 7);
  return LaneBits(lo) | LaneBits(hi) << 4;
}
inline bool AnyLane(I4 mask) { return LaneBits(mask) != 0; }
inline bool AnyLane(I8 mask) {
  return AnyLane(I4(__builtin_shufflevector(mask, mask, 0, 1, 2, 3) | __builtin_shufflevector(mask, mask, 4, 5, 6, 7)));
}

// The half pixel of velocity back toward rest, given what is left of the way there after the step:
// its sign times 0.5, or 0 where nothing is left.
template <typename V>
inline V HalfPixelBack(V left) {
  return Floats<V>(((left > 0.0f) & SplatBits<V>(0.5f)) | ((left < 0.0f) & SplatBits<V>(-0.5f)));
}

// RelaxPoint on one axis of a vector of points, given the sum of each point's four neighbours: the
// neighbour pull, the return step and the damping of the game's rule, in its order, without a branch
// (with the lattice in motion each of those tests goes either way at random, and a mispredicted
// branch costs more than doing both sides). Where there is no pull, -0.0 is added, which leaves every
// value exactly as it was, so the results match the branching form bit for bit. Returns the new
// position and updates `vel`.
template <typename V>
inline V RelaxAxisExact(V pos, V& vel, V home, V neighbourSum) {
  // The mean of the neighbours is sum / 4. Four times its distance, sum - 4 pos, is exact where the
  // distance is (a power of two scales without rounding), so it tells the same about 2 pixels, and
  // the sum need not wait for a multiplication.
  const V toMean4 = neighbourSum - pos * 4.0f;
  V v = vel + Select<V>(Abs(toMean4) > 8.0f, UnitWithSign(toMean4), Floats<V>(MaskOf<V>{} | INT32_MIN));
  const V toHome = home - pos;
  const V stepped = pos + UnitWithSign(toHome);
  const V back = HalfPixelBack(home - stepped);
  const MaskOf<V> snap = Abs(toHome) <= 1.0f;
  v = Select(snap, v, v + back);
  vel = v * 0.899f;
  return Select(snap, home, stepped) + vel;
}

// The same rule for processors with AVX-512, whose mask registers let an addition apply to some
// lanes only: the neighbour pull and the half pixel back are added where they apply, instead of -0.0
// added or a choice made after the sum. Each point's result waits on the one above it, so this chain
// of arithmetic sets the pace of the sweep, and it is two steps shorter this way. The same values
// bit for bit: adding -0.0 leaves a value as it was. (Clang, which builds the game only for the
// fuzzers, will not pass vectors between a function built for AVX-512 and the helpers here, built
// for any processor; it takes the rule above.)
#if defined(__clang__)
inline F8 RelaxAxisMasked(F8 pos, F8& vel, F8 home, F8 neighbourSum) { return RelaxAxisExact(pos, vel, home, neighbourSum); }
#else
__attribute__((target("avx512f,avx512vl"))) inline F8 RelaxAxisMasked(F8 pos, F8& vel, F8 home, F8 neighbourSum) {
  const F8 toMean4 = neighbourSum - pos * 4.0f;  // see RelaxAxisExact
  const __mmask8 pull = _mm256_cmp_ps_mask(Abs(toMean4), Splat<F8>(8.0f), _CMP_GT_OQ);
  F8 v = _mm256_mask_add_ps(vel, pull, vel, UnitWithSign(toMean4));
  const F8 toHome = home - pos;
  const F8 stepped = pos + UnitWithSign(toHome);
  const F8 back = HalfPixelBack(home - stepped);
  const __mmask8 away = _mm256_cmp_ps_mask(Abs(toHome), Splat<F8>(1.0f), _CMP_NLE_UQ);  // not within a pixel of rest
  v = _mm256_mask_add_ps(v, away, v, back);
  vel = v * 0.899f;
  return F8(_mm256_mask_blend_ps(away, home, stepped)) + vel;
}
#endif

// The same rule, quick on a settled lattice. Damping never takes a velocity of one to four of the
// smallest float steps (subnormal numbers) down to zero: 0.899 times it rounds back to itself, so
// every point a ripple ever passed keeps such a velocity for good, and arithmetic on subnormal
// numbers is many times slower on most processors. Such a velocity is too small to change anything
// it is added to (a pull of one pixel, a half-pixel step, a position), so where it meets anything
// else the result is the same with 0 in its place; and where it meets nothing (no pull, no step) it
// comes out unchanged, which is also what the arithmetic with 0 in its place tells: a velocity of
// 0. So the lanes holding one go through with 0 and get their velocity back where the result is 0,
// which is, bit for bit, what the arithmetic on the subnormal number gives. Larger subnormal
// velocities (a ripple still dying away, a few hundred frames at most) take the plain arithmetic.
template <typename V>
inline MaskOf<V> SubnormalLanes(V v) {
  const MaskOf<V> magnitude = Bits(v) & 0x7fffffff;
  return (magnitude > 0) & (magnitude < 0x00800000);
}
template <typename V>
inline V RelaxAxis(V pos, V& vel, V home, V neighbourSum) {
  const MaskOf<V> magnitude = Bits(vel) & 0x7fffffff;
  const MaskOf<V> subnormal = SubnormalLanes(vel);
  if (!AnyLane(subnormal)) return RelaxAxisExact(pos, vel, home, neighbourSum);
  const MaskOf<V> stuck = subnormal & (magnitude <= 4);
  if (AnyLane(subnormal & ~stuck)) return RelaxAxisExact(pos, vel, home, neighbourSum);
  const V kept = vel;
  V clean = Select(stuck, V{}, vel);
  const V moved = RelaxAxisExact(pos, clean, home, neighbourSum);
  vel = Select(stuck & (clean == 0.0f), kept, clean);
  return moved;
}

struct Lattice {
  float* x;
  float* y;
  float* vx;
  float* vy;
  const float* homeX;
  const float* homeY;
  int rows;
};

template <typename V>
inline V Load(const float* a) {
  V v;
  std::memcpy(&v, a, sizeof v);
  return v;
}
inline F8 Gather(const float* a, const int* k) {
  return F8{a[k[0]], a[k[1]], a[k[2]], a[k[3]], a[k[4]], a[k[5]], a[k[6]], a[k[7]]};
}

template <typename V>
inline void Store(float* a, V v) {
  std::memcpy(a, &v, sizeof v);
}

// Eight runs of eight floats, one at a[k[n]] for each n, turned round: afterwards m[s][n] holds
// a[k[n] + s]. The halves of the runs are paired as they are read, so what is left is a four by four
// turn inside each half of the vectors.
inline void InLaneTranspose(F8& m0, F8& m1, F8& m2, F8& m3) {
  const F8 a0 = __builtin_shufflevector(m0, m1, 0, 8, 1, 9, 4, 12, 5, 13);
  const F8 a1 = __builtin_shufflevector(m0, m1, 2, 10, 3, 11, 6, 14, 7, 15);
  const F8 a2 = __builtin_shufflevector(m2, m3, 0, 8, 1, 9, 4, 12, 5, 13);
  const F8 a3 = __builtin_shufflevector(m2, m3, 2, 10, 3, 11, 6, 14, 7, 15);
  m0 = __builtin_shufflevector(a0, a2, 0, 1, 8, 9, 4, 5, 12, 13);
  m1 = __builtin_shufflevector(a0, a2, 2, 3, 10, 11, 6, 7, 14, 15);
  m2 = __builtin_shufflevector(a1, a3, 0, 1, 8, 9, 4, 5, 12, 13);
  m3 = __builtin_shufflevector(a1, a3, 2, 3, 10, 11, 6, 7, 14, 15);
}
inline void LoadTransposed(const float* a, const int* k, F8 (&m)[8]) {
  for (int n = 0; n < 4; ++n) {
    const F4 lo = Load<F4>(a + k[n]), hi = Load<F4>(a + k[n] + 4);
    const F4 lo4 = Load<F4>(a + k[n + 4]), hi4 = Load<F4>(a + k[n + 4] + 4);
    m[n] = __builtin_shufflevector(lo, lo4, 0, 1, 2, 3, 4, 5, 6, 7);
    m[n + 4] = __builtin_shufflevector(hi, hi4, 0, 1, 2, 3, 4, 5, 6, 7);
  }
  InLaneTranspose(m[0], m[1], m[2], m[3]);
  InLaneTranspose(m[4], m[5], m[6], m[7]);
}
// The way back: a[k[n] + s] = m[s][n].
inline void StoreTransposed(float* a, const int* k, F8 (&m)[8]) {
  InLaneTranspose(m[0], m[1], m[2], m[3]);
  InLaneTranspose(m[4], m[5], m[6], m[7]);
  for (int n = 0; n < 4; ++n) {
    Store(a + k[n], F4(__builtin_shufflevector(m[n], m[n], 0, 1, 2, 3)));
    Store(a + k[n] + 4, F4(__builtin_shufflevector(m[n + 4], m[n + 4], 0, 1, 2, 3)));
    Store(a + k[n + 4], F4(__builtin_shufflevector(m[n], m[n], 4, 5, 6, 7)));
    Store(a + k[n + 4] + 4, F4(__builtin_shufflevector(m[n + 4], m[n + 4], 4, 5, 6, 7)));
  }
}

// The same turns for processors with AVX, written so that more of the work falls to units other
// than the one that shuffles (the sweep's steps keep that one busy): half rows go into and out of
// the vectors' halves straight from and to memory, and the last step of each four by four turn pairs
// halves with one shuffle and two blends instead of two shuffles. Clang, which builds the game only
// for the fuzzers, takes the turns above.
#if !defined(__clang__)
__attribute__((target("avx"))) inline void InLaneTransposeAvx(F8& m0, F8& m1, F8& m2, F8& m3) {
  const __m256 a0 = _mm256_unpacklo_ps(m0, m1), a1 = _mm256_unpackhi_ps(m0, m1);
  const __m256 a2 = _mm256_unpacklo_ps(m2, m3), a3 = _mm256_unpackhi_ps(m2, m3);
  const __m256 u = _mm256_shuffle_ps(a0, a2, 0x4e), v = _mm256_shuffle_ps(a1, a3, 0x4e);
  m0 = _mm256_blend_ps(a0, u, 0xcc);
  m1 = _mm256_blend_ps(u, a2, 0xcc);
  m2 = _mm256_blend_ps(a1, v, 0xcc);
  m3 = _mm256_blend_ps(v, a3, 0xcc);
}
__attribute__((target("avx"))) inline void LoadTransposedAvx(const float* a, const int* k, F8 (&m)[8]) {
  for (int n = 0; n < 4; ++n) {
    m[n] = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(a + k[n])), _mm_loadu_ps(a + k[n + 4]), 1);
    m[n + 4] =
        _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(a + k[n] + 4)), _mm_loadu_ps(a + k[n + 4] + 4), 1);
  }
  InLaneTransposeAvx(m[0], m[1], m[2], m[3]);
  InLaneTransposeAvx(m[4], m[5], m[6], m[7]);
}
__attribute__((target("avx"))) inline void StoreTransposedAvx(float* a, const int* k, F8 (&m)[8]) {
  InLaneTransposeAvx(m[0], m[1], m[2], m[3]);
  InLaneTransposeAvx(m[4], m[5], m[6], m[7]);
  for (int n = 0; n < 4; ++n) {
    _mm_storeu_ps(a + k[n], _mm256_castps256_ps128(m[n]));
    _mm_storeu_ps(a + k[n] + 4, _mm256_castps256_ps128(m[n + 4]));
    _mm_storeu_ps(a + k[n + 4], _mm256_extractf128_ps(m[n], 1));
    _mm_storeu_ps(a + k[n + 4] + 4, _mm256_extractf128_ps(m[n + 4], 1));
  }
}
#else
inline void LoadTransposedAvx(const float* a, const int* k, F8 (&m)[8]) { LoadTransposed(a, k, m); }
inline void StoreTransposedAvx(float* a, const int* k, F8 (&m)[8]) { StoreTransposed(a, k, m); }
#endif

template <typename V>
inline V Widest(V reach, V pos, V home) {
  const V d = Abs(pos - home);
  return Select(reach < d, d, reach);
}

// A point is at rest when it sits exactly on its rest position and its velocity is 0 or one of the
// few smallest float steps that damping never takes away (see RelaxAxis): such a point, among
// neighbours that are all on their rest positions, has 0 as its neighbour pull and its pull back,
// keeps its velocity through damping and comes out where it was. Lanes of points that are not.
constexpr std::int32_t kStuckSteps = 4;
template <typename V>
inline MaskOf<V> OffHome(V x, V y, V hx, V hy) {
  return (x != hx) | (y != hy);
}
// The two velocities are tested together: their bits combined exceed 4 whenever one of them does
// (and in a few cases where neither does, which only costs the block a visit).
template <typename V>
inline MaskOf<V> Stirred(MaskOf<V> offHome, V vx, V vy) {
  return offHome | (((Bits(vx) | Bits(vy)) & 0x7fffffff) > kStuckSteps);
}
// Per sweep step, the bits of its lanes: bit n tells that lane n left its point out of rest, bit
// kGroupColumns + n that the point is off its rest position.
inline std::uint16_t StepBits(I8 offHome, I8 stirred) {
  return static_cast<std::uint16_t>(LaneBits(stirred) | LaneBits(offHome) << kGroupColumns);
}

// RelaxPoint on one point, pulled toward the mean of its four neighbours (left, up, down, right,
// summed in that order), computed in lane 0 of the four-lane form. Tells whether the point was left out
// of rest (bit 0) and off its rest position (bit 1).
inline unsigned RelaxOne(const Lattice& l, int k, float& reach) {
  const int r = l.rows;
  const float tx = ((l.x[k - r] + l.x[k - 1]) + l.x[k + 1]) + l.x[k + r];
  const float ty = ((l.y[k - r] + l.y[k - 1]) + l.y[k + 1]) + l.y[k + r];
  F4 vx = Splat<F4>(l.vx[k]), vy = Splat<F4>(l.vy[k]);
  const F4 hx = Splat<F4>(l.homeX[k]), hy = Splat<F4>(l.homeY[k]);
  const F4 nx = RelaxAxis(Splat<F4>(l.x[k]), vx, hx, Splat<F4>(tx));
  const F4 ny = RelaxAxis(Splat<F4>(l.y[k]), vy, hy, Splat<F4>(ty));
  l.x[k] = nx[0];
  l.y[k] = ny[0];
  l.vx[k] = vx[0];
  l.vy[k] = vy[0];
  reach = std::max({reach, std::fabs(nx[0] - hx[0]), std::fabs(ny[0] - hy[0])});
  const I4 offHome = OffHome(nx, ny, hx, hy);
  return (LaneBits(Stirred(offHome, vx, vy)) & 1u) | (LaneBits(offHome) & 1u) << 1;
}

// What the runs of one column group share: the farthest offset of each lane, and the step bits of
// every step t (lane n has the point of column first + n, row t - n).
struct GroupSweep {
  F8 reach = F8{};
  std::uint16_t* stirredLanes = nullptr;
};

constexpr int kLag = kGroupColumns - 1;  // how many rows the last lane of the sweep is behind the first
constexpr I8 kLaneNumbers = {0, 1, 2, 3, 4, 5, 6, 7};

// A point reads the moved value of the point above it, so a column is one long chain of dependent
// arithmetic that no processor can hurry. The sweep takes eight columns at once, each one row behind
// the column to its left: lane n works on point (first + n, t - n) at step t. A point's left
// neighbour moved one step earlier and its right neighbour moves one step later, so every point
// reads exactly what it reads in the plain column-by-column sweep, while the eight points of a step
// are independent and go through the arithmetic side by side. A run covers rows rowLo..rowHi of the
// group's columns; the rows above and below it are either the border or blocks at rest that the
// update passes over, so they hold the same values before and after this step.
//
// Most neighbours are already at hand: a lane's upper neighbour is what the lane wrote a step before,
// its left one what the lane to its left wrote a step before, its lower one the point it takes next,
// and its right one the point the lane to its right takes next; only the outer lanes read a column
// beyond the group. Rest positions depend on the column (x) and the row (y) alone, so a lane's homeX
// is read once and the homeY of a step are eight neighbouring rows of the first column.
//
// In the first and last steps of a run some lanes are above its first row or below its last (the
// steps go eight at a time, so a lane may go up to fourteen rows past the last), and in the last group
// of a lattice whose interior columns are not a whole number of groups the lanes below `firstLane`
// lie on columns the group before has swept. Such a lane goes through the arithmetic on the point it
// lies on, which past the top or the bottom of its column is a point of the column beside it, but
// keeps, writes back and hands on that point's values unchanged. The lattice is at least a group
// wide and more than a group high, so those points lie in the lattice, and none of them is one that
// another lane moves in the same eight steps (which a write-back could undo).
template <bool kAvx512>
__attribute__((always_inline)) inline void SweepRunBody(const Lattice lattice, int firstColumn, int firstLane, int rowLo,
                                                        int rowHi, GroupSweep& sweep) {
  // Copies the compiler can keep in registers: a store of step bits could otherwise change anything
  // it has to read again.
  const Lattice l = lattice;
  std::uint16_t* const steps = sweep.stirredLanes;
  const int rows = l.rows;
  const int base = firstColumn * rows;
  const int stride = rows - 1;  // from one lane's point to the next lane's at the same step
  const I8 laneInGroup = kLaneNumbers >= firstLane;
  int k[kGroupColumns], up[kGroupColumns], top[kGroupColumns];
  for (int lane = 0; lane < kGroupColumns; ++lane) {
    k[lane] = base + lane * stride + rowLo;  // in a column before the lane's, for a row above the top
    up[lane] = k[lane] - 1;
    top[lane] = base + lane * rows;
  }
  F8 upX = Gather(l.x, up), upY = Gather(l.y, up);
  F8 ownX = Gather(l.x, k), ownY = Gather(l.y, k);
  const F8 hx = Gather(l.homeX, top);
  F8 reach = sweep.reach;
  // The sums of the lanes' four neighbours at step t (left, up, down, right, in that order), given the
  // points below the lanes; and the rest heights of the lanes' rows (t - 7 .. t, last lane first).
  // The outer lanes read the columns beside the group at the rows of step t; steps after the run's
  // last, where every lane is idle, read those of its last step instead, as the column right of the
  // lattice's last group ends there. Lambdas here are inlined into each build of the sweep (a lambda
  // is compiled once, for any processor).
  const int lastStep = rowHi + kLag;
  auto neighbours = [&](int t, F8 downX, F8 downY, F8& sumX, F8& sumY, F8& hy) __attribute__((always_inline)) {
    const int outLeft = base - rows + t, outRight = base + kLag * stride + rows + std::min(t, lastStep);
    const F8 leftX = __builtin_shufflevector(upX, Splat<F8>(l.x[outLeft]), 8, 0, 1, 2, 3, 4, 5, 6);
    const F8 leftY = __builtin_shufflevector(upY, Splat<F8>(l.y[outLeft]), 8, 0, 1, 2, 3, 4, 5, 6);
    const F8 rightX = __builtin_shufflevector(downX, Splat<F8>(l.x[outRight]), 1, 2, 3, 4, 5, 6, 7, 8);
    const F8 rightY = __builtin_shufflevector(downY, Splat<F8>(l.y[outRight]), 1, 2, 3, 4, 5, 6, 7, 8);
    sumX = ((leftX + upX) + downX) + rightX;
    sumY = ((leftY + upY) + downY) + rightY;
    const F8 hyRows = Load<F8>(l.homeY + base + t - kLag);
    hy = __builtin_shufflevector(hyRows, hyRows, 7, 6, 5, 4, 3, 2, 1, 0);
  };
  // Eight steps at once: each lane's eight points (and the eight below them) are eight neighbouring
  // values of its column, read and written as one vector per lane and turned into one vector per
  // step, instead of a value at a time. Where some lanes are idle (the first and last eight steps of
  // a run, and every step of a narrow last group), those lanes still read their eight points, go
  // through the arithmetic and write the points back, but with their values as they were.
  auto eightSteps = [&](int t, auto someLanesIdle) __attribute__((always_inline)) {
    F8 downXs[kGroupColumns], downYs[kGroupColumns], vxs[kGroupColumns], vys[kGroupColumns];
    auto load = [&](const float* a, F8(&m)[kGroupColumns]) __attribute__((always_inline)) {
      if constexpr (kAvx512) return LoadTransposedAvx(a, k, m);
      LoadTransposed(a, k, m);
    };
    auto store = [&](float* a, F8(&m)[kGroupColumns]) __attribute__((always_inline)) {
      if constexpr (kAvx512) return StoreTransposedAvx(a, k, m);
      StoreTransposed(a, k, m);
    };
    load(l.x + 1, downXs);
    load(l.y + 1, downYs);
    load(l.vx, vxs);
    load(l.vy, vys);
    // Only velocities in the smallest float steps need RelaxAxis's care; most blocks have none.
    I8 subnormal{};
    for (int s = 0; s < kGroupColumns; ++s) subnormal |= SubnormalLanes(vxs[s]) | SubnormalLanes(vys[s]);
    const bool plain = !AnyLane(subnormal);
    auto relax = [&](F8 pos, F8& vel, F8 home, F8 neighbourSum) __attribute__((always_inline)) {
      if (!plain) return RelaxAxis(pos, vel, home, neighbourSum);
      if constexpr (kAvx512) return RelaxAxisMasked(pos, vel, home, neighbourSum);
      return RelaxAxisExact(pos, vel, home, neighbourSum);
    };
    F8 newXs[kGroupColumns], newYs[kGroupColumns];
    for (int s = 0; s < kGroupColumns; ++s) {
      const F8 downX = downXs[s], downY = downYs[s];
      F8 tx, ty, hy;
      neighbours(t + s, downX, downY, tx, ty, hy);
      I8 offHome, stirred;
      if constexpr (decltype(someLanesIdle)::value) {
        const I8 row = (t + s) - kLaneNumbers;
        const I8 active = laneInGroup & (row >= rowLo) & (row <= rowHi);
        F8 vx = vxs[s], vy = vys[s];
        const F8 newX = Select(active, relax(ownX, vx, hx, tx), ownX);
        const F8 newY = Select(active, relax(ownY, vy, hy, ty), ownY);
        vxs[s] = Select(active, vx, vxs[s]);
        vys[s] = Select(active, vy, vys[s]);
        offHome = active & OffHome(newX, newY, hx, hy);
        stirred = active & Stirred(offHome, vxs[s], vys[s]);
        reach = Widest(Widest(reach, Select(active, newX, hx), hx), Select(active, newY, hy), hy);
        upX = newXs[s] = newX;
        upY = newYs[s] = newY;
      } else {
        upX = newXs[s] = relax(ownX, vxs[s], hx, tx);
        upY = newYs[s] = relax(ownY, vys[s], hy, ty);
        offHome = OffHome(upX, upY, hx, hy);
        stirred = Stirred(offHome, vxs[s], vys[s]);
        reach = Widest(Widest(reach, upX, hx), upY, hy);
      }
      steps[t + s] = StepBits(offHome, stirred);
      ownX = downX;
      ownY = downY;
    }
    store(l.x, newXs);
    store(l.y, newYs);
    store(l.vx, vxs);
    store(l.vy, vys);
    for (int& index : k) index += kGroupColumns;
  };
  // The run's steps, rowLo .. rowHi + 7, eight at a time from its first (the last eight may go past
  // its last step). Every lane is on a point of the run from step rowLo + 7 to step rowHi.
  const bool wholeGroup = firstLane == 0;
  for (int t = rowLo; t <= lastStep; t += kGroupColumns) {
    if (wholeGroup && t >= rowLo + kLag && t + kLag <= rowHi)
      eightSteps(t, std::false_type{});
    else
      eightSteps(t, std::true_type{});
  }
  sweep.reach = reach;
}

// The same sweep built three times: for any x86-64 processor, for those with AVX2, whose registers
// hold a whole step, and for those with AVX-512, whose 32 registers hold all of the loop's values
// without spilling and whose masks and three-input logic spare instructions (and shorten the rule's
// chain, see RelaxAxisMasked). All are the same arithmetic in the same order (the build keeps
// multiply-adds unfused), so they give the same values bit for bit. The AVX-512 build is flattened:
// the lambdas of the body are built for any processor, so the rule and the turns written for these
// processors alone can only be inlined once the lambdas are inlined into it.
void SweepRunBaseline(const Lattice l, int firstColumn, int firstLane, int rowLo, int rowHi, GroupSweep& sweep) {
  SweepRunBody<false>(l, firstColumn, firstLane, rowLo, rowHi, sweep);
}
__attribute__((target("avx2"))) void SweepRunAvx2(const Lattice l, int firstColumn, int firstLane, int rowLo, int rowHi,
                                                  GroupSweep& sweep) {
  SweepRunBody<false>(l, firstColumn, firstLane, rowLo, rowHi, sweep);
}
__attribute__((target("avx512f,avx512vl"), flatten)) void SweepRunAvx512(const Lattice l, int firstColumn, int firstLane,
                                                                int rowLo, int rowHi, GroupSweep& sweep) {
  SweepRunBody<true>(l, firstColumn, firstLane, rowLo, rowHi, sweep);
}

using SweepRunFunction = void (*)(const Lattice, int, int, int, int, GroupSweep&);

// Built with the address and undefined-behaviour checkers, GCC reports loads through locals of the
// processor-specific builds as loads through null pointers, which they are not; such a build uses
// the baseline sweep only (the same source, checked there).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCheckedBuild = true;
#else
constexpr bool kCheckedBuild = false;
#endif

SweepRunFunction ChooseSweep(GridSweepBuild build) {
  static const bool avx2 = !kCheckedBuild && __builtin_cpu_supports("avx2");
  static const bool avx512 = !kCheckedBuild && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
  if (build == GridSweepBuild::kBaseline) return SweepRunBaseline;
  if (build == GridSweepBuild::kAvx2) return avx2 ? SweepRunAvx2 : SweepRunBaseline;
  return avx512 ? SweepRunAvx512 : avx2 ? SweepRunAvx2 : SweepRunBaseline;
}

// The flags of the block of rows rowLo..rowHi from the step bits of the run that swept it: steps
// rowLo..rowHi + 7, each with only the lanes whose row lies in the block (lanes that kept their
// points, above the run, below it or before firstLane, have no bits).
// For the steps of a block of kGridBlockRows rows (step rowLo + n at n), the bits of the lanes
// whose points lie in the block (stirred and off-home bits both), and the off-home bit of the lane
// on its first row and of the one on its last.
struct WholeBlockMasks {
  std::uint16_t inBlock[kGridBlockRows + kLag] = {}, firstRow[kGridBlockRows + kLag] = {},
                                                 lastRow[kGridBlockRows + kLag] = {};
};
constexpr WholeBlockMasks MakeWholeBlockMasks() {
  WholeBlockMasks m;
  for (int n = 0; n < kGridBlockRows + kLag; ++n) {
    for (int lane = 0; lane < kGroupColumns; ++lane) {
      const int row = n - lane;
      if (row < 0 || row >= kGridBlockRows) continue;
      m.inBlock[n] = static_cast<std::uint16_t>(m.inBlock[n] | (0x101u << lane));
      if (row == 0) m.firstRow[n] = static_cast<std::uint16_t>(0x100u << lane);
      if (row == kGridBlockRows - 1) m.lastRow[n] = static_cast<std::uint16_t>(0x100u << lane);
    }
  }
  return m;
}
constexpr WholeBlockMasks kWholeBlock = MakeWholeBlockMasks();

std::uint8_t FlagsFrom(unsigned stirred, unsigned offFirstColumn, unsigned offLastColumn, unsigned offFirstRow,
                       unsigned offLastRow) {
  return static_cast<std::uint8_t>((stirred ? 0 : kAtRest) | (offFirstColumn ? 0 : kFirstColumnHome) |
                                   (offLastColumn ? 0 : kLastColumnHome) | (offFirstRow ? 0 : kFirstRowHome) |
                                   (offLastRow ? 0 : kLastRowHome));
}

std::uint8_t BlockFlags(const std::uint16_t* steps, int firstLane, int rowLo, int rowHi) {
  if (rowHi - rowLo + 1 == kGridBlockRows) {  // the usual block, by table
    const std::uint16_t* s = steps + rowLo;
    unsigned lanes = 0, firstRow = 0, lastRow = 0;
    for (int n = 0; n < kGridBlockRows + kLag; ++n) {
      lanes |= s[n] & kWholeBlock.inBlock[n];
      firstRow |= s[n] & kWholeBlock.firstRow[n];
      lastRow |= s[n] & kWholeBlock.lastRow[n];
    }
    const unsigned offHome = lanes >> kGroupColumns;
    return FlagsFrom(lanes & 0xffu, offHome & (1u << firstLane), offHome & (1u << kLag), firstRow, lastRow);
  }
  unsigned stirred = 0, offFirstColumn = 0, offLastColumn = 0, offFirstRow = 0, offLastRow = 0;
  for (int t = rowLo; t <= rowHi + kLag; ++t) {
    const int laneLo = std::max(0, t - rowHi), laneHi = std::min(kLag, t - rowLo);
    const unsigned inBlock = ((2u << laneHi) - 1) & ~((1u << laneLo) - 1);
    stirred |= steps[t] & inBlock;
    const unsigned offHome = (steps[t] >> kGroupColumns) & inBlock;
    offFirstColumn |= offHome & (1u << firstLane);
    offLastColumn |= offHome & (1u << kLag);
    if (t - rowLo <= kLag) offFirstRow |= offHome & (1u << (t - rowLo));  // lane t - rowLo is on row rowLo
    if (t >= rowHi) offLastRow |= offHome & (1u << (t - rowHi));
  }
  return FlagsFrom(stirred, offFirstColumn, offLastColumn, offFirstRow, offLastRow);
}

// The sweep passes over block (g, b) when it is at rest and the points around it that it reads are
// on their rest positions at the moment they are read: the blocks to the left and above have had
// their step already (their flags tell how they came out of it), those to the right and below have
// not (their flags tell how they went into it), just as the points of the plain sweep read their
// neighbours.
bool AtRestAroundExceptAbove(const RestFlags& rest, int g, int b) {
  return (rest.At(g, b) & kAtRest) && (rest.At(g - 1, b) & kLastColumnHome) && (rest.At(g + 1, b) & kFirstColumnHome) &&
         (rest.At(g, b + 1) & kFirstRowHome);
}
bool PassedOver(const RestFlags& rest, int g, int b) {
  return AtRestAroundExceptAbove(rest, g, b) && (rest.At(g, b - 1) & kLastRowHome);
}

// The columns of group g, block by block: the blocks that must be visited go in runs through the
// sweep. Whether the block after a run may be passed over depends on how the end of the run comes
// out, so that is decided when the run is done. A last group of fewer than eight columns is swept
// as the last eight columns of the lattice, with the lanes on the group before kept as they are.
void SweepColumnGroup(Grid& grid, const Lattice& l, const RestFlags& rest, int g, int blocks) {
  const int groupColumn = 1 + kGroupColumns * g;
  const int firstColumn = std::min(groupColumn, grid.cellsAcross - kGroupColumns);
  const int firstLane = groupColumn - firstColumn;
  const SweepRunFunction sweepRun = ChooseSweep(grid.sweepBuild);
  GroupSweep sweep;
  sweep.stirredLanes = grid.rest.stirredLanes.data();
  for (int b = 0; b < blocks;) {
    if (PassedOver(rest, g, b)) {
      ++b;
      continue;
    }
    // Stopping a run costs the first and last steps of the sweep, so the run stops only for a block
    // that is likely to be passed over: one whose block above (the end of the run) came out of the
    // last step with its last row on its rest positions. Visiting a block that could have been
    // passed over gives the same values.
    int e = b;
    while (e + 1 < blocks && !(AtRestAroundExceptAbove(rest, g, e + 1) && (rest.At(g, e) & kLastRowHome))) ++e;
    sweepRun(l, firstColumn, firstLane, FirstRowOf(b), LastRowOf(grid, e), sweep);
    for (int k = b; k <= e; ++k)
      rest.At(g, k) = BlockFlags(sweep.stirredLanes, firstLane, FirstRowOf(k), LastRowOf(grid, k));
    b = e + 1;
  }
  for (int lane = firstLane; lane < kGroupColumns; ++lane) grid.columnReach[firstColumn + lane] = sweep.reach[lane];
}

// A lattice less than a group wide or high, point by point, block by block (each block's columns
// in order; a point only reads points to its left and above as moved, so the order of blocks down
// the group gives the same values as whole columns).
void SweepGroupPointByPoint(Grid& grid, const Lattice& l, const RestFlags& rest, int g, int blocks) {
  const int firstColumn = 1 + kGroupColumns * g;
  const int lastColumn = std::min(firstColumn + kLag, grid.cellsAcross - 1);
  for (int i = firstColumn; i <= lastColumn; ++i) grid.columnReach[i] = 0;
  for (int b = 0; b < blocks; ++b) {
    if (PassedOver(rest, g, b)) continue;
    const int rowLo = FirstRowOf(b), rowHi = LastRowOf(grid, b);
    unsigned stirred = 0, offFirstColumn = 0, offLastColumn = 0, offFirstRow = 0, offLastRow = 0;
    for (int i = firstColumn; i <= lastColumn; ++i) {
      for (int row = rowLo; row <= rowHi; ++row) {
        const unsigned bits = RelaxOne(l, i * l.rows + row, grid.columnReach[i]);
        const unsigned offHome = bits >> 1;
        stirred |= bits & 1u;
        if (i == firstColumn) offFirstColumn |= offHome;
        if (i == lastColumn) offLastColumn |= offHome;
        if (row == rowLo) offFirstRow |= offHome;
        if (row == rowHi) offLastRow |= offHome;
      }
    }
    rest.At(g, b) = static_cast<std::uint8_t>((stirred ? 0 : kAtRest) | (offFirstColumn ? 0 : kFirstColumnHome) |
                                              (offLastColumn ? 0 : kLastColumnHome) | (offFirstRow ? 0 : kFirstRowHome) |
                                              (offLastRow ? 0 : kLastRowHome));
  }
}

// The centre cell of an impulse, clamped far outside any lattice; false for a centre that is not a
// number.
bool CentreCell(const Grid& grid, float x, float y, std::int64_t& ci, std::int64_t& cj) {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  ci = static_cast<std::int64_t>(std::clamp(std::trunc(static_cast<double>(x) / grid.cellWidth), -kFarCell, kFarCell));
  cj = static_cast<std::int64_t>(std::clamp(std::trunc(static_cast<double>(y) / grid.cellHeight), -kFarCell, kFarCell));
  return true;
}

// Calls visit(index, di, dj) for the offsets -n..n (di outer, dj inner) whose point lies in the part
// an impulse may touch: 0 < ci + di <= cellsAcross, 0 < cj + dj <= cellsDown.
template <typename Visit>
void ForEachOffset(const Grid& grid, std::int64_t ci, std::int64_t cj, int n, Visit visit) {
  if (n < 0 || !Sized(grid)) return;
  const std::int64_t diLo = std::max<std::int64_t>(-n, 1 - ci), diHi = std::min<std::int64_t>(n, grid.cellsAcross - ci);
  const std::int64_t djLo = std::max<std::int64_t>(-n, 1 - cj), djHi = std::min<std::int64_t>(n, grid.cellsDown - cj);
  if (diLo > diHi || djLo > djHi) return;
  // A small patch usually lies far from the last one and out of every cache. Asking for all of its
  // rows first lets the memory fetch them side by side instead of column after column.
  if (diHi - diLo <= 16) {
    for (std::int64_t di = diLo; di <= diHi; ++di) {
      const int first = grid.Index(static_cast<int>(ci + di), static_cast<int>(cj + djLo));
      const int last = first + static_cast<int>(djHi - djLo);
      for (const LatticeArray* a : {&grid.x, &grid.y, &grid.vx, &grid.vy}) {
        const float* from = a->data() + first;
        for (int k = 0; k <= last - first; k += 16) __builtin_prefetch(from + k);
        __builtin_prefetch(a->data() + last);
      }
    }
  }
  for (std::int64_t di = diLo; di <= diHi; ++di) {
    for (std::int64_t dj = djLo; dj <= djHi; ++dj) {
      visit(grid.Index(static_cast<int>(ci + di), static_cast<int>(cj + dj)), di, dj);
    }
  }
}

// KickPoint's velocity change, on a point inside the lattice.
void AddKick(Grid& grid, int index, float dx, float dy) {
  if (std::fabs(dx) > 8) dx = dx / 16;
  if (std::fabs(dy) > 8) dy = dy / 16;
  float& vx = grid.vx[index];
  float& vy = grid.vy[index];
  vx += dx;
  vy += dy;
  const float s = vx * vx + vy * vy;
  if (s > 160) {
    vx = vx / s * 128;
    vy = vy / s * 128;
  }
}

}  // namespace

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20, kPage = 4096;

// Where an array of this size starts: arrays of tens of kilobytes and more on a page boundary of
// their own (see AllocateLatticeArray), those of a few megabytes on a large page.
std::size_t ArrayAlignment(std::size_t bytes) {
  return bytes >= kLargePage ? kLargePage : bytes >= 16 * kPage ? kPage : 0;
}

}  // namespace

// Arrays that start on page boundaries would all start at the same place in every page, so the same
// point of each (x, y, vx, vy and the rest positions, read together) would compete for the same
// few cache sets: each array starts a different number of cache lines into its first page.
void* AllocateLatticeArray(std::size_t bytes) {
  const std::size_t alignment = ArrayAlignment(bytes);
  if (alignment == 0) return ::operator new(bytes);
  static unsigned arraysMade = 0;
  const std::size_t stagger = 64 * (1 + 10 * (arraysMade++ % 6));  // under a page
  const std::size_t rounded = (bytes + stagger + alignment - 1) / alignment * alignment;
  auto* memory = static_cast<unsigned char*>(std::aligned_alloc(alignment, rounded));
  if (!memory) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  if (alignment == kLargePage) madvise(memory, rounded, MADV_HUGEPAGE);  // a hint: works the same without
#endif
  return memory + stagger;
}

void FreeLatticeArray(void* memory, std::size_t bytes) {
  const std::size_t alignment = ArrayAlignment(bytes);
  if (alignment == 0) {
    ::operator delete(memory);
    return;
  }
  // The stagger is less than a page: the allocation starts where the array's first page does.
  std::free(reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(memory) & ~(alignment - 1)));
}

void ConfigureGrid(Grid& grid, int gridSpacing, int fieldWidth, int fieldHeight) {
  static constexpr int kCellSizes[] = {4, 8, 16, 32};
  if (gridSpacing >= 0 && gridSpacing <= 3) grid.cellWidth = grid.cellHeight = kCellSizes[gridSpacing];
  grid.cellsAcross = std::max(fieldWidth, 0) / grid.cellWidth;
  grid.cellsDown = std::max(fieldHeight, 0) / grid.cellHeight;
  AssignSize(grid);
  ResetGrid(grid);
}

void ResetGrid(Grid& grid) {
  if (!Sized(grid)) AssignSize(grid);
  for (int i = 0; i <= grid.cellsAcross; ++i) {
    for (int j = 0; j <= grid.cellsDown; ++j) {
      const int k = grid.Index(i, j);
      grid.homeX[k] = grid.x[k] = RestX(grid, i);
      grid.homeY[k] = grid.y[k] = RestY(grid, j);
      grid.vx[k] = grid.vy[k] = 0;
    }
  }
  std::fill(grid.columnReach.begin(), grid.columnReach.end(), 0.0f);
  grid.maxOffset = 0;
  SizeRestMap(grid, kAllHome);
}

void MarkGridMoving(Grid& grid) {
  SizeRestMap(grid, 0);
  if (!Sized(grid)) return;
  // The ring: whether the border points beside each block sit on their rest positions. Only
  // UpdateGrid moves points and it leaves the border alone, so these change only here.
  const RestFlags rest = FlagsOf(grid);
  const int groups = ColumnGroups(grid), blocks = RowBlocks(grid);
  auto atHome = [&](int i, int j) {
    const int k = grid.Index(i, j);
    return grid.x[k] == grid.homeX[k] && grid.y[k] == grid.homeY[k];
  };
  for (int b = 0; b < blocks; ++b) {
    bool left = true, right = true;
    for (int j = FirstRowOf(b); j <= LastRowOf(grid, b); ++j) {
      left = left && atHome(0, j);
      right = right && atHome(grid.cellsAcross, j);
    }
    rest.At(-1, b) = left ? kAllHome : 0;
    rest.At(groups, b) = right ? kAllHome : 0;
  }
  for (int g = 0; g < groups; ++g) {
    bool top = true, bottom = true;
    for (int i = 1 + kGroupColumns * g; i <= std::min(kGroupColumns * (g + 1), grid.cellsAcross - 1); ++i) {
      top = top && atHome(i, 0);
      bottom = bottom && atHome(i, grid.cellsDown);
    }
    rest.At(g, -1) = top ? kAllHome : 0;
    rest.At(g, blocks) = bottom ? kAllHome : 0;
  }
}

void UpdateGrid(Grid& grid) {
  const int rows = grid.Rows();
  if (grid.cellsAcross < 2 || grid.cellsDown < 2 || !Sized(grid)) return;
  if (!RestMapSized(grid)) MarkGridMoving(grid);
  const Lattice l{grid.x.data(), grid.y.data(), grid.vx.data(), grid.vy.data(), grid.homeX.data(), grid.homeY.data(), rows};
  const RestFlags rest = FlagsOf(grid);
  const int groups = ColumnGroups(grid), blocks = RowBlocks(grid);
  // The sweep's lanes read a group's width of rows around the run and the columns beside the group.
  const bool groupsFit = grid.cellsAcross - 1 >= kGroupColumns && grid.cellsDown >= kGroupColumns;
  for (int g = 0; g < groups; ++g) {
    if (groupsFit)
      SweepColumnGroup(grid, l, rest, g, blocks);
    else
      SweepGroupPointByPoint(grid, l, rest, g, blocks);
  }
  grid.maxOffset = *std::max_element(grid.columnReach.begin(), grid.columnReach.end());
}

void KickPoint(Grid& grid, int index, float dx, float dy) {
  if (index < 0 || static_cast<std::size_t>(index) >= grid.vx.size() || grid.vy.size() != grid.vx.size()) return;
  AddKick(grid, index, dx, dy);
  if (grid.cellsDown >= 0) Stirrer(grid).Mark(index / grid.Rows(), index % grid.Rows());
}

void PullGrid(Grid& grid, float x, float y, int radiusCells, float strength) {
  std::int64_t ci, cj;
  if (!CentreCell(grid, x, y, ci, cj)) return;
  const std::int64_t n2 = static_cast<std::int64_t>(radiusCells) * radiusCells;
  const Stirrer stirrer(grid);
  ForEachOffset(grid, ci, cj, radiusCells, [&](int k, std::int64_t di, std::int64_t dj) {
    if (di * di + dj * dj >= n2) return;
    const float dx = grid.x[k] - x, dy = grid.y[k] - y;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > 0) {
      grid.vx[k] -= dx / d * strength;
      grid.vy[k] -= dy / d * strength;
      stirrer.Mark(ci + di, cj + dj);
    }
  });
}

void PushGrid(Grid& grid, float x, float y, int radiusCells, float strength) {
  std::int64_t ci, cj;
  if (!CentreCell(grid, x, y, ci, cj)) return;
  const Stirrer stirrer(grid);
  ForEachOffset(grid, ci, cj, radiusCells, [&](int k, std::int64_t di, std::int64_t dj) {
    // The rest position worked out instead of read: the patch is usually out of the cache, and this
    // spares it two of the arrays.
    const float homeX = RestX(grid, ci + di), homeY = RestY(grid, cj + dj);
    const float hx = homeX - x, hy = homeY - y;
    const float ex = homeX - grid.x[k], ey = homeY - grid.y[k];
    const float h2 = hx * hx + hy * hy;
    if (h2 > 1 && ex * ex + ey * ey < 400 && h2 < 2500) {
      grid.vx[k] += hx * strength;
      grid.vy[k] += hy * strength;
      stirrer.Mark(ci + di, cj + dj);
    }
  });
}

void ShockGrid(Grid& grid, int x, int y) {
  if (grid.cellWidth <= 0 || grid.cellHeight <= 0) return;
  const std::int64_t ci = x / grid.cellWidth, cj = y / grid.cellHeight;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const Stirrer stirrer(grid);
  ForEachOffset(grid, ci, cj, 3, [&](int k, std::int64_t di, std::int64_t dj) {
    if (di * di + dj * dj < 10) {
      AddKick(grid, k, 4 * (grid.x[k] - fx), 4 * (grid.y[k] - fy));
      stirrer.Mark(ci + di, cj + dj);
    }
  });
}

}  // namespace qv
