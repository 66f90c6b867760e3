#include "appkit/NSPasteboardItem.h"

#include "appkit/AppKitWrappers.h"
#include "bridge/WrapperRegistry.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"

namespace Cocoa {

NSPasteboardItem::NSPasteboardItem() : NSObject(Initialize(Allocate("NSPasteboardItem")), true) {}

fw::Ref<NSArray> NSPasteboardItem::Types() const { return WrapAlways<NSArray>(Send<id>("types")); }
std::string NSPasteboardItem::AvailableTypeFromArray(const fw::Ref<NSArray>& types) const {
  return Send<std::string>("availableTypeFromArray:", types);
}
fw::Ref<NSData> NSPasteboardItem::DataForType(std::string_view type) const {
  return WrapAlways<NSData>(Send<id>("dataForType:", type));
}
bool NSPasteboardItem::SetDataForType(std::string_view type, const fw::Ref<NSData>& data) {
  return Send<bool>("setData:forType:", data, type);
}
std::string NSPasteboardItem::StringForType(std::string_view type) const {
  return Send<std::string>("stringForType:", type);
}
bool NSPasteboardItem::SetStringForType(std::string_view type, std::string_view text) {
  return Send<bool>("setString:forType:", text, type);
}
id NSPasteboardItem::PropertyList(std::string_view type) const { return Send<id>("propertyListForType:", type); }
fw::Variant NSPasteboardItem::PropertyListForType(std::string_view type) const {
  RegisterAppKitWrappers();
  const fw::Ref<NSObject> value = NSObjectFromNSPtr(PropertyList(type), false, false);
  return value ? fw::Variant(value) : fw::Variant();
}
bool NSPasteboardItem::SetPropertyListForType(std::string_view type, const fw::Ref<NSObject>& propertyList) {
  return Send<bool>("setPropertyList:forType:", propertyList, type);
}

} // namespace Cocoa
