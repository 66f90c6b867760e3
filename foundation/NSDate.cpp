/*
 * Converts between framework dates, which hold a clock reading and a GMT offset, and native dates,
 * which are plain instants; other methods forward to the native object. Both conversions measure
 * from LocalEpoch and are each other's inverse, one subtracting the offset and the other adding
 * it. Objects made by alloc and init are wrapped as owned, answers of class factories as borrowed.
 */
#include "foundation/NSDate.h"

#include "bridge/VersionGates.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSLocale.h"
#include "foundation/NSTimeZone.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {

// A new framework date whose clock reads the native epoch in its own
// (the local) offset; both conversions measure from it.
fw::Ref<fw::Date> LocalEpoch() {
  // A fresh object on each call, which matters because DateValue changes the one it gets and
  // returns it.
  auto epoch = fw::New<fw::Date>();
  epoch->SetSQLDateTime("1970-01-01 00:00:00");
  return epoch;
}

// The date's clock time since the epoch, less its own offset: seconds since
// 1970-01-01 00:00:00 GMT.
id NativeDate(const fw::Ref<fw::Date>& date) {
  if (!date) throw fw::NilObjectException();
  // The offset is in hours. A clock at 02:00:00 on 1970-01-01 with offset 2 gives 7200 - 7200 = 0,
  // the epoch itself; an offset of 5.5 takes off 19800 seconds.
  const double interval = (date->TotalSeconds() - LocalEpoch()->TotalSeconds()) - date->GMTOffset() * 3600.0;
  return Cocoa::Send<id>(NSClassFromString("NSDate"), "dateWithTimeIntervalSince1970:", interval);
}

fw::Ref<NSDate> BorrowedDate(id date) { return WrapBorrowed<NSDate>(date); }

} // namespace

NSDate::NSDate() : NSObject(Initialize(Allocate("NSDate")), true) {}

// Not owned, as NativeDate uses a class factory, unlike the alloc and init constructors around it.
NSDate::NSDate(const fw::Ref<fw::Date>& date) : NSObject(NativeDate(date), false) {}

// Negative seconds lie in the past: -60 is a minute ago.
NSDate::NSDate(double secondsSinceNow)
    : NSObject(Cocoa::Send<id>(Allocate("NSDate"), "initWithTimeIntervalSinceNow:", secondsSinceNow), true) {}

NSDate::NSDate(double seconds, const fw::Ref<NSDate>& reference)
    : NSObject(Cocoa::Send<id>(Allocate("NSDate"), "initWithTimeInterval:sinceDate:", seconds, IdOf(reference)),
               true) {}

Class NSDate::ClassRef() { return CachedClass<"NSDate">(); }

fw::Ref<NSDate> NSDate::DateSince(double seconds, const fw::Ref<NSDate>& reference) {
  if (!Carbon::IsSnowLeopard()) return nullptr;
  return BorrowedDate(Cocoa::Send<id>(ClassRef(), "dateWithTimeInterval:sinceDate:", seconds, IdOf(reference)));
}

fw::Ref<NSDate> NSDate::DateSince1970(double seconds) {
  return BorrowedDate(Cocoa::Send<id>(ClassRef(), "dateWithTimeIntervalSince1970:", seconds));
}

fw::Ref<NSDate> NSDate::DateSinceNow(double seconds) {
  return BorrowedDate(Cocoa::Send<id>(ClassRef(), "dateWithTimeIntervalSinceNow:", seconds));
}

// The reference date is 2001-01-01 00:00:00 GMT, so 0 here is the same instant as 978307200 in
// DateSince1970.
fw::Ref<NSDate> NSDate::DateSinceReference(double seconds) {
  return BorrowedDate(Cocoa::Send<id>(ClassRef(), "dateWithTimeIntervalSinceReferenceDate:", seconds));
}

fw::Ref<NSDate> NSDate::DistantFuture() { return BorrowedDate(Cocoa::Send<id>(ClassRef(), "distantFuture")); }
fw::Ref<NSDate> NSDate::DistantPast() { return BorrowedDate(Cocoa::Send<id>(ClassRef(), "distantPast")); }

fw::Ref<NSDate> NSDate::Now() {
  return fw::New<NSDate>(Cocoa::Send<id>(NSClassFromString("NSDate"), "date"), false);
}

// The native date is immutable: the sum is a new object and this one keeps its value.
fw::Ref<NSDate> NSDate::AddTimeInterval(double seconds) const {
  if (!Carbon::IsSnowLeopard()) return nullptr;
  return BorrowedDate(Send<id>("dateByAddingTimeInterval:", seconds));
}

// Ascending means that this date is the earlier of the two.
NSComparisonResult NSDate::Compare(const fw::Ref<NSDate>& other) const {
  return Send<NSComparisonResult>("compare:", IdOf(other));
}

std::string NSDate::Description(const fw::Ref<NSLocale>& locale) const {
  return Send<std::string>("descriptionWithLocale:", IdOf(locale));
}

// The format uses strftime-like conversions, such as "%Y-%m-%d".
std::string NSDate::Description(std::string_view format, const fw::Ref<NSTimeZone>& zone,
                                const fw::Ref<NSDictionary>& locale) const {
  return Send<std::string>("descriptionWithCalendarFormat:timeZone:locale:", format, IdOf(zone), IdOf(locale));
}

// Finds which wrapper the native answer belongs to by comparing object identity, so callers get
// back a wrapper they already hold. An answer other than this object is taken to be `other`.
fw::Ref<NSDate> NSDate::OneOfTwo(const char* selector, const fw::Ref<NSDate>& other) {
  id answer = Send<id>(selector, IdOf(other));
  // Must come before the identity test: in a wrapper without an object Id() is nil too, and a nil
  // answer would match it.
  if (!answer) return nullptr;
  if (answer == Id()) return SelfRef<NSDate>();
  return other;
}

fw::Ref<NSDate> NSDate::Earlier(const fw::Ref<NSDate>& other) { return OneOfTwo("earlierDate:", other); }
fw::Ref<NSDate> NSDate::later(const fw::Ref<NSDate>& other) { return OneOfTwo("laterDate:", other); }

bool NSDate::IsEqual(const fw::Ref<NSDate>& other) const { return Send<bool>("isEqualToDate:", IdOf(other)); }

double NSDate::TimeInterval() const { return Send<double>("timeIntervalSinceNow"); }
// Positive when this date is the later one.
double NSDate::TimeInterval(const fw::Ref<NSDate>& other) const {
  return Send<double>("timeIntervalSinceDate:", IdOf(other));
}
double NSDate::TimeIntervalSince1970() const { return Send<double>("timeIntervalSince1970"); }
double NSDate::TimeIntervalSinceReference() const { return Send<double>("timeIntervalSinceReferenceDate"); }

fw::Ref<fw::Date> NSDate::DateValue() const {
  fw::Ref<fw::Date> date = LocalEpoch();
  // Read before SetTotalSeconds below, which overwrites the epoch in this same object.
  const double epoch = date->TotalSeconds();
  const double seconds = Send<double>("timeIntervalSince1970");
  // Instant 0 at offset 2 puts the clock 7200 seconds after the epoch reading, at 02:00:00. The
  // offset is the new Date's, not one looked up for the instant, so a summer date converted in
  // winter can show the winter clock.
  date->SetTotalSeconds((seconds + epoch) + 3600.0 * date->GMTOffset());
  return date;
}

fw::Variant NSDate::VariantValue() { return DateValue(); }

} // namespace Cocoa
