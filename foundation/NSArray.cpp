/*
 * Builds native arrays from wrappers, strings, files and URLs, and turns their contents back into
 * wrappers, strings and Variants. Constructors take their id from helpers that check the argument
 * before allocating, and then tell NSObject whether that id is already owned (true) or has to be
 * retained (false). Factories mostly send a class message and wrap the borrowed answer, giving Nil
 * where a constructor would raise or leave a wrapper without an object. Element access goes
 * through Value for one item, with a bounds check, and through ValuesArray for a whole range of
 * raw ids.
 */
#include "foundation/NSArray.h"

#include "bridge/ConversionGuard.h"
#include "bridge/ClassLookup.h"
#include "bridge/FileManager.h"
#include "bridge/FileRoad.h"
#include "bridge/NativeString.h"
#include "bridge/Sizes.h"
#include "bridge/VersionGates.h"
#include "bridge/WrapperRegistry.h"
#include "corefoundation/CFArray.h"
#include "foundation/FoundationWrappers.h"
#include "foundation/NSDate.h"
#include "foundation/NSEnumerator.h"
#include "foundation/NSIndexSet.h"
#include "foundation/NSMutableArray.h"
#include "foundation/NSMutableIndexSet.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"
#include "foundation/ObjectFactory.h"
#include "foundation/PropertyListFiles.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {

// The CoreFoundation reference is used directly as an Objective-C object, so nothing is converted
// or copied. No ownership is passed on either, which is why the constructor using this gives
// false.
id CFArrayId(const fw::Ref<CoreFoundation::CFArray>& cf) {
  if (!cf) throw fw::NilObjectException();
  return static_cast<id>(const_cast<void*>(cf->Reference()));
}

// Read from the bytes the road reads (PropertyListFiles.h): GNUstep would
// read the file before a NUL or %00, and block on a fifo.
id InitArrayWithList(const fw::Ref<NSObject>& list) {
  // "initWithArray:" makes a separate, owned array, so the result outlives the list it was read
  // from. A list that could not be read gives nil, and the constructor then makes a wrapper
  // without an object.
  return list ? Cocoa::Send<id>(NSObject::Allocate("NSArray"), "initWithArray:", list->Id()) : nullptr;
}

// A Nil file raises, while a file that holds no readable array only gives nil; callers have to
// tell the two apart.
id InitWithFile(const fw::Ref<fw::FolderItem>& file) {
  if (!file) throw fw::NilObjectException("NSArray.Constructor: FolderItem argument cannot be nil.");
  return InitArrayWithList(PropertyListFiles::ListInFile(FileManager::POSIXPath(file), "NSArray"));
}

// The argument is checked before anything is allocated.
id InitWithArray(const fw::Ref<NSArray>& other) {
  if (!IsValid(other)) throw fw::NilObjectException("NSArray.Constructor: NSArray argument cannot be nil.");
  return Cocoa::Send<id>(NSObject::Allocate("NSArray"), "initWithArray:", other->Id());
}

id InitWithArray(const fw::Ref<NSArray>& other, bool copyItems) {
  if (!IsValid(other)) throw fw::NilObjectException("NSArray.Constructor: NSArray argument cannot be nil.");
  // With copyItems true each element is sent a copy message, so the new array holds its own copies
  // one level deep; with false it shares the elements with `other`.
  return Cocoa::Send<id>(NSObject::Allocate("NSArray"), "initWithArray:copyItems:", other->Id(), copyItems);
}

id InitWithURL(const fw::Ref<NSURL>& url) {
  if (!IsValid(url)) throw fw::NilObjectException("NSArray.Constructor: NSURL argument cannot be nil.");
  return InitArrayWithList(PropertyListFiles::ListInFile(url->Id(), "NSArray"));
}

// InitWithObjects answers nil for an empty list, so the empty case is refused here before it could
// become a wrapper without an object.
id InitWithNonEmptyObjects(const std::vector<fw::Ref<NSObject>>& objects) {
  if (objects.empty()) throw fw::NilObjectException("NSArray.Constructor: NSObject argument cannot be nil.");
  return NSArray::InitWithObjects(NSClassFromString("NSArray"), objects);
}

} // namespace

NSArray::NSArray(const fw::Ref<CoreFoundation::CFArray>& cf) : NSObject(CFArrayId(cf), false) {}

// The helper returns the result of an alloc and init pair, already owned, so true keeps NSObject
// from retaining it a second time.
NSArray::NSArray(const fw::Ref<fw::FolderItem>& file) : NSObject(InitWithFile(file), true) {}

NSArray::NSArray(const fw::Ref<NSArray>& other) : NSObject(InitWithArray(other), true) {}

NSArray::NSArray(const fw::Ref<NSArray>& other, bool copyItems) : NSObject(InitWithArray(other, copyItems), true) {}

NSArray::NSArray(const std::vector<fw::Ref<NSObject>>& objects)
    : NSObject(InitWithNonEmptyObjects(objects), true) {}

NSArray::NSArray(const fw::Ref<NSURL>& url) : NSObject(InitWithURL(url), true) {}

// An empty list still makes an (empty) native array.
NSArray::NSArray(const std::vector<std::string>& values)
    : NSObject(values.empty() ? Initialize(Allocate("NSArray"))
                              : InitWithObjects(NSClassFromString("NSArray"), NativeStrings(values)),
               true) {}

Class NSArray::ClassRef() { return CachedClass<"NSArray">(); }

// "array" returns an object the caller does not own, hence WrapBorrowed; the same holds for the
// other class factory messages below.
fw::Ref<NSArray> NSArray::Create() { return WrapBorrowed<NSArray>(Cocoa::Send<id>(ClassRef(), "array")); }

fw::Ref<NSArray> NSArray::CreateFromArrayOfStrings(const std::vector<std::string>& values) {
  return fw::New<NSArray>(values);
}

fw::Ref<NSArray> NSArray::CreateWithArray(const fw::Ref<NSArray>& other) {
  return WrapBorrowed<NSArray>(Cocoa::Send<id>(ClassRef(), "arrayWithArray:", IdOf(other)));
}

fw::Ref<NSArray> NSArray::CreateWithFile(const fw::Ref<fw::FolderItem>& file) {
  // A Nil file and an unreadable one both end as a Nil list here and so as a Nil answer, where the
  // constructor raises for the Nil file.
  const auto list = file ? PropertyListFiles::ListInFile(FileManager::POSIXPath(file), "NSArray") : nullptr;
  if (!list) return nullptr;
  return WrapBorrowed<NSArray>(Cocoa::Send<id>(ClassRef(), "arrayWithArray:", list->Id()));
}

fw::Ref<NSArray> NSArray::CreateWithObject(const fw::Ref<NSObject>& object) {
  if (!IsValid(object)) return nullptr;
  return WrapBorrowed<NSArray>(Cocoa::Send<id>(ClassRef(), "arrayWithObject:", object->Id()));
}

fw::Ref<NSArray> NSArray::CreateWithObjects(const std::vector<fw::Ref<NSObject>>& objects) {
  if (objects.empty()) return nullptr;
  // ObjectIds raises on a bad element before anything is sent. The vector has to stay alive across
  // the send, because the native side reads the ids straight from its buffer.
  std::vector<id> ids = ObjectIds(objects);
  return WrapBorrowed<NSArray>(Cocoa::Send<id>(ClassRef(), "arrayWithObjects:count:", ids.data(), uint64_t(ids.size())));
}

fw::Ref<NSArray> NSArray::CreateWithURL(const fw::Ref<NSURL>& url) {
  const auto list = IsValid(url) ? PropertyListFiles::ListInFile(url->Id(), "NSArray") : nullptr;
  if (!list) return nullptr;
  return WrapBorrowed<NSArray>(Cocoa::Send<id>(ClassRef(), "arrayWithArray:", list->Id()));
}

// GNUstep hangs on "objectsAtIndexes:" with nil, so an index set without an
// object is refused like a Nil one.
fw::Ref<NSArray> NSArray::CreateFromNSArray(const fw::Ref<NSArray>& source, const fw::Ref<NSIndexSet>& indexes) {
  if (!source || !indexes || !indexes->Id()) throw fw::NilObjectException();
  return WrapBorrowed<NSArray>(Cocoa::Send<id>(source->Id(), "objectsAtIndexes:", indexes->Id()));
}

// Elements are gathered in a mutable array and copied at the end. The array's declared element
// type, not each element's own, picks the conversion, and a Variant that is not an array skips the
// loop and gives an empty result.
fw::Ref<NSArray> NSArray::CreateFromObjectsArray(const fw::Variant& array) {
  auto collected = fw::New<NSMutableArray>();
  if (array.IsArray()) {
    const std::vector<fw::Variant>& elements = array.ArrayValue();
    // Marks this element list as being converted while the loop runs, because converting an object
    // element can lead back to the same list.
    ConversionGuard guard(&elements);
    for (const fw::Variant& element : elements) {
      fw::Ref<NSObject> native;
      switch (array.ArrayElementType()) {
      case fw::Variant::TypeBoolean: native = fw::New<NSNumber>(element.BooleanValue()); break;
      case fw::Variant::TypeInt32:
      // Both integer widths are read as 64 bits, so an Int32 is widened and one number constructor
      // serves both.
      case fw::Variant::TypeInt64: native = fw::New<NSNumber>(element.Int64Value()); break;
      case fw::Variant::TypeString: native = fw::New<NSString>(std::string_view(element.StringValue())); break;
      case fw::Variant::TypeDouble: native = fw::New<NSNumber>(element.DoubleValue()); break;
      case fw::Variant::TypeDate: native = fw::New<NSDate>(element.DateValue()); break;
      case fw::Variant::TypeObject:
        native = NSObjectFromVariant(element);
        // An object that cannot be converted is an error. It must raise here, or the test after
        // the switch would take it for an unsupported element type and quietly end the loop.
        if (!native) throw fw::TypeMismatchException();
        break;
      default: break;
      }
      // Reached with Nil only through the default case. The element type is shared by the whole
      // array, so the first element already decides it, and leaving the loop gives the empty
      // array.
      if (!native) break;
      // A wrapper can exist without a native object, and native arrays cannot hold nil, so this is
      // refused before Append.
      if (!native->Id()) throw fw::TypeMismatchException();
      collected->Append(native);
    }
  }
  return collected->Copy();
}

uint64_t NSArray::Count() const { return Send<uint64_t>("count"); }

// "copy" returns an owned object, hence true. For an immutable array the native side may hand back
// the same object retained, so the copy's id can equal this one's.
fw::Ref<NSArray> NSArray::Copy() const { return fw::New<NSArray>(Send<id>("copy"), true); }

fw::Ref<CoreFoundation::CFArray> NSArray::ToCFArray() const {
  return fw::New<CoreFoundation::CFArray>(CoreFoundation::CFTypeRef{Id()}, false);
}

id NSArray::Value(int64_t index) const {
  // Tested before the bounds, so a wrapper without an object answers nil for any index, even -1,
  // instead of raising.
  if (!Id()) return nullptr;
  // Both sides are compared as signed numbers, and negatives are caught first because the cast
  // below would turn -1 into a huge index. With three elements, index 2 passes and index 3 raises,
  // since 3 <= 3.
  if (index < 0 || int64_t(Count()) <= index) throw fw::OutOfBoundsException();
  return Send<id>("objectAtIndex:", uint64_t(index));
}

// Needs no bounds check: "lastObject" answers nil for an empty array.
id NSArray::LastValue() const { return Send<id>("lastObject"); }

fw::Ref<NSObject> NSArray::NSValue(int64_t index) const {
  if (!Id()) return nullptr;
  // The factory can only pick the element's wrapper class once the wrappers are registered.
  RegisterFoundationWrappers();
  return NSObjectFromNSPtr(Value(index), false, false);
}

// The range is checked before the block is made: a caller's length must not
// reserve memory for elements the array does not have.
fw::Ref<fw::MemoryBlock> NSArray::ValuesArray(const NSRange& range) const {
  // In an array of four, the range at 2 with length 3 would end at 5 and raises here.
  if (!NSRangeIsWithin(range, int64_t(Count())))
    throw fw::OutOfBoundsException("NSArray::ValuesArray: the range lies outside the array.");
  auto block = fw::New<fw::MemoryBlock>(range.length * quenblat_32_64bits_savviness::SizeOfPointer());
  // The native call copies bare pointers without retaining them, so the ids in the block are good
  // only while something, usually this array, keeps the elements alive. Three elements fill 24
  // bytes.
  Send<void>("getObjects:range:", static_cast<void*>(block->Data()), range);
  return block;
}

std::vector<fw::Ref<NSObject>> NSArray::Values(const NSRange& range) const {
  return WrappedValues<NSObject>(range);
}

std::vector<fw::Ref<NSObject>> NSArray::ToObjectArray() const { return Values(NSMakeRange(0, int64_t(Count()))); }

std::vector<std::string> NSArray::ToStringArray() const {
  std::vector<std::string> strings;
  // The wrappers from ToObjectArray live until the loop ends. An element that is not a string is
  // still passed on; StringValues is the strict variant.
  for (const fw::Ref<NSObject>& element : ToObjectArray()) strings.push_back(StringFromNative(element->Id()));
  return strings;
}

std::vector<std::string> NSArray::StringsOf(id array) {
  // The temporary wrapper is built with false, so the caller's ownership of `array` is left as it
  // was.
  return array ? NSArray(array, false).ToStringArray() : std::vector<std::string>{};
}

std::vector<std::string> NSArray::StringValues() const {
  std::vector<std::string> strings;
  for (int64_t k = 0; k < int64_t(Count()); ++k) {
    id element = Value(k);
    // Checked before the conversion, so the first element of another class raises and the strings
    // collected so far are dropped.
    if (!InheritsFromClass(element, "NSString")) throw fw::TypeMismatchException();
    strings.push_back(StringFromNative(element));
  }
  return strings;
}

fw::Variant NSArray::VariantValue() {
  // Keyed on the native id rather than on this wrapper, because each level of nesting gets a new
  // wrapper. If array A holds A, the element's wrapper calls this method again with the same id,
  // and the guard raises instead of recursing without end.
  ConversionGuard guard(Id());
  const int64_t count = int64_t(Count());
  std::vector<fw::Variant> values;
  values.reserve(size_t(count));
  RegisterFoundationWrappers();
  for (int64_t k = 0; k < count; ++k) {
    fw::Ref<NSObject> wrapper = NSObjectFromNSPtr(Value(k), false, false);
    if (!wrapper) throw fw::NilObjectException();
    // The call is virtual, so a nested array or dictionary converts itself in turn, while the
    // guard of this level is still held.
    values.push_back(wrapper->VariantValue());
  }
  return fw::Variant::Array(fw::Variant::TypeObject, std::move(values));
}

bool NSArray::ContainsObject(const fw::Ref<NSObject>& object) const {
  if (!IsValid(object)) throw fw::NilObjectException("NSArray.ContainsObject: NSObject argument cannot be nil.");
  return Send<bool>("containsObject:", object->Id());
}

uint32_t NSArray::IndexOf(const fw::Ref<NSObject>& object) const {
  // The native not-found marker is 0x7FFFFFFFFFFFFFFF; the cast keeps its low 32 bits, 0xFFFFFFFF,
  // which is NotFound. The other searches narrow their answer in the same way.
  return uint32_t(Send<uint64_t>("indexOfObject:", IdOf(object)));
}

// GNUstep crashes on "indexOfObject:inRange:" with nil.
uint32_t NSArray::IndexOf(const fw::Ref<NSObject>& object, const NSRange& range) const {
  if (!IsValid(object)) return NotFound;
  return uint32_t(Send<uint64_t>("indexOfObject:inRange:", object->Id(), range));
}

// Compares pointers and not contents, so an equal but distinct string is not found here though
// IndexOf finds it.
uint32_t NSArray::IndexOfObjectIdentical(const fw::Ref<NSObject>& object) const {
  return uint32_t(Send<uint64_t>("indexOfObjectIdenticalTo:", IdOf(object)));
}

uint32_t NSArray::IndexOfObjectIdentical(const fw::Ref<NSObject>& object, const NSRange& range) const {
  if (!IsValid(object)) return NotFound;
  return uint32_t(Send<uint64_t>("indexOfObjectIdenticalTo:inRange:", object->Id(), range));
}

bool NSArray::IsEqual(const fw::Ref<NSArray>& other) const {
  return Send<bool>("isEqualToArray:", IdOf(other));
}

std::string NSArray::Join(std::string_view separator) const {
  // Elements that are not strings contribute their description.
  return Send<std::string>("componentsJoinedByString:", separator);
}

// GNUstep raises on "arrayByAddingObject:" with nil.
fw::Ref<NSArray> NSArray::ArrayByAddingObject(const fw::Ref<NSObject>& object) const {
  return WrapBorrowed<NSArray>(Send<id>("arrayByAddingObject:", ElementId(object)));
}

fw::Ref<NSArray> NSArray::ArrayByAddingObjectsFromArray(const fw::Ref<NSArray>& other) const {
  return WrapBorrowed<NSArray>(Send<id>("arrayByAddingObjectsFromArray:", IdOf(other)));
}

fw::Ref<NSArray> NSArray::Subarray(const NSRange& range) const {
  // The range goes to the native method unchecked, unlike in ValuesArray; natively, a range past
  // the end raises.
  return WrapBorrowed<NSArray>(Send<id>("subarrayWithRange:", range));
}

fw::Ref<NSArray> NSArray::Values(const std::vector<uint32_t>& indexes) const {
  auto set = fw::New<NSMutableIndexSet>();
  // An index set is sorted and holds an index once, so the indexes 3, 1, 3 give two elements,
  // those at 1 and 3. The result need not match the argument in length or order.
  for (uint32_t index : indexes) set->Add(int64_t(index));
  return WrapBorrowed<NSArray>(Send<id>("objectsAtIndexes:", set->Id()));
}

fw::Ref<NSEnumerator> NSArray::Enumerator() const {
  // Where this version gate is closed the answer is Nil, even for a wrapper without an object,
  // since the exception below is not reached. ReverseEnumerator has no such gate.
  if (!Carbon::IsLion()) return nullptr;
  id enumerator = Send<id>("objectEnumerator");
  if (!enumerator) throw fw::NilObjectException("NSArray.Enumerator: enumRef cannot be nil.");
  return fw::New<NSEnumerator>(enumerator, false);
}

fw::Ref<NSEnumerator> NSArray::ReverseEnumerator() const {
  return WrapBorrowed<NSEnumerator>(Send<id>("reverseObjectEnumerator"));
}

// Written only where the road finds a regular file or nothing, and only a
// property list (as NSDictionary::WriteToFile).
bool NSArray::Write(const fw::Ref<fw::FolderItem>& file, bool atomically) const {
  const auto path = file ? FileRoad::WritablePath(FileManager::POSIXPath(file)) : std::nullopt;
  // An absent path stops the expression here, so no write is attempted and the answer is False.
  return path && PropertyListFiles::WriteToFile(Id(), *path, atomically);
}

bool NSArray::Write(const fw::Ref<NSURL>& url, bool atomically) const {
  // The order matters: the destination is examined first, and a refusal keeps WriteToURL from
  // running.
  return FileRoad::WritablePath(IdOf(url)) && PropertyListFiles::WriteToURL(Id(), IdOf(url), atomically);
}

id NSArray::ElementId(const fw::Ref<NSObject>& object) {
  if (!IsValid(object)) throw fw::NilObjectException();
  return object->Id();
}

std::vector<id> NSArray::ObjectIds(const std::vector<fw::Ref<NSObject>>& objects) {
  std::vector<id> ids;
  ids.reserve(objects.size());
  // Stops with an exception at the first bad element. The ids are not retained, so the list of
  // wrappers must outlive their use.
  for (const fw::Ref<NSObject>& object : objects) ids.push_back(ElementId(object));
  return ids;
}

// The returned wrappers keep the new strings alive, so the list must be held until an array has
// taken the strings over.
std::vector<fw::Ref<NSObject>> NSArray::NativeStrings(const std::vector<std::string>& values) {
  std::vector<fw::Ref<NSObject>> strings;
  for (const std::string& value : values) strings.push_back(fw::New<NSString>(std::string_view(value)));
  return strings;
}

id NSArray::InitWithObjects(Class cls, const std::vector<fw::Ref<NSObject>>& objects) {
  if (objects.empty()) return nullptr;
  // Collecting the ids comes before Allocate, because an exception after it would leak the
  // allocated object.
  std::vector<id> ids = ObjectIds(objects);
  id allocated = Allocate(cls);
  // An init message may return a different object from the one it was sent to, so its answer is
  // used and `allocated` is not touched again.
  return Cocoa::Send<id>(allocated, "initWithObjects:count:", ids.data(), uint64_t(ids.size()));
}

} // namespace Cocoa
