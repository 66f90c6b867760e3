/*
 * Reads a media asset by sending messages to its native object and wrapping the answers.
 * AssetWithURL is the way in: it goes through ClassRef, which registers the service classes before
 * the class is looked up. Tracks and metadata items come back as wrappers of their own, on which
 * the caller continues.
 */
#include "foundation/services/AVAsset.h"

#include "foundation/services/AVAssetTrack.h"
#include "foundation/services/AVMetadataItem.h"
#include "foundation/NSArray.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"
#include "foundation/services/ServiceWrappers.h"

namespace Cocoa {

Class AVAsset::ClassRef() {
  // Must come before the lookup, since registration is what sets up the native media classes.
  RegisterServiceWrappers();
  return CachedClass<"AVAsset">();
}

fw::Ref<AVAsset> AVAsset::AssetWithURL(const fw::Ref<NSURL>& url) {
  // The native method returns an object the caller does not own, hence the borrowed wrap.
  return WrapBorrowed<AVAsset>(Cocoa::Send<id>(ClassRef(), "assetWithURL:", IdOf(url)));
}

std::vector<fw::Ref<NSString>> AVAsset::AvailableMetadataFormats() const {
  return WrapElements<NSString>(Send<id>("availableMetadataFormats"));
}

std::vector<fw::Ref<AVMetadataItem>> AVAsset::CommonMetadata() const {
  return WrapElements<AVMetadataItem>(Send<id>("commonMetadata"));
}

std::vector<fw::Ref<AVMetadataItem>> AVAsset::MetadataForFormat(const fw::Ref<NSString>& format) const {
  return WrapElements<AVMetadataItem>(Send<id>("metadataForFormat:", IdOf(format)));
}

std::vector<fw::Ref<AVAssetTrack>> AVAsset::Tracks() const { return WrapElements<AVAssetTrack>(Send<id>("tracks")); }

fw::Ref<AVMetadataItem> AVAsset::CreationDate() const {
  // Asked first because sending a message the object does not implement would raise an Objective-C
  // exception.
  if (!RespondsToSelector("creationDate")) return nullptr;
  return WrapBorrowed<AVMetadataItem>(Send<id>("creationDate"));
}

CMTime AVAsset::Duration() const { return Send<CMTime>("duration"); }

// Derived from Duration on each call, so the two answers share one source.
double AVAsset::DurationInSeconds() const { return Cocoa::CMTimeGetSeconds(Duration()); }

bool AVAsset::HasProtectedContent() const { return Send<bool>("hasProtectedContent"); }

fw::Ref<NSString> AVAsset::Lyrics() const { return WrapBorrowed<NSString>(Send<id>("lyrics")); }

double AVAsset::PreferredRate() const { return Send<double>("preferredRate"); }

double AVAsset::PreferredVolume() const { return Send<double>("preferredVolume"); }

} // namespace Cocoa
