#include "platform/sdl/gl_image_copies.h"

#include <cstddef>

namespace qv {

namespace {

// Per vertex: which corner of the cell, as a sign on each axis (minus: left or top). Two triangles a copy, the corners in
// the order Graphics writes an image quad: (0, 1, 2) and (0, 2, 3) of (-, -), (+, -), (+, +), (-, +).
constexpr float kCorners[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};

// Instance n is copy n. A corner's offset from the centre is turned and scaled as Graphics does it:
// x + ox m00 + oy m01, y + ox m10 + oy m11.
constexpr const char* kVertexShader = R"(#version 120
attribute vec2 corner;
attribute vec2 centre;
attribute vec4 turn;
attribute vec4 tint;
uniform vec4 cellUv;
uniform vec4 offsets;
varying vec4 colour;
varying vec2 uv;
void main() {
  vec2 o = vec2(corner.x < 0.0 ? offsets.x : offsets.z, corner.y < 0.0 ? offsets.y : offsets.w);
  vec2 p = vec2(centre.x + o.x * turn.x + o.y * turn.y, centre.y + o.x * turn.z + o.y * turn.w);
  uv = vec2(corner.x < 0.0 ? cellUv.x : cellUv.z, corner.y < 0.0 ? cellUv.y : cellUv.w);
  colour = tint;
  gl_Position = gl_ModelViewProjectionMatrix * vec4(p, 0.0, 1.0);
}
)";

// The texel times the copy's colour, as the fixed-function pipeline modulates an image quad.
constexpr const char* kFragmentShader = R"(#version 120
uniform sampler2D image;
varying vec4 colour;
varying vec2 uv;
void main() { gl_FragColor = texture2D(image, uv) * colour; }
)";

enum Attribute : unsigned { kCorner, kCentre, kTurn, kTint, kAttributes };
constexpr const char* kAttributeNames[kAttributes] = {"corner", "centre", "turn", "tint"};

}  // namespace

bool GlImageCopies::SetUp(std::string& fault) {
  if (program_) return true;
  gl_ = LookUpGlEntries();
  if (!gl_) return false;
  const unsigned program =
      BuildGlProgram(*gl_, kVertexShader, kFragmentShader, kAttributeNames, kAttributes, "image", fault);
  if (!program) return false;
  cellUv_ = gl_->GetUniformLocation(program, "cellUv");
  offsets_ = gl_->GetUniformLocation(program, "offsets");
  const int image = gl_->GetUniformLocation(program, "image");
  gl_->UseProgram(program);
  gl_->Uniform1i(image, 0);  // the texture the device binds, on unit 0
  gl_->UseProgram(0);
  cornerBuffer_ = MakeStaticGlBuffer(*gl_, kCorners, sizeof kCorners);
  GLuint copies = 0;
  gl_->GenBuffers(1, &copies);
  copyBuffer_ = copies;
  program_ = program;
  return true;
}

void GlImageCopies::Draw(const ImageCell& cell, const ImageCopy* copies, int count) {
  if (!program_ || count <= 0) return;
  const GlEntries& gl = *gl_;
  BeginShaderDraw(gl, program_, kAttributes);
  gl.Uniform4f(cellUv_, cell.u0, cell.v0, cell.u1, cell.v1);
  gl.Uniform4f(offsets_, cell.left, cell.top, cell.right, cell.bottom);

  gl.BindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
  gl.VertexAttribPointer(kCorner, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  gl.VertexAttribDivisor(kCorner, 0);

  gl.BindBuffer(GL_ARRAY_BUFFER, copyBuffer_);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ImageCopy)) * count, copies, GL_STREAM_DRAW);
  constexpr GLsizei kStride = sizeof(ImageCopy);
  auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  gl.VertexAttribPointer(kCentre, 2, GL_FLOAT, GL_FALSE, kStride, at(offsetof(ImageCopy, x)));
  gl.VertexAttribPointer(kTurn, 4, GL_FLOAT, GL_FALSE, kStride, at(offsetof(ImageCopy, m00)));
  gl.VertexAttribPointer(kTint, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, at(offsetof(ImageCopy, rgba)));
  for (unsigned a = kCentre; a < kAttributes; ++a) gl.VertexAttribDivisor(a, 1);
  gl.DrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
  EndShaderDraw(gl, kAttributes);
}

}  // namespace qv
