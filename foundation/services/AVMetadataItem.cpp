/*
 * Reads one metadata entry, sending a native message for each view of its value: text, number,
 * date, data or untyped object. PictureValue does more work, as artwork may be stored either as
 * plain image bytes or inside a property list. It tries the two forms in that order and turns
 * every failure into Nil.
 */
#include "foundation/services/AVMetadataItem.h"

#include "bridge/WrapperRegistry.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFString.h"
#include "foundation/NSData.h"
#include "foundation/NSDate.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSLocale.h"
#include "foundation/NSNumber.h"
#include "framework/MemoryBlock.h"
#include "gui/Picture.h"

namespace Cocoa {

namespace {

// The bytes of a property-list entry: data as it is, anything else as its text.
std::string EntryBytes(const fw::Variant& entry) {
  // The object is asked for when the entry holds one, and it must be a MemoryBlock to be taken as
  // raw bytes. The length is passed explicitly, so zero bytes inside an image do not cut the
  // string short.
  if (auto bytes = entry.VarType() == fw::Variant::TypeObject ? entry.ObjectValue<fw::MemoryBlock>() : nullptr)
    return std::string(reinterpret_cast<const char*>(bytes->Data()), size_t(bytes->Size()));
  return entry.StringValue();
}

fw::Ref<fw::Picture> DecodePicture(const std::string& bytes) {
  // Data without any bytes is no picture, and the decoder is not called for it.
  if (bytes.empty()) return nullptr;
  return fw::Picture::FromData(fw::MemoryBlock(bytes));
}

} // namespace

std::string AVMetadataItem::CommonKey() const { return Send<std::string>("commonKey"); }

fw::Ref<NSData> AVMetadataItem::DataValue() const { return WrapBorrowed<NSData>(Send<id>("dataValue")); }

fw::Ref<NSDate> AVMetadataItem::DateValue() const { return WrapBorrowed<NSDate>(Send<id>("dateValue")); }

CMTime AVMetadataItem::Duration() const { return Send<CMTime>("duration"); }

double AVMetadataItem::DurationInSeconds() const { return Cocoa::CMTimeGetSeconds(Duration()); }

fw::Ref<NSDictionary> AVMetadataItem::ExtraAttributes() const {
  return WrapBorrowed<NSDictionary>(Send<id>("extraAttributes"));
}

// The key's class is not fixed, so the bridge picks the wrapper type from the object instead of a
// type named here.
fw::Ref<NSObject> AVMetadataItem::Key() const { return NSObjectFromNSPtr(Send<id>("key"), false, false); }

std::string AVMetadataItem::KeySpace() const { return Send<std::string>("keySpace"); }

fw::Ref<NSLocale> AVMetadataItem::Locale() const { return WrapBorrowed<NSLocale>(Send<id>("locale")); }

fw::Ref<NSNumber> AVMetadataItem::NumberValue() const { return WrapBorrowed<NSNumber>(Send<id>("numberValue")); }

fw::Ref<fw::Picture> AVMetadataItem::PictureValue() const {
  try {
    auto data = DataValue();
    // Covers both a Nil wrapper and one without an object, before its bytes are read.
    if (!IsValid(data)) return nullptr;
    const std::string bytes = data->StringValue();
    // The direct decoding goes first; the same bytes are parsed as a property list when it yields
    // no picture.
    if (auto picture = DecodePicture(bytes)) return picture;
    auto list = CoreFoundation::CFDictionary::CreateFromPListString(bytes);
    auto key = fw::New<CoreFoundation::CFString>("data");
    if (!list || !list->HasKey(key)) return nullptr;
    auto entry = list->Value(key);
    // The entry goes through the same decoder as the plain form, so an empty "data" entry also
    // ends as Nil.
    return entry ? DecodePicture(EntryBytes(entry->VariantValue())) : nullptr;
  } catch (...) {
    // Whatever does not decode is no picture.
    return nullptr;
  }
}

std::string AVMetadataItem::StringValue() const { return Send<std::string>("stringValue"); }

CMTime AVMetadataItem::Time() const { return Send<CMTime>("time"); }

fw::Ref<NSObject> AVMetadataItem::Value() const { return NSObjectFromNSPtr(Send<id>("value"), false, false); }

} // namespace Cocoa
