#pragma once
// Cocoa::NSScreen: a display: the main, deepest and every screen, a screen's
// frames, depths, colour space, description and backing scale, and
// rectangles converted between points and backing pixels.
#include <cstdint>
#include <vector>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"

namespace Cocoa {

class NSColorspace;
class NSDictionary;

// A wrapper without an object answers zero rectangles, 0, Nil and empty lists.
class NSScreen : public NSObject {
public:
  using NSObject::NSObject;

  static Class ClassRef();
  // Nil when the native side answers nil.
  static fw::Ref<NSScreen> MainScreen();
  static fw::Ref<NSScreen> DeepestScreen();
  // In native order; empty, never Nil, without screens.
  static std::vector<fw::Ref<NSScreen>> Screens();

  NSRect Frame() const;
  NSRect VisibleFrame() const;
  int64_t Depth() const;
  // The native zero-terminated list, read up to its terminator.
  virtual std::vector<int64_t> SupportedWindowDepths() const;
  fw::Ref<NSColorspace> ColorSpace() const;
  fw::Ref<NSDictionary> DeviceDescription() const;
  double BackingScaleFactor() const;
  virtual NSRect ConvertRectToBacking(const NSRect& rect) const;
  virtual NSRect ConvertRectFromBacking(const NSRect& rect) const;
  // The option bits go to the native side unchanged.
  virtual NSRect BackingAlignedRect(const NSRect& rect, uint64_t options) const;
};

} // namespace Cocoa
