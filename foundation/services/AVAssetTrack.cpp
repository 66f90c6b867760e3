/*
 * Exposes one track of a media asset by forwarding each query to the native object. Wrappers of
 * this type are handed out by AVAsset::Tracks, and Asset leads back from a track to its asset.
 * Lists are converted element by element, single objects are wrapped as borrowed references, and
 * plain values are returned as they come.
 */
#include "foundation/services/AVAssetTrack.h"

#include "foundation/services/AVAsset.h"
#include "foundation/services/AVMetadataItem.h"
#include "foundation/NSArray.h"
#include "foundation/NSString.h"

namespace Cocoa {

std::vector<fw::Ref<NSString>> AVAssetTrack::AvailableMetadataFormats() const {
  return WrapElements<NSString>(Send<id>("availableMetadataFormats"));
}

std::vector<fw::Ref<NSString>> AVAssetTrack::AvailableTrackAssociationTypes() const {
  // An object without this message gives an empty list, so callers cannot tell a missing message
  // from a track that has no association types.
  if (!RespondsToSelector("availableTrackAssociationTypes")) return {};
  return WrapElements<NSString>(Send<id>("availableTrackAssociationTypes"));
}

std::vector<fw::Ref<AVMetadataItem>> AVAssetTrack::CommonMetadata() const {
  return WrapElements<AVMetadataItem>(Send<id>("commonMetadata"));
}

std::vector<fw::Ref<AVMetadataItem>> AVAssetTrack::MetadataForFormat(const fw::Ref<NSString>& format) const {
  return WrapElements<AVMetadataItem>(Send<id>("metadataForFormat:", IdOf(format)));
}

fw::Ref<AVAsset> AVAssetTrack::Asset() const { return WrapBorrowed<AVAsset>(Send<id>("asset")); }

bool AVAssetTrack::Enabled() const { return Send<bool>("enabled"); }

fw::Ref<NSString> AVAssetTrack::ExtendedLanguageTag() const {
  return WrapBorrowed<NSString>(Send<id>("extendedLanguageTag"));
}

fw::Ref<NSString> AVAssetTrack::LanguageCode() const { return WrapBorrowed<NSString>(Send<id>("languageCode")); }

fw::Ref<NSString> AVAssetTrack::MediaType() const { return WrapBorrowed<NSString>(Send<id>("mediaType")); }

double AVAssetTrack::PreferredVolume() const { return Send<double>("preferredVolume"); }

} // namespace Cocoa
