// What reaches a drawing device, for tests that compare the two ways lines, images and triangles can
// go there: as triangles Graphics builds, or as runs of points, image copies and corners the device
// builds them from.
#pragma once

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/headless/headless_graphics.h"

namespace qv::test {

// What the OpenGL device's triangle shader builds from plain triangles: corner n of each in colour n,
// with no texture coordinates (left at 0).
inline void ExpandPlainTriangles(const TriangleColours& colours, const PlainTriangle* triangles, int count,
                                 std::vector<Vertex>& vertices) {
  for (int n = 0; n < count; ++n)
    for (int c = 0; c < 3; ++c) vertices.push_back({triangles[n].xy[2 * c], triangles[n].xy[2 * c + 1], 0, 0, colours.rgba[c]});
}

// What the OpenGL device's image shader builds from image copies, step for step: the four corners of
// every copy's quad in the order Graphics writes them, with their texture coordinates, and the
// indices of its two triangles, numbered from `firstVertex`.
inline void ExpandImageCopies(const ImageCell& cell, const ImageCopy* copies, int count, std::uint32_t firstVertex,
                              std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) {
  const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int n = 0; n < count; ++n) {
    const ImageCopy& c = copies[n];
    for (const auto& s : signs) {
      const float ox = s[0] < 0 ? cell.left : cell.right, oy = s[1] < 0 ? cell.top : cell.bottom;
      vertices.push_back({c.x + ox * c.m00 + oy * c.m01, c.y + ox * c.m10 + oy * c.m11, s[0] < 0 ? cell.u0 : cell.u1,
                          s[1] < 0 ? cell.v0 : cell.v1, c.rgba});
    }
    const std::uint32_t base = firstVertex + 4 * static_cast<std::uint32_t>(n);
    for (const std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + k);
  }
}

// Keeps every vertex and index that reaches the device, the indices numbered across batches (as
// indices into `vertices`), the texture each vertex is drawn with, and every point of the line runs
// of a device that takes them; image copies, for a device that takes them, as the quads it builds
// from them.
class CapturingBackend : public HeadlessGraphicsBackend {
 public:
  explicit CapturingBackend(bool lineRuns = false, bool imageCopies = false, bool plainTriangles = false) {
    drawsLineRuns = lineRuns;
    drawsImageCopies = imageCopies;
    drawsPlainTriangles = plainTriangles;
  }
  void Draw(const BatchState& state, const Vertex* v, int vertexCount, const std::uint32_t* idx,
            int indexCount) override {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), v, v + vertexCount);
    textures.insert(textures.end(), static_cast<std::size_t>(vertexCount), state.texture);
    for (int i = 0; i < indexCount; ++i) indices.push_back(first + idx[i]);
    HeadlessGraphicsBackend::Draw(state, v, vertexCount, idx, indexCount);
  }
  void DrawLineRuns(const BatchState& state, const LinePoint* points, int pointCount) override {
    runs.insert(runs.end(), points, points + pointCount);
    HeadlessGraphicsBackend::DrawLineRuns(state, points, pointCount);
  }
  void DrawImageCopies(const BatchState& state, const ImageCell& cell, const ImageCopy* copies, int count) override {
    ExpandImageCopies(cell, copies, count, static_cast<std::uint32_t>(vertices.size()), vertices, indices);
    textures.insert(textures.end(), 4 * static_cast<std::size_t>(count), state.texture);
    HeadlessGraphicsBackend::DrawImageCopies(state, cell, copies, count);
  }
  void DrawPlainTriangles(const BatchState& state, const TriangleColours& colours, const PlainTriangle* triangles,
                          int count) override {
    for (std::uint32_t k = 0; k < 3 * static_cast<std::uint32_t>(count); ++k)
      indices.push_back(static_cast<std::uint32_t>(vertices.size()) + k);
    ExpandPlainTriangles(colours, triangles, count, vertices);
    textures.insert(textures.end(), 3 * static_cast<std::size_t>(count), state.texture);
    HeadlessGraphicsBackend::DrawPlainTriangles(state, colours, triangles, count);
  }
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<TextureId> textures;
  std::vector<LinePoint> runs;
};

// What the OpenGL device's line shader builds from runs of points, step for step: the four corners of
// every segment quad in the order Graphics writes them (texture coordinates left at 0).
inline std::vector<Vertex> ExpandRuns(const std::vector<LinePoint>& points) {
  std::vector<Vertex> quads;
  for (std::size_t n = 0; n + 1 < points.size(); ++n) {
    const LinePoint &from = points[n], &to = points[n + 1];
    const float fromWidth = std::fabs(from.ends);
    if (fromWidth >= 1099511627776.0f) continue;  // 2^40: a point that ends its run
    const float halfWidth = fromWidth;
    float ax = from.x + 0.5f, ay = from.y + 0.5f, bx = to.x + 0.5f, by = to.y + 0.5f;
    float dx = bx - ax, dy = by - ay;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len > 1e-6f) {
      dx /= len;
      dy /= len;
    } else {
      dx = 1;
      dy = 0;
    }
    const float startCap = from.ends < 0 ? 0.5f : 0.0f, endCap = std::fabs(to.ends) >= 1099511627776.0f ? 0.5f : 0.0f;
    ax -= dx * startCap;
    ay -= dy * startCap;
    bx += dx * endCap;
    by += dy * endCap;
    const float nx = -dy * halfWidth, ny = dx * halfWidth;
    quads.push_back({ax + nx, ay + ny, 0, 0, from.rgba});
    quads.push_back({bx + nx, by + ny, 0, 0, to.rgba});
    quads.push_back({bx - nx, by - ny, 0, 0, to.rgba});
    quads.push_back({ax - nx, ay - ny, 0, 0, from.rgba});
  }
  return quads;
}

// Position and colour to the bit (a line run carries no texture coordinates).
inline bool SameCorner(const Vertex& a, const Vertex& b) {
  return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0 && a.rgba == b.rgba;
}


// Every corner the device draws in the order it draws them: triangle vertices as sent, line runs,
// image copies and plain triangles (where `shaders` lets the device take them) as the device builds
// them.
class CornerBackend : public HeadlessGraphicsBackend {
 public:
  explicit CornerBackend(bool shaders) {
    drawsLineRuns = shaders;
    drawsImageCopies = shaders;
    drawsPlainTriangles = shaders;
  }
  void Draw(const BatchState& state, const Vertex* v, int vertexCount, const std::uint32_t* idx,
            int indexCount) override {
    corners.insert(corners.end(), v, v + vertexCount);
    HeadlessGraphicsBackend::Draw(state, v, vertexCount, idx, indexCount);
  }
  void DrawLineRuns(const BatchState& state, const LinePoint* points, int pointCount) override {
    const std::vector<Vertex> built = ExpandRuns(std::vector<LinePoint>(points, points + pointCount));
    corners.insert(corners.end(), built.begin(), built.end());
    HeadlessGraphicsBackend::DrawLineRuns(state, points, pointCount);
  }
  void DrawImageCopies(const BatchState& state, const ImageCell& cell, const ImageCopy* copies, int count) override {
    std::vector<std::uint32_t> indices;
    ExpandImageCopies(cell, copies, count, 0, corners, indices);
    HeadlessGraphicsBackend::DrawImageCopies(state, cell, copies, count);
  }
  void DrawPlainTriangles(const BatchState& state, const TriangleColours& colours, const PlainTriangle* triangles,
                          int count) override {
    ExpandPlainTriangles(colours, triangles, count, corners);
    HeadlessGraphicsBackend::DrawPlainTriangles(state, colours, triangles, count);
  }
  std::vector<Vertex> corners;
};

}  // namespace qv::test
