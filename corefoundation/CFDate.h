#pragma once
// CoreFoundation::CFDate: a moment held as absolute time, seconds from
// 2001-01-01 00:00:00 GMT. The framework's Date counts from 1904-01-01 in its
// own offset; the conversions go through the system's exported interval
// between the two origins.
#include "corefoundation/CFPropertyList.h"
#include "corefoundation/CFType.h"
#include "framework/Date.h"
#include "framework/Ref.h"

namespace CoreFoundation {

class CFDate : public CFType, public CFPropertyList {
public:
  CFDate(CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}
  // Now.
  CFDate();
  explicit CFDate(double absoluteTime);
  // The Date's moment; Nil means now. The caller's Date is not changed.
  explicit CFDate(const fw::Ref<fw::Date>& date);
  // Assigning a Date: Nil gives an empty wrapper.
  static fw::Ref<CFDate> FromDate(const fw::Ref<fw::Date>& date);

  static uint64_t ClassID();
  static double CurrentAbsoluteTime();

  // 0 for an empty wrapper.
  double AbsoluteTime() const;
  // The moment in the local offset of a new Date; Nil for an empty wrapper.
  fw::Ref<fw::Date> DateValue() const;
  fw::Variant VariantValue() const override { return DateValue(); }
  const void* Reference() const override { return CFType::Reference(); }
  bool WriteToFile(const fw::Ref<fw::FolderItem>& file, bool asXML) const override {
    return CFType::WriteToFile(file, asXML);
  }
  // The text's or file's property list; Nil when there is none,
  // IllegalCastException when its root is of another kind.
  static fw::Ref<CFDate> CreateFromPListFile(const fw::Ref<fw::FolderItem>& file) {
    return PropertyListFromFile<CFDate>(file, Immutable);
  }
  static fw::Ref<CFDate> CreateFromPListString(std::string_view text) {
    return PropertyListFromString<CFDate>(text, Immutable);
  }

  using CFType::Compare;
  // -1 earlier, 0 equal, 1 later; by reference when either holds none.
  int64_t Compare(const CFDate* other) const;
  // Seconds by which this date is later than the other; 0 when either holds none.
  double Subtract(const CFDate& other) const;

private:
  static double AbsoluteTimeIntervalSince1904();
};

} // namespace CoreFoundation
