#pragma once
// CoreFoundation::CFString and CFMutableString: native strings. Text goes in
// as UTF-8 (or bytes in a given encoding) and always comes back as UTF-8.
// Locations and lengths count UTF-16 code units.
#include <string>
#include <string_view>

#include "corefoundation/CFStringRef.h"
#include "corefoundation/CFPropertyList.h"
#include "corefoundation/CFType.h"
#include "framework/Text.h"

namespace CoreFoundation {

class CFArray;

class CFString : public CFType, public CFPropertyList {
public:
  CFString(CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}
  // Text up to its first zero byte (in UTF-16, host order, all of it); bytes
  // the encoding rejects give an empty wrapper, except in UTF-8, where they
  // become U+FFFD.
  explicit CFString(std::string_view text, fw::TextEncoding encoding = fw::TextEncoding::UTF8);

  static uint64_t ClassID();
  // The UTF-8 text; "" for an empty wrapper or text UTF-8 cannot hold.
  std::string StringValue() const;
  operator std::string() const { return StringValue(); }
  fw::Variant VariantValue() const override { return StringValue(); }
  const void* Reference() const override { return CFType::Reference(); }
  bool WriteToFile(const fw::Ref<fw::FolderItem>& file, bool asXML) const override {
    return CFType::WriteToFile(file, asXML);
  }
  // The text's or file's property list; Nil when there is none,
  // IllegalCastException when its root is of another kind.
  static fw::Ref<CFString> CreateFromPListFile(const fw::Ref<fw::FolderItem>& file) {
    return PropertyListFromFile<CFString>(file, Immutable);
  }
  static fw::Ref<CFString> CreateFromPListString(std::string_view text) {
    return PropertyListFromString<CFString>(text, Immutable);
  }
  int64_t Length() const;

  using CFType::Compare;
  // Ignoring case; falls back to the comparison by reference when either holds none.
  int64_t Compare(const CFString* other) const;
  // Ignoring case; an empty wrapper is equal only to "".
  int64_t Compare(std::string_view other) const;
  // The system's flags (1 ignores case) over the whole string; 0 for an empty wrapper.
  int64_t StringCompareWithOptions(const CFStringRef& other, int64_t flags) const;
  // The range (0, 0) searches everything; no match (or an empty wrapper) gives (0, 0).
  CFRange StringFindWithOptions(const CFStringRef& find, int64_t flags, CFRange range) const;
  // One value per match; Nil when nothing matches.
  fw::Ref<CFArray> CreateArrayWithFindResults(const CFStringRef& find, int64_t flags, CFRange range) const;

protected:
  CFString() = default;
  // The range to search: (0, 0) means the whole string.
  CFRange SearchRange(CFRange range) const;
};

class CFMutableString : public CFString {
public:
  CFMutableString(CFTypeRef ref, bool owned) : CFString(ref, owned) {}
  // The text's or file's property list; Nil when there is none,
  // IllegalCastException when its root is of another kind.
  static fw::Ref<CFMutableString> CreateFromPListFile(const fw::Ref<fw::FolderItem>& file) {
    return PropertyListFromFile<CFMutableString>(file, MutableContainersAndLeaves);
  }
  static fw::Ref<CFMutableString> CreateFromPListString(std::string_view text) {
    return PropertyListFromString<CFMutableString>(text, MutableContainersAndLeaves);
  }
  // A mutable copy of UTF-8 text.
  explicit CFMutableString(std::string_view text);
  explicit CFMutableString(int64_t capacity);

  // The edits do nothing on an empty wrapper.
  void Append(std::string_view text);
  void InsertString(const CFStringRef& text, int64_t index);
  // "NFD", "NFKD", "NFC" or "NFKC"; any other name does nothing.
  void NormalizeUnicode(std::string_view form);
  void ToLowercase();
  void ToUppercase();
  // Removes the text from both ends.
  void TrimString(const CFStringRef& text);
  void TrimWhitespace();

private:
  void* MutableRef() const { return MutableReference(); }
};

} // namespace CoreFoundation
