#pragma once
// The frameworks whose functions the wrappers resolve by name at every call
// (a missing one raises fw::FunctionNotFoundException naming both).
#include <string_view>

#include "bridge/SoftFunctions.h"

namespace CoreFoundation {

inline constexpr std::string_view kCoreFoundationFramework = "CoreFoundation.framework";
inline constexpr std::string_view kCarbonFramework = "Carbon.framework";

} // namespace CoreFoundation
