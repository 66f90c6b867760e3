#pragma once
// Cocoa::AVAssetTrack: one track of a media asset: its asset, media type,
// languages, metadata and preferred volume.
#include <vector>

#include "bridge/NSObject.h"

namespace Cocoa {

class AVAsset;
class AVMetadataItem;
class NSString;

class AVAssetTrack : public NSObject {
public:
  using NSObject::NSObject;

  // Never Nil: empty for a nil answer.
  virtual std::vector<fw::Ref<NSString>> AvailableMetadataFormats() const;
  // Empty when the object does not answer the message.
  virtual std::vector<fw::Ref<NSString>> AvailableTrackAssociationTypes() const;
  virtual std::vector<fw::Ref<AVMetadataItem>> CommonMetadata() const;
  // A Nil format sends nil.
  virtual std::vector<fw::Ref<AVMetadataItem>> MetadataForFormat(const fw::Ref<NSString>& format) const;

  fw::Ref<AVAsset> Asset() const;
  bool Enabled() const;
  fw::Ref<NSString> ExtendedLanguageTag() const;
  fw::Ref<NSString> LanguageCode() const;
  fw::Ref<NSString> MediaType() const;
  double PreferredVolume() const;
};

} // namespace Cocoa
