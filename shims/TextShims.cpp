// NSAttributedString: the link at a position as a URL; NSText: the base
// writing direction. GNUstep lacks both. NSAttributedString's reading of
// documents: plain text that is no UTF-8, and data a reader raised for.
// NSFileWrapper: serialized data, read making only the classes of a file
// wrapper's archive, and data that is none. NSParagraphStyle: equality
// that counts the writing direction. NSTextView: spelling commands enabled
// only where they can work, and a caret timer that stops where no caret is
// drawn; NSSpellChecker: no checking where no server serves the language.
#include "bridge/ClassLookup.h"
#include "bridge/DelegateClass.h"
#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "bridge/NativeString.h"
#include "bridge/Structures.h"
#include "shims/ShimObjects.h"
#include "shims/ShimTables.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace Cocoa::Shims {

namespace {

// A link held as a URL is answered as it is; one held as text becomes a URL.
id URLAtIndex(id self, SEL, uint64_t index, NSRange* effectiveRange) {
  return Guarded<id>([&]() -> id {
    id link = Send<id>(self, "attribute:atIndex:effectiveRange:", ExportedString("NSLinkAttributeName"), index,
                       effectiveRange);
    if (!link) return nullptr;
    if (InheritsFromClass(link, "NSURL")) return link;
    if (!InheritsFromClass(link, "NSString")) return nullptr;
    return Send<id>(NSClassFromString("NSURL"), "URLWithString:", link);
  });
}

// GNUstep's equality of paragraph styles ignores the writing direction, so
// a text storage, which keeps one of equal attribute sets, never takes a new
// direction; equal styles here also agree on it.
IMP gStyleIsEqual = nullptr;

unsigned char StyleIsEqual(id self, SEL selector, id other) {
  if (!AsFunction<unsigned char(id, SEL, id)>(gStyleIsEqual)(self, selector, other)) return 0;
  return Send<int64_t>(self, "baseWritingDirection") == Send<int64_t>(other, "baseWritingDirection");
}

id ParagraphStyleKey() { return ExportedString("NSParagraphStyleAttributeName"); }

// A copy of the style (the default one for nil) with the direction.
id StyleWithDirection(id style, int64_t direction) {
  if (!style) style = Send<id>(NSClassFromString("NSParagraphStyle"), "defaultParagraphStyle");
  id changed = Send<id>(Send<id>(style, "mutableCopy"), "autorelease");
  Send<void>(changed, "setBaseWritingDirection:", direction);
  return changed;
}

// What new text gets: the direction of the typing attributes' paragraph
// style (0, natural, without one).
int64_t BaseWritingDirection(id self, SEL) {
  id style = Send<id>(SendIfResponds<id>(self, "typingAttributes"), "objectForKey:", ParagraphStyleKey());
  return Send<int64_t>(style, "baseWritingDirection");
}

// The whole text takes the direction through the text view's ranged
// setter, and so does new text through the typing attributes, which the
// getter reads.
void SetBaseWritingDirection(id self, SEL, int64_t direction) {
  const NSRange whole{0, Send<int64_t>(Send<id>(self, "string"), "length")};
  SendIfResponds<void>(self, "setBaseWritingDirection:range:", direction, whole);
  id typing = Send<id>(Send<id>(SendIfResponds<id>(self, "typingAttributes"), "mutableCopy"), "autorelease");
  id style = Send<id>(typing, "objectForKey:", ParagraphStyleKey());
  Send<void>(typing, "setObject:forKey:", StyleWithDirection(style, direction), ParagraphStyleKey());
  SendIfResponds<void>(self, "setTypingAttributes:", typing);
}

id SpellChecker() { return Send<id>(NSClassFromString("NSSpellChecker"), "sharedSpellChecker"); }

// Whether a spell server serves the language. GNUstep finds its server by
// the language in the services it knows: where none serves it (no
// dictionary, or a language the installed servers do not name), the
// spelling panel stays empty.
bool SpellServerServes(id language) {
  id manager = Send<id>(NSClassFromString("GSServicesManager"), "manager");
  if (!Send<bool>(manager, "respondsToSelector:", sel_registerName("_languagesForPopUpButton"))) return true;
  id served = Send<id>(manager, "_languagesForPopUpButton");
  return language && Send<bool>(served, "containsObject:", language);
}

// Checking as the user types asks after every edit; where no server serves
// the language GNUstep logs two lines each time and finds nothing. It finds
// nothing quietly.
constexpr NSRange kNothingMisspelt{uint64_t(INT64_MAX), 0}; // at NSNotFound
IMP gCheckSpelling = nullptr;

NSRange CheckSpelling(id self, SEL selector, id text, int start, id language, unsigned char wrap, int tag,
                      int* wordCount) {
  if (!SpellServerServes(language ? language : Send<id>(self, "language"))) return kNothingMisspelt;
  return AsFunction<NSRange(id, SEL, id, int, id, unsigned char, int, int*)>(gCheckSpelling)(
      self, selector, text, start, language, wrap, tag, wordCount);
}

bool IsSpellingAction(SEL action) {
  if (!action) return false;
  const std::string_view name = sel_getName(action);
  return name == "showGuessPanel:" || name == "checkSpelling:" || name == "toggleContinuousSpellChecking:";
}

IMP gValidateMenuItem = nullptr;
IMP gValidateUserInterfaceItem = nullptr;

unsigned char Validate(IMP original, id self, SEL selector, id item) {
  if (IsSpellingAction(Send<SEL>(item, "action")) && !SpellServerServes(Send<id>(SpellChecker(), "language")))
    return 0;
  return AsFunction<unsigned char(id, SEL, id)>(original)(self, selector, item);
}

unsigned char ValidateMenuItem(id self, SEL selector, id item) {
  return Validate(gValidateMenuItem, self, selector, item);
}

unsigned char ValidateUserInterfaceItem(id self, SEL selector, id item) {
  return Validate(gValidateUserInterfaceItem, self, selector, item);
}

// GNUstep's caret timer ticks on, twice a second, where the text view draws
// no caret: while it holds a selection, and after the keyboard left it with
// one, until the program ends. Such a tick stops it; the view starts a new
// one as soon as it has a caret to draw again.
IMP gBlink = nullptr;

void Blink(id self, SEL selector, id timer) {
  AsFunction<void(id, SEL, id)>(gBlink)(self, selector, timer);
  if (!Send<bool>(self, "shouldDrawInsertionPoint")) Send<void>(self, "_stopInsertionTimer");
}

// The kit's string encodings, and its error codes of data not in its
// format and of text not in the encoding named.
constexpr uint64_t kUTF8Encoding = 4, kISOLatin1Encoding = 5;
constexpr uint64_t kUTF16BigEndianEncoding = 0x90000100, kUTF16LittleEndianEncoding = 0x94000100;
constexpr uint64_t kUTF32BigEndianEncoding = 0x98000100, kUTF32LittleEndianEncoding = 0x9c000100;
constexpr int64_t kCorruptFile = 259, kInapplicableStringEncoding = 261;

// A byte-order mark: its bytes and the encoding of the text after it. The
// four-byte marks come first: UTF-32's little-endian one starts as UTF-16's.
struct ByteOrderMark {
  std::string_view bytes;
  uint64_t encoding;
};
constexpr ByteOrderMark kByteOrderMarks[] = {
    {{"\xFF\xFE\0\0", 4}, kUTF32LittleEndianEncoding},
    {{"\0\0\xFE\xFF", 4}, kUTF32BigEndianEncoding},
    {"\xFF\xFE", kUTF16LittleEndianEncoding},
    {"\xFE\xFF", kUTF16BigEndianEncoding},
};

// The mark the data starts with; none for data without one.
const ByteOrderMark* MarkOf(id data) {
  const auto length = Send<uint64_t>(data, "length");
  const auto* bytes = static_cast<const char*>(Send<const void*>(data, "bytes"));
  for (const ByteOrderMark& mark : kByteOrderMarks)
    if (length >= mark.bytes.size() && std::string_view(bytes, mark.bytes.size()) == mark.bytes) return &mark;
  return nullptr;
}

bool Decodes(id data, uint64_t encoding) {
  id text = Send<id>(NSObject::Allocate("NSString"), "initWithData:encoding:", data, encoding);
  ReleaseQuietly(text);
  return text != nullptr;
}

// The options with the encoding under the key.
id WithEncoding(id options, id key, uint64_t encoding) {
  id changed = options ? Send<id>(Send<id>(options, "mutableCopy"), "autorelease")
                       : Send<id>(CachedClass<"NSMutableDictionary">(), "dictionary");
  Send<void>(changed, "setObject:forKey:", Send<id>(CachedClass<"NSNumber">(), "numberWithUnsignedInteger:", encoding),
             key);
  return changed;
}

// GNUstep reads plain text in the encoding the options name, UTF-8 without
// one, and raised for bytes not in it. Bytes that are no UTF-8, with no
// encoding named, are read by the byte-order mark they start with (UTF-16 or
// UTF-32, in its byte order, the mark no character), else as Latin-1, every
// byte a character, as a document reader takes a file of one-byte
// characters (the document attributes name the encoding; the other readers
// take none). A read that raises all the
// same (text not in the encoding named, RTFD that is none) answers nil with
// the error, as a reader that fails does.
IMP gAttributedStringInitWithData = nullptr;

id AttributedStringInitWithData(id self, SEL selector, id data, id options, id* attributes, id* error) {
  id key = ExportedString("NSCharacterEncodingDocumentOption");
  id named = options && key ? Send<id>(options, "objectForKey:", key) : nullptr;
  const uint64_t encoding = named ? Send<uint64_t>(named, "unsignedIntegerValue") : 0;
  const bool decodes = !data || Decodes(data, encoding ? encoding : kUTF8Encoding);
  if (!decodes && !encoding && key) {
    const ByteOrderMark* mark = MarkOf(data);
    if (mark) {
      const uint64_t length = Send<uint64_t>(data, "length") - mark->bytes.size();
      data = Send<id>(data, "subdataWithRange:", NSRange{int64_t(mark->bytes.size()), int64_t(length)});
    }
    options = WithEncoding(options, key, mark ? mark->encoding : kISOLatin1Encoding);
  }
  const std::optional<id> made =
      Initialized(gAttributedStringInitWithData, self, selector, data, options, attributes, error);
  if (!made)
    Report(error, decodes ? ErrorWith("NSCocoaErrorDomain", kCorruptFile,
                                      "The data couldn't be read because it isn't in the correct format.")
                          : ErrorWith("NSCocoaErrorDomain", kInapplicableStringEncoding,
                                      "The text couldn't be read in the encoding named."));
  return made.value_or(nullptr);
}

// RTFD data is a file wrapper in GNUstep's archive form, which GNUstep read
// with an unarchiver that makes any class the data names, each then reading
// itself from the data, and answered whatever object came of it. A file
// wrapper's archive names the wrapper's class and, for its contents and the
// files' attributes, data, strings, dictionaries, arrays, numbers and dates
// (with the classes above them): it is read with an unarchiver that makes
// only those, and answers only a file wrapper. Data that is none (seven
// bytes of anything), and data naming any other class, make no wrapper, and
// RTFD of them no text. NSValue is named only above NSNumber: a value of its
// own, whose type the data gives, GNUstep would copy by that type from the
// fewer bytes the data holds, so none is made.
constexpr std::string_view kSerializedWrapperClasses[] = {
    "NSFileWrapper", "NSObject", "NSData",   "NSMutableData", "NSString", "NSMutableString", "NSDictionary",
    "NSMutableDictionary", "NSArray", "NSMutableArray", "NSNumber", "NSValue", "NSDate"};

// The unarchiver finds the class of each name the data gives in its
// dictionary of names first, before it looks the class up.
const PrivateDetail kUnarchiverNames[] = {
    {PrivateDetail::Variable, "NSUnarchiver", "objDict", "@\"NSMutableDictionary\""},
};

// Raises as the unarchiver raises for a class it cannot find, through the
// unarchiver's frames.
[[noreturn]] void RefuseInArchive(const std::string& reason) {
  RaiseNatively("NSInvalidUnarchiveOperationException", reason);
}

// The dictionary's lookup, where the name is none of a file wrapper's
// archive: it raises before anything of that class is made.
id SerializedWrapperClassName(id self, SEL selector, id name) {
  const std::string text = StringFromNative(name);
  if (std::find(std::begin(kSerializedWrapperClasses), std::end(kSerializedWrapperClasses), text) ==
      std::end(kSerializedWrapperClasses))
    RefuseInArchive("A file wrapper's archive names no class " + text + ".");
  const IMP own = class_getMethodImplementation(class_getSuperclass(ObjectClass(self)), selector);
  return AsFunction<id(id, SEL, id)>(own)(self, selector, name);
}

// The class the reading makes in place of a value of NSValue's own: its
// reading raises before a byte of the value is read.
id RefusedValueInitWithCoder(id self, SEL, id) {
  ReleaseQuietly(self);
  RefuseInArchive("A file wrapper's archive holds no value of its own type.");
}

const char* RefusedValueClassName() {
  static const Class refused = MakeDelegateClass(
      "LWSerializedWrapperRefusedValue", "NSObject", {{"initWithCoder:", AsIMP(&RefusedValueInitWithCoder), "@@:@"}});
  return class_getName(refused);
}

// The class the unarchiver's dictionary of names takes for the reading: its
// own, with the lookup above. Nil where the dictionary is of another class
// than the first one was.
Class SerializedWrapperNamesClass(Class names) {
  static const Class restricted = [names] {
    return MakeDelegateClass("LWSerializedWrapperNames", class_getName(names),
                             {{"objectForKey:", AsIMP(&SerializedWrapperClassName), "@@:@"}});
  }();
  return class_getSuperclass(restricted) == names ? restricted : nullptr;
}

// The file wrapper the data holds, retained; nil for any other.
id UnarchivedFileWrapper(id data) {
  id unarchiver = Send<id>(NSObject::Allocate("NSUnarchiver"), "initForReadingWithData:", data);
  id* names = InstanceVariable<id>(unarchiver, "objDict");
  const Class restricted = names && *names ? SerializedWrapperNamesClass(ObjectClass(*names)) : nullptr;
  id root = nullptr;
  if (restricted) {
    object_setClass(*names, restricted);
    try {
      Send<void>(unarchiver, "decodeClassName:asClassName:", AutoreleasedString("NSValue"),
                 AutoreleasedString(RefusedValueClassName()));
      root = Send<id>(unarchiver, "decodeObject");
    } catch (const NativeException&) {
    }
  }
  const bool wrapper = root && InheritsFromClass(root, "NSFileWrapper");
  if (wrapper) Send<id>(root, "retain");
  ReleaseQuietly(unarchiver);
  return wrapper ? root : nullptr;
}

id WrapperInitWithSerializedRepresentation(id self, SEL, id data) {
  ReleaseQuietly(self);
  try {
    return data ? UnarchivedFileWrapper(data) : nullptr;
  } catch (const NativeException&) {
    return nullptr; // data that is no archive
  }
}

// Where the unarchiver's make-up differs, no serialized data is read.
id NoWrapperOfSerializedRepresentation(id self, SEL, id) {
  ReleaseQuietly(self);
  return nullptr;
}

const PrivateDetail kCaretTimer[] = {
    {PrivateDetail::InstanceMethod, "NSTextView", "_blink:", "v@:@"},
    {PrivateDetail::InstanceMethod, "NSTextView", "_stopInsertionTimer", "v@:"},
};

} // namespace

std::span<const Shim> TextShims() {
  static const Shim shims[] = {
      {"NSAttributedString", "URLAtIndex:effectiveRange:", "@@:Q^{_NSRange=QQ}", AsIMP(&URLAtIndex)},
      {"NSAttributedString", "initWithData:options:documentAttributes:error:", "@@:@@^@^@",
       GuardedIMP<&AttributedStringInitWithData>(), false, true, &gAttributedStringInitWithData},
      {"NSFileWrapper", "initWithSerializedRepresentation:", "@@:@",
       GuardedIMP<&WrapperInitWithSerializedRepresentation>(), false, true, nullptr, kUnarchiverNames,
       GuardedIMP<&NoWrapperOfSerializedRepresentation>()},
      {"NSParagraphStyle", "isEqual:", "C@:@", GuardedIMP<&StyleIsEqual>(), false, true, &gStyleIsEqual},
      {"NSText", "baseWritingDirection", "q@:", GuardedIMP<&BaseWritingDirection>()},
      {"NSText", "setBaseWritingDirection:", "v@:q", GuardedIMP<&SetBaseWritingDirection>()},
      {"NSTextView", "validateMenuItem:", "C@:@", GuardedIMP<&ValidateMenuItem>(), false, true, &gValidateMenuItem},
      {"NSTextView", "validateUserInterfaceItem:", "C@:@", GuardedIMP<&ValidateUserInterfaceItem>(), false, true,
       &gValidateUserInterfaceItem},
      {"NSTextView", "_blink:", "v@:@", GuardedIMP<&Blink>(), false, true, &gBlink, kCaretTimer},
      {"NSSpellChecker", "checkSpellingOfString:startingAt:language:wrap:inSpellDocumentWithTag:wordCount:",
       "{_NSRange=QQ}@:@i@Ci^i", GuardedIMP<&CheckSpelling>(), false, true, &gCheckSpelling},
  };
  return shims;
}

} // namespace Cocoa::Shims
