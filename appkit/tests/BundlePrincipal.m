// The code of the loadable bundle the bundle tests load.
#import <Foundation/NSObject.h>

@interface LorewrightBundlePrincipal : NSObject
+ (long) answer;
@end

@implementation LorewrightBundlePrincipal
+ (long) answer { return 42; }
@end
