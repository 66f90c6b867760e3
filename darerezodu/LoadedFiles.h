#pragma once
#include "framework/OpenedFile.h"

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>

struct FileRead;

// What a file's bytes are known by: their length and their SHA-256, which
// no file can be made to share with another. (A hash seeded alike in every
// process, as the standard library's is, can: a file written to match
// another's would pass for it.)
struct ContentDigest {
  uint64_t size = 0;
  std::array<unsigned char, 32> sha256{};

  // `stopPoint`, when given, is called before each few megabytes are
  // digested: what it throws ends the digest there.
  static ContentDigest Of(std::string_view bytes, const std::function<void()>& stopPoint = {});
  auto operator<=>(const ContentDigest&) const = default;
};

// How a model holds a file's content: not at all, the file itself as it
// is, or only its bytes, which another file brought.
enum class ContentHeld { None, TheFile, ItsBytes };

// The files whose content a model holds: by version, the quick look that
// spares reading a file unchanged since, and by the digest of their bytes,
// so that a file new by its version (copied over, written again, touched)
// that holds the bytes of one held is taken for it. A file that names
// entries is marked: asked for again as a collection, it is read again so
// that its entries are tried.
class LoadedFiles {
public:
  void Add(const fw::FileVersion& version, const std::optional<ContentDigest>& digest, bool namesEntries);
  bool Holds(const fw::FileVersion& version) const { return mVersions.contains(version); }
  bool HoldsBytes(const ContentDigest& digest) const { return mDigests.contains(digest); }
  // The file's version, or its bytes when they were read.
  bool Holds(const FileRead& read) const;
  // False for a file not held.
  bool NamesEntries(const fw::FileVersion& version) const;
  // Takes the records of `other`: takes no memory.
  void Merge(LoadedFiles&& other);

private:
  std::map<fw::FileVersion, bool> mVersions; // whether the file names entries
  std::set<ContentDigest> mDigests;
};
