// Arrays and dictionaries: NSArray and NSDictionary. The callback tables are
// tokens only; values are always retained, as the standard tables say.
#import "CFInternal.h"

CFArrayRef CFArrayCreate(CFAllocatorRef alloc, const void** values, CFIndex count, const CFArrayCallBacks* callBacks) {
  (void)alloc;
  (void)callBacks;
  if (count < 0 || (values == NULL && count > 0)) return NULL;
  for (CFIndex i = 0; i < count; i++)
    if (values[i] == NULL) return NULL;
  return (CFArrayRef)[[NSArray alloc] initWithObjects:(id*)values count:(NSUInteger)count];
}

CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef alloc, CFIndex capacity, const CFArrayCallBacks* callBacks) {
  (void)alloc;
  (void)callBacks;
  return (CFMutableArrayRef)[[NSMutableArray alloc] initWithCapacity:capacity > 0 ? (NSUInteger)capacity : 0];
}

CFIndex CFArrayGetCount(CFArrayRef array) { return array != NULL ? (CFIndex)[(NSArray*)array count] : 0; }

const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index) {
  if (index < 0 || index >= CFArrayGetCount(array)) return NULL;
  return [(NSArray*)array objectAtIndex:(NSUInteger)index];
}

void CFArrayAppendValue(CFMutableArrayRef array, const void* value) {
  if (array != NULL && value != NULL) [(NSMutableArray*)array addObject:(id)value];
}

CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef alloc, CFIndex capacity,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks) {
  (void)alloc;
  (void)keyCallBacks;
  (void)valueCallBacks;
  return (CFMutableDictionaryRef)[[NSMutableDictionary alloc] initWithCapacity:capacity > 0 ? (NSUInteger)capacity : 0];
}

// GNUstep copies keys, as the copying key callbacks do; values are retained.
void CFDictionarySetValue(CFMutableDictionaryRef dict, const void* key, const void* value) {
  if (dict != NULL && key != NULL && value != NULL) [(NSMutableDictionary*)dict setObject:(id)value forKey:(id)key];
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dict) { return dict != NULL ? (CFIndex)[(NSDictionary*)dict count] : 0; }

const void* CFDictionaryGetValue(CFDictionaryRef dict, const void* key) {
  return dict != NULL && key != NULL ? [(NSDictionary*)dict objectForKey:(id)key] : NULL;
}
