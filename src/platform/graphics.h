// The 2D drawing layer the whole game draws through.
//
// `Graphics` keeps the drawing state the game relies on (colour, alpha, blend mode, rotation, scale,
// origin, line width, viewport), turns every primitive into triangles on the CPU with the game's
// transform rule, and appends them to one vertex stream. A draw call is issued only when something
// forces it: a change of blend mode, texture or viewport, a full buffer, or the end of the frame. The
// device behind it is a `GraphicsBackend`: OpenGL for the game, a recording one for tests and
// benchmarks. Nothing in here touches a device header.
//
// Transform rule for every primitive: offsets from its anchor are scaled by (sx, sy), then rotated by r
// degrees (x' = x cos r sx - y sin r sy, y' = x sin r sx + y cos r sy), then the anchor and the origin
// are added.
#pragma once

#include <xmmintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/png_io.h"

namespace qv {

enum BlendMode : int { kMaskBlend = 1, kSolidBlend = 2, kAlphaBlend = 3, kAddBlend = 4, kShadeBlend = 5 };

using TextureId = std::uint32_t;

struct Vertex {
  float x, y, u, v;
  std::uint32_t rgba;  // r in the low byte, a in the high byte
};

// A growable array of plain values for batches: it grows without clearing what is about to be
// written (a batch is filled by making room and then writing every new element, and clearing first
// would write each byte twice), keeps its memory from frame to frame, and starts on a 64-byte
// boundary. Only what the drawing layer needs of std::vector.
template <typename T>
class BatchBuffer {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  BatchBuffer() = default;
  BatchBuffer(BatchBuffer&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)), capacity_(std::exchange(other.capacity_, 0)) {}
  BatchBuffer& operator=(BatchBuffer&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
  }
  BatchBuffer(const BatchBuffer&) = delete;
  BatchBuffer& operator=(const BatchBuffer&) = delete;
  ~BatchBuffer() { ::operator delete(data_, std::align_val_t{64}); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }
  T& back() { return data_[size_ - 1]; }
  void clear() { size_ = 0; }
  void reserve(std::size_t n) {
    if (n > capacity_) Reallocate(n);
  }
  // New elements are left as they are: the caller writes them.
  void resize(std::size_t n) {
    if (n > capacity_) Reallocate(std::max(n, 2 * capacity_));
    size_ = n;
  }
  void push_back(const T& value) {
    if (size_ == capacity_) Reallocate(std::max<std::size_t>(64, 2 * capacity_));
    data_[size_++] = value;
  }
  void append(const T* first, std::size_t count) {
    const std::size_t at = size_;
    resize(size_ + count);
    std::memcpy(data_ + at, first, count * sizeof(T));
  }

 private:
  void Reallocate(std::size_t n) {
    T* grown = static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{64}));
    if (size_) std::memcpy(grown, data_, size_ * sizeof(T));
    ::operator delete(data_, std::align_val_t{64});
    data_ = grown;
    capacity_ = n;
  }

  T* data_ = nullptr;
  std::size_t size_ = 0, capacity_ = 0;
};
using VertexBuffer = BatchBuffer<Vertex>;
using IndexBuffer = BatchBuffer<std::uint32_t>;

// One point of a run of joined line segments, for a device that builds the segment quads itself:
// sixteen bytes a point instead of four vertices and six indices a segment. Segment n joins point n to
// point n + 1 unless point n ends its run; the run's first point has the half-pixel cap before it and
// its last point the cap after it, as Graphics::LineStrip draws them. `ends` holds half the line width
// (0.5 to kMaxLineHalfWidth), negative where the point starts its run, and multiplied by
// kLineRunEndScale where it ends its run (a power of two: the width keeps every bit).
struct alignas(16) LinePoint {
  float x, y;  // frame coordinates
  std::uint32_t rgba;
  float ends;
};
constexpr float kMaxLineHalfWidth = 2047.0f, kLineRunEndScale = 18446744073709551616.0f;  // 2^64
constexpr float StartsRun(float ends) { return -ends; }
constexpr float EndsRun(float ends) { return ends * kLineRunEndScale; }
using LinePointBuffer = BatchBuffer<LinePoint>;

// Writes a line run point without bringing its memory into the cache first. A batch is written once
// and then only read by the device, and such stores are several times faster for it on most machines
// (the batch is sealed with a fence before the device reads it).
inline void PutLinePoint(LinePoint* at, float x, float y, std::uint32_t rgba, float ends) {
  _mm_stream_ps(reinterpret_cast<float*>(at), _mm_setr_ps(x, y, std::bit_cast<float>(rgba), ends));
}

// One copy of an image cell (or of a rectangle) for a device that builds its quad itself: its anchor
// plus origin (frame coordinates), its turn times its scale (corner offset (ox, oy) goes to
// x + ox m00 + oy m01, y + ox m10 + oy m11, as Graphics places an image) and its colour. Thirty-two
// bytes a copy instead of four vertices and six indices.
struct alignas(16) ImageCopy {
  float x, y, m00, m01, m10, m11;
  std::uint32_t rgba;
  float unused;
};
using ImageCopyBuffer = BatchBuffer<ImageCopy>;

// What every copy in a batch of image copies shares: the corner offsets from the anchor (left and top,
// right and bottom: minus and plus half the cell's size for an image, 0 and the size for a rectangle)
// and the texture coordinates there (u0, v0 at the left top corner, u1, v1 at the right bottom one).
struct ImageCell {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0, left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const ImageCell&) const = default;
};

// One triangle for a device that colours triangles itself: its three corners (x0, y0, x1, y1, x2, y2,
// frame coordinates), twenty-four bytes a triangle instead of three vertices and three indices.
struct PlainTriangle {
  float xy[6];
};
using PlainTriangleBuffer = BatchBuffer<PlainTriangle>;

// The corner colours every triangle in a batch of plain triangles has, corner n in rgba[n].
struct TriangleColours {
  std::uint32_t rgba[3] = {0, 0, 0};
  bool operator==(const TriangleColours&) const = default;
};

struct Viewport {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Viewport&) const = default;
};

// Everything a batch of triangles shares. A change of any of these forces a draw call.
struct BatchState {
  int blend = kSolidBlend;
  TextureId texture = 0;
  Viewport viewport;
  bool operator==(const BatchState&) const = default;
};

struct DisplayRequest {
  int width = 0, height = 0, depth = 32, hz = 60;
  bool windowed = true;
};

// What a device provides. Coordinates are the game's frame (the opened width x height); a device that
// shows the frame scaled or letterboxed maps them itself.
class GraphicsBackend {
 public:
  virtual ~GraphicsBackend() = default;
  virtual bool FullscreenModeExists(int width, int height, int depth, int hz) = 0;
  virtual bool WindowModeExists(int width, int height) = 0;
  virtual bool Open(const DisplayRequest& request) = 0;
  virtual bool IsOpen() const = 0;
  virtual void Clear() = 0;
  virtual void Present(bool vsync) = 0;
  // Whether the desktop's screen saver may start (kept off during play).
  virtual void AllowScreenSaver(bool allow) = 0;
  // Uploads RGBA pixels; `mipmap` asks for filtered, mip-mapped sampling. 0 on failure.
  virtual TextureId CreateTexture(int width, int height, const std::uint8_t* rgba, bool mipmap) = 0;
  virtual void DeleteTexture(TextureId texture) = 0;
  // Copies the frame's rectangle (x, y, w, h) into `texture` (created or resized as needed).
  virtual bool GrabFrame(TextureId& texture, int x, int y, int w, int h) = 0;
  virtual void Draw(const BatchState& state, const Vertex* vertices, int vertexCount,
                    const std::uint32_t* indices, int indexCount) = 0;
  // Whether the open display builds line quads itself from runs of points (DrawLineRuns). When it
  // does not, Graphics builds them as triangles.
  virtual bool DrawsLineRuns() const { return false; }
  // Draws every segment of the runs in `points` (see LinePoint); only the state's blend mode and
  // viewport apply, the lines are untextured.
  virtual void DrawLineRuns(const BatchState& /*state*/, const LinePoint* /*points*/, int /*pointCount*/) {}
  // Whether the open display builds image quads itself from image copies (DrawImageCopies). When it
  // does not, Graphics builds them as triangles.
  virtual bool DrawsImageCopies() const { return false; }
  // Draws `count` copies of one image cell, textured by the state's texture, blended by its mode. The
  // quad of a copy has its corners in the order Graphics writes an image quad: offsets (left, top),
  // (right, top), (right, bottom), (left, bottom), as the triangles (0, 1, 2) and (0, 2, 3).
  virtual void DrawImageCopies(const BatchState& /*state*/, const ImageCell& /*cell*/, const ImageCopy* /*copies*/,
                               int /*count*/) {}
  // Whether the open display colours triangles itself from their corners (DrawPlainTriangles). When it
  // does not, Graphics sends them as vertices.
  virtual bool DrawsPlainTriangles() const { return false; }
  // Draws `count` triangles, corner n of each in the colour colours.rgba[n]; only the state's blend
  // mode and viewport apply, the triangles are untextured.
  virtual void DrawPlainTriangles(const BatchState& /*state*/, const TriangleColours& /*colours*/,
                                  const PlainTriangle* /*triangles*/, int /*count*/) {}
};

// An image: one texture holding `frames` cells of cellWidth x cellHeight, laid out left to right then
// top to bottom. Its handle (the point a draw position refers to) is the cell's centre.
struct Image {
  TextureId texture = 0;
  int cellWidth = 0, cellHeight = 0, frames = 0;
  int columns = 1;
  int textureWidth = 0, textureHeight = 0;  // texture size in texels (cells plus the white corner)
  float whiteU = 0, whiteV = 0;             // a white texel, used by untextured draws
  RgbaImage pixels;                         // kept for reading single pixels
  bool grabbed = false;                     // filled from the screen, not from a file
  std::vector<float> cellUv;                // u0, v0, u1, v1 of every frame, worked out once
};
using ImageHandle = std::shared_ptr<Image>;

// One recorded primitive, for tests that check what was drawn where and in what colour.
struct DrawRecord {
  enum Kind { kPlot, kLine, kRect, kOval, kPoly, kImage, kText, kStrip, kQuad, kTriangle } kind;
  std::vector<float> points;  // transformed frame coordinates: x0, y0, x1, y1, ...
  int r = 0, g = 0, b = 0;
  float alpha = 1;
  int blend = kSolidBlend;
  float lineWidth = 1;
  const Image* image = nullptr;
  int frame = 0;
  std::string text;
};

// One copy of an image in Graphics::DrawImages: its anchor, the cosine and sine of its rotation
// (1 and 0 for none), its scale, its alpha (as SetAlpha takes it) and its colour (red, green, blue;
// the fourth byte is not used).
struct ImagePlacement {
  float x, y, cosR, sinR, scaleX, scaleY, alpha;
  std::uint8_t rgb[4];
};

class Graphics {
 public:
  explicit Graphics(GraphicsBackend& backend);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // Display.
  bool FullscreenModeExists(int width, int height, int depth, int hz);
  bool WindowModeExists(int width, int height);
  bool OpenDisplay(const DisplayRequest& request);
  bool IsOpen() const { return backend_.IsOpen(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void Cls();
  void Flip(bool vsync);
  // The screen saver is kept off during play and allowed elsewhere; the device hears only changes.
  void AllowScreenSaver(bool allow);
  bool ScreenSaverAllowed() const { return screenSaverAllowed_; }

  // Drawing state.
  void SetColor(int r, int g, int b);
  void GetColor(int& r, int& g, int& b) const;
  // The cosine and sine of the current rotation, and the current scale.
  void GetTurn(float& cosR, float& sinR) const {
    cosR = cosR_;
    sinR = sinR_;
  }
  void GetScale(float& sx, float& sy) const {
    sx = scaleX_;
    sy = scaleY_;
  }
  void SetAlpha(float alpha);
  // The alpha SetAlpha sets for a value: 0 to 1, and 0 for anything that is not a number.
  static float ClampAlpha(float alpha) {
    if (!(alpha >= 0)) return 0;  // also catches NaN
    return alpha > 1 ? 1 : alpha;
  }
  float Alpha() const { return alpha_; }
  void SetBlend(int mode);
  int Blend() const { return blend_; }
  void SetRotation(float degrees);
  float Rotation() const;
  // The rotation AtanDeg(dy / dx) gives (the line through (dx, dy), between -90 and 90 degrees), from
  // the direction itself without the trigonometry; no direction (0, 0) or one that is not a number
  // gives 0.
  void SetRotationAlong(float dx, float dy);
  // The cosine and sine of the rotation SetRotationAlong(dx, dy) sets. Inline: a caller that also
  // wants the length of (dx, dy) shares its square root.
  static void TurnAlong(float dx, float dy, float& cosR, float& sinR) {
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0) || !std::isfinite(length)) {
      cosR = 1;
      sinR = 0;
      return;
    }
    cosR = std::fabs(dx) / length;
    sinR = (dx < 0 ? -dy : dy) / length;
  }
  void SetScale(float sx, float sy);
  void SetOrigin(float x, float y);
  void SetLineWidth(float width);
  float LineWidth() const { return lineWidth_; }
  void SetViewport(int x, int y, int w, int h);

  // Primitives.
  void Plot(float x, float y);
  void Line(float x1, float y1, float x2, float y2);
  // `count` lines at once, line i from (xy[4i], xy[4i + 1]) to (xy[4i + 2], xy[4i + 3]) in the colour
  // rgb[3i .. 3i + 2]: the same as SetColor and Line for each in turn, leaving the colour as it was.
  void Lines(const float* xy, const std::uint8_t* rgb, int count);
  void Rect(float x, float y, float w, float h);
  // `count` rectangles of one size at once, rectangle i at (xy[2i], xy[2i + 1]): the same as Rect for
  // each in turn.
  void Rects(const float* xy, int count, float w, float h);
  void Oval(float x, float y, float w, float h);
  // Points are offsets from the origin: x0, y0, x1, y1, ...
  void Poly(const float* xy, int pointCount);
  void DrawImage(const ImageHandle& image, float x, float y, int frame = 0);
  // One image at `count` places at once, each turned, scaled, coloured and faded as its own (see
  // ImagePlacement): the same as SetColor, SetAlpha, the turn, SetScale and DrawImage for each in
  // turn, with the current blend and origin, leaving the colour, alpha, rotation and scale as they
  // were.
  void DrawImages(const ImageHandle& image, int frame, const ImagePlacement* placements, int count);
  // The same for `count` placements made on the fly, placement i by at(i), written straight into the
  // batch without a list of them in between.
  template <typename PlacementAt>
  void DrawImagesEach(const ImageHandle& image, int frame, int count, PlacementAt at) {
    ImageRun run;
    if (count > 0 && !BeginImageRun(image, frame, std::min(count, kCachedBatchCopies), run)) {
      for (int i = 0; i < count; ++i) {
        const ImagePlacement p = at(i);
        DrawImages(image, frame, &p, 1);
      }
      return;
    }
    // A few hundred at a time through a small list that stays in the cache. Each placement is made
    // in its place in the list (copied there from where it was made, it would be read back as a
    // whole right after being written field by field, which stalls the processor).
    constexpr int kBlock = 256;
    ImagePlacement block[kBlock];
    for (int first = 0; first < count;) {
      const int end = first + std::min(count - first, kCachedBatchCopies);
      int written = 0;
      for (int from = first; from < end; from += kBlock) {
        const int n = std::min(end - from, kBlock);
        for (int i = 0; i < n; ++i) ::new (static_cast<void*>(block + i)) ImagePlacement(at(from + i));
        written = PutImages(run, written, block, n);
      }
      EndImageRun(run, written);
      first = end;
      if (first < count) BeginImageRun(image, frame, std::min(count - first, kCachedBatchCopies), run);
    }
  }
  // Fixed-pitch bitmap text, top-left at (x, y).
  void DrawText(std::string_view text, float x, float y);
  int TextWidth(std::string_view text) const { return static_cast<int>(text.size()) * textCellWidth_; }
  int TextHeight() const { return textCellHeight_; }

  // Triangles and quads go to the device once their batch would hold more vertices than this (or
  // its state changes), so that the batch is written and read in the processor's cache instead of
  // growing through memory; one request may still be larger, up to a much larger limit.
  static constexpr int kCachedBatchVertices = 1 << 16;
  // The same for the points of line runs: a run is begun in a new batch once the batch holds this
  // many (a run itself may grow beyond it).
  static constexpr int kCachedBatchLinePoints = 1 << 15;
  // And for image copies; DrawImagesEach writes its copies this many at a time.
  static constexpr int kCachedBatchCopies = 1 << 13;
  // And for plain triangles.
  static constexpr int kCachedBatchTriangles = 1 << 14;
  // A QuadWriter hands its quads to the device this many at a time (a little faster than a whole
  // batch of them, measured); Triangles makes room in the batch for this many at a time.
  static constexpr int kShapesPerRun = 8192;

  // Raw geometry for the grid: positions are frame coordinates (no scale, rotation or origin).
  // `rgb` (three bytes per vertex) gives opaque per-vertex colours; null uses the colour and alpha.
  void LineStrip(const float* xy, int pointCount, const std::uint8_t* rgb = nullptr);
  void Quad(const float* xy);  // four corners in order, current colour and alpha
  void Triangle(const float* xy, const std::uint8_t* rgb);  // three corners, opaque vertex colours
  // `count` triangles in the same corner colours, six coordinates each in xy (x0 y0 x1 y1 x2 y2),
  // written straight into the batch: the same as Triangle for each in turn. A device that colours
  // triangles itself gets just their corners.
  void Triangles(const float* xy, int count, const std::uint8_t* rgb);
  // Quads in the current colour, each with its own alpha, written straight into the batch: Put(xy,
  // alpha) is the same as SetAlpha(alpha) and Quad(xy), and leaves the alpha as that leaves it.
  // Nothing else may be drawn while a QuadWriter is in use.
  class QuadWriter {
   public:
    explicit QuadWriter(Graphics& gfx) : gfx_(gfx) { Begin(); }
    ~QuadWriter() { End(); }
    QuadWriter(const QuadWriter&) = delete;
    QuadWriter& operator=(const QuadWriter&) = delete;
    void Put(const float* xy, float alpha) {
      if (!out_) {  // one by one, so each is recorded
        gfx_.SetAlpha(alpha);
        gfx_.Quad(xy);
        return;
      }
      const float a = ClampAlpha(alpha);
      gfx_.alpha_ = a;
      if (a <= 0 && blending_) return;
      if (written_ == kShapesPerRun) {
        End();
        gfx_.Flush();
        Begin();
      }
      const std::uint32_t rgba = rgb_ | static_cast<std::uint32_t>(AlphaByte(a)) << 24;
      WriteQuad(out_ + 4 * written_, index_ + 6 * written_, first_ + 4 * static_cast<std::uint32_t>(written_), xy,
                rgba, u_, v_, u_, v_);
      ++written_;
    }

   private:
    void Begin();
    void End();
    Graphics& gfx_;
    Vertex* out_ = nullptr;  // null where the quads go one by one
    std::uint32_t* index_ = nullptr;
    std::uint32_t first_ = 0, rgb_ = 0;
    float u_ = 0, v_ = 0;
    bool blending_ = false;
    int written_ = 0;
  };
  // Line runs written point by point straight into the batch, for polylines built on the fly (the
  // grid): where the device takes line runs and nothing is recorded, BeginLineRun makes room for
  // `room` points and returns where they go, else null (draw with LineStrip then). Each point is
  // LineRunPoint() with its position set, or with its own opaque colour when `vertexColours`, and the
  // writer marks the ends of its runs (StartsRun, EndsRun; one or many runs). GrowLineRun makes room
  // for `more` points after the first `written` and returns where they go; EndLineRun keeps the first
  // `written`. Nothing else may be drawn between BeginLineRun and EndLineRun.
  LinePoint* BeginLineRun(int room, bool vertexColours);
  LinePoint* GrowLineRun(int written, int more);
  void EndLineRun(int written);
  // A point of a line run in the current colour, alpha and line width, at (0, 0).
  LinePoint LineRunPoint() const;
  // Whether drawing in the current colour leaves the screen as it is (no alpha in a blending mode):
  // lines, shapes and images in it are not drawn at all.
  bool DrawsNothing() const;
  // Half of a line width as a line run point carries it (as thin as one pixel at least).
  static float LineRunHalfWidth(float width) {
    return (width >= 1 ? (width * 0.5f < kMaxLineHalfWidth ? width * 0.5f : kMaxLineHalfWidth) : 0.5f);
  }
  // An opaque colour as a line run point carries it.
  static std::uint32_t OpaqueColour(const std::uint8_t* rgb) {
    return rgb[0] | (rgb[1] << 8) | (rgb[2] << 16) | 0xff000000u;
  }

  // Images.
  ImageHandle LoadImage(const std::string& path, int cellWidth, int cellHeight, int firstCell,
                        int cellCount);
  ImageHandle LoadImage(const std::string& path) { return LoadImage(path, 0, 0, 0, 1); }
  ImageHandle ImageFromPixels(const RgbaImage& pixels, int cellWidth, int cellHeight, int cellCount);
  ImageHandle CreateImage(int width, int height);
  void GrabImage(const ImageHandle& image, int x, int y);
  // RGBA of one pixel of a frame (0 outside the frame or for an empty image).
  std::uint32_t ReadPixel(const ImageHandle& image, int x, int y, int frame = 0) const;

  // The bitmap font, 128 glyphs in a 16 x 8 grid of cells.
  void SetTextFont(const RgbaImage& atlas, int cellWidth, int cellHeight);

  // Counters: draw calls issued while building the last presented frame, and so far in this one.
  int DrawCallsLastFrame() const { return drawCallsLastFrame_; }
  int DrawCallsThisFrame() const { return drawCallsThisFrame_; }
  int FramesPresented() const { return framesPresented_; }

  // Records every primitive into `records` (null stops recording).
  void SetRecorder(std::vector<DrawRecord>* records) { recorder_ = records; }
  // Sends what is batched to the device now.
  void Flush();

  // Between these two calls primitives are grouped by state instead of drawn in call order: each
  // state's primitives keep their own order, and the groups are drawn in the order their states
  // first appeared. A list of enemies that each draw an alpha-blended halo and an additive image thus
  // costs two draw calls instead of two per enemy; only overlaps between neighbours change.
  void BeginSortedRun();
  void EndSortedRun();

 private:
  struct Transform {
    float ax, ay;  // anchor plus origin
    float m00, m01, m10, m11;
  };
  Transform MakeTransform(float anchorX, float anchorY) const;
  // Readies the batch for `count` quads of an image cell and gives the cell's texture coordinates.
  void PrepareImage(const Image& image, int frame, int count, float* uv);
  void UseWhiteOf(const Image& image);
  // Room in the batch for `room` copies of an image cell, for DrawImagesEach; false where they must
  // go one by one (something is recorded, or they would not fit in a batch).
  struct ImageRun {
    ImageCopy* copies;  // where the device takes image copies; else the quads go to these two
    Vertex* vertices;
    std::uint32_t* indices;
    std::uint32_t firstVertex;
    float uv[4];
    float halfWidth, halfHeight, originX, originY;
    bool blending;  // a blend mode in which no alpha draws nothing
  };
  bool BeginImageRun(const ImageHandle& image, int frame, int room, ImageRun& run);
  // Room in the batch for `count` triangles, for Triangles; false where they must go one by one.
  struct TriangleRun {
    Vertex* vertices;
    std::uint32_t* indices;
    std::uint32_t firstVertex;
    float u, v;
    std::uint32_t rgba[3];
  };
  bool BeginTriangleRun(int count, const std::uint8_t* rgb, TriangleRun& run);
  static void PutTriangle(const TriangleRun& run, int n, const float* xy) {
    Vertex* out = run.vertices + 3 * n;
    std::uint32_t* index = run.indices + 3 * n;
    const std::uint32_t base = run.firstVertex + 3 * static_cast<std::uint32_t>(n);
    for (int i = 0; i < 3; ++i) {
      out[i] = {xy[2 * i], xy[2 * i + 1], run.u, run.v, run.rgba[i]};
      index[i] = base + static_cast<std::uint32_t>(i);
    }
  }
  // Writes the copies in `placements` after the first `written` of the run, leaving out those that
  // draw nothing; returns how many the run has then.
  static int PutImages(const ImageRun& run, int written, const ImagePlacement* placements, int count);
  void EndImageRun(const ImageRun& run, int written);
  void Prepare(TextureId texture, int vertexCount, int indexCount);
  std::uint32_t CurrentRgba() const;
  // An alpha (0 to 1) as the byte a vertex carries.
  static int AlphaByte(float alpha) { return static_cast<int>(alpha * 255.0f + 0.5f); }
  // Whether the blend mode leaves the screen untouched where the alpha is 0.
  bool NoAlphaDrawsNothing() const { return blend_ == kAlphaBlend || blend_ == kAddBlend; }
  std::uint32_t OpaqueRgba(const std::uint8_t* rgb) const;
  bool UsesLineRuns() const { return lineRuns_ && !sorting_; }
  void PrepareLineRun(int pointCount);
  bool UsesImageCopies() const { return imageCopies_ && !sorting_; }
  void PrepareImageCopies(TextureId texture, const ImageCell& cell, int count);
  bool UsesPlainTriangles() const { return plainTriangles_ && !sorting_; }
  void PreparePlainTriangles(const TriangleColours& colours, int count);
  void PushSegment(float x1, float y1, float x2, float y2, float width, std::uint32_t c1, std::uint32_t c2);
  void PushQuad(const float* xy, std::uint32_t rgba, float u0, float v0, float u1, float v1);
  // One quad's four vertices and six indices at the given places, the first vertex numbered `base`
  // (written here, where the grid's checkerboards, tens of thousands of quads a frame, can inline it).
  static void WriteQuad(Vertex* out, std::uint32_t* index, std::uint32_t base, const float* xy, std::uint32_t rgba,
                        float u0, float v0, float u1, float v1) {
    if ((reinterpret_cast<std::uintptr_t>(out) & 15) == 0 && (reinterpret_cast<std::uintptr_t>(index) & 7) == 0) {
      const float c = std::bit_cast<float>(rgba);
      float* f = reinterpret_cast<float*>(out);
      _mm_stream_ps(f, _mm_setr_ps(xy[0], xy[1], u0, v0));
      _mm_stream_ps(f + 4, _mm_setr_ps(c, xy[2], xy[3], u1));
      _mm_stream_ps(f + 8, _mm_setr_ps(v0, c, xy[4], xy[5]));
      _mm_stream_ps(f + 12, _mm_setr_ps(u1, v1, c, xy[6]));
      _mm_stream_ps(f + 16, _mm_setr_ps(xy[7], u0, v1, c));
      auto pair = [](std::uint32_t a, std::uint32_t b) {
        return static_cast<long long>(a | (static_cast<std::uint64_t>(b) << 32));
      };
      auto* pairs = reinterpret_cast<long long*>(index);
      _mm_stream_si64(pairs, pair(base, base + 1));
      _mm_stream_si64(pairs + 1, pair(base + 2, base));
      _mm_stream_si64(pairs + 2, pair(base + 2, base + 3));
      return;
    }
    out[0] = {xy[0], xy[1], u0, v0, rgba};
    out[1] = {xy[2], xy[3], u1, v0, rgba};
    out[2] = {xy[4], xy[5], u1, v1, rgba};
    out[3] = {xy[6], xy[7], u0, v1, rgba};
    PutQuadIndices(index, base);
  }
  // A quad's two triangles, (0, 1, 2) and (0, 2, 3) of its vertices from `base`.
  static void PutQuadIndices(std::uint32_t* index, std::uint32_t base) {
    const std::uint32_t corners[6] = {0, 1, 2, 0, 2, 3};
    for (int n = 0; n < 6; ++n) index[n] = base + corners[n];
  }
  void PushSolidQuad(const float* xy, std::uint32_t rgba);
  void PushFan(const float* xy, int count, std::uint32_t rgba);
  void Record(DrawRecord::Kind kind, std::vector<float> points, const Image* image = nullptr,
              int frame = 0, std::string text = {});
  void WhiteUv(float& u, float& v) const;
  ImageHandle NewImage();
  ImageHandle MakeImage(RgbaImage pixels, int cellWidth, int cellHeight, int firstCell, int cellCount,
                        bool mipmap);

  GraphicsBackend& backend_;
  int width_ = 0, height_ = 0;

  int r_ = 255, g_ = 255, b_ = 255;
  float alpha_ = 1;
  int blend_ = kSolidBlend;
  float rotation_ = 0, sinR_ = 0, cosR_ = 1;
  float scaleX_ = 1, scaleY_ = 1;
  float originX_ = 0, originY_ = 0;
  float lineWidth_ = 1;
  Viewport viewport_;

  BatchState batch_;
  bool batchHasWhite_ = true;
  float batchWhiteU_ = 0.5f, batchWhiteV_ = 0.5f;
  std::vector<float> polyScratch_;
  VertexBuffer vertices_;
  IndexBuffer indices_;
  // Lines for a device that draws runs (see LinePoint): a batch holds either these or triangles.
  bool lineRuns_ = false;
  LinePointBuffer linePoints_;
  std::size_t runStart_ = 0;  // where the line run being written starts
  // Images for a device that builds their quads (see ImageCopy): a batch holds these, all of one
  // cell, or line runs or triangles.
  bool imageCopies_ = false;
  ImageCopyBuffer copies_;
  ImageCell copyCell_;
  // Triangles for a device that colours them itself (see PlainTriangle): a batch holds these, all in
  // the same corner colours, or one of the kinds above.
  bool plainTriangles_ = false;
  PlainTriangleBuffer triangles_;
  TriangleColours triangleColours_;
  VertexBuffer* verts_ = &vertices_;  // where primitives go now
  IndexBuffer* idx_ = &indices_;

  struct Bucket {
    BatchState state;
    VertexBuffer vertices;
    IndexBuffer indices;
  };
  void PrepareSorted(TextureId texture);
  bool sorting_ = false;
  std::vector<Bucket> buckets_;  // reused run after run
  int usedBuckets_ = 0;
  int currentBucket_ = -1;

  TextureId whiteTexture_ = 0;
  ImageHandle font_;
  int textCellWidth_ = 8, textCellHeight_ = 12;

  bool screenSaverAllowed_ = true;
  int drawCallsThisFrame_ = 0;
  int drawCallsLastFrame_ = 0;
  int framesPresented_ = 0;
  std::vector<DrawRecord>* recorder_ = nullptr;
};

}  // namespace qv
