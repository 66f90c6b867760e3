/*
 * Fills the lookup that NSObjectFromNSPtr uses to turn a bare native object into a C++ wrapper,
 * pairing each native class name with its wrapper type. It must have run before the factory is
 * asked for one of these classes, which is why NSArray calls it just before handing over an
 * element. The call can be repeated freely, since all the work sits in the initialiser of one
 * local static.
 */
#include "foundation/FoundationWrappers.h"

#include "bridge/WrapperRegistry.h"
#include "foundation/NSArray.h"
#include "foundation/NSCharacterSet.h"
#include "foundation/NSData.h"
#include "foundation/NSDate.h"
#include "foundation/NSDateFormatter.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSFileHandle.h"
#include "foundation/NSHost.h"
#include "foundation/NSIndexSet.h"
#include "foundation/NSMutableArray.h"
#include "foundation/NSMutableCharacterSet.h"
#include "foundation/NSMutableDictionary.h"
#include "foundation/NSMutableIndexSet.h"
#include "foundation/NSMutableString.h"
#include "foundation/NSNumber.h"
#include "foundation/NSProcessInfo.h"
#include "foundation/NSRunLoop.h"
#include "foundation/NSString.h"
#include "foundation/NSTimeZone.h"
#include "foundation/NSURL.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/NSValue.h"

namespace Cocoa {

void RegisterFoundationWrappers() {
  // The language runs this initialiser once and makes a second thread wait until it has finished,
  // so no caller goes on with a half-filled list. If a registration throws, the static stays
  // uninitialised and the next call starts again from the top.
  [[maybe_unused]] static const bool registered = [] {
    RegisterWrapper<NSArray>("NSArray");
    RegisterWrapper<NSMutableArray>("NSMutableArray");
    RegisterWrapper<NSData>("NSData");
    RegisterWrapper<NSDictionary>("NSDictionary");
    RegisterWrapper<NSMutableDictionary>("NSMutableDictionary");
    RegisterWrapper<NSIndexSet>("NSIndexSet");
    RegisterWrapper<NSMutableIndexSet>("NSMutableIndexSet");
    RegisterWrapper<NSNull>("NSNull");
    RegisterWrapper<NSNumber>("NSNumber");
    RegisterWrapper<NSValue>("NSValue");
    RegisterWrapper<NSString>("NSString");
    RegisterWrapper<NSMutableString>("NSMutableString");
    RegisterWrapper<NSCharacterSet>("NSCharacterSet");
    RegisterWrapper<NSMutableCharacterSet>("NSMutableCharacterSet");
    RegisterWrapper<NSTimeZone>("NSTimeZone");
    RegisterWrapper<NSUserDefaults>("NSUserDefaults");
    RegisterWrapper<NSDate>("NSDate");
    RegisterWrapper<NSDateFormatter>("NSDateFormatter");
    RegisterWrapper<NSURL>("NSURL");
    RegisterWrapper<NSProcessInfo>("NSProcessInfo");
    RegisterWrapper<NSFileHandle>("NSFileHandle");
    RegisterWrapper<NSPipe>("NSPipe");
    RegisterWrapper<NSRunLoop>("NSRunLoop");
    RegisterWrapper<NSHost>("NSHost");
    // The value is never read; it only gives the static something to be initialised with.
    return true;
  }();
}

} // namespace Cocoa
