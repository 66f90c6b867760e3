// Without the application object there is no back end and no current
// context to draw into.
#include <gtest/gtest.h>

#include <cstdlib>

#include "appkit/tests/DrawingEntries.h"
#include "appkit/tests/ImageTestSupport.h"
#include "bridge/NativeException.h"

namespace Cocoa {
namespace {

using DrawingWithoutApplicationTest = ImageTest;

// Each drawing member raises, a second time too, where GNUstep read through
// a null pointer. Each runs in a fresh copy of this program, which gtest
// starts for it alone: no application object is made there.
TEST_F(DrawingWithoutApplicationTest, EveryDrawingMemberRaises) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const auto& entry : DrawingEntries::All()) {
    SCOPED_TRACE(entry.name);
    EXPECT_EXIT(
        {
          for (int round = 0; round < 2; ++round) EXPECT_THROW(entry.draw(), NativeException);
          std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

} // namespace
} // namespace Cocoa
