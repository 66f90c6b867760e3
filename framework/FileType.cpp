#include "framework/FileType.h"

#include <algorithm>
#include <cctype>

namespace fw {

bool FileType::Matches(const std::string& fileName) const {
  const auto lower = [](unsigned char c) { return std::tolower(c); };
  return std::any_of(mExtensions.begin(), mExtensions.end(), [&](const std::string& extension) {
    return !extension.empty() && fileName.size() >= extension.size() &&
           std::equal(extension.begin(), extension.end(), fileName.end() - static_cast<std::ptrdiff_t>(extension.size()),
                      [&](char a, char b) { return lower(a) == lower(b); });
  });
}

} // namespace fw
