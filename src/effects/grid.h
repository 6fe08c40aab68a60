// The spring lattice under the playfield: one mass point at every corner of a square cell grid that
// covers the whole playfield. Points are stored column-major in parallel arrays (index = column x
// rows + row), sized to the configured playfield and cell size, so any size the settings allow fits.
//
// Every interior point is pulled one pixel a frame back toward its rest position and, when it strays
// more than 2 pixels from the mean of its four neighbours, toward that mean; velocities decay by
// 0.899 a frame. Gameplay kicks the lattice with PullGrid (gravity wells, bombs, the player's death
// and arrival), PushGrid (shots, power-ups, generators) and ShockGrid (every enemy death). Border
// points never move: only UpdateGrid moves points and it visits interior points only.
//
// Most of a large lattice is still most of the time, so the grid keeps a map of the parts at rest
// (see UpdateGrid) and the update passes over them. The operations below keep that map right. The
// arrays are public, though: code that writes x, y, vx or vy itself must call MarkGridMoving after,
// or the update may leave a changed point where it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

struct Game;

// The index range of points one DrawGrid call covers.
struct GridWindow {
  int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
  bool operator==(const GridWindow&) const = default;
};

// Memory for the lattice's arrays. Much of the work on a large lattice goes across its columns
// (drawing along rows, the impulses' patches, the rows of the update's vectors), a page or more
// apart from point to point; arrays of a few megabytes come in the system's large pages where it
// offers them, so those reads do not each look up a page of their own.
void* AllocateLatticeArray(std::size_t bytes);
void FreeLatticeArray(void* memory, std::size_t bytes);

template <typename T>
struct LatticeAllocator {
  using value_type = T;
  LatticeAllocator() = default;
  template <typename U>
  LatticeAllocator(const LatticeAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateLatticeArray(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { FreeLatticeArray(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const LatticeAllocator<U>&) const {
    return true;
  }
};
using LatticeArray = std::vector<float, LatticeAllocator<float>>;

// The builds of the lattice update: AVX-512, AVX2, and one for any x86-64 processor. kWidest is
// the first of those the processor has; one it lacks falls back to the next.
enum class GridSweepBuild { kWidest, kAvx2, kBaseline };

struct Grid {
  int cellWidth = 16, cellHeight = 16;
  int cellsAcross = 64, cellsDown = 48;  // points run 0..cellsAcross by 0..cellsDown
  LatticeArray homeX, homeY, x, y, vx, vy;
  float gridPhaseSpiral = 0, gridPhaseFold = 0;  // degrees, advanced by the spiral and folded styles
  GridWindow window;                             // what the last DrawGrid covered
  // How far points lie from their rest positions, as of the last UpdateGrid (0 after ResetGrid): per
  // column the farthest any of its points is on either axis, and the farthest of all. Only those two
  // move points, so drawing can tell from these which part of a lattice far larger than the screen
  // cannot reach the screen.
  std::vector<float> columnReach;
  float maxOffset = 0;
  // Which blocks of the lattice are at rest, a flag per block of eight columns by sixteen rows,
  // with a ring of flags around them for the border points; kept by the operations here and by
  // MarkGridMoving. `across` and `down` are the counts the map was made for.
  struct RestMap {
    int across = -1, down = -1;
    std::vector<std::uint8_t> atRest;
    std::vector<std::uint16_t> stirredLanes;  // update scratch: per sweep step, which lanes moved
  } rest;
  // Which build of the update's sweep to use: the widest the processor has, or a narrower one (the
  // same values either way; tests pick each to check them all).
  GridSweepBuild sweepBuild = GridSweepBuild::kWidest;
  // Drawing scratch, kept so a frame allocates nothing: one polyline's points and vertex colours.
  std::vector<float> stripPoints;
  std::vector<std::uint8_t> stripColours;

  int Rows() const { return cellsDown + 1; }
  int Index(int column, int row) const { return column * (cellsDown + 1) + row; }
};

// Cell size from the grid-spacing setting (0..3 give 4, 8, 16, 32 pixels; anything else keeps the
// current size), point counts from the playfield size, then every point back to rest.
void ConfigureGrid(Grid& grid, int gridSpacing, int fieldWidth, int fieldHeight);

// Every point to its rest position with no velocity.
void ResetGrid(Grid& grid);

// One relaxation step of every interior point, swept in place: columns 1..cellsAcross-1 in the outer
// loop, rows 1..cellsDown-1 in the inner one, each point reading its left and upper neighbours as
// already moved in this pass and its right and lower ones as not yet moved. A block whose points
// all sit on their rest positions with no velocity (or one too small ever to move them), and whose
// neighbours on every side are at rest too, would come out of the step exactly as it went in, so
// it is passed over; the lattice after the step is the same, bit for bit, as with every point
// visited.
void UpdateGrid(Grid& grid);

// Tells the update that any point may have been moved behind its back: every block is visited
// again on the next step (and the blocks found at rest there are passed over from then on). Needed
// after writing x, y, vx or vy directly; ConfigureGrid, ResetGrid, KickPoint and the impulses keep
// the map themselves.
void MarkGridMoving(Grid& grid);

// Adds (dx, dy) to the velocity of point `index`: a component above 8 in size counts only a
// sixteenth, and a squared speed s above 160 is divided by s and multiplied by 128 (so a point never
// flies off faster than about 10 pixels a frame). An index outside the lattice is ignored.
void KickPoint(Grid& grid, int index, float dx, float dy);

// The impulses. Each takes the centre cell (x / cellWidth, y / cellHeight, truncated) and looks at
// the square of offsets -n..n around it, touching only points with 0 < column <= cellsAcross and
// 0 < row <= cellsDown; a centre that is not a finite number touches nothing.
//
// Every point within a disc of `radiusCells` cells (di^2 + dj^2 < n^2) gets a velocity change of
// `strength` toward (x, y), whatever its distance (away for a negative strength); a point exactly
// at (x, y) is left alone.
void PullGrid(Grid& grid, float x, float y, int radiusCells, float strength);
// Points whose rest position lies 1 to 50 pixels from (x, y), and that are less than 20 pixels out of
// place, are pushed away in proportion to the distance of their rest position.
void PushGrid(Grid& grid, float x, float y, int radiusCells, float strength);
// A small explosion: the 29 points within offsets -3..3 with di^2 + dj^2 < 10 are kicked outward by
// four times their offset from (x, y) (a sixteenth of that beyond 8, see KickPoint).
void ShockGrid(Grid& grid, int x, int y);

// Draws the lattice in one of the styles 0..20 (20, or any other number, draws nothing) with additive
// blending, and leaves scale (1, 1), alpha 1 and line width 2 behind. `panelMode` shows the top-left
// part of the lattice as a panel in the middle of the screen (the video settings preview); it moves
// the view's scroll offsets to (-screenWidth / 8, -screenHeight / 8) and leaves them there.
void DrawGrid(Game& game, int style, bool panelMode);

// The window DrawGrid covers: the whole lattice with the full-grid setting, else the visible part
// plus 4 cells; in panel mode the panel's part. Clamped to the lattice. Panel mode needs the scroll
// offsets it sets, so DrawGrid applies those before it asks.
GridWindow ComputeGridWindow(const Grid& grid, int fullGrid, int scrollX, int scrollY, int screenWidth,
                             int screenHeight, bool panelMode);

}  // namespace qv
