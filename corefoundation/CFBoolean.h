#pragma once
// CoreFoundation::CFBoolean: one of the system's two Boolean objects. The class
// keeps one shared wrapper per value (Get, GetTrue, GetFalse); a native Boolean
// is answered with the shared wrapper of its value.
#include "corefoundation/CFPropertyList.h"
#include "corefoundation/CFType.h"

namespace CoreFoundation {

class CFBoolean : public CFType, public CFPropertyList {
public:
  CFBoolean(CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}
  // A new wrapper of the system object for the value (the shared one's reference, retained).
  explicit CFBoolean(bool value);

  static uint64_t ClassID();
  // False for an empty wrapper.
  bool BooleanValue() const;
  fw::Variant VariantValue() const override { return BooleanValue(); }
  const void* Reference() const override { return CFType::Reference(); }
  bool WriteToFile(const fw::Ref<fw::FolderItem>& file, bool asXML) const override {
    return CFType::WriteToFile(file, asXML);
  }
  // The text's or file's property list; Nil when there is none,
  // IllegalCastException when its root is of another kind.
  static fw::Ref<CFBoolean> CreateFromPListFile(const fw::Ref<fw::FolderItem>& file) {
    return PropertyListFromFile<CFBoolean>(file, Immutable);
  }
  static fw::Ref<CFBoolean> CreateFromPListString(std::string_view text) {
    return PropertyListFromString<CFBoolean>(text, Immutable);
  }

  using CFType::Compare;
  // 0 for the same value; false orders before true.
  int64_t Compare(bool other) const;
  // 1 against null, whatever this wrapper holds.
  int64_t Compare(const CFBoolean* other) const;

  static fw::Ref<CFBoolean> Get(bool value);
  // The shared wrapper for a native Boolean's value; null reads as false. A
  // reference of another type raises TypeMismatchException.
  static fw::Ref<CFBoolean> Get(CFTypeRef ref);
  static fw::Ref<CFBoolean> GetTrue() { return Get(true); }
  static fw::Ref<CFBoolean> GetFalse() { return Get(false); }
};

} // namespace CoreFoundation
