/*
 * Names the running system from two sources: os-release files for the distribution and uname for
 * the kernel. DistributionName tries its paths in order and lets PrettyName extract the name from
 * each text, going on while that is empty. Both it and KernelName fall back to "Linux", so neither
 * returns an empty text.
 */
#include "diagnostics/SystemName.h"

#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "framework/Text.h"

#include <sys/utsname.h>

namespace Helpers {

std::string DistributionName(const std::vector<std::string>& files) {
  for (const std::string& path : files) {
    const fw::FolderItem file(path);
    if (!file.Exists()) continue;
    try {
      if (std::string name = PrettyName(file.ReadAllText()); !name.empty()) return name;
    } catch (const fw::IOException&) {
      // An unreadable file names nothing; the next may.
    }
  }
  return "Linux";
}

std::string PrettyName(std::string_view osRelease) {
  constexpr std::string_view kKey = "PRETTY_NAME=";
  std::string name;
  for (const std::string& line : fw::Split(osRelease, "\n", fw::Case::Sensitive)) {
    const std::string assignment = fw::Trim(line);
    if (!assignment.starts_with(kKey)) continue;
    std::string value = assignment.substr(kKey.size());
    const char quote = value.empty() ? '\0' : value.front();
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if ((quote == '"' || quote == '\'') && value.size() >= 2 && value.back() == quote) {
      value = value.substr(1, value.size() - 2);
      // Within double quotes a backslash keeps the character after it.
      if (quote == '"') {
        std::string plain;
        // A backslash at the very end has nothing to escape and is kept.
        for (size_t at = 0; at < value.size(); ++at)
          plain += value[at] == '\\' && at + 1 < value.size() ? value[++at] : value[at];
        value = plain;
      }
    }
    // A later assignment replaces this one, even with an empty value.
    name = value;
  }
  return name;
}

std::string KernelName() {
  utsname system{};
  if (::uname(&system) != 0) return "Linux";
  return std::string(system.sysname) + " " + system.release + " (" + system.machine + ")";
}

} // namespace Helpers
