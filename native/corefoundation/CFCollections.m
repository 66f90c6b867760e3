// Arrays and dictionaries: NSArray and NSDictionary. The callback tables are
// tokens only; values are always retained, as the standard tables say, and
// keys are copied, as GNUstep's dictionaries do. The editing functions leave
// an immutable collection as it is. A dictionary compares the keys it is
// handed with its own (its values, for a value sought), which GNUstep would
// do for ever where two that reach themselves, alike all the way down, meet
// (LWCFSearchEnds): such a key is not found, stored nor removed. Its own
// copy is no such other: the key finds it.
#import "CFInternal.h"

static BOOL HoldsNoNull(const void** values, CFIndex count) {
  for (CFIndex i = 0; i < count; i++)
    if (values[i] == NULL) return NO;
  return YES;
}

CFArrayRef CFArrayCreate(CFAllocatorRef alloc, const void** values, CFIndex count, const CFArrayCallBacks* callBacks) {
  (void)alloc;
  (void)callBacks;
  if (count < 0 || (values == NULL && count > 0) || !HoldsNoNull(values, count)) return NULL;
  return LWCF_GUARDED(NULL, (CFArrayRef)[[NSArray alloc] initWithObjects:(id*)values count:(NSUInteger)count]);
}

CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef alloc, CFIndex capacity, const CFArrayCallBacks* callBacks) {
  (void)alloc;
  (void)callBacks;
  (void)capacity; // a limit, not a size to reserve: a caller's number allocates nothing up front
  return (CFMutableArrayRef)[[NSMutableArray alloc] init];
}

CFIndex CFArrayGetCount(CFArrayRef array) {
  return array != NULL ? LWCF_GUARDED((CFIndex)0, (CFIndex)[(NSArray*)array count]) : 0;
}

const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index) {
  if (index < 0 || index >= CFArrayGetCount(array)) return NULL;
  return LWCF_GUARDED(NULL, (const void*)[(NSArray*)array objectAtIndex:(NSUInteger)index]);
}

void CFArrayAppendValue(CFMutableArrayRef array, const void* value) {
  if (LWCFIsMutable(array) && value != NULL) LWCF_GUARD([(NSMutableArray*)array addObject:(id)value]);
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

Boolean LWCFCanBeDictionaryKey(CFTypeRef cf) {
  return cf != NULL && LWCF_GUARDED(NO, [(id)cf respondsToSelector:@selector(copyWithZone:)]);
}

void CFDictionarySetValue(CFMutableDictionaryRef dict, const void* key, const void* value) {
  if (LWCFIsMutable(dict) && LWCFCanBeDictionaryKey(key) && value != NULL && LWCFSearchEnds(&key, 1, dict, false))
    LWCF_GUARD([(NSMutableDictionary*)dict setObject:(id)value forKey:(id)key]);
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dict) {
  return dict != NULL ? LWCF_GUARDED((CFIndex)0, (CFIndex)[(NSDictionary*)dict count]) : 0;
}

const void* CFDictionaryGetValue(CFDictionaryRef dict, const void* key) {
  if (dict == NULL || key == NULL || !LWCFSearchEnds(&key, 1, dict, false)) return NULL;
  return LWCF_GUARDED(NULL, (const void*)[(NSDictionary*)dict objectForKey:(id)key]);
}

CFArrayRef CFArrayCreateCopy(CFAllocatorRef alloc, CFArrayRef array) {
  (void)alloc;
  return array != NULL ? LWCF_GUARDED(NULL, (CFArrayRef)[[NSArray alloc] initWithArray:(NSArray*)array]) : NULL;
}

void CFArrayGetValues(CFArrayRef array, CFRange range, const void** values) {
  if (values == NULL || !LWCFRangeIsInside(range, CFArrayGetCount(array))) return;
  LWCF_GUARD([(NSArray*)array getObjects:(id*)values range:NSMakeRange((NSUInteger)range.location, (NSUInteger)range.length)]);
}

void CFArraySetValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value) {
  if (!LWCFIsMutable(array) || value == NULL || index < 0 || index >= CFArrayGetCount(array)) return;
  LWCF_GUARD([(NSMutableArray*)array replaceObjectAtIndex:(NSUInteger)index withObject:(id)value]);
}

CFDictionaryRef CFDictionaryCreate(CFAllocatorRef alloc, const void** keys, const void** values, CFIndex count,
                                   const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks) {
  (void)alloc;
  (void)keyCallBacks;
  (void)valueCallBacks;
  if (count < 0 || (count > 0 && (keys == NULL || values == NULL)) || !HoldsNoNull(values, count)) return NULL;
  for (CFIndex i = 0; i < count; i++)
    if (!LWCFCanBeDictionaryKey(keys[i])) return NULL;
  if (!LWCFSearchEnds(keys, count, NULL, false)) return NULL;
  return LWCF_GUARDED(NULL, (CFDictionaryRef)[[NSDictionary alloc] initWithObjects:(id*)values
                                                                           forKeys:(id*)keys
                                                                             count:(NSUInteger)count]);
}

CFDictionaryRef CFDictionaryCreateCopy(CFAllocatorRef alloc, CFDictionaryRef dict) {
  (void)alloc;
  if (dict == NULL || !LWCFMergeEnds(dict, NULL)) return NULL;
  return LWCF_GUARDED(NULL, (CFDictionaryRef)[[NSDictionary alloc] initWithDictionary:(NSDictionary*)dict]);
}

CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef alloc, CFIndex capacity, CFDictionaryRef dict) {
  (void)alloc;
  (void)capacity;
  if (dict == NULL || !LWCFMergeEnds(dict, NULL)) return NULL;
  return LWCF_GUARDED(NULL, (CFMutableDictionaryRef)[[NSMutableDictionary alloc] initWithDictionary:(NSDictionary*)dict]);
}

Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dict, const void* key, const void** value) {
  const void* found = CFDictionaryGetValue(dict, key);
  if (found != NULL && value != NULL) *value = found;
  return found != NULL;
}

Boolean CFDictionaryContainsKey(CFDictionaryRef dict, const void* key) { return CFDictionaryGetValue(dict, key) != NULL; }

Boolean CFDictionaryContainsValue(CFDictionaryRef dict, const void* value) {
  if (dict == NULL || value == NULL || !LWCFSearchEnds(&value, 1, dict, true)) return false;
  return LWCF_GUARDED(NO, [[(NSDictionary*)dict allValues] containsObject:(id)value]) ? true : false;
}

// GNUstep's dictionaries give their keys and their values in one order: the
// values are read beside the keys, never looked up by them, which would
// compare keys that came to reach themselves after they were stored.
static void GetKeysAndValues(NSDictionary* dict, const void** keys, const void** values) {
  NSArray* allKeys = [dict allKeys];
  NSArray* allValues = values != NULL ? [dict allValues] : nil;
  for (NSUInteger i = 0; i < [allKeys count]; i++) {
    if (keys != NULL) keys[i] = [allKeys objectAtIndex:i];
    if (values != NULL) values[i] = [allValues objectAtIndex:i];
  }
}

void CFDictionaryGetKeysAndValues(CFDictionaryRef dict, const void** keys, const void** values) {
  if (dict != NULL) LWCF_GUARD(GetKeysAndValues((NSDictionary*)dict, keys, values));
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef dict, const void* key) {
  if (LWCFIsMutable(dict) && key != NULL && LWCFSearchEnds(&key, 1, dict, false))
    LWCF_GUARD([(NSMutableDictionary*)dict removeObjectForKey:(id)key]);
}

void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dict) {
  if (LWCFIsMutable(dict)) LWCF_GUARD([(NSMutableDictionary*)dict removeAllObjects]);
}
