#include "darerezodu/LoadedFiles.h"

#include "darerezodu/FileReads.h"

void LoadedFiles::Add(const fw::FileVersion& version, std::optional<uint64_t> digest, bool namesEntries) {
  mVersions.emplace(version, namesEntries);
  if (digest) mDigests.insert(*digest);
}

bool LoadedFiles::Holds(const FileRead& read) const {
  return Holds(*read.Version) || (read.Digest && mDigests.contains(*read.Digest));
}

bool LoadedFiles::NamesEntries(const fw::FileVersion& version) const {
  const auto held = mVersions.find(version);
  return held != mVersions.end() && held->second;
}

void LoadedFiles::Merge(LoadedFiles&& other) {
  mVersions.merge(other.mVersions);
  mDigests.merge(other.mDigests);
}
