// Numbers and Booleans. GNUstep narrows small 64-bit values to 32-bit numbers,
// so a number we create is an NSNumber of our own that keeps its type.
#import "CFInternal.h"
#include <math.h>
#include <stdint.h>

// A number's value in the widest form of its kind.
typedef struct {
  enum { kSigned, kUnsigned, kFloat } kind;
  int64_t i;
  uint64_t u;
  double d;
} NumberValue;

static BOOL IsFloatType(CFNumberType type) {
  return type == kCFNumberFloat32Type || type == kCFNumberFloat64Type || type == kCFNumberFloatType ||
         type == kCFNumberDoubleType || type == kCFNumberCGFloatType;
}

// The byte width of a type; 0 for an unknown type.
static size_t WidthOfType(CFNumberType type) {
  switch (type) {
  case kCFNumberSInt8Type: case kCFNumberCharType: return 1;
  case kCFNumberSInt16Type: case kCFNumberShortType: return 2;
  case kCFNumberSInt32Type: case kCFNumberIntType: case kCFNumberFloat32Type: case kCFNumberFloatType: return 4;
  case kCFNumberSInt64Type: case kCFNumberLongType: case kCFNumberLongLongType: case kCFNumberCFIndexType:
  case kCFNumberNSIntegerType: case kCFNumberFloat64Type: case kCFNumberDoubleType: case kCFNumberCGFloatType: return 8;
  default: return 0;
  }
}

static const char* EncodingOfType(CFNumberType type) {
  if (IsFloatType(type)) return WidthOfType(type) == 4 ? @encode(float) : @encode(double);
  switch (WidthOfType(type)) {
  case 1: return @encode(signed char);
  case 2: return @encode(short);
  case 4: return @encode(int);
  default: return @encode(long long);
  }
}

@interface LWCFNumber : NSNumber {
  CFNumberType _type;
  NumberValue _value;
  NSNumber* _boxed; // GNUstep's own number of the same value, for everything but the type
}
- (id)initWithType:(CFNumberType)type value:(NumberValue)value;
- (CFNumberType)numberType;
- (NumberValue)numberValue;
@end

@implementation LWCFNumber
- (id)initWithType:(CFNumberType)type value:(NumberValue)value {
  if ((self = [super init]) != nil) {
    _type = type;
    _value = value;
    _boxed = value.kind == kFloat ? [[NSNumber alloc] initWithDouble:value.d] : [[NSNumber alloc] initWithLongLong:value.i];
  }
  return self;
}
- (void)dealloc {
  [_boxed release];
  [super dealloc];
}
- (CFNumberType)numberType { return _type; }
- (NumberValue)numberValue { return _value; }
- (const char*)objCType { return EncodingOfType(_type); }
- (void)getValue:(void*)buffer {
  CFNumberGetValue((CFNumberRef)self, _type, buffer);
}
- (id)copyWithZone:(NSZone*)zone {
  (void)zone;
  return [self retain];
}
- (Class)classForCoder { return [NSNumber class]; }
- (void)encodeWithCoder:(NSCoder*)coder { [_boxed encodeWithCoder:coder]; }
- (NSUInteger)hash { return [_boxed hash]; }
- (BOOL)isEqual:(id)other { return other == self || [_boxed isEqual:other]; }
- (BOOL)isEqualToNumber:(NSNumber*)other { return other == self || [_boxed isEqualToNumber:other]; }
- (NSComparisonResult)compare:(NSNumber*)other { return [_boxed compare:other]; }
- (NSString*)description { return [_boxed description]; }
- (NSString*)descriptionWithLocale:(id)locale { return [_boxed descriptionWithLocale:locale]; }
- (NSString*)stringValue { return [_boxed stringValue]; }
- (BOOL)boolValue { return [_boxed boolValue]; }
- (char)charValue { return [_boxed charValue]; }
- (unsigned char)unsignedCharValue { return [_boxed unsignedCharValue]; }
- (short)shortValue { return [_boxed shortValue]; }
- (unsigned short)unsignedShortValue { return [_boxed unsignedShortValue]; }
- (int)intValue { return [_boxed intValue]; }
- (unsigned int)unsignedIntValue { return [_boxed unsignedIntValue]; }
- (long)longValue { return [_boxed longValue]; }
- (unsigned long)unsignedLongValue { return [_boxed unsignedLongValue]; }
- (long long)longLongValue { return [_boxed longLongValue]; }
- (unsigned long long)unsignedLongLongValue { return [_boxed unsignedLongLongValue]; }
- (NSInteger)integerValue { return [_boxed integerValue]; }
- (NSUInteger)unsignedIntegerValue { return [_boxed unsignedIntegerValue]; }
- (float)floatValue { return [_boxed floatValue]; }
- (double)doubleValue { return [_boxed doubleValue]; }
@end

static NumberValue ValueOf(NSNumber* number) {
  NumberValue value = {kSigned, 0, 0, 0};
  if ([number isKindOfClass:[LWCFNumber class]]) return [(LWCFNumber*)number numberValue];
  const char* encoding = [number objCType];
  char code = encoding != NULL ? encoding[0] : 'q';
  if (code == 'f' || code == 'd') {
    value.kind = kFloat;
    value.d = [number doubleValue];
  } else if ((code == 'Q' || code == 'L') && [number unsignedLongLongValue] > INT64_MAX) {
    value.kind = kUnsigned;
    value.u = [number unsignedLongLongValue];
  } else {
    value.i = [number longLongValue];
  }
  return value;
}

CFNumberRef CFNumberCreate(CFAllocatorRef alloc, CFNumberType type, const void* valuePtr) {
  (void)alloc;
  size_t width = WidthOfType(type);
  if (valuePtr == NULL || width == 0) return NULL;
  NumberValue value = {kSigned, 0, 0, 0};
  if (IsFloatType(type)) {
    value.kind = kFloat;
    value.d = width == 4 ? *(const float*)valuePtr : *(const double*)valuePtr;
  } else {
    switch (width) {
    case 1: value.i = *(const int8_t*)valuePtr; break;
    case 2: value.i = *(const int16_t*)valuePtr; break;
    case 4: value.i = *(const int32_t*)valuePtr; break;
    default: value.i = *(const int64_t*)valuePtr; break;
    }
  }
  return (CFNumberRef)[[LWCFNumber alloc] initWithType:type value:value];
}

static CFNumberType TypeOf(NSNumber* number) {
  if ([number isKindOfClass:[LWCFNumber class]]) return [(LWCFNumber*)number numberType];
  const char* encoding = [number objCType];
  switch (encoding != NULL ? encoding[0] : 'q') {
  case 'c': return kCFNumberSInt8Type;
  case 'C': case 's': return kCFNumberSInt16Type;
  case 'S': case 'i': return kCFNumberSInt32Type;
  case 'f': return kCFNumberFloat32Type;
  case 'd': return kCFNumberFloat64Type;
  default: return kCFNumberSInt64Type;
  }
}

CFNumberType CFNumberGetType(CFNumberRef number) {
  return number != NULL ? LWCF_GUARDED((CFNumberType)0, TypeOf((NSNumber*)number)) : 0;
}

Boolean CFNumberIsFloatType(CFNumberRef number) { return number != NULL && IsFloatType(CFNumberGetType(number)); }

// Converts to a signed integer of the given width, saturating; reports whether it was exact.
static BOOL ToSigned(NumberValue value, size_t width, int64_t* result) {
  int64_t max = width == 8 ? INT64_MAX : (INT64_C(1) << (width * 8 - 1)) - 1;
  int64_t min = -max - 1;
  switch (value.kind) {
  case kUnsigned:
    *result = max;
    return NO;
  case kFloat:
    if (isnan(value.d)) {
      *result = 0;
      return NO;
    }
    if (value.d <= (double)min) *result = min;
    else if (value.d >= (double)max) *result = max;
    else *result = (int64_t)value.d;
    return (double)*result == value.d && !(width == 8 && value.d >= 9223372036854775807.0);
  default:
    *result = value.i < min ? min : value.i > max ? max : value.i;
    return *result == value.i;
  }
}

static BOOL ToDouble(NumberValue value, double* result) {
  switch (value.kind) {
  case kFloat: *result = value.d; return YES;
  case kUnsigned: *result = (double)value.u; return *result < 18446744073709551616.0 && (uint64_t)*result == value.u;
  default: *result = (double)value.i; return *result < 9223372036854775808.0 && (int64_t)*result == value.i;
  }
}

Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* valuePtr) {
  size_t width = WidthOfType(type);
  if (number == NULL || valuePtr == NULL || width == 0) return false;
  NumberValue value = {kSigned, 0, 0, 0};
  BOOL read = NO;
  LWCF_GUARD(value = ValueOf((NSNumber*)number), read = YES);
  if (!read) return false;
  if (IsFloatType(type)) {
    double d;
    BOOL exact = ToDouble(value, &d);
    if (width == 8) {
      *(double*)valuePtr = d;
      return exact;
    }
    float f = (float)d;
    *(float*)valuePtr = f;
    return exact && ((double)f == d || isnan(d));
  }
  int64_t i;
  BOOL exact = ToSigned(value, width, &i);
  switch (width) {
  case 1: *(int8_t*)valuePtr = (int8_t)i; break;
  case 2: *(int16_t*)valuePtr = (int16_t)i; break;
  case 4: *(int32_t*)valuePtr = (int32_t)i; break;
  default: *(int64_t*)valuePtr = i; break;
  }
  return exact;
}

CFComparisonResult CFNumberCompare(CFNumberRef number, CFNumberRef other, void* context) {
  (void)context;
  if (number == NULL || other == NULL) return number == other ? kCFCompareEqualTo : (number != NULL ? kCFCompareGreaterThan : kCFCompareLessThan);
  const NumberValue zero = {kSigned, 0, 0, 0};
  NumberValue a = LWCF_GUARDED(zero, ValueOf((NSNumber*)number)), b = LWCF_GUARDED(zero, ValueOf((NSNumber*)other));
  if (a.kind == kFloat || b.kind == kFloat) {
    long double x = a.kind == kFloat ? a.d : a.kind == kUnsigned ? (long double)a.u : (long double)a.i;
    long double y = b.kind == kFloat ? b.d : b.kind == kUnsigned ? (long double)b.u : (long double)b.i;
    if (isnan(x) || isnan(y)) return isnan(x) && isnan(y) ? kCFCompareEqualTo : (isnan(x) ? kCFCompareLessThan : kCFCompareGreaterThan);
    return x < y ? kCFCompareLessThan : x > y ? kCFCompareGreaterThan : kCFCompareEqualTo;
  }
  if (a.kind != b.kind) return a.kind == kUnsigned ? kCFCompareGreaterThan : kCFCompareLessThan;
  if (a.kind == kUnsigned) return a.u < b.u ? kCFCompareLessThan : a.u > b.u ? kCFCompareGreaterThan : kCFCompareEqualTo;
  return a.i < b.i ? kCFCompareLessThan : a.i > b.i ? kCFCompareGreaterThan : kCFCompareEqualTo;
}

Boolean CFBooleanGetValue(CFBooleanRef boolean) {
  return boolean != NULL && LWCF_GUARDED(NO, [(NSNumber*)boolean boolValue]);
}
