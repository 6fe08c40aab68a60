// Images drawn from image copies by a vertex shader: the CPU sends thirty-two bytes a copy (see
// ImageCopy) and the GPU builds each quad with the same corners and texture coordinates as the quads
// Graphics builds on the CPU. Needs what line runs need (see GlLineRuns); without it the game draws
// images as triangles.
#pragma once

#include <string>

#include "platform/graphics.h"
#include "platform/sdl/gl_programs.h"

namespace qv {

class GlImageCopies {
 public:
  GlImageCopies() = default;
  GlImageCopies(const GlImageCopies&) = delete;
  GlImageCopies& operator=(const GlImageCopies&) = delete;

  // With the context current: compiles the shaders and makes the buffers. False (and nothing set up)
  // where the driver lacks what they need, or where it refuses the shaders: `fault` then says why.
  bool SetUp(std::string& fault);
  bool Ready() const { return program_ != 0; }
  // Draws the copies with the bound texture and the current blend, scissor and projection, then gives
  // the fixed-function pipeline and its client arrays back.
  void Draw(const ImageCell& cell, const ImageCopy* copies, int count);

 private:
  const GlEntries* gl_ = nullptr;
  unsigned program_ = 0;
  int cellUv_ = -1, offsets_ = -1;
  unsigned cornerBuffer_ = 0, copyBuffer_ = 0;
};

}  // namespace qv
