#pragma once
// CoreFoundation::CFData and CFMutableData: native byte buffers, to and from
// the framework's MemoryBlock. Ranges and lengths are checked against the
// bytes (OutOfBoundsException) before they reach the system.
#include <string_view>

#include "corefoundation/CFPropertyList.h"
#include "corefoundation/CFType.h"
#include "framework/MemoryBlock.h"
#include "framework/Ref.h"

namespace CoreFoundation {

class CFData : public CFType, public CFPropertyList {
public:
  CFData(CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}
  // A copy of the block's bytes; Nil leaves the wrapper empty, a block of
  // unknown size raises TypeMismatchException.
  explicit CFData(const fw::Ref<fw::MemoryBlock>& block);

  static uint64_t ClassID();
  // A new block with a copy of the bytes; size 0 for an empty wrapper.
  fw::Ref<fw::MemoryBlock> Data() const;
  int64_t Length() const;
  fw::Variant VariantValue() const override { return Data(); }
  const void* Reference() const override { return CFType::Reference(); }
  bool WriteToFile(const fw::Ref<fw::FolderItem>& file, bool asXML) const override {
    return CFType::WriteToFile(file, asXML);
  }
  // The text's or file's property list; Nil when there is none,
  // IllegalCastException when its root is of another kind.
  static fw::Ref<CFData> CreateFromPListFile(const fw::Ref<fw::FolderItem>& file) {
    return PropertyListFromFile<CFData>(file, Immutable);
  }
  static fw::Ref<CFData> CreateFromPListString(std::string_view text) {
    return PropertyListFromString<CFData>(text, Immutable);
  }

protected:
  CFData() = default;
};

class CFMutableData : public CFData {
public:
  CFMutableData(CFTypeRef ref, bool owned) : CFData(ref, owned) {}
  // The text's or file's property list; Nil when there is none,
  // IllegalCastException when its root is of another kind.
  static fw::Ref<CFMutableData> CreateFromPListFile(const fw::Ref<fw::FolderItem>& file) {
    return PropertyListFromFile<CFMutableData>(file, MutableContainersAndLeaves);
  }
  static fw::Ref<CFMutableData> CreateFromPListString(std::string_view text) {
    return PropertyListFromString<CFMutableData>(text, MutableContainersAndLeaves);
  }
  CFMutableData();
  // A mutable copy of the data's bytes; Nil makes empty data.
  explicit CFMutableData(const fw::Ref<CFData>& data);

  // The edits do nothing on an empty wrapper or for a null pointer; a
  // negative length or a range outside the bytes raises OutOfBoundsException.
  void Append(const void* bytes, int64_t length);
  // The text's bytes as they are stored, without a terminating zero.
  void Append(std::string_view text);
  void Delete(int64_t start, int64_t length);
  // A null pointer deletes the range.
  void Replace(int64_t start, int64_t length, const void* bytes, int64_t newLength);

private:
  void CheckRange(int64_t start, int64_t length) const;
};

} // namespace CoreFoundation
