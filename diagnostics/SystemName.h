#pragma once
// The system the program runs on, named for the error report's system
// information: the distribution as its os-release file names it, and the
// kernel.
#include <string>
#include <string_view>
#include <vector>

namespace Helpers {

// The PRETTY_NAME of the first of `files` that names one ("Debian GNU/Linux
// 12 (bookworm)"); "Linux" when none does.
std::string DistributionName(const std::vector<std::string>& files = {"/etc/os-release", "/usr/lib/os-release"});
// The PRETTY_NAME an os-release text assigns (the last assignment wins),
// without its quotes and escapes; empty when it assigns none.
std::string PrettyName(std::string_view osRelease);
// The kernel's name, release and machine: "Linux 6.1.0-18-amd64 (x86_64)".
std::string KernelName();

} // namespace Helpers
