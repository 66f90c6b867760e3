#include "foundation/NSStringDrawing.h"

#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"

namespace Cocoa {

namespace {
id AttributesId(const fw::Ref<NSDictionary>& attributes) { return IsValid(attributes) ? attributes->Id() : nullptr; }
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
