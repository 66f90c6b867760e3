/*
 * Digests file contents piece by piece and answers from two separate records, versions and
 * digests, whether a file is already held.
 */
#include "darerezodu/LoadedFiles.h"

#include "darerezodu/FileReads.h"

#include <nettle/sha2.h>

ContentDigest ContentDigest::Of(std::string_view bytes, const std::function<void()>& stopPoint) {
  constexpr size_t kPieceBytes = size_t{4} << 20;
  ContentDigest digest;
  digest.size = bytes.size();
  sha256_ctx context;
  sha256_init(&context);
  // Ten megabytes take three passes, of 4, 4 and 2, as substr cuts the last piece short; empty
  // content takes none and never calls stopPoint.
  for (size_t start = 0; start < bytes.size(); start += kPieceBytes) {
    if (stopPoint) stopPoint();
    const std::string_view piece = bytes.substr(start, kPieceBytes);
    sha256_update(&context, piece.size(), reinterpret_cast<const uint8_t*>(piece.data()));
  }
  sha256_digest(&context, digest.sha256.size(), digest.sha256.data());
  return digest;
}

void LoadedFiles::Add(const fw::FileVersion& version, const std::optional<ContentDigest>& digest, bool namesEntries) {
  // A version already held keeps its first mark, as emplace changes nothing then.
  mVersions.emplace(version, namesEntries);
  if (digest) mDigests.insert(*digest);
}

bool LoadedFiles::Holds(const FileRead& read) const {
  // The version must be set; the digest may be absent.
  return Holds(*read.Version) || (read.Digest && HoldsBytes(*read.Digest));
}

bool LoadedFiles::NamesEntries(const fw::FileVersion& version) const {
  const auto held = mVersions.find(version);
  return held != mVersions.end() && held->second;
}

void LoadedFiles::Merge(LoadedFiles&& other) {
  mVersions.merge(other.mVersions);
  mDigests.merge(other.mDigests);
}
