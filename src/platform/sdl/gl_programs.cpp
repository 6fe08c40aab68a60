/*
 * Loads the OpenGL entry points beyond 1.1 through SDL and wraps the steps the shader-drawn
 * primitives share: compiling and linking a program with fixed attribute locations, uploading a
 * static buffer, and switching between fixed-function client arrays and shader attribute arrays.
 * LookUpGlEntries must succeed, with a context current, before its table is handed to anything
 * else here. Each draw is bracketed by BeginShaderDraw and EndShaderDraw with the same attribute
 * count, so the arrays and divisors one draw turns on are off again before fixed-function drawing
 * resumes.
 */
#include "platform/sdl/gl_programs.h"

#include <cstdio>

namespace qv {

namespace {

// Stores the address SDL reports for `name` in `f`, cast to the pointer type of `f`. It returns
// false when no entry is found, which stops the && chain in LookUpGlEntries at that name.
template <typename F>
bool Find(F& f, const char* name) {
  f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
  return f != nullptr;
}

// Reads the leading major.minor of GL_VERSION, so "3.3.0" followed by vendor text parses as 3 and
// 3. A null string, or one without both numbers, counts as too old. Asking for 2.1 passes against
// 3.0 on the major alone and fails against 2.0 on the minor.
bool VersionAtLeast(int major, int minor) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int haveMajor = 0, haveMinor = 0;
  if (!version || std::sscanf(version, "%d.%d", &haveMajor, &haveMinor) != 2) return false;
  return haveMajor > major || (haveMajor == major && haveMinor >= minor);
}

// Returns the compiled shader name. On failure it returns 0, sets `fault` from at most 511
// characters of the driver's log, and deletes the shader so that path keeps nothing.
GLuint Compile(const GlEntries& gl, GLenum kind, const char* source, const char* what, std::string& fault) {
  const GLuint shader = gl.CreateShader(kind);
  gl.ShaderSource(shader, 1, &source, nullptr);
  gl.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char log[512] = {};
  gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
  fault = std::string("the ") + what + " shader does not compile: " + log;
  gl.DeleteShader(shader);
  return 0;
}

}  // namespace

// The table is static, so every caller gets the same pointer, and each call refills it in place
// after checking whichever context is current. Below 3.3 the ARB-suffixed divisor and
// instanced-draw names are looked up instead of the core ones.
const GlEntries* LookUpGlEntries() {
  static GlEntries gl{};
  if (!VersionAtLeast(2, 1)) return nullptr;
  const bool core = VersionAtLeast(3, 3);
  if (!core && !(SDL_GL_ExtensionSupported("GL_ARB_instanced_arrays") &&
                 SDL_GL_ExtensionSupported("GL_ARB_draw_instanced")))
    return nullptr;
  const bool found =
      Find(gl.CreateShader, "glCreateShader") && Find(gl.ShaderSource, "glShaderSource") &&
      Find(gl.CompileShader, "glCompileShader") && Find(gl.GetShaderiv, "glGetShaderiv") &&
      Find(gl.GetShaderInfoLog, "glGetShaderInfoLog") && Find(gl.DeleteShader, "glDeleteShader") &&
      Find(gl.CreateProgram, "glCreateProgram") && Find(gl.AttachShader, "glAttachShader") &&
      Find(gl.BindAttribLocation, "glBindAttribLocation") && Find(gl.LinkProgram, "glLinkProgram") &&
      Find(gl.GetProgramiv, "glGetProgramiv") && Find(gl.GetProgramInfoLog, "glGetProgramInfoLog") &&
      Find(gl.DeleteProgram, "glDeleteProgram") && Find(gl.UseProgram, "glUseProgram") &&
      Find(gl.GetUniformLocation, "glGetUniformLocation") && Find(gl.Uniform1i, "glUniform1i") &&
      Find(gl.Uniform4f, "glUniform4f") && Find(gl.GenBuffers, "glGenBuffers") &&
      Find(gl.BindBuffer, "glBindBuffer") && Find(gl.BufferData, "glBufferData") &&
      Find(gl.VertexAttribPointer, "glVertexAttribPointer") &&
      Find(gl.EnableVertexAttribArray, "glEnableVertexAttribArray") &&
      Find(gl.DisableVertexAttribArray, "glDisableVertexAttribArray") &&
      Find(gl.VertexAttribDivisor, core ? "glVertexAttribDivisor" : "glVertexAttribDivisorARB") &&
      Find(gl.DrawArraysInstanced, core ? "glDrawArraysInstanced" : "glDrawArraysInstancedARB");
  return found ? &gl : nullptr;
}

// Both shaders are deleted once the program is linked, because an attached shader lives on with
// its program. The caller owns only the returned program name. A vertex compile failure stops
// before the fragment shader is tried.
unsigned BuildGlProgram(const GlEntries& gl, const char* vertexSource, const char* fragmentSource,
                        const char* const* attributes, unsigned attributeCount, const char* what, std::string& fault) {
  const GLuint vertex = Compile(gl, GL_VERTEX_SHADER, vertexSource, what, fault);
  if (!vertex) return 0;
  const GLuint fragment = Compile(gl, GL_FRAGMENT_SHADER, fragmentSource, what, fault);
  if (!fragment) {
    gl.DeleteShader(vertex);
    return 0;
  }
  const GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vertex);
  gl.AttachShader(program, fragment);
  // The first attribute takes location 0, which a compatibility context needs enabled to draw.
  for (unsigned a = 0; a < attributeCount; ++a) gl.BindAttribLocation(program, a, attributes[a]);
  // Attribute locations bound above take effect only at link time, so the binding loop must come
  // before this call.
  gl.LinkProgram(program);
  gl.DeleteShader(vertex);
  gl.DeleteShader(fragment);
  GLint linked = GL_FALSE;
  gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    char log[512] = {};
    gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
    fault = std::string("the ") + what + " shader does not link: " + log;
    gl.DeleteProgram(program);
    return 0;
  }
  return program;
}

// GL_ARRAY_BUFFER is unbound before returning, because while a buffer is bound, later client-array
// drawing would read its pointers as offsets into that buffer.
unsigned MakeStaticGlBuffer(const GlEntries& gl, const void* data, long bytes) {
  GLuint buffer = 0;
  gl.GenBuffers(1, &buffer);
  if (!buffer) return 0;
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
  gl.BufferData(GL_ARRAY_BUFFER, bytes, data, GL_STATIC_DRAW);
  gl.BindBuffer(GL_ARRAY_BUFFER, 0);
  return buffer;
}

// The fixed-function client arrays are switched off so that only the shader's attribute arrays
// feed the draw. EndShaderDraw switches the same three back on.
void BeginShaderDraw(const GlEntries& gl, unsigned program, unsigned attributeCount) {
  gl.UseProgram(program);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  for (unsigned a = 0; a < attributeCount; ++a) gl.EnableVertexAttribArray(a);
}

// Divisors go back to 0 before the arrays are disabled, so no attribute index is left advancing
// once per instance. Unbinding GL_ARRAY_BUFFER lets the fixed-function arrays that follow use
// client-memory pointers again.
void EndShaderDraw(const GlEntries& gl, unsigned attributeCount) {
  for (unsigned a = 0; a < attributeCount; ++a) {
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
