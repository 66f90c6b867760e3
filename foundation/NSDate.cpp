#include "foundation/NSDate.h"

#include "framework/Exceptions.h"

namespace Cocoa {

namespace {
// Seconds from the framework's epoch (1904-01-01) to the native one (1970-01-01).
constexpr double SecondsFrom1904To1970 = 2082844800.0;

id NativeDate(const fw::Ref<fw::Date>& date) {
  if (!date) throw fw::NilObjectException();
  return Cocoa::Send<id>(NSDate::ClassRef(), "dateWithTimeIntervalSince1970:",
                   date->TotalSeconds() - date->GMTOffset() * 3600.0 - SecondsFrom1904To1970);
}
} // namespace

NSDate::NSDate(const fw::Ref<fw::Date>& date) : NSObject(NativeDate(date), false) {}

Class NSDate::ClassRef() { return CachedClass<"NSDate">(); }

fw::Variant NSDate::VariantValue() {
  if (!Id()) return {};
  return fw::New<fw::Date>(fw::Date::FromUnixTime(Send<double>("timeIntervalSince1970")));
}

} // namespace Cocoa
