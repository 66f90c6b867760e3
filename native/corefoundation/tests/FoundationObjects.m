// GNUstep objects made the Objective-C way, for the tests of the C layer.
#import <Foundation/Foundation.h>

const void* TestCreateFoundationObject(const char* className) {
  return [[NSClassFromString([NSString stringWithUTF8String:className]) alloc] init];
}

const void* TestCreateFoundationNumberWithLongLong(long long value) {
  return [[NSNumber alloc] initWithLongLong:value];
}

const void* TestCopyCurrentRunLoop(void) {
  return [[NSRunLoop currentRunLoop] retain];
}
