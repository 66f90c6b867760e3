#pragma once
// Cocoa::AVAsset: a media asset opened from a URL (our stand-in on
// libavformat): its tracks, metadata, creation date, duration, lyrics, and
// preferred rate and volume.
#include <vector>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"

namespace Cocoa {

class AVAssetTrack;
class AVMetadataItem;
class NSString;
class NSURL;

class AVAsset : public NSObject {
public:
  using NSObject::NSObject;
  // Nil when the native side answers nil (no such class at the first call,
  // a URL that does not open); a Nil URL sends nil.
  static fw::Ref<AVAsset> AssetWithURL(const fw::Ref<NSURL>& url);

  // Never Nil: empty for a nil answer.
  virtual std::vector<fw::Ref<NSString>> AvailableMetadataFormats() const;
  virtual std::vector<fw::Ref<AVMetadataItem>> CommonMetadata() const;
  // A Nil format sends nil.
  virtual std::vector<fw::Ref<AVMetadataItem>> MetadataForFormat(const fw::Ref<NSString>& format) const;
  virtual std::vector<fw::Ref<AVAssetTrack>> Tracks() const;

  // Nil when the object does not answer "creationDate".
  fw::Ref<AVMetadataItem> CreationDate() const;
  // All zeros for a wrapper without an object.
  CMTime Duration() const;
  double DurationInSeconds() const;
  bool HasProtectedContent() const;
  fw::Ref<NSString> Lyrics() const;
  double PreferredRate() const;
  double PreferredVolume() const;

private:
  static Class ClassRef();
};

} // namespace Cocoa
