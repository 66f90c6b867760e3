#pragma once
// The pixel buffer behind a bitmap context. Layouts cairo has are drawn
// straight into the caller's buffer; the others into a private ARGB32 surface
// that Flush converts into the buffer.
#include "native/coregraphics/CGInternal.h"

namespace lwcg {

struct Bitmap {
  uint8_t* data = nullptr;
  std::vector<uint8_t> ownData; // when the caller passed no buffer
  size_t width = 0, height = 0, bytesPerRow = 0;
  Layout layout;
  CGBitmapInfo bitmapInfo = 0;
  Retained<CGColorSpaceRef> space;
  SharedSurface surface;
  bool direct = false;

  // Brings the buffer up to date with the surface.
  void Flush();
};

} // namespace lwcg
