#pragma once
// Helpers of the text tests: fonts, attribute dictionaries, file URLs made
// natively, and whether a native string holds a text whole.
#include <string>

#include "appkit/NSFont.h"
#include "appkit/NSFontManager.h"
#include "appkit/tests/FontTesting.h"
#include "bridge/Messaging.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"

namespace Cocoa {

inline fw::Ref<NSFont> TextFont(double size, bool bold = false) {
  return NSFontManager::SharedManager()->GetFont("DejaVu Sans", size, bold, false);
}

inline bool IsBold(const fw::Ref<NSFont>& font) {
  return (NSFontManager::SharedManager()->TraitsOfFont(font) & NSFontManager::BoldTrait) != 0;
}

// A dictionary of one attribute, its key given by the constant's name.
inline fw::Ref<NSDictionary> OneAttribute(const std::string& constantName, id value) {
  return NSDictionary::CreateFromObject(fw::New<NSString>(StringConstant(constantName))->Id(), value);
}

// Whether the native string holds the whole text: NULs included, bytes that
// are no UTF-8 as the bridge converts them; nil holds the empty text.
inline bool Holds(id native, const std::string& text) {
  if (!native) return text.empty();
  return WrapBorrowed<NSString>(native)->IsEqual(fw::New<NSString>(text));
}

inline fw::Ref<NSURL> FileURL(const std::string& path) {
  return WrapBorrowed<NSURL>(Cocoa::Send<id>(NSClassFromString("NSURL"), "fileURLWithPath:", path));
}

} // namespace Cocoa
