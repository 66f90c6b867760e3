// Lifetime, identity and type ids of every reference, our custom objects, and
// autorelease pools for callers without Objective-C.
#import "CFInternal.h"
#include <stdio.h>

@implementation LWCFCustomObject
- (id)initWithTypeID:(CFTypeID)typeID payload:(void*)payload finalize:(void (*)(void*))finalize {
  if ((self = [super init]) != nil) {
    _typeID = typeID;
    _payload = payload;
    _finalize = finalize;
  }
  return self;
}
- (void)dealloc {
  if (_finalize != NULL) _finalize(_payload);
  [super dealloc];
}
- (CFTypeID)typeID { return _typeID; }
- (void*)payload { return _payload; }
- (NSString*)description {
  CFStringRef name = CFCopyTypeIDDescription(_typeID);
  NSString* text = [NSString stringWithFormat:@"<%@ %p>", name != NULL ? (NSString*)name : @"CFType", self];
  if (name != NULL) CFRelease(name);
  return text;
}
@end

static const char* const kBuiltInTypeNames[] = {
  NULL, "CFType", "CFString", "CFNumber", "CFBoolean", "CFNull", "CFData", "CFDate",
  "CFArray", "CFDictionary", "CFAttributedString", "CFError", "CFURL", "CFUUID",
  "CFBundle", "CFLocale", "CFReadStream", "CFWriteStream", "CFRunLoop",
};
enum { kBuiltInTypeCount = sizeof kBuiltInTypeNames / sizeof kBuiltInTypeNames[0] };

static const char** sCustomTypeNames;
static CFIndex sCustomTypeCount;

CFTypeID LWCFRegisterTypeID(const char* name) {
  sCustomTypeNames = realloc(sCustomTypeNames, (size_t)(sCustomTypeCount + 1) * sizeof *sCustomTypeNames);
  sCustomTypeNames[sCustomTypeCount] = name;
  return kFirstCustomTypeID + (CFTypeID)sCustomTypeCount++;
}

CFTypeRef LWCFCreateCustomObject(CFTypeID type, void* payload, void (*finalize)(void*)) {
  return [[LWCFCustomObject alloc] initWithTypeID:type payload:payload finalize:finalize];
}

// Our objects are of our class exactly, so the test sends nothing to another object.
void* LWCFGetCustomPayload(CFTypeRef cf) {
  return cf != NULL && object_getClass((id)cf) == [LWCFCustomObject class] ? [(LWCFCustomObject*)cf payload] : NULL;
}

static BOOL IsMutable(id object) {
  return [object isKindOfClass:[NSMutableString class]] || [object isKindOfClass:[NSMutableData class]] ||
         [object isKindOfClass:[NSMutableArray class]] || [object isKindOfClass:[NSMutableDictionary class]] ||
         [object isKindOfClass:[NSMutableAttributedString class]];
}

Boolean LWCFIsMutable(CFTypeRef cf) { return cf != NULL && LWCF_GUARDED(NO, IsMutable((id)cf)); }

static void (*sPrepare)(void);

void LWCFRunBeforeMessages(void (*prepare)(void)) { __atomic_store_n(&sPrepare, prepare, __ATOMIC_RELEASE); }

// Every message this library sends is looked up here: it is linked with
// --wrap=objc_msg_lookup, so no function of the layer, now or later, can
// message GNUstep before the layer is ready.
IMP __real_objc_msg_lookup(id receiver, SEL selector);
IMP __wrap_objc_msg_lookup(id receiver, SEL selector) {
  void (*prepare)(void) = __atomic_load_n(&sPrepare, __ATOMIC_ACQUIRE);
  if (prepare != NULL) prepare();
  return __real_objc_msg_lookup(receiver, selector);
}

void* LWCFAutoreleasePoolPush(void) { return [NSAutoreleasePool new]; }
void LWCFAutoreleasePoolPop(void* pool) { [(NSAutoreleasePool*)pool release]; }

CFTypeRef CFRetain(CFTypeRef cf) { return cf != NULL ? [(id)cf retain] : NULL; }
void CFRelease(CFTypeRef cf) { if (cf != NULL) [(id)cf release]; }
CFIndex CFGetRetainCount(CFTypeRef cf) { return cf != NULL ? (CFIndex)[(id)cf retainCount] : 0; }
CFHashCode CFHash(CFTypeRef cf) { return cf != NULL ? LWCF_GUARDED((CFHashCode)0, (CFHashCode)[(id)cf hash]) : 0; }

// Two objects that each reach themselves, or nest too deep, are not compared
// (LWCFSearchEnds), nor is one described (LWCFEnds): GNUstep would descend
// into them until the stack overflowed.
Boolean CFEqual(CFTypeRef cf1, CFTypeRef cf2) {
  if (cf1 == cf2) return true;
  const void* both[] = {cf1, cf2};
  if (cf1 == NULL || cf2 == NULL || !LWCFSearchEnds(both, 2, NULL, false)) return false;
  return LWCF_GUARDED(NO, [(id)cf1 isEqual:(id)cf2]) ? true : false;
}

CFStringRef CFCopyDescription(CFTypeRef cf) {
  return cf != NULL && LWCFEnds(cf) ? LWCF_GUARDED(NULL, (CFStringRef)[[(id)cf description] retain]) : NULL;
}

void CFShow(CFTypeRef cf) {
  if (LWCFEnds(cf)) LWCF_GUARD(fprintf(stderr, "%s\n", cf != NULL ? [[(id)cf description] UTF8String] : "(null)"));
}

CFStringRef CFCopyTypeIDDescription(CFTypeID type) {
  const char* name = NULL;
  if (type < kBuiltInTypeCount) name = kBuiltInTypeNames[type];
  else if (type >= kFirstCustomTypeID && type - kFirstCustomTypeID < (CFTypeID)sCustomTypeCount)
    name = sCustomTypeNames[type - kFirstCustomTypeID];
  return name != NULL ? (CFStringRef)[[NSString alloc] initWithUTF8String:name] : NULL;
}

// The type id of a class: the first known class of its chain, most derived
// first, so that GNUstep's Boolean class wins over NSNumber. The classes are
// looked up by name, not messaged: a message would initialise each, and some
// read GNUstep's defaults as they do, which a program may not want read yet.
static CFTypeID TypeIDOfClassChain(Class cls) {
  static Class booleanClass;
  if (booleanClass == Nil) booleanClass = [[NSNumber numberWithBool:YES] class];
  struct { Class cls; CFTypeID type; } known[] = {
    {booleanClass, kBooleanTypeID},
    {objc_getClass("NSNumber"), kNumberTypeID},
    {objc_getClass("NSString"), kStringTypeID},
    {objc_getClass("NSNull"), kNullTypeID},
    {objc_getClass("NSData"), kDataTypeID},
    {objc_getClass("NSDate"), kDateTypeID},
    {objc_getClass("NSArray"), kArrayTypeID},
    {objc_getClass("NSDictionary"), kDictionaryTypeID},
    {objc_getClass("NSAttributedString"), kAttributedStringTypeID},
    {objc_getClass("NSError"), kErrorTypeID},
    {objc_getClass("NSURL"), kURLTypeID},
    {objc_getClass("NSUUID"), kUUIDTypeID},
    {objc_getClass("NSBundle"), kBundleTypeID},
    {objc_getClass("NSLocale"), kLocaleTypeID},
    {objc_getClass("NSInputStream"), kReadStreamTypeID},
    {objc_getClass("NSOutputStream"), kWriteStreamTypeID},
    {objc_getClass("NSRunLoop"), kRunLoopTypeID},
  };
  for (Class c = cls; c != Nil; c = class_getSuperclass(c))
    for (size_t i = 0; i < sizeof known / sizeof known[0]; i++)
      if (c == known[i].cls) return known[i].type;
  return kOtherObjectTypeID;
}

CFTypeID CFGetTypeID(CFTypeRef cf) {
  if (cf == NULL) return 0;
  Class cls = object_getClass((id)cf);
  if (cls == [LWCFCustomObject class]) return [(LWCFCustomObject*)cf typeID];
  static NSMapTable* cache;
  if (cache == NULL) cache = NSCreateMapTable(NSNonOwnedPointerMapKeyCallBacks, NSIntegerMapValueCallBacks, 32);
  CFTypeID type = (CFTypeID)(uintptr_t)NSMapGet(cache, cls);
  if (type == 0) {
    type = TypeIDOfClassChain(cls);
    NSMapInsert(cache, cls, (void*)(uintptr_t)type);
  }
  return type;
}

CFTypeID CFStringGetTypeID(void) { return kStringTypeID; }
CFTypeID CFNumberGetTypeID(void) { return kNumberTypeID; }
CFTypeID CFBooleanGetTypeID(void) { return kBooleanTypeID; }
CFTypeID CFNullGetTypeID(void) { return kNullTypeID; }
CFTypeID CFDataGetTypeID(void) { return kDataTypeID; }
CFTypeID CFDateGetTypeID(void) { return kDateTypeID; }
CFTypeID CFArrayGetTypeID(void) { return kArrayTypeID; }
CFTypeID CFDictionaryGetTypeID(void) { return kDictionaryTypeID; }
CFTypeID CFAttributedStringGetTypeID(void) { return kAttributedStringTypeID; }
CFTypeID CFErrorGetTypeID(void) { return kErrorTypeID; }
CFTypeID CFURLGetTypeID(void) { return kURLTypeID; }
CFTypeID CFUUIDGetTypeID(void) { return kUUIDTypeID; }
CFTypeID CFBundleGetTypeID(void) { return kBundleTypeID; }
CFTypeID CFLocaleGetTypeID(void) { return kLocaleTypeID; }
CFTypeID CFReadStreamGetTypeID(void) { return kReadStreamTypeID; }
CFTypeID CFWriteStreamGetTypeID(void) { return kWriteStreamTypeID; }
CFTypeID CFRunLoopGetTypeID(void) { return kRunLoopTypeID; }
