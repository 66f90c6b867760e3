#include "appkit/NSPasteboard.h"

#include "appkit/NSPasteboardItem.h"
#include "bridge/FileManager.h"
#include "bridge/FileRoad.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSURL.h"
#include "framework/Exceptions.h"

namespace Cocoa {

Class NSPasteboard::ClassRef() { return CachedClass<"NSPasteboard">(); }

fw::Ref<NSPasteboard> NSPasteboard::GeneralPasteboard() {
  return WrapBorrowed<NSPasteboard>(Cocoa::Send<id>(ClassRef(), "generalPasteboard"));
}
fw::Ref<NSPasteboard> NSPasteboard::GetPasteboard() {
  return WrapBorrowed<NSPasteboard>(Cocoa::Send<id>(ClassRef(), "pasteboardWithUniqueName"));
}
// The file is read only where the road finds a regular file.
fw::Ref<NSPasteboard> NSPasteboard::GetPasteboard(const fw::Ref<fw::FolderItem>& file) {
  const auto path = file ? FileRoad::ReadablePath(FileManager::POSIXPath(file)) : std::nullopt;
  if (!path) return nullptr;
  return WrapBorrowed<NSPasteboard>(Cocoa::Send<id>(ClassRef(), "pasteboardByFilteringFile:", *path));
}
fw::Ref<NSPasteboard> NSPasteboard::GetPasteboard(const fw::Ref<NSPasteboard>& source) {
  return WrapBorrowed<NSPasteboard>(
      Cocoa::Send<id>(ClassRef(), "pasteboardByFilteringTypesInPasteboard:", IdOf(source)));
}
fw::Ref<NSPasteboard> NSPasteboard::GetPasteboard(std::string_view name) {
  return WrapBorrowed<NSPasteboard>(Cocoa::Send<id>(ClassRef(), "pasteboardWithName:", name));
}
fw::Ref<NSPasteboard> NSPasteboard::GetPasteboard(std::string_view data, std::string_view type) {
  const NSData bytes(data);
  return WrapBorrowed<NSPasteboard>(
      Cocoa::Send<id>(ClassRef(), "pasteboardByFilteringData:ofType:", bytes.Id(), type));
}
fw::Ref<NSPasteboard> NSPasteboard::WithName(std::string_view name) { return GetPasteboard(name); }

fw::Ref<NSPasteboard> NSPasteboard::DragPboard() { return WithName(CachedStringConstant<"NSDragPboard">()); }
fw::Ref<NSPasteboard> NSPasteboard::FindPboard() { return WithName(CachedStringConstant<"NSFindPboard">()); }
fw::Ref<NSPasteboard> NSPasteboard::FontPboard() { return WithName(CachedStringConstant<"NSFontPboard">()); }
fw::Ref<NSPasteboard> NSPasteboard::GeneralPboard_() { return WithName(CachedStringConstant<"NSGeneralPboard">()); }
fw::Ref<NSPasteboard> NSPasteboard::RulerPboard() { return GetPasteboard(CachedStringConstant<"NSRulerPboard">()); }
fw::Ref<NSPasteboard> NSPasteboard::NSDragPboard() { return GetPasteboard(CachedStringConstant<"NSDragPboard">()); }
fw::Ref<NSPasteboard> NSPasteboard::NSFindPboard() { return GetPasteboard(CachedStringConstant<"NSFindPboard">()); }
fw::Ref<NSPasteboard> NSPasteboard::NSFontPboard() { return GetPasteboard(CachedStringConstant<"NSFontPboard">()); }
fw::Ref<NSPasteboard> NSPasteboard::NSGeneralPboard() { return GetPasteboard(CachedStringConstant<"NSGeneralPboard">()); }

std::string NSPasteboard::NSPasteboardTypeColor() { return CachedStringConstant<"NSPasteboardTypeColor">(); }
std::string NSPasteboard::NSPasteboardTypeFindPanelSearchOptions() {
  return CachedStringConstant<"NSPasteboardTypeFindPanelSearchOptions">();
}
std::string NSPasteboard::NSPasteboardTypeFont() { return CachedStringConstant<"NSPasteboardTypeFont">(); }
std::string NSPasteboard::NSPasteboardTypeHTML() { return CachedStringConstant<"NSPasteboardTypeHTML">(); }
std::string NSPasteboard::NSPasteboardTypeMultipleTextSelection() {
  return CachedStringConstant<"NSPasteboardTypeMultipleTextSelection">();
}
std::string NSPasteboard::NSPasteboardTypePDF() { return CachedStringConstant<"NSPasteboardTypePDF">(); }
std::string NSPasteboard::NSPasteboardTypePNG() { return CachedStringConstant<"NSPasteboardTypePNG">(); }
std::string NSPasteboard::NSPasteboardTypeRTF() { return CachedStringConstant<"NSPasteboardTypeRTF">(); }
std::string NSPasteboard::NSPasteboardTypeRTFD() { return CachedStringConstant<"NSPasteboardTypeRTFD">(); }
std::string NSPasteboard::NSPasteboardTypeRuler() { return CachedStringConstant<"NSPasteboardTypeRuler">(); }
std::string NSPasteboard::NSPasteboardTypeSound() { return CachedStringConstant<"NSPasteboardTypeSound">(); }
std::string NSPasteboard::NSPasteboardTypeString() { return CachedStringConstant<"NSPasteboardTypeString">(); }
std::string NSPasteboard::NSPasteboardTypeTabularText() { return CachedStringConstant<"NSPasteboardTypeTabularText">(); }
std::string NSPasteboard::NSPasteboardTypeTIFF() { return CachedStringConstant<"NSPasteboardTypeTIFF">(); }
std::string NSPasteboard::NSPasteboardURLReadingContentsConformToTypesKey() {
  return CachedStringConstant<"NSPasteboardURLReadingContentsConformToTypesKey">();
}
std::string NSPasteboard::NSPasteboardURLReadingFileURLsOnlyKey() {
  return CachedStringConstant<"NSPasteboardURLReadingFileURLsOnlyKey">();
}

void NSPasteboard::ClearContents() { Send<int64_t>("clearContents"); }
int64_t NSPasteboard::ChangeCount() const { return Send<int64_t>("changeCount"); }
std::string NSPasteboard::Name() const { return Send<std::string>("name"); }

fw::Ref<NSArray> NSPasteboard::NativeTypes() const { return WrapAlways<NSArray>(Send<id>("types")); }
std::vector<std::string> NSPasteboard::Types() const { return NSArray::StringsOf(Send<id>("types")); }
std::vector<std::string> NSPasteboard::TypesFilterable(std::string_view type) const {
  return NSArray::StringsOf(Send<id>("typesFilterableTo:", type));
}

std::string NSPasteboard::AvailableType(const std::vector<std::string>& types) const {
  if (types.empty()) return "";
  return Send<std::string>("availableTypeFromArray:", NSArray(types).Id());
}
bool NSPasteboard::CanReadItem(const std::vector<std::string>& types) const {
  if (types.empty()) return false;
  return Send<bool>("canReadItemWithDataConformingToTypes:", NSArray(types).Id());
}
bool NSPasteboard::CanReadObject(const fw::Ref<NSArray>& classes, const fw::Ref<NSDictionary>& options) const {
  return Send<bool>("canReadObjectForClasses:options:", IdOf(classes), IdOf(options));
}
fw::Ref<NSArray> NSPasteboard::ReadObjects(const fw::Ref<NSArray>& classes,
                                           const fw::Ref<NSDictionary>& options) const {
  return WrapBorrowed<NSArray>(Send<id>("readObjectsForClasses:options:", IdOf(classes), IdOf(options)));
}
bool NSPasteboard::WriteObjects(const fw::Ref<NSArray>& objects) {
  return Send<bool>("writeObjects:", IdOf(objects));
}

fw::Ref<NSArray> NSPasteboard::NativeItems() const { return WrapBorrowed<NSArray>(Send<id>("pasteboardItems")); }
void NSPasteboard::SetNativeItems(const fw::Ref<NSArray>& objects) { Send<bool>("writeObjects:", objects); }
std::vector<fw::Ref<NSPasteboardItem>> NSPasteboard::Items() const {
  return WrapElements<NSPasteboardItem>(Send<id>("pasteboardItems"));
}
uint32_t NSPasteboard::IndexOf(const fw::Ref<NSPasteboardItem>& item) const {
  return uint32_t(Send<uint64_t>("indexOfPasteboardItem:", IdOf(item)));
}

fw::Ref<NSData> NSPasteboard::DataForType(std::string_view type) const {
  return WrapAlways<NSData>(Send<id>("dataForType:", type));
}
bool NSPasteboard::SetData(std::string_view data, std::string_view type) {
  const NSData bytes(data);
  return Send<bool>("setData:forType:", bytes.Id(), type);
}
std::string NSPasteboard::StringData(std::string_view type) const { return Send<std::string>("stringForType:", type); }
bool NSPasteboard::SetStringData(std::string_view text, std::string_view type) {
  return Send<bool>("setString:forType:", text, type);
}
id NSPasteboard::PropertyList(std::string_view type) const { return Send<id>("propertyListForType:", type); }
bool NSPasteboard::SetPropertyList(id propertyList, std::string_view type) {
  return Send<bool>("setPropertyList:forType:", propertyList, type);
}
void NSPasteboard::ReleaseGlobally() { Send<void>("releaseGlobally"); }

// NSURL's pasteboard members live here, with the AppKit classes they need.
fw::Ref<NSURL> NSURL::CreateFromPasteboard(const fw::Ref<NSPasteboard>& pasteboard) {
  return WrapBorrowed<NSURL>(Cocoa::Send<id>(ClassRef(), "URLFromPasteboard:", pasteboard));
}
void NSURL::WriteToPasteboard(const fw::Ref<NSPasteboard>& pasteboard) const {
  Send<void>("writeToPasteboard:", IdOf(pasteboard));
}

} // namespace Cocoa
