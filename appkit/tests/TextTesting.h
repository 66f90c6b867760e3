#pragma once
// Helpers of the attributed-string tests: fonts, attribute dictionaries and
// file URLs made natively.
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

inline fw::Ref<NSURL> FileURL(const std::string& path) {
  return WrapBorrowed<NSURL>(Cocoa::Send<id>(NSClassFromString("NSURL"), "fileURLWithPath:", path));
}

} // namespace Cocoa
