#pragma once
// Cocoa::NSString: a native immutable string, and the conversions between it
// and framework text (UTF-8). Positions, lengths and ranges count UTF-16
// code units from 0, as the native string does.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"
#include "framework/Variant.h"

namespace Cocoa {

class NSCharacterSet;
class NSLocale;

class NSString : public NSObject {
public:
  // Foundation's string-encoding numbers, passed through unchanged.
  enum class NSStringEncoding : uint64_t {
    ASCII = 1,
    NEXTSTEP = 2,
    JapaneseEUC = 3,
    UTF8 = 4,
    ISOLatin1 = 5,
    Symbol = 6,
    NonLossyASCII = 7,
    ShiftJIS = 8,
    ISOLatin2 = 9,
    Unicode = 10,
    WindowsCP1251 = 11,
    WindowsCP1252 = 12,
    WindowsCP1253 = 13,
    WindowsCP1254 = 14,
    WindowsCP1250 = 15,
    ISO2022JP = 21,
    MacOSRoman = 30,
  };

  using NSObject::NSObject;
  // An empty native string.
  NSString();
  // A copy of `other`; fw::NilObjectException for an absent other (Nil, or
  // a wrapper without an object), which GNUstep refuses.
  explicit NSString(const fw::Ref<NSString>& other);
  // The text of `s`; bytes that are not UTF-8 become U+FFFD.
  explicit NSString(std::string_view s);
  // `bytes` decoded in `encoding`; bytes invalid there leave the wrapper
  // without an object.
  NSString(std::string_view bytes, NSStringEncoding encoding);

  static Class ClassRef();
  static fw::Ref<NSString> Create();
  // Nil, with nothing sent, for an absent other; bytes of `s` that are not
  // UTF-8 become U+FFFD.
  static fw::Ref<NSString> CreateWithString(const fw::Ref<NSString>& other);
  static fw::Ref<NSString> CreateWithString(std::string_view s);

  // The text; "" for a wrapper without an object.
  std::string StringValue() const;
  fw::Variant VariantValue() override;

  // Comparisons by content: native ordering (-1, 0, 1). An absent string
  // (Nil, or without an object) orders before a present one and nothing is
  // sent for it: GNUstep raises on "compare:" with nil.
  // Overloads: a subclass overriding one adds `using NSString::Compare;` to keep the others.
  virtual int Compare(const fw::Ref<NSString>& other) const;
  virtual int Compare(const fw::Ref<NSString>& other, uint32_t options) const;
  virtual int Compare(const fw::Ref<NSString>& other, uint32_t options, const NSRange& range,
                      const fw::Ref<NSLocale>& locale) const;
  virtual int CompareCaseInsensitive(const fw::Ref<NSString>& other) const;
  virtual int CompareLocalized(const fw::Ref<NSString>& other) const;
  virtual int CompareLocalizedCaseInsensitive(const fw::Ref<NSString>& other) const;
  // Finder-like ordering: case, diacritics and width ignored, digits as numbers.
  virtual int CompareLocalizedStandard(const fw::Ref<NSString>& other) const;
  // By content with another string, by identity with anything else.
  int64_t Compare(const NSObject* other) const override;
  // A new string of both texts; this wrapper itself when other is absent.
  virtual fw::Ref<NSString> Operator_Add(const fw::Ref<NSString>& other);

  virtual bool IsEqual(const fw::Ref<NSString>& other) const;
  // False for an absent other.
  virtual bool HasPrefix(const fw::Ref<NSString>& other) const;
  virtual bool HasSuffix(const fw::Ref<NSString>& other) const;
  // The first character of the set; {NSNotFound, 0} when none occurs or the
  // set is absent.
  // Overloads: a subclass overriding one adds `using NSString::Instr;` to keep the others.
  virtual NSRange Instr(const fw::Ref<NSCharacterSet>& set) const;
  virtual NSRange Instr(const fw::Ref<NSCharacterSet>& set, uint32_t options) const;
  // The 0-based position of `s`; 4294967295 when it does not occur.
  virtual uint32_t Instr(std::string_view s) const;
  virtual uint32_t Instr(std::string_view s, uint32_t options) const;
  // One UTF-16 code unit as text.
  virtual std::string Char(uint32_t index) const;
  virtual std::string Chars(const NSRange& range) const;
  virtual fw::Ref<NSString> Left(uint32_t count) const;
  // Overloads: a subclass overriding one adds `using NSString::Mid;` to keep the others.
  virtual fw::Ref<NSString> Mid(uint32_t start) const;
  virtual fw::Ref<NSString> Mid(const NSRange& range) const;
  // Overloads: a subclass overriding one adds `using NSString::ReplaceAll;` to keep the others.
  virtual std::string ReplaceAll(std::string_view target, std::string_view replacement) const;
  virtual std::string ReplaceAll(std::string_view target, std::string_view replacement, uint32_t options,
                                 const NSRange& range) const;
  // Empty for an absent set (nothing is sent) or a nil answer.
  // Overloads: a subclass overriding one adds `using NSString::Split;` to keep the others.
  virtual std::vector<std::string> Split(const fw::Ref<NSCharacterSet>& set) const;
  virtual std::vector<std::string> Split(std::string_view separator) const;
  // Nil for an absent set.
  virtual fw::Ref<NSString> Trim(const fw::Ref<NSCharacterSet>& set) const;

  // Paths and URLs.
  virtual std::string AbbreviatedPath() const;
  virtual std::string AppendPathComponent(std::string_view component) const;
  virtual std::string AppendPathExtension(std::string_view extension) const;
  virtual std::string ExpandedPath() const;
  virtual std::string FileSystemRepresentation() const;
  virtual std::string LastPathComponent() const;
  virtual std::vector<std::string> PathComponents() const;
  // Always a wrapper, without an object when the answer is nil.
  virtual fw::Ref<NSString> pathExtension() const;
  virtual std::string RemoveExtension() const;
  virtual std::string ResolvePath() const;
  virtual std::string StandardizePath() const;
  bool AbsolutePath() const;
  virtual std::string EscapedURL(NSStringEncoding encoding) const;
  virtual std::string UnescapedURL(NSStringEncoding encoding) const;

  // Encodings, lengths and values.
  static std::vector<NSStringEncoding> AvailableStringEncodings();
  static std::string LocalizedNameOfStringEncoding(NSStringEncoding encoding);
  virtual bool CanBeConverted(NSStringEncoding encoding) const;
  virtual NSStringEncoding FastestEncoding() const;
  virtual NSStringEncoding SmallestEncoding() const;
  // UTF-16 code units, full width.
  int64_t Length() const;
  // The low 32 bits of the native counts and hash.
  virtual uint32_t Len() const;
  virtual uint32_t LenB(NSStringEncoding encoding) const;
  virtual uint32_t MaxLenB(NSStringEncoding encoding) const;
  virtual uint32_t Hash() const;
  virtual bool BooleanValue() const;
  double DoubleValue() const;
  int64_t Int64Value() const;
  int64_t IntegerValue() const;
  double SingleValue() const;
  // The parsed object, borrowed and not wrapped. Text nesting deeper than
  // the CF reader reads, or holding an XML integer past 64 bits, raises
  // UnsupportedFormatException, as malformed text raises GNUstep's exception.
  virtual id PropertyList() const;
  // Always a wrapper, without an object when the answer is nil.
  virtual fw::Ref<NSString> decomposedStringWithCanonicalMapping() const;
  virtual fw::Ref<NSString> decomposedStringWithCompatibilityMapping() const;
  virtual fw::Ref<NSString> precomposedStringWithCanonicalMapping() const;
  virtual fw::Ref<NSString> precomposedStringWithCompatibilityMapping() const;

protected:
  // "initWithString:" on an allocated `cls` object, owned; the absent
  // argument is refused before the allocation.
  static id InitWithString(Class cls, const fw::Ref<NSString>& other);
  // "initWithBytes:length:encoding:" on an allocated `cls` object, owned.
  static id InitWithBytes(Class cls, std::string_view bytes, NSStringEncoding encoding);
};

} // namespace Cocoa
