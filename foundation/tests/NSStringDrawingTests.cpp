#include <dlfcn.h>
#include <gtest/gtest.h>

#include "bridge/testing/PooledTest.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "foundation/NSStringDrawing.h"

namespace Cocoa {
namespace {

// String drawing needs the application object, and so an X display.
class NSStringDrawingTest : public PooledTest {
protected:
  static void SetUpTestSuite() { Cocoa::Send<id>(NSClassFromString("NSApplication"), "sharedApplication"); }
  static fw::Ref<NSDictionary> FontOfSize(double size) {
    id font = Cocoa::Send<id>(NSClassFromString("NSFont"), "systemFontOfSize:", size);
    id key = *static_cast<id*>(dlsym(RTLD_DEFAULT, "NSFontAttributeName"));
    return NSDictionary::CreateFromObject(key, font);
  }
};

TEST_F(NSStringDrawingTest, MeasuringWithAndWithoutAttributes) {
  NSString text("abc");
  NSSize plain = BoundingSize(text, nullptr);
  EXPECT_GT(plain.width, 0);
  EXPECT_GT(plain.height, 0);
  NSSize large = BoundingSize(text, FontOfSize(48));
  EXPECT_GT(large.width, plain.width);
  EXPECT_GT(large.height, plain.height);
  NSRect bounds = BoundingRect(text, NSSize{1000, 1000}, 0, FontOfSize(48));
  EXPECT_GT(bounds.size.width, plain.width);
}

TEST_F(NSStringDrawingTest, DrawingIntoAnImage) {
  id image = Cocoa::Send<id>(NSObject::Allocate("NSImage"), "initWithSize:", NSSize{100, 40});
  Cocoa::Send<void>(image, "lockFocus");
  NSString text("abc");
  Draw(text, NSPoint{2, 2}, nullptr);
  Draw(text, NSRect{{0, 0}, {100, 40}}, FontOfSize(12));
  Draw(text, NSRect{{0, 0}, {100, 40}}, 1, nullptr);
  Cocoa::Send<void>(image, "unlockFocus");
  Cocoa::Send<void>(image, "release");
}

} // namespace
} // namespace Cocoa
