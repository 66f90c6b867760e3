#pragma once
// Cocoa::NSPasteboard: a native pasteboard: the standard and named ones,
// pasteboards made by filtering, the system's type names, and typed data,
// strings, property lists, objects and items read and written. Pasteboards
// live in the per-user pasteboard server.
//
// The property and the method that share a name differ in C++: `NativeTypes`
// and `NativeItems`/`SetNativeItems` give and take the native arrays, `Types`
// and `Items` the texts and the item wrappers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/NSObject.h"
#include "framework/FolderItem.h"

namespace Cocoa {

class NSArray;
class NSData;
class NSDictionary;
class NSPasteboardItem;

class NSPasteboard : public NSObject {
public:
  using NSObject::NSObject;

  static Class ClassRef();
  // A new wrapper on every call; Nil when the native side answers nil.
  static fw::Ref<NSPasteboard> GeneralPasteboard();
  static fw::Ref<NSPasteboard> GetPasteboard();  // a unique name
  // Nil, with nothing sent, for a Nil item.
  static fw::Ref<NSPasteboard> GetPasteboard(const fw::Ref<fw::FolderItem>& file);
  // A Nil source is sent as nil.
  static fw::Ref<NSPasteboard> GetPasteboard(const fw::Ref<NSPasteboard>& source);
  static fw::Ref<NSPasteboard> GetPasteboard(std::string_view name);
  // The data's bytes exactly as they are.
  static fw::Ref<NSPasteboard> GetPasteboard(std::string_view data, std::string_view type);
  static fw::Ref<NSPasteboard> DragPboard();
  static fw::Ref<NSPasteboard> FindPboard();
  static fw::Ref<NSPasteboard> FontPboard();
  static fw::Ref<NSPasteboard> RulerPboard();
  static fw::Ref<NSPasteboard> NSDragPboard();
  static fw::Ref<NSPasteboard> NSFindPboard();
  static fw::Ref<NSPasteboard> NSFontPboard();
  static fw::Ref<NSPasteboard> NSGeneralPboard();

  // The system's names, resolved once per process; "" where none is exported.
  static std::string NSPasteboardTypeColor();
  static std::string NSPasteboardTypeFindPanelSearchOptions();
  static std::string NSPasteboardTypeFont();
  static std::string NSPasteboardTypeHTML();
  static std::string NSPasteboardTypeMultipleTextSelection();
  static std::string NSPasteboardTypePDF();
  static std::string NSPasteboardTypePNG();
  static std::string NSPasteboardTypeRTF();
  static std::string NSPasteboardTypeRTFD();
  static std::string NSPasteboardTypeRuler();
  static std::string NSPasteboardTypeSound();
  static std::string NSPasteboardTypeString();
  static std::string NSPasteboardTypeTabularText();
  static std::string NSPasteboardTypeTIFF();
  static std::string NSPasteboardURLReadingContentsConformToTypesKey();
  static std::string NSPasteboardURLReadingFileURLsOnlyKey();

  virtual void ClearContents();
  int64_t ChangeCount() const;
  std::string Name() const;
  // Always a wrapper, without an object when there are no types.
  fw::Ref<NSArray> NativeTypes() const;
  virtual std::vector<std::string> Types() const;
  virtual std::vector<std::string> TypesFilterable(std::string_view type) const;
  // An empty list answers "" (False), sending nothing.
  virtual std::string AvailableType(const std::vector<std::string>& types) const;
  virtual bool CanReadItem(const std::vector<std::string>& types) const;
  // Nil arguments are sent as nil.
  virtual bool CanReadObject(const fw::Ref<NSArray>& classes, const fw::Ref<NSDictionary>& options) const;
  virtual fw::Ref<NSArray> ReadObjects(const fw::Ref<NSArray>& classes, const fw::Ref<NSDictionary>& options) const;
  virtual bool WriteObjects(const fw::Ref<NSArray>& objects);
  // Nil when the native side answers nil.
  fw::Ref<NSArray> NativeItems() const;
  // Adds the objects without clearing first; NilObjectException for Nil.
  void SetNativeItems(const fw::Ref<NSArray>& objects);
  virtual std::vector<fw::Ref<NSPasteboardItem>> Items() const;
  // The low 32 bits of the native index: 4294967295 for an item not on the pasteboard.
  virtual uint32_t IndexOf(const fw::Ref<NSPasteboardItem>& item) const;
  // Always a wrapper, without an object when there is no data of the type.
  virtual fw::Ref<NSData> DataForType(std::string_view type) const;
  // The bytes exactly as they are.
  virtual bool SetData(std::string_view data, std::string_view type);
  virtual std::string StringData(std::string_view type) const;
  virtual bool SetStringData(std::string_view text, std::string_view type);
  // The native object as it is, neither retained nor wrapped.
  virtual id PropertyList(std::string_view type) const;
  virtual bool SetPropertyList(id propertyList, std::string_view type);
  virtual void ReleaseGlobally();

private:
  static fw::Ref<NSPasteboard> WithName(std::string_view name);
  // The pasteboard of the system's general-pasteboard name, through WithName.
  static fw::Ref<NSPasteboard> GeneralPboard_();
};

} // namespace Cocoa
