// NSFont: GNUstep has no vertical fonts, so no font is vertical and a font's
// vertical variant is the font itself.
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {
unsigned char IsVertical(id, SEL) { return 0; }
id VerticalFont(id self, SEL) { return self; }
} // namespace

std::span<const Shim> FontShims() {
  static const Shim shims[] = {
      {"NSFont", "isVertical", "C@:", AsIMP(&IsVertical)},
      {"NSFont", "verticalFont", "@@:", AsIMP(&VerticalFont)},
  };
  return shims;
}

} // namespace Cocoa::Shims
