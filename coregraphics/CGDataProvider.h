#pragma once
// CoreGraphics::CGDataProvider: the bytes behind an image or a PDF document,
// over a CoreFoundation data object or a URL, and copied out again.
#include <cstdint>

#include "coregraphics/CGObject.h"

namespace CoreFoundation {
class CFData;
class CFURL;
}

namespace CoreGraphics {

class CGDataProvider : public CGObject {
public:
  CGDataProvider(CoreFoundation::CFTypeRef ref, bool owned) : CGObject(ref, owned, ClassID()) {}
  // Nil leaves the wrapper empty; an empty one passes null.
  explicit CGDataProvider(const fw::Ref<CoreFoundation::CFData>& data);
  explicit CGDataProvider(const fw::Ref<CoreFoundation::CFURL>& url);

  static uint64_t ClassID();

  // A copy of the bytes, owned; an empty data wrapper when there are none.
  virtual fw::Ref<CoreFoundation::CFData> CopyData() const;
};

} // namespace CoreGraphics
