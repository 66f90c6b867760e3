#pragma once
// Cocoa::AVMetadataItem: one metadata entry of a media asset or track: its
// key, key space and value read as text, number, date, data or picture.
#include <string>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"

namespace fw {
class Picture;
}

namespace Cocoa {

class NSData;
class NSDate;
class NSDictionary;
class NSLocale;
class NSNumber;

class AVMetadataItem : public NSObject {
public:
  using NSObject::NSObject;

  // Texts are "" and objects Nil where the item has none.
  std::string CommonKey() const;
  fw::Ref<NSData> DataValue() const;
  fw::Ref<NSDate> DateValue() const;
  CMTime Duration() const;
  double DurationInSeconds() const;
  fw::Ref<NSDictionary> ExtraAttributes() const;
  // The wrapper the factory chooses for the key's class.
  fw::Ref<NSObject> Key() const;
  std::string KeySpace() const;
  fw::Ref<NSLocale> Locale() const;
  fw::Ref<NSNumber> NumberValue() const;
  // The data decoded as an image, or else as a property list holding the
  // image bytes under "data"; Nil when neither decodes. Never raises.
  fw::Ref<fw::Picture> PictureValue() const;
  std::string StringValue() const;
  CMTime Time() const;
  fw::Ref<NSObject> Value() const;
};

} // namespace Cocoa
