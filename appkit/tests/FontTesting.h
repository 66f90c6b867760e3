#pragma once
// Fixture of the font tests: fonts need the application object.
#include "appkit/AppKitWrappers.h"
#include "bridge/Messaging.h"
#include "bridge/testing/PooledTest.h"

namespace Cocoa {

class FontTest : public PooledTest {
protected:
  static void SetUpTestSuite() {
    RegisterAppKitWrappers();
    Cocoa::Send<id>(NSClassFromString("NSApplication"), "sharedApplication");
  }
};

inline uint64_t RetainCount(id object) { return Cocoa::Send<uint64_t>(object, "retainCount"); }

} // namespace Cocoa
