// Lines drawn from runs of points by a vertex shader: the CPU sends sixteen bytes a point (see
// LinePoint) and the GPU builds each segment's quad, with the same half-pixel shift, width and end
// caps as the quads Graphics builds on the CPU. Needs GLSL 1.20 and instanced drawing (OpenGL 3.3, or
// 2.1 with the ARB instancing extensions); without them the game draws lines as triangles.
#pragma once

#include <string>

#include "platform/graphics.h"
#include "platform/sdl/gl_programs.h"

namespace qv {

class GlLineRuns {
 public:
  GlLineRuns() = default;
  GlLineRuns(const GlLineRuns&) = delete;
  GlLineRuns& operator=(const GlLineRuns&) = delete;

  // With the context current: compiles the shaders and makes the buffers. False (and nothing set up)
  // where the driver lacks what they need, or where it refuses the shaders: `fault` then says why.
  bool SetUp(std::string& fault);
  bool Ready() const { return program_ != 0; }
  // Draws every segment of the runs with the current blend, scissor and projection, then gives the
  // fixed-function pipeline and its client arrays back.
  void Draw(const LinePoint* points, int pointCount);

 private:
  const GlEntries* gl_ = nullptr;
  unsigned program_ = 0;
  unsigned cornerBuffer_ = 0, pointBuffer_ = 0;
};

}  // namespace qv
