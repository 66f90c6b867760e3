#pragma once
// The conversions between native objects and framework values: the native
// object for a Variant here, the wrapper for a native pointer in the bridge
// (NSObjectFromNSPtr, after RegisterFoundationWrappers). Nested collections
// convert recursively; a collection that contains itself, or nests deeper
// than a property list may, is refused instead of recursing without end or
// past the stack (ConversionGuard).
#include "bridge/NSObject.h"
#include "bridge/ConversionGuard.h"
#include "framework/Variant.h"

namespace Cocoa {

// The native object for a framework value: Nil becomes the null object,
// numbers and Booleans numbers, Strings strings, Dates dates, Colors
// calibrated RGB colours (opacity from the transparency byte), arrays arrays,
// Dictionaries dictionaries, MemoryBlocks data; a wrapper stays itself. An
// object of any other class gives Nil; any other kind of value (Single)
// raises fw::TypeMismatchException. The collection conversions refuse an
// element that gives Nil (TypeMismatchException): native collections cannot
// hold a nil.
fw::Ref<NSObject> NSObjectFromVariant(const fw::Variant& v);

} // namespace Cocoa
