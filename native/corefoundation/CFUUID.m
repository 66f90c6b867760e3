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

CFUUIDRef CFUUIDCreateFromString(CFAllocatorRef alloc, CFStringRef text) {
  (void)alloc;
  if (text == NULL) return NULL;
  return (CFUUIDRef)[[NSUUID alloc] initWithUUIDString:(NSString*)text];
}

CFStringRef CFUUIDCreateString(CFAllocatorRef alloc, CFUUIDRef uuid) {
  (void)alloc;
  if (uuid == NULL) return NULL;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSString* text = [[(NSUUID*)uuid UUIDString] copy];
  [pool release];
  return (CFStringRef)text;
}

CFUUIDBytes CFUUIDGetUUIDBytes(CFUUIDRef uuid) {
  CFUUIDBytes bytes = {0};
  if (uuid != NULL) [(NSUUID*)uuid getUUIDBytes:(unsigned char*)&bytes];
  return bytes;
}
