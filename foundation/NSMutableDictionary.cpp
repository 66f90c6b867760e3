/*
 * Creates, loads and edits native mutable dictionaries. Constructors must hand a finished native
 * object to the base class, so the helpers in the unnamed namespace check arguments and send the
 * creating message first; an exception there leaves no wrapper behind. File and URL sources are
 * first parsed by PropertyListFiles into a list, which is then copied into a mutable dictionary.
 * Constructors and factories part ways on bad input: where the constructors for dictionaries,
 * files and URLs raise for Nil, the matching factories answer Nil. Edits are sent straight to the
 * wrapped native object.
 */
#include "foundation/NSMutableDictionary.h"

#include "bridge/NativeNumbers.h"
#include "bridge/FileManager.h"
#include "bridge/NativeString.h"
#include "foundation/NSArray.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"
#include "foundation/PropertyListFiles.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {

id AllocatedMutableDictionary() { return NSObject::Allocate("NSMutableDictionary"); }

// Uses the class method rather than alloc and init, so the result is borrowed and its constructor
// passes false. Both checks come before the send, and the native selector takes the objects ahead
// of the keys, the reverse of the parameter order here.
id MutableDictionaryWithObjectsForKeys(const fw::Ref<NSArray>& keys, const fw::Ref<NSArray>& objects) {
  if (!keys) throw fw::NilObjectException("Cocoa.NSDictionary.Constructor: keys cannot be nil.");
  if (!objects) throw fw::NilObjectException();
  return Cocoa::Send<id>(NSClassFromString("NSMutableDictionary"), "dictionaryWithObjects:forKeys:", objects->Id(),
                  keys->Id());
}

id InitWithDictionary(const fw::Ref<NSDictionary>& d) {
  // Checked before allocation, so a Nil argument raises without leaving an allocated native object
  // that nobody releases.
  if (!d) throw fw::NilObjectException();
  return Cocoa::Send<id>(AllocatedMutableDictionary(), "initWithDictionary:", d->Id());
}

// With copyItems true the native side copies the values as well; with false the new dictionary
// shares them with d.
id InitWithDictionary(const fw::Ref<NSDictionary>& d, bool copyItems) {
  if (!d) throw fw::NilObjectException();
  return Cocoa::Send<id>(AllocatedMutableDictionary(), "initWithDictionary:copyItems:", d->Id(), copyItems);
}

id InitMutableDictionaryWithObjectsForKeys(const std::vector<fw::Ref<NSObject>>& keys, const std::vector<fw::Ref<NSObject>>& objects) {
  // The two local arrays only need to live through the send, because the dictionary keeps its own
  // hold on the entries. Pairing is by position, keys[i] with objects[i], and the native
  // initializer raises when the counts differ.
  NSArray nativeKeys(keys);
  NSArray nativeObjects(objects);
  return Cocoa::Send<id>(AllocatedMutableDictionary(), "initWithObjects:forKeys:", nativeObjects.Id(), nativeKeys.Id());
}

// Read from the bytes the road reads (PropertyListFiles.h): GNUstep would
// read the file before a NUL or %00, and block on a fifo.
id InitMutableDictionaryWithList(const fw::Ref<NSObject>& list) {
  // Copying the list makes the top level editable whatever class the parser produced, but it is a
  // shallow copy: nested arrays and dictionaries are the parser's own objects. Without a list
  // nothing is allocated, and the null id becomes a wrapper without an object.
  return list ? Cocoa::Send<id>(AllocatedMutableDictionary(), "initWithDictionary:", list->Id()) : nullptr;
}

id InitWithPath(const std::string& path) {
  return InitMutableDictionaryWithList(PropertyListFiles::ListInFile(path, "NSDictionary"));
}

// Raises only for a Nil reference; a path that leads to no readable list goes on to the other
// overload and ends as a null id.
id InitWithPath(const fw::Ref<NSString>& path) {
  if (!path) throw fw::NilObjectException("path cannot be nil.");
  return InitWithPath(path->StringValue());
}

id InitMutableDictionaryWithURL(const fw::Ref<NSURL>& url) {
  if (!url) throw fw::NilObjectException();
  // The URL's native id is passed on, not a path string, so finding the file is left to the
  // ListInFile overload for ids.
  return InitMutableDictionaryWithList(PropertyListFiles::ListInFile(url->Id(), "NSDictionary"));
}

id InitMutableDictionaryWithFile(const fw::Ref<fw::FolderItem>& file) {
  if (!file) throw fw::NilObjectException();
  // Joins the path route, so files and path strings are read in the same way.
  return InitWithPath(FileManager::POSIXPath(file));
}

// Capacities are unsigned 32-bit native sizes, cut to that width; a negative
// one would ask for about four billion entries.
uint64_t CapacityHint(int64_t capacity) { return capacity < 0 ? 0 : ReservedCapacity(uint32_t(capacity)); }

} // namespace

// False because the helper's class method answers a borrowed object; the constructors fed by alloc
// and init pass true. The flag must follow the helper if its message ever changes.
NSMutableDictionary::NSMutableDictionary(const fw::Ref<NSArray>& keys, const fw::Ref<NSArray>& objects)
    : NSDictionary(MutableDictionaryWithObjectsForKeys(keys, objects), false) {}

NSMutableDictionary::NSMutableDictionary(const fw::Ref<NSDictionary>& d) : NSDictionary(InitWithDictionary(d), true) {}

NSMutableDictionary::NSMutableDictionary(const fw::Ref<NSDictionary>& d, bool copyItems)
    : NSDictionary(InitWithDictionary(d, copyItems), true) {}

NSMutableDictionary::NSMutableDictionary(const std::vector<fw::Ref<NSObject>>& keys,
                                         const std::vector<fw::Ref<NSObject>>& objects)
    : NSDictionary(InitMutableDictionaryWithObjectsForKeys(keys, objects), true) {}

NSMutableDictionary::NSMutableDictionary(const fw::Ref<NSString>& path) : NSDictionary(InitWithPath(path), true) {}

NSMutableDictionary::NSMutableDictionary(const fw::Ref<NSURL>& url) : NSDictionary(InitMutableDictionaryWithURL(url), true) {}

NSMutableDictionary::NSMutableDictionary(const fw::Ref<fw::FolderItem>& file)
    : NSDictionary(InitMutableDictionaryWithFile(file), true) {}

// The capacity is only a hint and the dictionary starts empty. Before ReservedCapacity sees it, -1
// becomes 0 and 4294967301 is cut to its low 32 bits, 5.
NSMutableDictionary::NSMutableDictionary(int64_t capacity)
    : NSDictionary(Cocoa::Send<id>(NSClassFromString("NSMutableDictionary"), "dictionaryWithCapacity:", CapacityHint(capacity)),
                   false) {}

Class NSMutableDictionary::ClassRef() { return CachedClass<"NSMutableDictionary">(); }

fw::Ref<NSMutableDictionary> NSMutableDictionary::Create() {
  return WrapBorrowed<NSMutableDictionary>(Cocoa::Send<id>(ClassRef(), "dictionary"));
}

fw::Ref<NSMutableDictionary> NSMutableDictionary::CreateWithCapacity(int64_t capacity) {
  return WrapBorrowed<NSMutableDictionary>(Cocoa::Send<id>(ClassRef(), "dictionaryWithCapacity:", CapacityHint(capacity)));
}

fw::Ref<NSMutableDictionary> NSMutableDictionary::CreateWithDictionary(const fw::Ref<NSDictionary>& d) {
  // IsValid guards the send here, so an absent dictionary gives Nil where the constructor raises.
  if (!IsValid(d)) return nullptr;
  return WrapBorrowed<NSMutableDictionary>(Cocoa::Send<id>(ClassRef(), "dictionaryWithDictionary:", d->Id()));
}

fw::Ref<NSMutableDictionary> NSMutableDictionary::CreateWithFile(const fw::Ref<fw::FolderItem>& file) {
  // POSIXPath is reached only with a file present. A Nil file and an unreadable one both end as a
  // null list, so callers cannot tell them apart.
  const auto list = file ? PropertyListFiles::ListInFile(FileManager::POSIXPath(file), "NSDictionary") : nullptr;
  if (!list) return nullptr;
  return WrapBorrowed<NSMutableDictionary>(Cocoa::Send<id>(ClassRef(), "dictionaryWithDictionary:", list->Id()));
}

fw::Ref<NSMutableDictionary> NSMutableDictionary::CreateWithObject(id key, id value) {
  if (!key || !value) throw fw::NilObjectException();
  // Value goes before key in the native selector; both are plain ids, so swapping them would
  // compile and store the pair the wrong way round.
  return WrapBorrowed<NSMutableDictionary>(Cocoa::Send<id>(ClassRef(), "dictionaryWithObject:forKey:", value, key));
}

fw::Ref<NSMutableDictionary> NSMutableDictionary::CreateWithObjects(const std::vector<fw::Ref<NSObject>>& keys,
                                                                    const std::vector<fw::Ref<NSObject>>& objects) {
  // Wraps the lists in native arrays exactly as the matching constructor does, but the class
  // method's answer is borrowed.
  NSArray nativeKeys(keys);
  NSArray nativeObjects(objects);
  return WrapBorrowed<NSMutableDictionary>(
      Cocoa::Send<id>(ClassRef(), "dictionaryWithObjects:forKeys:", nativeObjects.Id(), nativeKeys.Id()));
}

fw::Ref<NSMutableDictionary> NSMutableDictionary::CreateWithURL(const fw::Ref<NSURL>& url) {
  // An absent URL takes the same way out as a failed read, without the exception the constructor
  // raises.
  const auto list = IsValid(url) ? PropertyListFiles::ListInFile(url->Id(), "NSDictionary") : nullptr;
  if (!list) return nullptr;
  return WrapBorrowed<NSMutableDictionary>(Cocoa::Send<id>(ClassRef(), "dictionaryWithDictionary:", list->Id()));
}

// On equal keys d's value wins: {a:1, b:2} with {b:3, c:4} added becomes {a:1, b:3, c:4}.
void NSMutableDictionary::AddEntries(const fw::Ref<NSDictionary>& d) {
  if (!d) throw fw::NilObjectException("Cocoa.NSMutableDictionary.AddEntries: d cannot be nil.");
  Send<void>("addEntriesFromDictionary:", d->Id());
}

void NSMutableDictionary::Clear() { Send<void>("removeAllObjects"); }

// Sends the message itself instead of calling Clear, so a subclass that overrides one of the two
// leaves the other unchanged.
void NSMutableDictionary::RemoveAll() { Send<void>("removeAllObjects"); }

void NSMutableDictionary::Remove(const fw::Ref<NSArray>& keys) {
  if (IsValid(keys)) Send<void>("removeObjectsForKeys:", keys->Id());
}

void NSMutableDictionary::Remove(id key) {
  if (!key) throw fw::NilObjectException();
  // A key that is not in the dictionary is no error; the native call then changes nothing.
  Send<void>("removeObjectForKey:", key);
}

// The dictionary itself already holds exactly its entries: GNUstep would
// empty it before reading them.
void NSMutableDictionary::Replace(const fw::Ref<NSDictionary>& d) {
  // Native ids are compared, not wrappers, so a second wrapper around the same native dictionary
  // is also recognised as the dictionary itself.
  if (IsValid(d) && d->Id() != Id()) Send<void>("setDictionary:", d->Id());
}

void NSMutableDictionary::SetValue(id key, id value) {
  if (!key || !value) throw fw::NilObjectException();
  // The native dictionary copies the key and retains the value, so later changes to a mutable key
  // object do not disturb the entry.
  Send<void>("setObject:forKey:", value, key);
}

fw::Ref<NSDictionary> NSMutableDictionary::Operator_Add(const fw::Ref<NSDictionary>& d) {
  // Changes this dictionary rather than building a sum, so the left operand is altered. The call
  // is virtual: a subclass's AddEntries takes effect here too, and the exception for a Nil d comes
  // from it.
  AddEntries(d);
  return SelfRef<NSMutableDictionary>();
}

} // namespace Cocoa
