/*
 * Turns a text list search's position into yes or no.
 */
#include "darerezodu/ArrayExtensions.h"

#include "framework/Text.h"

namespace ArrayExtensions {

bool Contains(const std::vector<std::string>& list, std::string_view value) {
  // Position 0 is a match too.
  return fw::IndexOf(list, value) >= 0;
}

} // namespace ArrayExtensions
