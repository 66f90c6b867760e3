// Objective-C exceptions cannot be inspected from C++: catch them here and
// hand the object back so the send layer can raise a C++ exception.
#import <Foundation/NSObject.h>

id LorewrightTryNative(void (*body)(void*), void* context)
{
  @try {
    body(context);
  }
  @catch (id exception) {
    return exception;
  }
  return nil;
}
