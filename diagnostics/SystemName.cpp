#include "diagnostics/SystemName.h"

#include "bridge/VersionGates.h"

#include <array>
#include <utility>

namespace Helpers {

std::string macOSName() {
  // Newest first: each test holds for its release and every later one.
  static constexpr std::array<std::pair<bool (*)(), const char*>, 13> kReleases{{
      {&Carbon::IsCatalina, "Catalina"},
      {&Carbon::IsMojave, "Mojave"},
      {&Carbon::IsHighSierra, "High Sierra"},
      {&Carbon::IsSierra, "Sierra"},
      {&Carbon::IsElCapitan, "El Capitan"},
      {&Carbon::IsYosemite, "Yosemite"},
      {&Carbon::IsMavericks, "Mavericks"},
      {&Carbon::IsMountainLion, "Mountain Lion"},
      {&Carbon::IsLion, "Lion"},
      {&Carbon::IsSnowLeopard, "Snow Leopard"},
      {&Carbon::IsLeopard, "Leopard"},
      {&Carbon::IsTiger, "Tiger"},
      {&Carbon::IsPanther, "Panther"},
  }};
  for (auto [holds, name] : kReleases)
    if (holds()) return name;
  return "Unknown";
}

} // namespace Helpers
