#pragma once
// The release name of the (emulated) system version, for the error report's
// system information.
#include <string>

namespace Helpers {

// "Catalina" from 10.15 on (11 and later included), down to "Panther" for
// 10.3; "Unknown" below that.
std::string macOSName();

} // namespace Helpers
