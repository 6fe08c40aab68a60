// The drawing layer's rules: the transform order, clamping of colour and alpha, what draws nothing,
// and batching (a draw call only when the state forces one).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "platform/degmath.h"
#include "platform/headless/headless_graphics.h"
#include "support/device_capture.h"

namespace qv {
namespace {

using test::CapturingBackend;
using test::ExpandRuns;
using test::SameCorner;

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gfx.OpenDisplay({1024, 768, 32, 60, true}));
    gfx.SetRecorder(&records);
  }
  HeadlessGraphicsBackend backend;
  Graphics gfx{backend};
  std::vector<DrawRecord> records;
};

TEST_F(GraphicsTest, OffsetsAreScaledThenRotatedThenMovedByAnchorAndOrigin) {
  gfx.SetOrigin(100, 50);
  gfx.SetScale(2, 3);
  gfx.SetRotation(90);
  gfx.Line(10, 20, 14, 20);  // offset (4, 0) -> scaled (8, 0) -> rotated 90 degrees (0, 8)
  ASSERT_EQ(records.size(), 1u);
  const std::vector<float>& p = records[0].points;
  EXPECT_FLOAT_EQ(p[0], 110);
  EXPECT_FLOAT_EQ(p[1], 70);
  EXPECT_NEAR(p[2], 110, 1e-4);
  EXPECT_NEAR(p[3], 78, 1e-4);
}

TEST_F(GraphicsTest, ScaleAppliesPerAxisBeforeRotation) {
  gfx.SetScale(2, 3);
  gfx.SetRotation(90);
  gfx.Rect(0, 0, 1, 1);  // corner (1, 1): scaled (2, 3), rotated (-3, 2)
  const std::vector<float>& p = records.at(0).points;
  EXPECT_NEAR(p[4], -3, 1e-4);
  EXPECT_NEAR(p[5], 2, 1e-4);
}

TEST_F(GraphicsTest, PolygonPointsAreOffsetsFromTheOrigin) {
  gfx.SetOrigin(200, 100);
  gfx.SetScale(0.5f, 0.5f);
  const float tri[] = {0, -10, 8, 6, -8, 6};
  gfx.Poly(tri, 3);
  const std::vector<float>& p = records.at(0).points;
  EXPECT_FLOAT_EQ(p[0], 200);
  EXPECT_FLOAT_EQ(p[1], 95);
  EXPECT_FLOAT_EQ(p[2], 204);
  EXPECT_FLOAT_EQ(p[3], 103);
}

TEST_F(GraphicsTest, ColourAndAlphaAreClamped) {
  struct Case {
    int r, g, b;
    float alpha;
    int er, eg, eb;
    float ealpha;
  };
  const Case cases[] = {
      {300, -5, 128, 1.5f, 255, 0, 128, 1.0f},
      {0, 255, 256, -0.25f, 0, 255, 255, 0.0f},
      {12, 34, 56, 0.5f, 12, 34, 56, 0.5f},
  };
  for (const Case& c : cases) {
    gfx.SetColor(c.r, c.g, c.b);
    gfx.SetAlpha(c.alpha);
    int r, g, b;
    gfx.GetColor(r, g, b);
    EXPECT_EQ(r, c.er);
    EXPECT_EQ(g, c.eg);
    EXPECT_EQ(b, c.eb);
    EXPECT_FLOAT_EQ(gfx.Alpha(), c.ealpha);
  }
}

TEST_F(GraphicsTest, NegativeAlphaDrawsNothingWhenBlendingButSolidIgnoresAlpha) {
  gfx.SetAlpha(-0.3f);
  for (int blend : {kAlphaBlend, kAddBlend}) {
    gfx.SetBlend(blend);
    gfx.Rect(0, 0, 10, 10);
    gfx.Line(0, 0, 5, 5);
  }
  EXPECT_TRUE(records.empty());
  gfx.SetBlend(kSolidBlend);
  gfx.Rect(0, 0, 10, 10);
  EXPECT_EQ(records.size(), 1u);
}

TEST_F(GraphicsTest, AZeroLengthLineStillDrawsItsPoint) {
  backend.keepBatches = true;
  gfx.Line(5, 5, 5, 5);
  gfx.Flush();
  ASSERT_EQ(backend.batches().size(), 1u);
  EXPECT_EQ(backend.batches()[0].indexCount, 6);
}

TEST_F(GraphicsTest, OneDrawCallPerRunOfTheSameState) {
  gfx.SetRecorder(nullptr);
  gfx.SetBlend(kAddBlend);
  for (int i = 0; i < 2000; ++i) {
    gfx.SetColor(i % 255, 10, 10);
    gfx.SetLineWidth(1 + (i % 3));  // line width is geometry, not state
    gfx.Line(0, 0, 100, i % 700);
    gfx.Rect(i % 1000, 5, 2, 2);
    gfx.Oval(5, i % 700, 8, 8);
  }
  gfx.Flip(true);
  EXPECT_EQ(gfx.DrawCallsLastFrame(), 1);

  for (int i = 0; i < 10; ++i) {
    gfx.SetBlend(i % 2 ? kAlphaBlend : kAddBlend);
    gfx.Rect(0, 0, 1, 1);
  }
  gfx.Flip(true);
  EXPECT_EQ(gfx.DrawCallsLastFrame(), 10);
}

TEST_F(GraphicsTest, ImagesAreCentredOnTheirHandleAndSplitIntoCells) {
  RgbaImage strip;
  strip.width = 24;
  strip.height = 8;
  strip.pixels.assign(24 * 8 * 4, 0);
  for (int x = 8; x < 16; ++x) strip.pixels[(3 * 24 + x) * 4 + 3] = 200;  // frame 1, row 3
  ImageHandle image = gfx.ImageFromPixels(strip, 8, 8, 3);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->frames, 3);
  EXPECT_EQ(gfx.ReadPixel(image, 2, 3, 1) >> 24, 200u);
  EXPECT_EQ(gfx.ReadPixel(image, 2, 3, 0), 0u);
  EXPECT_EQ(gfx.ReadPixel(image, 8, 0, 0), 0u) << "outside the frame reads 0";

  gfx.DrawImage(image, 50, 60, 2);
  gfx.DrawImage(image, 50, 60, 3);  // no such frame
  gfx.DrawImage(nullptr, 50, 60, 0);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].kind, DrawRecord::kImage);
  EXPECT_EQ(records[0].frame, 2);
}

bool SameBits(const Vertex& a, const Vertex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Long strips go through a faster path than short ones. Every inner segment of a long strip must be
// exactly the middle segment of the three-segment strip around it (and the end segments the ends of
// the short strips at either end): same corners to the bit, same colours, same two triangles.
TEST(LineStripTest, ALongStripHasTheVerticesOfItsShortPieces) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> coord(-40, 1100);
  for (int points : {5, 9, 23}) {
    for (bool coloured : {false, true}) {
      std::vector<float> xy;
      std::vector<std::uint8_t> rgb;
      for (int p = 0; p < points; ++p) {
        const bool repeat = p > 0 && p % 6 == 0;  // some segments of zero length
        xy.push_back(repeat ? xy[xy.size() - 2] : coord(rng));
        xy.push_back(repeat ? xy[xy.size() - 2] : coord(rng));
        for (int c = 0; c < 3; ++c) rgb.push_back(static_cast<std::uint8_t>(rng() & 255));
      }
      const std::uint8_t* colours = coloured ? rgb.data() : nullptr;
      auto draw = [&](int from, int count) {
        CapturingBackend backend;
        Graphics gfx(backend);
        gfx.OpenDisplay({1024, 768, 32, 60, true});
        gfx.SetBlend(kAddBlend);
        gfx.SetColor(200, 100, 50);
        gfx.SetAlpha(0.75f);
        gfx.SetLineWidth(2.5f);
        gfx.LineStrip(xy.data() + 2 * from, count, colours ? colours + 3 * from : nullptr);
        gfx.Flip(true);
        return backend;
      };
      const CapturingBackend whole = draw(0, points);
      const int segments = points - 1;
      ASSERT_EQ(whole.vertices.size(), 4u * segments);
      ASSERT_EQ(whole.indices.size(), 6u * segments);
      for (int k = 0; k < segments; ++k) {
        const int from = std::max(k - 1, 0), to = std::min(k + 2, points - 1);
        const CapturingBackend piece = draw(from, to - from + 1);
        const int at = k - from;
        for (int corner = 0; corner < 4; ++corner)
          EXPECT_TRUE(SameBits(whole.vertices[4 * k + corner], piece.vertices[4 * at + corner]))
              << points << " points, coloured " << coloured << ", segment " << k << ", corner " << corner;
        const std::uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
        for (int n = 0; n < 6; ++n) EXPECT_EQ(whole.indices[6 * k + n], 4u * k + quad[n]) << "segment " << k;
      }
    }
  }
}

// Many lines in one call go through a faster path than Line; under any transform and line width
// they must give the device the same vertices, to the bit, and the same triangles, and leave the
// colour as it was.
TEST(LinesTest, ManyLinesAtOnceAreExactlyTheLinesOneByOne) {
  struct Case {
    float scale, rotation, originX, lineWidth;
    int count;
  };
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> coord(-30, 1050);
  for (const Case& c : {Case{2, 0, 0, 1, 9}, Case{2, 0, 0, 2, 4}, Case{0.5f, 33, 12.5f, 0.25f, 7},
                        Case{1, 0, 0, 16, 3}, Case{2, 0, -4, 1, 1000},
                        Case{1, 10, 2, 1, Graphics::kCachedBatchVertices / 4 + 9}}) {
    std::vector<float> xy;
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < c.count; ++i) {
      const float x = coord(rng), y = coord(rng);
      const bool dot = i % 5 == 2;  // some of zero length
      for (float v : {x, y, dot ? x : x + coord(rng) / 40, dot ? y : y - coord(rng) / 40}) xy.push_back(v);
      for (int k = 0; k < 3; ++k) rgb.push_back(static_cast<std::uint8_t>(rng() & 255));
    }
    auto draw = [&](bool together, bool lineRuns) {
      CapturingBackend backend(lineRuns);
      Graphics gfx(backend);
      gfx.OpenDisplay({1024, 768, 32, 60, true});
      gfx.SetBlend(kAddBlend);
      gfx.SetAlpha(0.8f);
      gfx.SetScale(c.scale, c.scale);
      gfx.SetRotation(c.rotation);
      gfx.SetOrigin(c.originX, 3);
      gfx.SetLineWidth(c.lineWidth);
      gfx.SetColor(1, 2, 3);
      if (together) {
        gfx.Lines(xy.data(), rgb.data(), c.count);
        int r, g, b;
        gfx.GetColor(r, g, b);
        EXPECT_EQ(r * 65536 + g * 256 + b, 1 * 65536 + 2 * 256 + 3);
      } else {
        for (int i = 0; i < c.count; ++i) {
          gfx.SetColor(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
          gfx.Line(xy[4 * i], xy[4 * i + 1], xy[4 * i + 2], xy[4 * i + 3]);
        }
      }
      gfx.Flip(true);
      return backend;
    };
    const CapturingBackend together = draw(true, false), apart = draw(false, false);
    ASSERT_EQ(together.vertices.size(), 4u * c.count);
    ASSERT_EQ(apart.vertices.size(), together.vertices.size());
    for (std::size_t k = 0; k < apart.vertices.size(); ++k)
      EXPECT_TRUE(SameBits(together.vertices[k], apart.vertices[k])) << c.count << " lines, vertex " << k;
    EXPECT_EQ(together.indices, apart.indices);
    // On a device that takes line runs, the quads it builds from them are those same corners.
    const CapturingBackend runs = draw(true, true);
    ASSERT_EQ(runs.runs.size(), 2u * c.count);
    const std::vector<Vertex> built = ExpandRuns(runs.runs);
    ASSERT_EQ(built.size(), apart.vertices.size());
    for (std::size_t k = 0; k < built.size(); ++k)
      ASSERT_TRUE(SameCorner(built[k], apart.vertices[k])) << c.count << " lines, corner " << k;
  }
}

TEST_F(GraphicsTest, UntexturedDrawsBetweenImagesDoNotBreakTheBatch) {
  RgbaImage pixels;
  pixels.width = pixels.height = 4;
  pixels.pixels.assign(64, 255);
  ImageHandle image = gfx.ImageFromPixels(pixels, 4, 4, 1);
  gfx.SetRecorder(nullptr);
  gfx.SetBlend(kAddBlend);
  for (int i = 0; i < 100; ++i) {
    gfx.DrawImage(image, i, i, 0);
    gfx.Rect(i, 0, 2, 2);
  }
  gfx.Flip(true);
  EXPECT_EQ(gfx.DrawCallsLastFrame(), 1);
}

TEST_F(GraphicsTest, ASortedRunGroupsPrimitivesByState) {
  RgbaImage pixels;
  pixels.width = pixels.height = 4;
  pixels.pixels.assign(64, 255);
  ImageHandle image = gfx.ImageFromPixels(pixels, 4, 4, 1);
  gfx.Flip(true);
  backend.keepBatches = true;
  gfx.SetRecorder(nullptr);
  gfx.BeginSortedRun();
  for (int i = 0; i < 300; ++i) {  // a halo then an image, enemy after enemy
    gfx.SetBlend(kAlphaBlend);
    const float tri[] = {0, -10, 8, 6, -8, 6};
    gfx.SetOrigin(static_cast<float>(i), 10);
    gfx.Poly(tri, 3);
    gfx.SetOrigin(0, 0);
    gfx.SetBlend(kAddBlend);
    gfx.DrawImage(image, static_cast<float>(i), 10, 0);
  }
  gfx.EndSortedRun();
  gfx.Flush();
  ASSERT_EQ(backend.batches().size(), 2u);
  EXPECT_EQ(backend.batches()[0].state.blend, kAlphaBlend);
  EXPECT_EQ(backend.batches()[0].indexCount, 300 * 3);
  EXPECT_EQ(backend.batches()[1].state.blend, kAddBlend);
  EXPECT_EQ(backend.batches()[1].indexCount, 300 * 6);
  // Outside a run, call order rules again.
  gfx.SetBlend(kAlphaBlend);
  gfx.Rect(0, 0, 1, 1);
  gfx.SetBlend(kAddBlend);
  gfx.Rect(0, 0, 1, 1);
  gfx.Flip(true);
  EXPECT_EQ(gfx.DrawCallsLastFrame(), 4);
}

// A device that builds line quads itself gets runs of points instead of triangles; what it builds from
// them must be, corner for corner, what Graphics would have built: for strips of every length, with
// and without vertex colours, thin and wide, and for many lines at once under a transform.
TEST(LineRunsTest, ADeviceBuildsTheQuadsGraphicsWouldHaveBuilt) {
  struct Case {
    float lineWidth, scale, rotation;
  };
  std::mt19937 rng(13);
  std::uniform_real_distribution<float> coord(-40, 1100);
  for (const Case& c : {Case{1, 1, 0}, Case{0.25f, 2, 30}, Case{2.5f, 0.5f, -75}, Case{16, 1, 0}}) {
    std::vector<float> xy, lines;
    std::vector<std::uint8_t> rgb;
    for (int p = 0; p < 40; ++p) {
      const bool repeat = p > 0 && p % 7 == 0;  // some segments of zero length
      xy.push_back(repeat ? xy[xy.size() - 2] : coord(rng));
      xy.push_back(repeat ? xy[xy.size() - 2] : coord(rng));
      for (int k = 0; k < 3; ++k) rgb.push_back(static_cast<std::uint8_t>(rng() & 255));
    }
    for (int i = 0; i < 4 * 13; ++i) lines.push_back(coord(rng));
    auto draw = [&](bool runs) {
      CapturingBackend backend(runs);
      backend.keepBatches = true;
      Graphics gfx(backend);
      gfx.OpenDisplay({1024, 768, 32, 60, true});
      gfx.SetBlend(kAddBlend);
      gfx.SetColor(200, 100, 50);
      gfx.SetAlpha(0.75f);
      gfx.SetLineWidth(c.lineWidth);
      for (int points : {2, 3, 5, 17}) gfx.LineStrip(xy.data(), points);
      gfx.LineStrip(xy.data() + 6, 30, rgb.data() + 9);
      gfx.SetScale(c.scale, c.scale);
      gfx.SetRotation(c.rotation);
      gfx.SetOrigin(7, -3);
      gfx.Lines(lines.data(), rgb.data(), 13);
      gfx.Flip(true);
      return backend;
    };
    const CapturingBackend triangles = draw(false), runs = draw(true);
    EXPECT_TRUE(runs.vertices.empty());
    EXPECT_EQ(runs.batches().size(), 1u) << "all in one draw call";
    const std::vector<Vertex> built = ExpandRuns(runs.runs);
    ASSERT_EQ(built.size(), triangles.vertices.size()) << "line width " << c.lineWidth;
    for (std::size_t k = 0; k < built.size(); ++k)
      EXPECT_TRUE(SameCorner(built[k], triangles.vertices[k])) << "line width " << c.lineWidth << ", corner " << k;
  }
}

// Lines and triangles take turns in one batch state: the order of drawing is kept (a run never jumps
// ahead of the triangles before it) at the cost of a draw call per change; a sorted run keeps its
// lines as triangles so it still groups by state.
TEST(LineRunsTest, RunsAndTrianglesKeepTheirOrder) {
  CapturingBackend backend(true);
  backend.keepBatches = true;
  Graphics gfx(backend);
  gfx.OpenDisplay({1024, 768, 32, 60, true});
  gfx.SetBlend(kAddBlend);
  const float strip[6] = {10, 10, 50, 10, 50, 60};
  gfx.LineStrip(strip, 3);
  gfx.LineStrip(strip, 2);
  gfx.Rect(5, 5, 10, 10);
  gfx.LineStrip(strip, 3);
  gfx.BeginSortedRun();
  gfx.LineStrip(strip, 3);
  gfx.EndSortedRun();
  gfx.Flush();
  const auto& b = backend.batches();
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[0].linePointCount, 5);
  EXPECT_EQ(b[1].indexCount, 6);
  EXPECT_EQ(b[2].linePointCount, 3);
  EXPECT_EQ(b[3].indexCount, 12);
  EXPECT_EQ(b[3].linePointCount, 0);
}

// A rotation set along a direction turns an image exactly as the angle AtanDeg(dy / dx) does (to
// float rounding), in every quadrant, on the axes and for steep and shallow lines; no direction, or
// one that is not a number, leaves the image unrotated; and the angle can still be read back.
TEST(RotationAlongTest, TurnsImagesAsTheAngleOfTheDirectionDoes) {
  struct Case {
    float dx, dy;
    float degrees;  // what Rotation() reads back
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  RgbaImage pixels;
  pixels.width = 8;
  pixels.height = 4;
  pixels.pixels.assign(8 * 4 * 4, 255);
  for (const Case& c : {Case{3, 4, 53.130102f}, Case{-3, 4, -53.130102f}, Case{-3, -4, 53.130102f},
                        Case{3, -4, -53.130102f}, Case{5, 0, 0}, Case{-5, 0, 0}, Case{0, 2, 90},
                        Case{0, -2, -90}, Case{0.001f, 40, 89.998568f}, Case{40, 0.001f, 0.0014324f},
                        Case{0, 0, 0}, Case{nan, 1, 0}}) {
    auto corners = [&](bool along) {
      CapturingBackend backend;
      Graphics gfx(backend);
      gfx.OpenDisplay({1024, 768, 32, 60, true});
      const ImageHandle image = gfx.ImageFromPixels(pixels, 8, 4, 1);
      gfx.SetScale(3, 1.5f);
      if (along) {
        gfx.SetRotationAlong(c.dx, c.dy);
        EXPECT_NEAR(gfx.Rotation(), c.degrees, 1e-3) << c.dx << ", " << c.dy;
      } else {
        const bool none = !(c.dx == c.dx) || (c.dx == 0 && c.dy == 0);
        gfx.SetRotation(none ? 0.0f : AtanDeg(static_cast<double>(c.dy) / c.dx));
      }
      gfx.DrawImage(image, 100, 200);
      gfx.Flip(true);
      return backend.vertices;
    };
    const std::vector<Vertex> along = corners(true), angle = corners(false);
    ASSERT_EQ(along.size(), 4u);
    ASSERT_EQ(angle.size(), 4u);
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(along[k].x, angle[k].x, 1e-4) << c.dx << ", " << c.dy << " corner " << k;
      EXPECT_NEAR(along[k].y, angle[k].y, 1e-4) << c.dx << ", " << c.dy << " corner " << k;
    }
  }
}

// What one frame sends the device and what it records, for the tests of the bulk calls: drawn by
// `draw(gfx, image)` on a fresh display, with a white image of the given size made first. With
// `copies` the device takes image copies, and its vertices are the quads it builds from them.
struct CapturedFrame {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<TextureId> textures;
  std::vector<DrawRecord> records;
  int drawCalls = 0;
};

template <typename Draw>
CapturedFrame CaptureFrame(int imageWidth, int imageHeight, bool recording, Draw draw, bool copies = false,
                           bool plainTriangles = false) {
  RgbaImage pixels;
  pixels.width = imageWidth;
  pixels.height = imageHeight;
  pixels.pixels.assign(static_cast<std::size_t>(imageWidth) * imageHeight * 4, 255);
  CapturingBackend backend(false, copies, plainTriangles);
  Graphics gfx(backend);
  gfx.OpenDisplay({1024, 768, 32, 60, true});
  const ImageHandle image = gfx.ImageFromPixels(pixels, imageWidth, imageHeight, 1);
  CapturedFrame frame;
  if (recording) gfx.SetRecorder(&frame.records);
  draw(gfx, image);
  gfx.Flip(true);
  frame.vertices = backend.vertices;
  frame.indices = backend.indices;
  frame.textures = backend.textures;
  frame.drawCalls = gfx.DrawCallsLastFrame();
  return frame;
}

// The same bytes to the device, and the same records.
void ExpectSameFrame(const CapturedFrame& together, const CapturedFrame& apart) {
  ASSERT_EQ(together.vertices.size(), apart.vertices.size());
  EXPECT_EQ(0, std::memcmp(together.vertices.data(), apart.vertices.data(), sizeof(Vertex) * apart.vertices.size()));
  EXPECT_EQ(together.indices, apart.indices);
  EXPECT_EQ(together.textures, apart.textures);
  ASSERT_EQ(together.records.size(), apart.records.size());
  for (std::size_t i = 0; i < together.records.size(); ++i) {
    EXPECT_EQ(together.records[i].points, apart.records[i].points) << i;
    EXPECT_EQ(together.records[i].r, apart.records[i].r) << i;
  }
}

// Many copies of an image in one call give the device the same vertices and indices, bit for bit,
// as SetColor, SetAlpha, the turn, SetScale and DrawImage for each in turn: turned, stretched,
// unrotated, faded, clamped and left out for want of alpha, with the origin in force, after other
// drawing in the same batch and with the image's texture switching in, and before more drawing and
// more copies in another blend; the colour, alpha, rotation and scale are left as they were, and a
// recorder sees every copy drawn. On a device that builds the quads from image copies, the quads it
// builds are those same vertices, and the drawing around the copies keeps its order.
TEST(DrawImagesTest, DrawsWhatDrawingEachImageInTurnDraws) {
  const float turns[][2] = {{3, 4}, {-1, 2}, {0, 0}, {5, -0.25f}};
  // Faint, full, none (not drawn), beyond full and below none (clamped as SetAlpha clamps).
  const float alphas[] = {0.3f, 1, 0, 1.7f, -0.5f};
  // Nine copies, or so many that they go to the device in several batches.
  for (const int count : {9, 2 * Graphics::kCachedBatchCopies + 9}) {
    std::vector<ImagePlacement> placements;
    for (int n = 0; n < count; ++n) {
      const int i = n % 9;
      ImagePlacement p{};
      p.x = 10.5f * i - 3 + static_cast<float>(n / 9);
      p.y = 700 - 33.25f * i;
      Graphics::TurnAlong(turns[n % 4][0], turns[n % 4][1], p.cosR, p.sinR);
      p.scaleX = 0.4f * i;
      p.scaleY = i % 2 ? 1.2f : 0.5f;
      p.alpha = alphas[n % 5];
      p.rgb[0] = static_cast<std::uint8_t>(30 * i);
      p.rgb[1] = static_cast<std::uint8_t>(255 - 20 * i);
      p.rgb[2] = 77;
      placements.push_back(p);
    }
    auto eachInTurn = [&](Graphics& gfx, const ImageHandle& image, std::size_t howMany) {
      for (std::size_t i = 0; i < howMany; ++i) {
        const ImagePlacement& p = placements[i];
        gfx.SetColor(p.rgb[0], p.rgb[1], p.rgb[2]);
        gfx.SetAlpha(p.alpha);
        gfx.SetRotationAlong(turns[i % 4][0], turns[i % 4][1]);
        gfx.SetScale(p.scaleX, p.scaleY);
        gfx.DrawImage(image, p.x, p.y);
      }
    };
    for (const auto& [recording, copies] : {std::pair{false, false}, {true, false}, {false, true}}) {
      int r = 0, g = 0, b = 0;
      float alpha = 0, rotation = 0, sx = 0, sy = 0;
      auto draw = [&](bool together) {
        return CaptureFrame(16, 8, recording, [&](Graphics& gfx, const ImageHandle& image) {
          gfx.SetOrigin(7, -5);
          gfx.SetBlend(kAddBlend);
          gfx.SetAlpha(0.25f);
          gfx.SetColor(1, 2, 3);
          gfx.SetRotation(30);
          gfx.SetScale(2, 3);
          gfx.Line(0, 0, 50, 60);
          if (together) {
            gfx.DrawImages(image, 0, placements.data(), static_cast<int>(placements.size()));
            gfx.GetColor(r, g, b);
            alpha = gfx.Alpha();
            rotation = gfx.Rotation();
            gfx.GetScale(sx, sy);
          } else {
            eachInTurn(gfx, image, placements.size());
            gfx.SetColor(1, 2, 3);
            gfx.SetAlpha(0.25f);
            gfx.SetRotation(30);
            gfx.SetScale(2, 3);
          }
          gfx.Line(5, 5, 9, 9);
          gfx.SetBlend(kAlphaBlend);
          if (together) {
            gfx.DrawImages(image, 0, placements.data(), 4);
          } else {
            eachInTurn(gfx, image, 4);
          }
        }, copies);
      };
      const CapturedFrame together = draw(true), apart = draw(false);
      // Copies n with n % 5 of 2 (nothing) or 4 (below nothing) have no alpha: three of the first
      // nine, and one of the first four.
      const std::size_t none = (placements.size() + 2) / 5 + placements.size() / 5;
      EXPECT_EQ(together.vertices.size(), 8 + 4 * (placements.size() - none) + 4 * 3);
      EXPECT_EQ(together.records.size(), recording ? 2 + placements.size() - none + 3 : 0u);
      ExpectSameFrame(together, apart);
      EXPECT_EQ(std::tie(r, g, b), std::make_tuple(1, 2, 3));
      EXPECT_EQ(alpha, 0.25f);
      EXPECT_FLOAT_EQ(rotation, 30);
      EXPECT_EQ(std::tie(sx, sy), std::make_tuple(2.0f, 3.0f));
    }
  }
}

// Many rectangles in one call give the device what Rect for each gives, bit for bit, with the
// origin, rotation, scale, colour and alpha in force and after an image in the same frame; a
// recorder sees every one; nothing is drawn with no alpha. On a device that builds quads from image
// copies, the quads it builds are those same vertices, with the same texture: the image's, or the
// plain white one after a copy of the screen, which has no white block.
TEST(RectsTest, DrawsWhatDrawingEachRectangleInTurnDraws) {
  const float few[] = {0, 0, 10.25f, -3, 1023, 767, -50.5f, 20, 300, 300.75f};
  std::vector<float> many;  // enough to go to the device in several batches
  for (int i = 0; i < 2 * Graphics::kCachedBatchCopies + 3; ++i) {
    many.push_back(few[2 * (i % 5)] + static_cast<float>(i / 5) * 0.5f);
    many.push_back(few[2 * (i % 5) + 1] - static_cast<float>(i / 5) * 0.25f);
  }
  for (const auto& [xy, count] : {std::pair{few, 5}, {many.data(), static_cast<int>(many.size() / 2)}}) {
    for (const auto& [recording, copies] : {std::pair{false, false}, {true, false}, {false, true}}) {
      for (const auto& [alpha, afterScreenCopy] : {std::pair{0.6f, false}, {0.0f, false}, {0.6f, true}}) {
        auto draw = [&](bool together) {
          return CaptureFrame(4, 4, recording, [&](Graphics& gfx, const ImageHandle& image) {
            if (afterScreenCopy) {
              const ImageHandle shot = gfx.CreateImage(8, 8);
              gfx.GrabImage(shot, 0, 0);
              gfx.DrawImage(shot, 5, 5);
            } else {
              gfx.DrawImage(image, 5, 5);
            }
            gfx.SetOrigin(-7, 9);
            gfx.SetRotation(20);
            gfx.SetScale(1.5f, 0.5f);
            gfx.SetColor(200, 100, 50);
            gfx.SetBlend(kAddBlend);
            gfx.SetAlpha(alpha);
            if (together) {
              gfx.Rects(xy, count, 3, 2);
            } else {
              for (int i = 0; i < count; ++i) gfx.Rect(xy[2 * i], xy[2 * i + 1], 3, 2);
            }
          }, copies);
        };
        const CapturedFrame together = draw(true), apart = draw(false);
        EXPECT_EQ(together.vertices.size(), alpha > 0 ? 4u + 4u * count : 4u);
        ExpectSameFrame(together, apart);
      }
    }
  }
}

// Triangles handed over together give the device what Triangle for each gives, bit for bit, first
// in the frame, after an image or after a lone triangle (so the batch's vertices and indices start
// at different offsets), a few or so many that they go to the device in several batches, in one call
// or in pieces of odd sizes that leave batches part full; a recorder sees every one.
TEST(TrianglesTest, DrawTheSameAsDrawingEachTriangleInTurn) {
  const std::uint8_t rgb[9] = {10, 20, 30, 40, 50, 60, 70, 80, 90};
  enum Before { kNothing, kImage, kTriangle };
  for (const int count : {6, 2 * Graphics::kShapesPerRun + 5}) {
    std::vector<float> xy(6 * static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n)
      for (int c = 0; c < 6; ++c) xy[6 * n + c] = 13.5f * static_cast<float>(n % 1000) + 7.25f * c - 20 + n / 1000;
    for (const auto& [piece, before, recording] :
         {std::tuple{count, kImage, false}, {count, kImage, true}, {253, kImage, false}, {253, kImage, true},
          {count, kNothing, false}, {count, kTriangle, false}, {253, kTriangle, false}, {7, kNothing, false}}) {
      const std::size_t extra = before == kImage ? 4 : before == kTriangle ? 3 : 0;
      auto draw = [&](bool together) {
        return CaptureFrame(4, 4, recording, [&](Graphics& gfx, const ImageHandle& image) {
          if (before == kImage) gfx.DrawImage(image, 5, 5);
          if (before == kTriangle) gfx.Triangle(xy.data() + 6, rgb);
          if (together) {
            for (int first = 0; first < count; first += piece)
              gfx.Triangles(xy.data() + 6 * first, std::min(piece, count - first), rgb);
            return;
          }
          for (int n = 0; n < count; ++n) gfx.Triangle(xy.data() + 6 * n, rgb);
        });
      };
      const CapturedFrame together = draw(true), apart = draw(false);
      EXPECT_EQ(together.vertices.size(), extra + 3u * count);
      EXPECT_EQ(together.records.size(), recording ? count + 1u : 0u);
      ExpectSameFrame(together, apart);
    }
  }
}

// On a device that colours triangles itself, Triangles sends their corners alone, and the device
// builds the same corners in the same colours, in the same place among what is drawn before and
// after them, as Triangle for each gives any device. They go in as few batches as their number allows
// (a lone Triangle and a change of colours each start another), and a recorder still sees every one.
TEST(TrianglesTest, ADeviceThatColoursThemGetsTheSameCorners) {
  const std::uint8_t rgb[9] = {10, 20, 30, 40, 50, 60, 70, 80, 90}, other[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  constexpr int kMany = 2 * Graphics::kCachedBatchTriangles + 5;
  for (const int count : {6, kMany}) {
    std::vector<float> xy(6 * static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n)
      for (int c = 0; c < 6; ++c) xy[6 * n + c] = 13.5f * static_cast<float>(n % 1000) - 3.25f * c + n / 1000;
    for (const bool recording : {false, true}) {
      auto draw = [&](bool plain) {
        return CaptureFrame(4, 4, recording, [&](Graphics& gfx, const ImageHandle& image) {
          gfx.DrawImage(image, 5, 5);
          gfx.SetBlend(kAddBlend);
          if (plain) {
            for (int first = 0; first < count; first += 253) gfx.Triangles(xy.data() + 6 * first, std::min(253, count - first), rgb);
          } else {
            for (int n = 0; n < count; ++n) gfx.Triangle(xy.data() + 6 * n, rgb);
          }
          gfx.Triangle(xy.data(), other);
          if (plain) {
            gfx.Triangles(xy.data() + 6, 3, other);
          } else {
            for (int n = 1; n < 4; ++n) gfx.Triangle(xy.data() + 6 * n, other);
          }
          gfx.Line(0, 0, 30, 40);
        }, false, plain);
      };
      const CapturedFrame plain = draw(true), vertices = draw(false);
      ASSERT_EQ(plain.vertices.size(), vertices.vertices.size());
      for (std::size_t k = 0; k < plain.vertices.size(); ++k)
        ASSERT_TRUE(SameCorner(plain.vertices[k], vertices.vertices[k])) << "corner " << k;
      EXPECT_EQ(plain.indices, vertices.indices);
      EXPECT_EQ(plain.textures, vertices.textures);
      EXPECT_EQ(plain.records.size(), recording ? count + 6u : 0u);
      // The image, the triangles, the lone one, the other three, the line.
      const int batches = (count + Graphics::kCachedBatchTriangles - 1) / Graphics::kCachedBatchTriangles;
      if (!recording) {
        EXPECT_EQ(plain.drawCalls, 1 + batches + 1 + 1 + 1);
      }
    }
  }
}

// Quads written by a QuadWriter give the device what SetAlpha and Quad for each give, bit for bit,
// after an image in the same frame: faint, full, none (not drawn in a blending mode), beyond full
// and not a number (clamped), a few or so many that they go to the device in several batches; the
// alpha is left as the last one set, and a recorder sees every quad drawn.
TEST(QuadWriterTest, DrawsWhatSettingTheAlphaAndDrawingEachQuadDraws) {
  const float alphas[] = {0.3f, 1, 0, 1.7f, std::numeric_limits<float>::quiet_NaN(), 0.55f};
  auto corners = [](int n, float* xy) {
    for (int c = 0; c < 8; ++c) xy[c] = 11.5f * static_cast<float>(n % 700) + 3.25f * c - 20 + static_cast<float>(n / 700);
  };
  for (const int count : {7, 2 * Graphics::kShapesPerRun + 7}) {
    for (const int blend : {kAddBlend, kSolidBlend}) {
      for (const bool recording : {false, true}) {
        float alphaAfter = -1;
        auto draw = [&](bool writer) {
          return CaptureFrame(4, 4, recording, [&](Graphics& gfx, const ImageHandle& image) {
            gfx.DrawImage(image, 5, 5);
            gfx.SetBlend(blend);
            gfx.SetColor(200, 100, 50);
            float xy[8];
            if (writer) {
              Graphics::QuadWriter quads(gfx);
              for (int n = 0; n < count; ++n) {
                corners(n, xy);
                quads.Put(xy, alphas[n % 6]);
              }
              alphaAfter = gfx.Alpha();
              return;
            }
            for (int n = 0; n < count; ++n) {
              corners(n, xy);
              gfx.SetAlpha(alphas[n % 6]);
              gfx.Quad(xy);
            }
          });
        };
        const CapturedFrame written = draw(true), apart = draw(false);
        // In the additive blend the quads with no alpha (n % 6 of 2 and 4) are left out.
        const std::size_t none = blend == kAddBlend ? (count + 3) / 6 + (count + 1) / 6 : 0;
        EXPECT_EQ(written.vertices.size(), 4u + 4u * (count - none));
        ExpectSameFrame(written, apart);
        EXPECT_EQ(alphaAfter, Graphics::ClampAlpha(alphas[(count - 1) % 6]));
      }
    }
  }
}

}  // namespace
}  // namespace qv
