#pragma once
// The CoreFoundation module's shared functions: the system bundle and two of
// its exports, wrappers made from framework values, the readers of a native
// string's text, the test of a name holding a NUL, and the two records with
// their makers.
//
// Making a string, number or date wrapper from a value is the class's own
// constructor: fw::New<CFString>(text), fw::New<CFNumber>(value),
// fw::New<CFDate>(date).
#include <string>
#include <string_view>

#include "corefoundation/CFStringRef.h"
#include "corefoundation/CFType.h"
#include "framework/Ref.h"
#include "framework/Variant.h"

namespace CoreFoundation {

class CFBundle;

// The system bundle "com.apple.CoreFoundation", a new wrapper at every call; Nil when missing.
fw::Ref<CFBundle> Bundle();
// The string constant CoreFoundation exports under the name, retained for the
// holder; the empty string when there is none. NilObjectException without the bundle.
CFStringRef CFConstant(const std::string& name);
// The system's allocator that frees nothing; nil when not exported.
const void* kCFAllocatorNull();

// A wrapper of the native value for a framework value: Nil gives an empty
// CFNull, arrays and dictionaries their CF forms, numbers, dates, Booleans,
// strings and memory blocks theirs, and a wrapper is returned itself.
// Anything else raises TypeMismatchException.
fw::Ref<CFType> CFTypeFromVariant(const fw::Variant& value);

inline CFRange CFRangeMake(int64_t location, int64_t length) { return CFRange{location, length}; }
inline CFTypeRef CFTypeRefMake(const void* pointer) { return CFTypeRef{pointer}; }

// Whether a text holding a NUL names nothing: the system reads names as C
// strings, which end at the NUL, and would name what the part before it names.
inline bool NamesNothing(std::string_view name) { return name.find('\0') != std::string_view::npos; }

// The UTF-8 text of a native string, cut at its first U+0000; "" for nil.
// A reference of another type raises TypeMismatchException. The count is not touched.
std::string NotRetainedStringValue(const void* ref);
// The same for a reference the caller does not own: it is held for the reading only.
std::string RetainedStringValue(const void* ref);

} // namespace CoreFoundation
