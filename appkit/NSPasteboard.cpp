#include "appkit/NSPasteboard.h"

#include "appkit/NSPasteboardItem.h"
#include "bridge/FileManager.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSURL.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {

// A system name, resolved on the first call (the flag set first, so a failed
// lookup stays "") and kept for the process.
template <detail::ClassName Symbol> std::string Resolved() {
  static bool resolved = false;
  static std::string value;
  if (!resolved) {
    resolved = true;
    value = StringConstant(Symbol.text);
  }
  return value;
}

// GNUstep hands the type list over as a proxy of the pasteboard server, whose
// getObjects:range: fills only the first slot: copy it element by element
// into a local array of local strings. Nil for nil.
id LocalTypes(id types) {
  if (!types) return nullptr;
  Class stringClass = CachedClass<"NSString">();
  const auto count = Send<uint64_t>(types, "count");
  id copy = Send<id>(CachedClass<"NSMutableArray">(), "arrayWithCapacity:", count);
  for (uint64_t index = 0; index < count; ++index)
    Send<void>(copy,
               "addObject:", Send<id>(stringClass, "stringWithString:", Send<id>(types, "objectAtIndex:", index)));
  return copy;
}

std::vector<std::string> StringsOf(id types) {
  return types ? NSArray(LocalTypes(types), false).ToStringArray() : std::vector<std::string>{};
}

} // namespace

Class NSPasteboard::ClassRef() { return CachedClass<"NSPasteboard">(); }

fw::Ref<NSPasteboard> NSPasteboard::GeneralPasteboard() {
  return WrapBorrowed<NSPasteboard>(Cocoa::Send<id>(ClassRef(), "generalPasteboard"));
}
fw::Ref<NSPasteboard> NSPasteboard::GetPasteboard() {
  return WrapBorrowed<NSPasteboard>(Cocoa::Send<id>(ClassRef(), "pasteboardWithUniqueName"));
}
fw::Ref<NSPasteboard> NSPasteboard::GetPasteboard(const fw::Ref<fw::FolderItem>& file) {
  if (!file) return nullptr;
  return WrapBorrowed<NSPasteboard>(
      Cocoa::Send<id>(ClassRef(), "pasteboardByFilteringFile:", FileManager::POSIXPath(file)));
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

fw::Ref<NSPasteboard> NSPasteboard::DragPboard() { return WithName(Resolved<"NSDragPboard">()); }
fw::Ref<NSPasteboard> NSPasteboard::FindPboard() { return WithName(Resolved<"NSFindPboard">()); }
fw::Ref<NSPasteboard> NSPasteboard::FontPboard() { return WithName(Resolved<"NSFontPboard">()); }
fw::Ref<NSPasteboard> NSPasteboard::RulerPboard() { return GetPasteboard(Resolved<"NSRulerPboard">()); }
fw::Ref<NSPasteboard> NSPasteboard::NSDragPboard() { return GetPasteboard(Resolved<"NSDragPboard">()); }
fw::Ref<NSPasteboard> NSPasteboard::NSFindPboard() { return GetPasteboard(Resolved<"NSFindPboard">()); }
fw::Ref<NSPasteboard> NSPasteboard::NSFontPboard() { return GetPasteboard(Resolved<"NSFontPboard">()); }
fw::Ref<NSPasteboard> NSPasteboard::NSGeneralPboard() { return GetPasteboard(Resolved<"NSGeneralPboard">()); }

std::string NSPasteboard::NSPasteboardTypeColor() { return Resolved<"NSPasteboardTypeColor">(); }
std::string NSPasteboard::NSPasteboardTypeFindPanelSearchOptions() {
  return Resolved<"NSPasteboardTypeFindPanelSearchOptions">();
}
std::string NSPasteboard::NSPasteboardTypeFont() { return Resolved<"NSPasteboardTypeFont">(); }
std::string NSPasteboard::NSPasteboardTypeHTML() { return Resolved<"NSPasteboardTypeHTML">(); }
std::string NSPasteboard::NSPasteboardTypeMultipleTextSelection() {
  return Resolved<"NSPasteboardTypeMultipleTextSelection">();
}
std::string NSPasteboard::NSPasteboardTypePDF() { return Resolved<"NSPasteboardTypePDF">(); }
std::string NSPasteboard::NSPasteboardTypePNG() { return Resolved<"NSPasteboardTypePNG">(); }
std::string NSPasteboard::NSPasteboardTypeRTF() { return Resolved<"NSPasteboardTypeRTF">(); }
std::string NSPasteboard::NSPasteboardTypeRTFD() { return Resolved<"NSPasteboardTypeRTFD">(); }
std::string NSPasteboard::NSPasteboardTypeRuler() { return Resolved<"NSPasteboardTypeRuler">(); }
std::string NSPasteboard::NSPasteboardTypeSound() { return Resolved<"NSPasteboardTypeSound">(); }
std::string NSPasteboard::NSPasteboardTypeString() { return Resolved<"NSPasteboardTypeString">(); }
std::string NSPasteboard::NSPasteboardTypeTabularText() { return Resolved<"NSPasteboardTypeTabularText">(); }
std::string NSPasteboard::NSPasteboardTypeTIFF() { return Resolved<"NSPasteboardTypeTIFF">(); }
std::string NSPasteboard::NSPasteboardURLReadingContentsConformToTypesKey() {
  return Resolved<"NSPasteboardURLReadingContentsConformToTypesKey">();
}
std::string NSPasteboard::NSPasteboardURLReadingFileURLsOnlyKey() {
  return Resolved<"NSPasteboardURLReadingFileURLsOnlyKey">();
}

void NSPasteboard::ClearContents() { Send<int64_t>("clearContents"); }
int64_t NSPasteboard::ChangeCount() const { return Send<int64_t>("changeCount"); }
std::string NSPasteboard::Name() const { return Send<std::string>("name"); }

fw::Ref<NSArray> NSPasteboard::NativeTypes() const { return WrapAlways<NSArray>(LocalTypes(Send<id>("types"))); }
std::vector<std::string> NSPasteboard::Types() const { return StringsOf(Send<id>("types")); }
std::vector<std::string> NSPasteboard::TypesFilterable(std::string_view type) const {
  return StringsOf(Send<id>("typesFilterableTo:", type));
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
