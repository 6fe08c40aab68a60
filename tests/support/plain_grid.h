// The spring grid's relaxation written as the rules read: the lattice's own column-major arrays,
// swept column by column, point by point, with a branch for every rule. The game's faster sweep must
// match it bit for bit (tests) and beat it (benchmark).
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "effects/grid.h"

namespace qv::test {

struct PlainGrid {
  int across = 0, down = 0;
  std::vector<float> homeX, homeY, x, y, vx, vy;
};

inline float PlainSign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

inline void PlainUpdateGrid(PlainGrid& g) {
  const std::size_t rows = static_cast<std::size_t>(g.down) + 1;
  float* const x = g.x.data();
  float* const y = g.y.data();
  float* const vx = g.vx.data();
  float* const vy = g.vy.data();
  const float* const homeX = g.homeX.data();
  const float* const homeY = g.homeY.data();
  for (int i = 1; i <= g.across - 1; ++i) {
    for (int j = 1; j <= g.down - 1; ++j) {
      const std::size_t k = static_cast<std::size_t>(i) * rows + static_cast<std::size_t>(j);
      const float targetX = (x[k - rows] + x[k - 1] + x[k + 1] + x[k + rows]) / 4;
      const float targetY = (y[k - rows] + y[k - 1] + y[k + 1] + y[k + rows]) / 4;
      if (std::fabs(targetX - x[k]) > 2) vx[k] += PlainSign(targetX - x[k]);
      if (std::fabs(targetY - y[k]) > 2) vy[k] += PlainSign(targetY - y[k]);
      if (std::fabs(homeX[k] - x[k]) <= 1) {
        x[k] = homeX[k];
      } else {
        x[k] += PlainSign(homeX[k] - x[k]);
        vx[k] += PlainSign(homeX[k] - x[k]) / 2;
      }
      if (std::fabs(homeY[k] - y[k]) <= 1) {
        y[k] = homeY[k];
      } else {
        y[k] += PlainSign(homeY[k] - y[k]);
        vy[k] += PlainSign(homeY[k] - y[k]) / 2;
      }
      vx[k] *= 0.899f;
      vy[k] *= 0.899f;
      x[k] += vx[k];
      y[k] += vy[k];
    }
  }
}

inline PlainGrid PlainCopy(const Grid& grid) {
  auto copy = [](const LatticeArray& a) { return std::vector<float>(a.begin(), a.end()); };
  return {grid.cellsAcross, grid.cellsDown, copy(grid.homeX), copy(grid.homeY), copy(grid.x), copy(grid.y),
          copy(grid.vx), copy(grid.vy)};
}

}  // namespace qv::test
