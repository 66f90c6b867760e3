#pragma once
// Fixture of the font tests: fonts need the application object.
#include "appkit/AppKitWrappers.h"
#include "appkit/NSAffineTransform.h"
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

// A native transform scaling by the factor.
inline fw::Ref<NSAffineTransform> ScaledTransform(double factor) {
  auto transform = WrapBorrowed<NSAffineTransform>(Cocoa::Send<id>(NSClassFromString("NSAffineTransform"), "transform"));
  Cocoa::Send<void>(transform->Id(), "scaleBy:", factor);
  return transform;
}

inline uint64_t RetainCount(id object) { return Cocoa::Send<uint64_t>(object, "retainCount"); }

} // namespace Cocoa
