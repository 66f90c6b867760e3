#pragma once
// The system-attribute query (Gestalt) for the version selectors "sys1",
// "sys2" and "sys3". This platform reports the emulated system version:
// 10.10.5 unless the environment variable LOREWRIGHT_SYSTEM_VERSION ("10.14.6",
// "13.4", ...) or a test says otherwise.
#include <cstdint>
#include <string>

namespace native::carbon {

using OSErr = int16_t;
using OSType = uint32_t;

constexpr OSErr noErr = 0;
constexpr OSErr gestaltUndefSelectorErr = -5551;

constexpr OSType FourCharCode(const char (&code)[5]) {
  return OSType(uint8_t(code[0])) << 24 | OSType(uint8_t(code[1])) << 16 |
         OSType(uint8_t(code[2])) << 8 | OSType(uint8_t(code[3]));
}

// Answers major ("sys1"), minor ("sys2") or patch ("sys3"); any other
// selector gives gestaltUndefSelectorErr and leaves `response` alone.
OSErr Gestalt(OSType selector, int32_t* response);

// Test hook: the version to report, as "major.minor[.patch]"; "" returns to
// the environment variable or the default.
void SetEmulatedSystemVersion(std::string version);

} // namespace native::carbon
