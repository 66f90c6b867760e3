#pragma once
// What a view shows on the screen, read back pixel for pixel after its window
// is displayed: a picture of the view's size, counted from its top-left.
#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "framework/Color.h"
#include "gui/Picture.h"

#include <cmath>

namespace fw::testing {

inline Ref<Picture> ShownPicture(id view) {
  const auto bounds = Cocoa::Send<Cocoa::NSRect>(view, "bounds");
  Cocoa::Send<void>(Cocoa::Send<id>(view, "window"), "display");
  Cocoa::Send<void>(view, "lockFocus");
  id bitmap = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSBitmapImageRep"), "initWithFocusedViewRect:", bounds);
  Cocoa::Send<void>(view, "unlockFocus");
  Cocoa::Send<id>(bitmap, "autorelease");
  const auto width = Cocoa::Send<int64_t>(bitmap, "pixelsWide"), height = Cocoa::Send<int64_t>(bitmap, "pixelsHigh");
  auto picture = New<Picture>(width, height);
  const auto channel = [](id colour, const char* component) {
    return std::lround(Cocoa::Send<double>(colour, component) * 255);
  };
  for (int64_t y = 0; y < height; ++y)
    for (int64_t x = 0; x < width; ++x) {
      id colour = Cocoa::Send<id>(Cocoa::Send<id>(bitmap, "colorAtX:y:", long(x), long(y)),
                                  "colorUsingColorSpaceName:", std::string("NSDeviceRGBColorSpace"));
      picture->SetPixel(x, y, Color::RGB(channel(colour, "redComponent"), channel(colour, "greenComponent"),
                                         channel(colour, "blueComponent")));
    }
  return picture;
}

} // namespace fw::testing
