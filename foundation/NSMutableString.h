#pragma once
// Cocoa::NSMutableString: a native string whose content changes in place.
#include <cstdint>
#include <string_view>

#include "foundation/NSString.h"

namespace Cocoa {

class NSMutableString : public NSString {
public:
  using NSString::NSString;
  NSMutableString();
  // fw::NilObjectException for an absent other.
  explicit NSMutableString(const fw::Ref<NSString>& other);
  explicit NSMutableString(std::string_view s);
  NSMutableString(std::string_view bytes, NSStringEncoding encoding);
  explicit NSMutableString(uint32_t capacity);

  static Class ClassRef();
  static fw::Ref<NSMutableString> Create();
  static fw::Ref<NSMutableString> CreateWithCapacity(uint32_t capacity);
  // Nil for an absent other; nothing is sent.
  static fw::Ref<NSMutableString> CreateWithString(const fw::Ref<NSString>& other);
  static fw::Ref<NSMutableString> CreateWithString(std::string_view s);

  // Nothing happens for an absent other.
  // Overloads: a subclass overriding one adds `using NSMutableString::Append;` to keep the others.
  virtual void Append(const fw::Ref<NSString>& other);
  virtual void Append(std::string_view s);
  virtual void Insert(std::string_view s, uint32_t index);
  virtual void Delete(const NSRange& range);
  virtual void Replace(const NSRange& range, std::string_view s);
  // Appends other to this string and answers this same wrapper.
  fw::Ref<NSString> Operator_Add(const fw::Ref<NSString>& other) override;
};

} // namespace Cocoa
