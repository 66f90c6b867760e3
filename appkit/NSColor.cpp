#include "appkit/NSColor.h"

namespace Cocoa {

fw::Ref<NSColor> NSColor::ColorWithAlpha(double alpha) const {
  return WrapBorrowed<NSColor>(Send<id>("colorWithAlphaComponent:", alpha));
}

} // namespace Cocoa
