#include "effects/grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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
// crowd of shots leaves are whole blocks, large enough that the corners of the four-column sweep
// where a run of blocks starts or ends stay rare.
constexpr int kGridBlockRows = 16;

// The rest map: blocks of four columns (the last group may be narrower) by kGridBlockRows rows over
// the interior points, column groups outermost, with a ring of extra flags around them that tell
// whether the border points beside each block sit on their rest positions.
int ColumnGroups(const Grid& grid) { return grid.cellsAcross >= 2 ? (grid.cellsAcross - 1 + 3) / 4 : 0; }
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

bool RestMapSized(const Grid& grid) {
  return grid.rest.across == grid.cellsAcross && grid.rest.down == grid.cellsDown &&
         grid.rest.atRest.size() == static_cast<std::size_t>(ColumnGroups(grid) + 2) * (RowBlocks(grid) + 2) &&
         grid.rest.stirredLanes.size() == static_cast<std::size_t>(std::max(grid.cellsDown, 0) + 4);
}

void SizeRestMap(Grid& grid, std::uint8_t value) {
  grid.rest.across = grid.cellsAcross;
  grid.rest.down = grid.cellsDown;
  grid.rest.atRest.assign(static_cast<std::size_t>(ColumnGroups(grid) + 2) * (RowBlocks(grid) + 2), value);
  grid.rest.stirredLanes.assign(static_cast<std::size_t>(std::max(grid.cellsDown, 0) + 4), 0);
}

void AssignSize(Grid& grid) {
  const std::size_t n = PointCount(grid);
  for (std::vector<float>* v : {&grid.homeX, &grid.homeY, &grid.x, &grid.y, &grid.vx, &grid.vy}) v->assign(n, 0.0f);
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
    flags.At(static_cast<int>((column - 1) / 4), static_cast<int>((row - 1) / kGridBlockRows)) &= ~kAtRest;
  }
};

// Four floats and four lane masks. The relaxation runs on four points at once; comparisons give
// all-ones or all-zeros lanes, so every rule becomes a select instead of a branch.
using F4 = float __attribute__((vector_size(16)));
using I4 = std::int32_t __attribute__((vector_size(16)));

inline I4 Bits(F4 v) { return reinterpret_cast<I4>(v); }
inline F4 Floats(I4 v) { return reinterpret_cast<F4>(v); }
inline F4 Splat(float v) { return F4{v, v, v, v}; }
inline I4 SplatBits(float v) { return Bits(Splat(v)); }
inline F4 Abs(F4 v) { return Floats(Bits(v) & I4{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff}); }
inline F4 Select(I4 mask, F4 a, F4 b) { return Floats((mask & Bits(a)) | (~mask & Bits(b))); }
// +1 or -1 with the sign of v.
inline F4 UnitWithSign(F4 v) {
  const I4 sign = Bits(v) & I4{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
  return Floats(sign | SplatBits(1.0f));
}

// RelaxPoint on one axis of four points: the neighbour pull, the return step and the damping of the
// game's rule, in its order, without a branch (with the lattice in motion each of those tests goes
// either way at random, and a mispredicted branch costs more than doing both sides). Where there is no
// pull, -0.0 is added, which leaves every value exactly as it was, so the results match the branching
// form bit for bit. Returns the new position and updates `vel`.
inline F4 RelaxAxisExact(F4 pos, F4& vel, F4 home, F4 target) {
  const F4 toTarget = target - pos;
  F4 v = vel + Select(Abs(toTarget) > 2.0f, UnitWithSign(toTarget), Splat(-0.0f));
  const F4 toHome = home - pos;
  const F4 stepped = pos + UnitWithSign(toHome);
  const F4 left = home - stepped;  // sign(left) / 2 is the half pixel of velocity back toward rest
  const F4 back = Floats(((left > 0.0f) & SplatBits(0.5f)) | ((left < 0.0f) & SplatBits(-0.5f)));
  const I4 snap = Abs(toHome) <= 1.0f;
  v = Select(snap, v, v + back);
  vel = v * 0.899f;
  return Select(snap, home, stepped) + vel;
}

inline bool AnyLane(I4 mask) { return __builtin_ia32_movmskps(Floats(mask)) != 0; }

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
inline F4 RelaxAxis(F4 pos, F4& vel, F4 home, F4 target) {
  const I4 magnitude = Bits(vel) & 0x7fffffff;
  const I4 subnormal = (magnitude > 0) & (magnitude < 0x00800000);
  if (!AnyLane(subnormal)) return RelaxAxisExact(pos, vel, home, target);
  const I4 stuck = subnormal & (magnitude <= 4);
  if (AnyLane(subnormal & ~stuck)) return RelaxAxisExact(pos, vel, home, target);
  const F4 kept = vel;
  F4 clean = Select(stuck, Splat(0.0f), vel);
  const F4 moved = RelaxAxisExact(pos, clean, home, target);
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

inline F4 Load(const float* a) {
  F4 v;
  std::memcpy(&v, a, sizeof v);
  return v;
}
inline F4 Gather(const float* a, const int* k) { return F4{a[k[0]], a[k[1]], a[k[2]], a[k[3]]}; }
inline void Scatter(float* a, const int* k, F4 v) {
  a[k[0]] = v[0];
  a[k[1]] = v[1];
  a[k[2]] = v[2];
  a[k[3]] = v[3];
}

inline F4 Widest(F4 reach, F4 pos, F4 home) {
  const F4 d = Abs(pos - home);
  return Select(reach < d, d, reach);
}

// A point is at rest when it sits exactly on its rest position and its velocity is 0 or one of the
// few smallest float steps that damping never takes away (see RelaxAxis): such a point, among
// neighbours that are all on their rest positions, has 0 as its neighbour pull and its pull back,
// keeps its velocity through damping and comes out where it was. Lanes of points that are not.
constexpr std::int32_t kStuckSteps = 4;
inline I4 OffHome(F4 x, F4 y, F4 hx, F4 hy) { return (x != hx) | (y != hy); }
// The two velocities are tested together: their bits combined exceed 4 whenever one of them does
// (and in a few cases where neither does, which only costs the block a visit).
inline I4 Stirred(I4 offHome, F4 vx, F4 vy) { return offHome | (((Bits(vx) | Bits(vy)) & 0x7fffffff) > kStuckSteps); }
// Per sweep step, one byte: bit n tells that lane n left its point out of rest, bit 4 + n that the
// point is off its rest position.
inline std::uint8_t StepBits(I4 offHome, F4 vx, F4 vy) {
  return static_cast<std::uint8_t>(__builtin_ia32_movmskps(Floats(Stirred(offHome, vx, vy))) |
                                   __builtin_ia32_movmskps(Floats(offHome)) << 4);
}

// RelaxPoint on one point, with the mean of its four neighbours (left, up, down, right, summed in that
// order) as the target, computed in lane 0 of the four-point form. Returns the step bits of lane 0.
inline unsigned RelaxOne(const Lattice& l, int k, float& reach) {
  const int r = l.rows;
  const float tx = (((l.x[k - r] + l.x[k - 1]) + l.x[k + 1]) + l.x[k + r]) * 0.25f;
  const float ty = (((l.y[k - r] + l.y[k - 1]) + l.y[k + 1]) + l.y[k + r]) * 0.25f;
  F4 vx = Splat(l.vx[k]), vy = Splat(l.vy[k]);
  const F4 hx = Splat(l.homeX[k]), hy = Splat(l.homeY[k]);
  const F4 nx = RelaxAxis(Splat(l.x[k]), vx, hx, Splat(tx));
  const F4 ny = RelaxAxis(Splat(l.y[k]), vy, hy, Splat(ty));
  l.x[k] = nx[0];
  l.y[k] = ny[0];
  l.vx[k] = vx[0];
  l.vy[k] = vy[0];
  reach = std::max({reach, std::fabs(nx[0] - hx[0]), std::fabs(ny[0] - hy[0])});
  return StepBits(OffHome(nx, ny, hx, hy), vx, vy) & 0x11u;
}

// What a run of the four-column sweep keeps across the runs of one column group: the farthest offset
// of each lane (the main loop's and the point-by-point corners'), and the step bits of every step t
// (lane n has the point of column first + n, row t - n).
struct GroupSweep {
  F4 reach = Splat(0.0f);
  float cornerReach[4] = {0, 0, 0, 0};
  std::uint8_t* stirredLanes = nullptr;
};

// A point reads the moved value of the point above it, so a column is one long chain of dependent
// arithmetic that no processor can hurry. The sweep takes four columns at once, each one row behind
// the column to its left: lane n works on point (i + n, t - n) at step t. A point's left neighbour
// moved one step earlier and its right neighbour moves one step later, so every point reads exactly
// what it reads in the plain column-by-column sweep, while the four points of a step are independent
// and go through the arithmetic side by side. A run covers rows rowLo..rowHi of the four columns; the
// rows above and below it are either the border or blocks at rest that the update passes over, so
// they hold the same values before and after this step.
//
// Most neighbours are already at hand: a lane's upper neighbour is what the lane wrote a step before,
// its left one what the lane to its left wrote a step before, its lower one the point it takes next,
// and its right one the point the lane to its right takes next; only the outer lanes read a column
// beyond the four. Rest positions depend on the column (x) and the row (y) alone, so a lane's homeX
// is read once and the homeY of a step are four neighbouring rows of the first column. The corners
// where some lanes are above the first or below the last row of the run go point by point.
__attribute__((always_inline)) inline void SweepRunBody(const Lattice lattice, int firstColumn, int rowLo, int rowHi,
                                                        GroupSweep& sweep) {
  // Copies the compiler can keep in registers: the step bits are bytes, and a byte store could
  // otherwise change anything it has to read again.
  const Lattice l = lattice;
  std::uint8_t* const steps = sweep.stirredLanes;
  const int rows = l.rows;
  const int base = firstColumn * rows;
  const int stride = rows - 1;  // from one lane's point to the next lane's at the same step
  auto relaxCorner = [&](int t) {
    unsigned bits = 0;
    for (int lane = 0; lane < 4; ++lane) {
      const int row = t - lane;
      if (row >= rowLo && row <= rowHi) bits |= RelaxOne(l, base + lane * rows + row, sweep.cornerReach[lane]) << lane;
    }
    steps[t] = static_cast<std::uint8_t>(bits);
  };
  for (int t = rowLo; t <= rowLo + 2; ++t) relaxCorner(t);
  if (rowHi >= rowLo + 3) {
    const int first = rowLo + 3;
    int k[4] = {base + first, base + stride + first, base + 2 * stride + first, base + 3 * stride + first};
    const int up[4] = {k[0] - 1, k[1] - 1, k[2] - 1, k[3] - 1};
    F4 upX = Gather(l.x, up), upY = Gather(l.y, up);
    F4 ownX = Gather(l.x, k), ownY = Gather(l.y, k);
    const F4 hx = Gather(l.homeX, k);
    F4 reach = sweep.reach;
    for (int t = first; t <= rowHi; ++t) {
      const int down[4] = {k[0] + 1, k[1] + 1, k[2] + 1, k[3] + 1};
      const F4 downX = Gather(l.x, down), downY = Gather(l.y, down);
      const int outLeft = k[0] - rows, outRight = k[3] + rows;
      const F4 leftX = __builtin_shufflevector(upX, Splat(l.x[outLeft]), 4, 0, 1, 2);
      const F4 leftY = __builtin_shufflevector(upY, Splat(l.y[outLeft]), 4, 0, 1, 2);
      const F4 rightX = __builtin_shufflevector(downX, Splat(l.x[outRight]), 1, 2, 3, 4);
      const F4 rightY = __builtin_shufflevector(downY, Splat(l.y[outRight]), 1, 2, 3, 4);
      const F4 tx = (((leftX + upX) + downX) + rightX) * 0.25f;
      const F4 ty = (((leftY + upY) + downY) + rightY) * 0.25f;
      const F4 hyRows = Load(l.homeY + base + t - 3);  // rows t - 3 .. t
      const F4 hy = __builtin_shufflevector(hyRows, hyRows, 3, 2, 1, 0);
      F4 vx = Gather(l.vx, k), vy = Gather(l.vy, k);
      upX = RelaxAxis(ownX, vx, hx, tx);
      upY = RelaxAxis(ownY, vy, hy, ty);
      Scatter(l.x, k, upX);
      Scatter(l.y, k, upY);
      Scatter(l.vx, k, vx);
      Scatter(l.vy, k, vy);
      reach = Widest(Widest(reach, upX, hx), upY, hy);
      steps[t] = StepBits(OffHome(upX, upY, hx, hy), vx, vy);
      ownX = downX;
      ownY = downY;
      for (int& index : k) ++index;
    }
    sweep.reach = reach;
  }
  for (int t = std::max(rowLo + 3, rowHi + 1); t <= rowHi + 3; ++t) relaxCorner(t);
}

// The same sweep built twice: for any x86-64 processor, and for those with AVX-512, whose 32 vector
// registers hold the whole step without spilling and whose three-operand instructions spare the
// copies. Both are the same arithmetic in the same order (the build keeps multiply-adds unfused), so
// they give the same values bit for bit.
void SweepRun(const Lattice l, int firstColumn, int rowLo, int rowHi, GroupSweep& sweep) {
  SweepRunBody(l, firstColumn, rowLo, rowHi, sweep);
}
__attribute__((target("avx512f,avx512vl"))) void SweepRunWide(const Lattice l, int firstColumn, int rowLo, int rowHi,
                                                              GroupSweep& sweep) {
  SweepRunBody(l, firstColumn, rowLo, rowHi, sweep);
}
bool WideRegisters() {
  static const bool supported = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
  return supported;
}

// The flags of the block of rows rowLo..rowHi from the step bits of the run that swept it: steps
// rowLo..rowHi + 3, each with only the lanes whose row lies in the block.
std::uint8_t BlockFlags(const std::uint8_t* steps, int rowLo, int rowHi) {
  // Between the corners every lane's point lies in the block: bits 0..3 tell of any lane, bit 4 of
  // the first column and bit 7 of the last.
  unsigned middle = 0;
  for (int t = rowLo + 3; t <= rowHi; ++t) middle |= steps[t];
  unsigned stirred = middle & 15u, firstColumn = middle & 0x10u, lastColumn = middle & 0x80u, firstRow = 0, lastRow = 0;
  auto corner = [&](int t) {
    const int laneLo = std::max(0, t - rowHi), laneHi = std::min(3, t - rowLo);
    stirred |= steps[t] & ((2u << laneHi) - 1) & ~((1u << laneLo) - 1);
    const unsigned offHome = steps[t] >> 4u;
    if (t <= rowHi) firstColumn |= offHome & 1u;
    if (t >= rowLo + 3) lastColumn |= offHome & 8u;
  };
  for (int t = rowLo; t <= std::min(rowLo + 2, rowHi + 3); ++t) corner(t);
  for (int t = std::max(rowLo + 3, rowHi + 1); t <= rowHi + 3; ++t) corner(t);
  for (int lane = 0; lane < 4; ++lane) {
    firstRow |= (steps[rowLo + lane] >> 4u) & (1u << lane);
    lastRow |= (steps[rowHi + lane] >> 4u) & (1u << lane);
  }
  return static_cast<std::uint8_t>((stirred ? 0 : kAtRest) | (firstColumn ? 0 : kFirstColumnHome) |
                                   (lastColumn ? 0 : kLastColumnHome) | (firstRow ? 0 : kFirstRowHome) |
                                   (lastRow ? 0 : kLastRowHome));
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

// Four columns, block by block: the blocks that must be visited go in runs through the four-column
// sweep. Whether the block after a run may be passed over depends on how the end of the run comes
// out, so that is decided when the run is done.
void SweepFourColumnGroup(Grid& grid, const Lattice& l, const RestFlags& rest, int g, int blocks) {
  const int firstColumn = 1 + 4 * g;
  const bool wide = grid.wideRegisters && WideRegisters();
  GroupSweep sweep;
  sweep.stirredLanes = grid.rest.stirredLanes.data();
  for (int b = 0; b < blocks;) {
    if (PassedOver(rest, g, b)) {
      ++b;
      continue;
    }
    // Stopping a run costs the corners of the sweep, so the run stops only for a block that is
    // likely to be passed over: one whose block above (the end of the run) came out of the last
    // step with its last row on its rest positions. Visiting a block that could have been passed
    // over gives the same values.
    int e = b;
    while (e + 1 < blocks && !(AtRestAroundExceptAbove(rest, g, e + 1) && (rest.At(g, e) & kLastRowHome))) ++e;
    (wide ? SweepRunWide : SweepRun)(l, firstColumn, FirstRowOf(b), LastRowOf(grid, e), sweep);
    for (int k = b; k <= e; ++k)
      rest.At(g, k) = BlockFlags(sweep.stirredLanes, FirstRowOf(k), LastRowOf(grid, k));
    b = e + 1;
  }
  for (int lane = 0; lane < 4; ++lane)
    grid.columnReach[firstColumn + lane] = std::max(sweep.reach[lane], sweep.cornerReach[lane]);
}

// The last one to three columns, point by point, block by block (each block's columns in order; a
// point only reads points to its left and above as moved, so the order of blocks down the group
// gives the same values as whole columns).
void SweepNarrowGroup(Grid& grid, const Lattice& l, const RestFlags& rest, int g, int blocks) {
  const int firstColumn = 1 + 4 * g, lastColumn = grid.cellsAcross - 1;
  for (int i = firstColumn; i <= lastColumn; ++i) grid.columnReach[i] = 0;
  for (int b = 0; b < blocks; ++b) {
    if (PassedOver(rest, g, b)) continue;
    const int rowLo = FirstRowOf(b), rowHi = LastRowOf(grid, b);
    unsigned stirred = 0, offFirstColumn = 0, offLastColumn = 0, offFirstRow = 0, offLastRow = 0;
    for (int i = firstColumn; i <= lastColumn; ++i) {
      for (int row = rowLo; row <= rowHi; ++row) {
        const unsigned bits = RelaxOne(l, i * l.rows + row, grid.columnReach[i]);
        const unsigned offHome = bits >> 4u;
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
      grid.homeX[k] = grid.x[k] = static_cast<float>(i * grid.cellWidth);
      grid.homeY[k] = grid.y[k] = static_cast<float>(j * grid.cellHeight);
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
    for (int i = 1 + 4 * g; i <= std::min(4 + 4 * g, grid.cellsAcross - 1); ++i) {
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
  for (int g = 0; g < groups; ++g) {
    if (4 * g + 4 <= grid.cellsAcross - 1)
      SweepFourColumnGroup(grid, l, rest, g, blocks);
    else
      SweepNarrowGroup(grid, l, rest, g, blocks);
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
    const float hx = grid.homeX[k] - x, hy = grid.homeY[k] - y;
    const float ex = grid.homeX[k] - grid.x[k], ey = grid.homeY[k] - grid.y[k];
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
