#pragma once
// Searches in text lists.
#include <string>
#include <string_view>
#include <vector>

namespace ArrayExtensions {

// Whether the list holds the value, ignoring letter case.
bool Contains(const std::vector<std::string>& list, std::string_view value);

} // namespace ArrayExtensions
