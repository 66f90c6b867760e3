#pragma once
// A key held down on the X server, as a user holds it, through the XTest
// extension: pressed when made, released when it goes. The server has taken
// both before the constructor and the destructor return. Programs that use it
// compile gui/tests/HeldKey.cpp and link X11::Xtst.
//   fw::testing::HeldKey shift("Shift_L");
#include <memory>

namespace fw::testing {

class HeldKey {
public:
  // The key by its X keysym name ("Shift_L", "Alt_R"); throws std::runtime_error
  // without a display, the XTest extension or such a key.
  explicit HeldKey(const char* keysym);
  ~HeldKey();
  HeldKey(const HeldKey&) = delete;
  HeldKey& operator=(const HeldKey&) = delete;

private:
  struct Connection;
  std::unique_ptr<Connection> mConnection;
};

} // namespace fw::testing
