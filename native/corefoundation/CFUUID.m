// UUIDs: NSUUID.
#import "CFInternal.h"

CFUUIDRef CFUUIDCreate(CFAllocatorRef alloc) {
  (void)alloc;
  return (CFUUIDRef)[[NSUUID alloc] init];
}

CFUUIDRef CFUUIDCreateFromUUIDBytes(CFAllocatorRef alloc, CFUUIDBytes bytes) {
  (void)alloc;
  return (CFUUIDRef)[[NSUUID alloc] initWithUUIDBytes:(unsigned char*)&bytes];
}

// NSUUID reads the text's C string: a UUID's text followed by a NUL and
// more would make that UUID.
CFUUIDRef CFUUIDCreateFromString(CFAllocatorRef alloc, CFStringRef text) {
  (void)alloc;
  if (text == NULL || LWCFStringHoldsNUL(text)) return NULL;
  return LWCF_GUARDED(NULL, (CFUUIDRef)[[NSUUID alloc] initWithUUIDString:(NSString*)text]);
}

CFStringRef CFUUIDCreateString(CFAllocatorRef alloc, CFUUIDRef uuid) {
  (void)alloc;
  return uuid != NULL ? LWCF_GUARDED(NULL, (CFStringRef)[[(NSUUID*)uuid UUIDString] copy]) : NULL;
}

CFUUIDBytes CFUUIDGetUUIDBytes(CFUUIDRef uuid) {
  CFUUIDBytes bytes = {0};
  if (uuid != NULL) LWCF_GUARD([(NSUUID*)uuid getUUIDBytes:(unsigned char*)&bytes]);
  return bytes;
}
