// Arrays and dictionaries: NSArray and NSDictionary. The callback tables are
// tokens only; values are always retained, as the standard tables say. The
// editing functions leave an immutable collection as it is.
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
  (void)capacity; // a limit, not a size to reserve: a caller's number allocates nothing up front
  return (CFMutableArrayRef)[[NSMutableArray alloc] init];
}

CFIndex CFArrayGetCount(CFArrayRef array) { return array != NULL ? (CFIndex)[(NSArray*)array count] : 0; }

const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index) {
  if (index < 0 || index >= CFArrayGetCount(array)) return NULL;
  return [(NSArray*)array objectAtIndex:(NSUInteger)index];
}

void CFArrayAppendValue(CFMutableArrayRef array, const void* value) {
  if (LWCFIsMutable(array) && value != NULL) [(NSMutableArray*)array addObject:(id)value];
}

CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef alloc, CFIndex capacity,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks) {
  (void)alloc;
  (void)keyCallBacks;
  (void)valueCallBacks;
  (void)capacity; // a limit, not a size to reserve
  return (CFMutableDictionaryRef)[[NSMutableDictionary alloc] init];
}

// GNUstep copies keys, as the copying key callbacks do; values are retained.
void CFDictionarySetValue(CFMutableDictionaryRef dict, const void* key, const void* value) {
  if (LWCFIsMutable(dict) && key != NULL && value != NULL) [(NSMutableDictionary*)dict setObject:(id)value forKey:(id)key];
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dict) { return dict != NULL ? (CFIndex)[(NSDictionary*)dict count] : 0; }

const void* CFDictionaryGetValue(CFDictionaryRef dict, const void* key) {
  return dict != NULL && key != NULL ? [(NSDictionary*)dict objectForKey:(id)key] : NULL;
}

CFArrayRef CFArrayCreateCopy(CFAllocatorRef alloc, CFArrayRef array) {
  (void)alloc;
  return array != NULL ? (CFArrayRef)[[NSArray alloc] initWithArray:(NSArray*)array] : NULL;
}

void CFArrayGetValues(CFArrayRef array, CFRange range, const void** values) {
  if (values == NULL || !LWCFRangeIsInside(range, CFArrayGetCount(array))) return;
  [(NSArray*)array getObjects:(id*)values range:NSMakeRange((NSUInteger)range.location, (NSUInteger)range.length)];
}

void CFArraySetValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value) {
  if (!LWCFIsMutable(array) || value == NULL || index < 0 || index >= CFArrayGetCount(array)) return;
  [(NSMutableArray*)array replaceObjectAtIndex:(NSUInteger)index withObject:(id)value];
}

CFDictionaryRef CFDictionaryCreate(CFAllocatorRef alloc, const void** keys, const void** values, CFIndex count,
                                   const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks) {
  (void)alloc;
  (void)keyCallBacks;
  (void)valueCallBacks;
  if (count < 0 || (count > 0 && (keys == NULL || values == NULL))) return NULL;
  for (CFIndex i = 0; i < count; i++)
    if (keys[i] == NULL || values[i] == NULL) return NULL;
  return (CFDictionaryRef)[[NSDictionary alloc] initWithObjects:(id*)values forKeys:(id*)keys count:(NSUInteger)count];
}

CFDictionaryRef CFDictionaryCreateCopy(CFAllocatorRef alloc, CFDictionaryRef dict) {
  (void)alloc;
  return dict != NULL ? (CFDictionaryRef)[[NSDictionary alloc] initWithDictionary:(NSDictionary*)dict] : NULL;
}

CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef alloc, CFIndex capacity, CFDictionaryRef dict) {
  (void)alloc;
  (void)capacity;
  return dict != NULL ? (CFMutableDictionaryRef)[[NSMutableDictionary alloc] initWithDictionary:(NSDictionary*)dict] : NULL;
}

Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dict, const void* key, const void** value) {
  const void* found = CFDictionaryGetValue(dict, key);
  if (found != NULL && value != NULL) *value = found;
  return found != NULL;
}

Boolean CFDictionaryContainsKey(CFDictionaryRef dict, const void* key) { return CFDictionaryGetValue(dict, key) != NULL; }

Boolean CFDictionaryContainsValue(CFDictionaryRef dict, const void* value) {
  if (dict == NULL || value == NULL) return false;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  BOOL found = [[(NSDictionary*)dict allValues] containsObject:(id)value];
  [pool release];
  return found ? true : false;
}

void CFDictionaryGetKeysAndValues(CFDictionaryRef dict, const void** keys, const void** values) {
  if (dict == NULL) return;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  CFIndex i = 0;
  for (id key in [(NSDictionary*)dict allKeys]) {
    if (keys != NULL) keys[i] = key;
    if (values != NULL) values[i] = [(NSDictionary*)dict objectForKey:key];
    i++;
  }
  [pool release];
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef dict, const void* key) {
  if (LWCFIsMutable(dict) && key != NULL) [(NSMutableDictionary*)dict removeObjectForKey:(id)key];
}

void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dict) {
  if (LWCFIsMutable(dict)) [(NSMutableDictionary*)dict removeAllObjects];
}
