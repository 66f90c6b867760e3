#include "bridge/ConversionGuard.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "bridge/ClassLookup.h"
#include "framework/Exceptions.h"
#include "native/corefoundation/CoreFoundation.h"

namespace Cocoa {

namespace {

std::unordered_set<const void*>& CollectionsInConversion() {
  thread_local std::unordered_set<const void*> collections;
  return collections;
}

[[noreturn]] void RaiseEndless() {
  throw fw::InvalidArgumentException(
      "The object reaches itself, or nests too deep, for GNUstep to describe, compare or store it.");
}

[[noreturn]] void RaiseUnwritable() {
  throw fw::InvalidArgumentException("The object is no property list GNUstep writes and reads back.");
}

} // namespace

// The collections being converted are those the walk is inside, one per
// level: their count is the walk's depth.
ConversionGuard::ConversionGuard(const void* collection) : mCollection(nullptr) {
  auto& collections = CollectionsInConversion();
  if (collections.size() >= size_t(kMaxNesting))
    throw fw::InvalidArgumentException("A collection nests deeper than a property list may.");
  if (!collections.insert(collection).second)
    throw fw::InvalidArgumentException("A collection that contains itself has no end.");
  mCollection = collection;
}

ConversionGuard::~ConversionGuard() {
  if (mCollection) CollectionsInConversion().erase(mCollection);
}

void RefuseEndless(id object) {
  if (!LWCFEnds(object)) RaiseEndless();
}

void RefuseEndlessComparison(const std::vector<id>& objects, id collection) {
  if (!LWCFSearchEnds(reinterpret_cast<const CFTypeRef*>(objects.data()), CFIndex(objects.size()), collection, false))
    RaiseEndless();
}

namespace detail {

namespace {

// The receivers a selector is looked at for: the selectors some classes
// answer by a comparison or a hash table answer others by none (an array
// adds an object without a look at the others, a set compares it).
enum class Receiver : uint8_t { Any, Set, Dictionary, ArrayOrDictionary, AttributedString, Defaults };

// What the send does with the object it is handed.
enum class Look : uint8_t {
  Described,        // describes or joins it: it must end
  Written,          // writes it as a property list in a text form: it must be one (CFPropertyListIsValid)
  WrittenInFormat,  // writes it as a property list in the form the next argument names
  Compared,         // compares the receiver with it
  Sought,           // compares it with the receiver's members (a dictionary's keys)
  SoughtAmongValues, // compares it with a dictionary's values
  Merged,           // compares its members with the receiver's and with each other
  Gathered,         // hashes its members into a new collection
  ObjectsGathered,  // hashes a C array of objects (the next argument its count) into a new collection
  Rehashed,         // hashes the receiver's members into a copy
  Performed,        // sends each member the selector it is handed (the next argument its object): where the table
                    // guards that selector, the receiver and the object must end
};

constexpr int kReceiver = -1;

struct GuardedSend {
  const char* selector;
  Receiver receiver;
  Look look;
  int argument; // the argument looked at, or kReceiver
};

constexpr GuardedSend kGuardedSends[] = {
    {"description", Receiver::Any, Look::Described, kReceiver},
    {"descriptionWithLocale:", Receiver::Any, Look::Described, kReceiver},
    {"descriptionWithLocale:indent:", Receiver::Any, Look::Described, kReceiver},
    {"debugDescription", Receiver::Any, Look::Described, kReceiver},
    {"componentsJoinedByString:", Receiver::Any, Look::Described, kReceiver},
    {"writeToFile:atomically:", Receiver::Any, Look::Described, kReceiver},
    {"writeToURL:atomically:", Receiver::Any, Look::Described, kReceiver},
    {"writeToFile:atomically:", Receiver::ArrayOrDictionary, Look::Written, kReceiver},
    {"writeToURL:atomically:", Receiver::ArrayOrDictionary, Look::Written, kReceiver},
    {"dataFromPropertyList:format:errorDescription:", Receiver::Any, Look::WrittenInFormat, 0},
    {"dataWithPropertyList:format:options:error:", Receiver::Any, Look::WrittenInFormat, 0},
    {"setObject:forKey:", Receiver::Defaults, Look::Written, 0},
    {"setPropertyList:forType:", Receiver::Any, Look::Written, 0},
    {"registerDefaults:", Receiver::Defaults, Look::Described, 0},
    {"setPersistentDomain:forName:", Receiver::Defaults, Look::Written, 0},
    {"setVolatileDomain:forName:", Receiver::Defaults, Look::Described, 0},
    {"isEqual:", Receiver::Any, Look::Compared, 0},
    {"isEqualToArray:", Receiver::Any, Look::Compared, 0},
    {"isEqualToSet:", Receiver::Any, Look::Compared, 0},
    {"isEqualToOrderedSet:", Receiver::Any, Look::Compared, 0},
    {"isEqualToDictionary:", Receiver::Any, Look::Compared, 0},
    {"isEqualToAttributedString:", Receiver::Any, Look::Compared, 0},
    {"isSubsetOfSet:", Receiver::Any, Look::Compared, 0},
    {"intersectsSet:", Receiver::Any, Look::Compared, 0},
    {"containsObject:", Receiver::Any, Look::Sought, 0},
    {"indexOfObject:", Receiver::Any, Look::Sought, 0},
    {"indexOfObject:inRange:", Receiver::Any, Look::Sought, 0},
    {"removeObject:", Receiver::Any, Look::Sought, 0},
    {"removeObject:inRange:", Receiver::Any, Look::Sought, 0},
    {"member:", Receiver::Any, Look::Sought, 0},
    {"objectForKey:", Receiver::Any, Look::Sought, 0},
    {"removeObjectForKey:", Receiver::Any, Look::Sought, 0},
    {"setObject:forKey:", Receiver::Dictionary, Look::Sought, 1},
    {"addObject:", Receiver::Set, Look::Sought, 0},
    {"setByAddingObject:", Receiver::Set, Look::Sought, 0},
    {"setAttributes:range:", Receiver::AttributedString, Look::Sought, 0},
    {"addAttributes:range:", Receiver::AttributedString, Look::Sought, 0},
    {"addAttribute:value:range:", Receiver::AttributedString, Look::Sought, 1},
    {"allKeysForObject:", Receiver::Any, Look::SoughtAmongValues, 0},
    {"removeObjectsInArray:", Receiver::Any, Look::Merged, 0},
    {"objectsForKeys:notFoundMarker:", Receiver::Any, Look::Merged, 0},
    {"removeObjectsForKeys:", Receiver::Any, Look::Merged, 0},
    {"addEntriesFromDictionary:", Receiver::Any, Look::Merged, 0},
    {"addObjectsFromArray:", Receiver::Set, Look::Merged, 0},
    {"unionSet:", Receiver::Any, Look::Merged, 0},
    {"minusSet:", Receiver::Any, Look::Merged, 0},
    {"intersectSet:", Receiver::Any, Look::Merged, 0},
    {"setByAddingObjectsFromArray:", Receiver::Any, Look::Merged, 0},
    {"setByAddingObjectsFromSet:", Receiver::Any, Look::Merged, 0},
    {"appendAttributedString:", Receiver::AttributedString, Look::Merged, 0},
    {"insertAttributedString:atIndex:", Receiver::AttributedString, Look::Merged, 0},
    {"replaceCharactersInRange:withAttributedString:", Receiver::AttributedString, Look::Merged, 1},
    {"setAttributedString:", Receiver::AttributedString, Look::Gathered, 0},
    {"setDictionary:", Receiver::Any, Look::Gathered, 0},
    {"initWithArray:", Receiver::Set, Look::Gathered, 0},
    {"initWithSet:", Receiver::Set, Look::Gathered, 0},
    {"initWithSet:copyItems:", Receiver::Set, Look::Gathered, 0},
    {"setWithArray:", Receiver::Set, Look::Gathered, 0},
    {"setWithSet:", Receiver::Set, Look::Gathered, 0},
    {"initWithDictionary:", Receiver::Dictionary, Look::Gathered, 0},
    {"initWithDictionary:copyItems:", Receiver::Dictionary, Look::Gathered, 0},
    {"dictionaryWithDictionary:", Receiver::Dictionary, Look::Gathered, 0},
    {"initWithObjects:forKeys:", Receiver::Dictionary, Look::Gathered, 1},
    {"dictionaryWithObjects:forKeys:", Receiver::Dictionary, Look::Gathered, 1},
    {"initWithObjects:count:", Receiver::Set, Look::ObjectsGathered, 0},
    {"setWithObjects:count:", Receiver::Set, Look::ObjectsGathered, 0},
    {"initWithObjects:forKeys:count:", Receiver::Dictionary, Look::ObjectsGathered, 1},
    {"dictionaryWithObjects:forKeys:count:", Receiver::Dictionary, Look::ObjectsGathered, 1},
    {"valueForKey:", Receiver::Set, Look::Described, kReceiver}, // each member's value, gathered into a set
    {"makeObjectsPerformSelector:", Receiver::Any, Look::Performed, 0},
    {"makeObjectsPerformSelector:withObject:", Receiver::Any, Look::Performed, 0},
    {"copy", Receiver::Set, Look::Rehashed, kReceiver},
    {"copy", Receiver::Dictionary, Look::Rehashed, kReceiver},
    {"mutableCopy", Receiver::Set, Look::Rehashed, kReceiver},
    {"mutableCopy", Receiver::Dictionary, Look::Rehashed, kReceiver},
};

// The table's rows by selector; built once, read by every thread.
const std::unordered_multimap<SEL, const GuardedSend*>& GuardedSendsBySelector() {
  static const auto* const bySelector = [] {
    auto* rows = new std::unordered_multimap<SEL, const GuardedSend*>;
    for (const GuardedSend& row : kGuardedSends) rows->emplace(sel_registerName(row.selector), &row);
    return rows;
  }();
  return *bySelector;
}

bool IsKindOf(Class cls, Class kind) {
  for (; cls && kind; cls = class_getSuperclass(cls))
    if (cls == kind) return true;
  return false;
}

// A class receives its class methods as its instances receive theirs.
bool Receives(id receiver, Receiver kind) {
  Class cls = ObjectClass(receiver);
  if (class_isMetaClass(cls)) cls = reinterpret_cast<Class>(receiver);
  switch (kind) {
  case Receiver::Any: return true;
  case Receiver::Set: return IsKindOf(cls, CachedClass<"NSSet">()) || IsKindOf(cls, CachedClass<"NSOrderedSet">());
  case Receiver::Dictionary: return IsKindOf(cls, CachedClass<"NSDictionary">());
  case Receiver::ArrayOrDictionary:
    return IsKindOf(cls, CachedClass<"NSArray">()) || IsKindOf(cls, CachedClass<"NSDictionary">());
  case Receiver::AttributedString: return IsKindOf(cls, CachedClass<"NSAttributedString">());
  case Receiver::Defaults: return IsKindOf(cls, CachedClass<"NSUserDefaults">());
  }
  return false;
}

// The object an argument hands over; nil for a text (a fresh string) and
// for what is no object.
id ObjectOf(const Argument& argument) {
  if (argument.kind == Kind::Object) return argument.object;
  if (argument.kind != Kind::Pointer) return nullptr;
  id object;
  std::memcpy(&object, argument.data, sizeof(object));
  return object;
}

uint64_t CountOf(const Argument& argument) {
  if (argument.kind != Kind::Signed && argument.kind != Kind::Unsigned) return 0;
  uint64_t count = 0;
  std::memcpy(&count, argument.data, std::min<size_t>(argument.size, sizeof(count)));
  return count;
}

bool Ends(id receiver, const GuardedSend& row, const Argument* arguments, size_t count) {
  if (row.argument >= int(count)) return true;
  const id object = row.argument == kReceiver ? receiver : ObjectOf(arguments[row.argument]);
  const auto sought = [](const id& one) { return reinterpret_cast<const CFTypeRef*>(&one); };
  switch (row.look) {
  case Look::Described: return LWCFEnds(object);
  case Look::Written: return object == nullptr || CFPropertyListIsValid(object, kCFPropertyListXMLFormat_v1_0);
  case Look::WrittenInFormat: {
    const bool binary = size_t(row.argument) + 1 < count &&
                        CountOf(arguments[row.argument + 1]) == uint64_t(kCFPropertyListBinaryFormat_v1_0);
    return object == nullptr ||
           CFPropertyListIsValid(object, binary ? kCFPropertyListBinaryFormat_v1_0 : kCFPropertyListXMLFormat_v1_0);
  }
  case Look::Compared: {
    const id both[] = {receiver, object};
    return LWCFSearchEnds(reinterpret_cast<const CFTypeRef*>(both), 2, nullptr, false);
  }
  case Look::Sought: return LWCFSearchEnds(sought(object), 1, receiver, false);
  case Look::SoughtAmongValues: return LWCFSearchEnds(sought(object), 1, receiver, true);
  case Look::Merged: return LWCFMergeEnds(object, receiver);
  case Look::Gathered:
  case Look::Rehashed: return LWCFMergeEnds(object, nullptr);
  case Look::Performed: {
    SEL performed = nullptr;
    if (arguments[row.argument].kind == Kind::Pointer)
      std::memcpy(&performed, arguments[row.argument].data, sizeof performed);
    if (GuardedSendsBySelector().count(performed) == 0) return true;
    const id with = size_t(row.argument) + 1 < count ? ObjectOf(arguments[row.argument + 1]) : nullptr;
    return LWCFEnds(receiver) && LWCFEnds(with);
  }
  case Look::ObjectsGathered: {
    const auto* objects = reinterpret_cast<const CFTypeRef*>(object);
    const uint64_t gathered = size_t(row.argument) + 1 < count ? CountOf(arguments[row.argument + 1]) : 0;
    return objects == nullptr || LWCFSearchEnds(objects, CFIndex(gathered), nullptr, false);
  }
  }
  return true;
}

} // namespace

void RefuseEndlessSend(id receiver, SEL selector, const Argument* arguments, size_t count) {
  const auto [first, last] = GuardedSendsBySelector().equal_range(selector);
  for (auto row = first; row != last; ++row) {
    if (!Receives(receiver, row->second->receiver) || Ends(receiver, *row->second, arguments, count)) continue;
    if (row->second->look == Look::Written || row->second->look == Look::WrittenInFormat) RaiseUnwritable();
    RaiseEndless();
  }
}

} // namespace detail

} // namespace Cocoa
