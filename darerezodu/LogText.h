#pragma once
// What the user's log writes of file names and counts.
#include "framework/FolderItem.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace LogText {

// The name or path with every character that would break or steer a line
// shown visibly instead: C0 controls and DEL as their control pictures (a
// line feed as "␤"), the C1 controls and the line and paragraph separators
// as "\u0085", "\u2028", "\u2029". A name holding a line end thus cannot
// make the log show a line of its own making. Anything else is kept.
std::string Shown(std::string_view name);

// The file's path told relative to `base` (whole when `base` is empty; its
// name when it is `base`), shown as Shown shows names.
std::string ShownPath(const fw::FolderItem& file, const std::filesystem::path& base);

// A count with its digits in groups of three: "6,738".
std::string Grouped(size_t number);

} // namespace LogText
