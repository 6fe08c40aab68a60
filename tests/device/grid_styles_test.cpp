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
#include "effects/particles.h"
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

// Pixels whose colour differs visibly between two pictures of the same size.
long VisiblyDifferent(const RgbaImage& a, const RgbaImage& b) {
  long differ = 0;
  for (std::size_t p = 0; p + 3 < a.pixels.size() && p + 3 < b.pixels.size(); p += 4) {
    int most = 0;
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a.pixels[p + c] - b.pixels[p + c]));
    differ += most > 48;
  }
  return differ;
}

class GridStylesOnScreen : public test::ScreenTest {
 protected:
  GridStylesOnScreen() : ScreenTest("grid_styles") {}

  // Draws the scene twice, with the device taking the shader-built primitives `allow` lets it take
  // and without, keeping the pictures as <name>_triangles and <name>_shaders: the two must look the
  // same, up to the rounding of a different processor, and show something.
  template <class Allow, class Draw>
  void ExpectSameBothWays(const std::string& name, Allow allow, Draw draw) {
    std::string names[2];
    for (int shaders = 0; shaders < 2; ++shaders) {
      allow(shaders == 1);
      ASSERT_TRUE(rig_->gfx.OpenDisplay({1024, 768, 32, 60, true}));
      names[shaders] = name + (shaders ? "_shaders" : "_triangles");
      Capture(names[shaders], draw);
    }
    allow(true);
    ASSERT_TRUE(rig_->gfx.OpenDisplay({1024, 768, 32, 60, true}));
    const RgbaImage &a = shots_[names[0]], &b = shots_[names[1]];
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    EXPECT_GT(test::LitPixels(b), 5000) << name << " drawn by shaders looks blank";
    const long differ = VisiblyDifferent(a, b);
    EXPECT_LT(differ, static_cast<long>(a.pixels.size() / 4 / 200)) << name << ": " << differ << " pixels differ";
  }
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
    ExpectSameBothWays(
        "lines_" + std::to_string(style), [&](bool runs) { rig_->backend.allowLineRuns = runs; },
        [&] {
          Bend(g.grid);
          DrawGrid(g, style, false);
        });
  }
}

// Where the driver can build image quads itself, bulk images and rectangles go to it as image copies;
// the picture must be the one the triangles Graphics builds give: the dotted and glowing grid styles,
// and sparks in the styles that draw their image, turned along their flight in one of them.
TEST_F(GridStylesOnScreen, ImagesBuiltByTheDriverLookLikeImagesBuiltAsTriangles) {
  OpenWindow(1024, 768);
  if (!Ready()) return;
  Game& g = game();
  std::printf("the driver %s image copies\n", rig_->backend.DrawsImageCopies() ? "draws" : "cannot draw");
  if (!rig_->backend.DrawsImageCopies()) GTEST_SKIP() << "this OpenGL driver cannot draw image copies";
  auto allow = [&](bool copies) {
    rig_->backend.allowImageCopies = copies;
    // The image set goes with the display it was loaded for.
    g.images.particle.reset();
  };
  auto particle = [&] {
    if (!g.images.particle) g.images.particle = rig_->gfx.LoadImage(std::string(QV_BUILD_DIR) + "/gfx/solid/particle.png");
    return g.images.particle != nullptr;
  };
  for (int style : {0, 2, 3}) {
    ExpectSameBothWays("copies_" + std::to_string(style), allow, [&] {
      ASSERT_TRUE(particle()) << "the sprites are built with the tests";
      Bend(g.grid);
      DrawGrid(g, style, false);
    });
  }
  g.view.fieldWidth = g.view.viewWidth = 1024;
  g.view.fieldHeight = g.view.viewHeight = 768;
  for (int style : {2, 3}) {
    ExpectSameBothWays("sparks_" + std::to_string(style), allow, [&] {
      ASSERT_TRUE(particle()) << "the sprites are built with the tests";
      g.settings.particleStyle = style;
      g.rng.Seed(5);
      InitParticles(g);
      for (int n = 0; n < 600; ++n)
        SpawnParticle(g, 100.0f + n % 30 * 28, 120.0f + n / 30 * 26, n % 4, 255, 120 + n % 100, 40, 1, 0);
      UpdateParticles(g, 0);
      DrawParticles(g);
    });
  }
}

// Where the driver can colour triangles itself, the folded style's triangles go to it as their corners;
// the picture must be the one the vertices Graphics builds give.
TEST_F(GridStylesOnScreen, TrianglesColouredByTheDriverLookLikeTrianglesSentAsVertices) {
  OpenWindow(1024, 768);
  if (!Ready()) return;
  Game& g = game();
  std::printf("the driver %s plain triangles\n", rig_->backend.DrawsPlainTriangles() ? "draws" : "cannot draw");
  if (!rig_->backend.DrawsPlainTriangles()) GTEST_SKIP() << "this OpenGL driver cannot draw plain triangles";
  ExpectSameBothWays(
      "triangles_18", [&](bool plain) { rig_->backend.allowPlainTriangles = plain; },
      [&] {
        Bend(g.grid);
        g.grid.gridPhaseFold = 40;  // the fold moves on with every drawing: the same one both ways
        DrawGrid(g, 18, false);
      });
}

}  // namespace
}  // namespace qv
