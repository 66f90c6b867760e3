/*
 * Adds the close request to a window's protocols by reading the list, appending to it and writing
 * it back whole, because setting the property replaces whatever it held.
 */
#include "shims/CloseRequests.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace Cocoa::Shims {

void TakeCloseRequests(void* display, unsigned long window) {
  auto* server = static_cast<Display*>(display);
  const Atom close = XInternAtom(server, "WM_DELETE_WINDOW", False);
  Atom* listed = nullptr;
  int count = 0;
  std::vector<Atom> protocols;
  if (XGetWMProtocols(server, window, &listed, &count)) {
    protocols.assign(listed, listed + count);
    XFree(listed);
  }
  // Already listed: the property stays untouched, so repeated calls add no duplicate.
  for (const Atom protocol : protocols)
    if (protocol == close) return;
  protocols.push_back(close);
  XSetWMProtocols(server, window, protocols.data(), int(protocols.size()));
  XFlush(server);
}

} // namespace Cocoa::Shims
