/*
 * Reads the displays the kit knows and converts rectangles between points and backing pixels. The
 * class methods wrap the screens, and the instance methods ask the native screen anew on each
 * call, so frames and scale follow a changed display setup.
 */
#include "appkit/NSScreen.h"

#include "appkit/NSColorspace.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"

namespace Cocoa {

Class NSScreen::ClassRef() { return CachedClass<"NSScreen">(); }

fw::Ref<NSScreen> NSScreen::MainScreen() { return WrapBorrowed<NSScreen>(Cocoa::Send<id>(ClassRef(), "mainScreen")); }
fw::Ref<NSScreen> NSScreen::DeepestScreen() {
  return WrapBorrowed<NSScreen>(Cocoa::Send<id>(ClassRef(), "deepestScreen"));
}
std::vector<fw::Ref<NSScreen>> NSScreen::Screens() {
  return WrapElements<NSScreen>(Cocoa::Send<id>(ClassRef(), "screens"));
}

NSRect NSScreen::Frame() const { return Send<NSRect>("frame"); }
NSRect NSScreen::VisibleFrame() const { return Send<NSRect>("visibleFrame"); }
// The native depth is a 32-bit value: it is read at that width and then widened.
int64_t NSScreen::Depth() const { return Send<int32_t>("depth"); }

std::vector<int64_t> NSScreen::SupportedWindowDepths() const {
  std::vector<int64_t> depths;
  // The array stays the native side's: its values are copied out and it is not freed here. A null
  // list gives no depths, and a list of 8, 24, 0 gives {8, 24}, the zero being left out.
  const auto* list = Send<const int32_t*>("supportedWindowDepths");
  for (; list && *list != 0; ++list) depths.push_back(*list);
  return depths;
}

fw::Ref<NSColorspace> NSScreen::ColorSpace() const { return WrapBorrowed<NSColorspace>(Send<id>("colorSpace")); }
fw::Ref<NSDictionary> NSScreen::DeviceDescription() const {
  return WrapBorrowed<NSDictionary>(Send<id>("deviceDescription"));
}
double NSScreen::BackingScaleFactor() const { return Send<double>("backingScaleFactor"); }

NSRect NSScreen::ConvertRectToBacking(const NSRect& rect) const { return Send<NSRect>("convertRectToBacking:", rect); }
NSRect NSScreen::ConvertRectFromBacking(const NSRect& rect) const {
  return Send<NSRect>("convertRectFromBacking:", rect);
}
NSRect NSScreen::BackingAlignedRect(const NSRect& rect, uint64_t options) const {
  return Send<NSRect>("backingAlignedRect:options:", rect, options);
}

} // namespace Cocoa
