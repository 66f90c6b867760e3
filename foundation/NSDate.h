#pragma once
// Cocoa::NSDate: a native date, its conversions to and from framework dates,
// its factories, comparisons, intervals and descriptions.
#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"
#include "framework/Date.h"
#include "framework/Variant.h"

namespace Cocoa {

class NSDictionary;
class NSLocale;
class NSTimeZone;

class NSDate : public NSObject {
public:
  using NSObject::NSObject;
  // Now (alloc + init), owned.
  NSDate();
  // The same instant as `date`, read at the date's own GMT offset.
  // NilObjectException for Nil, with nothing sent.
  explicit NSDate(const fw::Ref<fw::Date>& date);
  // Seconds from now, and seconds from a reference date (nil for Nil); owned.
  explicit NSDate(double secondsSinceNow);
  NSDate(double seconds, const fw::Ref<NSDate>& reference);

  static Class ClassRef();
  // Nil for a nil answer. DateSince needs 10.6; below it nothing is sent.
  static fw::Ref<NSDate> DateSince(double seconds, const fw::Ref<NSDate>& reference);
  static fw::Ref<NSDate> DateSince1970(double seconds);
  static fw::Ref<NSDate> DateSinceNow(double seconds);
  static fw::Ref<NSDate> DateSinceReference(double seconds);
  static fw::Ref<NSDate> DistantFuture();
  static fw::Ref<NSDate> DistantPast();
  // Never Nil: a nil answer leaves a wrapper without an object.
  static fw::Ref<NSDate> Now();

  // Nil below 10.6 (nothing sent) and for a nil answer.
  virtual fw::Ref<NSDate> AddTimeInterval(double seconds) const;
  // Hides NSObject's Compare (the order of identities): reach that one through
  // an NSObject, or with `using NSObject::Compare;` in a subclass.
  virtual NSComparisonResult Compare(const fw::Ref<NSDate>& other) const;
  // Overloads: a subclass overriding one adds `using NSDate::Description;` to keep the others.
  // "" for a date GNUstep's calendar cannot name in the zone described in
  // (before year 1, past its 32-bit years, infinite).
  virtual std::string Description(const fw::Ref<NSLocale>& locale) const;
  virtual std::string Description(std::string_view format, const fw::Ref<NSTimeZone>& zone,
                                  const fw::Ref<NSDictionary>& locale) const;
  // One of the two wrappers themselves (this one, or `other`); Nil for a nil
  // answer.
  virtual fw::Ref<NSDate> Earlier(const fw::Ref<NSDate>& other);
  virtual fw::Ref<NSDate> later(const fw::Ref<NSDate>& other);
  virtual bool IsEqual(const fw::Ref<NSDate>& other) const;
  // Seconds since now, since `other`, since 1970 and since 2001.
  // Overloads: a subclass overriding one adds `using NSDate::TimeInterval;` to keep the others.
  virtual double TimeInterval() const;
  virtual double TimeInterval(const fw::Ref<NSDate>& other) const;
  virtual double TimeIntervalSince1970() const;
  virtual double TimeIntervalSinceReference() const;

  // The instant as a framework Date at the offset a new Date has now; a
  // wrapper without an object gives 1970-01-01 00:00:00 GMT.
  virtual fw::Ref<fw::Date> DateValue() const;
  // A Variant holding DateValue.
  fw::Variant VariantValue() override;

private:
  fw::Ref<NSDate> OneOfTwo(const char* selector, const fw::Ref<NSDate>& other);
};

} // namespace Cocoa
