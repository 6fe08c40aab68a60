// The grid's twenty styles in a real OpenGL window: each is drawn over a bent lattice, the window is
// captured with ImageMagick's `import` into build/grid_styles/style_NN.png, and the picture must show
// something (style 20 must show nothing). tests/e2e/grid_styles.sh runs this under Xvfb; without a
// display, or without `import`, it skips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "effects/grid.h"
#include "screen_rig.h"

namespace qv {
namespace {

// The same dents, bulges and shocks for every style, and a few frames for them to ripple.
void Bend(Grid& grid) {
  ResetGrid(grid);
  PullGrid(grid, 300, 260, 12, 9);
  PullGrid(grid, 760, 520, 8, -5);
  PushGrid(grid, 520, 380, 6, 1);
  for (int n = 0; n < 12; ++n) ShockGrid(grid, 100 + 75 * n, 150 + 40 * (n % 5));
  PullGrid(grid, 200, 620, 20, 12);
  for (int f = 0; f < 8; ++f) UpdateGrid(grid);
}

class GridStylesOnScreen : public test::ScreenTest {
 protected:
  GridStylesOnScreen() : ScreenTest("grid_styles") {}
};

TEST_F(GridStylesOnScreen, EveryStyleDrawsAPictureAndStyleTwentyNone) {
  OpenWindow(1024, 768);
  if (!Ready()) return;
  Game& g = game();
  g.images.particle = rig_->gfx.LoadImage(std::string(QV_BUILD_DIR) + "/gfx/solid/particle.png");
  ASSERT_TRUE(g.images.particle) << "the sprites are built with the tests";

  for (int style = 0; style <= 20; ++style) {
    Bend(g.grid);
    char name[32];
    std::snprintf(name, sizeof name, "style_%02d", style);
    Capture(name, [&] { DrawGrid(g, style, false); });
    ASSERT_EQ(shots_.count(name), 1u) << name;
    const long lit = test::LitPixels(shots_[name]);
    if (style == 20) {
      EXPECT_EQ(lit, 0) << "style 20 draws nothing";
    } else {
      EXPECT_GT(lit, 5000) << "style " << style << " looks blank";
    }
  }
}

// Where the driver can build line quads itself (a vertex shader and instanced drawing), lines go to
// it as runs of points; the picture must be the one the triangles Graphics builds give, up to the
// rounding of a different processor: the line styles on a bent lattice are drawn both ways, and
// hardly a pixel may differ visibly.
TEST_F(GridStylesOnScreen, LinesBuiltByTheDriverLookLikeLinesBuiltAsTriangles) {
  OpenWindow(1024, 768);
  if (!Ready()) return;
  Game& g = game();
  std::printf("the driver %s line runs\n", rig_->backend.DrawsLineRuns() ? "draws" : "cannot draw");
  if (!rig_->backend.DrawsLineRuns()) GTEST_SKIP() << "this OpenGL driver cannot draw line runs";
  for (int style : {6, 8, 9, 10, 13, 19}) {
    char name[2][40];
    for (int runs = 0; runs < 2; ++runs) {
      rig_->backend.allowLineRuns = runs == 1;
      ASSERT_TRUE(rig_->gfx.OpenDisplay({1024, 768, 32, 60, true}));
      Bend(g.grid);
      std::snprintf(name[runs], sizeof name[runs], "lines_%02d_%s", style, runs ? "runs" : "triangles");
      Capture(name[runs], [&] { DrawGrid(g, style, false); });
    }
    const RgbaImage &a = shots_[name[0]], &b = shots_[name[1]];
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    long differ = 0;
    for (std::size_t p = 0; p + 3 < a.pixels.size(); p += 4) {
      int most = 0;
      for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a.pixels[p + c] - b.pixels[p + c]));
      differ += most > 48;
    }
    EXPECT_GT(test::LitPixels(b), 5000) << "style " << style << " drawn as runs looks blank";
    EXPECT_LT(differ, static_cast<long>(a.pixels.size() / 4 / 200)) << "style " << style << ": " << differ << " pixels differ";
  }
  rig_->backend.allowLineRuns = true;
}

}  // namespace
}  // namespace qv
