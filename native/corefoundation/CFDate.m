// Dates: NSDate, whose reference date is CoreFoundation's absolute-time origin.
#import "CFInternal.h"

CFDateRef CFDateCreate(CFAllocatorRef alloc, CFAbsoluteTime at) {
  (void)alloc;
  return (CFDateRef)[[NSDate alloc] initWithTimeIntervalSinceReferenceDate:at];
}

CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef date) {
  return date != NULL ? [(NSDate*)date timeIntervalSinceReferenceDate] : 0;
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
