// What the shader-built primitives (line runs, image copies) need beyond OpenGL 1.1: the entry
// points, looked up once a context exists, and a way to build a program from two shaders.
#pragma once

#include <SDL.h>
#include <SDL_opengl.h>

#include <string>

namespace qv {

struct GlEntries {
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
  PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation;
  PFNGLUNIFORM1IPROC Uniform1i;
  PFNGLUNIFORM4FPROC Uniform4f;
  PFNGLGENBUFFERSPROC GenBuffers;
  PFNGLBINDBUFFERPROC BindBuffer;
  PFNGLBUFFERDATAPROC BufferData;
  PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer;
  PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray;
  PFNGLDISABLEVERTEXATTRIBARRAYPROC DisableVertexAttribArray;
  PFNGLVERTEXATTRIBDIVISORARBPROC VertexAttribDivisor;
  PFNGLDRAWARRAYSINSTANCEDARBPROC DrawArraysInstanced;
};

// The entry points of the current context, or null where it lacks GLSL 1.20 and instanced drawing
// (OpenGL 3.3, or 2.1 with the ARB instancing extensions).
const GlEntries* LookUpGlEntries();

// Compiles and links a program whose attributes take the locations 0, 1, ... in the order of
// `attributes`. 0 where the driver refuses it: `fault` then says why, naming `what` it draws.
unsigned BuildGlProgram(const GlEntries& gl, const char* vertexSource, const char* fragmentSource,
                        const char* const* attributes, unsigned attributeCount, const char* what, std::string& fault);

// A buffer holding `bytes` of `data` for drawing (0 where none can be made).
unsigned MakeStaticGlBuffer(const GlEntries& gl, const void* data, long bytes);

// Takes the pipeline over for a shader: the fixed-function client arrays off, the attribute arrays
// 0..attributeCount - 1 on.
void BeginShaderDraw(const GlEntries& gl, unsigned program, unsigned attributeCount);
// Leaves the shader and the attribute arrays 0..attributeCount - 1 and gives the fixed-function
// pipeline back its client arrays.
void EndShaderDraw(const GlEntries& gl, unsigned attributeCount);

}  // namespace qv
