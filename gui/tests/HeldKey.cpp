/*
 * Presses a key through XTest on an X connection of its own and releases it in the destructor;
 * both go through Send, which waits for the server.
 */
#include "gui/tests/HeldKey.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>
#include <string>

namespace fw::testing {

// A connection of its own: the application's stays the application's.
struct HeldKey::Connection {
  Display* display = nullptr;
  unsigned code = 0;

  void Send(bool down) const {
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    // Flushes the request and waits until the server has processed it, so a caller may query the
    // key at once.
    XSync(display, False);
  }
};

HeldKey::HeldKey(const char* keysym) : mConnection(std::make_unique<Connection>()) {
  Connection& connection = *mConnection;
  connection.display = XOpenDisplay(nullptr);
  if (!connection.display) throw std::runtime_error("No X display to press keys on");
  int event = 0, error = 0, major = 0, minor = 0;
  const KeySym symbol = XStringToKeysym(keysym);
  if (symbol != NoSymbol) connection.code = XKeysymToKeycode(connection.display, symbol);
  if (!XTestQueryExtension(connection.display, &event, &error, &major, &minor) || connection.code == 0) {
    // A constructor that throws gets no destructor call, so the connection is closed here.
    XCloseDisplay(connection.display);
    throw std::runtime_error(std::string("Cannot press ") + keysym + " through XTest");
  }
  connection.Send(true);
}

HeldKey::~HeldKey() {
  mConnection->Send(false);
  XCloseDisplay(mConnection->display);
}

} // namespace fw::testing
