// Byte buffers: NSData and NSMutableData. Ranges outside the bytes are refused
// here, where GNUstep would raise.
#import "CFInternal.h"

CFDataRef CFDataCreate(CFAllocatorRef alloc, const uint8_t* bytes, CFIndex length) {
  (void)alloc;
  if (length < 0 || (bytes == NULL && length > 0)) return NULL;
  return LWCF_GUARDED(NULL, (CFDataRef)[[NSData alloc] initWithBytes:bytes length:(NSUInteger)length]);
}

CFIndex CFDataGetLength(CFDataRef data) { return data != NULL ? LWCF_GUARDED((CFIndex)0, (CFIndex)[(NSData*)data length]) : 0; }

const uint8_t* CFDataGetBytePtr(CFDataRef data) {
  return data != NULL ? LWCF_GUARDED(NULL, (const uint8_t*)[(NSData*)data bytes]) : NULL;
}

void CFDataGetBytes(CFDataRef data, CFRange range, uint8_t* buffer) {
  if (data != NULL && buffer != NULL && LWCFRangeIsInside(range, CFDataGetLength(data)))
    LWCF_GUARD([(NSData*)data getBytes:buffer range:NSMakeRange((NSUInteger)range.location, (NSUInteger)range.length)]);
}

CFMutableDataRef CFDataCreateMutable(CFAllocatorRef alloc, CFIndex capacity) {
  (void)alloc;
  (void)capacity; // a limit, not a size to reserve
  return (CFMutableDataRef)[[NSMutableData alloc] init];
}

CFMutableDataRef CFDataCreateMutableCopy(CFAllocatorRef alloc, CFIndex capacity, CFDataRef data) {
  (void)alloc;
  (void)capacity;
  return data != NULL ? LWCF_GUARDED(NULL, (CFMutableDataRef)[(NSData*)data mutableCopy]) : NULL;
}

void CFDataAppendBytes(CFMutableDataRef data, const uint8_t* bytes, CFIndex length) {
  if (LWCFIsMutable(data) && bytes != NULL && length > 0)
    LWCF_GUARD([(NSMutableData*)data appendBytes:bytes length:(NSUInteger)length]);
}

void CFDataReplaceBytes(CFMutableDataRef data, CFRange range, const uint8_t* newBytes, CFIndex newLength) {
  if (!LWCFIsMutable(data) || newLength < 0 || (newBytes == NULL && newLength > 0) || !LWCFRangeIsInside(range, CFDataGetLength(data)))
    return;
  LWCF_GUARD([(NSMutableData*)data replaceBytesInRange:NSMakeRange((NSUInteger)range.location, (NSUInteger)range.length)
                                             withBytes:newBytes
                                                length:(NSUInteger)newLength]);
}

void CFDataDeleteBytes(CFMutableDataRef data, CFRange range) { CFDataReplaceBytes(data, range, NULL, 0); }
