/*
 * Reads one 32-bit item of a window property through Xlib, giving an empty optional on any failure
 * or mismatch.
 */
#include "shims/XProperties.h"

#include <X11/Xlib.h>

namespace Cocoa::Shims {

std::optional<unsigned long> FirstPropertyItem(void* display, unsigned long window, const char* name,
                                               unsigned long type) {
  auto* server = static_cast<Display*>(display);
  Atom actualType;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::optional<unsigned long> item;
  // Offset and length count 32-bit units. When the property has another type, Xlib still returns
  // Success but with a count of 0.
  if (XGetWindowProperty(server, window, XInternAtom(server, name, False), 0, 1, False, type, &actualType, &format,
                         &count, &after, &data) == Success &&
      data && format == 32 && count == 1)
    // Xlib hands 32-bit items over as longs, sign-extended: 0xFFFFFFFF comes as -1.
    item = *reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFF;
  if (data) XFree(data);
  return item;
}

} // namespace Cocoa::Shims
