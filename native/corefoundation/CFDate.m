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
