#include "platform/sdl/gl_line_runs.h"

#include <cstddef>

#include "platform/sdl/gl_programs.h"

namespace qv {

namespace {

// Per vertex: where along the segment (0 at its start, 1 at its end) and which side (+1 or -1). Two
// triangles a segment, the corners in the order Graphics writes a segment quad: (a + n, b + n, b - n)
// and (a + n, b - n, a - n).
constexpr float kCorners[12] = {0, 1, 1, 1, 1, -1, 0, 1, 1, -1, 0, -1};

// Instance n is segment n: from point n to point n + 1, each point's fields read at two offsets of the
// same array. `ends` is negative where a point starts its run (the cap before it) and 2^64 times the
// half width where it ends its run (the cap after it; no segment starts there, so its instance is put
// outside the clip volume). Anything at or above 2^40 is such a scaled width.
constexpr const char* kVertexShader = R"(#version 120
attribute vec2 corner;
attribute vec2 fromXY;
attribute vec4 fromColour;
attribute float fromEnds;
attribute vec2 toXY;
attribute vec4 toColour;
attribute float toEnds;
varying vec4 colour;
void main() {
  float fromWidth = abs(fromEnds);
  bool fromEndsRun = fromWidth >= 1099511627776.0;
  if (fromEndsRun) {
    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    colour = vec4(0.0);
    return;
  }
  float halfWidth = fromWidth;
  vec2 a = fromXY + 0.5;
  vec2 b = toXY + 0.5;
  vec2 d = b - a;
  float len = sqrt(d.x * d.x + d.y * d.y);
  d = len > 1e-6 ? d / len : vec2(1.0, 0.0);
  a -= d * (fromEnds < 0.0 ? 0.5 : 0.0);
  b += d * (abs(toEnds) >= 1099511627776.0 ? 0.5 : 0.0);
  vec2 n = vec2(-d.y, d.x) * halfWidth;
  colour = corner.x > 0.5 ? toColour : fromColour;
  gl_Position = gl_ModelViewProjectionMatrix * vec4((corner.x > 0.5 ? b : a) + n * corner.y, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 120
varying vec4 colour;
void main() { gl_FragColor = colour; }
)";

enum Attribute : unsigned { kCorner, kFromXY, kFromColour, kFromEnds, kToXY, kToColour, kToEnds, kAttributes };
constexpr const char* kAttributeNames[kAttributes] = {"corner", "fromXY", "fromColour", "fromEnds",
                                                      "toXY",   "toColour", "toEnds"};

}  // namespace

bool GlLineRuns::SetUp(std::string& fault) {
  if (program_) return true;
  gl_ = LookUpGlEntries();
  if (!gl_) return false;
  program_ = BuildGlProgram(*gl_, kVertexShader, kFragmentShader, kAttributeNames, kAttributes, "line", fault);
  if (!program_) return false;
  cornerBuffer_ = MakeStaticGlBuffer(*gl_, kCorners, sizeof kCorners);
  GLuint points = 0;
  gl_->GenBuffers(1, &points);
  pointBuffer_ = points;
  return true;
}

void GlLineRuns::Draw(const LinePoint* points, int pointCount) {
  if (!program_ || pointCount < 2) return;
  const GlEntries& gl = *gl_;
  BeginShaderDraw(gl, program_, kAttributes);

  gl.BindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
  gl.VertexAttribPointer(kCorner, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  gl.VertexAttribDivisor(kCorner, 0);

  gl.BindBuffer(GL_ARRAY_BUFFER, pointBuffer_);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(LinePoint)) * pointCount, points, GL_STREAM_DRAW);
  constexpr GLsizei kStride = sizeof(LinePoint);
  auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  for (int end = 0; end < 2; ++end) {
    const std::size_t base = end * sizeof(LinePoint);
    const unsigned first = end == 0 ? kFromXY : kToXY;
    gl.VertexAttribPointer(first, 2, GL_FLOAT, GL_FALSE, kStride, at(base + offsetof(LinePoint, x)));
    gl.VertexAttribPointer(first + 1, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, at(base + offsetof(LinePoint, rgba)));
    gl.VertexAttribPointer(first + 2, 1, GL_FLOAT, GL_FALSE, kStride, at(base + offsetof(LinePoint, ends)));
    for (unsigned a = first; a < first + 3; ++a) gl.VertexAttribDivisor(a, 1);
  }
  gl.DrawArraysInstanced(GL_TRIANGLES, 0, 6, pointCount - 1);
  EndShaderDraw(gl, kAttributes);
}

}  // namespace qv
