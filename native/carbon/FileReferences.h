#pragma once
// FSRef records that name a POSIX path. A record is 80 opaque bytes, too few
// for every path, so it carries a tag and the index of the path in a
// process-wide table; the table only grows, and one path keeps one index.
// The library is shared, so that the C layers read the same table.
#ifdef __cplusplus
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace native::carbon {

constexpr size_t FSRefRecordSize = 80;

// Fills the 80-byte record so that it names the path.
void MakePathFSRef(std::string_view path, void* record);

// The path a record made by MakePathFSRef names; nothing for any other record.
std::optional<std::string> PathOfFSRef(const void* record);

} // namespace native::carbon

extern "C" {
#endif

// For the C layers: the path a record names as a malloc'd string the caller
// frees; NULL for any other record.
char* LWCopyPathOfFSRef(const void* record);

#ifdef __cplusplus
}
#endif
