#include "platform/sdl/gl_plain_triangles.h"

#include <cstddef>

namespace qv {

namespace {

// Per vertex: which corner of the triangle it is, as 0, 1 or 2.
constexpr float kCorners[3] = {0, 1, 2};

// Instance n is triangle n; its corners are read from three offsets of the same array. The
// untextured vertices Graphics builds come out as their colours (the white texel times the colour),
// so the colours alone are drawn here.
constexpr const char* kVertexShader = R"(#version 120
attribute float corner;
attribute vec2 first;
attribute vec2 second;
attribute vec2 third;
uniform vec4 colour0;
uniform vec4 colour1;
uniform vec4 colour2;
varying vec4 colour;
void main() {
  vec2 p = corner < 0.5 ? first : (corner < 1.5 ? second : third);
  colour = corner < 0.5 ? colour0 : (corner < 1.5 ? colour1 : colour2);
  gl_Position = gl_ModelViewProjectionMatrix * vec4(p, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 120
varying vec4 colour;
void main() { gl_FragColor = colour; }
)";

enum Attribute : unsigned { kCorner, kFirst, kSecond, kThird, kAttributes };
constexpr const char* kAttributeNames[kAttributes] = {"corner", "first", "second", "third"};

// A colour packed as the vertices carry it (red in the low byte), as the 0..1 the pipeline makes of it.
void SetColour(const GlEntries& gl, int location, std::uint32_t rgba) {
  auto channel = [rgba](int n) { return static_cast<float>((rgba >> (8 * n)) & 0xffu) / 255.0f; };
  gl.Uniform4f(location, channel(0), channel(1), channel(2), channel(3));
}

}  // namespace

bool GlPlainTriangles::SetUp(std::string& fault) {
  if (program_) return true;
  gl_ = LookUpGlEntries();
  if (!gl_) return false;
  const unsigned program =
      BuildGlProgram(*gl_, kVertexShader, kFragmentShader, kAttributeNames, kAttributes, "triangle", fault);
  if (!program) return false;
  for (int c = 0; c < 3; ++c) {
    const char name[] = {'c', 'o', 'l', 'o', 'u', 'r', static_cast<char>('0' + c), '\0'};
    colours_[c] = gl_->GetUniformLocation(program, name);
  }
  cornerBuffer_ = MakeStaticGlBuffer(*gl_, kCorners, sizeof kCorners);
  GLuint triangles = 0;
  gl_->GenBuffers(1, &triangles);
  triangleBuffer_ = triangles;
  program_ = program;
  return true;
}

void GlPlainTriangles::Draw(const TriangleColours& colours, const PlainTriangle* triangles, int count) {
  if (!program_ || count <= 0) return;
  const GlEntries& gl = *gl_;
  BeginShaderDraw(gl, program_, kAttributes);
  for (int c = 0; c < 3; ++c) SetColour(gl, colours_[c], colours.rgba[c]);

  gl.BindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
  gl.VertexAttribPointer(kCorner, 1, GL_FLOAT, GL_FALSE, 0, nullptr);
  gl.VertexAttribDivisor(kCorner, 0);

  gl.BindBuffer(GL_ARRAY_BUFFER, triangleBuffer_);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(PlainTriangle)) * count, triangles, GL_STREAM_DRAW);
  constexpr GLsizei kStride = sizeof(PlainTriangle);
  for (unsigned a = kFirst; a <= kThird; ++a) {
    const std::size_t offset = (a - kFirst) * 2 * sizeof(float);
    gl.VertexAttribPointer(a, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offset));
    gl.VertexAttribDivisor(a, 1);
  }
  gl.DrawArraysInstanced(GL_TRIANGLES, 0, 3, count);
  EndShaderDraw(gl, kAttributes);
}

}  // namespace qv
