#include "foundation/NSStringDrawing.h"

#include "bridge/ClassLookup.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {

// GNUstep's drawing and measuring lay the text out in a text storage of its
// own, which fixes the font attribute as it takes the text: a value that is
// no font raised there and left that storage's edit unprocessed, so the next
// ordinary draw failed too. Such a value is refused before GNUstep takes it.
id AttributesId(const fw::Ref<NSDictionary>& attributes) {
  if (!IsValid(attributes)) return nullptr;
  id font = Cocoa::Send<id>(attributes->Id(), "objectForKey:", CachedStringConstant<"NSFontAttributeName">());
  if (font && !InheritsFromClass(font, "NSFont"))
    throw fw::TypeMismatchException("The font attribute of a string drawn or measured holds no font.");
  return attributes->Id();
}

} // namespace

void Draw(const NSString& text, const NSPoint& point, const fw::Ref<NSDictionary>& attributes) {
  Cocoa::Send<void>(text.Id(), "drawAtPoint:withAttributes:", point, AttributesId(attributes));
}

void Draw(const NSString& text, const NSRect& rect, int64_t options, const fw::Ref<NSDictionary>& attributes) {
  Cocoa::Send<void>(text.Id(), "drawWithRect:options:attributes:", rect, options, AttributesId(attributes));
}

void Draw(const NSString& text, const NSRect& rect, const fw::Ref<NSDictionary>& attributes) {
  Cocoa::Send<void>(text.Id(), "drawInRect:withAttributes:", rect, AttributesId(attributes));
}

NSRect BoundingRect(const NSString& text, const NSSize& size, int64_t options, const fw::Ref<NSDictionary>& attributes) {
  return Cocoa::Send<NSRect>(text.Id(), "boundingRectWithSize:options:attributes:", size, options, AttributesId(attributes));
}

NSSize BoundingSize(const NSString& text, const fw::Ref<NSDictionary>& attributes) {
  return Cocoa::Send<NSSize>(text.Id(), "sizeWithAttributes:", AttributesId(attributes));
}

} // namespace Cocoa
