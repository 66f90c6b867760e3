#pragma once
// Counts the live instances of the class that a native class's "alloc"
// makes (GNUstep's instance counting, on while the counter lives), so a test
// can show that a refused argument allocated nothing.
//   InstanceCount strings("NSAttributedString");
//   EXPECT_THROW(NSAttributedString("x", nullptr), fw::NilObjectException);
//   EXPECT_EQ(strings.Added(), 0);
#include <string_view>

#include "bridge/Messaging.h"
#include "bridge/NSObject.h"

extern "C" signed char GSDebugAllocationActive(signed char active);
extern "C" int GSDebugAllocationCount(Class cls);

namespace Cocoa {

class InstanceCount {
public:
  explicit InstanceCount(std::string_view className) {
    GSDebugAllocationActive(1);
    // Class clusters allocate a concrete subclass: count that one.
    id probe = NSObject::Allocate(className);
    mClass = Cocoa::Send<Class>(probe, "class");
    Cocoa::Send<void>(probe, "release");
    mBefore = GSDebugAllocationCount(mClass);
  }
  InstanceCount(const InstanceCount&) = delete;
  InstanceCount& operator=(const InstanceCount&) = delete;
  ~InstanceCount() { GSDebugAllocationActive(0); }

  // Instances made since the counter was, less those gone.
  int Added() const { return GSDebugAllocationCount(mClass) - mBefore; }

private:
  Class mClass;
  int mBefore;
};

} // namespace Cocoa
