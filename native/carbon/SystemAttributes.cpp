/*
 * Answers version queries by matching the selector to an index into a three-part version. Each
 * recognised query works the version out afresh, from the injected text, then the environment
 * variable, then the default, so a change shows at the next call.
 */
#include "native/carbon/SystemAttributes.h"

#include <array>
#include <cstdlib>
#include <sstream>

namespace native::carbon {

namespace {

using Version = std::array<int32_t, 3>;
constexpr Version DefaultVersion{10, 10, 5};

std::string& InjectedVersion() {
  static std::string version;
  return version;
}

// "major.minor[.patch]" with a major of at least 1; anything else is refused.
bool ParseVersion(const std::string& text, Version& version) {
  Version parsed{0, 0, 0};
  std::istringstream in(text);
  char dot = 0;
  int parts = 0;
  while (parts < 3 && in >> parsed[parts]) {
    ++parts;
    if (!(in >> dot)) break;
    if (dot != '.') return false;
  }
  if (parts < 2 || !in.eof() || parsed[0] < 1 || parsed[1] < 0 || parsed[2] < 0) return false;
  version = parsed;
  return true;
}

Version EmulatedVersion() {
  Version version = DefaultVersion;
  // Malformed injected text falls through to the environment; ParseVersion writes its result only
  // on success.
  if (!InjectedVersion().empty() && ParseVersion(InjectedVersion(), version)) return version;
  if (const char* text = std::getenv("LOREWRIGHT_SYSTEM_VERSION"); text && ParseVersion(text, version))
    return version;
  return DefaultVersion;
}

} // namespace

OSErr Gestalt(OSType selector, int32_t* response) {
  static constexpr std::array<OSType, 3> selectors{FourCharCode("sys1"), FourCharCode("sys2"),
                                                   FourCharCode("sys3")};
  for (size_t index = 0; index < selectors.size(); ++index) {
    if (selector == selectors[index]) {
      // A null response still gets noErr.
      if (response) *response = EmulatedVersion()[index];
      return noErr;
    }
  }
  return gestaltUndefSelectorErr;
}

void SetEmulatedSystemVersion(std::string version) { InjectedVersion() = std::move(version); }

} // namespace native::carbon
