/*
 * Wraps native font objects and turns the results of the layer's create and copy functions into
 * owned wrappers. Factory and query results pass through a helper that maps null to Nil, while
 * Clone wraps its result directly.
 */
#include "coregraphics/CGFont.h"

#include "appkit/ATSFont.h"
#include "bridge/NativeNumbers.h"
#include "corefoundation/CFArray.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFStringRef.h"
#include "native/coregraphics/CoreGraphics.h"

namespace CoreGraphics {

using Cocoa::NativeInteger;

namespace {

// The owned copy's wrapper, or Nil when there is none.
template <class W> fw::Ref<W> OwnedOrNil(const void* copy) { return copy ? Owned<W>(copy) : nullptr; }

} // namespace

uint64_t CGFont::ClassID() {
  static const uint64_t id = CGFontGetTypeID();
  return id;
}

fw::Ref<CGFont> CGFont::Create(const fw::Ref<ATSForFonts::ATSFont>& font) {
  if (!font) return nullptr;
  // The native function takes the address of the platform reference, so it needs a local variable
  // that lives through the call.
  uint32_t reference = font->ConvertedReference();
  return OwnedOrNil<CGFont>(CallFunction<const void*(void*)>("CGFontCreateWithPlatformFont", &reference));
}

bool CGFont::CanCreatePostScriptSubset(CGFontPostScriptFormat format) const {
  return Call<bool(int32_t)>("CGFontCanCreatePostScriptSubset",
                             NativeInteger<int32_t>(format, "CGFontCanCreatePostScriptSubset"));
}

fw::Ref<CGFont> CGFont::Clone(const fw::Ref<CoreFoundation::CFDictionary>& variations) const {
  // Checked first because the dictionary is dereferenced for its reference in the next statement.
  if (!variations) throw fw::NilObjectException("CGFont.Clone: variations cannot be nil.");
  return Owned<CGFont>(Call<const void*(const void*)>("CGFontCreateCopyWithVariations", variations->Reference()));
}

fw::Ref<CoreFoundation::CFArray> CGFont::VariationAxes() const {
  return OwnedOrNil<CoreFoundation::CFArray>(Call<const void*()>("CGFontCopyVariationAxes"));
}

fw::Ref<CoreFoundation::CFDictionary> CGFont::Variations() const {
  return OwnedOrNil<CoreFoundation::CFDictionary>(Call<const void*()>("CGFontCopyVariations"));
}

// Adopt takes over the copied native string, and its text is returned as an independent
// std::string, so nothing remains for the caller to release.
std::string CGFont::PostScriptName() const {
  return CoreFoundation::CFStringRef::Adopt(Call<const void*()>("CGFontCopyPostScriptName")).Text();
}

} // namespace CoreGraphics
