// NSPasteboard: GNUstep has no item API (clearContents, pasteboardItems,
// indexOfPasteboardItem:, the reading of items and objects), its
// writeObjects: refuses items, and its setters refuse a type not declared
// first, where the system adds it (or declares it, on a pasteboard that
// never held contents), and keep a value of any kind. A pasteboard's
// contents are served as one synthesised item holding every type's data,
// made anew when the contents are replaced and read anew whenever it, or
// anything of it, is asked for; objects read and written are strings, URLs
// and items.
// Its type list comes as a proxy of the pasteboard server, whose
// getObjects:range: fills only the first slot: it is answered as a local copy.
// NSPasteboardItem: GNUstep keeps the values but leaves its type list empty
// (so it finds none of a list of types), and answers a string value's data as
// a property list.
// A synthesised item refreshes itself before each read.
// Property lists are read from data another program, or a write of data,
// may have put there, by GNUstep's readers, which recurse once per level
// and trust the counts they read: a list is read only from data they may be
// handed (nested within 512 levels, as the lists written are), none otherwise.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "native/corefoundation/CoreFoundation.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

constexpr uint64_t kNoItemIndex = uint64_t(INT64_MAX);

id StringType() {
  static id type = ExportedString("NSStringPboardType");
  return type;
}

bool IsKindOf(id object, const char* className) {
  return Send<bool>(object, "isKindOfClass:", objc_getClass(className));
}

id ArrayOf(id object) { return Send<id>(objc_getClass("NSArray"), "arrayWithObject:", object); }
id EmptyArray() { return Send<id>(objc_getClass("NSArray"), "array"); }

IMP gTypes = nullptr;

// The server's type list copied element by element into a local array of
// local strings; nil for nil.
id LocalTypes(id self, SEL selector) {
  return Guarded<id>([&]() -> id {
    id types = AsFunction<id(id, SEL)>(gTypes)(self, selector);
    if (!types) return nullptr;
    id copy = Send<id>(objc_getClass("NSMutableArray"), "array");
    const auto count = Send<uint64_t>(types, "count");
    for (uint64_t index = 0; index < count; ++index)
      Send<void>(copy, "addObject:",
                 Send<id>(objc_getClass("NSString"), "stringWithString:", Send<id>(types, "objectAtIndex:", index)));
    return copy;
  });
}

// The synthesised item of each pasteboard, and the change count it was made at.
struct SynthesisedItem {
  id item = nullptr;
  int64_t changeCount = -1;
};
std::map<id, SynthesisedItem>& Items() {
  static std::map<id, SynthesisedItem> items;
  return items;
}

// The types each pasteboard's contents hold strings under, as this process
// set them (GNUstep keeps a string as serialised data, which data written as
// data may look like), and the change count of those contents.
struct StringTypes {
  int64_t changeCount = -1;
  std::set<std::string> types;
};
std::map<id, StringTypes>& Strings() {
  static std::map<id, StringTypes> strings;
  return strings;
}

// Notes whether the value just set under the type is a string.
void NoteValue(id pasteboard, id type, bool isString) {
  StringTypes& entry = Strings()[pasteboard];
  const auto changeCount = Send<int64_t>(pasteboard, "changeCount");
  if (entry.changeCount != changeCount) entry = {changeCount, {}};
  const auto name = Send<std::string>(type, "description");
  if (isString) entry.types.insert(name);
  else entry.types.erase(name);
}

// GNUstep's serialised form of a string: a byte 0, the kind (1 a C string,
// whose count takes in its closing NUL; 2 UTF-16 units), the count
// big-endian, the characters.
bool SerialisedStringShape(id data) {
  const auto length = Send<uint64_t>(data, "length");
  const auto* bytes = static_cast<const unsigned char*>(Send<const void*>(data, "bytes"));
  if (length < 6 || bytes[0] != 0) return false;
  const uint64_t count = uint64_t(bytes[2]) << 24 | uint64_t(bytes[3]) << 16 | uint64_t(bytes[4]) << 8 | bytes[5];
  if (bytes[1] == 1) return count > 0 && length == 6 + count && bytes[length - 1] == 0;
  return bytes[1] == 2 && length == 6 + 2 * count;
}

// Whether the type's value is a string: as this process set it, or, for
// contents another program wrote, by the shape of its data (GNUstep reads
// other data as a string only to raise or to log "Bad serialised data").
bool HoldsString(id pasteboard, id type, id data) {
  const auto found = Strings().find(pasteboard);
  if (found == Strings().end() || found->second.changeCount != Send<int64_t>(pasteboard, "changeCount"))
    return SerialisedStringShape(data);
  return found->second.types.contains(Send<std::string>(type, "description"));
}

// Puts every type's value of the pasteboard into the item: the data, or the
// string set under the type.
void Fill(id item, id pasteboard, id types) {
  const auto count = Send<uint64_t>(types, "count");
  for (uint64_t index = 0; index < count; ++index) {
    id type = Send<id>(types, "objectAtIndex:", index);
    id data = Send<id>(pasteboard, "dataForType:", type);
    if (!data) continue;
    id text = HoldsString(pasteboard, type, data) ? Send<id>(pasteboard, "stringForType:", type) : nullptr;
    if (text) Send<bool>(item, "setString:forType:", text, type);
    else Send<bool>(item, "setData:forType:", data, type);
  }
}

// The item standing for the pasteboard's contents; nil when it has none. A
// new item when the contents were replaced (the change count moved); the
// same one otherwise, filled anew each time, since a value rewritten under a
// type it already has leaves the change count where it was.
id CurrentItem(id pasteboard) {
  id types = Send<id>(pasteboard, "types");
  const auto count = Send<uint64_t>(types, "count");
  SynthesisedItem& entry = Items()[pasteboard];
  const auto changeCount = Send<int64_t>(pasteboard, "changeCount");
  if (count == 0 || entry.changeCount != changeCount) {
    ReleaseQuietly(entry.item);
    entry = {};
  }
  if (count == 0) return nullptr;
  if (!entry.item)
    entry = {Send<id>(Send<id>(objc_getClass("NSPasteboardItem"), "alloc"), "init"), changeCount};
  Fill(entry.item, pasteboard, types);
  return entry.item;
}

// An item held from before a value was rewritten reads what the pasteboard
// holds now, as long as it stands for the pasteboard's contents.
void Refresh(id item) {
  for (const auto& [pasteboard, entry] : Items())
    if (entry.item == item) {
      if (Send<int64_t>(pasteboard, "changeCount") == entry.changeCount)
        Fill(item, pasteboard, Send<id>(pasteboard, "types"));
      return;
    }
}

// The item's reads as GNUstep has them, called once the item is refreshed.
IMP gItemData = nullptr, gItemString = nullptr, gItemPropertyList = nullptr;

id ItemString(id self, SEL selector, id type) {
  Guarded<void>([&] { Refresh(self); });
  return AsFunction<id(id, SEL, id)>(gItemString)(self, selector, type);
}

// The setters as GNUstep has them, called once the type is declared.
IMP gSetData = nullptr, gSetString = nullptr, gSetPropertyList = nullptr;

// What a setter stores. GNUstep's keep whatever they are handed and write
// it to the pasteboard server, so a native caller's value of another kind
// (the send layer refuses one before the send) is refused here too.
enum class Value { Data, Text, PropertyList };

bool IsOfItsKind(id value, Value kind) {
  if (value == nullptr || kind == Value::PropertyList) return true;
  return IsKindOf(value, kind == Value::Data ? "NSData" : "NSString");
}

// A value of another kind is refused, nothing stored. A pasteboard no
// contents were ever declared on (one just made) takes no type added: its
// type is declared as its first contents, as a cleared one's is added.
unsigned char SetDeclaringType(IMP original, id self, SEL selector, id value, id type, Value kind) {
  return Guarded<unsigned char>([&]() -> unsigned char {
    if (!IsOfItsKind(value, kind)) return 0;
    id types = Send<id>(self, "types");
    if (!Send<bool>(types, "containsObject:", type) &&
        Send<int64_t>(self, "addTypes:owner:", ArrayOf(type), nullptr) == 0 && Send<uint64_t>(types, "count") == 0)
      Send<int64_t>(self, "declareTypes:owner:", ArrayOf(type), nullptr);
    const unsigned char set = AsFunction<unsigned char(id, SEL, id, id)>(original)(self, selector, value, type);
    if (set) NoteValue(self, type, kind == Value::Text);
    return set;
  });
}
unsigned char SetData(id self, SEL selector, id data, id type) {
  return SetDeclaringType(gSetData, self, selector, data, type, Value::Data);
}
unsigned char SetString(id self, SEL selector, id text, id type) {
  return SetDeclaringType(gSetString, self, selector, text, type, Value::Text);
}
unsigned char SetPropertyList(id self, SEL selector, id list, id type) {
  return SetDeclaringType(gSetPropertyList, self, selector, list, type, Value::PropertyList);
}

// An object field GNUstep's NSPasteboardItem declares: its value store
// ("_dataMap", type to value) and its list of types ("_types").
id ItemField(id item, const char* name) {
  Ivar field = class_getInstanceVariable(objc_getClass("NSPasteboardItem"), name);
  return *reinterpret_cast<id*>(reinterpret_cast<char*>(item) + ivar_getOffset(field));
}

// A string value's data is its UTF-8 bytes (GNUstep's item answers a property
// list); a type without a value has none (GNUstep's item raises, serialising nil).
id ItemData(id self, SEL selector, id type) {
  bool held = false;
  id bytes = Guarded<id>([&]() -> id {
    Refresh(self);
    id value = Send<id>(ItemField(self, "_dataMap"), "objectForKey:", type);
    held = value != nullptr;
    constexpr uint64_t kUTF8 = 4; // NSUTF8StringEncoding
    return value && IsKindOf(value, "NSString") ? Send<id>(value, "dataUsingEncoding:", kUTF8) : nullptr;
  });
  if (bytes || !held) return bytes;
  return AsFunction<id(id, SEL, id)>(gItemData)(self, selector, type);
}

// A value held as data is read as a property list only where GNUstep's
// reader, which takes data of every form, may be handed it; other values
// are the item's own.
id ItemPropertyList(id self, SEL selector, id type) {
  const bool readable = Guarded<bool>([&] {
    Refresh(self);
    id value = Send<id>(ItemField(self, "_dataMap"), "objectForKey:", type);
    return !value || LWCFPropertyListBytesFit(reinterpret_cast<CFTypeRef>(value));
  });
  return readable ? AsFunction<id(id, SEL, id)>(gItemPropertyList)(self, selector, type) : nullptr;
}

// A pasteboard's list is GNUstep's serialized form of it, as its
// setPropertyList:forType: writes it; nil for data of any other kind.
id PasteboardPropertyList(id self, SEL, id type) {
  return Guarded<id>([&]() -> id {
    id data = Send<id>(self, "dataForType:", type);
    if (!LWCFSerializedPropertyListFits(reinterpret_cast<CFDataRef>(data))) return nullptr;
    return Send<id>(CachedClass<"NSDeserializer">(), "deserializePropertyListFromData:mutableContainers:", data,
                    false);
  });
}

// An item's types: those its values are stored under, then any listed
// without a value.
id ItemTypes(id self, SEL) {
  return Guarded<id>([&] {
    Refresh(self);
    id types =
        Send<id>(objc_getClass("NSMutableArray"), "arrayWithArray:", Send<id>(ItemField(self, "_dataMap"), "allKeys"));
    id listed = ItemField(self, "_types");
    const auto count = Send<uint64_t>(listed, "count");
    for (uint64_t index = 0; index < count; ++index) {
      id type = Send<id>(listed, "objectAtIndex:", index);
      if (!Send<bool>(types, "containsObject:", type)) Send<void>(types, "addObject:", type);
    }
    return types;
  });
}

// The first of the types that the item holds, by the item's own type list
// (GNUstep looks in the list it leaves empty); nil for none.
id ItemAvailableType(id self, SEL, id types) {
  return Guarded<id>([&]() -> id {
    if (!types) return nullptr;
    id held = Send<id>(self, "types");
    const auto count = Send<uint64_t>(types, "count");
    for (uint64_t index = 0; index < count; ++index) {
      id type = Send<id>(types, "objectAtIndex:", index);
      if (Send<bool>(held, "containsObject:", type)) return type;
    }
    return nullptr;
  });
}

int64_t ClearContents(id self, SEL) {
  return Guarded<int64_t>([&] { return Send<int64_t>(self, "declareTypes:owner:", EmptyArray(), nullptr); });
}

id PasteboardItems(id self, SEL) {
  return Guarded<id>([&] {
    id item = CurrentItem(self);
    return item ? ArrayOf(item) : EmptyArray();
  });
}

uint64_t IndexOfPasteboardItem(id self, SEL, id item) {
  return Guarded<uint64_t>([&] { return item && item == CurrentItem(self) ? 0 : kNoItemIndex; });
}

// An item's value as the pasteboard's own kind: text, data or property list.
bool AddValue(id pasteboard, id type, id value) {
  if (!value) return false;
  if (IsKindOf(value, "NSString")) return Send<bool>(pasteboard, "setString:forType:", value, type);
  if (IsKindOf(value, "NSData")) return Send<bool>(pasteboard, "setData:forType:", value, type);
  return Send<bool>(pasteboard, "setPropertyList:forType:", value, type);
}

// An item is written when each of its types' values is, and it has one at
// least: an item holding none writes nothing.
bool WriteObject(id pasteboard, id object) {
  if (IsKindOf(object, "NSPasteboardItem")) {
    id types = Send<id>(object, "types");
    const auto count = Send<uint64_t>(types, "count");
    bool written = count > 0;
    for (uint64_t index = 0; index < count; ++index) {
      id type = Send<id>(types, "objectAtIndex:", index);
      written = AddValue(pasteboard, type, Send<id>(ItemField(object, "_dataMap"), "objectForKey:", type)) && written;
    }
    return written;
  }
  if (IsKindOf(object, "NSString")) return Send<bool>(pasteboard, "setString:forType:", object, StringType());
  if (IsKindOf(object, "NSURL")) {
    Send<void>(object, "writeToPasteboard:", pasteboard);
    return true;
  }
  return false;
}

unsigned char WriteObjects(id self, SEL, id objects) {
  return Guarded<unsigned char>([&] {
    const auto count = Send<uint64_t>(objects, "count");
    bool written = count > 0;
    for (uint64_t index = 0; index < count; ++index)
      written = WriteObject(self, Send<id>(objects, "objectAtIndex:", index)) && written;
    return written;
  });
}

unsigned char CanReadItem(id self, SEL, id types) {
  return Guarded<unsigned char>([&] { return Send<id>(self, "availableTypeFromArray:", types) != nullptr; });
}

id TypesFilterableTo(id self, SEL, id type) {
  return Guarded<id>([&] { return Send<id>(ObjectClass(self), "typesFilterableTo:", type); });
}

// The first of the classes the contents can be read as: URLs and strings.
id ReadObjects(id self, SEL, id classes, id) {
  return Guarded<id>([&] {
    const auto count = Send<uint64_t>(classes, "count");
    for (uint64_t index = 0; index < count; ++index) {
      id cls = Send<id>(classes, "objectAtIndex:", index);
      id object = nullptr;
      if (Send<bool>(cls, "isSubclassOfClass:", objc_getClass("NSURL")))
        object = Send<id>(objc_getClass("NSURL"), "URLFromPasteboard:", self);
      else if (Send<bool>(cls, "isSubclassOfClass:", objc_getClass("NSString")))
        object = Send<id>(self, "stringForType:", StringType());
      if (object) return ArrayOf(object);
    }
    return EmptyArray();
  });
}

unsigned char CanReadObject(id self, SEL selector, id classes, id options) {
  return Guarded<unsigned char>(
      [&] { return Send<uint64_t>(ReadObjects(self, selector, classes, options), "count") > 0; });
}

} // namespace

// The fields of GNUstep's items that ItemField reads.
const PrivateDetail kItemFields[] = {
    {PrivateDetail::Variable, "NSPasteboardItem", "_dataMap", "@\"NSMutableDictionary\""},
    {PrivateDetail::Variable, "NSPasteboardItem", "_types", "@\"NSMutableArray\""},
};

std::span<const Shim> PasteboardShims() {
  static const Shim shims[] = {
      {"NSPasteboard", "types", "@@:", AsIMP(&LocalTypes), false, true, &gTypes},
      {"NSPasteboard", "clearContents", "q@:", AsIMP(&ClearContents)},
      {"NSPasteboard", "pasteboardItems", "@@:", AsIMP(&PasteboardItems)},
      {"NSPasteboard", "indexOfPasteboardItem:", "Q@:@", AsIMP(&IndexOfPasteboardItem)},
      {"NSPasteboard", "writeObjects:", "C@:@", AsIMP(&WriteObjects), false, true, nullptr, kItemFields},
      {"NSPasteboard", "canReadItemWithDataConformingToTypes:", "C@:@", AsIMP(&CanReadItem)},
      {"NSPasteboard", "typesFilterableTo:", "@@:" LW_TEXT, AsIMP(&TypesFilterableTo)},
      {"NSPasteboard", "canReadObjectForClasses:options:", "C@:@@", AsIMP(&CanReadObject)},
      {"NSPasteboard", "readObjectsForClasses:options:", "@@:@@", AsIMP(&ReadObjects)},
      {"NSPasteboard", "setData:forType:", "C@:@@", AsIMP(&SetData), false, true, &gSetData},
      {"NSPasteboard", "setString:forType:", "C@:@@", AsIMP(&SetString), false, true, &gSetString},
      {"NSPasteboard", "setPropertyList:forType:", "C@:@@", AsIMP(&SetPropertyList), false, true, &gSetPropertyList},
      {"NSPasteboard", "propertyListForType:", "@@:@", AsIMP(&PasteboardPropertyList), false, true},
      {"NSPasteboardItem", "types", "@@:", AsIMP(&ItemTypes), false, true, nullptr, kItemFields},
      {"NSPasteboardItem", "availableTypeFromArray:", "@@:@", AsIMP(&ItemAvailableType), false, true},
      {"NSPasteboardItem", "dataForType:", "@@:@", AsIMP(&ItemData), false, true, &gItemData, kItemFields},
      {"NSPasteboardItem", "stringForType:", "@@:@", AsIMP(&ItemString), false, true, &gItemString},
      {"NSPasteboardItem", "propertyListForType:", "@@:@", AsIMP(&ItemPropertyList), false, true, &gItemPropertyList,
       kItemFields},
  };
  return shims;
}

} // namespace Cocoa::Shims
