#pragma once
// The folder GNUstep keeps this account's defaults in, when that is the run's
// own (scripts/isolated-env names it in the file GNUSTEP_CONFIG_FILE points
// at); "" otherwise. GNUstep takes the folder from the account's home, not
// from $HOME, so a test binary started by hand would write into the
// account's real preferences: a test that writes defaults skips before it
// touches anything unless this answers a folder.
//   if (Cocoa::IsolatedDefaultsFolder().empty()) GTEST_SKIP() << Cocoa::kNotIsolated;
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bridge/AutoreleasePool.h"
#include "bridge/NativeString.h"

extern "C" id NSUserName(void);
extern "C" id GSDefaultsRootForUser(id userName);

namespace Cocoa {

inline constexpr const char* kNotIsolated = "GNUstep's defaults are not the run's own: run it through scripts/test";

// The folder the run's GNUstep configuration names for the defaults; ""
// where it names none. Read from the file alone: nothing of GNUstep runs.
inline std::string ConfiguredDefaultsFolder() {
  const char* config = std::getenv("GNUSTEP_CONFIG_FILE");
  if (config == nullptr) return {};
  std::ifstream file(config);
  const std::string prefix = "GNUSTEP_USER_DEFAULTS_DIR=";
  std::string configured;
  for (std::string line; std::getline(file, line);)
    if (line.starts_with(prefix)) configured = line.substr(prefix.size());
  return configured;
}

inline std::string IsolatedDefaultsFolder() {
  const std::string configured = ConfiguredDefaultsFolder();
  if (configured.empty()) return {};
  AutoreleasePool pool;
  const std::string used = StringFromNative(GSDefaultsRootForUser(NSUserName()));
  std::error_code error;
  const bool same = !used.empty() && std::filesystem::equivalent(used, configured, error);
  return same ? configured : std::string();
}

} // namespace Cocoa
