// Dates: NSDate, whose reference date is CoreFoundation's absolute-time origin.
#import "CFInternal.h"
#include <math.h>

// GNUstep raises for a date of NaN seconds: there is no such moment.
CFDateRef CFDateCreate(CFAllocatorRef alloc, CFAbsoluteTime at) {
  (void)alloc;
  if (isnan(at)) return NULL;
  return LWCF_GUARDED(NULL, (CFDateRef)[[NSDate alloc] initWithTimeIntervalSinceReferenceDate:at]);
}

CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef date) {
  return date != NULL ? LWCF_GUARDED(0.0, [(NSDate*)date timeIntervalSinceReferenceDate]) : 0;
}

CFComparisonResult CFDateCompare(CFDateRef date, CFDateRef other, void* context) {
  (void)context;
  CFAbsoluteTime a = CFDateGetAbsoluteTime(date), b = CFDateGetAbsoluteTime(other);
  return a < b ? kCFCompareLessThan : a > b ? kCFCompareGreaterThan : kCFCompareEqualTo;
}

CFTimeInterval CFDateGetTimeIntervalSinceDate(CFDateRef date, CFDateRef other) {
  return CFDateGetAbsoluteTime(date) - CFDateGetAbsoluteTime(other);
}

CFAbsoluteTime CFAbsoluteTimeGetCurrent(void) { return [NSDate timeIntervalSinceReferenceDate]; }

// GNUstep breaks a time into calendar fields by searching for its year from
// one a little earlier: before year 1 the search never ends, and past its
// 32-bit years it lands on another year. The bounds, in absolute time: the
// start of 0001-01-01 and of year 2^31 (proleptic Gregorian).
static const CFAbsoluteTime kFirstNamedTime = -63113904000.0;
static const CFAbsoluteTime kPastLastNamedTime = 67767975255225600.0;

Boolean LWCFCalendarNamesTime(CFAbsoluteTime local) { return local >= kFirstNamedTime && local < kPastLastNamedTime; }
