#pragma once
// Drawing and measuring native strings with text attributes, into the
// current native graphics context. The native methods exist only when the
// GUI library is loaded and the application object exists (an X display).
// An absent attributes dictionary is sent as nil; a font attribute that
// holds no font raises fw::TypeMismatchException.
#include <cstdint>

#include "bridge/Structures.h"
#include "framework/Ref.h"

namespace Cocoa {

class NSDictionary;
class NSString;

void Draw(const NSString& text, const NSPoint& point, const fw::Ref<NSDictionary>& attributes);
void Draw(const NSString& text, const NSRect& rect, int64_t options, const fw::Ref<NSDictionary>& attributes);
void Draw(const NSString& text, const NSRect& rect, const fw::Ref<NSDictionary>& attributes);
// The native answers unchanged.
NSRect BoundingRect(const NSString& text, const NSSize& size, int64_t options, const fw::Ref<NSDictionary>& attributes);
NSSize BoundingSize(const NSString& text, const fw::Ref<NSDictionary>& attributes);

} // namespace Cocoa
