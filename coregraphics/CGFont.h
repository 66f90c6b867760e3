#pragma once
// CoreGraphics::CGFont: a CoreGraphics font of a system font service font,
// or a copy with other variation values; its PostScript name, variation
// axes and variations, and which PostScript subsets it can give. No member
// is guarded: an empty wrapper hands the layer null.
#include <cstdint>
#include <string>

#include "coregraphics/CGGeometry.h"
#include "coregraphics/CGObject.h"

namespace ATSForFonts {
class ATSFont;
}
namespace CoreFoundation {
class CFArray;
class CFDictionary;
}

namespace CoreGraphics {

class CGFont : public CGObject {
public:
  CGFont(CoreFoundation::CFTypeRef ref, bool owned) : CGObject(ref, owned, ClassID()) {}

  static uint64_t ClassID();
  // Nil for Nil, and when the layer makes no font of it.
  static fw::Ref<CGFont> Create(const fw::Ref<ATSForFonts::ATSFont>& font);

  virtual bool CanCreatePostScriptSubset(CGFontPostScriptFormat format) const;
  // fw::NilObjectException for a Nil dictionary; an empty one passes null.
  virtual fw::Ref<CGFont> Clone(const fw::Ref<CoreFoundation::CFDictionary>& variations) const;
  // Nil for a font without variation axes.
  virtual fw::Ref<CoreFoundation::CFArray> VariationAxes() const;
  virtual fw::Ref<CoreFoundation::CFDictionary> Variations() const;

  // "" when the layer gives no name.
  std::string PostScriptName() const;
};

} // namespace CoreGraphics
