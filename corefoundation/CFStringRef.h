#pragma once
// CoreFoundation::CFStringRef: one native string reference that its holder
// owns, in which exported string constants and string arguments cross. Text
// given where one is expected becomes a native string for as long as the
// holder lives; the reference is released when the holder goes.
#include <string>
#include <string_view>

namespace CoreFoundation {

class CFStringRef {
public:
  // A null reference.
  CFStringRef() = default;
  // A new native string of the whole UTF-8 text (a NUL too), bytes that are not UTF-8 as U+FFFD.
  CFStringRef(std::string_view text);
  // A null C string is no text: fw::NilObjectException.
  CFStringRef(const char* text);
  CFStringRef(const std::string& text) : CFStringRef(std::string_view(text)) {}
  // Takes over a count the caller holds.
  static CFStringRef Adopt(const void* ownedRef);

  CFStringRef(const CFStringRef& other);
  CFStringRef(CFStringRef&& other) noexcept;
  CFStringRef& operator=(CFStringRef other) noexcept;
  ~CFStringRef();

  const void* Get() const { return mRef; }
  // The UTF-8 text; "" for null.
  std::string Text() const;
  operator std::string() const { return Text(); }

private:
  const void* mRef = nullptr;
};

} // namespace CoreFoundation
