#pragma once
#include "framework/OpenedFile.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>

struct FileRead;

// The files whose content a model holds: by version, the quick look that
// spares reading a file unchanged since, and by a digest of their bytes, so
// that a file new by its version (copied over, written again, touched)
// that holds the bytes of one held is taken for it. A file that names
// entries is marked: asked for again as a collection, it is read again so
// that its entries are tried.
class LoadedFiles {
public:
  void Add(const fw::FileVersion& version, std::optional<uint64_t> digest, bool namesEntries);
  bool Holds(const fw::FileVersion& version) const { return mVersions.contains(version); }
  // The file's version, or its bytes when they were read.
  bool Holds(const FileRead& read) const;
  // False for a file not held.
  bool NamesEntries(const fw::FileVersion& version) const;
  // Takes the records of `other`: takes no memory.
  void Merge(LoadedFiles&& other);

private:
  std::map<fw::FileVersion, bool> mVersions; // whether the file names entries
  std::set<uint64_t> mDigests;
};
