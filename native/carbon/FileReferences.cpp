/*
 * Turns paths into fixed-size records and back through one process-wide table. Writing a record
 * finds the path or appends it, then stores a tag and its index; reading checks both before
 * copying the path out. Both directions take the table's mutex.
 */
#include "native/carbon/FileReferences.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace native::carbon {

namespace {

constexpr char Tag[8] = {'L', 'W', 'P', 'A', 'T', 'H', '0', '1'};

struct PathTable {
  std::mutex mutex;
  std::vector<std::string> paths;
  // The transparent comparison lets find take a string_view without building a string.
  std::map<std::string, uint32_t, std::less<>> indexes;
};

// Never destroyed: records may be read while the process exits.
PathTable& Table() {
  static PathTable* table = new PathTable;
  return *table;
}

} // namespace

void MakePathFSRef(std::string_view path, void* record) {
  PathTable& table = Table();
  uint32_t index = 0;
  {
    std::lock_guard lock(table.mutex);
    auto found = table.indexes.find(path);
    if (found == table.indexes.end()) {
      // The size before the append is the new index: 0 for the first path, 1 for the second.
      found = table.indexes.emplace(std::string(path), uint32_t(table.paths.size())).first;
      table.paths.emplace_back(path);
    }
    index = found->second;
  }
  auto* bytes = static_cast<unsigned char*>(record);
  std::memset(bytes, 0, FSRefRecordSize);
  std::memcpy(bytes, Tag, sizeof Tag);
  std::memcpy(bytes + sizeof Tag, &index, sizeof index);
}

std::optional<std::string> PathOfFSRef(const void* record) {
  const auto* bytes = static_cast<const unsigned char*>(record);
  if (!bytes || std::memcmp(bytes, Tag, sizeof Tag) != 0) return std::nullopt;
  uint32_t index = 0;
  std::memcpy(&index, bytes + sizeof Tag, sizeof index);
  PathTable& table = Table();
  // Held until the result is copied, since an append by another thread may move the strings.
  std::lock_guard lock(table.mutex);
  if (index >= table.paths.size()) return std::nullopt;
  return table.paths[index];
}

} // namespace native::carbon

char* LWCopyPathOfFSRef(const void* record) {
  auto path = native::carbon::PathOfFSRef(record);
  return path ? strdup(path->c_str()) : nullptr;
}
