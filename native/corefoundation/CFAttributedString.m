// Attributed strings: NSAttributedString.
#import "CFInternal.h"

// GNUstep keeps one copy of equal attribute dictionaries for every text and
// compares a new one with those it keeps, which cannot be listed: attributes
// that do not end are refused.
CFAttributedStringRef CFAttributedStringCreate(CFAllocatorRef alloc, CFStringRef str, CFDictionaryRef attributes) {
  (void)alloc;
  if (str == NULL || !LWCFEnds(attributes)) return NULL;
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
