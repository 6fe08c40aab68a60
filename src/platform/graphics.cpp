/*
 * Turns immediate drawing calls into batches of vertices and indices, or into the packed line
 * runs, image copies and plain triangles some backends take, and hands them to the
 * GraphicsBackend. Every draw reads the shared state: colour, alpha, blend, rotation as sine and
 * cosine, scale, origin, line width and viewport. It then calls a Prepare function, which flushes
 * the pending batch when that state, the kind of primitive or the room left would not fit it.
 * Between BeginSortedRun and EndSortedRun draws go into one bucket per state instead, sent
 * together at the end. With a recorder set, each draw also appends a DrawRecord, and the bulk
 * calls fall back to drawing one item at a time.
 */
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <limits>

#include "platform/degmath.h"
#include "platform/vec4.h"

namespace qv {

namespace {

// Where a frame of an image lies in its texture: u0, v0, u1, v1.
void CellUv(const Image& image, int frame, float* uv) {
  // Frames run along rows: with 8 columns, frame 10 is column 2, row 1. The texture is wider than
  // the cells by the white block, so with 16-pixel cells in a 132-wide texture column 2 starts at
  // u = 32 / 132 and no cell reaches u = 1.
  const int col = frame % image.columns, row = frame / image.columns;
  const float tw = static_cast<float>(image.textureWidth), th = static_cast<float>(image.textureHeight);
  uv[0] = col * image.cellWidth / tw;
  uv[1] = row * image.cellHeight / th;
  uv[2] = (col + 1) * image.cellWidth / tw;
  uv[3] = (row + 1) * image.cellHeight / th;
}

// A batch is sent when it holds this many vertices; the buffers are reused frame after frame.
constexpr int kMaxBatchVertices = 1 << 20;
// The first batch reserve: 65536 vertices, and one and a half times as many indices, since a quad
// takes 6 indices for its 4 vertices.
constexpr int kInitialBatchVertices = 1 << 16;
// Every texture carries a small white block in its bottom-right corner, so untextured primitives can
// be drawn with whatever texture is bound and do not force a draw call of their own.
constexpr int kWhiteBlock = 4;

// Red goes in the lowest byte and alpha in the highest, so in memory on x86 the bytes read r, g,
// b, a. Callers pass values already in 0..255; a larger one would run into the next channel's
// byte.
std::uint32_t PackRgba(int r, int g, int b, int a) {
  return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
         (static_cast<std::uint32_t>(b) << 16) | (static_cast<std::uint32_t>(a) << 24);
}

// For example 300 becomes 255 and -5 becomes 0.
int ClampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Writes an image copy past the cache, as quads are (see PutLinePoint).
inline void PutImageCopy(ImageCopy* at, float x, float y, float m00, float m01, float m10, float m11,
                         std::uint32_t rgba) {
  // _mm_stream_ps needs a 16-byte aligned address. The copy is written as two vectors of four
  // floats: position, then the four matrix entries split over both, then the colour's bits and a
  // zero pad. Flush issues _mm_sfence before the backend reads such stores.
  auto* f = reinterpret_cast<float*>(at);
  _mm_stream_ps(f, _mm_setr_ps(x, y, m00, m01));
  _mm_stream_ps(f + 4, _mm_setr_ps(m10, m11, std::bit_cast<float>(rgba), 0.0f));
}

// Four quads at once: corner k of quad n is lane n of cornerX[k], cornerY[k]. Writes each vertex's
// x, y, u, v (the colours are the caller's).
inline void WriteQuadCorners(Vertex* out, const F4 (&cornerX)[4], const F4 (&cornerY)[4], F4 uv) {
  // Interleaving gives low = (x0, y0, x1, y1) and high = (x2, y2, x3, y3) for this corner. Each
  // half then takes u and v from the uv vector, making x, y, u, v for one quad. Each memcpy fills
  // the first four floats of a Vertex and leaves rgba for the caller, so Vertex must start with x,
  // y, u, v.
  for (int corner = 0; corner < 4; ++corner) {
    const F4 low = __builtin_shufflevector(cornerX[corner], cornerY[corner], 0, 4, 1, 5);
    const F4 high = __builtin_shufflevector(cornerX[corner], cornerY[corner], 2, 6, 3, 7);
    const F4 xyuv[4] = {__builtin_shufflevector(low, uv, 0, 1, 4, 5), __builtin_shufflevector(low, uv, 2, 3, 4, 5),
                        __builtin_shufflevector(high, uv, 0, 1, 4, 5), __builtin_shufflevector(high, uv, 2, 3, 4, 5)};
    for (int n = 0; n < 4; ++n) std::memcpy(&out[4 * n + corner], &xyuv[n], sizeof(F4));
  }
}

// The segments of a line strip, four at a time: every lane goes through the arithmetic of the
// one-segment loop in Graphics::LineStrip in the same order (square root and divisions are exact in
// both), so the vertices come out the same to the bit; only the work is shared.
struct StripBlocks {
  // Points as x, y pairs; segment i runs from point i to point i + 1.
  const float* xy;
  // Three bytes per point, or null when the whole strip takes `flat`.
  const std::uint8_t* rgb;
  std::uint32_t flat;
  float u, v, hw;
  int segments;

  // Per-point colours are opaque (alpha 255); only the flat colour carries the current alpha.
  std::uint32_t Colour(int point) const {
    if (!rgb) return flat;
    const std::uint8_t* c = rgb + 3 * point;
    return PackRgba(c[0], c[1], c[2], 255);
  }

  // Writes the first segments - segments % 4 segments; returns how many.
  int Write(Vertex* out, std::uint32_t* index, std::uint32_t first) const {
    const F4 half = {0.5f, 0.5f, 0.5f, 0.5f};
    const F4 uv = {u, v, u, v};
    const I4 lane = {0, 1, 2, 3};
    const I4 pattern0 = {0, 1, 2, 0}, pattern1 = {2, 3, 4, 5}, pattern2 = {6, 4, 6, 7};
    int i = 0;
    for (; i + 4 <= segments; i += 4, out += 16, index += 24, first += 16) {
      // a holds points i and i + 1, b points i + 2 and i + 3, c points i + 1 and i + 2, d points i
      // + 3 and i + 4. The loop only runs while i + 4 <= segments, so point i + 4 always exists.
      const F4 a = LoadF4(xy + 2 * i), b = LoadF4(xy + 2 * i + 4);
      const F4 c = LoadF4(xy + 2 * i + 2), d = LoadF4(xy + 2 * i + 6);
      // The half-pixel shift onto pixel centres, as in the one-segment loop.
      const F4 x1 = __builtin_shufflevector(a, b, 0, 2, 4, 6) + half;
      const F4 y1 = __builtin_shufflevector(a, b, 1, 3, 5, 7) + half;
      const F4 x2 = __builtin_shufflevector(c, d, 0, 2, 4, 6) + half;
      const F4 y2 = __builtin_shufflevector(c, d, 1, 3, 5, 7) + half;
      F4 dx = x2 - x1, dy = y2 - y1;
      // sqrtps rounds correctly, as std::sqrt does, so each lane's length matches the scalar
      // code's bit for bit.
      const F4 len = __builtin_ia32_sqrtps(dx * dx + dy * dy);
      // An all-ones lane where the segment has length. A zero-length segment takes direction (1,
      // 0), as in the scalar code, and becomes a square dot.
      const I4 some = len > 1e-6f;
      const F4 one = {1, 1, 1, 1}, zero = {0, 0, 0, 0};
      dx = Select4(some, dx / len, one);
      dy = Select4(some, dy / len, zero);
      const I4 segment = lane + i;
      // Masking the bits of 0.5 with the lane comparison gives 0.5 in the lane holding segment 0
      // and exactly 0 elsewhere. The end cap likewise goes only on the strip's last segment.
      const F4 startCap = reinterpret_cast<F4>((segment == 0) & reinterpret_cast<I4>(half));
      const F4 endCap = reinterpret_cast<F4>((segment == segments - 1) & reinterpret_cast<I4>(half));
      const F4 nx = -dy * hw, ny = dx * hw;
      const F4 ax = x1 - dx * startCap, ay = y1 - dy * startCap;
      const F4 bx = x2 + dx * endCap, by = y2 + dy * endCap;
      // Corner order matches the scalar loop: start plus normal, end plus normal, end minus
      // normal, start minus normal.
      const F4 cornerX[4] = {ax + nx, bx + nx, bx - nx, ax - nx};
      const F4 cornerY[4] = {ay + ny, by + ny, by - ny, ay - ny};
      WriteQuadCorners(out, cornerX, cornerY, uv);
      // Start corners take the start point's colour and end corners the end point's, so colour
      // blends along each segment.
      for (int n = 0; n < 4; ++n) {
        const std::uint32_t c1 = Colour(i + n), c2 = Colour(i + n + 1);
        out[4 * n].rgba = c1;
        out[4 * n + 1].rgba = c2;
        out[4 * n + 2].rgba = c2;
        out[4 * n + 3].rgba = c1;
      }
      // Two triangles per segment quad: first, first + 1, first + 2 and first, first + 2, first + 3.
      for (int pair = 0; pair < 2; ++pair) {
        const auto base = static_cast<std::int32_t>(first + 8 * pair);
        const I4 parts[3] = {pattern0 + base, pattern1 + base, pattern2 + base};
        std::memcpy(index + 12 * pair, parts, sizeof parts);
      }
    }
    // A multiple of four; LineStrip draws the 0 to 3 segments left one at a time.
    return i;
  }
};

// Separate lines, four at a time, through the arithmetic of Graphics::Line and PushSegment lane by
// lane (every line has both its half-pixel caps), so the vertices are the same to the bit.
struct LineBlocks {
  // Four floats per line (x1, y1, x2, y2) and three colour bytes per line; every line shares
  // alphaByte.
  const float* xy;
  const std::uint8_t* rgb;
  int alphaByte;
  float originX, originY, m00, m01, m10, m11;
  float u, v, hw;

  // Writes the first count - count % 4 lines; returns how many.
  int Write(Vertex* out, std::uint32_t* index, std::uint32_t first, int count) const {
    const F4 half = {0.5f, 0.5f, 0.5f, 0.5f};
    const F4 uv = {u, v, u, v};
    const I4 pattern0 = {0, 1, 2, 0}, pattern1 = {2, 3, 4, 5}, pattern2 = {6, 4, 6, 7};
    int i = 0;
    for (; i + 4 <= count; i += 4, out += 16, index += 24, first += 16) {
      // Sixteen floats, four whole lines; Transpose4 turns them into one vector per coordinate.
      F4 x1 = LoadF4(xy + 4 * i), y1 = LoadF4(xy + 4 * i + 4), x2 = LoadF4(xy + 4 * i + 8), y2 = LoadF4(xy + 4 * i + 12);
      Transpose4(x1, y1, x2, y2);  // four lines of (x1, y1, x2, y2) become one vector per coordinate
      // Line: the anchor plus the origin, the end offset scaled and rotated.
      const F4 ax = x1 + originX, ay = y1 + originY;
      const F4 ox = x2 - x1, oy = y2 - y1;
      const F4 ex = ax + ox * m00 + oy * m01;
      const F4 ey = ay + ox * m10 + oy * m11;
      // PushSegment.
      const F4 sx = ax + half, sy = ay + half, tx = ex + half, ty = ey + half;
      F4 dx = tx - sx, dy = ty - sy;
      const F4 len = __builtin_ia32_sqrtps(dx * dx + dy * dy);
      const I4 some = len > 1e-6f;
      const F4 one = {1, 1, 1, 1}, zero = {0, 0, 0, 0};
      dx = Select4(some, dx / len, one);
      dy = Select4(some, dy / len, zero);
      // Every line gets a half-pixel cap at both ends, as PushSegment gives them.
      const F4 capX = dx * 0.5f, capY = dy * 0.5f;
      const F4 nx = -dy * hw, ny = dx * hw;
      const F4 cornerX[4] = {sx - capX + nx, tx + capX + nx, tx + capX - nx, sx - capX - nx};
      const F4 cornerY[4] = {sy - capY + ny, ty + capY + ny, ty + capY - ny, sy - capY - ny};
      WriteQuadCorners(out, cornerX, cornerY, uv);
      for (int n = 0; n < 4; ++n) {
        const std::uint8_t* c = rgb + 3 * (i + n);
        const std::uint32_t rgba = PackRgba(c[0], c[1], c[2], alphaByte);
        for (int corner = 0; corner < 4; ++corner) out[4 * n + corner].rgba = rgba;
      }
      // Same index layout as StripBlocks: two quads per pattern set, 24 indices for the four
      // lines.
      for (int pair = 0; pair < 2; ++pair) {
        const auto base = static_cast<std::int32_t>(first + 8 * pair);
        const I4 parts[3] = {pattern0 + base, pattern1 + base, pattern2 + base};
        std::memcpy(index + 12 * pair, parts, sizeof parts);
      }
    }
    return i;
  }
};

}  // namespace

Graphics::Graphics(GraphicsBackend& backend) : backend_(backend) {
  // Only capacity is reserved; Prepare limits each batch to kCachedBatchVertices.
  vertices_.reserve(kInitialBatchVertices);
  indices_.reserve(kInitialBatchVertices * 3 / 2);
}

Graphics::~Graphics() = default;

bool Graphics::FullscreenModeExists(int width, int height, int depth, int hz) {
  return backend_.FullscreenModeExists(width, height, depth, hz);
}

bool Graphics::WindowModeExists(int width, int height) { return backend_.WindowModeExists(width, height); }

bool Graphics::OpenDisplay(const DisplayRequest& request) {
  // Draws still pending belong to the old display and are dropped unsent. If Open fails they are
  // gone anyway, while the size, viewport and batch state keep their old values.
  vertices_.clear();
  indices_.clear();
  linePoints_.clear();
  copies_.clear();
  triangles_.clear();
  if (!backend_.Open(request)) return false;
  // The backend says which packed forms it draws; the Uses* checks read these flags.
  lineRuns_ = backend_.DrawsLineRuns();
  imageCopies_ = backend_.DrawsImageCopies();
  plainTriangles_ = backend_.DrawsPlainTriangles();
  width_ = request.width;
  height_ = request.height;
  viewport_ = {0, 0, width_, height_};
  batch_ = BatchState{};
  batch_.viewport = viewport_;
  // Textures belong to the display that is open: the white texture is made again for this one.
  const std::vector<std::uint8_t> white(kWhiteBlock * kWhiteBlock * 4, 255);
  whiteTexture_ = backend_.CreateTexture(kWhiteBlock, kWhiteBlock, white.data(), false);
  batch_.texture = whiteTexture_;
  batchHasWhite_ = true;
  batchWhiteU_ = batchWhiteV_ = 0.5f;
  // The atlas is copied out before reset, because reset releases the old image and its texture.
  // SetTextFont then builds the font again on the new display.
  if (font_) {
    RgbaImage atlas = font_->pixels;
    const int cw = font_->cellWidth, ch = font_->cellHeight;
    font_.reset();
    SetTextFont(atlas, cw, ch);
  }
  return true;
}

void Graphics::Cls() {
  // Ending a sorted run sends its buckets first. Whatever unsent batch remains is then dropped and
  // the screen is cleared.
  EndSortedRun();
  vertices_.clear();
  indices_.clear();
  linePoints_.clear();
  copies_.clear();
  triangles_.clear();
  backend_.Clear();
}

void Graphics::AllowScreenSaver(bool allow) {
  // The backend hears only of changes.
  if (allow == screenSaverAllowed_) return;
  screenSaverAllowed_ = allow;
  backend_.AllowScreenSaver(allow);
}

void Graphics::Flip(bool vsync) {
  // A sorted run is sent first, then the pending batch, then the frame is shown. The draw calls
  // counted since the last flip are kept as last frame's count.
  EndSortedRun();
  Flush();
  backend_.Present(vsync);
  drawCallsLastFrame_ = drawCallsThisFrame_;
  drawCallsThisFrame_ = 0;
  ++framesPresented_;
}

void Graphics::SetColor(int r, int g, int b) {
  // Clamped here, so PackRgba always receives bytes.
  r_ = ClampByte(r);
  g_ = ClampByte(g);
  b_ = ClampByte(b);
}

void Graphics::GetColor(int& r, int& g, int& b) const {
  r = r_;
  g = g_;
  b = b_;
}

void Graphics::SetAlpha(float alpha) { alpha_ = ClampAlpha(alpha); }

void Graphics::SetBlend(int mode) {
  // Any mode outside kMaskBlend..kShadeBlend is ignored and the current one stays.
  if (mode >= kMaskBlend && mode <= kShadeBlend) blend_ = mode;
}

void Graphics::SetRotation(float degrees) {
  // A NaN rotation (left by SetRotationAlong) never equals anything, so the next call always
  // recomputes.
  if (degrees == rotation_) return;
  rotation_ = degrees;
  // A zero turn skips the library calls.
  if (degrees == 0) {
    sinR_ = 0;
    cosR_ = 1;
    return;
  }
  const float radians = degrees * static_cast<float>(kDegToRad);
  sinR_ = std::sin(radians);
  cosR_ = std::cos(radians);
}

float Graphics::Rotation() const {
  // The test fails only for the NaN that SetRotationAlong leaves, so only then are degrees worked
  // out from the stored sine and cosine.
  if (rotation_ == rotation_) return rotation_;
  return static_cast<float>(std::atan2(sinR_, cosR_) * kRadToDeg);  // set along a direction
}

void Graphics::SetRotationAlong(float dx, float dy) {
  float cosR, sinR;
  TurnAlong(dx, dy, cosR, sinR);
  // An exact (1, 0) direction is stored as a plain zero rotation, so Rotation() returns 0 without
  // atan2.
  if (cosR == 1 && sinR == 0) {
    SetRotation(0);
    return;
  }
  cosR_ = cosR;
  sinR_ = sinR;
  rotation_ = std::numeric_limits<float>::quiet_NaN();  // Rotation() works the degrees out when asked
}

void Graphics::SetScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
}

void Graphics::SetOrigin(float x, float y) {
  originX_ = x;
  originY_ = y;
}

void Graphics::SetLineWidth(float width) { lineWidth_ = width; }

// Negative sizes become 0.
void Graphics::SetViewport(int x, int y, int w, int h) { viewport_ = {x, y, std::max(w, 0), std::max(h, 0)}; }

// A point is placed at the anchor plus origin, plus the matrix times its offset; x offsets follow
// (m00, m10), y offsets (m01, m11). With rotation 90 and scale 1, cos is 0 and sin 1, so offset
// (10, 0) lands at (0, 10): +x turns to +y, clockwise on screen since y grows down.
Graphics::Transform Graphics::MakeTransform(float anchorX, float anchorY) const {
  return {anchorX + originX_, anchorY + originY_, cosR_ * scaleX_, -sinR_ * scaleY_, sinR_ * scaleX_,
          cosR_ * scaleY_};
}

// In the alpha and additive modes a clamped alpha of 0 leaves the screen untouched: skip the work.
bool Graphics::DrawsNothing() const {
  return alpha_ <= 0 && NoAlphaDrawsNothing();
}

std::uint32_t Graphics::CurrentRgba() const {
  return PackRgba(r_, g_, b_, AlphaByte(alpha_));
}

std::uint32_t Graphics::OpaqueRgba(const std::uint8_t* rgb) const { return PackRgba(rgb[0], rgb[1], rgb[2], 255); }

void Graphics::WhiteUv(float& u, float& v) const {
  u = batchWhiteU_;
  v = batchWhiteV_;
}

// Untextured draws (texture 0) go with whatever texture is bound, through its white block; only a
// screen copy, which has none, makes them switch to the plain white texture.
void Graphics::Prepare(TextureId texture, int vertexCount, int indexCount) {
  // Sorted runs choose a bucket instead and check no batch limits, so a bucket grows until
  // EndSortedRun.
  if (sorting_) {
    PrepareSorted(texture);
    return;
  }
  // Texture 0 means untextured: it keeps the bound texture when that has a white block, else it
  // takes the plain white texture.
  BatchState wanted{blend_, texture ? texture : (batchHasWhite_ ? batch_.texture : whiteTexture_), viewport_};
  // A batch holds one kind of primitive, so any pending line runs, copies or plain triangles force
  // a flush. So does a state change, or more vertices or indices than the batch allows. Flush
  // comes before batch_ is replaced, so the old batch goes out with its own state.
  if (!(wanted == batch_) || !linePoints_.empty() || !copies_.empty() || !triangles_.empty() ||
      static_cast<int>(vertices_.size()) + vertexCount > kCachedBatchVertices ||
      indices_.size() + static_cast<std::size_t>(indexCount) > static_cast<std::size_t>(kCachedBatchVertices) * 3) {
    Flush();
    batch_ = wanted;
  }
  // Reached after switching to the plain white texture, whose white lies at its centre.
  if (!texture && !batchHasWhite_) {
    batchHasWhite_ = true;
    batchWhiteU_ = batchWhiteV_ = 0.5f;
  }
}

// Line runs share the batch's texture (they draw untextured), so they go on in the same batch state
// as the triangles before them, but a batch holds only one of the two.
void Graphics::PrepareLineRun(int pointCount) {
  // The batch's texture is kept as is, so a line run right after untextured triangles on the same
  // texture does not change the state.
  const BatchState wanted{blend_, batch_.texture, viewport_};
  if (!(wanted == batch_) || !indices_.empty() || !copies_.empty() || !triangles_.empty() ||
      static_cast<long long>(linePoints_.size()) + pointCount > kCachedBatchLinePoints) {
    Flush();
    batch_ = wanted;
  }
}

// Image copies go in a batch of their own, all of one cell of one texture.
void Graphics::PrepareImageCopies(TextureId texture, const ImageCell& cell, int count) {
  const BatchState wanted{blend_, texture, viewport_};
  // The cell is part of a copy batch's state: copies of another frame or size start a new batch.
  if (!(wanted == batch_) || !(cell == copyCell_) || !indices_.empty() || !linePoints_.empty() ||
      !triangles_.empty() || static_cast<long long>(copies_.size()) + count > kCachedBatchCopies) {
    Flush();
    batch_ = wanted;
    copyCell_ = cell;
  }
}

// Plain triangles draw untextured, like line runs, so they keep the batch's texture; a batch of them
// has one set of corner colours.
void Graphics::PreparePlainTriangles(const TriangleColours& colours, int count) {
  const BatchState wanted{blend_, batch_.texture, viewport_};
  if (!(wanted == batch_) || !(colours == triangleColours_) || !indices_.empty() || !linePoints_.empty() ||
      !copies_.empty() || static_cast<long long>(triangles_.size()) + count > kCachedBatchTriangles) {
    Flush();
    batch_ = wanted;
    triangleColours_ = colours;
  }
}

// Inside a sorted run every state has a bucket of its own; untextured primitives use the plain white
// texture there, so they share one bucket whatever images come between them.
void Graphics::PrepareSorted(TextureId texture) {
  // Untextured draws use the plain white texture here, so all of them share one bucket whatever
  // images come between them.
  const BatchState wanted{blend_, texture ? texture : whiteTexture_, viewport_};
  // Buckets are found by a linear search, and their vectors are kept, cleared, across runs.
  // usedBuckets_ counts those in use, and a new one is added only when every kept bucket is taken.
  // The draw pointers are set only after emplace_back, which may move the buckets.
  if (currentBucket_ < 0 || !(buckets_[currentBucket_].state == wanted)) {
    currentBucket_ = -1;
    for (int i = 0; i < usedBuckets_; ++i)
      if (buckets_[i].state == wanted) currentBucket_ = i;
    if (currentBucket_ < 0) {
      if (usedBuckets_ == static_cast<int>(buckets_.size())) buckets_.emplace_back();
      currentBucket_ = usedBuckets_++;
      buckets_[currentBucket_].state = wanted;
    }
  }
  // From here on, the Push functions and runs write into this bucket rather than the main batch.
  verts_ = &buckets_[currentBucket_].vertices;
  idx_ = &buckets_[currentBucket_].indices;
  if (!texture) batchWhiteU_ = batchWhiteV_ = 0.5f;
}

void Graphics::BeginSortedRun() {
  // A second Begin does nothing. The flush sends everything drawn before the run, so it lies
  // beneath the run's draws.
  if (sorting_) return;
  Flush();
  sorting_ = true;
  currentBucket_ = -1;
}

void Graphics::EndSortedRun() {
  if (!sorting_) return;
  sorting_ = false;
  verts_ = &vertices_;
  idx_ = &indices_;
  // Draws of one state keep their call order, but buckets go out in the order they were first
  // used. So where states overlap, that order decides what lies on top, not the order of the
  // calls.
  for (int i = 0; i < usedBuckets_; ++i) {
    Bucket& b = buckets_[i];
    if (!b.indices.empty()) {
      // Bucket quads may have been written past the cache as well.
      _mm_sfence();
      backend_.Draw(b.state, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                    static_cast<int>(b.indices.size()));
      ++drawCallsThisFrame_;
    }
    b.vertices.clear();
    b.indices.clear();
  }
  usedBuckets_ = 0;
  currentBucket_ = -1;
  // Whatever was bound last, the next batch starts afresh.
  batch_.texture = whiteTexture_;
  batchHasWhite_ = true;
  batchWhiteU_ = batchWhiteV_ = 0.5f;
}

void Graphics::Flush() {
  // Line runs, copies, plain triangles, then quads. Each Prepare flushes other kinds before adding
  // its own. batch_ itself is left alone, so a later draw in the same state goes on without a new
  // flush.
  if (!linePoints_.empty()) {
    _mm_sfence();  // the points were written past the cache
    backend_.DrawLineRuns(batch_, linePoints_.data(), static_cast<int>(linePoints_.size()));
    ++drawCallsThisFrame_;
    linePoints_.clear();
  }
  if (!copies_.empty()) {
    _mm_sfence();  // the copies were written past the cache
    backend_.DrawImageCopies(batch_, copyCell_, copies_.data(), static_cast<int>(copies_.size()));
    ++drawCallsThisFrame_;
    copies_.clear();
  }
  if (!triangles_.empty()) {
    backend_.DrawPlainTriangles(batch_, triangleColours_, triangles_.data(), static_cast<int>(triangles_.size()));
    ++drawCallsThisFrame_;
    triangles_.clear();
  }
  if (!indices_.empty()) {
    _mm_sfence();  // quads were written past the cache
    backend_.Draw(batch_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                  static_cast<int>(indices_.size()));
    ++drawCallsThisFrame_;
  }
  // Cleared even when there were no indices, so vertices never outlive their batch.
  vertices_.clear();
  indices_.clear();
}

// Quads are most of every frame's vertices: written past the cache (see PutLinePoint) wherever the
// quad starts on a 16-byte boundary, as it does unless a triangle or fan came before it in the batch.
void Graphics::PushQuad(const float* xy, std::uint32_t rgba, float u0, float v0, float u1, float v1) {
  // The room is made by resize and then filled in place, so WriteQuad can store straight into the
  // batch memory.
  const std::size_t baseV = verts_->size(), baseI = idx_->size();
  verts_->resize(baseV + 4);
  idx_->resize(baseI + 6);
  WriteQuad(verts_->data() + baseV, idx_->data() + baseI, static_cast<std::uint32_t>(baseV), xy, rgba, u0, v0, u1, v1);
}

void Graphics::PushSolidQuad(const float* xy, std::uint32_t rgba) {
  float u, v;
  WhiteUv(u, v);
  PushQuad(xy, rgba, u, v, u, v);
}

// A fan around the first vertex: 5 points make triangles (0,1,2), (0,2,3), (0,3,4). With fewer
// than 3 points it adds vertices but no triangles.
void Graphics::PushFan(const float* xy, int count, std::uint32_t rgba) {
  float u, v;
  WhiteUv(u, v);
  const auto base = static_cast<std::uint32_t>(verts_->size());
  for (int i = 0; i < count; ++i) verts_->push_back({xy[2 * i], xy[2 * i + 1], u, v, rgba});
  for (int i = 1; i + 1 < count; ++i) {
    idx_->push_back(base);
    idx_->push_back(base + i);
    idx_->push_back(base + i + 1);
  }
}

// A line is a quad around the segment, one line width across, reaching half a pixel past both ends so
// that the end points are covered too (a line of zero length is a dot). Lines and points sit on pixel
// centres, hence the half-pixel shift.
void Graphics::PushSegment(float x1, float y1, float x2, float y2, float width, std::uint32_t c1,
                           std::uint32_t c2) {
  // The test is written so that a NaN width also becomes 1.
  if (!(width >= 1)) width = 1;
  x1 += 0.5f;
  y1 += 0.5f;
  x2 += 0.5f;
  y2 += 0.5f;
  // Worked case: a Plot at (5, 5) is shifted to (5.5, 5.5). With zero length it takes direction
  // (1, 0), caps of 0.5 and half width 0.5, giving corners (5, 6), (6, 6), (6, 5), (5, 5), exactly
  // pixel (5, 5).
  float dx = x2 - x1, dy = y2 - y1;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len > 1e-6f) {
    dx /= len;
    dy /= len;
  } else {
    dx = 1;
    dy = 0;
  }
  const float hw = width * 0.5f;
  const float ex = dx * 0.5f, ey = dy * 0.5f;  // half-pixel caps
  const float nx = -dy * hw, ny = dx * hw;
  float u, v;
  WhiteUv(u, v);
  const std::size_t baseV = verts_->size(), baseI = idx_->size();
  verts_->resize(baseV + 4);
  idx_->resize(baseI + 6);
  Vertex* out = verts_->data() + baseV;
  out[0] = {x1 - ex + nx, y1 - ey + ny, u, v, c1};
  out[1] = {x2 + ex + nx, y2 + ey + ny, u, v, c2};
  out[2] = {x2 + ex - nx, y2 + ey - ny, u, v, c2};
  out[3] = {x1 - ex - nx, y1 - ey - ny, u, v, c1};
  PutQuadIndices(idx_->data() + baseI, static_cast<std::uint32_t>(baseV));
}

// The record takes colour, alpha, blend and line width as they are at the call.
void Graphics::Record(DrawRecord::Kind kind, std::vector<float> points, const Image* image, int frame,
                      std::string text) {
  DrawRecord rec{kind, std::move(points), r_, g_, b_, alpha_, blend_, lineWidth_, image, frame, std::move(text)};
  recorder_->push_back(std::move(rec));
}

void Graphics::Plot(float x, float y) {
  if (DrawsNothing()) return;
  // Only the origin moves a point: rotation and scale do not apply.
  const float px = x + originX_, py = y + originY_;
  if (recorder_) Record(DrawRecord::kPlot, {px, py});
  Prepare(0, 4, 6);
  const std::uint32_t c = CurrentRgba();
  PushSegment(px, py, px, py, 1, c, c);
}

void Graphics::Line(float x1, float y1, float x2, float y2) {
  if (DrawsNothing()) return;
  // The second point is placed as an offset from the first, so the line turns and scales about its
  // first point. Its width is not scaled.
  const Transform t = MakeTransform(x1, y1);
  const float ox = x2 - x1, oy = y2 - y1;
  const float ex = t.ax + ox * t.m00 + oy * t.m01;
  const float ey = t.ay + ox * t.m10 + oy * t.m11;
  if (recorder_) Record(DrawRecord::kLine, {t.ax, t.ay, ex, ey});
  Prepare(0, 4, 6);
  const std::uint32_t c = CurrentRgba();
  PushSegment(t.ax, t.ay, ex, ey, lineWidth_, c, c);
}

void Graphics::Lines(const float* xy, const std::uint8_t* rgb, int count) {
  if (count <= 0 || DrawsNothing()) return;
  const int r = r_, g = g_, b = b_;
  // The colour bytes go through SetColor one line at a time, and the colour is restored after.
  if (recorder_) {  // line by line, so each is recorded
    for (int i = 0; i < count; ++i) {
      SetColor(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
      Line(xy[4 * i], xy[4 * i + 1], xy[4 * i + 2], xy[4 * i + 3]);
    }
    SetColor(r, g, b);
    return;
  }
  const Transform t = MakeTransform(0, 0);
  // Like PushSegment, a width below 1 or NaN draws as 1.
  const float width = lineWidth_ >= 1 ? lineWidth_ : 1;
  if (UsesLineRuns()) {
    // Every line is a run of two points with both caps, placed as Line places it.
    const float ends = std::min(width * 0.5f, kMaxLineHalfWidth);
    const int alphaByte = AlphaByte(alpha_);
    // Each line takes two points, so half a batch's points is the number of lines that fit.
    constexpr int kRunPiece = kCachedBatchLinePoints / 2;  // lines to a batch
    for (int from = 0; from < count; from += kRunPiece) {
      const int n = std::min(kRunPiece, count - from);
      PrepareLineRun(2 * n);
      const std::size_t base = linePoints_.size();
      linePoints_.resize(base + 2 * static_cast<std::size_t>(n));
      LinePoint* out = linePoints_.data() + base;
      for (int i = from; i < from + n; ++i, out += 2) {
        const float* line = xy + 4 * static_cast<std::size_t>(i);
        const float ax = line[0] + originX_, ay = line[1] + originY_;
        const float ox = line[2] - line[0], oy = line[3] - line[1];
        const std::uint8_t* c = rgb + 3 * static_cast<std::size_t>(i);
        const std::uint32_t rgba = PackRgba(c[0], c[1], c[2], alphaByte);
        PutLinePoint(out, ax, ay, rgba, StartsRun(ends));
        PutLinePoint(out + 1, ax + ox * t.m00 + oy * t.m01, ay + ox * t.m10 + oy * t.m11, rgba, EndsRun(ends));
      }
    }
    return;
  }
  // In pieces that fit a batch.
  constexpr int kPiece = kCachedBatchVertices / 4;
  // Each piece is prepared for all its lines at once. The vector path writes all but the last n %
  // 4. The buffers are then cut back to what it wrote, so the last lines go in right behind in the
  // room already prepared, with no flush between.
  for (int from = 0; from < count; from += kPiece) {
    const int n = std::min(kPiece, count - from);
    Prepare(0, 4 * n, 6 * n);
    float u, v;
    WhiteUv(u, v);
    const float* piece = xy + 4 * static_cast<std::size_t>(from);
    const std::uint8_t* colours = rgb + 3 * static_cast<std::size_t>(from);
    const std::size_t baseV = verts_->size(), baseI = idx_->size();
    verts_->resize(baseV + static_cast<std::size_t>(n) * 4);
    idx_->resize(baseI + static_cast<std::size_t>(n) * 6);
    const LineBlocks blocks{piece, colours, AlphaByte(alpha_), originX_, originY_,
                            t.m00, t.m01, t.m10, t.m11, u, v, width * 0.5f};
    const int done = blocks.Write(verts_->data() + baseV, idx_->data() + baseI, static_cast<std::uint32_t>(baseV), n);
    // The last few one by one, through the ordinary path.
    verts_->resize(baseV + static_cast<std::size_t>(done) * 4);
    idx_->resize(baseI + static_cast<std::size_t>(done) * 6);
    for (int i = done; i < n; ++i) {
      // Set directly rather than through SetColor, since the bytes are already in range.
      r_ = colours[3 * i];
      g_ = colours[3 * i + 1];
      b_ = colours[3 * i + 2];
      Line(piece[4 * i], piece[4 * i + 1], piece[4 * i + 2], piece[4 * i + 3]);
    }
  }
  // Restored, since the remaining lines changed the current colour.
  r_ = r;
  g_ = g;
  b_ = b;
}

void Graphics::Rect(float x, float y, float w, float h) {
  if (DrawsNothing()) return;
  const Transform t = MakeTransform(x, y);
  // The corners are the anchor, then +w along the turned x axis, +w +h, and +h. At rotation 90 a
  // 10 x 5 rect at (0, 0) has corners (0,0), (0,10), (-5,10), (-5,0): it turns about its top-left
  // corner.
  const float corners[8] = {t.ax,
                            t.ay,
                            t.ax + w * t.m00,
                            t.ay + w * t.m10,
                            t.ax + w * t.m00 + h * t.m01,
                            t.ay + w * t.m10 + h * t.m11,
                            t.ax + h * t.m01,
                            t.ay + h * t.m11};
  if (recorder_) Record(DrawRecord::kRect, std::vector<float>(corners, corners + 8));
  Prepare(0, 4, 6);
  PushSolidQuad(corners, CurrentRgba());
}

void Graphics::Rects(const float* xy, int count, float w, float h) {
  if (count <= 0 || DrawsNothing()) return;
  if (recorder_) {  // one by one, so each is recorded
    for (int i = 0; i < count; ++i) Rect(xy[2 * i], xy[2 * i + 1], w, h);
    return;
  }
  const Transform t = MakeTransform(0, 0);
  const std::uint32_t rgba = CurrentRgba();
  if (UsesImageCopies()) {
    // Copies of the white block of the texture untextured draws would use, anchored at the top left
    // corner: an offset of 0 adds nothing, so the corners come out as Rect's.
    const TextureId texture = batchHasWhite_ ? batch_.texture : whiteTexture_;
    if (!batchHasWhite_) {
      batchHasWhite_ = true;
      batchWhiteU_ = batchWhiteV_ = 0.5f;
    }
    // Every corner samples the single white point, and the offsets (0, 0) to (w, h) anchor each
    // copy at its top left.
    const ImageCell cell{batchWhiteU_, batchWhiteV_, batchWhiteU_, batchWhiteV_, 0, 0, w, h};
    for (int first = 0; first < count; first += kCachedBatchCopies) {
      const int n = std::min(count - first, kCachedBatchCopies);
      PrepareImageCopies(texture, cell, n);
      const std::size_t base = copies_.size();
      copies_.resize(base + static_cast<std::size_t>(n));
      ImageCopy* out = copies_.data() + base;
      for (int i = first; i < first + n; ++i, ++out)
        PutImageCopy(out, xy[2 * i] + originX_, xy[2 * i + 1] + originY_, t.m00, t.m01, t.m10, t.m11, rgba);
    }
    return;
  }
  // As many rects as fit a batch's vertex limit, four vertices each.
  constexpr int kChunk = kCachedBatchVertices / 4;
  for (int first = 0; first < count; first += kChunk) {
    const int n = std::min(count - first, kChunk);
    Prepare(0, 4 * n, 6 * n);
    float u, v;
    WhiteUv(u, v);
    const std::size_t baseV = verts_->size(), baseI = idx_->size();
    verts_->resize(baseV + 4 * static_cast<std::size_t>(n));
    idx_->resize(baseI + 6 * static_cast<std::size_t>(n));
    Vertex* out = verts_->data() + baseV;
    std::uint32_t* index = idx_->data() + baseI;
    auto base = static_cast<std::uint32_t>(baseV);
    for (int i = first; i < first + n; ++i, out += 4, index += 6, base += 4) {
      // As Rect: the anchor moved by the origin, the corners by the rotation and scale.
      const float ax = xy[2 * i] + originX_, ay = xy[2 * i + 1] + originY_;
      const float corners[8] = {ax,
                                ay,
                                ax + w * t.m00,
                                ay + w * t.m10,
                                ax + w * t.m00 + h * t.m01,
                                ay + w * t.m10 + h * t.m11,
                                ax + h * t.m01,
                                ay + h * t.m11};
      WriteQuad(out, index, base, corners, rgba, u, v, u, v);
    }
  }
}

void Graphics::Oval(float x, float y, float w, float h) {
  if (DrawsNothing()) return;
  const Transform t = MakeTransform(x, y);
  // (x, y) is the top left of the bounding box, and the outline is placed around its centre at
  // offset (rx, ry).
  const float rx = w * 0.5f, ry = h * 0.5f;
  // More segments for larger ovals: for a 20-wide circle at scale 1 the span is 10, giving 15 + 8
  // = 23 segments. From a span of about 59 on, the count stays at 96, the size of pts.
  const float span = std::max(std::fabs(rx * scaleX_), std::fabs(ry * scaleY_));
  const int segments = std::clamp(static_cast<int>(span * 1.5f) + 8, 8, 96);
  float pts[2 * 96];
  for (int i = 0; i < segments; ++i) {
    // Degrees from +x, so with y down the points run clockwise on screen.
    const double a = 360.0 * i / segments;
    const float ox = rx + rx * CosDeg(a), oy = ry + ry * SinDeg(a);
    pts[2 * i] = t.ax + ox * t.m00 + oy * t.m01;
    pts[2 * i + 1] = t.ay + ox * t.m10 + oy * t.m11;
  }
  // The record keeps the unscaled width and height.
  if (recorder_) Record(DrawRecord::kOval, {t.ax, t.ay, w, h});
  Prepare(0, segments, (segments - 2) * 3);
  PushFan(pts, segments, CurrentRgba());
}

void Graphics::Poly(const float* xy, int pointCount) {
  if (pointCount < 3 || DrawsNothing()) return;
  const Transform t = MakeTransform(0, 0);
  // The scratch vector is kept across calls so a polygon allocates only when it is larger than any
  // before.
  std::vector<float>& pts = polyScratch_;
  pts.resize(static_cast<std::size_t>(pointCount) * 2);
  // Points are offsets from the origin, turned and scaled about it.
  for (int i = 0; i < pointCount; ++i) {
    const float ox = xy[2 * i], oy = xy[2 * i + 1];
    pts[2 * i] = t.ax + ox * t.m00 + oy * t.m01;
    pts[2 * i + 1] = t.ay + ox * t.m10 + oy * t.m11;
  }
  if (recorder_) Record(DrawRecord::kPoly, pts);
  // Filled as a fan from the first point.
  Prepare(0, pointCount, (pointCount - 2) * 3);
  PushFan(pts.data(), pointCount, CurrentRgba());
}

namespace {

// The four corners of an image cell of half size (hw, hh) placed by t.
template <typename T>
inline void ImageCorners(const T& t, float hw, float hh, float* corners) {
  // Top left, top right, bottom right, bottom left of a cell centred on the anchor, so images turn
  // about their centre.
  const float offs[8] = {-hw, -hh, hw, -hh, hw, hh, -hw, hh};
  for (int i = 0; i < 4; ++i) {
    corners[2 * i] = t.ax + offs[2 * i] * t.m00 + offs[2 * i + 1] * t.m01;
    corners[2 * i + 1] = t.ay + offs[2 * i] * t.m10 + offs[2 * i + 1] * t.m11;
  }
}

// Where a frame of an image is read from: u0, v0, u1, v1.
void FrameUv(const Image& image, int frame, float* uv) {
  if (image.grabbed) {  // a screen copy fills its whole texture, upside down
    uv[0] = 0;
    uv[1] = 1;
    uv[2] = 1;
    uv[3] = 0;
  } else if (image.cellUv.size() == 4 * static_cast<std::size_t>(image.frames)) {
    std::memcpy(uv, &image.cellUv[4 * static_cast<std::size_t>(frame)], 4 * sizeof(float));
  } else {
    CellUv(image, frame, uv);
  }
}

}  // namespace

// The untextured draws after an image go on with its white block (a screen copy has none).
void Graphics::UseWhiteOf(const Image& image) {
  // whiteU and whiteV point at the centre of the image's white block.
  batchHasWhite_ = !image.grabbed;
  batchWhiteU_ = image.whiteU;
  batchWhiteV_ = image.whiteV;
}

void Graphics::PrepareImage(const Image& image, int frame, int count, float* uv) {
  // Prepare runs first, while the white block flags still describe the batch before it; only then
  // does the image's own block take over.
  Prepare(image.texture, 4 * count, 6 * count);
  UseWhiteOf(image);
  FrameUv(image, frame, uv);
}

void Graphics::DrawImage(const ImageHandle& image, float x, float y, int frame) {
  // Nothing is drawn for an image without a texture, such as one made while no display was open,
  // nor for a frame out of range. (x, y) is where the cell's centre goes.
  if (!image || image->texture == 0 || frame < 0 || frame >= image->frames || DrawsNothing()) return;
  const Transform t = MakeTransform(x, y);
  float corners[8];
  ImageCorners(t, image->cellWidth * 0.5f, image->cellHeight * 0.5f, corners);
  if (recorder_) Record(DrawRecord::kImage, {t.ax, t.ay}, image.get(), frame);
  float uv[4];
  PrepareImage(*image, frame, 1, uv);
  PushQuad(corners, CurrentRgba(), uv[0], uv[1], uv[2], uv[3]);
}

void Graphics::DrawImages(const ImageHandle& image, int frame, const ImagePlacement* placements, int count) {
  if (count <= 0 || !image || image->texture == 0 || frame < 0 || frame >= image->frames) return;
  if (recorder_) {  // image by image, so each is recorded
    // Each placement sets colour, alpha, turn and scale in turn. The turn is stored as sine and
    // cosine, with rotation NaN so Rotation() works out degrees. Everything is restored
    // afterwards, alpha directly since it was already clamped.
    const int r = r_, g = g_, b = b_;
    const float alpha = alpha_, rotation = rotation_, cosR = cosR_, sinR = sinR_, scaleX = scaleX_, scaleY = scaleY_;
    for (int i = 0; i < count; ++i) {
      const ImagePlacement& p = placements[i];
      SetColor(p.rgb[0], p.rgb[1], p.rgb[2]);
      SetAlpha(p.alpha);
      cosR_ = p.cosR;
      sinR_ = p.sinR;
      rotation_ = std::numeric_limits<float>::quiet_NaN();
      SetScale(p.scaleX, p.scaleY);
      DrawImage(image, p.x, p.y, frame);
    }
    SetColor(r, g, b);
    alpha_ = alpha;
    rotation_ = rotation;
    cosR_ = cosR;
    sinR_ = sinR;
    SetScale(scaleX, scaleY);
    return;
  }
  // A batch holds only so many vertices; a longer list goes in several.
  constexpr int kChunk = kMaxBatchVertices / 4;
  // 262144 images per batch at most, four vertices each.
  for (int first = 0; first < count; first += kChunk)
    DrawImagesEach(image, frame, std::min(count - first, kChunk), [&](int i) { return placements[first + i]; });
}

bool Graphics::BeginImageRun(const ImageHandle& image, int frame, int room, ImageRun& run) {
  // The caller learns that a run cannot start and must draw another way: while recording, with no
  // usable image or frame, or when the room is out of range.
  if (recorder_ || room <= 0 || room > kMaxBatchVertices / 4 || !image || image->texture == 0 || frame < 0 ||
      frame >= image->frames)
    return false;
  run.halfWidth = image->cellWidth * 0.5f;
  run.halfHeight = image->cellHeight * 0.5f;
  if (UsesImageCopies()) {
    FrameUv(*image, frame, run.uv);
    // Copies are centred: offsets from minus half the cell to plus half, as ImageCorners places
    // quads.
    const ImageCell cell{run.uv[0], run.uv[1], run.uv[2], run.uv[3], -run.halfWidth, -run.halfHeight,
                         run.halfWidth, run.halfHeight};
    PrepareImageCopies(image->texture, cell, room);
    UseWhiteOf(*image);
    // The run's pointers point into the batch vectors. So nothing else may draw on this Graphics
    // between BeginImageRun and EndImageRun: a resize or flush would leave them pointing at freed
    // or reused memory.
    const std::size_t base = copies_.size();
    copies_.resize(base + static_cast<std::size_t>(room));
    run.copies = copies_.data() + base;
    run.vertices = nullptr;
    run.indices = nullptr;
    run.firstVertex = static_cast<std::uint32_t>(base);
  } else {
    PrepareImage(*image, frame, room, run.uv);
    const std::size_t baseV = verts_->size(), baseI = idx_->size();
    verts_->resize(baseV + 4 * static_cast<std::size_t>(room));
    idx_->resize(baseI + 6 * static_cast<std::size_t>(room));
    run.copies = nullptr;
    run.vertices = verts_->data() + baseV;
    run.indices = idx_->data() + baseI;
    run.firstVertex = static_cast<std::uint32_t>(baseV);
  }
  run.originX = originX_;
  run.originY = originY_;
  // When alpha 0 leaves the screen untouched, PutImages skips such placements.
  run.blending = NoAlphaDrawsNothing();
  return true;
}

int Graphics::PutImages(const ImageRun& run, int written, const ImagePlacement* placements, int count) {
  // `written` counts slots filled so far and the result is the new total. From 3, five placements
  // with one at alpha 0 in a blending mode return 7. The caller keeps the total within the room
  // reserved, since this function does not check it.
  int n = written;
  for (int i = 0; i < count; ++i) {
    const ImagePlacement& p = placements[i];
    const float a = ClampAlpha(p.alpha);
    if (run.blending && a <= 0) continue;
    // As MakeTransform with the placement's turn and scale.
    const Transform t{p.x + run.originX, p.y + run.originY, p.cosR * p.scaleX, -p.sinR * p.scaleY, p.sinR * p.scaleX,
                      p.cosR * p.scaleY};
    const std::uint32_t rgba = PackRgba(p.rgb[0], p.rgb[1], p.rgb[2], AlphaByte(a));
    if (run.copies) {
      PutImageCopy(run.copies + n, t.ax, t.ay, t.m00, t.m01, t.m10, t.m11, rgba);
      ++n;
      continue;
    }
    float corners[8];
    ImageCorners(t, run.halfWidth, run.halfHeight, corners);
    WriteQuad(run.vertices + 4 * n, run.indices + 6 * n, run.firstVertex + 4 * static_cast<std::uint32_t>(n), corners,
              rgba, run.uv[0], run.uv[1], run.uv[2], run.uv[3]);
    ++n;
  }
  return n;
}

void Graphics::EndImageRun(const ImageRun& run, int written) {
  if (run.copies) {
    // For copies, firstVertex holds the copy index the run began at; the unused room is cut off.
    copies_.resize(run.firstVertex + static_cast<std::size_t>(written));
    return;
  }
  verts_->resize(run.firstVertex + 4 * static_cast<std::size_t>(written));
  // The index start is found again from the run's pointer into the index vector.
  idx_->resize(static_cast<std::size_t>(run.indices - idx_->data()) + 6 * static_cast<std::size_t>(written));
}

void Graphics::DrawText(std::string_view text, float x, float y) {
  if (!font_ || DrawsNothing()) return;
  // One text record stands for the whole string; recording is paused so its glyphs are not
  // recorded one by one.
  if (recorder_) Record(DrawRecord::kText, {x + originX_, y + originY_}, nullptr, 0, std::string(text));
  std::vector<DrawRecord>* saved = recorder_;
  recorder_ = nullptr;
  const float savedRot = rotation_, savedSin = sinR_, savedCos = cosR_, savedSx = scaleX_, savedSy = scaleY_;
  // Text ignores rotation and scale but keeps the origin, colour and alpha. The state is restored
  // by hand afterwards, so a NaN rotation left by SetRotationAlong survives.
  SetRotation(0);
  scaleX_ = scaleY_ = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int code = static_cast<unsigned char>(text[i]);
    // A glyph's frame is its character code. Spaces, control codes and codes from 128 up draw
    // nothing but still move the pen.
    if (code <= 32 || code >= 128) continue;
    // (x, y) is the text's top left. With 8-pixel cells, "A b" centres 'A' at x + 4 and 'b' at x +
    // 20.
    DrawImage(font_, x + textCellWidth_ * (static_cast<float>(i) + 0.5f), y + textCellHeight_ * 0.5f, code);
  }
  rotation_ = savedRot;
  sinR_ = savedSin;
  cosR_ = savedCos;
  scaleX_ = savedSx;
  scaleY_ = savedSy;
  recorder_ = saved;
}

// A polyline is one run of segment quads written straight into the batch. Only the strip's two ends
// reach half a pixel past their points; inner joints meet without overlapping, so additive strips do
// not show bright beads where segments join.
void Graphics::LineStrip(const float* xy, int pointCount, const std::uint8_t* rgb) {
  // Points are screen positions as given: the origin, rotation and scale do not apply. Per-point
  // colours are opaque, so such a strip is drawn even at alpha 0.
  if (pointCount < 2 || (!rgb && DrawsNothing())) return;
  if (recorder_) Record(DrawRecord::kStrip, std::vector<float>(xy, xy + 2 * pointCount));
  const std::uint32_t flat = CurrentRgba();
  const float hw = (lineWidth_ >= 1 ? lineWidth_ : 1) * 0.5f;
  if (UsesLineRuns()) {
    // The whole strip becomes a single run, marked at its first and last point; the middle points
    // carry the plain half width.
    PrepareLineRun(pointCount);
    const std::size_t base = linePoints_.size();
    linePoints_.resize(base + static_cast<std::size_t>(pointCount));
    LinePoint* out = linePoints_.data() + base;
    const float ends = std::min(hw, kMaxLineHalfWidth);
    const int last = pointCount - 1;
    for (int i = 0; i <= last; ++i) {
      const float marked = i == 0 ? StartsRun(ends) : (i == last ? EndsRun(ends) : ends);
      PutLinePoint(out + i, xy[2 * i], xy[2 * i + 1], rgb ? OpaqueColour(rgb + 3 * i) : flat, marked);
    }
    return;
  }
  const int segments = pointCount - 1;
  // The whole strip goes in one batch, four vertices and six indices per segment.
  Prepare(0, segments * 4, segments * 6);
  float u, v;
  WhiteUv(u, v);
  const std::size_t baseV = verts_->size(), baseI = idx_->size();
  verts_->resize(baseV + static_cast<std::size_t>(segments) * 4);
  idx_->resize(baseI + static_cast<std::size_t>(segments) * 6);
  Vertex* out = verts_->data() + baseV;
  std::uint32_t* index = idx_->data() + baseI;
  auto first = static_cast<std::uint32_t>(baseV);
  int i = 0;
  // Four segments at a time through the same arithmetic, lane by lane, then the rest one by one.
  if (segments >= 4) {
    StripBlocks blocks{xy, rgb, flat, u, v, hw, segments};
    i = blocks.Write(out, index, first);
    out += 4 * i;
    index += 6 * i;
    first += 4 * static_cast<std::uint32_t>(i);
  }
  // With 6 segments the vector path writes segments 0 to 3 and this loop 4 and 5; with fewer than
  // 4 it does them all.
  for (; i < segments; ++i, out += 4, index += 6, first += 4) {
    const float x1 = xy[2 * i] + 0.5f, y1 = xy[2 * i + 1] + 0.5f;
    const float x2 = xy[2 * i + 2] + 0.5f, y2 = xy[2 * i + 3] + 0.5f;
    float dx = x2 - x1, dy = y2 - y1;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len > 1e-6f) {
      dx /= len;
      dy /= len;
    } else {
      dx = 1;
      dy = 0;
    }
    // Only the strip's first and last segments reach half a pixel past their point, so inner
    // joints do not overlap.
    const float startCap = i == 0 ? 0.5f : 0.0f, endCap = i == segments - 1 ? 0.5f : 0.0f;
    const float nx = -dy * hw, ny = dx * hw;
    const float ax = x1 - dx * startCap, ay = y1 - dy * startCap;
    const float bx = x2 + dx * endCap, by = y2 + dy * endCap;
    const std::uint32_t c1 = rgb ? OpaqueRgba(rgb + 3 * i) : flat;
    const std::uint32_t c2 = rgb ? OpaqueRgba(rgb + 3 * (i + 1)) : flat;
    out[0] = {ax + nx, ay + ny, u, v, c1};
    out[1] = {bx + nx, by + ny, u, v, c2};
    out[2] = {bx - nx, by - ny, u, v, c2};
    out[3] = {ax - nx, ay - ny, u, v, c1};
    index[0] = first;
    index[1] = first + 1;
    index[2] = first + 2;
    index[3] = first;
    index[4] = first + 2;
    index[5] = first + 3;
  }
}

// A template point carrying the current colour and the run half width for the current line width.
LinePoint Graphics::LineRunPoint() const { return {0, 0, CurrentRgba(), LineRunHalfWidth(lineWidth_)}; }

LinePoint* Graphics::BeginLineRun(int room, bool vertexColours) {
  // Null tells the caller to draw another way. On success `room` points are reserved; GrowLineRun
  // adds room after `written` points, and EndLineRun cuts the run back to the points written.
  if (!UsesLineRuns() || recorder_ || room < 2 || (!vertexColours && DrawsNothing())) return nullptr;
  PrepareLineRun(room);
  runStart_ = linePoints_.size();
  linePoints_.resize(runStart_ + static_cast<std::size_t>(room));
  return linePoints_.data() + runStart_;
}

LinePoint* Graphics::GrowLineRun(int written, int more) {
  // Growing may move the vector, so the caller goes on writing through the pointer this returns,
  // which points just past the written points.
  const std::size_t at = runStart_ + static_cast<std::size_t>(std::max(written, 0));
  linePoints_.resize(at + static_cast<std::size_t>(std::max(more, 0)));
  return linePoints_.data() + at;
}

void Graphics::EndLineRun(int written) {
  linePoints_.resize(runStart_ + static_cast<std::size_t>(std::max(written, 0)));
}

void Graphics::Quad(const float* xy) {
  // Corners are used as given, with no origin or transform.
  if (DrawsNothing()) return;
  if (recorder_) Record(DrawRecord::kQuad, std::vector<float>(xy, xy + 8));
  Prepare(0, 4, 6);
  PushSolidQuad(xy, CurrentRgba());
}

void Graphics::Triangle(const float* xy, const std::uint8_t* rgb) {
  // No alpha check here: the three corner colours are opaque.
  if (recorder_) Record(DrawRecord::kTriangle, std::vector<float>(xy, xy + 6));
  Prepare(0, 3, 3);
  float u, v;
  WhiteUv(u, v);
  const auto base = static_cast<std::uint32_t>(verts_->size());
  for (int i = 0; i < 3; ++i) verts_->push_back({xy[2 * i], xy[2 * i + 1], u, v, OpaqueRgba(rgb + 3 * i)});
  idx_->push_back(base);
  idx_->push_back(base + 1);
  idx_->push_back(base + 2);
}

void Graphics::Triangles(const float* xy, int count, const std::uint8_t* rgb) {
  if (UsesPlainTriangles() && !recorder_) {
    // Every triangle of the call shares the same three corner colours, and the batch records them
    // once. The positions are copied as they stand, six floats per triangle.
    const TriangleColours colours{{OpaqueRgba(rgb), OpaqueRgba(rgb + 3), OpaqueRgba(rgb + 6)}};
    for (int first = 0; first < count;) {
      const int n = std::min(count - first, kCachedBatchTriangles);
      PreparePlainTriangles(colours, n);
      const std::size_t base = triangles_.size();
      triangles_.resize(base + static_cast<std::size_t>(n));
      std::memcpy(triangles_.data() + base, xy + 6 * static_cast<std::size_t>(first),
                  sizeof(PlainTriangle) * static_cast<std::size_t>(n));
      first += n;
    }
    return;
  }
  // In runs of kShapesPerRun. Should a run be refused, all triangles left from `first` on go one
  // at a time, which records each one.
  for (int first = 0; first < count;) {
    const int n = std::min(count - first, kShapesPerRun);
    TriangleRun run;
    if (!BeginTriangleRun(n, rgb, run)) {  // one by one, so each is recorded
      for (int m = first; m < count; ++m) Triangle(xy + 6 * m, rgb);
      return;
    }
    const TriangleRun r = run;  // a copy no store into the batch can reach, so it stays in registers
    for (int m = 0; m < n; ++m) PutTriangle(r, m, xy + 6 * (first + m));
    first += n;
  }
}

void Graphics::QuadWriter::Begin() {
  Graphics& g = gfx_;
  written_ = 0;
  out_ = nullptr;
  // While recording no room is reserved and End does nothing.
  if (g.recorder_) return;
  g.Prepare(0, 4 * kShapesPerRun, 6 * kShapesPerRun);
  g.WhiteUv(u_, v_);
  const std::size_t baseV = g.verts_->size(), baseI = g.idx_->size();
  g.verts_->resize(baseV + 4 * static_cast<std::size_t>(kShapesPerRun));
  g.idx_->resize(baseI + 6 * static_cast<std::size_t>(kShapesPerRun));
  out_ = g.verts_->data() + baseV;
  index_ = g.idx_->data() + baseI;
  first_ = static_cast<std::uint32_t>(baseV);
  // Only the colour goes in here; its alpha byte is left 0.
  rgb_ = PackRgba(g.r_, g.g_, g.b_, 0);
  blending_ = g.NoAlphaDrawsNothing();
}

void Graphics::QuadWriter::End() {
  if (!out_) return;
  Graphics& g = gfx_;
  // Cuts the reserved room back to the quads actually written.
  g.verts_->resize(first_ + 4 * static_cast<std::size_t>(written_));
  g.idx_->resize(static_cast<std::size_t>(index_ - g.idx_->data()) + 6 * static_cast<std::size_t>(written_));
  out_ = nullptr;
}

bool Graphics::BeginTriangleRun(int count, const std::uint8_t* rgb, TriangleRun& run) {
  // At most a third of a batch's vertex limit, since each triangle takes three vertices and three
  // indices.
  if (recorder_ || count <= 0 || count > kMaxBatchVertices / 3) return false;
  Prepare(0, 3 * count, 3 * count);
  WhiteUv(run.u, run.v);
  const std::size_t baseV = verts_->size(), baseI = idx_->size();
  verts_->resize(baseV + 3 * static_cast<std::size_t>(count));
  idx_->resize(baseI + 3 * static_cast<std::size_t>(count));
  run.vertices = verts_->data() + baseV;
  run.indices = idx_->data() + baseI;
  run.firstVertex = static_cast<std::uint32_t>(baseV);
  for (int i = 0; i < 3; ++i) run.rgba[i] = OpaqueRgba(rgb + 3 * i);
  return true;
}

// An image gives its texture back to the device when the last handle to it goes.
ImageHandle Graphics::NewImage() {
  // The deleter holds the backend, so the backend must outlive every image handle. An image with
  // texture 0 only frees its memory.
  GraphicsBackend* backend = &backend_;
  return ImageHandle(new Image, [backend](Image* image) {
    if (image->texture) backend->DeleteTexture(image->texture);
    delete image;
  });
}

ImageHandle Graphics::MakeImage(RgbaImage pixels, int cellWidth, int cellHeight, int firstCell, int cellCount,
                                bool mipmap) {
  if (pixels.width <= 0 || pixels.height <= 0) return nullptr;
  // A non-positive cell size makes the whole picture one cell.
  if (cellWidth <= 0 || cellHeight <= 0) {
    cellWidth = pixels.width;
    cellHeight = pixels.height;
  }
  // Partial cells at the right and bottom edges are dropped. For a 64 x 32 sheet of 16 x 16 cells:
  // 4 columns, 2 rows, 8 cells.
  const int columns = pixels.width / cellWidth;
  const int rows = pixels.height / cellHeight;
  if (columns <= 0 || rows <= 0) return nullptr;
  // A negative first cell counts as 0. In the sheet above, firstCell 2 leaves 6 cells, and
  // cellCount 0 takes them all.
  const int available = columns * rows - std::max(firstCell, 0);
  if (available <= 0) return nullptr;
  cellCount = cellCount <= 0 ? available : std::min(cellCount, available);

  // Copy the wanted cells into a texture of `columns` cells across, with a white block added in the
  // bottom-right corner for untextured draws.
  const int first = std::max(firstCell, 0);
  // The kept cells are packed from position 0 in the same number of columns: 6 cells in 4 columns
  // need 2 rows.
  const int outRows = (cellCount + columns - 1) / columns;
  // The white block gets columns of its own to the right of the cells, so it never covers cell
  // pixels; above it those columns stay transparent black. The 64-wide sheet becomes a 68-wide
  // texture.
  const int texW = columns * cellWidth + kWhiteBlock;
  const int texH = std::max(outRows * cellHeight, kWhiteBlock);
  std::vector<std::uint8_t> tex(static_cast<std::size_t>(texW) * texH * 4, 0);
  RgbaImage kept;
  kept.width = columns * cellWidth;
  kept.height = outRows * cellHeight;
  // The packed cells without the white columns, kept for ReadPixel and for building the font again
  // on a new display.
  kept.pixels.assign(static_cast<std::size_t>(kept.width) * kept.height * 4, 0);
  for (int c = 0; c < cellCount; ++c) {
    const int src = first + c;
    const int sx = (src % columns) * cellWidth, sy = (src / columns) * cellHeight;
    const int dx = (c % columns) * cellWidth, dy = (c / columns) * cellHeight;
    for (int row = 0; row < cellHeight; ++row) {
      const std::uint8_t* from = &pixels.pixels[(static_cast<std::size_t>(sy + row) * pixels.width + sx) * 4];
      std::copy(from, from + cellWidth * 4, &tex[(static_cast<std::size_t>(dy + row) * texW + dx) * 4]);
      std::copy(from, from + cellWidth * 4, &kept.pixels[(static_cast<std::size_t>(dy + row) * kept.width + dx) * 4]);
    }
  }
  for (int row = texH - kWhiteBlock; row < texH; ++row)
    std::fill(&tex[(static_cast<std::size_t>(row) * texW + texW - kWhiteBlock) * 4],
              &tex[(static_cast<std::size_t>(row) * texW + texW) * 4], 255);

  ImageHandle image = NewImage();
  // With no display open the image has no texture and cannot be drawn, though ReadPixel still
  // works.
  image->texture = backend_.IsOpen() ? backend_.CreateTexture(texW, texH, tex.data(), mipmap) : 0;
  image->cellWidth = cellWidth;
  image->cellHeight = cellHeight;
  image->frames = cellCount;
  image->columns = columns;
  image->textureWidth = texW;
  image->textureHeight = texH;
  // The centre of the white block: for a 68-wide texture, u = 66 / 68.
  image->whiteU = (texW - kWhiteBlock * 0.5f) / texW;
  image->whiteV = (texH - kWhiteBlock * 0.5f) / texH;
  image->pixels = std::move(kept);
  image->cellUv.resize(4 * static_cast<std::size_t>(cellCount));
  for (int frame = 0; frame < cellCount; ++frame) CellUv(*image, frame, &image->cellUv[4 * static_cast<std::size_t>(frame)]);
  return image;
}

ImageHandle Graphics::LoadImage(const std::string& path, int cellWidth, int cellHeight, int firstCell,
                                int cellCount) {
  RgbaImage pixels;
  if (!LoadPngFile(path, pixels)) return nullptr;
  // Loaded images are mipmapped.
  return MakeImage(std::move(pixels), cellWidth, cellHeight, firstCell, cellCount, true);
}

ImageHandle Graphics::ImageFromPixels(const RgbaImage& pixels, int cellWidth, int cellHeight, int cellCount) {
  // The pixels are copied into MakeImage's parameter; the caller's image is left as it was.
  return MakeImage(pixels, cellWidth, cellHeight, 0, cellCount, true);
}

ImageHandle Graphics::CreateImage(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  ImageHandle image = NewImage();
  image->cellWidth = width;
  image->cellHeight = height;
  image->frames = 1;
  // Marked as a screen copy: FrameUv reads its whole texture upside down, and untextured draws
  // after it switch to the plain white texture. The texture stays 0 until a grab supplies one.
  image->grabbed = true;
  return image;
}

void Graphics::GrabImage(const ImageHandle& image, int x, int y) {
  if (!image || !backend_.IsOpen()) return;
  // Pending draws are sent first so the grab sees them.
  Flush();
  if (backend_.GrabFrame(image->texture, x, y, image->cellWidth, image->cellHeight)) {
    // On success the texture is exactly one cell in size.
    image->textureWidth = image->cellWidth;
    image->textureHeight = image->cellHeight;
  }
}

std::uint32_t Graphics::ReadPixel(const ImageHandle& image, int x, int y, int frame) const {
  if (!image || frame < 0 || frame >= image->frames || x < 0 || y < 0 || x >= image->cellWidth ||
      y >= image->cellHeight)
    return 0;
  // Reads the kept CPU copy, not the texture, as packed RGBA. A screen copy keeps no pixels, so it
  // always reads 0, as does any position outside the frame.
  const RgbaImage& p = image->pixels;
  const int px = (frame % image->columns) * image->cellWidth + x;
  const int py = (frame / image->columns) * image->cellHeight + y;
  if (px >= p.width || py >= p.height) return 0;
  const std::uint8_t* s = &p.pixels[(static_cast<std::size_t>(py) * p.width + px) * 4];
  return PackRgba(s[0], s[1], s[2], s[3]);
}

void Graphics::SetTextFont(const RgbaImage& atlas, int cellWidth, int cellHeight) {
  if (cellWidth <= 0 || cellHeight <= 0) return;
  textCellWidth_ = cellWidth;
  textCellHeight_ = cellHeight;
  // 128 cells, one per character code from 0, with no mipmaps. Invalid cell sizes keep the old
  // font. An atlas with fewer cells has fewer frames, and DrawImage skips codes beyond them.
  font_ = MakeImage(atlas, cellWidth, cellHeight, 0, 128, false);
}

}  // namespace qv
