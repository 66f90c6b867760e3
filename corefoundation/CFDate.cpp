/*
 * Converts between framework dates and native absolute time, and compares or subtracts native
 * dates. Both conversions work in GMT and shift by the same interval between the two origins,
 * subtracting it on the way in and adding it on the way out.
 */
#include "corefoundation/CFDate.h"

#include "corefoundation/CarbonBundle.h"
#include "corefoundation/ExportedData.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

::CFDateRef NativeDate(const void* ref) { return static_cast<::CFDateRef>(ref); }

CFTypeRef NewDate(double absoluteTime) { return CFTypeRef{CFDateCreate(nullptr, absoluteTime)}; }

} // namespace

CFDate::CFDate() : CFDate(CurrentAbsoluteTime()) {}

CFDate::CFDate(double absoluteTime) : CFType(NewDate(absoluteTime), true, ClassID()) {}

CFDate::CFDate(const fw::Ref<fw::Date>& date)
    : CFDate([&] {
        // Works on a copy, because the next line changes the offset and the caller's object must
        // keep its own.
        fw::Date gmt = date ? *date : fw::Date();
        gmt.SetGMTOffset(0);
        // The interval is 3061152000 seconds, so a GMT total of 3061152010 becomes absolute time
        // 10.
        return gmt.TotalSeconds() - AbsoluteTimeIntervalSince1904();
      }()) {}

fw::Ref<CFDate> CFDate::FromDate(const fw::Ref<fw::Date>& date) {
  // Nil must be caught here, since the Date constructor would turn it into the current time.
  return date ? fw::New<CFDate>(date) : fw::New<CFDate>(CFTypeRef{}, false);
}

uint64_t CFDate::ClassID() {
  static const uint64_t id = CFDateGetTypeID();
  return id;
}

double CFDate::CurrentAbsoluteTime() { return CFAbsoluteTimeGetCurrent(); }

double CFDate::AbsoluteTimeIntervalSince1904() {
  static bool initialized = false;
  static double value = 0;
  if (initialized) return value;
  initialized = true;
  if (auto* address = static_cast<const double*>(ExportedAddress(Carbon::Bundle(), "kCFAbsoluteTimeIntervalSince1904")))
    value = *address;
  return value;
}

double CFDate::AbsoluteTime() const { return *this ? CFDateGetAbsoluteTime(NativeDate(Handle().ref)) : 0; }

fw::Ref<fw::Date> CFDate::DateValue() const {
  if (!*this) return nullptr;
  auto date = fw::New<fw::Date>();
  double localOffset = date->GMTOffset();
  // The total is set while the offset is 0, so it is read as GMT. Restoring the saved offset
  // afterwards shows the same moment in local time; setting the total after that would shift the
  // moment by the offset.
  date->SetGMTOffset(0);
  date->SetTotalSeconds(AbsoluteTime() + AbsoluteTimeIntervalSince1904());
  date->SetGMTOffset(localOffset);
  return date;
}

int64_t CFDate::Compare(const CFDate* other) const {
  // The system's comparison needs two real dates, so the base class handles a missing one.
  if (!*this || !IsValid(other)) return CFType::Compare(other);
  return CFDateCompare(NativeDate(Handle().ref), NativeDate(other->Handle().ref), nullptr);
}

double CFDate::Subtract(const CFDate& other) const {
  if (!*this || !other) return 0;
  return CFDateGetTimeIntervalSinceDate(NativeDate(Handle().ref), NativeDate(other.Handle().ref));
}

} // namespace CoreFoundation
