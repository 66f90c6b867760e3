// Attributed strings: NSAttributedString.
#import "CFInternal.h"

CFAttributedStringRef CFAttributedStringCreate(CFAllocatorRef alloc, CFStringRef str, CFDictionaryRef attributes) {
  (void)alloc;
  if (str == NULL) return NULL;
  return LWCF_GUARDED(NULL, (CFAttributedStringRef)[[NSAttributedString alloc] initWithString:(NSString*)str
                                                                                   attributes:(NSDictionary*)attributes]);
}

// The string belongs to the attributed string; the guard's pool only balances GNUstep's autorelease.
CFStringRef CFAttributedStringGetString(CFAttributedStringRef astr) {
  return astr != NULL ? LWCF_GUARDED(NULL, (CFStringRef)[(NSAttributedString*)astr string]) : NULL;
}

CFIndex CFAttributedStringGetLength(CFAttributedStringRef astr) {
  return astr != NULL ? LWCF_GUARDED((CFIndex)0, (CFIndex)[(NSAttributedString*)astr length]) : 0;
}
