#pragma once
// CoreFoundation::CFAttributedString: a native immutable attributed string,
// one attribute dictionary for the whole text. Not a property list; the
// factory has no case for it.
#include <cstdint>
#include <string>
#include <string_view>

#include "corefoundation/CFType.h"
#include "framework/Ref.h"

namespace CoreFoundation {

class CFDictionary;

class CFAttributedString : public CFType {
public:
  CFAttributedString(CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}
  // Nil attributes, or a wrapper without a reference, give none. Attributes
  // that reach themselves or nest too deep raise fw::InvalidArgumentException
  // (Cocoa::RefuseEndless): GNUstep compares them with every text's.
  CFAttributedString(std::string_view text, const fw::Ref<CFDictionary>& attributes);

  static uint64_t ClassID();
  // The plain text; "" for an empty wrapper.
  std::string GetString() const;
  // In UTF-16 code units; 0 for an empty wrapper.
  int64_t Length() const;
};

} // namespace CoreFoundation
