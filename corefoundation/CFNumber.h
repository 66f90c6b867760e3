#pragma once
// CoreFoundation::CFNumber: a native number made from a Double, a 32-bit or a
// 64-bit integer, read back as any of them, as the system's type code or as a
// variant of the matching kind; plus the system's three special numbers.
#include "corefoundation/CFPropertyList.h"
#include "corefoundation/CFType.h"

namespace CoreFoundation {

class CFNumber : public CFType, public CFPropertyList {
public:
  CFNumber(CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}
  // A Double, a 32-bit or a 64-bit integer; any other value raises TypeMismatchException.
  explicit CFNumber(const fw::Variant& value);

  static uint64_t ClassID();

  using CFType::Compare;
  // -1, 0 or 1; falls back to the comparison by reference when either holds none.
  int64_t Compare(const CFNumber* other) const;
  // The value converted to each type, lossy or not; 0 for an empty wrapper.
  double DoubleValue() const;
  int64_t Int64Value() const;
  int64_t IntegerValue() const; // read as 32 bits
  bool IsFloat() const;
  // The system's type code (3 SInt32, 4 SInt64, 6 Float64, …); 0 for an empty wrapper.
  int64_t Type() const;
  // A Double, 32-bit or 64-bit integer variant by the number's type; Nil when
  // the number cannot be read so without loss, or for an empty wrapper.
  fw::Variant Value() const;
  fw::Variant VariantValue() const override { return Value(); }
  const void* Reference() const override { return CFType::Reference(); }
  bool WriteToFile(const fw::Ref<fw::FolderItem>& file, bool asXML) const override {
    return CFType::WriteToFile(file, asXML);
  }
  // The text's or file's property list; Nil when there is none,
  // IllegalCastException when its root is of another kind.
  static fw::Ref<CFNumber> CreateFromPListFile(const fw::Ref<fw::FolderItem>& file) {
    return PropertyListFromFile<CFNumber>(file, Immutable);
  }
  static fw::Ref<CFNumber> CreateFromPListString(std::string_view text) {
    return PropertyListFromString<CFNumber>(text, Immutable);
  }

  // Shared wrappers of the system's special numbers; Nil when not exported.
  static fw::Ref<CFNumber> NaN();
  static fw::Ref<CFNumber> NegativeInfinity();
  static fw::Ref<CFNumber> PositiveInfinity();

private:
  static fw::Ref<CFNumber> SpecialValue(const char* symbol);
};

} // namespace CoreFoundation
