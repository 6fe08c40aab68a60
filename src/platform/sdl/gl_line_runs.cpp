#include "platform/sdl/gl_line_runs.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstddef>
#include <cstdio>

namespace qv {

namespace {

// The entry points beyond OpenGL 1.1, looked up once a context exists.
struct Entry {
  PFNGLCREATESHADERPROC CreateShader;
  PFNGLSHADERSOURCEPROC ShaderSource;
  PFNGLCOMPILESHADERPROC CompileShader;
  PFNGLGETSHADERIVPROC GetShaderiv;
  PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog;
  PFNGLDELETESHADERPROC DeleteShader;
  PFNGLCREATEPROGRAMPROC CreateProgram;
  PFNGLATTACHSHADERPROC AttachShader;
  PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation;
  PFNGLLINKPROGRAMPROC LinkProgram;
  PFNGLGETPROGRAMIVPROC GetProgramiv;
  PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog;
  PFNGLDELETEPROGRAMPROC DeleteProgram;
  PFNGLUSEPROGRAMPROC UseProgram;
  PFNGLGENBUFFERSPROC GenBuffers;
  PFNGLBINDBUFFERPROC BindBuffer;
  PFNGLBUFFERDATAPROC BufferData;
  PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer;
  PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray;
  PFNGLDISABLEVERTEXATTRIBARRAYPROC DisableVertexAttribArray;
  PFNGLVERTEXATTRIBDIVISORARBPROC VertexAttribDivisor;
  PFNGLDRAWARRAYSINSTANCEDARBPROC DrawArraysInstanced;
};
Entry gl{};

template <typename F>
bool Find(F& f, const char* name) {
  f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
  return f != nullptr;
}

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

bool VersionAtLeast(int major, int minor) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int haveMajor = 0, haveMinor = 0;
  if (!version || std::sscanf(version, "%d.%d", &haveMajor, &haveMinor) != 2) return false;
  return haveMajor > major || (haveMajor == major && haveMinor >= minor);
}

bool LookUpEntries() {
  if (!VersionAtLeast(2, 1)) return false;
  const bool core = VersionAtLeast(3, 3);
  if (!core && !(SDL_GL_ExtensionSupported("GL_ARB_instanced_arrays") &&
                 SDL_GL_ExtensionSupported("GL_ARB_draw_instanced")))
    return false;
  const bool found =
      Find(gl.CreateShader, "glCreateShader") && Find(gl.ShaderSource, "glShaderSource") &&
      Find(gl.CompileShader, "glCompileShader") && Find(gl.GetShaderiv, "glGetShaderiv") &&
      Find(gl.GetShaderInfoLog, "glGetShaderInfoLog") && Find(gl.DeleteShader, "glDeleteShader") &&
      Find(gl.CreateProgram, "glCreateProgram") && Find(gl.AttachShader, "glAttachShader") &&
      Find(gl.BindAttribLocation, "glBindAttribLocation") && Find(gl.LinkProgram, "glLinkProgram") &&
      Find(gl.GetProgramiv, "glGetProgramiv") && Find(gl.GetProgramInfoLog, "glGetProgramInfoLog") &&
      Find(gl.DeleteProgram, "glDeleteProgram") && Find(gl.UseProgram, "glUseProgram") &&
      Find(gl.GenBuffers, "glGenBuffers") && Find(gl.BindBuffer, "glBindBuffer") &&
      Find(gl.BufferData, "glBufferData") && Find(gl.VertexAttribPointer, "glVertexAttribPointer") &&
      Find(gl.EnableVertexAttribArray, "glEnableVertexAttribArray") &&
      Find(gl.DisableVertexAttribArray, "glDisableVertexAttribArray") &&
      Find(gl.VertexAttribDivisor, core ? "glVertexAttribDivisor" : "glVertexAttribDivisorARB") &&
      Find(gl.DrawArraysInstanced, core ? "glDrawArraysInstanced" : "glDrawArraysInstancedARB");
  return found;
}

GLuint Compile(GLenum kind, const char* source, std::string& fault) {
  const GLuint shader = gl.CreateShader(kind);
  gl.ShaderSource(shader, 1, &source, nullptr);
  gl.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char log[512] = {};
  gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
  fault = std::string("the line shader does not compile: ") + log;
  gl.DeleteShader(shader);
  return 0;
}

}  // namespace

bool GlLineRuns::SetUp(std::string& fault) {
  if (program_) return true;
  if (!LookUpEntries()) return false;
  const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader, fault);
  if (!vertex) return false;
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader, fault);
  if (!fragment) {
    gl.DeleteShader(vertex);
    return false;
  }
  const GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vertex);
  gl.AttachShader(program, fragment);
  // The per-vertex corner takes location 0, which a compatibility context needs enabled to draw.
  for (unsigned a = 0; a < kAttributes; ++a) gl.BindAttribLocation(program, a, kAttributeNames[a]);
  gl.LinkProgram(program);
  gl.DeleteShader(vertex);
  gl.DeleteShader(fragment);
  GLint linked = GL_FALSE;
  gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    char log[512] = {};
    gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
    fault = std::string("the line shader does not link: ") + log;
    gl.DeleteProgram(program);
    return false;
  }
  GLuint buffers[2] = {0, 0};
  gl.GenBuffers(2, buffers);
  cornerBuffer_ = buffers[0];
  pointBuffer_ = buffers[1];
  gl.BindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
  gl.BufferData(GL_ARRAY_BUFFER, sizeof kCorners, kCorners, GL_STATIC_DRAW);
  gl.BindBuffer(GL_ARRAY_BUFFER, 0);
  program_ = program;
  return true;
}

void GlLineRuns::Draw(const LinePoint* points, int pointCount) {
  if (!program_ || pointCount < 2) return;
  gl.UseProgram(program_);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  for (unsigned a = 0; a < kAttributes; ++a) gl.EnableVertexAttribArray(a);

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

  for (unsigned a = 0; a < kAttributes; ++a) {
    gl.VertexAttribDivisor(a, 0);
    gl.DisableVertexAttribArray(a);
  }
  gl.BindBuffer(GL_ARRAY_BUFFER, 0);
  gl.UseProgram(0);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
}

}  // namespace qv
