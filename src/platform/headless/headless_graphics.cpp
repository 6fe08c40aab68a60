/*
 * A graphics backend with no screen. Open only checks the request against the pretend fullscreen
 * modes or desktop size. The draw methods add to running totals and, when keepBatches is set,
 * store one Batch per call with only the matching count filled in. Clear empties the stored
 * batches, so batches() holds what was drawn since the last Clear, while the totals keep growing
 * across frames.
 */
#include "platform/headless/headless_graphics.h"

namespace qv {

bool HeadlessGraphicsBackend::FullscreenModeExists(int width, int height, int depth, int) {
  // The refresh rate is ignored; a mode matches on width, height and depth alone.
  return fullscreenModes.count({width, height, depth}) > 0;
}

bool HeadlessGraphicsBackend::WindowModeExists(int width, int height) {
  return width > 0 && height > 0 && width <= desktopWidth && height <= desktopHeight;
}

bool HeadlessGraphicsBackend::Open(const DisplayRequest& request) {
  const bool ok = request.windowed ? WindowModeExists(request.width, request.height)
                                   : FullscreenModeExists(request.width, request.height, request.depth, request.hz);
  // A refused request leaves open_, opened_ and opens_ as they were.
  if (!ok) return false;
  open_ = true;
  opened_ = request;
  ++opens_;
  return true;
}

void HeadlessGraphicsBackend::Clear() { batches_.clear(); }

void HeadlessGraphicsBackend::Present(bool vsync) {
  ++presents_;
  lastVsync_ = vsync ? 1 : 0;
  // Runs after the counters are updated, so the hook sees this present counted.
  if (onPresent) onPresent();
}

// Ids start at 1 and only increase; deleting one never frees it for reuse.
TextureId HeadlessGraphicsBackend::CreateTexture(int, int, const std::uint8_t*, bool) { return nextTexture_++; }

void HeadlessGraphicsBackend::DeleteTexture(TextureId) {}

bool HeadlessGraphicsBackend::GrabFrame(TextureId& texture, int, int, int w, int h) {
  if (w <= 0 || h <= 0) return false;
  // An existing texture id is kept; 0 gets a fresh one, like CreateTexture.
  if (texture == 0) texture = nextTexture_++;
  return true;
}

void HeadlessGraphicsBackend::Draw(const BatchState& state, const Vertex*, int vertexCount, const std::uint32_t*,
                                   int indexCount) {
  verticesSent_ += vertexCount;
  // The totals grow even when batches are not kept.
  if (keepBatches) batches_.push_back({state, vertexCount, indexCount, 0, 0, 0});
}

void HeadlessGraphicsBackend::DrawLineRuns(const BatchState& state, const LinePoint*, int pointCount) {
  linePointsSent_ += pointCount;
  if (keepBatches) batches_.push_back({state, 0, 0, pointCount, 0, 0});
}

void HeadlessGraphicsBackend::DrawImageCopies(const BatchState& state, const ImageCell&, const ImageCopy*, int count) {
  imageCopiesSent_ += count;
  if (keepBatches) batches_.push_back({state, 0, 0, 0, count, 0});
}

void HeadlessGraphicsBackend::DrawPlainTriangles(const BatchState& state, const TriangleColours&, const PlainTriangle*,
                                                 int count) {
  trianglesSent_ += count;
  if (keepBatches) batches_.push_back({state, 0, 0, 0, 0, count});
}

}  // namespace qv
