#include "bridge/ConversionGuard.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bridge/ClassLookup.h"
#include "bridge/Structures.h"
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

[[noreturn]] void RaiseUnreadable() {
  throw fw::InvalidArgumentException("The bytes nest too deep, or are malformed, for GNUstep to read them.");
}

[[noreturn]] void RaiseUnwritable() {
  throw fw::InvalidArgumentException("The object is no property list GNUstep writes and reads back.");
}

[[noreturn]] void RaiseUnarchivable() {
  throw fw::InvalidArgumentException(
      "The object, or one it holds, is of a kind GNUstep's keyed archiver cannot encode.");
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

// The receivers a selector is looked at for: the selectors some classes
// answer by a comparison or a hash table answer others by none (an array
// adds an object without a look at the others, a set compares it).
// A hash table is a set and a map table a dictionary, both comparing by
// isEqual: where made with objects' personality.
enum class Receiver : uint8_t {
  Any,
  Set,
  Dictionary,
  ArrayOrDictionary,
  AttributedString,
  Defaults,
  DistributedNotificationCenter,
  Text,
  Cache,
  ArrayController,
  KeyedArchiver
};

// What the send does with the object it is handed.
enum class Look : uint8_t {
  Described,          // describes, joins, encodes or serializes it, or asks it or its members for a key: it must end
  Written,            // writes it as a property list in a text form: it must be one (CFPropertyListIsValid)
  WrittenInFormat,    // writes it as a property list in the form the next argument names
  Pasted,             // keeps it as a pasteboard's property list, which no file reader reads: it must be one that ends
                      // (PastedFormat)
  Equated,            // tells whether the receiver equals it: the look follows the comparison, stopping where it stops
  Compared,           // compares the receiver with it, member by member (a subset, an intersection)
  Sought,             // compares it with the receiver's members (a dictionary's keys)
  SoughtAmongValues,  // compares it with a dictionary's values
  Merged,             // compares its members with the receiver's and with each other
  Gathered,           // hashes its members into a new collection
  ObjectsGathered,    // hashes a C array of objects (the next argument its count) into a new collection
  Rehashed,           // hashes the receiver's members into a copy
  ReadAsPropertyList, // reads its bytes (data) as a property list: a text form must fit the reader
  ReadAsText,         // reads it (a text) as a property list in a text form, which must fit the reader
  ReadAsJSON,         // reads its bytes (data) as JSON, which must nest no deeper than a property list may
  Performed,          // has the selector it is handed performed, now or later: looked at as the table looks at
                      // that selector sent by its performer with its objects (the row's last fields)
  KeyLookedUp,        // looks the key it is handed up in the receiver, following what the lookup reaches
  KeyPathLookedUp,    // looks the key path it is handed up in the receiver, key by key
  ObjectEncoded,      // encodes what the next argument points at by the type it is handed: an object must end
  ObjectsEncoded,     // encodes a C array (the next argument its count, the one after it the array) by the type
  ContentArranged,    // sorts and filters what the receiver arranges: a controller's content, a tree node's nodes
  ObjectsAdded,       // adds a C array of objects (the next argument its count) to the receiver, comparing them
  ValuesEncoded,      // encodes what the arguments after it point at, by the types it spells one for each
  Evaluated,          // evaluates the receiver (a predicate) with it, the next argument the variables' values, if any
  Filtered,           // evaluates it (a predicate) with each member of the receiver
  KeyedArchived,      // archives it by key: it must hold nothing the keyed archiver cannot encode
  ObjectKeyedArchived,  // as ObjectEncoded, by a keyed archiver: an object must be one it encodes
  ObjectsKeyedArchived, // as ObjectsEncoded, by a keyed archiver
  ValuesKeyedArchived,  // as ValuesEncoded, by a keyed archiver
  ArchivedInto,         // the receiver encodes itself into it: into a keyed archiver, as KeyedArchived
  ValueTaken,           // takes what it (a sender) answers for objectValue as the receiver's value, and describes
                        // that: it must end
};

constexpr int kReceiver = -1;
// A Performed row's performer: each member of the receiver, each handed the
// others (a sort) or the row's objects.
constexpr int kMembers = -2;

struct GuardedSend {
  const char* selector;
  Receiver receiver;
  Look look;
  int argument; // the argument looked at, or kReceiver
  // Of a Performed row: who performs the selector (kReceiver, kMembers or an
  // argument), and the arguments it is handed with it (the first, the count).
  int performer = kMembers;
  int firstObject = 0;
  int objects = 0;
};

namespace {

// The selectors of the kit that describe, compare, hash, sort, filter, code
// by key, archive or serialize what they are handed, or have a selector that
// does performed later. The test of the kit's headers names those that need
// no row, and why.
constexpr GuardedSend kGuardedSends[] = {
    {"description", Receiver::Any, Look::Described, kReceiver},
    {"descriptionWithLocale:", Receiver::Any, Look::Described, kReceiver},
    {"descriptionWithLocale:indent:", Receiver::Any, Look::Described, kReceiver},
    {"descriptionInStringsFileFormat", Receiver::Any, Look::Described, kReceiver},
    {"debugDescription", Receiver::Any, Look::Described, kReceiver},
    {"componentsJoinedByString:", Receiver::Any, Look::Described, kReceiver},
    {"writeToFile:atomically:", Receiver::Any, Look::Described, kReceiver},
    {"writeToURL:atomically:", Receiver::Any, Look::Described, kReceiver},
    {"writeToFile:atomically:", Receiver::ArrayOrDictionary, Look::Written, kReceiver},
    {"writeToURL:atomically:", Receiver::ArrayOrDictionary, Look::Written, kReceiver},
    {"dataFromPropertyList:format:errorDescription:", Receiver::Any, Look::WrittenInFormat, 0},
    {"dataWithPropertyList:format:options:error:", Receiver::Any, Look::WrittenInFormat, 0},
    {"writePropertyList:toStream:format:options:error:", Receiver::Any, Look::WrittenInFormat, 0},
    {"propertyList:isValidForFormat:", Receiver::Any, Look::Described, 0},
    {"serializePropertyList:", Receiver::Any, Look::Described, 0},
    {"serializePropertyList:intoData:", Receiver::Any, Look::Described, 0},
    {"serializePropertyList:intoData:compact:", Receiver::Any, Look::Described, 0},
    {"propertyListWithData:options:format:error:", Receiver::Any, Look::ReadAsPropertyList, 0},
    {"propertyListFromData:mutabilityOption:format:errorDescription:", Receiver::Any, Look::ReadAsPropertyList, 0},
    {"propertyList", Receiver::Text, Look::ReadAsText, kReceiver},
    {"propertyListFromStringsFileFormat", Receiver::Text, Look::ReadAsText, kReceiver},
    {"JSONObjectWithData:options:error:", Receiver::Any, Look::ReadAsJSON, 0},
    {"dataWithJSONObject:options:error:", Receiver::Any, Look::Described, 0},
    {"writeJSONObject:toStream:options:error:", Receiver::Any, Look::Described, 0},
    {"isValidJSONObject:", Receiver::Any, Look::Described, 0},
    {"archivedDataWithRootObject:", Receiver::Any, Look::Described, 0},
    {"archivedDataWithRootObject:requiringSecureCoding:error:", Receiver::Any, Look::Described, 0},
    {"archiveRootObject:toFile:", Receiver::Any, Look::Described, 0},
    {"encodeRootObject:", Receiver::Any, Look::Described, 0},
    {"encodeObject:", Receiver::Any, Look::Described, 0},
    {"encodeObject:forKey:", Receiver::Any, Look::Described, 0},
    {"encodeConditionalObject:", Receiver::Any, Look::Described, 0},
    {"encodeConditionalObject:forKey:", Receiver::Any, Look::Described, 0},
    {"encodeBycopyObject:", Receiver::Any, Look::Described, 0},
    {"encodeByrefObject:", Receiver::Any, Look::Described, 0},
    {"encodePropertyList:", Receiver::Any, Look::Described, 0},
    {"_encodeArrayOfObjects:forKey:", Receiver::Any, Look::Described, 0},
    {"_encodePropertyList:forKey:", Receiver::Any, Look::Described, 0},
    {"encodeWithCoder:", Receiver::Any, Look::Described, kReceiver},
    {"encodeValueOfObjCType:at:", Receiver::Any, Look::ObjectEncoded, 0},
    {"encodeArrayOfObjCType:count:at:", Receiver::Any, Look::ObjectsEncoded, 0},
    {"encodeValuesOfObjCTypes:", Receiver::Any, Look::ValuesEncoded, 0},
    {"setObject:forKey:", Receiver::Defaults, Look::Written, 0},
    {"setValue:forKey:", Receiver::Defaults, Look::Written, 0},
    {"setArray:forKey:", Receiver::Defaults, Look::Written, 0},
    {"setDictionary:forKey:", Receiver::Defaults, Look::Written, 0},
    {"setPropertyList:forType:", Receiver::Any, Look::Pasted, 0},
    {"initWithPasteboardPropertyList:ofType:", Receiver::Any, Look::Pasted, 0},
    {"registerDefaults:", Receiver::Defaults, Look::Described, 0},
    {"setPersistentDomain:forName:", Receiver::Defaults, Look::Written, 0},
    {"setVolatileDomain:forName:", Receiver::Defaults, Look::Described, 0},
    {"isEqual:", Receiver::Any, Look::Equated, 0},
    {"isEqualTo:", Receiver::Any, Look::Equated, 0},
    {"isEqualToArray:", Receiver::Any, Look::Equated, 0},
    {"isEqualToSet:", Receiver::Any, Look::Equated, 0},
    {"isEqualToOrderedSet:", Receiver::Any, Look::Equated, 0},
    {"isEqualToDictionary:", Receiver::Any, Look::Equated, 0},
    {"isEqualToAttributedString:", Receiver::Any, Look::Equated, 0},
    {"isEqualToValue:", Receiver::Any, Look::Equated, 0},
    {"isEqualToHashTable:", Receiver::Any, Look::Compared, 0},
    // GNUstep's compare: of objects but texts, numbers and dates asks isEqual: first.
    {"compare:", Receiver::Any, Look::Equated, 0},
    {"isSubsetOfSet:", Receiver::Any, Look::Compared, 0},
    {"isSubsetOfOrderedSet:", Receiver::Any, Look::Compared, 0},
    {"intersectsSet:", Receiver::Any, Look::Compared, 0},
    {"intersectsOrderedSet:", Receiver::Any, Look::Compared, 0},
    {"isSubsetOfHashTable:", Receiver::Any, Look::Compared, 0},
    {"intersectsHashTable:", Receiver::Any, Look::Compared, 0},
    {"compareObject:toObject:", Receiver::Any, Look::Described, 0}, // a sort descriptor's key of each
    {"compareObject:toObject:", Receiver::Any, Look::Described, 1},
    {"containsObject:", Receiver::Any, Look::Sought, 0},
    {"countForObject:", Receiver::Any, Look::Sought, 0},
    {"indexOfObject:", Receiver::Any, Look::Sought, 0},
    {"indexOfObject:inRange:", Receiver::Any, Look::Sought, 0},
    {"removeObject:", Receiver::Any, Look::Sought, 0},
    {"removeObject:inRange:", Receiver::Any, Look::Sought, 0},
    {"member:", Receiver::Any, Look::Sought, 0},
    {"objectForKey:", Receiver::Any, Look::Sought, 0},
    {"objectForKeyedSubscript:", Receiver::Any, Look::Sought, 0},
    {"removeObjectForKey:", Receiver::Any, Look::Sought, 0},
    {"setObject:forKey:", Receiver::Dictionary, Look::Sought, 1},
    {"setObject:forKeyedSubscript:", Receiver::Dictionary, Look::Sought, 1},
    // A cache's keys cannot be listed: a key that does not end is refused.
    {"setObject:forKey:", Receiver::Cache, Look::Described, 1},
    {"setObject:forKey:cost:", Receiver::Any, Look::Described, 1},
    {"addObject:", Receiver::Set, Look::Sought, 0},
    {"insertObject:atIndex:", Receiver::Set, Look::Sought, 0},
    {"setObject:atIndex:", Receiver::Set, Look::Sought, 0},
    {"replaceObjectAtIndex:withObject:", Receiver::Set, Look::Sought, 1},
    {"setByAddingObject:", Receiver::Set, Look::Sought, 0},
    {"allKeysForObject:", Receiver::Any, Look::SoughtAmongValues, 0},
    {"firstObjectCommonWithArray:", Receiver::Any, Look::Merged, 0},
    {"removeObjectsInArray:", Receiver::Any, Look::Merged, 0},
    {"objectsForKeys:notFoundMarker:", Receiver::Any, Look::Merged, 0},
    {"removeObjectsForKeys:", Receiver::Any, Look::Merged, 0},
    {"addEntriesFromDictionary:", Receiver::Any, Look::Merged, 0},
    {"addObjectsFromArray:", Receiver::Set, Look::Merged, 0},
    {"insertObjects:atIndexes:", Receiver::Set, Look::Merged, 0},
    {"unionSet:", Receiver::Any, Look::Merged, 0},
    {"minusSet:", Receiver::Any, Look::Merged, 0},
    {"intersectSet:", Receiver::Any, Look::Merged, 0},
    {"unionOrderedSet:", Receiver::Any, Look::Merged, 0},
    {"minusOrderedSet:", Receiver::Any, Look::Merged, 0},
    {"intersectOrderedSet:", Receiver::Any, Look::Merged, 0},
    {"unionHashTable:", Receiver::Any, Look::Merged, 0},
    {"minusHashTable:", Receiver::Any, Look::Merged, 0},
    {"intersectHashTable:", Receiver::Any, Look::Merged, 0},
    {"setByAddingObjectsFromArray:", Receiver::Any, Look::Merged, 0},
    {"setByAddingObjectsFromSet:", Receiver::Any, Look::Merged, 0},
    {"setDictionary:", Receiver::Any, Look::Gathered, 0},
    {"initWithArray:", Receiver::Set, Look::Gathered, 0},
    {"initWithArray:copyItems:", Receiver::Set, Look::Gathered, 0},
    {"initWithArray:range:copyItems:", Receiver::Set, Look::Gathered, 0},
    {"initWithSet:", Receiver::Set, Look::Gathered, 0},
    {"initWithSet:copyItems:", Receiver::Set, Look::Gathered, 0},
    {"setWithArray:", Receiver::Set, Look::Gathered, 0},
    {"setWithSet:", Receiver::Set, Look::Gathered, 0},
    {"orderedSetWithArray:", Receiver::Set, Look::Gathered, 0},
    {"orderedSetWithArray:range:copyItems:", Receiver::Set, Look::Gathered, 0},
    {"orderedSetWithSet:", Receiver::Set, Look::Gathered, 0},
    {"orderedSetWithOrderedSet:", Receiver::Set, Look::Gathered, 0},
    {"initWithDictionary:", Receiver::Dictionary, Look::Gathered, 0},
    {"initWithDictionary:copyItems:", Receiver::Dictionary, Look::Gathered, 0},
    {"dictionaryWithDictionary:", Receiver::Dictionary, Look::Gathered, 0},
    {"initWithObjects:forKeys:", Receiver::Dictionary, Look::Gathered, 1},
    {"dictionaryWithObjects:forKeys:", Receiver::Dictionary, Look::Gathered, 1},
    {"initWithObjects:count:", Receiver::Set, Look::ObjectsGathered, 0},
    {"setWithObjects:count:", Receiver::Set, Look::ObjectsGathered, 0},
    {"orderedSetWithObjects:count:", Receiver::Set, Look::ObjectsGathered, 0},
    {"addObjects:count:", Receiver::Set, Look::ObjectsAdded, 0},
    {"initWithObjects:forKeys:count:", Receiver::Dictionary, Look::ObjectsGathered, 1},
    {"dictionaryWithObjects:forKeys:count:", Receiver::Dictionary, Look::ObjectsGathered, 1},
    {"copy", Receiver::Set, Look::Rehashed, kReceiver},
    {"copy", Receiver::Dictionary, Look::Rehashed, kReceiver},
    {"mutableCopy", Receiver::Set, Look::Rehashed, kReceiver},
    {"mutableCopy", Receiver::Dictionary, Look::Rehashed, kReceiver},
    // Coding by key: a dictionary answers by its value for the key, a
    // collection asks each member (a member collection asks its own), and a
    // key path's operators gather, compare and describe.
    {"valueForKey:", Receiver::Any, Look::KeyLookedUp, 0},
    {"valueForKeyPath:", Receiver::Any, Look::KeyPathLookedUp, 0},
    {"setValue:forKey:", Receiver::Any, Look::KeyLookedUp, 1},
    {"setValue:forKeyPath:", Receiver::Any, Look::KeyPathLookedUp, 1},
    {"takeValue:forKey:", Receiver::Any, Look::KeyLookedUp, 1},
    {"takeValue:forKeyPath:", Receiver::Any, Look::KeyPathLookedUp, 1},
    {"valuesForKeys:", Receiver::Any, Look::Described, kReceiver},
    {"dictionaryWithValuesForKeys:", Receiver::Any, Look::Described, kReceiver},
    {"storedValueForKey:", Receiver::Any, Look::Described, kReceiver},
    {"setValuesForKeysWithDictionary:", Receiver::Any, Look::Described, kReceiver},
    {"setNilValueForKey:", Receiver::Any, Look::Described, kReceiver},
    {"takeStoredValue:forKey:", Receiver::Any, Look::Described, kReceiver},
    {"validateValue:forKey:error:", Receiver::Any, Look::Described, kReceiver},
    {"validateValue:forKeyPath:error:", Receiver::Any, Look::Described, kReceiver},
    {"mutableArrayValueForKey:", Receiver::Any, Look::Described, kReceiver},
    {"mutableArrayValueForKeyPath:", Receiver::Any, Look::Described, kReceiver},
    {"mutableSetValueForKey:", Receiver::Any, Look::Described, kReceiver},
    {"mutableSetValueForKeyPath:", Receiver::Any, Look::Described, kReceiver},
    // Sorts by descriptors ask the members for keys (a description among
    // them) and compare what they answer.
    {"sortedArrayUsingDescriptors:", Receiver::Any, Look::Described, kReceiver},
    {"sortUsingDescriptors:", Receiver::Any, Look::Described, kReceiver},
    // A predicate's evaluation looks up its key paths in what it is
    // evaluated with and compares what they answer with its constants: the
    // look follows what it reads. Its format describes its constants.
    {"filteredArrayUsingPredicate:", Receiver::Any, Look::Filtered, 0},
    {"filteredSetUsingPredicate:", Receiver::Any, Look::Filtered, 0},
    {"filteredOrderedSetUsingPredicate:", Receiver::Any, Look::Filtered, 0},
    {"filterUsingPredicate:", Receiver::Any, Look::Filtered, 0},
    {"evaluateWithObject:", Receiver::Any, Look::Evaluated, 0},
    {"evaluateWithObject:substitutionVariables:", Receiver::Any, Look::Evaluated, 0},
    {"predicateFormat", Receiver::Any, Look::Described, kReceiver},
    // A menu compares the object sought with each item's represented object.
    {"indexOfItemWithRepresentedObject:", Receiver::Any, Look::Described, 0},
    // An array controller sorts and filters its content whenever it is
    // handed content or objects, or its order or filter changes.
    {"setContent:", Receiver::Any, Look::Described, 0},
    {"arrangeObjects:", Receiver::Any, Look::Described, 0},
    {"addObject:", Receiver::ArrayController, Look::Described, 0},
    {"addObjects:", Receiver::ArrayController, Look::Described, 0},
    {"insertObject:atArrangedObjectIndex:", Receiver::ArrayController, Look::Described, 0},
    {"insertObjects:atArrangedObjectIndexes:", Receiver::ArrayController, Look::Described, 0},
    {"removeObjects:", Receiver::ArrayController, Look::Described, 0},
    {"insertObject:atArrangedObjectIndexPath:", Receiver::Any, Look::Described, 0},
    {"insertObjects:atArrangedObjectIndexPaths:", Receiver::Any, Look::Described, 0},
    {"sortWithSortDescriptors:recursively:", Receiver::Any, Look::ContentArranged, kReceiver},
    {"rearrangeObjects", Receiver::ArrayController, Look::ContentArranged, kReceiver},
    {"setSortDescriptors:", Receiver::ArrayController, Look::ContentArranged, kReceiver},
    {"setFilterPredicate:", Receiver::ArrayController, Look::ContentArranged, kReceiver},
    // Sends that take a collection, found by the kit's argument types: some
    // keep types, modes, words, keys or tab stops where they compare them
    // with those of every later call (a window's drag types and the run
    // loop's modes are the process's), others describe or encode what they
    // are handed (a pasteboard's types and a distributed notification go to
    // their server, a task's arguments and environment to the program it
    // starts, XML-RPC parameters and a port coder's components into a
    // message, a search field's recent searches into the defaults, a
    // control's object value into its text), or compare it with what the
    // receiver holds (a font collection's query, an array controller's
    // selection and content).
    {"registerForDraggedTypes:", Receiver::Any, Look::Described, 0},
    {"registerServicesMenuSendTypes:returnTypes:", Receiver::Any, Look::Described, 0},
    {"registerServicesMenuSendTypes:returnTypes:", Receiver::Any, Look::Described, 1},
    {"setIgnoredWords:inSpellDocumentWithTag:", Receiver::Any, Look::Described, 0},
    {"setKeys:triggerChangeNotificationsForDependentKey:", Receiver::Any, Look::Described, 0},
    {"setTabStops:", Receiver::Any, Look::Described, 0},
    {"acceptConnectionInBackgroundAndNotifyForModes:", Receiver::Any, Look::Described, 0},
    {"readInBackgroundAndNotifyForModes:", Receiver::Any, Look::Described, 0},
    {"readToEndOfFileInBackgroundAndNotifyForModes:", Receiver::Any, Look::Described, 0},
    {"waitForDataInBackgroundAndNotifyForModes:", Receiver::Any, Look::Described, 0},
    {"readDataInBackgroundAndNotifyLength:forModes:", Receiver::Any, Look::Described, 1},
    {"writeInBackgroundAndNotify:forModes:", Receiver::Any, Look::Described, 1},
    {"fileHandleAsClientInBackgroundAtAddress:service:protocol:forModes:", Receiver::Any, Look::Described, 3},
    {"performSelector:withObject:afterDelay:inModes:", Receiver::Any, Look::Described, 3},
    {"performSelectorOnMainThread:withObject:waitUntilDone:modes:", Receiver::Any, Look::Described, 3},
    {"performSelector:onThread:withObject:waitUntilDone:modes:", Receiver::Any, Look::Described, 4},
    {"performSelector:target:argument:order:modes:", Receiver::Any, Look::Described, 4},
    {"declareTypes:owner:", Receiver::Any, Look::Described, 0},
    {"addTypes:owner:", Receiver::Any, Look::Described, 0},
    {"availableTypeFromArray:", Receiver::Any, Look::Described, 0},
    {"writeSelectionToPasteboard:types:", Receiver::Any, Look::Described, 1},
    {"postNotificationName:object:userInfo:", Receiver::DistributedNotificationCenter, Look::Described, 2},
    {"postNotificationName:object:userInfo:deliverImmediately:", Receiver::Any, Look::Described, 2},
    {"postNotification:", Receiver::DistributedNotificationCenter, Look::Described, 0},
    {"launchedTaskWithLaunchPath:arguments:", Receiver::Any, Look::Described, 1},
    {"setArguments:", Receiver::Any, Look::Described, 0},
    {"setEnvironment:", Receiver::Any, Look::Described, 0},
    {"buildMethod:params:", Receiver::Any, Look::Described, 1},
    {"buildMethodCall:params:", Receiver::Any, Look::Described, 1},
    {"buildResponseWithParams:", Receiver::Any, Look::Described, 0},
    {"makeMethodCall:params:timeout:", Receiver::Any, Look::Described, 1},
    {"sendMethodCall:params:timeout:", Receiver::Any, Look::Described, 1},
    {"portCoderWithReceivePort:sendPort:components:", Receiver::Any, Look::Described, 2},
    {"initWithReceivePort:sendPort:components:", Receiver::Any, Look::Described, 2},
    {"setRecentSearches:", Receiver::Any, Look::Described, 0},
    {"setObjectValue:", Receiver::Any, Look::Described, 0},
    {"setQueryDescriptors:", Receiver::Any, Look::Described, 0},
    {"addQueryForDescriptors:", Receiver::Any, Look::Described, 0},
    {"removeQueryForDescriptors:", Receiver::Any, Look::Described, 0},
    {"initWithContent:", Receiver::Any, Look::Described, 0},
    {"setSelectedObjects:", Receiver::ArrayController, Look::Described, 0},
    {"addSelectedObjects:", Receiver::ArrayController, Look::Described, 0},
    {"removeSelectedObjects:", Receiver::ArrayController, Look::Described, 0},
    // Objects kept to be shown as texts later: a tool tip's owner (a view
    // describes it as it takes it), a combo box's items (described as it
    // completes a text or lists them), a sender's value a control takes.
    {"addToolTipRect:owner:userData:", Receiver::Any, Look::Described, 1},
    {"addItemWithObjectValue:", Receiver::Any, Look::Described, 0},
    {"insertItemWithObjectValue:atIndex:", Receiver::Any, Look::Described, 0},
    {"addItemsWithObjectValues:", Receiver::Any, Look::Described, 0},
    {"takeObjectValueFrom:", Receiver::Any, Look::ValueTaken, 0},
    // Performs, now or later, and their cancellation, which compares the
    // object it names with those queued.
    {"sortedArrayUsingSelector:", Receiver::Any, Look::Performed, 0},
    {"sortUsingSelector:", Receiver::Any, Look::Performed, 0},
    {"keysSortedByValueUsingSelector:", Receiver::Any, Look::Performed, 0},
    {"makeObjectsPerformSelector:", Receiver::Any, Look::Performed, 0},
    {"makeObjectsPerformSelector:withObject:", Receiver::Any, Look::Performed, 0, kMembers, 1, 1},
    {"makeObjectsPerform:", Receiver::Any, Look::Performed, 0},
    {"makeObjectsPerform:withObject:", Receiver::Any, Look::Performed, 0, kMembers, 1, 1},
    {"performSelector:", Receiver::Any, Look::Performed, 0, kReceiver},
    {"performSelector:withObject:", Receiver::Any, Look::Performed, 0, kReceiver, 1, 1},
    {"performSelector:withObject:withObject:", Receiver::Any, Look::Performed, 0, kReceiver, 1, 2},
    {"performSelector:withObject:afterDelay:", Receiver::Any, Look::Performed, 0, kReceiver, 1, 1},
    {"performSelector:withObject:afterDelay:inModes:", Receiver::Any, Look::Performed, 0, kReceiver, 1, 1},
    {"performSelectorOnMainThread:withObject:waitUntilDone:", Receiver::Any, Look::Performed, 0, kReceiver, 1, 1},
    {"performSelectorOnMainThread:withObject:waitUntilDone:modes:", Receiver::Any, Look::Performed, 0, kReceiver, 1, 1},
    {"performSelector:onThread:withObject:waitUntilDone:", Receiver::Any, Look::Performed, 0, kReceiver, 2, 1},
    {"performSelector:onThread:withObject:waitUntilDone:modes:", Receiver::Any, Look::Performed, 0, kReceiver, 2, 1},
    {"performSelectorInBackground:withObject:", Receiver::Any, Look::Performed, 0, kReceiver, 1, 1},
    {"performSelector:target:argument:order:modes:", Receiver::Any, Look::Performed, 0, 1, 2, 1},
    {"cancelPerformSelector:target:argument:", Receiver::Any, Look::Described, 2},
    {"cancelPreviousPerformRequestsWithTarget:selector:object:", Receiver::Any, Look::Described, 2},
    // A timer or a thread performs its selector later (a timer hands it the
    // timer).
    {"scheduledTimerWithTimeInterval:target:selector:userInfo:repeats:", Receiver::Any, Look::Performed, 2, 1},
    {"timerWithTimeInterval:target:selector:userInfo:repeats:", Receiver::Any, Look::Performed, 2, 1},
    {"initWithFireDate:interval:target:selector:userInfo:repeats:", Receiver::Any, Look::Performed, 3, 2},
    {"initWithTarget:selector:object:", Receiver::Any, Look::Performed, 1, 0, 2, 1},
    {"detachNewThreadSelector:toTarget:withObject:", Receiver::Any, Look::Performed, 0, 1, 2, 1},
    // A responder performs the action itself where it answers it.
    {"tryToPerform:with:", Receiver::Any, Look::Performed, 0, kReceiver, 1, 1},
    // GNUstep keeps one copy of equal attribute dictionaries for every text
    // (a text storage, a string drawn or measured, a text view's typing or
    // marked text, a layout manager's temporary attributes, a number
    // formatter's texts) and compares a new one with those it keeps, which
    // cannot be listed: attributes, and a text's attribute dictionaries,
    // that do not end are refused.
    {"initWithString:attributes:", Receiver::Any, Look::Described, 1},
    {"initWithAttributedString:", Receiver::AttributedString, Look::Described, 0},
    {"setAttributes:range:", Receiver::AttributedString, Look::Described, 0},
    {"addAttributes:range:", Receiver::AttributedString, Look::Described, 0},
    {"addAttribute:value:range:", Receiver::AttributedString, Look::Described, 1},
    {"appendAttributedString:", Receiver::AttributedString, Look::Described, 0},
    {"insertAttributedString:atIndex:", Receiver::AttributedString, Look::Described, 0},
    {"replaceCharactersInRange:withAttributedString:", Receiver::AttributedString, Look::Described, 1},
    {"setAttributedString:", Receiver::AttributedString, Look::Described, 0},
    {"drawAtPoint:withAttributes:", Receiver::Any, Look::Described, 1},
    {"drawInRect:withAttributes:", Receiver::Any, Look::Described, 1},
    {"drawWithRect:options:attributes:", Receiver::Any, Look::Described, 2},
    {"boundingRectWithSize:options:attributes:", Receiver::Any, Look::Described, 2},
    {"sizeWithAttributes:", Receiver::Any, Look::Described, 0},
    {"setTypingAttributes:", Receiver::Any, Look::Described, 0},
    {"setMarkedTextAttributes:", Receiver::Any, Look::Described, 0},
    {"addTemporaryAttributes:forCharacterRange:", Receiver::Any, Look::Described, 0},
    {"setTemporaryAttributes:forCharacterRange:", Receiver::Any, Look::Described, 0},
    {"addTemporaryAttribute:value:forCharacterRange:", Receiver::Any, Look::Described, 1},
    {"attributedStringForObjectValue:withDefaultAttributes:", Receiver::Any, Look::Described, 1},
    {"setTextAttributesForNegativeInfinity:", Receiver::Any, Look::Described, 0},
    {"setTextAttributesForNegativeValues:", Receiver::Any, Look::Described, 0},
    {"setTextAttributesForNil:", Receiver::Any, Look::Described, 0},
    {"setTextAttributesForNotANumber:", Receiver::Any, Look::Described, 0},
    {"setTextAttributesForPositiveInfinity:", Receiver::Any, Look::Described, 0},
    {"setTextAttributesForPositiveValues:", Receiver::Any, Look::Described, 0},
    {"setTextAttributesForZero:", Receiver::Any, Look::Described, 0},
    // The keyed archiver ends the process where it meets what it cannot
    // encode (its archive of a root destroys it half-way through).
    {"archivedDataWithRootObject:", Receiver::KeyedArchiver, Look::KeyedArchived, 0},
    {"archivedDataWithRootObject:requiringSecureCoding:error:", Receiver::KeyedArchiver, Look::KeyedArchived, 0},
    {"archiveRootObject:toFile:", Receiver::KeyedArchiver, Look::KeyedArchived, 0},
    // So do its own encoders of objects. A conditional object is encoded
    // where it is encoded whole too, and looked at there; alone it is
    // archived as none.
    {"encodeRootObject:", Receiver::KeyedArchiver, Look::KeyedArchived, 0},
    {"encodeObject:", Receiver::KeyedArchiver, Look::KeyedArchived, 0},
    {"encodeObject:forKey:", Receiver::KeyedArchiver, Look::KeyedArchived, 0},
    {"encodeBycopyObject:", Receiver::KeyedArchiver, Look::KeyedArchived, 0},
    {"encodeByrefObject:", Receiver::KeyedArchiver, Look::KeyedArchived, 0},
    {"_encodeArrayOfObjects:forKey:", Receiver::KeyedArchiver, Look::KeyedArchived, 0},
    {"encodeValueOfObjCType:at:", Receiver::KeyedArchiver, Look::ObjectKeyedArchived, 0},
    {"encodeArrayOfObjCType:count:at:", Receiver::KeyedArchiver, Look::ObjectsKeyedArchived, 0},
    {"encodeValuesOfObjCTypes:", Receiver::KeyedArchiver, Look::ValuesKeyedArchived, 0},
    // And an object handed the archiver to encode itself into, as the
    // archiver has each object it encodes do.
    {"encodeWithCoder:", Receiver::Any, Look::ArchivedInto, 0},
};

// A table's rows by selector; built once, read by every thread.
template <const auto& kRows> const auto& RowsBySelector() {
  using Row = std::remove_cvref_t<decltype(kRows[0])>;
  static const auto* const bySelector = [] {
    auto* rows = new std::unordered_multimap<SEL, const Row*>;
    for (const Row& row : kRows) rows->emplace(sel_registerName(row.selector), &row);
    return rows;
  }();
  return *bySelector;
}

const std::unordered_multimap<SEL, const GuardedSend*>& GuardedSendsBySelector() {
  return RowsBySelector<kGuardedSends>();
}

} // namespace

// What a variadic method of the kit does with the arguments past its
// declared ones.
enum class Extras : uint8_t {
  Formatted,          // its format's conversions take them: "%@" describes its object
  PredicateFormatted, // a predicate's format: "%K" names a key path by its object, described where it is no text;
                      // "%@" keeps its object as a constant, which every later look at the predicate looks at
  Kept,               // a list keeps them (an array's objects, a gradient's colours and locations)
  Gathered,           // a set hashes them, the declared first among them, up to the first nil: they are compared
  KeysGathered,       // a dictionary of objects and keys in turns hashes its keys (values are kept)
  Typed,              // a coder's values, told by the types its text spells: its row looks at them
};

struct VariadicSend {
  const char* selector;
  Receiver receiver;
  Extras extras;
  int format = 0; // the argument that is the format, of a formatted send
};

namespace {

// The variadic methods the kit's headers declare; the first row for the
// receiver counts. The test of the kit's headers finds each here.
constexpr VariadicSend kVariadicSends[] = {
    {"stringWithFormat:", Receiver::Any, Extras::Formatted},
    {"localizedStringWithFormat:", Receiver::Any, Extras::Formatted},
    {"initWithFormat:", Receiver::Any, Extras::Formatted},
    {"initWithFormat:locale:", Receiver::Any, Extras::Formatted},
    {"stringByAppendingFormat:", Receiver::Any, Extras::Formatted},
    {"appendFormat:", Receiver::Any, Extras::Formatted},
    {"raise:format:", Receiver::Any, Extras::Formatted, 1},
    {"handleFailureInFunction:file:lineNumber:description:", Receiver::Any, Extras::Formatted, 3},
    {"handleFailureInMethod:object:file:lineNumber:description:", Receiver::Any, Extras::Formatted, 4},
    {"alertWithMessageText:defaultButton:alternateButton:otherButton:informativeTextWithFormat:", Receiver::Any,
     Extras::Formatted, 4},
    {"error:", Receiver::Any, Extras::Formatted},
    {"predicateWithFormat:", Receiver::Any, Extras::PredicateFormatted},
    {"arrayWithObjects:", Receiver::Any, Extras::Kept},
    {"initWithObjects:", Receiver::Set, Extras::Gathered},
    {"initWithObjects:", Receiver::Any, Extras::Kept},
    {"setWithObjects:", Receiver::Any, Extras::Gathered},
    {"orderedSetWithObjects:", Receiver::Any, Extras::Gathered},
    {"dictionaryWithObjectsAndKeys:", Receiver::Any, Extras::KeysGathered},
    {"initWithObjectsAndKeys:", Receiver::Any, Extras::KeysGathered},
    {"initWithColorsAndLocations:", Receiver::Any, Extras::Kept},
    {"encodeValuesOfObjCTypes:", Receiver::Any, Extras::Typed},
    {"decodeValuesOfObjCTypes:", Receiver::Any, Extras::Typed},
};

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
  case Receiver::Set:
    return IsKindOf(cls, CachedClass<"NSSet">()) || IsKindOf(cls, CachedClass<"NSOrderedSet">()) ||
           IsKindOf(cls, CachedClass<"NSHashTable">());
  case Receiver::Dictionary:
    return IsKindOf(cls, CachedClass<"NSDictionary">()) || IsKindOf(cls, CachedClass<"NSMapTable">());
  case Receiver::ArrayOrDictionary:
    return IsKindOf(cls, CachedClass<"NSArray">()) || IsKindOf(cls, CachedClass<"NSDictionary">());
  case Receiver::AttributedString: return IsKindOf(cls, CachedClass<"NSAttributedString">());
  case Receiver::Defaults:
    return IsKindOf(cls, CachedClass<"NSUserDefaults">()) || IsKindOf(cls, CachedClass<"NSUbiquitousKeyValueStore">());
  case Receiver::DistributedNotificationCenter: return IsKindOf(cls, CachedClass<"NSDistributedNotificationCenter">());
  case Receiver::Text: return IsKindOf(cls, CachedClass<"NSString">());
  case Receiver::Cache: return IsKindOf(cls, CachedClass<"NSCache">());
  case Receiver::ArrayController: return IsKindOf(cls, CachedClass<"NSArrayController">());
  case Receiver::KeyedArchiver: return IsKindOf(cls, CachedClass<"NSKeyedArchiver">());
  }
  return false;
}

uint64_t CountOf(const Argument& argument) {
  if (argument.kind != Kind::Signed && argument.kind != Kind::Unsigned) return 0;
  uint64_t count = 0;
  std::memcpy(&count, argument.data, std::min<size_t>(argument.size, sizeof(count)));
  return count;
}

// The selector's rows for this receiver's kind, in the table's order.
std::vector<const GuardedSend*> RowsFor(id receiver, SEL selector) {
  std::vector<const GuardedSend*> rows;
  const auto [first, last] = GuardedSendsBySelector().equal_range(selector);
  for (auto row = first; row != last; ++row)
    if (Receives(receiver, row->second->receiver)) rows.push_back(row->second);
  return rows;
}

const GuardedSend* RowNotEnding(std::span<const GuardedSend* const> rows, id receiver, const Argument* arguments,
                                size_t count);

// Whether the key (a key path) may be looked up in the receiver: the send
// layer hands a key given as a C++ text as the string the kit receives.
bool KeyLookupEnds(id receiver, const Argument& key, bool keyPath) {
  return LWCFKeyLookupEnds(receiver, reinterpret_cast<CFStringRef>(ObjectOf(key)), keyPath);
}

std::string_view TextOf(const Argument& argument) {
  return argument.kind == Kind::Text ? argument.text : std::string_view();
}

// What an object encoded must be: one that ends, or for a keyed archiver
// one it encodes.
using EncodedCheck = Boolean (*)(CFTypeRef);

// Whether what a coder is handed by type may be encoded: objects (type "@")
// must pass the check.
bool EncodedObjectsPass(std::string_view type, const Argument& at, uint64_t count, EncodedCheck passes) {
  const auto* objects = reinterpret_cast<const CFTypeRef*>(ObjectOf(at));
  if (type != "@" || objects == nullptr) return true;
  for (uint64_t index = 0; index < count; ++index)
    if (!passes(objects[index])) return false;
  return true;
}

// The same for each type the text spells, with the argument at its place
// after the text.
bool EncodedValuesPass(const Argument* arguments, size_t count, int typesArgument, EncodedCheck passes) {
  const std::string types(TextOf(arguments[typesArgument]));
  size_t at = size_t(typesArgument) + 1;
  for (const char* type = types.c_str(); *type != '\0' && at < count; ++at) {
    const char* next = objc_skip_typespec(type);
    if (next == nullptr || next == type) return true;
    if (!EncodedObjectsPass(std::string_view(type, size_t(next - type)), arguments[at], 1, passes)) return false;
    type = next;
  }
  return true;
}

bool IsKeyedArchive(Look look) {
  return look == Look::KeyedArchived || look == Look::ObjectKeyedArchived || look == Look::ObjectsKeyedArchived ||
         look == Look::ValuesKeyedArchived || look == Look::ArchivedInto;
}

// A getter's answer, read without a send of the layer; nil where the object
// has no such getter (the send raises then).
id Got(id object, const char* getter) {
  const SEL selector = sel_registerName(getter);
  if (!class_respondsToSelector(ObjectClass(object), selector)) return nullptr;
  id answer = nullptr;
  CallNative([&] { answer = CallMethod<id>(object, selector); });
  return answer;
}

// The represented objects of a tree node's descendants; false where the
// tree nests deeper than a sort of it may recurse.
bool AddRepresented(id node, CFMutableArrayRef represented, int room) {
  const id children = Got(node, "childNodes");
  const CFIndex count = children ? CFArrayGetCount(reinterpret_cast<CFArrayRef>(children)) : 0;
  if (count > 0 && room == 0) return false;
  for (CFIndex index = 0; index < count; ++index) {
    const id child =
        static_cast<id>(const_cast<void*>(CFArrayGetValueAtIndex(reinterpret_cast<CFArrayRef>(children), index)));
    if (const id object = Got(child, "representedObject")) CFArrayAppendValue(represented, object);
    if (!AddRepresented(child, represented, room - 1)) return false;
  }
  return true;
}

// Whether what the receiver arranges ends: an array controller's content,
// the represented objects of a tree node's descendants.
bool ArrangedEnds(id receiver) {
  if (!IsKindOf(ObjectClass(receiver), CachedClass<"NSTreeNode">())) return LWCFEnds(Got(receiver, "content"));
  const CFMutableArrayRef represented = CFArrayCreateMutable(nullptr, 0, nullptr);
  const bool ends = AddRepresented(receiver, represented, kMaxNesting) && LWCFEnds(represented);
  CFRelease(represented);
  return ends;
}

// A performed selector the table guards is looked at as its own send: by
// its performer (each member of the receiver for kMembers: the receiver and
// the objects must end), with the row's objects.
bool PerformEnds(id receiver, const GuardedSend& row, const Argument* arguments, size_t count) {
  SEL performed = nullptr;
  if (arguments[row.argument].kind == Kind::Pointer)
    std::memcpy(&performed, arguments[row.argument].data, sizeof performed);
  if (GuardedSendsBySelector().count(performed) == 0) return true;
  std::vector<Argument> objects;
  for (int index = row.firstObject; index < row.firstObject + row.objects; ++index) {
    Argument object{Kind::Object, sizeof(id)};
    if (size_t(index) < count) object.object = ObjectOf(arguments[index]);
    objects.push_back(object);
  }
  if (row.performer == kMembers) {
    for (const Argument& object : objects)
      if (!LWCFEnds(object.object)) return false;
    return LWCFEnds(receiver);
  }
  const id performer =
      row.performer == kReceiver ? receiver : size_t(row.performer) < count ? ObjectOf(arguments[row.performer]) : nullptr;
  return performer == nullptr ||
         RowNotEnding(RowsFor(performer, performed), performer, objects.data(), objects.size()) == nullptr;
}

// The form a pasteboard's property list is written in: a pasteboard keeps
// GNUstep's serialized form, which holds any date; an item hands its value
// out as XML too (its data and string), whose dates GNUstep's calendar names.
CFPropertyListFormat PastedFormat(id receiver) {
  return IsKindOf(ObjectClass(receiver), CachedClass<"NSPasteboardItem">()) ? kCFPropertyListXMLFormat_v1_0
                                                                           : kCFPropertyListBinaryFormat_v1_0;
}

bool Ends(id receiver, const GuardedSend& row, const Argument* arguments, size_t count) {
  if (row.argument >= int(count)) return true;
  const id object = row.argument == kReceiver ? receiver : ObjectOf(arguments[row.argument]);
  const auto sought = [](const id& one) { return reinterpret_cast<const CFTypeRef*>(&one); };
  const EncodedCheck encoded = IsKeyedArchive(row.look) ? LWCFKeyedArchiverTakes : LWCFEnds;
  switch (row.look) {
  case Look::Described: return LWCFEnds(object);
  case Look::Written: return object == nullptr || CFPropertyListIsValid(object, kCFPropertyListXMLFormat_v1_0);
  case Look::WrittenInFormat: {
    const bool binary = size_t(row.argument) + 1 < count &&
                        CountOf(arguments[row.argument + 1]) == uint64_t(kCFPropertyListBinaryFormat_v1_0);
    return object == nullptr ||
           CFPropertyListIsValid(object, binary ? kCFPropertyListBinaryFormat_v1_0 : kCFPropertyListXMLFormat_v1_0);
  }
  case Look::Pasted: return object == nullptr || LWCFEndingPropertyListIsValid(object, PastedFormat(receiver));
  case Look::Equated: return LWCFComparisonEnds(receiver, object);
  case Look::Compared: {
    const id both[] = {receiver, object};
    return LWCFSearchEnds(reinterpret_cast<const CFTypeRef*>(both), 2, nullptr, false);
  }
  case Look::Sought: return LWCFSearchEnds(sought(object), 1, receiver, false);
  case Look::SoughtAmongValues: return LWCFSearchEnds(sought(object), 1, receiver, true);
  case Look::Merged: return LWCFMergeEnds(object, receiver);
  case Look::Gathered:
  case Look::Rehashed: return LWCFMergeEnds(object, nullptr);
  case Look::Performed: return PerformEnds(receiver, row, arguments, count);
  case Look::ReadAsPropertyList: return LWCFPropertyListBytesFit(object);
  case Look::ReadAsJSON: return LWCFJSONBytesFit(object);
  case Look::ReadAsText: {
    const CFStringRef fault = LWCFCopyPropertyListTextFault(reinterpret_cast<CFStringRef>(object));
    if (fault != nullptr) CFRelease(fault);
    return fault == nullptr;
  }
  case Look::KeyLookedUp: return KeyLookupEnds(receiver, arguments[row.argument], false);
  case Look::KeyPathLookedUp: return KeyLookupEnds(receiver, arguments[row.argument], true);
  case Look::ObjectEncoded:
  case Look::ObjectKeyedArchived:
    return size_t(row.argument) + 1 >= count ||
           EncodedObjectsPass(TextOf(arguments[row.argument]), arguments[row.argument + 1], 1, encoded);
  case Look::ObjectsEncoded:
  case Look::ObjectsKeyedArchived:
    return size_t(row.argument) + 2 >= count ||
           EncodedObjectsPass(TextOf(arguments[row.argument]), arguments[row.argument + 2],
                              CountOf(arguments[row.argument + 1]), encoded);
  case Look::ValuesEncoded:
  case Look::ValuesKeyedArchived: return EncodedValuesPass(arguments, count, row.argument, encoded);
  case Look::ContentArranged: return ArrangedEnds(receiver);
  case Look::Evaluated: {
    const id bindings = size_t(row.argument) + 1 < count ? ObjectOf(arguments[row.argument + 1]) : nullptr;
    return LWCFEvaluationEnds(receiver, object, reinterpret_cast<CFDictionaryRef>(bindings));
  }
  case Look::Filtered: return LWCFFilterEnds(object, receiver);
  case Look::KeyedArchived: return LWCFKeyedArchiverTakes(object);
  case Look::ArchivedInto:
    return object == nullptr || !Receives(object, Receiver::KeyedArchiver) || LWCFKeyedArchiverTakes(receiver);
  case Look::ValueTaken: return object == nullptr || LWCFEnds(Got(object, "objectValue"));
  case Look::ObjectsAdded: {
    const auto* objects = reinterpret_cast<const CFTypeRef*>(object);
    const uint64_t added = size_t(row.argument) + 1 < count ? CountOf(arguments[row.argument + 1]) : 0;
    return objects == nullptr || LWCFSearchEnds(objects, CFIndex(added), receiver, false);
  }
  case Look::ObjectsGathered: {
    const auto* objects = reinterpret_cast<const CFTypeRef*>(object);
    const uint64_t gathered = size_t(row.argument) + 1 < count ? CountOf(arguments[row.argument + 1]) : 0;
    return objects == nullptr || LWCFSearchEnds(objects, CFIndex(gathered), nullptr, false);
  }
  }
  return true;
}

// The format's characters, read without a send of the layer: a text handed
// as a C string, or a string.
std::u16string FormatOf(const Argument& argument) {
  if (argument.kind == Kind::Text) return std::u16string(argument.text.begin(), argument.text.end());
  const id format = ObjectOf(argument);
  if (format == nullptr || !IsKindOf(ObjectClass(format), CachedClass<"NSString">())) return {};
  static const SEL length = sel_registerName("length"), getCharacters = sel_registerName("getCharacters:range:");
  std::u16string characters(CallMethod<uint64_t>(format, length), u'\0');
  CallMethod<void>(format, getCharacters, characters.data(), NSRange{0, int64_t(characters.size())});
  return characters;
}

// A format's argument number past any call's arguments.
constexpr size_t kNoPosition = size_t(1) << 16;

// Reads the digits at `at` followed by '$' (a format's "%2$@"): the number
// (kNoPosition for a larger one), or 0, `at` left where it was, when none
// stands there (a "%0$" too).
size_t PositionAt(const std::u16string& format, size_t& at) {
  size_t end = at, position = 0;
  for (; end < format.size() && format[end] >= u'0' && format[end] <= u'9'; ++end)
    position = std::min(position * 10 + size_t(format[end] - u'0'), kNoPosition);
  if (end == at || end >= format.size() || format[end] != u'$') return 0;
  at = end + 1;
  return position;
}

bool IsOneOf(char16_t character, std::string_view characters) {
  return character < 0x80 && characters.find(char(character)) != std::string_view::npos;
}

// Where the kit's formatter takes an argument from, as the caller's
// registers and stack hold it: an integer, a pointer or an object from the
// general ones, a double from the floating-point ones, a long double (which
// no send passes) from memory.
enum class Held : uint8_t { General, Floating, Memory };

Held HeldAs(const Argument& argument) { return argument.kind == Kind::Floating ? Held::Floating : Held::General; }

// One argument the formatter reads: its index counted from the first past
// the format, where it takes it from, and the conversion it reads it for
// ('*' for a width or a precision, 0 for a position no conversion names).
struct FormatRead {
  size_t index;
  Held held;
  char16_t conversion;
};

// The arguments the kit's formatter reads for a text format, in the order it
// reads them, as GNUstep's reads them: each conversion is '%', an optional
// "n$", flags of "-+ #0'I", a width (digits, '*' or "*n$"), a precision ('.'
// and digits, '*' or "*n$"), one length of "hh h ll l L q j z Z t" and the
// conversion; "%%" and "%m" read none. Where the conversions are numbered
// ("n$"), each argument is read in turn up to the highest number, one no
// conversion names as an int. Nothing where the reading is in doubt: a
// conversion the formatter does not know (which it prints, having read only
// the widths before it), numbered and unnumbered ones mixed, a number read
// two ways, a long double.
std::optional<std::vector<FormatRead>> FormatReads(const std::u16string& format) {
  std::vector<FormatRead> reads; // in turn, where none is numbered
  std::vector<std::optional<FormatRead>> named;
  bool numbered = false, unnumbered = false;
  const auto read = [&](size_t position, Held held, char16_t conversion) {
    if (held == Held::Memory || position == kNoPosition) return false;
    (position != 0 ? numbered : unnumbered) = true;
    if (position == 0) {
      reads.push_back({reads.size(), held, conversion});
    } else {
      if (named.size() < position) named.resize(position);
      std::optional<FormatRead>& earlier = named[position - 1];
      if (earlier && earlier->held != held) return false;
      if (!earlier || conversion == u'@') earlier = FormatRead{position - 1, held, conversion};
    }
    return !(numbered && unnumbered);
  };
  for (size_t at = 0; at < format.size(); ++at) {
    if (format[at] != u'%') continue;
    if (++at == format.size()) return std::nullopt;
    if (format[at] == u'%') continue;
    const size_t position = PositionAt(format, at);
    bool widths = false;
    while (at < format.size() && IsOneOf(format[at], "-+ #0'I")) ++at;
    for (bool precision : {false, true}) {
      if (precision && (at == format.size() || format[at] != u'.')) break;
      if (precision) ++at;
      if (at < format.size() && format[at] == u'*') {
        ++at;
        widths = true;
        if (!read(PositionAt(format, at), Held::General, u'*')) return std::nullopt;
      } else {
        while (at < format.size() && format[at] >= u'0' && format[at] <= u'9') ++at;
      }
    }
    std::u16string_view length;
    if (at + 1 < format.size() && IsOneOf(format[at], "hl") && format[at + 1] == format[at])
      length = std::u16string_view(format).substr(at, 2);
    else if (at < format.size() && IsOneOf(format[at], "hlLqjzZt"))
      length = std::u16string_view(format).substr(at, 1);
    at += length.size();
    if (at == format.size()) return std::nullopt;
    const char16_t conversion = format[at];
    const bool longDouble = length == u"L" || length == u"q" || length == u"ll";
    if (IsOneOf(conversion, "%m")) {
      if (position != 0 || widths) return std::nullopt;
    } else if (IsOneOf(conversion, "eEfFgGaA")) {
      if (!read(position, longDouble ? Held::Memory : Held::Floating, conversion)) return std::nullopt;
    } else if (IsOneOf(conversion, "diouxXcCsSpn@")) {
      if (!read(position, Held::General, conversion)) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  for (size_t position = 0; position < named.size(); ++position)
    reads.push_back(named[position].value_or(FormatRead{position, Held::General, 0}));
  return reads;
}

// The arguments a predicate's format takes, each handed to `taken(index,
// conversion)`, the index counted from the first past the format, as
// GNUstep's parser reads them: a conversion is one character, none takes a
// position, and quoted text holds none.
template <class Taken> void TakePredicateFormatted(const std::u16string& format, Taken taken) {
  size_t next = 0;
  for (size_t at = 0; at < format.size(); ++at) {
    if (format[at] == u'\'' || format[at] == u'"') {
      const char16_t quote = format[at];
      for (++at; at < format.size() && format[at] != quote; ++at)
        if (format[at] == u'\\') ++at;
    } else if (format[at] == u'%' && at + 1 < format.size() && IsOneOf(format[at + 1], "@KcCdioOuUxXDeEfgG")) {
      taken(next++, format[++at]);
    }
  }
}

// The objects a list hands from its first argument on, in turns of
// `stride` (a dictionary's object and key), up to a nil: of each turn the
// one at `first`.
std::vector<CFTypeRef> Listed(const Argument* arguments, size_t count, size_t first, size_t stride) {
  std::vector<CFTypeRef> listed;
  for (size_t pair = 0; pair + first < count; pair += stride) {
    if (ObjectOf(arguments[pair]) == nullptr) break;
    const id object = ObjectOf(arguments[pair + first]);
    if (object == nullptr) break;
    listed.push_back(object);
  }
  return listed;
}

// Whether each object handed past the declared arguments ends.
bool EachObjectEnds(const Argument* arguments, size_t count, size_t declared) {
  for (size_t index = declared; index < count; ++index)
    if (arguments[index].kind == Kind::Object && !LWCFEnds(arguments[index].object)) return false;
  return true;
}

// Whether the formatter reads each argument handed past the declared ones
// from where the caller passed it: then each read takes the argument it
// names, whatever the registers hold of the others.
bool ReadAsPassed(const std::vector<FormatRead>& reads, const Argument* arguments, size_t count, size_t declared) {
  for (const FormatRead& read : reads)
    if (declared + read.index < count && HeldAs(arguments[declared + read.index]) != read.held) return false;
  return true;
}

// Whether the objects a variadic send hands past its declared arguments
// (as ids, wrappers or pointer types, as declared arguments are read) end
// where the method uses them, as the receiver's row of the variadic table
// says. A variadic method the table does not know (no row) may describe
// them: each object among them must end.
bool ExtrasEnd(const VariadicSend* send, const Argument* arguments, size_t count, size_t declared) {
  if (send == nullptr) return EachObjectEnds(arguments, count, declared);
  bool ends = true;
  const auto described = [&](char16_t object) {
    return [&, object](size_t index, char16_t conversion) {
      if (conversion == object && declared + index < count)
        ends = ends && LWCFEnds(ObjectOf(arguments[declared + index]));
    };
  };
  switch (send->extras) {
  case Extras::Formatted: {
    const std::optional<std::vector<FormatRead>> reads =
        size_t(send->format) < count ? FormatReads(FormatOf(arguments[send->format])) : std::vector<FormatRead>{};
    if (!reads || !ReadAsPassed(*reads, arguments, count, declared)) return EachObjectEnds(arguments, count, declared);
    const auto describedObject = described(u'@');
    for (const FormatRead& read : *reads) describedObject(read.index, read.conversion);
    return ends;
  }
  case Extras::PredicateFormatted:
    if (size_t(send->format) < count) TakePredicateFormatted(FormatOf(arguments[send->format]), described(u'K'));
    return ends;
  case Extras::Gathered: {
    const std::vector<CFTypeRef> members = Listed(arguments, count, 0, 1);
    return LWCFSearchEnds(members.data(), CFIndex(members.size()), nullptr, false);
  }
  case Extras::KeysGathered: {
    const std::vector<CFTypeRef> keys = Listed(arguments, count, 1, 2);
    return LWCFSearchEnds(keys.data(), CFIndex(keys.size()), nullptr, false);
  }
  case Extras::Kept:
  case Extras::Typed: return true;
  }
  return true;
}

// The first of the rows (the selector's for this receiver) whose object
// does not end; nullptr when the send ends.
const GuardedSend* RowNotEnding(std::span<const GuardedSend* const> rows, id receiver, const Argument* arguments,
                                size_t count) {
  for (const GuardedSend* row : rows)
    if (!Ends(receiver, *row, arguments, count)) return row;
  return nullptr;
}

} // namespace

bool IsGuarded(SEL selector) { return GuardedSendsBySelector().count(selector) != 0; }

bool KnowsVariadic(SEL selector) { return RowsBySelector<kVariadicSends>().count(selector) != 0; }

GuardPlan PlanGuard(id receiver, SEL selector) {
  GuardPlan plan{RowsFor(receiver, selector)};
  const auto [first, last] = RowsBySelector<kVariadicSends>().equal_range(selector);
  for (auto row = first; row != last && plan.variadic == nullptr; ++row)
    if (Receives(receiver, row->second->receiver)) plan.variadic = row->second;
  return plan;
}

void RefuseEndlessSend(const GuardPlan& plan, id receiver, const Argument* arguments, size_t count, size_t declared) {
  if (count > declared && !ExtrasEnd(plan.variadic, arguments, count, declared)) RaiseEndless();
  const GuardedSend* row = RowNotEnding(plan.rows, receiver, arguments, count);
  if (row == nullptr) return;
  if (row->look == Look::Written || row->look == Look::WrittenInFormat || row->look == Look::Pasted) RaiseUnwritable();
  if (row->look == Look::ReadAsPropertyList || row->look == Look::ReadAsText || row->look == Look::ReadAsJSON)
    RaiseUnreadable();
  if (IsKeyedArchive(row->look)) RaiseUnarchivable();
  RaiseEndless();
}

} // namespace detail

} // namespace Cocoa
