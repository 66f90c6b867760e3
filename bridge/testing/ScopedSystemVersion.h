#pragma once
// Emulates another system version for the version gates while it lives, and
// goes back to the default emulated version afterwards.
//   ScopedSystemVersion leopard("10.5");
#include <string>

#include "bridge/VersionGates.h"
#include "native/carbon/SystemAttributes.h"

namespace Cocoa {

class ScopedSystemVersion {
public:
  explicit ScopedSystemVersion(const std::string& version) { Emulate(version); }
  ScopedSystemVersion(const ScopedSystemVersion&) = delete;
  ScopedSystemVersion& operator=(const ScopedSystemVersion&) = delete;
  ~ScopedSystemVersion() { Emulate(""); }

private:
  static void Emulate(const std::string& version) {
    native::carbon::SetEmulatedSystemVersion(version);
    Carbon::ForgetSystemVersion();
  }
};

} // namespace Cocoa
