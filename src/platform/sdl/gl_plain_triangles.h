// Triangles drawn from their corners by a vertex shader: the CPU sends twenty-four bytes a triangle
// (see PlainTriangle) and the three corner colours once for the batch, and the GPU puts each corner
// where the vertices Graphics builds on the CPU put it, in its colour. Needs what line runs need (see
// GlLineRuns); without it the game sends triangles as vertices.
#pragma once

#include <string>

#include "platform/graphics.h"
#include "platform/sdl/gl_programs.h"

namespace qv {

class GlPlainTriangles {
 public:
  GlPlainTriangles() = default;
  GlPlainTriangles(const GlPlainTriangles&) = delete;
  GlPlainTriangles& operator=(const GlPlainTriangles&) = delete;

  // With the context current: compiles the shaders and makes the buffers. False (and nothing set up)
  // where the driver lacks what they need, or where it refuses the shaders: `fault` then says why.
  bool SetUp(std::string& fault);
  bool Ready() const { return program_ != 0; }
  // Draws the triangles with the current blend, scissor and projection, then gives the fixed-function
  // pipeline and its client arrays back.
  void Draw(const TriangleColours& colours, const PlainTriangle* triangles, int count);

 private:
  const GlEntries* gl_ = nullptr;
  unsigned program_ = 0;
  int colours_[3] = {-1, -1, -1};
  unsigned cornerBuffer_ = 0, triangleBuffer_ = 0;
};

}  // namespace qv
