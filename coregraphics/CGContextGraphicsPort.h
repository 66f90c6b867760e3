#pragma once
// CoreGraphics::CGContextGraphicsPort: the CoreGraphics context behind a
// framework drawing surface (a picture's Graphics), retained; valid while
// the surface is.
#include "coregraphics/CGContext.h"

namespace fw {
class Graphics;
}

namespace CoreGraphics {

class CGContextGraphicsPort : public CGContext {
public:
  using CGContext::CGContext;
  // fw::NilObjectException for a Nil surface; a surface without a context
  // leaves the wrapper empty.
  explicit CGContextGraphicsPort(const fw::Ref<fw::Graphics>& graphics);
};

} // namespace CoreGraphics
