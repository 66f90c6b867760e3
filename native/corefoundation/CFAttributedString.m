// Attributed strings: NSAttributedString.
#import "CFInternal.h"

CFAttributedStringRef CFAttributedStringCreate(CFAllocatorRef alloc, CFStringRef str, CFDictionaryRef attributes) {
  (void)alloc;
  if (str == NULL) return NULL;
  return (CFAttributedStringRef)[[NSAttributedString alloc] initWithString:(NSString*)str
                                                                attributes:(NSDictionary*)attributes];
}

// The string belongs to the attributed string; the pool only balances GNUstep's autorelease.
CFStringRef CFAttributedStringGetString(CFAttributedStringRef astr) {
  if (astr == NULL) return NULL;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSString* text = [(NSAttributedString*)astr string];
  [pool release];
  return (CFStringRef)text;
}

CFIndex CFAttributedStringGetLength(CFAttributedStringRef astr) {
  return astr != NULL ? (CFIndex)[(NSAttributedString*)astr length] : 0;
}
