// A program that registers no wrappers: what the wrappers rely on of the
// platform shims is in place from their first message on, whatever the
// caller did first. (Other binaries' fixtures register the wrappers.)
#include <gtest/gtest.h>

#include <algorithm>

#include "appkit/NSApplication.h"
#include "appkit/NSView.h"
#include "appkit/NSWindow.h"
#include "bridge/testing/PooledTest.h"
#include "foundation/NSURL.h"
#include "framework/FolderItem.h"

namespace Cocoa {
namespace {

using FirstSendTest = PooledTest;

TEST_F(FirstSendTest, WindowsViewsAndTheApplicationAnswerWithoutARegistration) {
  ASSERT_TRUE(IsValid(NSApplication::App()));
  auto window = fw::New<NSWindow>(NSRect{{50, 50}, {200, 120}}, 0x1 | 0x2 | 0x8, NSWindow::NSBackingStoreType::Buffered,
                                  false);
  EXPECT_EQ(window->ConvertRectToBacking({{1.5, 2}, {3, 4}}), (NSRect{{1.5, 2}, {3, 4}}));
  EXPECT_EQ(window->BackingAlignedRect({{1.25, 2.5}, {3.5, 4.25}}, 0xF00), (NSRect{{1, 2}, {4, 5}}));
  auto view = fw::New<NSView>(NSRect{{10.25, 20}, {30, 30}});
  window->ContentView()->AddSubview(view);
  EXPECT_EQ(view->ConvertPointFromBacking({3, 4}), (NSPoint{-7.25, -16}));
  window->SetRepresentedURL(fw::New<NSURL>(fw::FolderItem::FromNativePath("/tmp/spells.xml")));
  ASSERT_TRUE(window->RepresentedURL());
  EXPECT_EQ(window->RepresentedURL()->Path(), "/tmp/spells.xml");
  window->OrderFront();
  const std::vector<int64_t> numbers = NSWindow::WindowNumbers(0);
  EXPECT_EQ(std::count(numbers.begin(), numbers.end(), window->WindowNumber()), 1);
  window->OrderOut();
}

} // namespace
} // namespace Cocoa
