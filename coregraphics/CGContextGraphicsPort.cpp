/*
 * Takes the native context out of a drawing surface and hands it to the base class as not owned; a
 * nil surface throws before any wrapper exists.
 */
#include "coregraphics/CGContextGraphicsPort.h"

#include "gui/Picture.h"

namespace CoreGraphics {

namespace {

const void* ContextOf(const fw::Ref<fw::Graphics>& graphics) {
  if (!graphics) throw fw::NilObjectException("CGContextGraphicsPort: the graphics cannot be nil.");
  return graphics->Handle(fw::Graphics::CGContextHandle);
}

} // namespace

CGContextGraphicsPort::CGContextGraphicsPort(const fw::Ref<fw::Graphics>& graphics)
    : CGContext(CoreFoundation::CFTypeRef{ContextOf(graphics)}, false) {}

} // namespace CoreGraphics
