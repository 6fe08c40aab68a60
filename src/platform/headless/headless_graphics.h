// A graphics device with no screen: it accepts every call, keeps the batches it is sent and counts
// them, so tests and benchmarks can check what the game draws and how many draw calls it costs.
#pragma once

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "platform/graphics.h"

namespace qv {

class HeadlessGraphicsBackend : public GraphicsBackend {
 public:
  struct Batch {
    BatchState state;
    int vertexCount = 0;
    int indexCount = 0;
    int linePointCount = 0;  // a batch of line runs has these instead of vertices
    int imageCopyCount = 0;  // a batch of image copies has these instead
    int triangleCount = 0;   // a batch of plain triangles has these instead
  };

  // Sizes the pretend desktop offers: full-screen modes by (width, height, depth) and the largest window.
  std::set<std::tuple<int, int, int>> fullscreenModes = {{1024, 768, 32}, {640, 480, 16}};
  int desktopWidth = 1920, desktopHeight = 1200;
  bool keepBatches = false;  // keep every batch of the current frame (off for benchmarks)
  // Whether it takes lines as runs of points, as an OpenGL device with shaders does (off: as an older
  // one, which gets them as triangles).
  bool drawsLineRuns = true;
  // Whether it takes images as copies of a cell, as such a device does (off: as triangles).
  bool drawsImageCopies = true;
  // Whether it takes triangles as their corners, as such a device does (off: as vertices).
  bool drawsPlainTriangles = true;
  // Called after each presented frame: tests look at the whole program between its frames.
  std::function<void()> onPresent;

  bool FullscreenModeExists(int width, int height, int depth, int hz) override;
  bool WindowModeExists(int width, int height) override;
  bool Open(const DisplayRequest& request) override;
  bool IsOpen() const override { return open_; }
  void Clear() override;
  void Present(bool vsync) override;
  void AllowScreenSaver(bool allow) override { screenSaverAllowed = allow; }
  bool screenSaverAllowed = true;
  TextureId CreateTexture(int width, int height, const std::uint8_t* rgba, bool mipmap) override;
  void DeleteTexture(TextureId texture) override;
  bool GrabFrame(TextureId& texture, int x, int y, int w, int h) override;
  void Draw(const BatchState& state, const Vertex* vertices, int vertexCount, const std::uint32_t* indices,
            int indexCount) override;
  bool DrawsLineRuns() const override { return drawsLineRuns; }
  void DrawLineRuns(const BatchState& state, const LinePoint* points, int pointCount) override;
  bool DrawsImageCopies() const override { return drawsImageCopies; }
  void DrawImageCopies(const BatchState& state, const ImageCell& cell, const ImageCopy* copies, int count) override;
  bool DrawsPlainTriangles() const override { return drawsPlainTriangles; }
  void DrawPlainTriangles(const BatchState& state, const TriangleColours& colours, const PlainTriangle* triangles,
                          int count) override;

  const DisplayRequest& opened() const { return opened_; }
  int opens() const { return opens_; }
  const std::vector<Batch>& batches() const { return batches_; }
  long long verticesSent() const { return verticesSent_; }
  long long linePointsSent() const { return linePointsSent_; }
  long long imageCopiesSent() const { return imageCopiesSent_; }
  long long trianglesSent() const { return trianglesSent_; }
  int presents() const { return presents_; }
  int lastPresentVsync() const { return lastVsync_; }

 private:
  bool open_ = false;
  DisplayRequest opened_;
  int opens_ = 0;
  TextureId nextTexture_ = 1;
  std::vector<Batch> batches_;
  long long verticesSent_ = 0;
  long long linePointsSent_ = 0;
  long long imageCopiesSent_ = 0;
  long long trianglesSent_ = 0;
  int presents_ = 0;
  int lastVsync_ = -1;
};

}  // namespace qv
