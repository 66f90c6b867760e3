// Every Foundation wrapper member that takes an object, called with Nil, and
// every one that takes an index, count, length or range, called with -1 and
// with a value past 32 bits, on real native objects. Parameters declared 32
// bits wide are swept with their largest value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/NativeException.h"
#include "bridge/NativeString.h"
#include "bridge/testing/GraphRows.h"
#include "bridge/testing/NestedCollections.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/Sweep.h"
#include "corefoundation/CFArray.h"
#include "corefoundation/CFError.h"
#include "corefoundation/Frameworks.h"
#include "foundation/ContentComparison.h"
#include "foundation/FoundationWrappers.h"
#include "foundation/NSArray.h"
#include "foundation/NSCalendar.h"
#include "foundation/NSCharacterSet.h"
#include "foundation/NSData.h"
#include "foundation/NSDate.h"
#include "foundation/NSDateComponents.h"
#include "foundation/NSDateFormatter.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSEnumerator.h"
#include "foundation/NSFileHandle.h"
#include "foundation/NSHost.h"
#include "foundation/NSIndexSet.h"
#include "foundation/NSLocale.h"
#include "foundation/NSMutableArray.h"
#include "foundation/NSMutableCharacterSet.h"
#include "foundation/NSMutableDictionary.h"
#include "foundation/NSMutableIndexSet.h"
#include "foundation/NSMutableString.h"
#include "foundation/NSNumber.h"
#include "foundation/NSPredicate.h"
#include "foundation/NSProcessInfo.h"
#include "foundation/NSRunLoop.h"
#include "foundation/NSSet.h"
#include "foundation/NSString.h"
#include "foundation/NSTimeZone.h"
#include "foundation/NSURL.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/NSValue.h"
#include "foundation/ObjCTypeSize.h"
#include "foundation/ObjectFactory.h"
#include "foundation/PropertyListFiles.h"
#include "foundation/tests/DateFormatterSymbolLists.h"
#include "foundation/tests/NotFound.h"
#include "framework/Date.h"
#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "framework/MemoryBlock.h"
#include "framework/tests/NestedValues.h"
#include "framework/Text.h"
#include "native/corefoundation/CoreFoundation.h"

namespace Cocoa {
namespace {

using Sweep::Expect;
using Sweep::kMinusOne;
using Sweep::kPast32Bits;
using Sweep::OddNames;

// Fixture the sweeps in this document run on. The base class sets up the test's autorelease pool,
// so objects from class methods such as "array" or "dictionary" stay usable for the whole test
// body without being retained. The fixture has no members of its own: every test builds its own
// receivers and its own Sweep::Table, and has to undo what it changes in process-wide objects such
// as the standard defaults or the default time zone.
class FoundationSweepTest : public PooledTest {
protected:
  // An override replaces the base version, so the base SetUp has to be called by hand. It comes
  // first, which puts the wrapper registration inside what the base class has prepared.
  void SetUp() override {
    PooledTest::SetUp();
    // Done before a test body starts, since the bodies ask for wrappers of native objects at once,
    // for example the elements an array hands back or the NSObject that NSObjectFromVariant makes.
    RegisterFoundationWrappers();
  }
};

// The largest value a 32-bit parameter can hold, 4294967295. The 64-bit odd numbers cannot be used
// for such parameters: 2^32+3 would be cut to 3 on the way in, and the row would then test a small
// ordinary index instead of a huge one.
constexpr uint32_t kLargest32 = 0xFFFFFFFFu;
using Nil = std::nullptr_t;

// Returns the string as a Ref<NSObject>, so it can stand in a braced list or a vector next to
// arrays and other objects. Each call makes a new wrapper. Code that needs the very same object
// twice keeps the result, as the map of words in KeysPastTheBoundFindTheirEntries does.
fw::Ref<NSObject> Word(const char* text) { return fw::New<NSString>(std::string_view(text)); }

// An array that holds "x" and itself.
fw::Ref<NSMutableArray> EndlessArray() {
  // The array ends with two elements, the text at index 0 and itself at index 1; rows further down
  // rely on this count of 2, for example those reading "hash" and "@count". Because it holds
  // itself, reference counting alone cannot free it: a test that makes one empties it with
  // RemoveAll after the table has run.
  auto array = NSMutableArray::CreateWithObject(Word("x"));
  // The cast chooses the overload that adds one object. Append also takes an array, and that
  // overload adds the elements of the array it is given, so the result would not hold itself.
  array->Append(fw::Ref<NSObject>(array));
  return array;
}

// Arrays `levels` deep, the innermost holding "x".
fw::Ref<NSMutableArray> NestedArrays(int levels) {
  // This is level one, so a call with 1 or less gives a single array around the text.
  auto deep = NSMutableArray::CreateWithObject(Word("x"));
  // Wraps the previous array levels - 1 times: 3 gives [[["x"]]], and each array has a count of 1.
  // The loop builds from the inside out without recursion, so 100,000 levels take no more stack
  // than three do.
  for (int level = 1; level < levels; ++level) deep = NSMutableArray::CreateWithObject(deep);
  return deep;
}
// A mutable array of the objects (ids or wrappers), and a mutable
// dictionary of two under "one" and "other".
id ArrayOf(const auto&... objects) {
  // The class method "array" hands back an autoreleased object, so callers keep no reference and
  // must not release it. The fold below sends addObject: from left to right, so the elements stand
  // in argument order, and a call without arguments gives an empty array.
  id array = Send<id>(CachedClass<"NSMutableArray">(), "array");
  (Send<void>(array, "addObject:", objects), ...);
  // Returned as a bare id, which lets the result go straight into another Send or into ArrayOf
  // again to build a nested array.
  return array;
}
// The two keys differ, so the dictionary has two entries even when both values are equal or are
// the same object. Rows that count what a receiver took over from it rely on that 2.
id DictionaryOf(const auto& one, const auto& other) {
  id dictionary = Send<id>(CachedClass<"NSMutableDictionary">(), "dictionary");
  Send<void>(dictionary, "setObject:forKey:", one, "one");
  Send<void>(dictionary, "setObject:forKey:", other, "other");
  return dictionary;
}
// Overload for single numbers, used to build row names. It must stand before the overload for
// ranges, which calls it for both fields.
std::string Text(int64_t value) { return std::to_string(value); }
// Gives for instance "{0, -1}" or "{4294967299, 1}". The row names are built from this, so a
// failing row says which of the swept ranges it ran with.
std::string Text(const NSRange& range) { return "{" + Text(range.location) + ", " + Text(range.length) + "}"; }

// The ranges every range parameter is swept with: each swept index as the
// location and as the length.
std::vector<NSRange> SweptRanges() {
  // Yields four ranges, in this order: {-1, 1}, {0, -1}, {2^32+3, 1} and {0, 2^32+3}. Two have a
  // negative field and two reach past 32 bits.
  std::vector<NSRange> ranges;
  for (int64_t index : {kMinusOne, kPast32Bits}) {
    // A length of 1 keeps the range from being empty, so it really covers the odd location.
    ranges.push_back({index, 1});
    // Location 0 is a valid start in the receivers that are swept, which leaves the length as the
    // single odd field.
    ranges.push_back({0, index});
  }
  // Callers loop over a copy and capture the range by value in their rows, as a row runs later, in
  // table.Run().
  return ranges;
}

// Shorthand for the rows on edits by index set. An index set has no order and no duplicates, so
// {2, 1, 1} would give the two indexes 1 and 2, and the count to compare with the number of
// objects is that of the distinct indexes.
fw::Ref<NSIndexSet> IndexSetOf(std::initializer_list<int64_t> indexes) {
  // A mutable set is filled and then handed out as a plain NSIndexSet, the type the Insert and
  // Replace members take.
  auto set = NSMutableIndexSet::Create();
  for (int64_t index : indexes) set->Add(index);
  return set;
}

// Looks at the signs only. {0, -1} is negative, {2^32+3, 1} is not, however far past the end it
// lies. NativeRange and the index set rows use it to tell a range the wrapper refuses from one
// that is passed on.
bool HasNegativeField(const NSRange& range) { return range.location < 0 || range.length < 0; }

// A range passed on to the native object: a negative field is refused before
// anything is sent, a range past the end is the native object's to refuse.
Expect NativeRange(const NSRange& range) { return HasNegativeField(range) ? Expect::OutOfBounds : Expect::Raises; }

// The rows share one immutable and one mutable array, both holding "a" and "b". A row either is
// refused, or checks that nothing changed, or works on a scratch array. That rule is what lets the
// two comparisons after table.Run() prove that no refused edit was carried out in part.
TEST_F(FoundationSweepTest, Arrays) {
  // Two elements are enough to make the swept indexes and ranges wrong for one reason at a time:
  // index 0 and the range {0, 1} are valid here, 2^32+3 is past the end.
  auto array = NSArray::CreateFromArrayOfStrings({"a", "b"});
  // Shared by all editing rows. A new row that succeeds in changing it would break the rows after
  // it as well as the check at the end, so such a row needs an array of its own.
  auto mutableArray = fw::New<NSMutableArray>(std::vector<std::string>{"a", "b"});
  // Nil adds, inserts, removes and replaces nothing.
  auto unchanged = [&] { EXPECT_EQ(mutableArray->StringValues(), (std::vector<std::string>{"a", "b"})); };
  // Rows are collected first and run by table.Run(). Their lambdas may therefore capture the
  // locals of the test by reference, but must copy loop variables such as index and range, which
  // are gone by then.
  Sweep::Table table;
  // The temporary is made for its constructor alone. Each Nil has to be a typed Ref, because
  // NSArray has one-argument constructors for several wrapper types and a bare nullptr would not
  // say which is meant.
  table.Row("NSArray(Nil CFArray)", Expect::NilObject, [] { NSArray(fw::Ref<CoreFoundation::CFArray>()); });
  table.Row("NSArray(Nil file)", Expect::NilObject, [] { NSArray(fw::Ref<fw::FolderItem>()); });
  table.Row("NSArray(Nil array)", Expect::NilObject, [] { NSArray(fw::Ref<NSArray>()); });
  table.Row("NSArray(Nil array, copy)", Expect::NilObject, [] { NSArray(fw::Ref<NSArray>(), true); });
  table.Row("NSArray(Nil URL)", Expect::NilObject, [] { NSArray(fw::Ref<NSURL>()); });
  // The first element is a real text, so the refusal comes from the Nil beside it and not from an
  // empty list.
  table.Row("NSArray(Nil element)", Expect::NilObject, [] {
    NSArray(std::vector<fw::Ref<NSObject>>{Word("a"), nullptr});
  });
  // The factory differs from the constructor above: NSArray(Nil array) refuses, while this one
  // sends nil on and the native class makes an empty array of it.
  table.Row("NSArray::CreateWithArray(Nil)", Expect::SendsNilOn,
            [] { EXPECT_EQ(NSArray::CreateWithArray(nullptr)->Count(), 0u); });
  // This factory and the next two answer Nil for Nil, so the caller must test the result before
  // using it.
  table.Row("NSArray::CreateWithFile(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSArray::CreateWithFile(nullptr), nullptr); });
  table.Row("NSArray::CreateWithObject(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSArray::CreateWithObject(nullptr), nullptr); });
  table.Row("NSArray::CreateWithURL(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSArray::CreateWithURL(nullptr), nullptr); });
  // Either missing argument is refused, the source array here and the index set in the next row;
  // the other argument is valid each time.
  table.Row("NSArray::CreateFromNSArray(Nil, indexes)", Expect::NilObject,
            [] { NSArray::CreateFromNSArray(nullptr, NSIndexSet::Create()); });
  table.Row("NSArray::CreateFromNSArray(array, Nil)", Expect::NilObject,
            [&] { NSArray::CreateFromNSArray(array, nullptr); });
  // The index is held in a set, which takes it without complaint. The array is what refuses it:
  // with two elements the index is past the end, and the native object raises.
  table.Row("NSArray::CreateFromNSArray(array, index 2^32+3)", Expect::Raises, [&] {
    auto far = NSMutableIndexSet::Create();
    far->Add(kPast32Bits);
    NSArray::CreateFromNSArray(array, far);
  });
  table.Row("NSArray::ContainsObject(Nil)", Expect::NilObject, [&] { array->ContainsObject(nullptr); });
  // A search for nothing is answered with the NotFound constant, while ContainsObject just above
  // refuses the same Nil. The two are not interchangeable for a caller that may hold a Nil.
  table.Row("NSArray::IndexOf(Nil)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(array->IndexOf(nullptr), NSArray::NotFound); });
  // The range {0, 1} is valid, so the Nil object decides the answer.
  table.Row("NSArray::IndexOf(Nil, range)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(array->IndexOf(nullptr, NSMakeRange(0, 1)), NSArray::NotFound); });
  table.Row("NSArray::IndexOfObjectIdentical(Nil)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(array->IndexOfObjectIdentical(nullptr), NSArray::NotFound); });
  table.Row("NSArray::IndexOfObjectIdentical(Nil, range)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(array->IndexOfObjectIdentical(nullptr, NSMakeRange(0, 1)), NSArray::NotFound); });
  table.Row("NSArray::IsEqual(Nil)", Expect::AnswersDefault, [&] { EXPECT_FALSE(array->IsEqual(nullptr)); });
  table.Row("NSArray::ArrayByAddingObject(Nil)", Expect::NilObject, [&] { array->ArrayByAddingObject(nullptr); });
  // Adding no array gives the two elements back in a new array, in contrast to adding a Nil
  // object, which is refused in the row above.
  table.Row("NSArray::ArrayByAddingObjectsFromArray(Nil)", Expect::SendsNilOn,
            [&] { EXPECT_EQ(array->ArrayByAddingObjectsFromArray(nullptr)->Count(), 2u); });
  // The vector type is written out to choose the overload that takes a list of 32-bit indexes;
  // Values also takes a range, which the loop below sweeps.
  table.Row("NSArray::Values(index 2^32-1)", Expect::Raises, [&] { array->Values(std::vector<uint32_t>{kLargest32}); });
  table.Row("NSArray::Write(Nil file)", Expect::AnswersDefault,
            [&] { EXPECT_FALSE(array->Write(fw::Ref<fw::FolderItem>(), true)); });
  table.Row("NSArray::Write(Nil URL)", Expect::AnswersDefault,
            [&] { EXPECT_FALSE(array->Write(fw::Ref<NSURL>(), true)); });
  table.Row("NSArray::ElementId(Nil)", Expect::NilObject, [] { NSArray::ElementId(nullptr); });
  // A capacity is a hint and not a length. With the largest one the array must still be made,
  // start empty, and count 1 after one element is added.
  table.Row("NSMutableArray(capacity 2^32-1)", Expect::AnswersDefault, [] {
    NSMutableArray grown(kLargest32);
    grown.Append(Word("x"));
    EXPECT_EQ(grown.Count(), 1u);
  });
  table.Row("NSMutableArray::CreateWithCapacity(2^32-1)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSMutableArray::CreateWithCapacity(kLargest32)->Count(), 0u); });
  // The mutable class answers a Nil file with a wrapper that has no native object, where
  // NSArray(Nil file) refuses. Anyone changing one of the two constructors should know that they
  // are expected to differ.
  table.Row("NSMutableArray(Nil file)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSMutableArray(fw::Ref<fw::FolderItem>()).Id(), nullptr); });
  table.Row("NSMutableArray(Nil array)", Expect::SendsNilOn,
            [] { EXPECT_EQ(NSMutableArray(fw::Ref<NSArray>()).Count(), 0u); });
  // The type of the Nil decides the outcome: a Nil array adds nothing, a Nil object is refused in
  // the next row, since an array cannot hold nil.
  table.Row("NSMutableArray::Append(Nil array)", Expect::SendsNilOn, [&] {
    mutableArray->Append(fw::Ref<NSArray>());
    unchanged();
  });
  table.Row("NSMutableArray::Append(Nil object)", Expect::NilObject,
            [&] { mutableArray->Append(fw::Ref<NSObject>()); });
  table.Row("NSMutableArray::Insert(Nil, 0)", Expect::NilObject,
            [&] { mutableArray->Insert(fw::Ref<NSObject>(), 0u); });
  table.Row("NSMutableArray::Insert(object, 2^32-1)", Expect::Raises,
            [&] { mutableArray->Insert(Word("c"), kLargest32); });
  // The edits by index set do all or nothing: a Nil set, a count that is
  // not the objects' and an index past the end change nothing.
  table.Row("NSMutableArray::Insert(Nil array, Nil indexes)", Expect::NilObject,
            [&] { mutableArray->Insert(fw::Ref<NSArray>(), fw::Ref<NSIndexSet>()); });
  table.Row("NSMutableArray::Insert(objects, Nil indexes)", Expect::NilObject,
            [&] { mutableArray->Insert(NSArray::CreateFromArrayOfStrings({"x", "y"}), fw::Ref<NSIndexSet>()); });
  // Two objects for one index. The counts disagree while the index itself is valid, so the native
  // object raises, and "a" and "b" must stay as they are.
  table.Row("NSMutableArray::Insert(2 objects, 1 index)", Expect::Raises,
            [&] { mutableArray->Insert(NSArray::CreateFromArrayOfStrings({"x", "y"}), IndexSetOf({0})); });
  // Two objects put into two elements give four, so the highest index that can be used is 3. Index
  // 0 is fine and 4 is not; the valid one must not be inserted before the other is found to be
  // wrong.
  table.Row("NSMutableArray::Insert(2 objects, index past the end)", Expect::OutOfBounds,
            [&] { mutableArray->Insert(NSArray::CreateFromArrayOfStrings({"x", "y"}), IndexSetOf({0, 4})); });
  // The array itself as the source gives its elements as they stood.
  table.Row("NSMutableArray::Insert(itself, indexes)", Expect::AnswersDefault, [] {
    // A scratch array, because this insert succeeds.
    auto scratch = fw::New<NSMutableArray>(std::vector<std::string>{"a", "b"});
    // The indexes are places in the result. Of [a, b] the copies land at 1 and 2, and the old
    // elements fill 0 and 3, which gives a, a, b, b. Reading the source while it changes would
    // pick up elements that were just inserted.
    scratch->Insert(scratch, IndexSetOf({1, 2}));
    EXPECT_EQ(scratch->StringValues(), (std::vector<std::string>{"a", "a", "b", "b"}));
  });
  table.Row("NSMutableArray::Remove(Nil array)", Expect::SendsNilOn, [&] {
    mutableArray->Remove(fw::Ref<NSArray>());
    unchanged();
  });
  table.Row("NSMutableArray::Remove(Nil indexes)", Expect::SendsNilOn, [&] {
    mutableArray->Remove(fw::Ref<NSIndexSet>());
    unchanged();
  });
  // Removing a Nil object is harmless, as no element equals it, whereas appending one is refused.
  table.Row("NSMutableArray::Remove(Nil object)", Expect::SendsNilOn, [&] {
    mutableArray->Remove(fw::Ref<NSObject>());
    unchanged();
  });
  table.Row("NSMutableArray::Remove(Nil object, range)", Expect::SendsNilOn, [&] {
    mutableArray->Remove(fw::Ref<NSObject>(), NSMakeRange(0, 1));
    unchanged();
  });
  // A 32-bit argument picks the overload that removes by index. Nothing is there to remove at that
  // place, so the native array raises.
  table.Row("NSMutableArray::Remove(2^32-1)", Expect::Raises, [&] { mutableArray->Remove(kLargest32); });
  table.Row("NSMutableArray::RemoveIdentical(Nil)", Expect::SendsNilOn, [&] {
    mutableArray->RemoveIdentical(nullptr);
    unchanged();
  });
  table.Row("NSMutableArray::RemoveIdentical(Nil, range)", Expect::SendsNilOn, [&] {
    mutableArray->RemoveIdentical(nullptr, NSMakeRange(0, 1));
    unchanged();
  });
  // The range is empty and the new contents are Nil: nothing is taken out and nothing is put in.
  // With a range that covers elements the same call could remove them, so it would not fit the
  // shared array.
  table.Row("NSMutableArray::Replace(range, Nil)", Expect::SendsNilOn, [&] {
    mutableArray->Replace(NSMakeRange(0, 0), fw::Ref<NSArray>());
    unchanged();
  });
  // Replacing the whole contents with Nil empties the array, which is why this row has its own.
  table.Row("NSMutableArray::Replace(Nil contents)", Expect::SendsNilOn, [&] {
    auto scratch = NSMutableArray::CreateWithArray(NSArray::CreateFromArrayOfStrings({"x"}));
    scratch->Replace(fw::Ref<NSArray>());
    EXPECT_EQ(scratch->Count(), 0u);
  });
  table.Row("NSMutableArray::Replace(Nil indexes, Nil objects)", Expect::NilObject,
            [&] { mutableArray->Replace(fw::Ref<NSIndexSet>(), fw::Ref<NSArray>()); });
  table.Row("NSMutableArray::Replace(Nil indexes, objects)", Expect::NilObject,
            [&] { mutableArray->Replace(fw::Ref<NSIndexSet>(), NSArray::CreateFromArrayOfStrings({"x"})); });
  // One place and two objects: the counts disagree, and the element at index 0 has to stay "a".
  table.Row("NSMutableArray::Replace(1 index, 2 objects)", Expect::Raises,
            [&] { mutableArray->Replace(IndexSetOf({0}), NSArray::CreateFromArrayOfStrings({"x", "y"})); });
  // The counts agree here, so the refusal is about the place: 2 is one past the last index of a
  // two-element array. Index 0 is valid and must be left alone too.
  table.Row("NSMutableArray::Replace(index past the end, objects)", Expect::OutOfBounds,
            [&] { mutableArray->Replace(IndexSetOf({0, 2}), NSArray::CreateFromArrayOfStrings({"x", "y"})); });
  // The cast makes the array its own new contents. An implementation that cleared the array before
  // reading the source would leave it empty, and the check for "a", "b" would fail.
  table.Row("NSMutableArray::Replace(itself)", Expect::AnswersDefault, [&] {
    mutableArray->Replace(fw::Ref<NSArray>(mutableArray));
    unchanged();
  });
  table.Row("NSMutableArray::Replace(range, itself)", Expect::AnswersDefault, [] {
    auto scratch = fw::New<NSMutableArray>(std::vector<std::string>{"a", "b"});
    // The first element, "a", gives way to the whole array as it stood: [a, b] followed by the
    // remaining b makes a, b, b.
    scratch->Replace(NSMakeRange(0, 1), scratch);
    EXPECT_EQ(scratch->StringValues(), (std::vector<std::string>{"a", "b", "b"}));
  });
  table.Row("NSMutableArray::Replace(0, Nil)", Expect::NilObject,
            [&] { mutableArray->Replace(0u, fw::Ref<NSObject>()); });
  table.Row("NSMutableArray::Replace(2^32-1, object)", Expect::Raises,
            [&] { mutableArray->Replace(kLargest32, Word("c")); });
  // These two members take a 64-bit index and check it themselves, so -1 and 2^32+3 end the same
  // way, as out of bounds.
  for (int64_t index : {kMinusOne, kPast32Bits}) {
    table.Row("NSArray::Value(" + Text(index) + ")", Expect::OutOfBounds, [&, index] { array->Value(index); });
    table.Row("NSArray::NSValue(" + Text(index) + ")", Expect::OutOfBounds, [&, index] { array->NSValue(index); });
  }
  // Two kinds of members are swept here. Some check the range fully and refuse all four with
  // OutOfBounds. Others refuse a negative field and leave a range past the end to the native
  // array, which NativeRange expresses row by row.
  for (NSRange range : SweptRanges()) {
    const std::string r = "(" + Text(range) + ")";
    table.Row("NSArray::ValuesArray" + r, Expect::OutOfBounds, [&, range] { array->ValuesArray(range); });
    table.Row("NSArray::Values" + r, Expect::OutOfBounds, [&, range] { array->Values(range); });
    table.Row(std::string("NSArray::Subarray") + "(" + Text(range) + ")", NativeRange(range),
              [&, range] { array->Subarray(range); });
    table.Row(std::string("NSArray::IndexOf(object, range)") + "(" + Text(range) + ")", NativeRange(range),
              [&, range] { array->IndexOf(Word("a"), range); });
    table.Row(std::string("NSArray::IndexOfObjectIdentical(object, range)") + "(" + Text(range) + ")",
              NativeRange(range), [&, range] { array->IndexOfObjectIdentical(Word("a"), range); });
    // These rows edit the shared array when they go wrong: a range cut to 32 bits, {3, 1} or {0,
    // 3}, is still past the end, yet one clipped to the array would delete elements and show in
    // the check after the run.
    table.Row(std::string("NSMutableArray::Remove") + "(" + Text(range) + ")", NativeRange(range),
              [&, range] { mutableArray->Remove(range); });
    table.Row("NSMutableArray::Remove(object" + r + ")", Expect::OutOfBounds,
              [&, range] { mutableArray->Remove(Word("a"), range); });
    // The object is taken from the array itself. A fresh text "a" would be equal but need not be
    // the same object, and this member compares by identity, so only the range is left to be
    // refused.
    table.Row("NSMutableArray::RemoveIdentical(object" + r + ")", Expect::OutOfBounds,
              [&, range] { mutableArray->RemoveIdentical(mutableArray->NSValue(0), range); });
    table.Row(std::string("NSMutableArray::Replace") + "(" + Text(range) + ")", NativeRange(range),
              [&, range] { mutableArray->Replace(range, NSArray::CreateFromArrayOfStrings({"c"})); });
    // Here the range to replace, {0, 1}, is valid, and the swept one selects from the source,
    // which has the single element "c".
    table.Row(
        std::string("NSMutableArray::Replace(range, source, range)") + "(" + Text(range) + ")", NativeRange(range),
        [&, range] { mutableArray->Replace(NSMakeRange(0, 1), NSArray::CreateFromArrayOfStrings({"c"}), range); });
  }
  // Runs the rows in the order in which they were added, before the state of the shared arrays is
  // looked at.
  table.Run();
  // Checked after the run and not in each row, since a refused row leaves through an exception and
  // cannot check anything afterwards.
  EXPECT_EQ(array->StringValues(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(mutableArray->StringValues(), (std::vector<std::string>{"a", "b"}));
}

// One dictionary with a single entry and one set with two members serve most rows. The dictionary
// is mutable, so rows that are answered check that it still has its entry; the set cannot be
// changed.
TEST_F(FoundationSweepTest, DictionariesAndSets) {
  // The key comes first in this factory, then the value, the reverse of the native
  // dictionaryWithObject:forKey:.
  auto dictionary = NSMutableDictionary::CreateWithObject(Word("k")->Id(), Word("v")->Id());
  auto set = NSSet::CreateWithObjects({Word("a"), Word("b")});
  // Called by the rows in which a Nil or the dictionary itself is a valid argument that must not
  // cost the one entry.
  auto dictionaryCount = [&] { EXPECT_EQ(dictionary->Count(), 1); };
  Sweep::Table table;
  table.Row("NSDictionary(Nil keys, objects)", Expect::NilObject,
            [] { NSDictionary(fw::Ref<NSArray>(), NSArray::CreateFromArrayOfStrings({"v"})); });
  table.Row("NSDictionary(keys, Nil objects)", Expect::NilObject,
            [] { NSDictionary(NSArray::CreateFromArrayOfStrings({"k"}), fw::Ref<NSArray>()); });
  table.Row("NSDictionary(Nil dictionary)", Expect::NilObject, [] { NSDictionary(fw::Ref<NSDictionary>()); });
  table.Row("NSDictionary(Nil path)", Expect::NilObject, [] { NSDictionary(fw::Ref<NSString>()); });
  table.Row("NSDictionary(Nil URL)", Expect::NilObject, [] { NSDictionary(fw::Ref<NSURL>()); });
  // Two overloads are called here and in the next row, one for a native and one for a framework
  // dictionary. The typed Nil picks between them, and both answer Nil, unlike the constructors
  // above, which refuse.
  table.Row("NSDictionary::CreateFromDictionary(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSDictionary::CreateFromDictionary(fw::Ref<NSDictionary>()), nullptr); });
  table.Row("NSDictionary::CreateFromDictionary(Nil Dictionary)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSDictionary::CreateFromDictionary(fw::Ref<fw::Dictionary>()), nullptr); });
  table.Row("NSDictionary::CreateFromFile(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSDictionary::CreateFromFile(nullptr), nullptr); });
  // These take bare ids, key first. A dictionary can hold nil neither as key nor as value, so both
  // places are tried with the other one filled.
  table.Row("NSDictionary::CreateFromObject(nil, value)", Expect::NilObject,
            [] { NSDictionary::CreateFromObject(nullptr, Word("v")->Id()); });
  table.Row("NSDictionary::CreateFromObject(key, nil)", Expect::NilObject,
            [] { NSDictionary::CreateFromObject(Word("k")->Id(), nullptr); });
  table.Row("NSDictionary::CreateFromURL(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSDictionary::CreateFromURL(nullptr), nullptr); });
  table.Row("NSDictionary::AllKeys(Nil)", Expect::NilObject, [&] { dictionary->AllKeys(nullptr); });
  table.Row("NSDictionary::Value(nil)", Expect::NilObject, [&] { dictionary->Value(nullptr); });
  table.Row("NSDictionary::HasKey(Nil)", Expect::NilObject, [&] { dictionary->HasKey(nullptr); });
  table.Row("NSDictionary::NSStringValue(Nil)", Expect::NilObject, [&] { dictionary->NSStringValue(nullptr); });
  table.Row("NSDictionary::NSURLValue(Nil)", Expect::NilObject, [&] { dictionary->NSURLValue(nullptr); });
  table.Row("NSDictionary::IsEqual(Nil)", Expect::AnswersDefault, [&] { EXPECT_FALSE(dictionary->IsEqual(nullptr)); });
  // Writing to a Nil file is refused, while writing to a Nil URL in the next row answers false. A
  // caller that tests the result covers just the second.
  table.Row("NSDictionary::WriteToFile(Nil)", Expect::NilObject, [&] { dictionary->WriteToFile(nullptr, true); });
  table.Row("NSDictionary::WriteToURL(Nil)", Expect::AnswersDefault,
            [&] { EXPECT_FALSE(dictionary->WriteToURL(nullptr, true)); });
  table.Row("NSMutableDictionary(Nil keys, objects)", Expect::NilObject,
            [] { NSMutableDictionary(fw::Ref<NSArray>(), NSArray::CreateFromArrayOfStrings({"v"})); });
  table.Row("NSMutableDictionary(Nil dictionary)", Expect::NilObject,
            [] { NSMutableDictionary(fw::Ref<NSDictionary>()); });
  table.Row("NSMutableDictionary(Nil dictionary, copy)", Expect::NilObject,
            [] { NSMutableDictionary(fw::Ref<NSDictionary>(), true); });
  table.Row("NSMutableDictionary(Nil path)", Expect::NilObject, [] { NSMutableDictionary(fw::Ref<NSString>()); });
  table.Row("NSMutableDictionary(Nil URL)", Expect::NilObject, [] { NSMutableDictionary(fw::Ref<NSURL>()); });
  table.Row("NSMutableDictionary(Nil file)", Expect::NilObject, [] { NSMutableDictionary(fw::Ref<fw::FolderItem>()); });
  table.Row("NSMutableDictionary::CreateWithDictionary(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSMutableDictionary::CreateWithDictionary(nullptr), nullptr); });
  table.Row("NSMutableDictionary::CreateWithObject(nil, value)", Expect::NilObject,
            [] { NSMutableDictionary::CreateWithObject(nullptr, Word("v")->Id()); });
  table.Row("NSMutableDictionary::AddEntries(Nil)", Expect::NilObject, [&] { dictionary->AddEntries(nullptr); });
  // The argument is a Nil list of keys, so there is nothing to remove. The single key in the next
  // row is an id, which the cast states, and a nil key is refused.
  table.Row("NSMutableDictionary::Remove(Nil keys)", Expect::AnswersDefault, [&] {
    dictionary->Remove(fw::Ref<NSArray>());
    dictionaryCount();
  });
  table.Row("NSMutableDictionary::Remove(nil)", Expect::NilObject, [&] { dictionary->Remove(id(nullptr)); });
  // A Nil source leaves the dictionary alone. The array's Replace behaves otherwise: there a Nil
  // source empties the receiver.
  table.Row("NSMutableDictionary::Replace(Nil)", Expect::AnswersDefault, [&] {
    dictionary->Replace(nullptr);
    dictionaryCount();
  });
  // The entry has to survive being replaced by itself, which it would not if the receiver were
  // emptied before its source was read.
  table.Row("NSMutableDictionary::Replace(itself)", Expect::AnswersDefault, [&] {
    dictionary->Replace(dictionary);
    dictionaryCount();
  });
  table.Row("NSMutableDictionary::SetValue(nil, value)", Expect::NilObject,
            [&] { dictionary->SetValue(nullptr, Word("v")->Id()); });
  table.Row("NSMutableDictionary::SetValue(key, nil)", Expect::NilObject,
            [&] { dictionary->SetValue(Word("k")->Id(), nullptr); });
  // The operator is the same addition as AddEntries in another spelling, and refuses Nil in the
  // same way.
  table.Row("NSMutableDictionary::Operator_Add(Nil)", Expect::NilObject, [&] { dictionary->Operator_Add(nullptr); });
  // Sets made from a Nil array or a Nil set are empty, but a Nil among the elements is refused, as
  // the next row shows.
  table.Row("NSSet(Nil array)", Expect::SendsNilOn, [] { EXPECT_EQ(NSSet(fw::Ref<NSArray>()).Count(), 0u); });
  table.Row("NSSet(Nil element)", Expect::NilObject, [] { NSSet(std::vector<fw::Ref<NSObject>>{nullptr}); });
  table.Row("NSSet(Nil set)", Expect::SendsNilOn, [] { EXPECT_EQ(NSSet(fw::Ref<NSSet>()).Count(), 0u); });
  table.Row("NSSet(Nil set, copy)", Expect::SendsNilOn, [] { EXPECT_EQ(NSSet(fw::Ref<NSSet>(), true).Count(), 0u); });
  table.Row("NSSet::CreateWithArray(Nil)", Expect::SendsNilOn,
            [] { EXPECT_EQ(NSSet::CreateWithArray(nullptr)->Count(), 0u); });
  table.Row("NSSet::CreateWithObject(Nil)", Expect::NilObject, [] { NSSet::CreateWithObject(nullptr); });
  table.Row("NSSet::CreateWithSet(Nil)", Expect::SendsNilOn,
            [] { EXPECT_EQ(NSSet::CreateWithSet(nullptr)->Count(), 0u); });
  // From here on the questions to the set are sent with nil and answered by the native set: it
  // holds no nil, meets no Nil set, equals none, and with two members is a subset of none.
  table.Row("NSSet::ContainsObject(Nil)", Expect::SendsNilOn, [&] { EXPECT_FALSE(set->ContainsObject(nullptr)); });
  // The Ref type picks the overload for a locale. The text itself depends on the system, so the
  // row asks just for one that is not empty.
  table.Row("NSSet::Description(Nil locale)", Expect::SendsNilOn,
            [&] { EXPECT_NE(set->Description(fw::Ref<NSLocale>()), ""); });
  // No predicate lets no member through, so the result is an empty set and not the whole one.
  table.Row("NSSet::FilteredSet(Nil)", Expect::SendsNilOn, [&] { EXPECT_EQ(set->FilteredSet(nullptr)->Count(), 0u); });
  table.Row("NSSet::Intersects(Nil)", Expect::SendsNilOn, [&] { EXPECT_FALSE(set->Intersects(nullptr)); });
  table.Row("NSSet::IsEqual(Nil)", Expect::SendsNilOn, [&] { EXPECT_FALSE(set->IsEqual(nullptr)); });
  table.Row("NSSet::IsSubsetOf(Nil)", Expect::SendsNilOn, [&] { EXPECT_FALSE(set->IsSubsetOf(nullptr)); });
  // The members answer and keep what they are: the set is as it was.
  table.Row("NSSet::MakeObjectsPerformSelector(selector, Nil)", Expect::SendsNilOn, [&] {
    // Sent once per member, with nil as the argument. The answers are thrown away, so the row can
    // check nothing but that both members are still there.
    set->MakeObjectsPerformSelector("description", nullptr);
    EXPECT_EQ(set->Count(), 2u);
  });
  table.Row("NSSet::SetByAddingObject(Nil)", Expect::NilObject, [&] { set->SetByAddingObject(nullptr); });
  // Adding a Nil list keeps the two members, as does the Nil set below; adding a single Nil object
  // is refused, in the row above.
  table.Row("NSSet::SetByAddingObjectsFromArray(Nil)", Expect::SendsNilOn,
            [&] { EXPECT_EQ(set->SetByAddingObjectsFromArray(nullptr)->Count(), 2u); });
  table.Row("NSSet::SetByAddingObjectsFromSet(Nil)", Expect::SendsNilOn,
            [&] { EXPECT_EQ(set->SetByAddingObjectsFromSet(nullptr)->Count(), 2u); });
  // No descriptors: the members in no particular order.
  table.Row("NSSet::SortedArray(Nil)", Expect::SendsNilOn, [&] { EXPECT_EQ(set->SortedArray(nullptr)->Count(), 2u); });
  // GNUstep's sets take the key as their own, not their members', and have no such key.
  table.Row("NSSet::SetValue(key, Nil)", Expect::SendsNilOn,
            [&] { EXPECT_THROW(set->SetValue("k", nullptr), NativeException); });
  // The capacity is a 64-bit hint here, so both odd values can be passed unchanged. Neither may be
  // taken for a size: the dictionary starts empty whatever was asked for.
  for (int64_t capacity : {kMinusOne, kPast32Bits}) {
    table.Row("NSMutableDictionary(capacity " + Text(capacity) + ")", Expect::AnswersDefault,
              [capacity] { EXPECT_EQ(NSMutableDictionary(capacity).Count(), 0); });
    table.Row("NSMutableDictionary::CreateWithCapacity(" + Text(capacity) + ")", Expect::AnswersDefault,
              [capacity] { EXPECT_EQ(NSMutableDictionary::CreateWithCapacity(capacity)->Count(), 0); });
  }
  table.Run();
}

// Index sets hold 64-bit indexes, so 2^32+3 is as good as 3 and is answered, while a negative one
// is refused. Rows on the shared set either read it or are refused; those that edit successfully
// use a scratch set.
TEST_F(FoundationSweepTest, IndexSets) {
  // The range {2, 3} starts at 2 and has a length of 3, so the set holds 2, 3 and 4. The counts
  // expected in the range rows come from this.
  auto indexes = NSMutableIndexSet::CreateWithRange({2, 3});
  // Read before the rows run and compared after them, to show that the refused Add and Remove
  // calls left no trace.
  const std::vector<int64_t> before = indexes->Operator_Convert();
  Sweep::Table table;
  table.Row("NSIndexSet(Nil)", Expect::AnswersDefault, [] { EXPECT_EQ(NSIndexSet(fw::Ref<NSIndexSet>()).Count(), 0); });
  table.Row("NSIndexSet::Contains(Nil)", Expect::AnswersDefault,
            [&] { EXPECT_FALSE(indexes->Contains(fw::Ref<NSIndexSet>())); });
  // A set compares as greater than Nil, so a Nil sorts first. The string and number comparisons in
  // this document give the same 1.
  table.Row("NSIndexSet::Operator_Compare(Nil)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(indexes->Operator_Compare(nullptr), 1); });
  table.Row("NSIndexSet::Contains(2^32-1)", Expect::AnswersDefault,
            [&] { EXPECT_FALSE(indexes->Contains(kLargest32)); });
  // Nil is refused by both edits, although the questions Contains and Operator_Compare answer it.
  table.Row("NSMutableIndexSet::Add(Nil)", Expect::NilObject, [&] { indexes->Add(fw::Ref<NSIndexSet>()); });
  table.Row("NSMutableIndexSet::Remove(Nil)", Expect::NilObject, [&] { indexes->Remove(fw::Ref<NSIndexSet>()); });
  // The argument is a 64-bit number. Taken as an unsigned native index, -1 would be the largest
  // there is, hence the check before anything is sent.
  table.Row("NSMutableIndexSet::Add(-1)", Expect::OutOfBounds, [&] { indexes->Add(kMinusOne); });
  table.Row("NSMutableIndexSet::Remove(-1)", Expect::OutOfBounds, [&] { indexes->Remove(kMinusOne); });
  // Braces are needed: NSMutableIndexSet(kMinusOne); would be read as the declaration of a
  // variable called kMinusOne, and no set would be made from the number.
  table.Row("NSMutableIndexSet(-1)", Expect::OutOfBounds, [] { NSMutableIndexSet{kMinusOne}; });
  for (NSRange range : SweptRanges()) {
    const std::string r = "(" + Text(range) + ")";
    // The two negative ranges are refused by every member alike, so they get rows of their own and
    // skip the answers below.
    if (HasNegativeField(range)) {
      // Braces again, for the same reason as above: with parentheses the statement would declare a
      // new variable named range.
      table.Row("NSIndexSet" + r, Expect::OutOfBounds, [range] { NSIndexSet{range}; });
      table.Row("NSMutableIndexSet::Add" + r, Expect::OutOfBounds, [&, range] { indexes->Add(range); });
      table.Row("NSMutableIndexSet::Remove" + r, Expect::OutOfBounds, [&, range] { indexes->Remove(range); });
      table.Row("NSIndexSet::Count" + r, Expect::OutOfBounds, [&, range] { indexes->Count(range); });
      table.Row("NSIndexSet::Contains" + r, Expect::OutOfBounds, [&, range] { indexes->Contains(range); });
      table.Row("NSIndexSet::intersects" + r, Expect::OutOfBounds, [&, range] { indexes->intersects(range); });
      // Skips the rest of the loop body, whose expected answers are worked out for ranges without
      // a negative field.
      continue;
    }
    // Indexes past 32 bits are indexes like any other. The set holds 2, 3
    // and 4: only the range from 0 holds some of them.
    const bool fromZero = range.location == 0;
    // The count of a set made from a range is the length of the range: 1 for {2^32+3, 1} and
    // 4294967299 for {0, 2^32+3}. Were a length cut to 32 bits, the second would count 3.
    table.Row("NSIndexSet" + r, Expect::AnswersDefault,
              [range] { EXPECT_EQ(NSIndexSet{range}.Count(), range.length); });
    // Adds and removes the same range on a set of its own, so the shared set keeps 2, 3 and 4. The
    // first index must come back as the location, also when it needs more than 32 bits, and
    // nothing may be left at the end.
    table.Row("NSMutableIndexSet::Add/Remove" + r, Expect::AnswersDefault, [range] {
      auto scratch = NSMutableIndexSet::Create();
      scratch->Add(range);
      EXPECT_EQ(scratch->FirstIndex(), range.location);
      scratch->Remove(range);
      EXPECT_EQ(scratch->Count(), 0);
    });
    // {0, 2^32+3} covers 2, 3 and 4 and counts 3; {2^32+3, 1} lies beyond them and counts 0.
    table.Row("NSIndexSet::Count" + r, Expect::AnswersDefault,
              [&, range, fromZero] { EXPECT_EQ(indexes->Count(range), fromZero ? 3 : 0); });
    // Both answers are false: containing a range takes every index in it, and the set has neither
    // 0 nor 2^32+3.
    table.Row("NSIndexSet::Contains" + r, Expect::AnswersDefault,
              [&, range] { EXPECT_FALSE(indexes->Contains(range)); });

    // Meeting a range takes a single common index, so the range from 0 answers true where Contains
    // answered false.
    table.Row("NSIndexSet::intersects" + r, Expect::AnswersDefault,
              [&, range, fromZero] { EXPECT_EQ(indexes->intersects(range), fromZero); });
  }
  // The row passes when the call returns; where index 5 ends up is not checked. Each shift works
  // on a new set because it changes its receiver.
  for (int64_t index : {kMinusOne, kPast32Bits}) {
    table.Row("NSMutableIndexSet::Shift(0, " + Text(index) + ")", Expect::AnswersDefault, [index] {
      auto shifted = NSMutableIndexSet::CreateWithIndex(5);
      shifted->Shift(0, index);
    });
  }
  table.Run();
  // Compares with the indexes read at the start.
  EXPECT_EQ(indexes->Operator_Convert(), before);
}

// The receiver is one mutable string of ten characters. Members that compare or search answer a
// Nil, those that copy from one differ by constructor and factory, and those taking a place refuse
// the odd ones.
TEST_F(FoundationSweepTest, Strings) {
  // It is mutable so that the editing members can be tried on it too. All of those that reach it
  // are refused or add nothing, which expectUnchanged confirms.
  auto text = fw::New<NSMutableString>(std::string_view("Spell book"));
  auto expectUnchanged = [&] { EXPECT_EQ(text->StringValue(), "Spell book"); };
  Sweep::Table table;
  // The constructor refuses a Nil source, whereas CreateWithString in the next row answers Nil for
  // it. NSMutableString below splits in the same way.
  table.Row("NSString(Nil)", Expect::NilObject, [] { NSString(fw::Ref<NSString>()); });
  table.Row("NSString::CreateWithString(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSString::CreateWithString(fw::Ref<NSString>()), nullptr); });
  // A text sorts after Nil in all the comparing members, whatever options, range or locale come
  // with it, so each of the rows down to CompareLocalizedStandard expects 1.
  table.Row("NSString::Compare(Nil)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(text->Compare(fw::Ref<NSString>()), 1); });
  table.Row("NSString::Compare(Nil, options)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(text->Compare(fw::Ref<NSString>(), 0u), 1); });
  table.Row("NSString::Compare(Nil, options, range, Nil locale)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(text->Compare(fw::Ref<NSString>(), 0u, NSMakeRange(0, 1), nullptr), 1); });
  table.Row("NSString::CompareCaseInsensitive(Nil)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(text->CompareCaseInsensitive(nullptr), 1); });
  table.Row("NSString::CompareLocalized(Nil)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(text->CompareLocalized(nullptr), 1); });
  table.Row("NSString::CompareLocalizedCaseInsensitive(Nil)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(text->CompareLocalizedCaseInsensitive(nullptr), 1); });
  table.Row("NSString::CompareLocalizedStandard(Nil)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(text->CompareLocalizedStandard(nullptr), 1); });
  // Adding Nil gives the text itself and no error. The receiver is made in the row, so the shared
  // string plays no part.
  table.Row("NSString::Operator_Add(Nil)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(NSString("rune").Operator_Add(nullptr)->StringValue(), "rune"); });
  table.Row("NSString::IsEqual(Nil)", Expect::AnswersDefault, [&] { EXPECT_FALSE(text->IsEqual(nullptr)); });
  table.Row("NSString::HasPrefix(Nil)", Expect::AnswersDefault, [&] { EXPECT_FALSE(text->HasPrefix(nullptr)); });
  table.Row("NSString::HasSuffix(Nil)", Expect::AnswersDefault, [&] { EXPECT_FALSE(text->HasSuffix(nullptr)); });
  // The native way to say "not found" for a range: location NSNotFound and length 0. The test must
  // compare both fields.
  table.Row("NSString::Instr(Nil set)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(text->Instr(fw::Ref<NSCharacterSet>()), NSMakeRange(NSNotFound, 0)); });
  table.Row("NSString::Instr(Nil set, options)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(text->Instr(fw::Ref<NSCharacterSet>(), 0u), NSMakeRange(NSNotFound, 0)); });
  // A Nil set of separators gives no parts at all, not one part with the whole text; the empty
  // separator text tried in StringTexts gives the whole text instead.
  table.Row("NSString::Split(Nil set)", Expect::AnswersDefault,
            [&] { EXPECT_TRUE(text->Split(fw::Ref<NSCharacterSet>()).empty()); });
  // Trimming by a Nil set gives Nil and not the untouched text, so the result cannot be used
  // unseen.
  table.Row("NSString::Trim(Nil)", Expect::AnswersDefault, [&] { EXPECT_EQ(text->Trim(nullptr), nullptr); });
  // Char, Left and Mid take a 32-bit place, hence the largest 32-bit value. The text has ten
  // characters, and the native string raises.
  table.Row("NSString::Char(2^32-1)", Expect::Raises, [&] { text->Char(kLargest32); });
  table.Row("NSString::Left(2^32-1)", Expect::Raises, [&] { text->Left(kLargest32); });
  table.Row("NSString::Mid(2^32-1)", Expect::Raises, [&] { text->Mid(kLargest32); });
  table.Row("NSMutableString(Nil)", Expect::NilObject, [] { NSMutableString(fw::Ref<NSString>()); });
  // As for arrays, the capacity is a hint: the string starts empty, and after an append it holds
  // what was appended and no more.
  table.Row("NSMutableString(capacity 2^32-1)", Expect::AnswersDefault, [] {
    NSMutableString grown(kLargest32);
    grown.Append("rune");
    EXPECT_EQ(grown.StringValue(), "rune");
  });
  table.Row("NSMutableString::CreateWithCapacity(2^32-1)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSMutableString::CreateWithCapacity(kLargest32)->StringValue(), ""); });
  table.Row("NSMutableString::CreateWithString(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSMutableString::CreateWithString(fw::Ref<NSString>()), nullptr); });
  // Nil appends nothing. The typed Ref tells this overload from the one that appends a C++ text.
  table.Row("NSMutableString::Append(Nil)", Expect::AnswersDefault, [&] {
    text->Append(fw::Ref<NSString>());
    expectUnchanged();
  });
  table.Row("NSMutableString::Insert(2^32-1)", Expect::Raises, [&] { text->Insert("x", kLargest32); });
  // The text is ten characters long, so {0, 2^32+3} starts inside it and ends far outside, and
  // {2^32+3, 1} lies outside altogether.
  for (NSRange range : SweptRanges()) {
    const std::string r = "(" + Text(range) + ")";
    // The other arguments are ordinary: no options and a Nil locale, which the earlier row shows
    // to be allowed. What is left to refuse is the range.
    table.Row(std::string("NSString::Compare(other, options, range, locale)") + "(" + Text(range) + ")",
              NativeRange(range),
              [&, range] { text->Compare(fw::New<NSString>(std::string_view("Spell")), 0u, range, nullptr); });
    // Chars checks the whole range itself, so all four end as out of bounds, while Mid leaves a
    // range past the end to the native string.
    table.Row("NSString::Chars" + r, Expect::OutOfBounds, [&, range] { text->Chars(range); });
    table.Row(std::string("NSString::Mid") + "(" + Text(range) + ")", NativeRange(range),
              [&, range] { text->Mid(range); });
    // ReplaceAll hands back a new text and does not edit the receiver; Delete and Replace below do
    // edit it, and have to be refused before they change a character.
    table.Row(std::string("NSString::ReplaceAll(target, replacement, options, range)") + "(" + Text(range) + ")",
              NativeRange(range), [&, range] { text->ReplaceAll("book", "tome", 0u, range); });
    table.Row(std::string("NSMutableString::Delete") + "(" + Text(range) + ")", NativeRange(range),
              [&, range] { text->Delete(range); });
    table.Row(std::string("NSMutableString::Replace") + "(" + Text(range) + ")", NativeRange(range),
              [&, range] { text->Replace(range, "x"); });
  }
  table.Run();
  expectUnchanged();
}

// Four bytes of data, a block of the same four, the system's set of letters and an editable set of
// "a", "b" and "c". The editable set is changed by some rows, but keeps "a" and never gets "d",
// which is what the rows ask it for.
TEST_F(FoundationSweepTest, DataValuesAndCharacterSets) {
  auto data = fw::New<NSData>(std::string_view("abcd"));
  // The block is four bytes long, so a length of 2^32-1 asks for far more than it has. The wrapper
  // must see that itself, as the bytes are read straight from memory.
  auto block = fw::New<fw::MemoryBlock>(std::string_view("abcd"));
  auto letters = NSCharacterSet::LetterCharacterSet();
  // Later rows look for "a" as a member that has to stay and "d" as one that must not appear.
  auto editable = NSMutableCharacterSet::CharacterSetWithCharactersInString("abc");
  Sweep::Table table;
  table.Row("NSData(Nil file)", Expect::NilObject, [] { NSData(fw::Ref<fw::FolderItem>()); });
  // With a length a Nil block is refused; without one, a few rows down, it gives a wrapper that
  // has no native object.
  table.Row("NSData(Nil block, length)", Expect::NilObject, [] { NSData(fw::Ref<fw::MemoryBlock>(), 0u); });
  table.Row("NSData(block, length 2^32-1)", Expect::OutOfBounds, [&] { NSData(block, kLargest32); });
  table.Row("NSData(Nil data)", Expect::NilObject, [] { NSData(fw::Ref<NSData>()); });
  table.Row("NSData(Nil URL)", Expect::NilObject, [] { NSData(fw::Ref<NSURL>()); });
  table.Row("NSData(Nil block)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSData(fw::Ref<fw::MemoryBlock>()).Id(), nullptr); });
  table.Row("NSData::CreateWithData(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSData::CreateWithData(nullptr), nullptr); });
  table.Row("NSData::CreateWithFile(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSData::CreateWithFile(nullptr), nullptr); });
  table.Row("NSData::CreateWithMemoryBlock(block, 2^32-1)", Expect::OutOfBounds,
            [&] { NSData::CreateWithMemoryBlock(block, kLargest32); });
  table.Row("NSData::CreateWithURL(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSData::CreateWithURL(nullptr), nullptr); });
  table.Row("NSData::IsEqual(Nil)", Expect::AnswersDefault, [&] { EXPECT_FALSE(data->IsEqual(nullptr)); });
  // The range {0, 4} is the whole data, so the Nil is what makes the search fail.
  table.Row("NSData::RangeOfData(Nil)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(data->RangeOfData(nullptr, 0u, NSMakeRange(0, 4)), NSMakeRange(NSNotFound, 0)); });
  table.Row("NSData::WriteToFile(Nil)", Expect::AnswersDefault,
            [&] { EXPECT_FALSE(data->WriteToFile(nullptr, true)); });
  table.Row("NSData::WriteToURL(Nil)", Expect::AnswersDefault, [&] { EXPECT_FALSE(data->WriteToURL(nullptr, true)); });
  table.Row("NSValue(Nil block, type)", Expect::NilObject, [] { NSValue(fw::Ref<fw::MemoryBlock>(), "i"); });
  // The factories for values and numbers answer Nil for a Nil block, the constructors refuse it.
  table.Row("NSValue::CreateWithBytes(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSValue::CreateWithBytes(nullptr, "i"), nullptr); });
  table.Row("NSValue::CopyInto(Nil)", Expect::NilObject, [] { NSValue::CreateWithRange({1, 2})->CopyInto(nullptr); });
  table.Row("NSValue::Equals(Nil)", Expect::NilObject, [] { NSValue::CreateWithRange({1, 2})->Equals(nullptr); });
  table.Row("NSNumber(Nil block, type)", Expect::NilObject, [] { NSNumber(fw::Ref<fw::MemoryBlock>(), "i"); });
  table.Row("NSNumber::CreateWithBytes(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSNumber::CreateWithBytes(nullptr, "i"), nullptr); });
  // The cast to int32_t picks one of the number's constructors, which a plain literal might leave
  // open.
  table.Row("NSNumber::Compare(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSNumber(int32_t(1)).Compare(fw::Ref<NSNumber>()), 1); });
  table.Row("NSNumber::Description1(Nil)", Expect::SendsNilOn,
            [] { EXPECT_EQ(NSNumber(int32_t(7)).Description1(nullptr), "7"); });
  // No bitmap is the empty set.
  table.Row("NSCharacterSet::CharacterSetWithBitmapRepresentation(Nil)", Expect::SendsNilOn, [] {
    EXPECT_FALSE(NSCharacterSet::CharacterSetWithBitmapRepresentation(nullptr)->CharacterIsMember("a"));
  });
  table.Row("NSCharacterSet::CreateFromFile(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSCharacterSet::CreateFromFile(nullptr), nullptr); });
  // The letters hold at least everything that no set holds, so the answer is true.
  table.Row("NSCharacterSet::IsSupersetOfSet(Nil)", Expect::SendsNilOn,
            [&] { EXPECT_TRUE(letters->IsSupersetOfSet(nullptr)); });
  // Code points end at U+10FFFF, so 0xFFFFFFFF is not a character, and the native set raises where
  // it would otherwise look past its tables.
  table.Row("NSCharacterSet::LongCharacterIsMember(2^32-1)", Expect::Raises,
            [&] { letters->LongCharacterIsMember(kLargest32); });
  table.Row("NSMutableCharacterSet::CharacterSetWithBitmapRepresentation(Nil)", Expect::SendsNilOn, [] {
    EXPECT_FALSE(NSMutableCharacterSet::CharacterSetWithBitmapRepresentation(nullptr)->CharacterIsMember("a"));
  });
  table.Row("NSMutableCharacterSet::CharacterSetWithContentsOfFile(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSMutableCharacterSet::CharacterSetWithContentsOfFile(nullptr), nullptr); });
  // GNUstep refuses a nil string; the set keeps its members.
  table.Row("NSMutableCharacterSet::AddCharactersInString(nil)", Expect::SendsNilOn, [&] {
    // The exception is caught inside the row, so that the row can go on to check that "a" is still
    // a member.
    EXPECT_THROW(editable->AddCharactersInString(nullptr), NativeException);
    EXPECT_TRUE(editable->CharacterIsMember("a"));
  });
  // Taking out a Nil text is answered, while adding one raises in the row above. The call has no
  // result to check.
  table.Row("NSMutableCharacterSet::RemoveCharactersInString(Nil)", Expect::AnswersDefault,
            [&] { editable->RemoveCharactersInString(nullptr); });
  // FormIntersection and FormUnion refuse a Nil set. Intersect and Union, just below, send it on,
  // so the two pairs are not the same members under other names.
  table.Row("NSMutableCharacterSet::FormIntersectionWithCharacterSet(Nil)", Expect::NilObject,
            [&] { editable->FormIntersectionWithCharacterSet(nullptr); });
  table.Row("NSMutableCharacterSet::FormUnionWithCharacterSet(Nil)", Expect::NilObject,
            [&] { editable->FormUnionWithCharacterSet(nullptr); });
  // The union with nothing keeps the members; the intersection with nothing has none.
  table.Row("NSMutableCharacterSet::Union(Nil)", Expect::SendsNilOn, [&] {
    // After a union with nothing the set must still have "a" and must not have gained "d".
    editable->Union(nullptr);
    EXPECT_TRUE(editable->CharacterIsMember("a"));
    EXPECT_FALSE(editable->CharacterIsMember("d"));
  });
  table.Row("NSMutableCharacterSet::Intersect(Nil)", Expect::SendsNilOn, [&] {
    // A set of its own, since an intersection with nothing leaves it empty and later rows need "a"
    // in the shared one.
    auto scratch = NSMutableCharacterSet::CharacterSetWithCharactersInString("abc");
    scratch->Intersect(nullptr);
    EXPECT_FALSE(scratch->CharacterIsMember("a"));
  });
  // A Variant without a value still gives a wrapper around some native object, so the result can
  // be put into a collection.
  table.Row("NSObjectFromVariant(Nil)", Expect::SendsNilOn,
            [] { EXPECT_NE(NSObjectFromVariant(fw::Variant())->Id(), nullptr); });
  // One number serves as location and as length. -1 is refused, and {2^32+3, 2^32+3} must come
  // back with both fields whole, as a value just stores a range and has no end to pass.
  for (int64_t index : {kMinusOne, kPast32Bits}) {
    if (index < 0)
      table.Row("NSValue::CreateWithRange(" + Text(NSRange{index, index}) + ")", Expect::OutOfBounds, [index] {
        NSValue::CreateWithRange({index, index});
      });
    else
      table.Row("NSValue::CreateWithRange(" + Text(NSRange{index, index}) + ")", Expect::AnswersDefault, [index] {
        EXPECT_EQ(NSValue::CreateWithRange({index, index})->NSRangeValue(), (NSRange{index, index}));
      });
  }
  for (NSRange range : SweptRanges()) {
    const std::string r = "(" + Text(range) + ")";
    // Data and Subdata compare the range with the four bytes themselves, so all four ranges are
    // out of bounds. RangeOfData below leaves those past the end to the native object.
    table.Row("NSData::Data" + r, Expect::OutOfBounds, [&, range] { data->Data(range); });
    table.Row("NSData::Subdata" + r, Expect::OutOfBounds, [&, range] { data->Subdata(range); });
    // The data is searched for itself, so a correct range would find it at once; the swept ones
    // are refused before any bytes are compared.
    table.Row(std::string("NSData::RangeOfData(data, options, range)") + "(" + Text(range) + ")", NativeRange(range),
              [&, range] { data->RangeOfData(data, 0u, range); });
    // Character sets run to U+10FFFF. {2^32+3, 1} starts beyond that and {0, 2^32+3} runs beyond
    // it, and the native class raises for both.
    table.Row(std::string("NSCharacterSet::CharacterSetWithRange") + "(" + Text(range) + ")", NativeRange(range),
              [range] { NSCharacterSet::CharacterSetWithRange(range); });
    table.Row(std::string("NSMutableCharacterSet::CharacterSetWithRange") + "(" + Text(range) + ")", NativeRange(range),
              [range] { NSMutableCharacterSet::CharacterSetWithRange(range); });
    // These two edit the shared set. A range that was cut to 32 bits, {3, 1} or {0, 3}, would be
    // taken as control characters without an error, so the rows insist on a refusal.
    table.Row(std::string("NSMutableCharacterSet::AddCharacters") + "(" + Text(range) + ")", NativeRange(range),
              [&, range] { editable->AddCharacters(range); });

    table.Row(std::string("NSMutableCharacterSet::RemoveCharacters") + "(" + Text(range) + ")", NativeRange(range),
              [&, range] { editable->RemoveCharacters(range); });
  }
  // The count is the size of the block asked for, not a place in the data
  // (a larger block ends in zeros): only a count no block can have is refused.
  table.Row("NSData::Data(count 2^64-1)", Expect::Raises, [&] { data->Data(uint64_t(kMinusOne)); });
  table.Run();
  // None of the rows may write into the data, which is shared by all of them.
  EXPECT_EQ(data->StringValue(), "abcd");
}

// Tries the date classes with missing dates, locales, zones and calendars, then with years and
// days too large for ICU, then with dates that have no text. The formatter and the components are
// shared and changed on the way: a row sets what it reads back, so it does not depend on what an
// earlier row left.
TEST_F(FoundationSweepTest, DatesCalendarsFormattersLocalesAndZones) {
  // One day after the start of 1970, that is 2 January at 00:00 UTC. The year therefore reads 1970
  // in every time zone, also in those behind UTC, where it is still 1 January.
  auto date = NSDate::DateSince1970(86400);
  // A Gregorian calendar is asked for by name, so the years and days expected below do not depend
  // on the calendar the system is set to.
  auto calendar = fw::New<NSCalendar>(NSLocale::NSGregorianCalendar());
  // The calendar counts in UTC, so the start of 1970 is 1970 wherever the test runs.
  calendar->SetTimeZone(NSTimeZone::CreateFromName("UTC"));
  // 0xFFFFFFFF sets every bit of the mask of units, so the components have each field the calendar
  // can give.
  auto components = calendar->Components(0xFFFFFFFFu, date);
  auto formatter = fw::New<NSDateFormatter>();
  // A zone with summer time and a standard offset of one hour, which the rows for a Nil date
  // expect as 3600 seconds and no summer time.
  auto zone = NSTimeZone::CreateFromName("Europe/Zurich");
  Sweep::Table table;
  table.Row("NSDate(Nil Date)", Expect::NilObject, [] { NSDate(fw::Ref<fw::Date>()); });
  // GNUstep makes no date after no date.
  table.Row("NSDate(seconds, Nil reference)", Expect::SendsNilOn,
            [] { EXPECT_EQ(NSDate(5.0, fw::Ref<NSDate>()).Id(), nullptr); });
  // Like the constructor above it, but the factory answers a Nil wrapper, not a wrapper that has
  // no native object.
  table.Row("NSDate::DateSince(seconds, Nil)", Expect::SendsNilOn,
            [] { EXPECT_EQ(NSDate::DateSince(5.0, nullptr), nullptr); });
  // GNUstep refuses to compare with no date.
  table.Row("NSDate::Compare(Nil)", Expect::SendsNilOn, [&] { EXPECT_THROW(date->Compare(nullptr), NativeException); });
  table.Row("NSDate::Description(Nil locale)", Expect::SendsNilOn,
            [&] { EXPECT_NE(date->Description(fw::Ref<NSLocale>()), ""); });
  // The zone and the locale are both Nil, so the system's own apply. The year is the one field
  // that comes out the same in all of them for this date.
  table.Row("NSDate::Description(format, Nil, Nil)", Expect::SendsNilOn,
            [&] { EXPECT_EQ(date->Description("%Y", nullptr, nullptr), "1970"); });
  // The native exception is expected inside the row. The row as a whole then ends normally, as the
  // nil was sent on and dealt with there.
  table.Row("NSDate::Earlier(Nil)", Expect::SendsNilOn, [&] { EXPECT_THROW(date->Earlier(nullptr), NativeException); });
  table.Row("NSDate::later(Nil)", Expect::SendsNilOn, [&] { EXPECT_THROW(date->later(nullptr), NativeException); });
  table.Row("NSDate::IsEqual(Nil)", Expect::SendsNilOn, [&] { EXPECT_FALSE(date->IsEqual(nullptr)); });
  table.Row("NSDate::TimeInterval(Nil)", Expect::SendsNilOn,
            [&] { EXPECT_THROW(date->TimeInterval(nullptr), NativeException); });
  // GNUstep's calendar reads no date as the start of 1970, and no components as none.
  table.Row("NSCalendar::Components(units, Nil)", Expect::SendsNilOn,
            [&] { EXPECT_EQ(calendar->Components(0xFFFFFFFFu, nullptr)->Year(), 1970); });
  // Between two missing dates there is no difference, so the day reads 0. The mask asks for every
  // unit, and Day is picked as one of them.
  table.Row("NSCalendar::Components(units, Nil, Nil)", Expect::SendsNilOn,
            [&] { EXPECT_EQ(calendar->Components(0xFFFFFFFFu, nullptr, nullptr)->Day(), 0); });
  // All bits are set in the options as well, which tries that argument with its largest value in
  // the same call.
  table.Row("NSCalendar::DateByAddingComponents(Nil, Nil)", Expect::SendsNilOn,
            [&] { EXPECT_TRUE(IsValid(calendar->DateByAddingComponents(nullptr, nullptr, 0xFFFFFFFFu))); });
  table.Row("NSCalendar::DateFromComponents(Nil)", Expect::SendsNilOn,
            [&] { EXPECT_TRUE(IsValid(calendar->DateFromComponents(nullptr))); });
  // Units are counted in no date as in units that do not hold each other.
  table.Row("NSCalendar::OrdinalityOfUnit(Nil)", Expect::SendsNilOn,
            [&] { EXPECT_EQ(calendar->OrdinalityOfUnit(16, 4, nullptr), uint32_t(NSNotFound)); });
  table.Row("NSCalendar::RangeOfUnit(Nil)", Expect::SendsNilOn,
            [&] { EXPECT_EQ(calendar->RangeOfUnit(16, 4, nullptr), NSMakeRange(NSNotFound, NSNotFound)); });
  // A mask of all units names no single unit. What the calendar answers is not fixed here; the row
  // passes when the call returns. The same holds for the next three.
  table.Row("NSCalendar::MaximumRangeOfUnit(2^32-1)", Expect::AnswersDefault,
            [&] { calendar->MaximumRangeOfUnit(kLargest32); });
  table.Row("NSCalendar::MinimumRangeOfUnit(2^32-1)", Expect::AnswersDefault,
            [&] { calendar->MinimumRangeOfUnit(kLargest32); });
  table.Row("NSCalendar::OrdinalityOfUnit(2^32-1, 2^32-1)", Expect::AnswersDefault,
            [&] { calendar->OrdinalityOfUnit(kLargest32, kLargest32, date); });
  table.Row("NSCalendar::RangeOfUnit(2^32-1, 2^32-1)", Expect::AnswersDefault,
            [&] { calendar->RangeOfUnit(kLargest32, kLargest32, date); });
  // Set on a calendar made in the row, because the shared one is used for dates further down, and
  // a first weekday that does not exist would stay with it.
  table.Row("NSCalendar::SetFirstWeekday(2^32-1)", Expect::AnswersDefault, [] {
    NSCalendar scratch(NSLocale::NSGregorianCalendar());
    scratch.SetFirstWeekday(kLargest32);
  });
  table.Row("NSCalendar::SetMinimumDaysInFirstWeek(2^32-1)", Expect::AnswersDefault, [] {
    NSCalendar scratch(NSLocale::NSGregorianCalendar());
    scratch.SetMinimumDaysInFirstWeek(kLargest32);
  });
  // GNUstep keeps a calendar's locale, but lets it go without a zone.
  table.Row("NSCalendar::SetLocale(Nil)", Expect::SendsNilOn, [] {
    NSCalendar scratch(NSLocale::NSGregorianCalendar());
    scratch.SetLocale(nullptr);
    EXPECT_TRUE(IsValid(scratch.Locale()));
  });
  // Unlike the locale, the zone can be taken away and then reads back as Nil.
  table.Row("NSCalendar::SetTimeZone(Nil)", Expect::SendsNilOn, [] {
    NSCalendar scratch(NSLocale::NSGregorianCalendar());
    scratch.SetTimeZone(nullptr);
    EXPECT_EQ(scratch.TimeZone(), nullptr);
  });
  // The calendar and the zone are taken from the shared components here and in the next row. Later
  // rows set a calendar on components of their own before they ask for a date.
  table.Row("NSDateComponents::SetCalendar(Nil)", Expect::SendsNilOn, [&] {
    components->SetCalendar(nullptr);
    EXPECT_EQ(components->Calendar(), nullptr);
  });
  table.Row("NSDateComponents::SetTimeZone(Nil)", Expect::SendsNilOn, [&] {
    components->SetTimeZone(nullptr);
    EXPECT_EQ(components->TimeZone(), nullptr);
  });
  // No date is the start of 1970; no locale is the current one.
  table.Row("NSDateFormatter::LocalizedString(Nil)", Expect::SendsNilOn, [] {
    EXPECT_NE(NSDateFormatter::LocalizedString(nullptr, NSDateFormatter::NSDateFormatterStyle::Short,
                                               NSDateFormatter::NSDateFormatterStyle::Short),
              "");
  });
  // The template names the fields, the locale decides their order. With a Nil locale the result
  // depends on the system, so just an empty one would be wrong.
  table.Row("NSDateFormatter::LocalizedDateFormat(template, Nil)", Expect::SendsNilOn,
            [] { EXPECT_NE(NSDateFormatter::LocalizedDateFormat("yMMMd", nullptr), ""); });
  table.Row("NSDateFormatter::StringValue(Nil)", Expect::SendsNilOn,
            [&] { EXPECT_EQ(formatter->StringValue(nullptr), ""); });
  // GNUstep keeps the calendar and its own two-digit start, ignores the
  // default date, and lets the locale and zone go; no Gregorian start date
  // is ICU's own one.
  table.Row("NSDateFormatter::SetCalendar(Nil)", Expect::SendsNilOn, [&] {
    formatter->SetCalendar(nullptr);
    EXPECT_TRUE(IsValid(formatter->Calendar()));
  });
  table.Row("NSDateFormatter::SetDefaultDate(Nil)", Expect::SendsNilOn, [&] {
    formatter->SetDefaultDate(nullptr);
    EXPECT_EQ(formatter->DefaultDate(), nullptr);
  });
  table.Row("NSDateFormatter::SetGregorianStartDate(Nil)", Expect::SendsNilOn, [&] {
    formatter->SetGregorianStartDate(nullptr);
    EXPECT_EQ(formatter->GregorianStartDate(), nullptr);
  });
  table.Row("NSDateFormatter::SetLocale(Nil)", Expect::SendsNilOn, [&] {
    formatter->SetLocale(nullptr);
    EXPECT_EQ(formatter->Locale(), nullptr);
  });
  table.Row("NSDateFormatter::SetTimeZone(Nil)", Expect::SendsNilOn, [&] {
    formatter->SetTimeZone(nullptr);
    EXPECT_EQ(formatter->TimeZone(), nullptr);
  });
  table.Row("NSDateFormatter::SetTwoDigitStartDate(Nil)", Expect::SendsNilOn, [&] {
    formatter->SetTwoDigitStartDate(nullptr);
    EXPECT_TRUE(IsValid(formatter->TwoDigitStartDate()));
  });
  // Called without a receiver, with nil for the value to be made an identifier of.
  table.Row("NSLocale::LocaleID(Nil)", Expect::SendsNilOn, [] { EXPECT_EQ(NSLocale::LocaleID(nullptr), ""); });
  // ICU names something even for no value; what it names is its own.
  table.Row("NSLocale::DisplayName(key, nil)", Expect::SendsNilOn,
            [] { NSLocale("en_US").DisplayName(NSLocale::NSLocaleIdentifier(), nullptr); });
  // No Windows code has this value, and what comes back for it is left open; it must merely come
  // back.
  table.Row("NSLocale::LocaleIDFromWindowsLocaleCode(2^32-1)", Expect::AnswersDefault,
            [] { NSLocale::LocaleIDFromWindowsLocaleCode(kLargest32); });
  // No date: no abbreviation and no summer time, the zone's standard offset.
  table.Row("NSTimeZone::AbbreviationForDate(Nil)", Expect::SendsNilOn,
            [&] { EXPECT_EQ(zone->AbbreviationForDate(nullptr), ""); });
  table.Row("NSTimeZone::DSTOffsetForDate(Nil)", Expect::SendsNilOn,
            [&] { EXPECT_EQ(zone->DSTOffsetForDate(nullptr), 0); });
  table.Row("NSTimeZone::IsDSTForDate(Nil)", Expect::SendsNilOn, [&] { EXPECT_FALSE(zone->IsDSTForDate(nullptr)); });
  // One hour, the standard offset of Europe/Zurich. During summer time a real date would give
  // 7200.
  table.Row("NSTimeZone::SecondsFromGMTForDate(Nil)", Expect::SendsNilOn,
            [&] { EXPECT_EQ(zone->SecondsFromGMTForDate(nullptr), 3600); });
  // Without a date the search for the next change starts somewhere of the zone's choosing, so the
  // row asks only that a date is found.
  table.Row("NSTimeZone::NextDSTTransition(Nil)", Expect::SendsNilOn,
            [&] { EXPECT_TRUE(IsValid(zone->NextDSTTransition(nullptr))); });
  table.Row("NSTimeZone::IsEqual(Nil)", Expect::SendsNilOn, [&] { EXPECT_FALSE(zone->IsEqual(nullptr)); });
  table.Row("NSTimeZone::LocalizedName(style, Nil)", Expect::SendsNilOn,
            [&] { EXPECT_NE(zone->LocalizedName(NSTimeZone::NSTimeZoneNameStyle::Standard, nullptr), ""); });
  // The process's default zone and abbreviations are put back after each row.
  table.Row("NSTimeZone::SetDefaultTimeZone(Nil)", Expect::SendsNilOn, [] {
    // The default zone belongs to the whole process. It is kept here and set again at the end of
    // the row, or the tests that run afterwards would format dates in another zone.
    auto before = NSTimeZone::DefaultTimeZone();
    NSTimeZone::SetDefaultTimeZone(nullptr);
    EXPECT_TRUE(IsValid(NSTimeZone::DefaultTimeZone()));
    NSTimeZone::SetDefaultTimeZone(before);
  });
  // The member with the underscore ignores Nil, so the zone reads the same afterwards.
  // SetDefaultTimeZone above sends the nil on, and some valid zone is then the default.
  table.Row("NSTimeZone::DefaultTimeZone_(Nil)", Expect::AnswersDefault, [] {
    auto before = NSTimeZone::DefaultTimeZone();
    NSTimeZone::DefaultTimeZone_(nullptr);
    EXPECT_TRUE(NSTimeZone::DefaultTimeZone()->IsEqual(before));
  });
  // GNUstep keeps the abbreviations it has.
  table.Row("NSTimeZone::SetAbbreviationDictionary(Nil)", Expect::SendsNilOn, [] {
    // This dictionary too is process-wide. The check compares counts before the old one is put
    // back.
    auto before = NSTimeZone::AbbreviationDictionary();
    NSTimeZone::SetAbbreviationDictionary(nullptr);
    EXPECT_EQ(NSTimeZone::AbbreviationDictionary()->Count(), before->Count());
    NSTimeZone::SetAbbreviationDictionary(before);
  });
  // GNUstep keeps the symbols it has: each list reads back as before.
  for (const DateFormatterSymbolList& list : DateFormatterSymbolLists())
    table.Row(std::string("NSDateFormatter::Set ") + list.getter + "(Nil)", Expect::SendsNilOn, [&formatter, list] {
      // Each list names a getter and a setter as pointers to members, called here on the shared
      // formatter. The entry is copied into the lambda because the loop variable is gone when the
      // row runs.
      const std::vector<std::string> before = ((*formatter).*list.get)()->StringValues();
      ((*formatter).*list.set)(nullptr);
      // Compared as texts and in order, so a setter that cleared the list or changed its order
      // would show.
      EXPECT_EQ(((*formatter).*list.get)()->StringValues(), before);
    });
  // A day is a 64-bit number that is stored as given. It is not checked against a month, so -1 and
  // 2^32+3 both read back whole.
  for (int64_t index : {kMinusOne, kPast32Bits}) {
    table.Row("NSDateComponents::SetDay(" + Text(index) + ")", Expect::AnswersDefault, [&, index] {
      components->SetDay(index);
      EXPECT_EQ(components->Day(), index);
    });
    // The swept number is forced into the enumeration to try a style that has no name. The locale
    // is Nil as well, and the result is not looked at.
    table.Row("NSTimeZone::LocalizedName(style " + Text(index) + ")", Expect::AnswersDefault,
              [&, index] { zone->LocalizedName(static_cast<NSTimeZone::NSTimeZoneNameStyle>(index), nullptr); });
  }
  // ICU takes each field as a 32-bit number and counts days in 32 bits,
  // about 5.8 million years either side: GNUstep cut a field past 32 bits,
  // and a date beyond wrapped round into another. Such components make none.
  // INT64_MAX is the kit's mark of a field not given.
  const auto componentsOf = [](const std::function<void(NSDateComponents&)>& set) {
    // Starts from components without any field set. The second argument is true for an object that
    // comes from Allocate and so is owned by the caller; the wrappers of autoreleased objects in
    // this document are made with false.
    auto made = fw::New<NSDateComponents>(NSObject::Initialize(NSObject::Allocate("NSDateComponents")), true);
    set(*made);
    // The fields that were not set stay marked as not given, so the calendar falls back on its own
    // values for them.
    return made;
  };
  // Makes 4 March of the given year, with no time of day. The year is the sole field that varies
  // between the rows, and it goes through as a 64-bit number.
  const auto yearMarch4 = [&](int64_t year) {
    return componentsOf([year](NSDateComponents& c) {
      c.SetYear(year);
      c.SetMonth(3);
      c.SetDay(4);
    });
  };
  // Turns a missing date into -1, which none of the expected times equals. Without this a row
  // whose calendar made no date would dereference a Nil and end the whole run.
  const auto secondsOf = [](const fw::Ref<NSDate>& made) {
    return IsValid(made) ? made->TimeIntervalSince1970() : -1.0;
  };
  // Whole days in seconds from the start of 1970 in UTC: 4 March 1970 is 62 days on, and 62 *
  // 86400 = 5356800. 4 March 2021 is 18690 days on. 2 January 1971 is 366 days on, one year after
  // the shared date.
  constexpr double kMarch4th2021 = 1614816000, kMarch4th1970 = 5356800, kJanuary2nd1971 = 31622400;
  // Some of these years fit into 32 bits and are refused for their days: 6,000,000 years are about
  // 2,191,455,000 days, above 2^31 - 1 = 2,147,483,647. 2^31 is the first year that no longer fits
  // as a signed number.
  table.Each<int64_t>("NSCalendar::DateFromComponents(year)", Expect::AnswersDefault,
                      {{"3,000,000,000", 3'000'000'000},
                       {"2^31", int64_t(1) << 31},
                       {"2^31-1", (int64_t(1) << 31) - 1},
                       {"6,000,000", 6'000'000},
                       {"INT64_MIN", std::numeric_limits<int64_t>::min()}},
                      [&](const int64_t& year) { EXPECT_FALSE(calendar->DateFromComponents(yearMarch4(year))); });
  // The ordinary twin of the rows above: with a year in range the same helper gives a date, so
  // those refusals cannot come from how the components are made.
  table.Row("NSCalendar::DateFromComponents(year 2021)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(secondsOf(calendar->DateFromComponents(yearMarch4(2021))), kMarch4th2021); });
  // INT64_MAX looks like the largest year of all but counts as no year, and the date falls in
  // 1970. A check of the bounds must let this one value through.
  table.Row("NSCalendar::DateFromComponents(year INT64_MAX, not given)", Expect::AnswersDefault, [&] {
    EXPECT_EQ(secondsOf(calendar->DateFromComponents(yearMarch4(std::numeric_limits<int64_t>::max()))), kMarch4th1970);
  });
  // The same limits hold when years are added to a date. Here the components carry only a year,
  // and the base is 2 January 1970.
  table.Each<int64_t>("NSCalendar::DateByAddingComponents(years)", Expect::AnswersDefault,
                      {{"10^18", 1'000'000'000'000'000'000}, {"2^31", int64_t(1) << 31}, {"6,000,000", 6'000'000}},
                      [&](const int64_t& years) {
                        // Just the year is set. A month and a day would be added as well and move
                        // the result.
                        const auto added = componentsOf([years](NSDateComponents& c) { c.SetYear(years); });
                        EXPECT_FALSE(calendar->DateByAddingComponents(added, date, 0));
                      });
  // Days are counted in 32 bits too, and 2^31 is one more than a signed 32-bit number can hold.
  table.Row("NSCalendar::DateByAddingComponents(days 2^31)", Expect::AnswersDefault, [&] {
    const auto added = componentsOf([](NSDateComponents& c) { c.SetDay(int64_t(1) << 31); });
    EXPECT_FALSE(calendar->DateByAddingComponents(added, date, 0));
  });
  // 2 January 1970 plus one year is 2 January 1971. 1970 has 365 days and the base is one day in,
  // which makes the 366 days of the constant.
  table.Row("NSCalendar::DateByAddingComponents(a year)", Expect::AnswersDefault, [&] {
    const auto added = componentsOf([](NSDateComponents& c) { c.SetYear(1); });
    EXPECT_EQ(secondsOf(calendar->DateByAddingComponents(added, date, 0)), kJanuary2nd1971);
  });
  // Components make a date by themselves through the calendar set on them, so both objects get one
  // first. The far year gives no date by this road either, and 2021 gives the same seconds as
  // through the calendar.
  table.Row("NSDateComponents::DateComponent(year 3,000,000,000)", Expect::AnswersDefault, [&] {
    auto far = yearMarch4(3'000'000'000);
    far->SetCalendar(calendar);
    EXPECT_FALSE(far->DateComponent());
    auto near = yearMarch4(2021);
    near->SetCalendar(calendar);
    EXPECT_EQ(secondsOf(near->DateComponent()), kMarch4th2021);
  });
  // GNUstep's calendar searched for the year of a time before year 1 for
  // ever, and names none past 32-bit years: such a date has no description,
  // nor any text of its fields, and no text form of a property list holds it.
  // A NaN date is none. The first second of year 1 is named as ever.
  constexpr double kYear1 = -63113904000; // 0001-01-01 00:00:00 GMT
  // The zone is given by name so that the expected texts do not depend on where the test runs.
  const auto utc = NSTimeZone::CreateFromName("UTC");
  // A zone behind GMT: the first moment of year 1 in GMT is still the last day of the year before
  // there.
  const auto westOfGMT = NSTimeZone::CreateFromName("America/New_York");
  // Dates outside the years that can be named, on both sides and infinite. 1e20 seconds are more
  // than 3,000,000,000,000 years, past any 32-bit year; -1e12 seconds are over 31,000 years before
  // 2001. The moment one second before year 1 tries the lower limit itself.
  const std::vector<Sweep::Case<fw::Ref<NSDate>>> unnamed{
      {"-1e12 s", NSDate::DateSinceReference(-1e12)},
      {"a second before year 1", NSDate::DateSinceReference(kYear1 - 1)},
      {"+inf", NSDate::DateSinceReference(INFINITY)},
      {"-inf", NSDate::DateSinceReference(-INFINITY)},
      {"1e20 s", NSDate::DateSinceReference(1e20)}};
  // Both ways to a text are tried, the one with a locale and the one with a format, and both give
  // the empty text.
  table.Each<fw::Ref<NSDate>>("NSDate::Description", Expect::AnswersDefault, unnamed, [&](const fw::Ref<NSDate>& at) {
    EXPECT_EQ(at->Description(fw::Ref<NSLocale>()), "");
    EXPECT_EQ(at->Description("%Y-%m-%d", utc, nullptr), "");
  });
  // The moment is allowed in GMT but falls before year 1 in New York, so the limit has to be
  // applied to the local time, after the zone's offset.
  table.Row("NSDate::Description(the first second of year 1 in GMT, west of GMT)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(NSDate::DateSinceReference(kYear1)->Description("%Y-%m-%d", westOfGMT, nullptr), ""); });
  table.Row("NSDate::Description(the first second of year 1)", Expect::AnswersDefault, [&] {
    // The lower limit belongs to the dates that have a text, here in full to the second.
    EXPECT_EQ(NSDate::DateSinceReference(kYear1)->Description("%Y-%m-%d %H:%M:%S", utc, nullptr),
              "0001-01-01 00:00:00");
    // DistantPast still reads as year 1 in New York, where the first second of year 1 in GMT does
    // not, so it lies later than that moment and stays printable there.
    EXPECT_EQ(NSDate::DistantPast()->Description("%Y-%m-%d", westOfGMT, nullptr), "0001-01-01");
    EXPECT_EQ(NSDate::DistantFuture()->Description("%Y", utc, nullptr), "4001");
  });
  // A NaN cannot be compared or ordered, so it is refused when the date is made, before there is
  // an object to describe.
  table.Row("NSDate::DateSinceReference(NaN)", Expect::Raises, [] { NSDate::DateSinceReference(NAN); });
  table.Row("NSObject::Description(an array holding a date before year 1)", Expect::AnswersDefault, [&] {
    // The array is described all the same. Its one element takes its place in the list as an empty
    // quoted text.
    EXPECT_EQ(NSArray::CreateWithObject(NSDate::DateSinceReference(-1e12))->Description(), "(\"\")");
  });
  // Gives the test a folder of its own. It is declared in the test body, after the table and
  // before the run, so it outlives the rows that write there.
  Sweep::Places places;
  const auto listFile = fw::FolderItem::FromNativePath(places.Root() + "/dates.plist");
  table.Row("NSArray::Write(holding a date before year 1)", Expect::AnswersDefault, [&] {
    // A list holding such a date is not written. The next line asks for the file itself, as a
    // false answer might still leave an empty or half-written one.
    EXPECT_FALSE(NSArray::CreateWithObject(NSDate::DateSinceReference(-1e12))->Write(listFile, true));
    EXPECT_FALSE(listFile->Exists());
  });
  table.Row("NSArray::Write(holding the first second of year 1)", Expect::AnswersDefault, [&] {
    // Runs after the row above and writes to the same path, so the order of these two rows
    // matters: with the order reversed, the file would already exist when its absence is checked.
    EXPECT_TRUE(NSArray::CreateWithObject(NSDate::DateSinceReference(kYear1))->Write(listFile, true));
    const auto read = NSArray::CreateWithFile(listFile);
    // Stops here when nothing was read back, because the next line takes the element at index 0.
    ASSERT_TRUE(read);
    // Compared as seconds since the reference date and not as text, so the smallest shift would
    // show.
    EXPECT_EQ(Send<double>(read->Value(0), "timeIntervalSinceReferenceDate"), kYear1);
  });
  auto defaults = NSUserDefaults::StandardUserDefaults();
  // In the defaults the same date raises, where writing a list answers false. The defaults are
  // kept as a property list, which has no form for it.
  table.Row("NSUserDefaults::SetObjectValue(a date before year 1)", Expect::Raises,
            [&] { defaults->SetObjectValue("SweepDate", NSDate::DateSinceReference(-1e12)); });
  table.Row("NSUserDefaults::SetObjectValue(the first second of year 1)", Expect::AnswersDefault, [&] {
    defaults->SetObjectValue("SweepDate", NSDate::DateSinceReference(kYear1));
    // Makes the defaults write and read what they have, so the value that is checked has been
    // through the stored form.
    defaults->Synchronize();
    EXPECT_EQ(Send<double>(defaults->ObjectValue("SweepDate")->Id(), "timeIntervalSinceReferenceDate"), kYear1);
    // The standard defaults outlast the test, so the key is taken out again.
    defaults->Remove("SweepDate");
  });
  // The style is an unsigned native number.
  table.Row("NSDateFormatter::SetDateStyle(-1)", Expect::OutOfBounds,
            [&] { formatter->SetDateStyle(static_cast<NSDateFormatter::NSDateFormatterStyle>(kMinusOne)); });
  // The style is kept as the native unsigned number without a check for its meaning. A positive
  // one past 32 bits therefore passes where -1 is refused.
  table.Row("NSDateFormatter::SetDateStyle(2^32+3)", Expect::AnswersDefault,
            [&] { formatter->SetDateStyle(static_cast<NSDateFormatter::NSDateFormatterStyle>(kPast32Bits)); });
  table.Run();
}

// Texts read back whole, through a NUL too; bytes that are no UTF-8 as
// U+FFFD.
TEST_F(FoundationSweepTest, TextsReadBackWhole) {
  // In all three rows the expected text is what ToValidUTF8 makes of the odd one. Valid text, with
  // a NUL or without, is unchanged by it, so one expectation covers good and bad bytes.
  Sweep::Table table;
  table.Texts("NSString::StringValue", Expect::AnswersDefault, [](const std::string& text) {
    EXPECT_EQ(NSString(std::string_view(text)).StringValue(), fw::ToValidUTF8(text));
  });
  table.Texts("NSMutableString::Append", Expect::AnswersDefault, [](const std::string& text) {
    // The receiver starts with "<", so the row sees that the append keeps what was there and adds
    // the odd text after it, whole.
    NSMutableString string(std::string_view("<"));
    string.Append(std::string_view(text));
    EXPECT_EQ(string.StringValue(), "<" + fw::ToValidUTF8(text));
  });
  table.Texts("NSArray::ToStringArray", Expect::AnswersDefault, [](const std::string& text) {
    // One element in, one out. The odd text passes through a native string on its way and must not
    // be split or cut.
    EXPECT_EQ(NSArray(std::vector<std::string>{text}).ToStringArray(), std::vector<std::string>{fw::ToValidUTF8(text)});
  });
  table.Run();
}

// An identifier of 157 characters fills ICU's usual buffer exactly, with no
// room for its NUL; a longer one does not fit it.
TEST_F(FoundationSweepTest, CanonicalLocaleIdentifiersOfEveryLength) {
  Sweep::Table table;
  // The odd texts are tried for coming back at all; what ICU makes of them is not fixed here.
  table.Texts("NSLocale::CanonicalLocaleIdentifier", Expect::AnswersDefault,
              [](const std::string& text) { NSLocale::CanonicalLocaleIdentifier(text); });
  // The lengths lie just below, at and far above the size of the usual buffer. A run of letters is
  // already in canonical form, so the answer must equal the input, which shows a lost last
  // character or a stray NUL at once.
  table.Each<std::string>("NSLocale::CanonicalLocaleIdentifier", Expect::AnswersDefault,
                          {{"156 letters", std::string(156, 'a')},
                           {"157 letters", std::string(157, 'a')},
                           {"400 letters", std::string(400, 'a')}},
                          [](const std::string& text) { EXPECT_EQ(NSLocale::CanonicalLocaleIdentifier(text), text); });
  table.Run();
}

// Text GNUstep's property-list reader cannot take: nesting it would descend
// into until the stack overflows, an integer past 64 bits, which it would
// read as its nearest end, and a text that ends in a "<", over which it asks
// for all memory, by the text's wrapper and by a send. Each is refused as
// malformed; what lies within the bounds reads back. A CDATA section, whose
// text its parser dropped, reads as its plain twin (the text escaped) does.
TEST_F(FoundationSweepTest, PropertyListTexts) {
  // The first of two roads to the reader: the text's wrapper. Refusals on this road have their own
  // exception type, see the row on the trailing "<".
  const auto read = [](const std::string& text) { return fw::New<NSString>(std::string_view(text))->PropertyList(); };
  // The digits are put into an XML list unchanged and as text, so a number too large for any C++
  // integer can be tried.
  const auto integer = [](const std::string& digits) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><integer>" + digits + "</integer></plist>";
  };
  // The second road, through a direct send to the kit's class with the bytes in an NSData. The
  // casts on the null pointers give the arguments their native types, as a bare nullptr has a type
  // of its own.
  const auto readData = [](const std::string& text) {
    id data = Send<id>(CachedClass<"NSData">(), "dataWithBytes:length:", static_cast<const void*>(text.data()),
                       uint64_t(text.size()));
    return Send<id>(CachedClass<"NSPropertyListSerialization">(), "propertyListWithData:options:format:error:", data,
                    uint64_t(0), static_cast<uint64_t*>(nullptr), static_cast<id*>(nullptr));
  };
  Sweep::Table table;
  // The list itself is complete and correct, and one "<" follows it. The wrapper reports it as an
  // unsupported format, the direct send in the next row as an invalid argument; both rows catch
  // their exception and so end normally.
  table.Row("NSString::PropertyList(a \"<\" after the end)", Expect::AnswersDefault,
            [&] { EXPECT_THROW(read(integer("1") + "<"), fw::UnsupportedFormatException); });
  table.Row("NSPropertyListSerialization::propertyListWithData:(a \"<\" after the end)", Expect::AnswersDefault,
            [&] { EXPECT_THROW(readData(integer("1") + "<"), fw::InvalidArgumentException); });
  // The same list without the extra character, so the refusals above can be put down to the "<"
  // alone.
  table.Row("NSPropertyListSerialization::propertyListWithData:(an integer)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(Send<int64_t>(readData(integer("1")), "longLongValue"), 1); });
  // The brackets are opened and never closed. The depth has to be noticed while looking at the
  // text, before the reader is called on it.
  table.Row("NSString::PropertyList(100 KB of \"(\")", Expect::Raises, [&] { read(std::string(100000, '(')); });
  // This is 2^63, one more than a signed 64-bit integer holds. The row on the largest integer,
  // 2^63 - 1, shows that the limit lies exactly there.
  table.Row("NSString::PropertyList(integer past 64 bits)", Expect::Raises,
            [&] { read(integer("9223372036854775808")); });
  table.Row("NSString::PropertyList(512 levels)", Expect::AnswersDefault, [&] {
    // 512 levels are the bound and still allowed. The innermost array is empty and each other one
    // holds the next, so the outermost counts 1.
    id list = read(std::string(512, '(') + std::string(512, ')'));
    EXPECT_EQ(Send<uint64_t>(list, "count"), 1u);
  });
  table.Row("NSString::PropertyList(largest 64-bit integer)", Expect::AnswersDefault, [&] {
    // Read back as a number and compared exactly, so a detour through a double, which cannot hold
    // this value, would show.
    EXPECT_EQ(Send<int64_t>(read(integer("9223372036854775807")), "longLongValue"), INT64_MAX);
  });
  // The key and the value are pasted in as raw XML. The caller writes them as CDATA or escaped,
  // and the rest of the list is the same for both.
  const auto dictionary = [](const std::string& key, const std::string& value) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>" + key + "</key><string>" + value +
           "</string></dict></plist>";
  };
  // The value of the first text has three pieces, "x", a CDATA section "a<b" and "y", which have
  // to be joined to "xa<by". The second writes the "<" as an entity. Both keys must come out as
  // "k" or the lookup finds nothing.
  for (const auto& [name, text] : {std::pair{"CDATA sections", dictionary("<![CDATA[k]]>", "x<![CDATA[a<b]]>y")},
                                   std::pair{"their plain twin", dictionary("k", "xa&lt;by")}}) {
    // The text is copied into the row, since the pair lives only as long as the loop. The result
    // is read with a plain key, so the row covers the key's CDATA as well as the value's.
    table.Row(std::string("NSString::PropertyList(") + name + ")", Expect::AnswersDefault,
              [read, text] { EXPECT_EQ(TextOf(Send<id>(read(text), "objectForKey:", "k")), "xa<by"); });
    // The same two texts by the direct send: the two roads may differ in how they refuse, but not
    // in what they read.
    table.Row(std::string("NSPropertyListSerialization::propertyListWithData:(") + name + ")", Expect::AnswersDefault,
              [readData, text] { EXPECT_EQ(TextOf(Send<id>(readData(text), "objectForKey:", "k")), "xa<by"); });
  }
  table.Run();
}

// A list's file is read by the same reader: one nested beyond its bound, in
// the XML form or the old one, is no list (it crashed the process); one at
// the bound reads.
TEST_F(FoundationSweepTest, PropertyListFilesNestedTooDeeply) {
  Sweep::Places places;
  // Writes the text to a file and reads the file as an array. The path is the same for every row,
  // so each call replaces the file before it.
  const auto arrayIn = [&](const std::string& text) {
    const std::string path = places.Root() + "/list.plist";
    // The stream is a temporary: it is closed at the end of this statement, so the bytes are in
    // the file before the next line reads it. Binary mode keeps them as they are.
    std::ofstream(path, std::ios::binary) << text;
    return NSArray::CreateWithFile(fw::FolderItem::FromNativePath(path));
  };
  // Opens the given number of arrays and closes them again, with nothing in the innermost. The
  // surrounding <plist> element counts as a level for the reader, so 511 here reach its 512.
  const auto xml = [](int levels) {
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int level = 0; level < levels; ++level) text += "<array>";
    for (int level = 0; level < levels; ++level) text += "</array>";
    return text + "</plist>";
  };
  Sweep::Table table;
  // The answer is Nil and not an exception, as for a file that holds no list. The texts in
  // PropertyListTexts, which are just as deep, raise instead.
  table.Row("NSArray::CreateWithFile(100,000 levels, old form)", Expect::AnswersDefault,
            [&] { EXPECT_FALSE(arrayIn(std::string(100000, '(') + std::string(100000, ')'))); });
  table.Row("NSArray::CreateWithFile(100,000 levels, XML)", Expect::AnswersDefault,
            [&] { EXPECT_FALSE(arrayIn(xml(100000))); });
  table.Row("NSArray::CreateWithFile(512 levels, old form)", Expect::AnswersDefault, [&] {
    auto list = arrayIn(std::string(512, '(') + std::string(512, ')'));
    // A refused file gives Nil, so this has to stop the row before the count is asked for.
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 1u);
  });
  table.Row("NSArray::CreateWithFile(512 levels with the plist, XML)", Expect::AnswersDefault, [&] {
    // 511 arrays and the <plist> element make the 512 levels of the row's name. In the old form,
    // which has no such element, 512 arrays can be used.
    auto list = arrayIn(xml(511));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 1u);
  });
  // The writer writes no list its reader would not read back: with the
  // <plist> element and the leaf, 510 arrays take the reader's 512 levels.
  NestedCollections natives;
  // Another name than the file arrayIn writes to, so the rows on reading and those on writing do
  // not meet.
  const auto file = fw::FolderItem::FromNativePath(places.Root() + "/written.plist");
  // Writing goes by two ways, through a temporary file or straight to the target, and the bound
  // has to hold for both.
  for (const bool atomically : {true, false}) {
    const std::string how = atomically ? ", atomically" : "";
    // First a list of one level is written, then one of 511 to the same path, which is one level
    // too many with the leaf and the <plist> element. The file must still read as one level deep:
    // the refusal has to come before the target is opened.
    table.Row("NSArray::Write(511 levels and the leaf" + how + ")", Expect::AnswersDefault, [&, atomically] {
      ASSERT_TRUE(fw::New<NSArray>(natives.Arrays(1), false)->Write(file, atomically));
      EXPECT_FALSE(fw::New<NSArray>(natives.Arrays(511), false)->Write(file, atomically));
      EXPECT_EQ(fw::testing_support::NestedValues::Depth(NSArray::CreateWithFile(file)->VariantValue()), 1);
    });
    table.Row("NSArray::Write(510 levels and the leaf" + how + ")", Expect::AnswersDefault, [&, atomically] {
      // 510 arrays, the leaf and the <plist> element make 512, the deepest that the reader takes,
      // and the list must come back with its 510 levels.
      ASSERT_TRUE(fw::New<NSArray>(natives.Arrays(510), false)->Write(file, atomically));
      EXPECT_EQ(fw::testing_support::NestedValues::Depth(NSArray::CreateWithFile(file)->VariantValue()), 510);
    });
  }
  table.Run();
}

// The comparison and the list reader take a selector and a class name: none
// names nothing to send or to look for, and raises as a missing object does.
TEST_F(FoundationSweepTest, ComparisonAndListOfNoName) {
  Sweep::Places places;
  const std::string path = places.Root() + "/list.plist";
  // A list in the old form, with two elements. The temporary stream is closed at the end of the
  // line, before a row reads the file.
  std::ofstream(path, std::ios::binary) << "(a, b)";
  // Kept as named objects for the whole test, since the rows hand out their bare ids.
  const NSString a("a"), b("b");
  Sweep::Table table;
  // The receiver and the other text are valid, so it is the missing selector that is refused.
  table.Row("CompareContents(receiver, NULL, other)", Expect::NilObject,
            [&] { CompareContents(a.Id(), nullptr, b.Id()); });
  // "a" sorts before "b", so the answer is -1. The same call with a selector shows that the
  // objects above were fit to be compared.
  table.Row("CompareContents(receiver, compare:, other)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(CompareContents(a.Id(), "compare:", b.Id()), -1); });
  // The path is passed as a string view to pick the overload for paths; the row on a URL passes an
  // id. The missing class name has to be refused by both.
  table.Row("PropertyListFiles::ListInFile(path, NULL)", Expect::NilObject,
            [&] { PropertyListFiles::ListInFile(std::string_view(path), nullptr); });
  table.Row("PropertyListFiles::ListInFile(URL, NULL)", Expect::NilObject,
            [&] { PropertyListFiles::ListInFile(NSURL::CreateWithString("file://" + path)->Id(), nullptr); });
  // The class name says what the file has to hold. The file is a list of two, so asking for an
  // NSArray finds it.
  table.Row("PropertyListFiles::ListInFile(path, NSArray)", Expect::AnswersDefault, [&] {
    auto list = PropertyListFiles::ListInFile(std::string_view(path), "NSArray");
    ASSERT_TRUE(list);
    EXPECT_EQ(Send<uint64_t>(list->Id(), "count"), 2u);
  });
  table.Run();
}

// The conversions between framework values and native collections recurse
// once per level: as deep as a property list nests (512) they convert and
// read back whole; 100,000 levels, which would overflow the stack, are
// refused whichever way the conversion goes.
TEST_F(FoundationSweepTest, ConversionsNestedPastTheBound) {
  // The depth a property list may have, and one that is far beyond it. The bound itself is tried
  // as well, so a limit that was off by one towards refusing would fail.
  constexpr int kBound = 512, kDeep = 100000;
  using fw::testing_support::NestedValues;
  NestedValues values;
  // The graphs are built once, before the rows, and shared by them, as building 100,000 levels
  // anew for each row would cost time and change nothing.
  const fw::Variant arrayAtBound = values.NestedArray(kBound), deepArray = values.NestedArray(kDeep);
  const auto dictionaryAtBound = values.NestedDictionary(kBound), deepDictionary = values.NestedDictionary(kDeep);
  NestedCollections natives;
  // Wrappers of graphs that belong to natives, which is declared before them; false is passed
  // because the objects are not the wrapper's to take over.
  const auto nativeArray = [&](int levels) { return fw::New<NSArray>(natives.Arrays(levels), false); };
  const auto nativeDictionary = [&](int levels) { return fw::New<NSDictionary>(natives.Dictionaries(levels), false); };
  const auto nativeArrayAtBound = nativeArray(kBound), deepNativeArray = nativeArray(kDeep);
  const auto nativeDictionaryAtBound = nativeDictionary(kBound), deepNativeDictionary = nativeDictionary(kDeep);
  // Converts a native collection to framework values and measures that. Applied to the result of a
  // conversion the other way, it makes one row check both directions.
  const auto depthOf = [](const fw::Ref<NSObject>& native) { return NestedValues::Depth(native->VariantValue()); };
  Sweep::Table table;
  // From framework values to native ones. The conversion goes down one call per level, so the
  // depth has to be checked on the way and not found out at the end.
  table.Row("NSArray::CreateFromObjectsArray(100,000 deep)", Expect::Raises,
            [&] { NSArray::CreateFromObjectsArray(deepArray); });
  table.Row("NSArray::CreateFromObjectsArray(512 deep)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(depthOf(NSArray::CreateFromObjectsArray(arrayAtBound)), kBound); });
  // The general conversion picks its way by the type of the value, so arrays and dictionaries are
  // each tried at both depths.
  table.Row("NSObjectFromVariant(an array 100,000 deep)", Expect::Raises, [&] { NSObjectFromVariant(deepArray); });
  table.Row("NSObjectFromVariant(a dictionary 100,000 deep)", Expect::Raises,
            [&] { NSObjectFromVariant(fw::Variant(deepDictionary)); });
  table.Row("NSObjectFromVariant(an array 512 deep)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(depthOf(NSObjectFromVariant(arrayAtBound)), kBound); });
  table.Row("NSObjectFromVariant(a dictionary 512 deep)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(depthOf(NSObjectFromVariant(fw::Variant(dictionaryAtBound))), kBound); });
  table.Row("NSDictionary::CreateFromDictionary(100,000 deep)", Expect::Raises,
            [&] { NSDictionary::CreateFromDictionary(deepDictionary); });
  table.Row("NSDictionary::CreateFromDictionary(512 deep)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(depthOf(NSDictionary::CreateFromDictionary(dictionaryAtBound)), kBound); });
  // From here on the other direction, from native collections to framework values.
  table.Row("NSArray::VariantValue(100,000 deep)", Expect::Raises, [&] { deepNativeArray->VariantValue(); });
  table.Row("NSArray::VariantValue(512 deep)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(NestedValues::Depth(nativeArrayAtBound->VariantValue()), kBound); });
  table.Row("NSDictionary::VariantValue(100,000 deep)", Expect::Raises, [&] { deepNativeDictionary->VariantValue(); });
  table.Row("NSDictionary::VariantValue(512 deep)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(NestedValues::Depth(nativeDictionaryAtBound->VariantValue()), kBound); });
  // A second way from a native dictionary to a framework one, apart from VariantValue, so the
  // bound has to hold here on its own.
  table.Row("NSDictionary::ToDictionaryCaseSensitive(100,000 deep)", Expect::Raises,
            [&] { deepNativeDictionary->ToDictionaryCaseSensitive(); });
  table.Row("NSDictionary::ToDictionaryCaseSensitive(512 deep)", Expect::AnswersDefault, [&] {
    EXPECT_EQ(NestedValues::Depth(fw::Variant(nativeDictionaryAtBound->ToDictionaryCaseSensitive())), kBound);
  });
  table.Run();
}

// Sizes GNUstep cannot take: a key it would copy onto the stack eightfold,
// a collection that holds itself, which its property-list writer would
// descend into until the stack overflows. Keys naming no property raise.
TEST_F(FoundationSweepTest, SizesGNUstepCannotTake) {
  // The set's members are texts, which have the key "length". An odd name that was cut at its NUL
  // would turn into that real key.
  auto set = NSSet::CreateWithObjects({Word("a"), Word("b")});
  Sweep::Places places;
  // The URL and the file below name this one path, so a single check after the run covers all the
  // writes.
  const std::string written = places.Root() + "/written.plist";
  auto url = fw::New<NSURL>(std::string_view("file://" + written));
  auto file = fw::FolderItem::FromNativePath(written);
  // Empty at first; the rows below make it hold itself. They build on each other and have to run
  // in the order given.
  auto dictionary = NSMutableDictionary::Create();
  auto array = NSMutableArray::Create();
  Sweep::Table table;
  // "length" followed by a NUL and more is no key of a string.
  table.Each<std::string>("NSSet::SetValue", Expect::Raises, OddNames("length"),
                          [&](const std::string& key) { set->SetValue(key, Word("x")); });
  table.Each<std::string>("NSSet::Value", Expect::Raises, OddNames("length"),
                          [&](const std::string& key) { set->Value(key); });
  table.Row("NSDictionary::WriteToURL(holding itself)", Expect::AnswersDefault, [&] {
    // The dictionary is its own value, the shortest cycle there is, and writing it is tried by URL
    // and by file.
    dictionary->SetValue(Word("self")->Id(), dictionary->Id());
    EXPECT_FALSE(dictionary->WriteToURL(url, true));
    EXPECT_FALSE(dictionary->WriteToFile(file, true));
  });
  table.Row("NSDictionary::WriteToURL(holding an array that holds it)", Expect::AnswersDefault, [&] {
    // The new value for "self" replaces the dictionary itself. From here on the cycle goes through
    // the array, dictionary to array and back, so a check that looked no further than the direct
    // members would miss it.
    array->Append(dictionary);
    dictionary->SetValue(Word("self")->Id(), array->Id());
    EXPECT_FALSE(dictionary->WriteToURL(url, true));
  });
  table.Row("NSArray::Write(holding itself)", Expect::AnswersDefault, [&] {
    // The array already holds the dictionary from the row above. Now it holds itself too, and is
    // tried as the root of the list.
    array->Append(fw::Ref<NSObject>(array));
    EXPECT_FALSE(array->Write(url, true));
    EXPECT_FALSE(array->Write(file, true));
  });
  table.Run();
  // Not one of the refused writes may have begun a file.
  EXPECT_FALSE(std::filesystem::exists(written));
  // The cycles go, and the collections with them.
  dictionary->RemoveAll();
  // The count is 64 bits wide in a range and the cast says so. Emptying both sides is needed: each
  // of the two holds the other or itself, and would otherwise keep a reference that is never given
  // back.
  array->Remove(NSMakeRange(0, int64_t(array->Count())));
}

// A collection that holds itself has no end: describing it, comparing two
// that reach one, making a set of two, looking one up among keys or values
// that reach one or storing one in the defaults would descend into it until
// the stack overflows, and is refused. So is an array that reaches itself
// through an attributed string's attribute, and one nested 100,000 deep. A
// comparison with what ends, or with the object itself, is answered.
TEST_F(FoundationSweepTest, CollectionsThatHoldThemselves) {
  // A dictionary with the one entry "self", whose value is the dictionary. Such a cycle has to be
  // broken with RemoveAll at the end of the test.
  const auto endlessDictionary = [] {
    auto dictionary = NSMutableDictionary::Create();
    dictionary->SetValue(Word("self")->Id(), dictionary->Id());
    return dictionary;
  };
  // An array whose attributed string's attribute holds the array.
  const auto throughAttributes = [] {
    auto array = NSMutableArray::CreateWithObject(Word("x"));
    // From Allocate and an init method, so the caller owns it. The wrapper made below is told so
    // with true and gives the reference back.
    id text = Send<id>(NSObject::Allocate("NSMutableAttributedString"), "initWithString:", Word("ab")->Id());
    // The attribute lies on the first character only, so the cycle has to be found in a text in
    // which not all runs are alike.
    Send<void>(text, "addAttribute:value:range:", Word("k")->Id(), array->Id(), NSMakeRange(0, 1));
    // Closes the cycle: the array holds the text, and the text's attribute holds the array.
    array->Append(fw::New<NSObject>(text, true));
    return array;
  };
  // Two of each kind, built alike but separate. Compared with the very same object a collection
  // can be answered by identity; the second one forces the comparison of members that has no end.
  auto endless = EndlessArray(), other = EndlessArray();
  auto dictionary = endlessDictionary(), otherDictionary = endlessDictionary();
  auto attributed = throughAttributes(), otherAttributed = throughAttributes();
  // No cycle here, only depth: a graph that ends, but too late for recursion.
  auto deep = NestedArrays(100000);
  // Keyed by an array that holds itself, and holding one as a value.
  auto keyed = NSMutableDictionary::Create();
  // The key is the array that holds itself. A dictionary copies its keys, so what it keeps is not
  // the object endless.
  keyed->SetValue(endless->Id(), Word("v")->Id());
  // Read while the dictionary has a single entry, so index 0 is the copied key for certain. After
  // the next line the order of the two keys would be open.
  const id storedKey = keyed->AllKeys()->Value(0); // a copy of the array
  keyed->SetValue(Word("k")->Id(), endless->Id());
  auto defaults = NSUserDefaults::StandardUserDefaults();
  Sweep::Table table;
  // The text of such an array would have no end. It is refused before a part of it is written.
  table.Row("NSObject::Description(holding itself)", Expect::Raises, [&] { endless->Description(); });
  table.Row("NSArray::Join(holding itself)", Expect::Raises, [&] { endless->Join(", "); });
  // Two different arrays, each holding itself: comparing their second elements leads back to
  // comparing the arrays.
  table.Row("NSArray::IsEqual(another holding itself)", Expect::Raises, [&] { endless->IsEqual(other); });
  // The same object on both sides is equal without a look at the members.
  table.Row("NSArray::IsEqual(itself)", Expect::AnswersDefault, [&] { EXPECT_TRUE(endless->IsEqual(endless)); });
  // Two separate arrays of the same shape, so this equality is found by comparing down to the
  // texts. It shows that the refusals are not for every nested array.
  table.Row("NSArray::IsEqual(an equal array)", Expect::AnswersDefault,
            [&] { EXPECT_TRUE(NestedArrays(3)->IsEqual(NestedArrays(3))); });
  // A search compares the object with each element, and the second element of endless holds
  // itself, as does the object looked for.
  table.Row("NSArray::IndexOf(another holding itself)", Expect::Raises, [&] { endless->IndexOf(other); });
  // The range {0, 2} covers both elements of the array, so it is valid and the element that holds
  // itself is among those compared.
  table.Row("NSArray::IndexOf(another holding itself, range)", Expect::Raises,
            [&] { endless->IndexOf(other, NSMakeRange(0, 2)); });
  // A text compared with a text or with an array is decided at once, so the search ends even in
  // this array and finds nothing.
  table.Row("NSArray::IndexOf(text)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(endless->IndexOf(Word("y")), NSArray::NotFound); });
  table.Row("NSArray::ContainsObject(another holding itself)", Expect::Raises,
            [&] { endless->ContainsObject(other); });
  table.Row("NSDictionary::IsEqual(another holding itself)", Expect::Raises,
            [&] { dictionary->IsEqual(otherDictionary); });
  // The copy is another dictionary with equal contents, three levels deep in its value.
  table.Row("NSDictionary::IsEqual(an equal copy)", Expect::AnswersDefault, [&] {
    auto plain = NSMutableDictionary::Create();
    plain->SetValue(Word("k")->Id(), NestedArrays(3)->Id());
    EXPECT_TRUE(plain->IsEqual(plain->Copy()));
  });
  // Looking up a key compares it with the stored ones that have the same hash. The array's hash is
  // its count, so other meets the stored copy and would have to be compared with it.
  table.Row("NSDictionary::Value(another holding itself)", Expect::Raises, [&] { keyed->Value(other->Id()); });
  // The key is the stored object itself, so it is found by identity, although it holds itself.
  table.Row("NSDictionary::Value(its own key that holds itself)", Expect::AnswersDefault,
            [&] { EXPECT_TRUE(Send<bool>(keyed->Value(storedKey), "isEqual:", Word("v")->Id())); });
  // A text as the key is compared with no array to the end. That the value holds itself does not
  // matter, as a lookup hands the value out unread.
  table.Row("NSDictionary::Value(text)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(keyed->Value(Word("k")->Id()), endless->Id()); });
  table.Row("NSDictionary::HasKey(another holding itself)", Expect::Raises, [&] { keyed->HasKey(other); });
  table.Row("NSDictionary::HasKey(text)", Expect::AnswersDefault, [&] {
    EXPECT_TRUE(keyed->HasKey(Word("k")));
    EXPECT_FALSE(keyed->HasKey(Word("y")));
  });
  // AllKeys goes through the values, so it is a value that is compared here: the array stored
  // under "k" with another that holds itself.
  table.Row("NSDictionary::AllKeys(another holding itself)", Expect::Raises, [&] { keyed->AllKeys(other); });
  // The value asked for is the stored object, found by identity, and "k" is its one key. This row
  // has to come before the one that stores other under "t", which would be compared with endless
  // as well.
  table.Row("NSDictionary::AllKeys(the value itself)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(keyed->AllKeys(endless)->Count(), 1u); });
  table.Row("NSMutableDictionary::SetValue(another holding itself as key)", Expect::Raises,
            [&] { keyed->SetValue(other->Id(), Word("w")->Id()); });
  // Values are stored without being compared, so one that holds itself is taken. From here on the
  // dictionary has three entries.
  table.Row("NSMutableDictionary::SetValue(text key)", Expect::AnswersDefault, [&] {
    keyed->SetValue(Word("t")->Id(), other->Id());
    EXPECT_EQ(keyed->Value(Word("t")->Id()), other->Id());
  });
  // Both arrays count 2 and so have the same hash, which makes the set compare them to find
  // duplicates.
  table.Row("NSSet(two arrays holding themselves)", Expect::Raises, [&] { NSSet({endless, other}); });
  table.Row("NSSet::CreateWithArray(two arrays holding themselves)", Expect::Raises,
            [&] { NSSet::CreateWithArray(NSArray::CreateWithObjects({endless, other})); });
  // Built from one member, which needs no comparison; adding the second is what gets refused.
  table.Row("NSSet::SetByAddingObject(another holding itself)", Expect::Raises,
            [&] { NSSet::CreateWithObject(endless)->SetByAddingObject(other); });
  // The array and the text can be told apart without walking the array, so the set is made with
  // both.
  table.Row("NSSet(an array holding itself and a text)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(NSSet({endless, Word("x")}).Count(), 2u); });
  table.Row("NSSet::IsEqual(a set of another holding itself)", Expect::Raises,
            [&] { NSSet::CreateWithObject(endless)->IsEqual(NSSet::CreateWithObject(other)); });
  table.Row("NSSet::ContainsObject(another holding itself)", Expect::Raises,
            [&] { NSSet::CreateWithObject(endless)->ContainsObject(other); });
  // The member is the object asked for, so identity answers.
  table.Row("NSSet::ContainsObject(the array holding itself it holds)", Expect::AnswersDefault,
            [&] { EXPECT_TRUE(NSSet({endless, Word("x")}).ContainsObject(endless)); });
  // The description of a set describes its members, so one that holds itself is refused one level
  // further up.
  table.Row("NSSet::Description(holding an array holding itself)", Expect::Raises,
            [&] { NSSet::CreateWithObject(endless)->Description(nullptr); });
  // A selector sent to each member, or a key each member is asked for,
  // describes or compares the members where the selector or key does.
  table.Row("NSSet::MakeObjectsPerformSelector(description, holding an array holding itself)", Expect::Raises,
            [&] { NSSet::CreateWithObject(endless)->MakeObjectsPerformSelector("description"); });
  table.Row("NSSet::MakeObjectsPerformSelector(isEqual:, another holding itself)", Expect::Raises,
            [&] { NSSet::CreateWithObject(endless)->MakeObjectsPerformSelector("isEqual:", other); });
  // "count" looks at no element, so the same array that is refused with "description" is answered
  // here.
  table.Row("NSSet::MakeObjectsPerformSelector(count, holding an array holding itself)", Expect::AnswersDefault,
            [&] { NSSet::CreateWithObject(endless)->MakeObjectsPerformSelector("count"); });
  // Three levels end, so "description" is sent to the member and the row returns.
  table.Row("NSSet::MakeObjectsPerformSelector(description)", Expect::AnswersDefault,
            [&] { NSSet::CreateWithObject(NestedArrays(3))->MakeObjectsPerformSelector("description"); });
  table.Row("NSSet::Value(description, holding an array holding itself)", Expect::Raises,
            [&] { NSSet::CreateWithObject(endless)->Value("description"); });
  // Two arrays a set holds, which came to hold themselves and to equal
  // each other once in it.
  auto one = NSMutableArray::CreateWithObject(Word("x")), two = NSMutableArray::CreateWithObject(Word("y"));
  // At this moment the arrays are ["x"] and ["y"], which are different, so the set takes both
  // without trouble.
  const NSSet cameToEqual({one, two});
  for (const auto& each : {one, two}) {
    // The first element becomes "z" in both, and each then holds itself at index 1. They are now
    // alike in count and in first element, and a comparison of the two would run on through the
    // second.
    each->Replace(0, Word("z"));
    each->Append(fw::Ref<NSObject>(each));
  }
  table.Row("NSSet::Value(self, holding two arrays that came to equal each other)", Expect::Raises,
            [&] { cameToEqual.Value("self"); });
  // Both texts have two characters. The set gathers equal answers into one, so it counts 1 and not
  // 2.
  table.Row("NSSet::Value(length)", Expect::AnswersDefault, [&] {
    EXPECT_EQ(Send<uint64_t>(NSSet({Word("ab"), Word("cd")}).Value("length")->Id(), "count"), 1u);
  });
  table.Row("NSObject::Description(reaching itself through an attribute)", Expect::Raises,
            [&] { attributed->Description(); });
  table.Row("NSArray::IsEqual(another reaching itself through an attribute)", Expect::Raises,
            [&] { attributed->IsEqual(otherAttributed); });
  table.Row("NSArray::IsEqual(reaching itself through an attribute, itself)", Expect::AnswersDefault,
            [&] { EXPECT_TRUE(attributed->IsEqual(attributed)); });
  // No cycle, but 100,000 levels, which are refused as one that never ends.
  table.Row("NSObject::Description(100,000 deep)", Expect::Raises, [&] { deep->Description(); });
  table.Row("NSObject::Description(3 deep)", Expect::AnswersDefault,
            [&] { EXPECT_NE(NestedArrays(3)->Description().find('x'), std::string::npos); });
  // The same key is used for the refused values, and after the run it must have none.
  table.Row("NSUserDefaults::SetObjectValue(holding itself)", Expect::Raises,
            [&] { defaults->SetObjectValue("SweepEndless", endless); });
  table.Row("NSUserDefaults::SetObjectValue(reaching itself through an attribute)", Expect::Raises,
            [&] { defaults->SetObjectValue("SweepEndless", attributed); });
  table.Row("NSUserDefaults::SetObjectValue(100,000 deep)", Expect::Raises,
            [&] { defaults->SetObjectValue("SweepEndless", deep); });
  table.Row("NSUserDefaults::SetDictionaryValue(holding itself)", Expect::Raises,
            [&] { defaults->SetDictionaryValue("SweepEndless", dictionary); });
  // The defaults keep a copy of their own, whole: an array in the value the
  // caller changes later (to hold itself, here) changes nothing stored, and
  // GNUstep's synchronisation, which its timer runs too, writes what was set.
  table.Row("NSUserDefaults::SetObjectValue(holding an array that comes to hold itself)", Expect::AnswersDefault,
            [&] {
              // The outer array that is stored holds inner, which is ["x"] at this time, so the
              // value is two levels deep.
              auto inner = NSMutableArray::CreateWithObject(Word("x"));
              defaults->SetObjectValue("SweepChanged", NSArray::CreateWithObject(inner));
              // Changes the caller's array after it was stored. A copy of the outer array alone
              // would still share inner, and the defaults would now hold a cycle.
              inner->Append(fw::Ref<NSObject>(inner));
              defaults->Synchronize();
              // What is stored still equals [["x"]], which is NestedArrays(2).
              EXPECT_TRUE(Send<bool>(defaults->ObjectValue("SweepChanged")->Id(), "isEqual:", NestedArrays(2)->Id()));
              // Breaks the cycle made in this row, as inner is known nowhere else, and the next
              // line takes the key out of the defaults.
              inner->RemoveAll();
              defaults->Remove("SweepChanged");
            });
  table.Row("NSUserDefaults::SetObjectValue(3 deep)", Expect::AnswersDefault, [&] {
    // Left in the defaults until after the run, where the key is removed.
    defaults->SetObjectValue("SweepDeep", NestedArrays(3));
    defaults->Synchronize();
    EXPECT_TRUE(Send<bool>(defaults->ObjectValue("SweepDeep")->Id(), "isEqual:", NestedArrays(3)->Id()));
  });
  table.Run();
  // Written once more after all refusals, to show that nothing was left behind that the writing
  // could stumble over.
  defaults->Synchronize();
  // Nil means that not one of the four refused calls stored its value, not even in part.
  EXPECT_EQ(defaults->ObjectValue("SweepEndless"), nullptr);
  defaults->Remove("SweepDeep");
  // The cycles go, and the collections with them.
  for (const auto& array : {endless, other, attributed, otherAttributed, one, two}) array->RemoveAll();
  for (const auto& each : {dictionary, otherDictionary, keyed}) each->RemoveAll();
}

// A dictionary keeps a copy of each key it is handed, which a lookup with
// the caller's own key compares with it. Where the key holds itself or nests
// past the bound, the copy holds the very objects the key holds, and the
// comparison ends at once: each road that stores such a key stores it, and
// the caller's key finds, replaces and removes its entry, as a 3-deep one does.
TEST_F(FoundationSweepTest, KeysPastTheBoundFindTheirEntries) {
  // Owns the graphs used as keys and outlives the table, whose rows hold bare ids.
  NestedCollections natives;
  // One ordinary key, one a single level past the bound of 512, one far past it, and one without
  // an end. The first shows that the others behave as any key does.
  const std::vector<std::pair<std::string, id>> keys = {{"3 deep", natives.Arrays(3)},
                                                        {"513 deep", natives.Arrays(513)},
                                                        {"100,000 deep", natives.Arrays(100000)},
                                                        {"holding itself", natives.ArrayHoldingItself()}};
  // The words are made once and kept, so that value("v") gives the same object at every call. The
  // check below compares ids, and two separate texts "v" would be equal without being the same.
  const std::map<std::string, fw::Ref<NSObject>> words = {{"k", Word("k")}, {"v", Word("v")}, {"w", Word("w")}};
  const auto value = [&](const char* text) { return words.at(text)->Id(); };
  // Some members take wrappers and not ids. The wrapper is made with false, as the key stays the
  // property of natives.
  const auto wrapped = [](id key) { return fw::New<NSObject>(key, false); };
  using Store = std::function<fw::Ref<NSMutableDictionary>(id key)>;
  // Each road is one way to put a single entry, the key with "v", into a mutable dictionary. They
  // are kept as functions so that every road can be tried with every key.
  const std::vector<std::pair<std::string, Store>> roads = {
      {"NSMutableDictionary::SetValue",
       [&](id key) {
         auto dictionary = NSMutableDictionary::Create();
         dictionary->SetValue(key, value("v"));
         return dictionary;
       }},
      {"setObject:forKey:",
       [&](id key) {
         auto dictionary = NSMutableDictionary::Create();
         // The native method directly, not through the member of the wrapper: the same key has to
         // be stored alike by a plain send.
         Send<void>(dictionary->Id(), "setObject:forKey:", words.at("v"), wrapped(key));
         return dictionary;
       }},
      {"NSMutableDictionary::CreateWithObject",
       [&](id key) { return NSMutableDictionary::CreateWithObject(key, value("v")); }},
      {"NSMutableDictionary(keys, objects)",
       [&](id key) {
         return fw::New<NSMutableDictionary>(std::vector<fw::Ref<NSObject>>{wrapped(key)},
                                             std::vector<fw::Ref<NSObject>>{words.at("v")});
       }},
      {"NSMutableDictionary(NSArray keys, NSArray objects)",
       [&](id key) {
         return fw::New<NSMutableDictionary>(NSArray::CreateWithObjects({wrapped(key)}),
                                             NSArray::CreateWithObjects({words.at("v")}));
       }},
      {"NSMutableDictionary(a dictionary)",
       [&](id key) { return fw::New<NSMutableDictionary>(NSDictionary::CreateFromObject(key, value("v"))); }},
      {"NSMutableDictionary::AddEntries",
       [&](id key) {
         auto dictionary = NSMutableDictionary::Create();
         dictionary->AddEntries(NSDictionary::CreateFromObject(key, value("v")));
         return dictionary;
       }},
      {"NSMutableDictionary::Replace",
       [&](id key) {
         // This dictionary starts with another entry under "k". Replace has to drop it, or the
         // count of 1 that is checked next would fail.
         auto dictionary = NSMutableDictionary::CreateWithObject(value("k"), value("v"));
         dictionary->Replace(NSDictionary::CreateFromObject(key, value("v")));
         return dictionary;
       }},
  };
  // Checks that there is one entry and that the caller's own key finds it. The value is compared
  // by id, as the words are shared objects.
  const auto holds = [&](const fw::Ref<NSMutableDictionary>& dictionary, id key, const char* text) {
    // A fatal assertion in a lambda leaves the lambda only, so the row goes on with its next step
    // even after this fails.
    ASSERT_EQ(dictionary->Count(), 1);
    EXPECT_EQ(dictionary->Value(key), value(text));
  };
  Sweep::Table table;
  // Eight roads and four keys make 32 rows. The road and the key are copied into the row, which
  // runs after the loops are done.
  for (const auto& [road, store] : roads)
    for (const auto& [label, key] : keys)
      table.Row(road + "(" + label + ")", Expect::AnswersDefault, [&, store, key] {
        const fw::Ref<NSMutableDictionary> dictionary = store(key);
        holds(dictionary, key, "v");
        EXPECT_TRUE(dictionary->HasKey(wrapped(key)));
        // The same key once more with another value. It must meet its entry and replace it; a
        // second entry would fail the count in holds.
        dictionary->SetValue(key, value("w"));
        holds(dictionary, key, "w");
        // Removes by the caller's key. After that the dictionary is empty and the key is no longer
        // found, so the entry that went was the right one.
        dictionary->Remove(key);
        EXPECT_EQ(dictionary->Count(), 0);
        EXPECT_FALSE(dictionary->HasKey(wrapped(key)));
      });
  table.Run();
}

// Sorts by a key, filters, coding by key, ordered sets, counted sets,
// archivers, JSON and the run loop's performs walk what they are handed as
// a description or a comparison does, or have a selector that does
// performed later: an array holding itself, two such, or one nested 100,000
// deep is refused there too (GNUstep's recursion would overflow the stack),
// and the same call with what ends answers.
TEST_F(FoundationSweepTest, SendsThatWalkAGraph) {
  // Two arrays that hold themselves, for the sends that compare: one is in the receiver, the other
  // is handed in.
  auto endless = EndlessArray(), other = EndlessArray();
  auto deep = NestedArrays(100000);
  // An array that lives as long as the test's pool.
  const auto arrayOf = [](std::vector<fw::Ref<NSObject>> objects) {
    // Filled by plain sends and returned as an id, because the sends tried here take native
    // arguments.
    id array = Send<id>(CachedClass<"NSMutableArray">(), "array");
    for (const auto& object : objects) Send<void>(array, "addObject:", object);
    return array;
  };
  const auto count = [](id collection) { return Send<uint64_t>(collection, "count"); };
  // Takes the arguments of "%@" as wrappers and hands them over as an array, so a format without
  // any works too. Making a predicate reads nothing of its constants; the evaluation does.
  const auto predicate = [&](const char* format, std::vector<fw::Ref<NSObject>> arguments) {
    return fw::New<NSPredicate>(
        Send<id>(CachedClass<"NSPredicate">(), "predicateWithFormat:argumentArray:", format, arrayOf(arguments)), false);
  };
  // A list with a single descriptor that sorts by the key "description", which has each member
  // described in order to compare the texts.
  const auto byDescription = [&] {
    return NSArray::CreateWithObject(fw::New<NSObject>(
        Send<id>(CachedClass<"NSSortDescriptor">(), "sortDescriptorWithKey:ascending:", "description", true), false));
  };
  const auto orderedSet = [&](std::vector<fw::Ref<NSObject>> objects) {
    // Sent to the mutable class, so the result can be inserted into. The method is a factory, and
    // nothing needs to be released.
    return Send<id>(CachedClass<"NSMutableOrderedSet">(), "orderedSetWithArray:", arrayOf(objects));
  };
  const auto countedSet = [&](std::vector<fw::Ref<NSObject>> objects) {
    // There is no factory for this one here, so it is allocated, filled from the array and then
    // left to the pool.
    return Send<id>(Send<id>(Send<id>(CachedClass<"NSCountedSet">(), "alloc"), "initWithArray:", arrayOf(objects)),
                    "autorelease");
  };
  const auto json = [](id object) {
    return Send<id>(CachedClass<"NSJSONSerialization">(), "dataWithJSONObject:options:error:", object, uint64_t(0),
                    static_cast<id*>(nullptr));
  };
  // The run loop of the thread is shared with other tests. Rows that queue something either run
  // the loop or cancel before they end.
  auto loop = NSRunLoop::Current();
  const std::string mode = NSRunLoop::NSDefaultRunLoopMode();
  auto defaults = NSUserDefaults::StandardUserDefaults();
  Sweep::Table table;
  // The second member is there so that there is something to compare: a set of one could be sorted
  // without a description.
  table.Row("NSSet::SortedArray(by description, holding an array holding itself)", Expect::Raises,
            [&] { NSSet({endless, NSArray::Create()}).SortedArray(byDescription()); });
  table.Row("NSSet::SortedArray(by description)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(NSSet({NestedArrays(3), NSArray::Create()}).SortedArray(byDescription())->Count(), 2u); });
  table.Row("NSSet::FilteredSet(SELF.description, holding an array holding itself)", Expect::Raises,
            [&] { NSSet::CreateWithObject(endless)->FilteredSet(predicate("SELF.description CONTAINS 'x'", {})); });
  // An array answers a key with its members' values: here their descriptions.
  table.Row("NSSet::FilteredSet(SELF.description)", Expect::AnswersDefault, [&] {
    auto texts = NSArray::CreateFromArrayOfStrings({"x", "y"});
    // The array answers "description" with the list of its members' descriptions, "x" and "y".
    // CONTAINS 'x' then looks in that list and keeps the one member of the set.
    EXPECT_EQ(NSSet::CreateWithObject(texts)->FilteredSet(predicate("SELF.description CONTAINS 'x'", {}))->Count(), 1u);
  });
  // The constant of the predicate and the member of the set are different arrays that hold
  // themselves, so "==" would have to walk both.
  table.Row("NSSet::FilteredSet(SELF == another holding itself, holding an array holding itself)", Expect::Raises,
            [&] { NSSet::CreateWithObject(endless)->FilteredSet(predicate("SELF == %@", {other})); });
  table.Row("NSSet::FilteredSet(SELF == an equal array)", Expect::AnswersDefault, [&] {
    EXPECT_EQ(NSSet::CreateWithObject(NestedArrays(3))->FilteredSet(predicate("SELF == %@", {NestedArrays(3)}))->Count(), 1u);
  });
  // A predicate that reads nothing of its object walks nothing.
  table.Row("NSSet::FilteredSet(TRUEPREDICATE, 100,000 deep)", Expect::AnswersDefault,
            [&] {
              // The twin of the row below at 100,000 levels, with the same answer: the depth does
              // not matter to a predicate that asks nothing.
              EXPECT_EQ(NSSet::CreateWithObject(deep)->FilteredSet(predicate("TRUEPREDICATE", {}))->Count(), 1u);
            });
  table.Row("NSSet::FilteredSet(TRUEPREDICATE, 3 deep)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(NSSet::CreateWithObject(NestedArrays(3))->FilteredSet(predicate("TRUEPREDICATE", {}))->Count(), 1u); });
  // A perform refused is never queued: the loop's next run meets nothing.
  table.Row("NSRunLoop::PerformSelector(description, an array holding itself)", Expect::Raises,
            [&] { loop->PerformSelector("description", endless, nullptr, 0, {mode}); });
  table.Row("NSRunLoop::PerformSelector(isEqual:, an array holding itself, another)", Expect::Raises,
            [&] { loop->PerformSelector("isEqual:", endless, other, 0, {mode}); });
  table.Row("NSRunLoop::PerformSelector(description), run", Expect::AnswersDefault, [&] {
    // A witness: the second perform empties this array. It has a higher order number and runs
    // after "description", so an empty array shows that the loop got through both.
    auto ran = NSMutableArray::CreateWithObject(Word("x"));
    loop->PerformSelector("description", NestedArrays(3), nullptr, 0, {mode});
    loop->PerformSelector("removeAllObjects", ran, nullptr, 1, {mode});
    // The limit is long past, so the loop handles what is ready and does not wait.
    loop->AcceptInput(mode, NSDate::DistantPast());
    EXPECT_EQ(ran->Count(), 0u);
  });
  table.Row("NSRunLoop::CancelPerformSelector(naming another holding itself, one holding itself queued)",
            Expect::Raises, [&] {
              auto target = NSMutableArray::Create();
              // Queued and not run: the array stands as the argument of a perform that waits.
              // Cancelling one that names another array has to compare the arguments.
              loop->PerformSelector("addObject:", target, endless, 0, {mode});
              try {
                loop->CancelPerformSelector("addObject:", target, other);
              } catch (...) {
                // The refused call leaves the first perform in the queue. It is taken out by its
                // target, which compares no argument, before the exception goes on to the row.
                loop->CancelPerformSelectors(target);
                throw;
              }
            });
  // Two performs wait, one with an array that holds itself and one with an ordinary one.
  // Cancelling by an equal ordinary array takes out the second alone, so after the run the target
  // has one element.
  table.Row("NSRunLoop::CancelPerformSelector(naming an equal array, one holding itself queued)",
            Expect::AnswersDefault, [&] {
              auto target = NSMutableArray::Create();
              loop->PerformSelector("addObject:", target, endless, 0, {mode});
              loop->PerformSelector("addObject:", target, NestedArrays(3), 0, {mode});
              loop->CancelPerformSelector("addObject:", target, NestedArrays(3));
              loop->AcceptInput(mode, NSDate::DistantPast());
              EXPECT_EQ(target->Count(), 1u);
              // The element left is the array that holds itself, and the target lets it go before
              // the row ends.
              target->RemoveAll();
            });
  table.Row("NSObject::performSelector:withObject:afterDelay:(isEqual:, another holding itself)", Expect::Raises,
            [&] { Send<void>(endless->Id(), "performSelector:withObject:afterDelay:", SelectorNamed("isEqual:"), other->Id(), 0.0); });
  // The delay is zero, so the perform is due as soon as the loop runs. Running it here keeps it
  // from being left for a later test.
  table.Row("NSObject::performSelector:withObject:afterDelay:(isEqual:, an equal array), run", Expect::AnswersDefault, [&] {
    Send<void>(NestedArrays(3)->Id(), "performSelector:withObject:afterDelay:", SelectorNamed("isEqual:"), NestedArrays(3)->Id(), 0.0);
    loop->AcceptInput(mode, NSDate::DistantPast());
  });
  table.Row("valueForKey:(description, on an array holding itself)", Expect::Raises,
            [&] { Send<id>(endless->Id(), "valueForKey:", "description"); });
  // An array answers a key with one value per member, so two members give two descriptions.
  table.Row("valueForKey:(description)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(count(Send<id>(arrayOf({NestedArrays(3), Word("y")}), "valueForKey:", "description")), 2u); });
  // A lookup is looked at as far as it reaches: a dictionary answers a plain
  // key by its value, whatever that holds; "@count" is a count; a set
  // gathers what its members answer, comparing them.
  const auto holding = [](id value) {
    // A dictionary with the single key "k". Used as a receiver, it answers that key with its value
    // and looks no further.
    return Send<id>(CachedClass<"NSDictionary">(), "dictionaryWithObject:forKey:", value, "k");
  };
  // Two members in an array first, as the set is made from one. The set compares them while it is
  // made, which ends here, since the dictionaries are given different values or ones that end.
  const auto setOf = [&](id one, id other) {
    return Send<id>(CachedClass<"NSSet">(),
                    "setWithArray:", arrayOf({fw::New<NSObject>(one, false), fw::New<NSObject>(other, false)}));
  };
  // The very object comes back, not a copy and not a refusal.
  table.Row("valueForKey:(a plain key of a dictionary, its value holding itself)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(Send<id>(holding(endless->Id()), "valueForKey:", "k"), endless->Id()); });
  // The array holds a text and itself, two elements. "@count" asks for the number and reads no
  // member.
  table.Row("valueForKey:(@count, an array holding itself)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(Send<int64_t>(Send<id>(endless->Id(), "valueForKey:", "@count"), "longLongValue"), 2); });
  table.Row("valueForKey:(an array 100,000 deep)", Expect::Raises, [&] { Send<id>(deep->Id(), "valueForKey:", "k"); });
  // Two arrays around a dictionary. The key goes through both and reaches "k" there; the outer
  // answer has one element for the one inner array.
  table.Row("valueForKey:(an array 3 deep of dictionaries)", Expect::AnswersDefault, [&] {
    id nested = arrayOf({fw::New<NSObject>(arrayOf({fw::New<NSObject>(holding(Word("v")->Id()), false)}), false)});
    EXPECT_EQ(count(Send<id>(nested, "valueForKey:", "k")), 1u);
  });
  // The first part of the path, "k", is harmless and gives the array. The second is asked of its
  // members and would go down into it without end.
  table.Row("valueForKeyPath:(into an array holding itself)", Expect::Raises,
            [&] { Send<id>(holding(endless->Id()), "valueForKeyPath:", "k.length"); });
  table.Row("valueForKeyPath:(into an array 3 deep)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(count(Send<id>(holding(NestedArrays(3)->Id()), "valueForKeyPath:", "k.length")), 1u); });
  table.Row("NSSet::valueForKey:(two members answering one holding itself each)", Expect::Raises,
            [&] { Send<id>(setOf(holding(endless->Id()), holding(other->Id())), "valueForKey:", "k"); });
  // The members answer with arrays three and two levels deep. These differ, so the set of answers
  // has two.
  table.Row("NSSet::valueForKey:(two members answering arrays)", Expect::AnswersDefault, [&] {
    EXPECT_EQ(
        count(Send<id>(setOf(holding(NestedArrays(3)->Id()), holding(NestedArrays(2)->Id())), "valueForKey:", "k")),
        2u);
  });
  table.Row("valueForKeyPath:(@distinctUnionOfObjects.self, two holding themselves)", Expect::Raises,
            [&] { Send<id>(arrayOf({endless, other}), "valueForKeyPath:", "@distinctUnionOfObjects.self"); });
  // Both arrays are equal, so the union of distinct objects has one. The row above refuses the
  // same path where the comparison has no end.
  table.Row("valueForKeyPath:(@distinctUnionOfObjects.self)", Expect::AnswersDefault, [&] {
    EXPECT_EQ(count(Send<id>(arrayOf({NestedArrays(3), NestedArrays(3)}), "valueForKeyPath:", "@distinctUnionOfObjects.self")), 1u);
  });
  // Setting a value on an array sets it on each member, and so goes down as many levels as reading
  // one does.
  table.Row("setValue:forKey:(on an array 100,000 deep)", Expect::Raises,
            [&] { Send<void>(deep->Id(), "setValue:forKey:", Word("v")->Id(), "k"); });
  table.Row("setValue:forKey:(on an array of dictionaries)", Expect::AnswersDefault, [&] {
    // The dictionary is empty at first. One entry afterwards shows that the array passed the value
    // on to its member.
    auto dictionary = NSMutableDictionary::Create();
    Send<void>(arrayOf({dictionary}), "setValue:forKey:", Word("v")->Id(), "k");
    EXPECT_EQ(dictionary->Count(), 1u);
  });
  table.Row("countForObject:(another holding itself)", Expect::Raises,
            [&] { Send<uint64_t>(countedSet({endless}), "countForObject:", other->Id()); });
  // Counted by equality: the array asked for is another object than the one in the set, and still
  // counts once.
  table.Row("countForObject:(an equal array)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(Send<uint64_t>(countedSet({NestedArrays(3)}), "countForObject:", NestedArrays(3)->Id()), 1u); });
  table.Row("NSMutableOrderedSet::insertObject:atIndex:(another holding itself)", Expect::Raises,
            [&] { Send<void>(orderedSet({endless}), "insertObject:atIndex:", other->Id(), uint64_t(0)); });
  table.Row("NSMutableOrderedSet::insertObject:atIndex:(an array)", Expect::AnswersDefault, [&] {
    id set = orderedSet({NestedArrays(3)});
    // The new member differs from the one that is there, three levels against two, so both stay.
    Send<void>(set, "insertObject:atIndex:", NestedArrays(2)->Id(), uint64_t(0));
    EXPECT_EQ(count(set), 2u);
  });
  table.Row("NSOrderedSet::orderedSetWithArray:(two holding themselves)", Expect::Raises, [&] { orderedSet({endless, other}); });
  // An ordered set keeps one of two equal members, so the count is 1.
  table.Row("NSOrderedSet::orderedSetWithArray:(two equal arrays)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(count(orderedSet({NestedArrays(3), NestedArrays(3)})), 1u); });
  table.Row("firstObjectCommonWithArray:(another holding itself)", Expect::Raises,
            [&] { Send<id>(arrayOf({endless}), "firstObjectCommonWithArray:", arrayOf({other})); });
  table.Row("firstObjectCommonWithArray:(an equal array)", Expect::AnswersDefault,
            [&] { EXPECT_NE(Send<id>(arrayOf({NestedArrays(3)}), "firstObjectCommonWithArray:", arrayOf({NestedArrays(3)})), nullptr); });
  // Both archivers are tried with the same rows. The class is looked up by name at run time
  // because the name varies, where CachedClass takes it as a template argument.
  for (const char* archiver : {"NSKeyedArchiver", "NSArchiver"}) {
    table.Row(std::string(archiver) + "::archivedDataWithRootObject:(100,000 deep)", Expect::Raises,
              [&, archiver] { Send<id>(NSClassFromString(archiver), "archivedDataWithRootObject:", deep->Id()); });
    table.Row(std::string(archiver) + "::archivedDataWithRootObject:(3 deep)", Expect::AnswersDefault, [&, archiver] {
      EXPECT_NE(Send<id>(NSClassFromString(archiver), "archivedDataWithRootObject:", NestedArrays(3)->Id()), nullptr);
    });
  }
  table.Row("NSJSONSerialization::dataWithJSONObject:(100,000 deep)", Expect::Raises, [&] { json(deep->Id()); });
  table.Row("NSJSONSerialization::dataWithJSONObject:(3 deep)", Expect::AnswersDefault,
            [&] { EXPECT_NE(json(NestedArrays(3)->Id()), nullptr); });
  // The key-value road into the defaults, next to SetObjectValue in the test before. The key is
  // the one checked for being empty after the run.
  table.Row("NSUserDefaults::setValue:forKey:(holding itself)", Expect::Raises,
            [&] { Send<void>(defaults->Id(), "setValue:forKey:", endless->Id(), "SweepEndless"); });
  table.Row("NSUserDefaults::setValue:forKey:(3 deep)", Expect::AnswersDefault, [&] {
    // Stores, reads back by the wrapper and compares, then removes the key, so the defaults are
    // left as they were.
    Send<void>(defaults->Id(), "setValue:forKey:", NestedArrays(3)->Id(), "SweepDeep");
    EXPECT_TRUE(Send<bool>(defaults->ObjectValue("SweepDeep")->Id(), "isEqual:", NestedArrays(3)->Id()));
    defaults->Remove("SweepDeep");
  });
  // The kit's readers recurse once per level of what they read: bytes
  // nesting 100,000 deep are refused before they are read.
  const auto bytes = [](const std::string& text) {
    // The bytes are copied by the kit's method, so the text may be a temporary of the caller.
    return Send<id>(CachedClass<"NSData">(), "dataWithBytes:length:", static_cast<const void*>(text.data()),
                    uint64_t(text.size()));
  };
  // brackets(3, '(', ')') gives "((()))". The innermost pair is empty.
  const auto brackets = [](int levels, char open, char close) {
    return std::string(size_t(levels), open) + std::string(size_t(levels), close);
  };
  // Binary data is read by the kit's class with no options and without asking for the format or an
  // error object.
  const auto readList = [&](const std::string& text) {
    return Send<id>(CachedClass<"NSPropertyListSerialization">(), "propertyListWithData:options:format:error:",
                    bytes(text), uint64_t(0), static_cast<uint64_t*>(nullptr), static_cast<id*>(nullptr));
  };
  const auto readJSON = [&](const std::string& text) {
    return Send<id>(CachedClass<"NSJSONSerialization">(), "JSONObjectWithData:options:error:", bytes(text), uint64_t(0),
                    static_cast<id*>(nullptr));
  };
  table.Row("NSPropertyListSerialization::propertyListWithData:(text, 100,000 deep)", Expect::Raises,
            [&] { readList(brackets(100000, '(', ')')); });
  table.Row("NSPropertyListSerialization::propertyListWithData:(text, 3 deep)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(count(readList(brackets(3, '(', ')'))), 1u); });
  // The text's own method, sent directly and not through the wrapper's PropertyList, has to apply
  // the same bound.
  table.Row("NSString::propertyList(100,000 deep)", Expect::Raises,
            [&] { Send<id>(NSString(brackets(100000, '(', ')')).Id(), "propertyList"); });
  table.Row("NSString::propertyList(3 deep)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(count(Send<id>(NSString(brackets(3, '(', ')')).Id(), "propertyList")), 1u); });
  table.Row("NSJSONSerialization::JSONObjectWithData:(100,000 deep)", Expect::Raises,
            [&] { readJSON(brackets(100000, '[', ']')); });
  // The text within holds two more opening brackets. Counting brackets without regard to quotes
  // would see five levels and no end to two of them; the true depth is 3.
  table.Row("NSJSONSerialization::JSONObjectWithData:(3 deep, a bracket in a text)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(count(readJSON("[[[\"[[\"]]]")), 1u); });
  // A collection's hash is its count: GNUstep descends into no member.
  table.Row("hash(holding itself, 100,000 deep)", Expect::AnswersDefault, [&] {
    // The counts are 2 for the array with a text and itself, and 1 for the outermost of the nested
    // ones. A hash that looked at the members could not end on the first.
    EXPECT_EQ(Send<uint64_t>(endless->Id(), "hash"), 2u);
    EXPECT_EQ(Send<uint64_t>(deep->Id(), "hash"), 1u);
  });
  table.Run();
  // If one of the refused performs had been queued after all, this run would perform it here, in
  // the test that caused it, and not in some later one.
  loop->AcceptInput(mode, NSDate::DistantPast());
  EXPECT_EQ(defaults->ObjectValue("SweepEndless"), nullptr);
  // The cycles go, and the collections with them.
  for (const auto& array : {endless, other}) array->RemoveAll();
}

// Two arrays that hold themselves, and two 100,000 deep.
std::vector<Sweep::GraphPair> EndlessPairs(NestedCollections& natives, const fw::Ref<NSMutableArray>& endless,
                                           const fw::Ref<NSMutableArray>& other) {
  // The first pair is the caller's own, so the caller has to keep both arrays until the table has
  // run and then empty them. The second pair is made by natives.
  return {{"two holding themselves", endless->Id(), other->Id()},
          {"two 100,000 deep", natives.Arrays(100000), natives.Arrays(100000)}};
}

// Sends the kit answers by comparing or describing what an object holds
// through a value, a hash or map table, a cache, a predicate or a coder's
// typed array: each is handed two objects that hold themselves and two
// 100,000 deep, and refuses them; the same with flat, 3-deep and 512-deep
// graphs (512 with the value, table or predicate holding them, or the levels a
// written property list's reader counts) answers as the kit does.
TEST_F(FoundationSweepTest, SendsThatCompareThroughValuesTablesAndPredicates) {
  // A send is written once, as a function of two objects, and then tried with odd and with
  // ordinary pairs. Its body holds the checks for the ordinary case; for the odd pairs the row
  // expects the refusal, so the checks are not reached.
  NestedCollections natives;
  auto endless = EndlessArray(), other = EndlessArray();
  const std::vector<Sweep::GraphPair> odd = EndlessPairs(natives, endless, other);
  // By the levels the send's holder adds.
  std::vector<std::vector<Sweep::GraphPair>> ordinary;
  // Three lists, for sends whose holder adds 0, 1 or 2 levels. The deepest pair is 512 minus that
  // number: with a holder of 2 the graph has 510 levels, and together they reach the bound
  // exactly.
  for (int holder = 0; holder <= 2; ++holder)
    ordinary.push_back({{"flat", natives.Arrays(1), natives.Arrays(1)},
                        {"3 deep", natives.Arrays(3), natives.Arrays(3)},
                        {"512 deep", natives.Arrays(512 - holder), natives.Arrays(512 - holder)}});
  // The value keeps a bare pointer and does not retain the object, so the graph must be kept alive
  // by others, here by natives or by the Refs of the test.
  const auto value = [](id object) {
    return Send<id>(CachedClass<"NSValue">(), "valueWithNonretainedObject:", object);
  };
  // The vector is a temporary that lives to the end of the statement, long enough for the array to
  // copy the two pointers.
  const auto arrayOf = [](id one, id other) {
    return Send<id>(CachedClass<"NSArray">(), "arrayWithObjects:count:", std::vector<id>{one, other}.data(),
                    uint64_t(2));
  };
  // For objects made with Allocate and init: hands the caller's reference over to the pool.
  const auto made = [](id object) { return Send<id>(object, "autorelease"); };
  // Returns a table that already has its first member, so a row can show what happens when the
  // second arrives. A table made with options 0 holds its objects, a weak one does not.
  const auto hashTable = [&](const char* kind, id member) {
    id table = std::string(kind) == "weakObjectsHashTable"
                   ? Send<id>(CachedClass<"NSHashTable">(), "weakObjectsHashTable")
                   : Send<id>(CachedClass<"NSHashTable">(), "hashTableWithOptions:", uint64_t(0));
    Send<void>(table, "addObject:", member);
    return table;
  };
  // The constant becomes part of the predicate, which adds two levels above it; the sends that
  // describe a predicate are entered with a holder of 2 for that.
  const auto predicate = [](id constant) {
    return Send<id>(CachedClass<"NSPredicate">(), "predicateWithFormat:argumentArray:", "SELF == %@",
                    Send<id>(CachedClass<"NSArray">(), "arrayWithObject:", constant));
  };
  // Encodes one object by the selector named and gives the number of bytes written. The three
  // methods take different arguments, so a branch is needed for each.
  const auto encoded = [](const char* selector, id object) {
    // The types "i@" ask for an integer before the object, and the method reads each through a
    // pointer. This is what the first of the two points to.
    int count = 1;
    id data = Send<id>(CachedClass<"NSMutableData">(), "data");
    id archiver =
        Send<id>(Send<id>(NSObject::Allocate("NSArchiver"), "initForWritingWithMutableData:", data), "autorelease");
    if (std::string(selector) == "encodeArrayOfObjCType:count:at:")
      Send<void>(archiver, selector, "@", uint64_t(1), &object);
    else if (std::string(selector) == "encodeValuesOfObjCTypes:")
      SendVariadic<void>(archiver, selector, "i@", &count, &object);
    else
      Send<void>(archiver, selector, "@", &object);
    // Anything above zero shows that the archiver wrote something; the bytes themselves are not
    // compared.
    return Send<uint64_t>(data, "length");
  };
  // Each send, with what it answers for two equal graphs that end, and the
  // levels its holder adds.
  const std::vector<Sweep::GraphSend> tried = {
      {"NSValue::isEqualToValue:",
       [&](id one, id other) { EXPECT_TRUE(Send<bool>(value(one), "isEqualToValue:", value(other))); }, 1},
      {"NSValue::isEqual:", [&](id one, id other) { EXPECT_TRUE(Send<bool>(value(one), "isEqual:", value(other))); },
       1},
      {"NSArray::compare:", [&](id one, id other) { EXPECT_EQ(Send<int64_t>(one, "compare:", other), 0); }},
      {"NSArray::sortedArrayUsingSelector:(compare:)",
       [&](id one, id other) {
         // Sorting compares the two with the selector. Both are equal and both stay, so the count
         // is 2.
         EXPECT_EQ(Send<uint64_t>(Send<id>(arrayOf(one, other), "sortedArrayUsingSelector:", SelectorNamed("compare:")),
                                  "count"),
                   2u);
       },
       1},
      {"NSCache::setObject:forKey:cost:",
       [&](id one, id other) {
         // The two keys are equal, so the second entry takes the place of the first. Looking up by
         // the first key then gives "w", which proves that the cache compared them.
         id cache = made(Send<id>(NSObject::Allocate("NSCache"), "init"));
         Send<void>(cache, "setObject:forKey:cost:", Word("v")->Id(), one, uint64_t(1));
         Send<void>(cache, "setObject:forKey:cost:", Word("w")->Id(), other, uint64_t(1));
         EXPECT_TRUE(Send<bool>(Send<id>(cache, "objectForKey:", one), "isEqual:", Word("w")->Id()));
       }},
      {"NSCache::setObject:forKey:",
       [&](id one, id other) {
         // The same for the method without a cost, which is a separate send and has to refuse on
         // its own.
         id cache = made(Send<id>(NSObject::Allocate("NSCache"), "init"));
         Send<void>(cache, "setObject:forKey:", Word("v")->Id(), one);
         Send<void>(cache, "setObject:forKey:", Word("w")->Id(), other);
         EXPECT_TRUE(Send<bool>(Send<id>(cache, "objectForKey:", one), "isEqual:", Word("w")->Id()));
       }},
      {"NSHashTable::hashTableWithOptions:(objects)::addObject:",
       [&](id one, id other) {
         // The second object equals the first, so the table keeps one of them.
         id table = hashTable("hashTableWithOptions:", one);
         Send<void>(table, "addObject:", other);
         EXPECT_EQ(Send<uint64_t>(table, "count"), 1u);
       }},
      {"NSHashTable::weakObjectsHashTable::addObject:",
       [&](id one, id other) {
         // The graphs are kept alive elsewhere, so the weak table does not lose its member between
         // the two lines.
         id table = hashTable("weakObjectsHashTable", one);
         Send<void>(table, "addObject:", other);
         EXPECT_EQ(Send<uint64_t>(table, "count"), 1u);
       }},
      {"NSHashTable::member:",
       [&](id one, id other) { EXPECT_EQ(Send<id>(hashTable("hashTableWithOptions:", one), "member:", other), one); }},
      {"NSHashTable::isEqualToHashTable:",
       [&](id one, id other) {
         // The two tables hold equal but different objects, and to find that out their members
         // have to be compared. The tables add a level, which the holder number 1 accounts for.
         EXPECT_TRUE(Send<bool>(hashTable("hashTableWithOptions:", one),
                                "isEqualToHashTable:", hashTable("hashTableWithOptions:", other)));
       },
       1},
      {"NSHashTable::unionHashTable:",
       [&](id one, id other) {
         // A union of two tables with equal members has one member.
         id table = hashTable("hashTableWithOptions:", one);
         Send<void>(table, "unionHashTable:", hashTable("hashTableWithOptions:", other));
         EXPECT_EQ(Send<uint64_t>(table, "count"), 1u);
       }},
      {"NSHashTable::intersectsHashTable:",
       [&](id one, id other) {
         EXPECT_TRUE(Send<bool>(hashTable("hashTableWithOptions:", one),
                                "intersectsHashTable:", hashTable("hashTableWithOptions:", other)));
       },
       1},
      {"NSMapTable::strongToStrongObjectsMapTable::setObject:forKey:",
       [&](id one, id other) {
         // Equal keys again: the second entry replaces the first and the count stays at 1.
         id table = Send<id>(CachedClass<"NSMapTable">(), "strongToStrongObjectsMapTable");
         Send<void>(table, "setObject:forKey:", Word("v")->Id(), one);
         Send<void>(table, "setObject:forKey:", Word("w")->Id(), other);
         EXPECT_EQ(Send<uint64_t>(table, "count"), 1u);
       }},
      {"NSPredicate::predicateFormat(a constant of each)",
       [&](id one, id other) {
         // The text of a predicate writes out its constant, so both graphs are described, one
         // after the other.
         EXPECT_NE(Send<id>(predicate(one), "predicateFormat"), nullptr);
         EXPECT_NE(Send<id>(predicate(other), "predicateFormat"), nullptr);
       },
       2},
      {"NSPredicate::description(a constant of each)",
       [&](id one, id other) {
         EXPECT_NE(Send<id>(predicate(one), "description"), nullptr);
         EXPECT_NE(Send<id>(predicate(other), "description"), nullptr);
       },
       2},
      {"NSExpression::description(a constant)",
       [&](id one, id) {
         // Here only the first object of the pair is used, as an expression for a constant has
         // room for one.
         EXPECT_NE(Send<id>(Send<id>(CachedClass<"NSExpression">(), "expressionForConstantValue:", one), "description"),
                   nullptr);
       },
       1},
      {"NSArchiver::encodeArrayOfObjCType:count:at:(\"@\")",
       [&](id one, id) { EXPECT_GT(encoded("encodeArrayOfObjCType:count:at:", one), 0u); }},
      {"NSArchiver::encodeValueOfObjCType:at:(\"@\")",
       [&](id one, id) { EXPECT_GT(encoded("encodeValueOfObjCType:at:", one), 0u); }},
      {"NSArchiver::encodeValuesOfObjCTypes:(\"i@\")",
       [&](id one, id) { EXPECT_GT(encoded("encodeValuesOfObjCTypes:", one), 0u); }},
      {"NSUbiquitousKeyValueStore::setArray:forKey:",
       [&](id one, id) {
         id store = Send<id>(CachedClass<"NSUbiquitousKeyValueStore">(), "defaultStore");
         Send<void>(store, "setArray:forKey:", one, "SweepArray");
         // Read back from the store and compared as a whole, then removed, since the default store
         // is shared by the process.
         EXPECT_TRUE(Send<bool>(Send<id>(store, "arrayForKey:", "SweepArray"), "isEqual:", one));
         Send<void>(store, "removeObjectForKey:", "SweepArray");
       },
       2}, // written as a property list: its <plist> element and its leaf take two of the reader's levels
  };
  Sweep::Table table;
  for (const Sweep::GraphSend& send : tried) {
    // The odd pairs are the same for every send, as a graph without end needs no allowance for its
    // holder.
    Sweep::AddGraphRows(table, send, odd, Expect::Raises);
    // The holder number picks the list whose deepest pair just fits. A send with a holder above 2
    // would need another list first.
    Sweep::AddGraphRows(table, send, ordinary[size_t(send.holder)], Expect::AnswersDefault);
  }
  table.Run();
  // The arrays hold themselves and are not freed otherwise. Done after the run, since the rows
  // hold their ids.
  for (const auto& array : {endless, other}) array->RemoveAll();
}

// The exemptions' reasons, tried: a send named in the selector test as
// walking no graph it is handed is handed one that holds itself and one
// 100,000 deep, and answers as the kit answers any object: by index or
// identity, a hash by count, a key, a caller's function, or a predicate
// built but not yet evaluated.
TEST_F(FoundationSweepTest, ExemptSendsAnswerWhatReachesItself) {
  // The counterpart of the tests that refuse: here each graph has to be answered, so a check that
  // became too strict would fail.
  NestedCollections natives;
  auto endless = EndlessArray(), other = EndlessArray();
  const std::vector<Sweep::GraphPair> graphs = EndlessPairs(natives, endless, other);
  // Puts one graph into a fresh mutable array, so it is the array that receives the send and not
  // the graph.
  const auto arrayOf = [](id one) { return Send<id>(CachedClass<"NSMutableArray">(), "arrayWithObject:", one); };
  const std::vector<Sweep::GraphSend> tried = {
      {"indexOfObjectIdenticalTo:",
       [&](id one, id other) {
         // The array holds one and is asked for other. They are different objects, so the answer
         // is "not found", INT64_MAX on a 64-bit system. By identity it is found out without
         // reading either.
         EXPECT_EQ(Send<uint64_t>(arrayOf(one), "indexOfObjectIdenticalTo:", other), uint64_t(INT64_MAX));
       }},
      {"removeObjectIdenticalTo:",
       [&](id one, id other) {
         // The object to remove is not in the array, so its one element stays.
         id array = arrayOf(one);
         Send<void>(array, "removeObjectIdenticalTo:", other);
         EXPECT_EQ(Send<uint64_t>(array, "count"), 1u);
       }},
      {"arrayWithArray:",
       [&](id one, id) {
         // The new array has the same elements as the graph. The last one must be the very same
         // object, as a copy of the list does not copy what is in it.
         EXPECT_EQ(Send<id>(Send<id>(CachedClass<"NSArray">(), "arrayWithArray:", one), "lastObject"),
                   Send<id>(one, "lastObject"));
       }},
      {"hash", [&](id one, id) { EXPECT_EQ(Send<uint64_t>(one, "hash"), Send<uint64_t>(one, "count")); }},
      {"dictionaryWithObject:forKey:",
       [&](id one, id) {
         // The graph goes in as the value, which a dictionary keeps without comparing it.
         EXPECT_EQ(
             Send<uint64_t>(Send<id>(CachedClass<"NSDictionary">(), "dictionaryWithObject:forKey:", one, "k"), "count"),
             1u);
       }},
      {"sortedArrayUsingFunction:context:(by address)",
       [&](id one, id other) {
         id array = arrayOf(one);
         Send<void>(array, "addObject:", other);
         using Order = int64_t (*)(id, id, void*);
         // Compares the two addresses and reads nothing of the objects. The lambda captures
         // nothing, so it can be turned into the plain function pointer that the native method
         // calls.
         const Order byAddress = [](id a, id b, void*) -> int64_t { return a < b ? -1 : a > b ? 1 : 0; };
         // The function is handed over as a pointer without a type, as Send passes it on to a
         // native argument. The second cast gives the context its type.
         EXPECT_EQ(Send<uint64_t>(Send<id>(array, "sortedArrayUsingFunction:context:",
                                           reinterpret_cast<void*>(byAddress), static_cast<void*>(nullptr)),
                                  "count"),
                   2u);
       }},
      {"predicateWithFormat:argumentArray:(not evaluated)",
       [&](id one, id) {
         // Only that a predicate comes out is checked. Evaluating it would compare the graph and
         // be refused.
         EXPECT_NE(
             Send<id>(CachedClass<"NSPredicate">(), "predicateWithFormat:argumentArray:", "SELF == %@", arrayOf(one)),
             nullptr);
       }},
      {"cancelPreviousPerformRequestsWithTarget:",
       [&](id one, id) { Send<void>(CachedClass<"NSObject">(), "cancelPreviousPerformRequestsWithTarget:", one); }},
  };
  Sweep::Table table;
  // One expectation for all graphs: the call is answered, and the checks in its body hold.
  for (const Sweep::GraphSend& send : tried) Sweep::AddGraphRows(table, send, graphs, Expect::AnswersDefault);
  table.Run();
  for (const auto& array : {endless, other}) array->RemoveAll();
}

// A pointer array holds bare pointers, so the object has to be cast for addPointer:. The strong
// kind keeps its objects alive. The array is one level above its member, and a pair of them shows
// whether comparing looks into the members.
id PointerArrayOf(id member) {
  id array = Send<id>(CachedClass<"NSPointerArray">(), "strongObjectsPointerArray");
  Send<void>(array, "addPointer:", static_cast<void*>(member));
  return array;
}

// A constant expression wraps one object. Shared by the test on functions and by the list of what
// a keyed archive cannot take.
id ConstantExpression(id value) {
  return Send<id>(CachedClass<"NSExpression">(), "expressionForConstantValue:", value);
}

// A pointer array of objects compares its members as a hash table does, and
// a function expression describes its arguments: each is handed two graphs
// that hold themselves and two 100,000 deep, and refuses them; the twins
// answer as the kit does.
TEST_F(FoundationSweepTest, SendsThatCompareThroughPointerArraysAndFunctions) {
  NestedCollections natives;
  // GNUstep names the function "count" (others "count:").
  const auto function = [](id constant) {
    // The graph is wrapped in a constant, the constant in the list of arguments, and that in the
    // function. These are the three levels given as the holder below.
    return Send<id>(CachedClass<"NSExpression">(), "expressionForFunction:arguments:", "count",
                    Send<id>(CachedClass<"NSArray">(), "arrayWithObject:", ConstantExpression(constant)));
  };
  const std::vector<Sweep::GraphSend> tried = {
      {"NSPointerArray::isEqual:",
       [&](id one, id other) { EXPECT_TRUE(Send<bool>(PointerArrayOf(one), "isEqual:", PointerArrayOf(other))); }, 1},
      {"NSArray::containsObject:(a pointer array)",
       [&](id one, id other) {
         // An array is asked for a pointer array that is equal to its element but not the same, so
         // the search has to look into both.
         id array = Send<id>(CachedClass<"NSArray">(), "arrayWithObject:", PointerArrayOf(one));
         EXPECT_TRUE(Send<bool>(array, "containsObject:", PointerArrayOf(other)));
       },
       1},
      {"NSExpression::description(a function of a constant)",
       [&](id one, id) { EXPECT_NE(Send<id>(function(one), "description"), nullptr); },
       3}, // the function, its arguments and the constant
  };
  Sweep::Table table;
  // Adds the refused rows for the graphs without end and the answered ones for those that end,
  // taking both from natives, so the test keeps no arrays of its own to empty.
  Sweep::AddRefusedAndAnswered(table, natives, tried);
  table.Run();
}

// GNUstep's keyed archiver ends the process where it meets what it cannot
// encode, however flat: a value of an object or of a point, a hash or map
// table, a pointer array, an expression, a predicate, as the root or held by
// it. They are refused before the send, and nothing is written; the twins
// (arrays of texts, a value of a number, and the old archiver's archive of a
// point) are archived as the kit archives them.
// What GNUstep's keyed archiver cannot encode, each flat, holding a text.
id HashTableOfAText() {
  // A table with one text, flat and harmless in itself. It is the class of the table that the
  // keyed archiver has no form for, not its depth or its contents.
  id hashTable = Send<id>(CachedClass<"NSHashTable">(), "hashTableWithOptions:", uint64_t(0));
  Send<void>(hashTable, "addObject:", "x");
  return hashTable;
}

std::vector<std::pair<std::string, id>> UnencodableByKey() {
  // One text is used in all of them, so what they have in common is that their contents could be
  // archived.
  id text = Send<id>(CachedClass<"NSString">(), "stringWithUTF8String:", "x");
  id mapTable = Send<id>(CachedClass<"NSMapTable">(), "strongToStrongObjectsMapTable");
  Send<void>(mapTable, "setObject:forKey:", text, text);
  // The order counts: the next test takes the hash table by its place in this list, index 2. A new
  // entry belongs at the end.
  return {
      {"a value of an object", Send<id>(CachedClass<"NSValue">(), "valueWithNonretainedObject:", text)},
      {"a value of a point", Send<id>(CachedClass<"NSValue">(), "valueWithPoint:", NSPoint{1, 2})},
      {"a hash table", HashTableOfAText()},
      {"a map table", mapTable},
      {"a pointer array", PointerArrayOf(text)},
      {"an expression", ConstantExpression(text)},
      {"a predicate", Send<id>(CachedClass<"NSPredicate">(), "predicateWithValue:", true)},
  };
}

TEST_F(FoundationSweepTest, ArchivesOfWhatTheKeyedArchiverCannotEncode) {
  NestedCollections natives;
  // Archives an object and gives the bytes back, or lets the refusal through. Used for the refused
  // roots and for the twins.
  const auto keyed = [](id root) {
    return Send<id>(CachedClass<"NSKeyedArchiver">(), "archivedDataWithRootObject:", root);
  };
  const auto readBack = [](id data) {
    return Send<id>(CachedClass<"NSKeyedUnarchiver">(), "unarchiveObjectWithData:", data);
  };
  const std::vector<std::pair<std::string, id>> unencodable = UnencodableByKey();
  // The third entry of the list, picked by position.
  id hashTable = unencodable[2].second;
  // Made in the folder for temporary files of the system, so the row can ask whether the archiver
  // created anything.
  const std::string file = (std::filesystem::temp_directory_path() / "lorewright-sweep-keyed.archive").string();
  // A file left from an earlier run would make the check for its absence fail, so it goes first.
  std::filesystem::remove(file);
  Sweep::Table table;
  // Each object is tried twice, as the root of the archive and one level down in an array. The
  // list outlives the run, as the rows refer to its entries.
  for (const auto& [label, root] : unencodable) {
    table.Row("NSKeyedArchiver::archivedDataWithRootObject:(" + label + ")", Expect::Raises, [&] { keyed(root); });
    table.Row("NSKeyedArchiver::archivedDataWithRootObject:(an array holding " + label + ")", Expect::Raises,
              [&] { keyed(Send<id>(CachedClass<"NSArray">(), "arrayWithObject:", root)); });
  }
  table.Row("NSKeyedArchiver::archiveRootObject:toFile:(a hash table)", Expect::Raises, [&] {
    try {
      Send<bool>(CachedClass<"NSKeyedArchiver">(), "archiveRootObject:toFile:", hashTable, file);
    } catch (...) {
      // The refusal has to come before the file is created. The exception is passed on after this
      // check, since the row still expects to see it.
      EXPECT_FALSE(std::filesystem::exists(file));
      throw;
    }
  });
  // Ordinary arrays, up to the bound of 512. They are read back and compared whole, so a refusal
  // of everything nested would fail, and so would an archive that lost a level.
  for (const int levels : {1, 3, 512})
    table.Row("NSKeyedArchiver::archivedDataWithRootObject:(arrays " + Text(levels) + " deep)", Expect::AnswersDefault,
              [&, levels] {
                id arrays = natives.Arrays(levels);
                EXPECT_TRUE(Send<bool>(readBack(keyed(arrays)), "isEqual:", arrays));
              });
  // A value of a number, next to the values of an object and of a point that are refused: the
  // class is the same, and what it holds decides.
  table.Row("NSKeyedArchiver::archivedDataWithRootObject:(a value of a number)", Expect::AnswersDefault, [&] {
    int number = 3;
    // The value copies the bytes of the local number, for which the type "i" gives the size, so
    // the number need not outlive the line.
    id value = Send<id>(CachedClass<"NSValue">(), "valueWithBytes:objCType:", static_cast<const void*>(&number), "i");
    EXPECT_NE(keyed(value), nullptr);
  });
  // The old archiver can write a point, so the check has to know which archiver it is asked for
  // and must not refuse here.
  table.Row("NSArchiver::archivedDataWithRootObject:(a value of a point)", Expect::AnswersDefault, [&] {
    id point = Send<id>(CachedClass<"NSValue">(), "valueWithPoint:", NSPoint{1, 2});
    EXPECT_NE(Send<id>(NSClassFromString("NSArchiver"), "archivedDataWithRootObject:", point), nullptr);
  });
  table.Run();
}

// A keyed archiver's own encoders of objects (encodeObject:forKey: and the
// others, and an object's encodeWithCoder: handed one) look as its class
// methods do: what it cannot encode, as the object or held by it, is
// refused before the send, saying so, and the archiver goes on: a flat
// array encoded after it is read back once the archive is finished
// (GNUstep's archiver, handed one, raises half-way and ends the process
// when its pool drains: each case runs in a process of its own).
// The twins: a flat array encoded by each, read back, and a conditional
// object encoded nowhere whole, which GNUstep archives as none.
TEST_F(FoundationSweepTest, AKeyedArchiversOwnEncodersRefuseWhatItCannotEncode) {
  // One way to encode, with the way to read it back. The selector serves for the names of the
  // rows, encode puts an object into an open archiver, and decode takes it from an unarchiver made
  // of the finished bytes. Keeping the two together matters, as a value encoded without a key
  // cannot be read by one.
  struct Encoder {
    const char* selector;
    std::function<void(id archiver, id object)> encode;
    std::function<id(id unarchiver)> decode;
  };
  // For the methods that take a key. "k" is used on both sides, and "after" is left free for the
  // array that is encoded once a call was refused.
  const auto byKey = [](const char* selector) {
    return Encoder{selector, [selector](id archiver, id object) { Send<void>(archiver, selector, object, "k"); },
                   [](id unarchiver) { return Send<id>(unarchiver, "decodeObjectForKey:", "k"); }};
  };
  // For the methods without a key, whose objects are read back in the order in which they were
  // written. In each case here it is the first.
  const auto inTurn = [](const char* selector) {
    return Encoder{selector, [selector](id archiver, id object) { Send<void>(archiver, selector, object); },
                   [](id unarchiver) { return Send<id>(unarchiver, "decodeObject"); }};
  };
  // For the methods that take a type and the address of the object. The object is a parameter of
  // the lambda, so its address is good for the length of the call, and the methods read it at
  // once.
  const auto byType = [](const char* selector, std::function<void(id, id*)> encode) {
    return Encoder{selector, [encode](id archiver, id object) { encode(archiver, &object); },
                   [](id unarchiver) { return Send<id>(unarchiver, "decodeObject"); }};
  };
  // Differs from the other methods by type in how it is read: an array of objects needs the
  // matching array method, so decode is replaced below.
  Encoder arrayByType = byType("encodeArrayOfObjCType:count:at:", [](id archiver, id* object) {
    Send<void>(archiver, "encodeArrayOfObjCType:count:at:", "@", uint64_t(1), object);
  });
  arrayByType.decode = [](id unarchiver) {
    id object = nullptr;
    Send<void>(unarchiver, "decodeArrayOfObjCType:count:at:", "@", uint64_t(1), &object);
    // The object written to the address is the caller's to release, so it is handed to the pool.
    return Send<id>(object, "autorelease");
  };
  // Ten ways for an object to get into a keyed archive. The ones that are refused must all go
  // through the same check, and a way that was forgotten would end the process in the first loop
  // below.
  const std::vector<Encoder> encoders = {
      byKey("encodeObject:forKey:"),
      inTurn("encodeRootObject:"),
      inTurn("encodeObject:"),
      inTurn("encodeBycopyObject:"),
      inTurn("encodeByrefObject:"),
      {"_encodeArrayOfObjects:forKey:",
       [](id archiver, id object) {
         // This method takes an array of objects, so the object is put into one of its own and
         // taken out again as the first element.
         Send<void>(archiver, "_encodeArrayOfObjects:forKey:", ArrayOf(object), "k");
       },
       [](id unarchiver) {
         return Send<id>(Send<id>(unarchiver, "_decodeArrayOfObjectsForKey:", "k"), "firstObject");
       }},
      byType("encodeValueOfObjCType:at:",
             [](id archiver, id* object) { Send<void>(archiver, "encodeValueOfObjCType:at:", "@", object); }),
      arrayByType,
      byType("encodeValuesOfObjCTypes:",
             [](id archiver, id* object) { SendVariadic<void>(archiver, "encodeValuesOfObjCTypes:", "@", object); }),
      // The object encodes itself into the archiver, as the archiver has it do.
      {"encodeWithCoder:", [](id archiver, id object) { Send<void>(object, "encodeWithCoder:", archiver); },
       [](id unarchiver) { return Send<id>(unarchiver, "_decodeArrayOfObjectsForKey:", "NS.objects"); }},
  };
  // The bytes of the newest archiver. newArchiver and unarchiver share them, so one archiver has
  // to be finished and read before the next is made.
  id data = nullptr;
  const auto newArchiver = [&] {
    data = Send<id>(CachedClass<"NSMutableData">(), "data");
    return Send<id>(Send<id>(NSObject::Allocate("NSKeyedArchiver"), "initForWritingWithMutableData:", data),
                    "autorelease");
  };
  const auto unarchiver = [&](id archiver) {
    // The archive is complete only after this; reading the bytes before would find no valid
    // archive. Nothing can be encoded into the archiver from here on.
    Send<void>(archiver, "finishEncoding");
    return Send<id>(Send<id>(NSObject::Allocate("NSKeyedUnarchiver"), "initForReadingWithData:", data),
                    "autorelease");
  };
  // The ordinary object: it follows a refused one to show that the archiver still works, and is
  // what the twins encode.
  id flat = ArrayOf(Word("x"));
  // Refused, saying so, and the archiver encodes on; 0 when all holds.
  const auto refusedAndGoesOn = [&](const Encoder& encoder, id object) {
    {
      // The pool ends with the inner block, before 0 is returned. An archiver that was left
      // half-way would end the process while the pool drains, and the exit code would tell.
      AutoreleasePool pool;
      id archiver = newArchiver();
      try {
        encoder.encode(archiver, object);
        // Reached only if the encoder took the object. The numbers 1, 2 and 3 tell in the child's
        // exit code which step went wrong, since its failures cannot be reported in any other way
        // here.
        return 1;
      } catch (const fw::InvalidArgumentException& refused) {
        // The right type of exception is not enough: the message has to name the reason, or
        // another refusal could pass for this one.
        if (refused.Message().find("keyed archiver cannot encode") == std::string::npos) return 2;
      }
      // The same archiver goes on after the refusal. The array is written under its own key, read
      // from the finished archive and compared.
      Send<void>(archiver, "encodeObject:forKey:", flat, "after");
      if (!Send<bool>(Send<id>(unarchiver(archiver), "decodeObjectForKey:", "after"), "isEqual:", flat)) return 3;
    }
    return 0;
  };
  std::vector<std::pair<std::string, id>> refused = UnencodableByKey();
  // One more case than the shared list: the object itself can be archived, and what it holds
  // cannot.
  refused.emplace_back("an array holding a hash table", ArrayOf(HashTableOfAText()));
  // Ten encoders and eight objects give 80 children, each with a process of its own, so one that
  // ends early costs just its own case.
  for (const Encoder& encoder : encoders)
    for (const auto& [label, object] : refused)
      EXPECT_EXIT(std::exit(refusedAndGoesOn(encoder, object)), ::testing::ExitedWithCode(0), "")
          << "NSKeyedArchiver::" << encoder.selector << "(" << label << ")";
  Sweep::Table table;
  for (const Encoder& encoder : encoders)
    table.Row(std::string("NSKeyedArchiver::") + encoder.selector + "(a flat array)", Expect::AnswersDefault,
              [&, encoder] {
                // A new archiver for each row, as finishing it for reading makes it useless for
                // the next.
                id archiver = newArchiver();
                encoder.encode(archiver, flat);
                EXPECT_TRUE(Send<bool>(encoder.decode(unarchiver(archiver)), "isEqual:", flat));
              });
  // A conditional object is written only if something else in the archive holds it whole. Nothing
  // does here, so the hash table is never encoded and need not be refused.
  for (const char* selector : {"encodeConditionalObject:forKey:", "encodeConditionalObject:"})
    table.Row(std::string("NSKeyedArchiver::") + selector + "(a hash table encoded nowhere whole)",
              Expect::AnswersDefault, [&, selector] {
                id archiver = newArchiver();
                // The one method wants a key and the other does not. The name tells which, so one
                // row body serves both.
                if (std::string(selector).ends_with("forKey:"))
                  Send<void>(archiver, selector, HashTableOfAText(), "k");
                else
                  Send<void>(archiver, selector, HashTableOfAText());
                // There is nothing under "k" in either case: the first archive keeps none for it,
                // and the second was never given that key.
                EXPECT_EQ(Send<id>(unarchiver(archiver), "decodeObjectForKey:", "k"), nullptr);
              });
  table.Row("NSKeyedArchiver::archivedDataWithRootObject:(a hash table, told why)", Expect::AnswersDefault, [&] {
    try {
      Send<id>(CachedClass<"NSKeyedArchiver">(), "archivedDataWithRootObject:", HashTableOfAText());
      // Without an exception the block above would simply end, and the row would pass with nothing
      // checked.
      ADD_FAILURE() << "not refused";
    } catch (const fw::InvalidArgumentException& refused) {
      EXPECT_NE(refused.Message().find("keyed archiver cannot encode"), std::string::npos) << refused.Message();
    }
  });
  table.Run();
}

// A predicate's evaluation looks at what it reads: the key paths it looks
// up, as a lookup does, and what it compares them with. A count of an
// object that holds itself or nests 100,000 deep, a constant compared with
// one, a key beside one, are answered as the kit answers them; a constant
// or a variable's value that does not end, a key path into what does not,
// two values of one object that do not end compared, and predicates nested
// past 512 levels are refused beside their twins.
TEST_F(FoundationSweepTest, PredicatesLookAtWhatTheyRead) {
  NestedCollections natives;
  // The first holds itself and has two elements, one of them the text "x"; the second has a single
  // element. The counts asked for below come from this.
  id endless = natives.ArrayHoldingItself(), deep = natives.Arrays(100000);
  // Takes the arguments as ids and hands them on as one array. The vector is a parameter and lives
  // until the array has copied its pointers.
  const auto predicate = [](const char* format, std::vector<id> arguments) {
    return Send<id>(CachedClass<"NSPredicate">(), "predicateWithFormat:argumentArray:", format,
                    Send<id>(CachedClass<"NSArray">(), "arrayWithObjects:count:", arguments.data(),
                             uint64_t(arguments.size())));
  };
  const auto keyed = [](std::vector<id> values) {
    id dictionary = Send<id>(CachedClass<"NSMutableDictionary">(), "dictionary");
    // Two names, so at most two values can be given. The first goes under "k" and the second under
    // "l".
    const char* keys[] = {"k", "l"};
    for (size_t index = 0; index < values.size(); ++index)
      Send<void>(dictionary, "setObject:forKey:", values[index], keys[index]);
    return dictionary;
  };
  // The object is SELF in the format. The predicate is made outside of this call, so a refusal
  // while it is made and one while it is evaluated can be told apart.
  const auto evaluated = [](id predicate, id object) { return Send<bool>(predicate, "evaluateWithObject:", object); };
  // Filters an array natively and counts what is left, which says how many of the members the
  // predicate accepted.
  const auto filtered = [](id predicate, std::vector<id> members) {
    id array = Send<id>(CachedClass<"NSArray">(), "arrayWithObjects:count:", members.data(), uint64_t(members.size()));
    return Send<uint64_t>(Send<id>(array, "filteredArrayUsingPredicate:", predicate), "count");
  };
  const std::vector<Sweep::GraphSend> tried = {
      {"NSPredicate::evaluateWithObject:(SELF == the other)",
       [&](id one, id other) { EXPECT_TRUE(evaluated(predicate("SELF == %@", {other}), one)); }},
      {"NSArray::filteredArrayUsingPredicate:(SELF == the other)",
       [&](id one, id other) { EXPECT_EQ(filtered(predicate("SELF == %@", {other}), {one}), 1u); }},
      {"NSPredicate::evaluateWithObject:substitutionVariables:(k == $v, the other as v)",
       [&](id one, id other) {
         // The graph reaches the predicate as the value of the variable v and not as a constant,
         // and has to be looked at there too. The object holds the first graph under "k".
         id bindings = Send<id>(CachedClass<"NSDictionary">(), "dictionaryWithObject:forKey:", other, "v");
         EXPECT_TRUE(
             Send<bool>(predicate("k == $v", {}), "evaluateWithObject:substitutionVariables:", keyed({one}), bindings));
       }},
      {"NSPredicate::evaluateWithObject:(k == l, both the object's)",
       [&](id one, id other) { EXPECT_TRUE(evaluated(predicate("k == l", {}), keyed({one, other}))); },
       1},
      {"NSPredicate::evaluateWithObject:(k.description.@count == 1)",
       [&](id one, id) { EXPECT_TRUE(evaluated(predicate("k.description.@count == 1", {}), keyed({one}))); }, 1},
  };
  Sweep::Table table;
  Sweep::AddRefusedAndAnswered(table, natives, tried);
  table.Row("NSPredicate::evaluateWithObject:(@count > 0, holding itself, 100,000 deep)", Expect::AnswersDefault, [&] {
    // "@count" gives the number of elements without reading them, so both graphs are answered, one
    // without end and one too deep.
    EXPECT_TRUE(evaluated(predicate("@count > 0", {}), endless));
    EXPECT_TRUE(evaluated(predicate("@count > 0", {}), deep));
  });
  table.Row("NSPredicate::evaluateWithObject:(SELF == 'x', ANY SELF == 'x', holding itself)", Expect::AnswersDefault,
            [&] {
              // An array against a text is false at once. With ANY the elements are compared one
              // by one, and the text "x" among them makes it true; the element that is the array
              // itself is no text and ends its comparison just as soon.
              EXPECT_FALSE(evaluated(predicate("SELF == 'x'", {}), endless));
              EXPECT_TRUE(evaluated(predicate("ANY SELF == 'x'", {}), endless));
            });
  table.Row("NSPredicate::evaluateWithObject:(k == 'v', beside one holding itself)", Expect::AnswersDefault, [&] {
    // The array that holds itself lies under "l", which the predicate does not mention, so it is
    // not looked at.
    id object = keyed({Word("v")->Id(), endless});
    EXPECT_TRUE(evaluated(predicate("k == 'v'", {}), object));
  });
  // The array that holds itself counts 2 and the deep one counts 1, so one of the two passes.
  table.Row("NSArray::filteredArrayUsingPredicate:(@count == 1, holding itself, 100,000 deep)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(filtered(predicate("@count == 1", {}), {endless, deep}), 1u); });
  table.Row("NSSet::FilteredSet(@count == 2, holding itself)", Expect::AnswersDefault, [&] {
    // The same question by the wrapper of the set, which has its own member for filtering, and
    // with the other count.
    auto countIsTwo = fw::New<NSPredicate>(predicate("@count == 2", {}), false);
    EXPECT_EQ(NSSet::CreateWithObject(fw::New<NSObject>(endless, false))->FilteredSet(countIsTwo)->Count(), 1u);
  });
  // Compound predicates, every level kept and let go of outermost first
  // (after the row's pool), so that no release recurses through them.
  std::vector<id> levels;
  const auto nested = [&](int count) {
    // The innermost predicate, retained so that it outlives the pool of the row. The list grows
    // from the inside out, and the last entry is the outermost level.
    id inner = levels.emplace_back(Send<id>(predicate("SELF == 'x'", {}), "retain"));
    // Puts one AND with a single part around the previous predicate per round, so the result is
    // true exactly when the innermost is.
    for (int level = 1; level < count; ++level)
      inner = levels.emplace_back(Send<id>(
          Send<id>(CachedClass<"NSCompoundPredicate">(), "andPredicateWithSubpredicates:",
                   Send<id>(CachedClass<"NSArray">(), "arrayWithObject:", inner)),
          "retain"));
    return inner;
  };
  table.Row("NSPredicate::evaluateWithObject:(predicates nested 100,000 deep)", Expect::Raises, [&] {
    // Takes the autoreleased arrays and predicates of 100,000 rounds away at the end of the row.
    // Each predicate still has the reference held in levels, so none is freed here.
    AutoreleasePool pool;
    evaluated(nested(100000), Word("x")->Id());
  });
  for (const int count : {3, 512})
    table.Row("NSPredicate::evaluateWithObject:(predicates nested " + Text(count) + " deep)", Expect::AnswersDefault,
              [&, count] {
                AutoreleasePool pool;
                // The text "x" satisfies the innermost comparison, and each level passes the
                // answer up. 512 is the deepest that is evaluated.
                EXPECT_TRUE(evaluated(nested(count), Word("x")->Id()));
              });
  table.Run();
  // From the last entry to the first: the outermost predicate is freed and lets go of the one
  // inside, which is still held by the list, so it is not freed within that release. The other
  // direction would leave the whole chain to the last release.
  for (auto level = levels.rbegin(); level != levels.rend(); ++level) Send<void>(*level, "release");
}

// Members that keep a caller's graph keep it as it is: every later look at
// it (a description, a comparison, a conversion) goes through the send
// layer, which refuses what reaches itself or nests 100,000 deep as it
// refuses it in any send, and the same calls with what ends answer. A URL
// keeps no value it is handed: one it cannot set is an error, recorded.
TEST_F(FoundationSweepTest, MembersThatKeepAGraph) {
  const auto endlessArray = [] {
    // Holds "x" and itself, and is emptied at the end of the test like the others that form a
    // cycle.
    auto array = NSMutableArray::CreateWithObject(Word("x"));
    array->Append(fw::Ref<NSObject>(array));
    return array;
  };
  // Depth without a cycle, for the twins that are answered: three levels are used below.
  const auto nested = [](int levels) {
    auto deep = NSMutableArray::CreateWithObject(Word("x"));
    for (int level = 1; level < levels; ++level) deep = NSMutableArray::CreateWithObject(deep);
    return deep;
  };
  // Two of them, as one row compares the stored dictionary with another that holds a different
  // array.
  auto endless = endlessArray(), other = endlessArray();
  NestedCollections natives;
  const auto deep = fw::New<NSObject>(natives.Arrays(100000), false);
  // One entry, key first. The rows put a graph into either place, since what is kept may have it
  // as a name or as an abbreviation.
  const auto holding = [](const fw::Ref<NSObject>& key, const fw::Ref<NSObject>& value) {
    auto dictionary = NSMutableDictionary::Create();
    dictionary->SetValue(key->Id(), value->Id());
    return dictionary;
  };
  auto holdingItself = NSMutableDictionary::Create();
  // The key is a proper abbreviation and the value is the dictionary itself, so the cycle starts
  // at the object that is handed over.
  holdingItself->SetValue(Word("LWT")->Id(), holdingItself->Id());
  // The abbreviations set for one call; the system's again after it.
  const auto withAbbreviations = [](const fw::Ref<NSDictionary>& abbreviations, const std::function<void()>& call) {
    // The table of abbreviations belongs to the process. It is set just for the length of the call
    // and reset afterwards.
    NSTimeZone::SetAbbreviationDictionary(abbreviations);
    try {
      call();
    } catch (...) {
      // The rows that expect a refusal leave by this path, so the reset has to be done here as
      // well, before the exception goes on.
      NSTimeZone::SetAbbreviationDictionary(nullptr);
      throw;
    }
    NSTimeZone::SetAbbreviationDictionary(nullptr);
  };
  // Asks for the dictionary again and describes what comes back. The object handed in is not used,
  // so the row sees what the class kept.
  const auto described = [] { NSTimeZone::AbbreviationDictionary()->Description(); };
  Sweep::Table table;
  table.Row("NSTimeZone::SetAbbreviationDictionary(a name holding itself), described", Expect::Raises,
            [&] { withAbbreviations(holding(Word("LWT"), endless), described); });
  table.Row("NSTimeZone::SetAbbreviationDictionary(holding itself), described", Expect::Raises,
            [&] { withAbbreviations(holdingItself, described); });
  table.Row("NSTimeZone::SetAbbreviationDictionary(a name 100,000 deep), described", Expect::Raises,
            [&] { withAbbreviations(holding(Word("LWT"), deep), described); });
  table.Row("NSTimeZone::SetAbbreviationDictionary(a name holding itself), compared with another", Expect::Raises, [&] {
    // Both dictionaries have the key "LWT", and the values are two arrays that hold themselves, so
    // the comparison gets as far as them.
    withAbbreviations(holding(Word("LWT"), endless),
                      [&] { NSTimeZone::AbbreviationDictionary()->IsEqual(holding(Word("LWT"), other)); });
  });
  // Here it is the key that holds itself, and the conversion to framework values has to read the
  // keys too.
  table.Row("NSTimeZone::SetAbbreviationDictionary(an abbreviation holding itself), converted", Expect::Raises, [&] {
    withAbbreviations(holding(endless, Word("Europe/Berlin")),
                      [] { NSTimeZone::AbbreviationDictionary()->VariantValue(); });
  });
  table.Row("NSTimeZone::SetAbbreviationDictionary(a name 3 deep), described, compared and converted",
            Expect::AnswersDefault, [&] {
              // The twin that ends: the same three operations, described, compared and converted,
              // on a name three levels deep. A converted dictionary that lost its key would fail
              // the last check.
              withAbbreviations(holding(Word("LWT"), nested(3)), [&] {
                auto abbreviations = NSTimeZone::AbbreviationDictionary();
                EXPECT_NE(abbreviations->Description().find("LWT"), std::string::npos);
                EXPECT_TRUE(abbreviations->IsEqual(holding(Word("LWT"), nested(3))));
                const auto converted = abbreviations->VariantValue().ObjectValue<fw::Dictionary>();
                ASSERT_NE(converted, nullptr);
                EXPECT_TRUE(converted->HasKey(fw::Variant("LWT")));
              });
            });
  // What is no text names no zone.
  table.Row("NSTimeZone::CreateFromAbbreviation(naming an array holding itself)", Expect::AnswersDefault, [&] {
    // The abbreviation is there, but its value is an array. The lookup gives no zone, and the
    // array is not described or compared on the way.
    withAbbreviations(holding(Word("LWT"), endless),
                      [] { EXPECT_EQ(NSTimeZone::CreateFromAbbreviation("LWT"), nullptr); });
  });
  table.Row("NSTimeZone::CreateFromAbbreviation(naming a zone, beside one holding itself)", Expect::AnswersDefault,
            [&] {
              // The lookup finds the plain entry and gives its zone. The entry beside it, whose
              // value holds itself, is not read.
              auto abbreviations = holding(Word("LWT"), Word("Europe/Berlin"));
              abbreviations->SetValue(Word("LWX")->Id(), endless->Id());
              withAbbreviations(abbreviations,
                                [] { EXPECT_EQ(NSTimeZone::CreateFromAbbreviation("LWT")->Name(), "Europe/Berlin"); });
            });
  // A real file, because the setting that can be made changes its time of modification.
  const std::string file = (std::filesystem::temp_directory_path() / "sweep-kept-values.txt").string();
  std::ofstream(file) << "x";
  // The name of the attribute as the native constant has it, so it is the same key as the one the
  // URL looks for.
  const auto modification = fw::New<NSString>(StringConstant("NSURLContentModificationDateKey"));
  // Reads the time through a new URL at each call, so a value that a URL remembers cannot hide
  // what the file has.
  const auto modified = [&] {
    return Send<double>(NSURL::CreateWithString("file://" + file)
                            ->ResourceValues({modification->StringValue()})
                            ->Value(modification->Id()),
                        "timeIntervalSince1970");
  };
  // A fresh URL each, whose error is this call's.
  const auto cannotBeSet = [&](const fw::Ref<NSDictionary>& values) {
    // The time before the call, compared with the one after it: an attribute that cannot be set
    // must leave the file as it was.
    const double before = modified();
    auto url = NSURL::CreateWithString("file://" + file);
    url->SetResourceValues(values);
    // The next lines read the error, so the helper stops here if there is none.
    ASSERT_NE(url->LastError(), nullptr);
    EXPECT_EQ(url->LastError()->Code(), 3328);
    // The error has to have a text. The value that was refused must not keep it from being
    // described.
    EXPECT_FALSE(url->LastError()->Description().empty());
    EXPECT_EQ(modified(), before);
  };
  table.Row("NSURL::SetResourceValues(a value holding itself)", Expect::AnswersDefault,
            [&] { cannotBeSet(holding(modification, endless)); });
  // The value is a proper date, and the key is the array that holds itself, so there is no
  // attribute to set.
  table.Row("NSURL::SetResourceValues(a key holding itself)", Expect::AnswersDefault,
            [&] { cannotBeSet(holding(endless, NSDate::DateSince1970(1000000000))); });
  table.Row("NSURL::SetResourceValues(holding itself)", Expect::AnswersDefault, [&] { cannotBeSet(holdingItself); });
  table.Row("NSURL::SetResourceValues(a value 100,000 deep)", Expect::AnswersDefault,
            [&] { cannotBeSet(holding(modification, deep)); });
  table.Row("NSURL::SetResourceValues(a date)", Expect::AnswersDefault, [&] {
    auto url = NSURL::CreateWithString("file://" + file);
    // The same helper with a key and a value that fit: no error is recorded, and the file has the
    // new time. This shows that the refusals above are about the values.
    url->SetResourceValues(holding(modification, NSDate::DateSince1970(1000000000)));
    EXPECT_EQ(url->LastError(), nullptr);
    EXPECT_DOUBLE_EQ(modified(), 1000000000);
  });
  table.Run();
  // Removed after the run, as several rows read the file.
  std::filesystem::remove(file);
  // The cycles go, and the collections with them.
  for (const auto& array : {endless, other}) array->RemoveAll();
  holdingItself->RemoveAll();
}

// What these classes have in common is that they belong to the process or the system: the
// defaults, the run loop of the thread and the host. The rows therefore hand in nothing that would
// stay behind, or check that nothing did.
TEST_F(FoundationSweepTest, URLsDefaultsFilesRunLoopsAndHosts) {
  auto url = fw::New<NSURL>(std::string_view("file:///tmp/"));
  auto defaults = NSUserDefaults::StandardUserDefaults();
  auto loop = NSRunLoop::Current();
  // Filled by the calls that report an error. The rows look at it to see that a Nil bookmark is no
  // error but simply gives nothing.
  fw::Ref<CoreFoundation::CFError> error;
  // Set by the constructor and the factory that resolve a bookmark. False at the start, and a Nil
  // bookmark must not turn it to true.
  bool stale = false;
  Sweep::Table table;
  table.Row("NSURL(text, Nil base)", Expect::SendsNilOn,
            [] { EXPECT_EQ(NSURL("file:///tmp/", fw::Ref<NSURL>()).StringValue(), "file:///tmp/"); });
  table.Row("NSURL(Nil item)", Expect::NilObject, [] { NSURL(fw::Ref<fw::FolderItem>()); });
  // Gives a wrapper without a native object; the factory below gives Nil for the same arguments.
  table.Row("NSURL(Nil bookmark)", Expect::SendsNilOn, [&] {
    EXPECT_EQ(NSURL(fw::Ref<NSData>(), 0u, nullptr, stale).Id(), nullptr);
    EXPECT_FALSE(stale);
  });
  table.Row("NSURL::Create(text, Nil)", Expect::SendsNilOn,
            [] { EXPECT_NE(NSURL::Create("file:///tmp/", nullptr), nullptr); });
  table.Row("NSURL::CreateWithFile(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSURL::CreateWithFile(nullptr), nullptr); });
  // No bookmark: no URL, and no error to report.
  table.Row("NSURL::CreateWithBookmark(Nil)", Expect::SendsNilOn, [&] {
    EXPECT_EQ(NSURL::CreateWithBookmark(nullptr, 0u, nullptr, stale, error), nullptr);
    EXPECT_EQ(error, nullptr);
  });
  table.Row("NSURL::BookmarkData(Nil)", Expect::SendsNilOn, [&] {
    EXPECT_EQ(NSURL::BookmarkData(nullptr, error), nullptr);
    EXPECT_EQ(error, nullptr);
  });
  // Neither a bookmark nor a place to write it to: the answer is false and no file is touched.
  table.Row("NSURL::WriteBookmark(Nil, Nil)", Expect::SendsNilOn,
            [&] { EXPECT_FALSE(NSURL::WriteBookmark(nullptr, nullptr, 0u, error)); });
  table.Row("NSURL::ResourceValues(Nil, Nil)", Expect::SendsNilOn,
            [] { EXPECT_EQ(NSURL::ResourceValues(nullptr, nullptr), nullptr); });
  table.Row("NSURL::IsEqual(nil)", Expect::SendsNilOn, [&] { EXPECT_FALSE(url->IsEqual(nullptr)); });
  // Refused, where most members of the URL send a Nil on. The key is an ordinary one, so the
  // missing argument is the one after it.
  table.Row("NSURL::ResourceValue(key, Nil)", Expect::NilObject, [&] { url->ResourceValue("NSURLNameKey", nullptr); });
  // Setting no values changes nothing of the folder.
  table.Row("NSURL::SetResourceValues(Nil)", Expect::SendsNilOn, [&] {
    url->SetResourceValues(nullptr);
    EXPECT_EQ(url->StringValue(), "file:///tmp/");
  });
  // A bookmark relative to nothing is a bookmark all the same.
  table.Row("NSURL::BookmarkData(options, keys, Nil)", Expect::SendsNilOn,
            [&] { EXPECT_TRUE(IsValid(url->BookmarkData(0u, {}, nullptr))); });
  // Setting Nil is how a key is emptied. This row and the four after it all use "SweepKey", and
  // the row on RegisterDefaults then checks that no value is under it.
  table.Row("NSUserDefaults::SetArrayValue(key, Nil)", Expect::AnswersDefault,
            [&] { defaults->SetArrayValue("SweepKey", nullptr); });
  table.Row("NSUserDefaults::SetDataValue(key, Nil)", Expect::AnswersDefault,
            [&] { defaults->SetDataValue("SweepKey", nullptr); });
  table.Row("NSUserDefaults::SetDictionaryValue(key, Nil)", Expect::AnswersDefault,
            [&] { defaults->SetDictionaryValue("SweepKey", nullptr); });
  table.Row("NSUserDefaults::SetObjectValue(key, Nil)", Expect::AnswersDefault,
            [&] { defaults->SetObjectValue("SweepKey", nullptr); });
  table.Row("NSUserDefaults::SetURLValue(key, Nil)", Expect::AnswersDefault,
            [&] { defaults->SetURLValue("SweepKey", nullptr); });
  table.Row("NSUserDefaults::RegisterDefaults(Nil)", Expect::AnswersDefault, [&] {
    defaults->RegisterDefaults(nullptr);
    EXPECT_EQ(defaults->ObjectValue("SweepKey"), nullptr);
  });
  // The handle of the null device takes any write, so the Nil data is all that the row tries.
  table.Row("NSFileHandle::Write(Nil)", Expect::AnswersDefault, [] { NSFileHandle::Null()->Write(nullptr); });
  // A descriptor is a 32-bit number in the system. Cut to that, 2^32+3 would be 3, which can be an
  // open file of the process, so the wrapper has to refuse it.
  table.Row("NSFileHandle(descriptor 2^32+3)", Expect::OutOfBounds, [] { NSFileHandle(kPast32Bits, false); });
  // Without a limit the loop looks at its input once and returns: nothing
  // answers, and what it handled belongs to whoever waits for it.
  table.Row("NSRunLoop::AcceptInput(mode, Nil)", Expect::SendsNilOn,
            [&] { loop->AcceptInput(NSRunLoop::NSDefaultRunLoopMode(), nullptr); });
  // GNUstep refuses to watch no port and to fire no timer.
  table.Row("NSRunLoop::AddPort(Nil)", Expect::SendsNilOn,
            [&] { EXPECT_THROW(loop->AddPort(nullptr, NSRunLoop::NSDefaultRunLoopMode()), NativeException); });
  table.Row("NSRunLoop::AddTimer(Nil)", Expect::SendsNilOn,
            [&] { EXPECT_THROW(loop->AddTimer(nullptr, NSRunLoop::NSDefaultRunLoopMode()), NativeException); });
  // Nothing was asked of no target, and no port is watched: there is nothing
  // these four could take away or add that could be read back.
  table.Row("NSRunLoop::CancelPerformSelector(selector, Nil, Nil)", Expect::SendsNilOn,
            [&] { loop->CancelPerformSelector("description", nullptr, nullptr); });
  table.Row("NSRunLoop::CancelPerformSelectors(Nil)", Expect::SendsNilOn,
            [&] { loop->CancelPerformSelectors(nullptr); });
  // The order is the largest 32-bit number, and the list of modes is empty, so the perform is tied
  // to no mode in which it could run.
  table.Row("NSRunLoop::PerformSelector(selector, Nil, Nil, 2^32-1)", Expect::SendsNilOn,
            [&] { loop->PerformSelector("description", nullptr, nullptr, kLargest32, {}); });
  table.Row("NSRunLoop::RemovePort(Nil)", Expect::SendsNilOn,
            [&] { loop->RemovePort(nullptr, NSRunLoop::NSDefaultRunLoopMode()); });
  // A limit of no date is now: the loop runs once over the sources it has.
  table.Row("NSRunLoop::Run(mode, Nil)", Expect::SendsNilOn,
            [&] { EXPECT_TRUE(loop->Run(NSRunLoop::NSDefaultRunLoopMode(), nullptr)); });
  // The current host sorts after Nil, as a text and a number do.
  table.Row("NSHost::Compare(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NSHost::CurrentHost()->Compare(fw::Ref<NSHost>()), 1); });
  for (int64_t index : {kMinusOne, kPast32Bits}) {
    // Read takes a signed length and checks it, so both values are out of bounds before the system
    // is asked for memory.
    table.Row("NSFileHandle::Read(" + Text(index) + ")", Expect::OutOfBounds,
              [index] { NSFileHandle::Null()->Read(index); });
    // The native offset is unsigned, and the cast turns -1 into 2^64 - 1. The null device cannot
    // be moved to a place or cut to a length, and the native handle raises.
    table.Row("NSFileHandle::SetOffset(" + Text(index) + ")", Expect::Raises,
              [index] { NSFileHandle::Null()->SetOffset(uint64_t(index)); });
    table.Row("NSFileHandle::Truncate(" + Text(index) + ")", Expect::Raises,
              [index] { NSFileHandle::Null()->Truncate(uint64_t(index)); });
  }
  table.Run();
}

// Every member that hands a text, a number, a rectangle or a URL on to
// GNUstep or ICU, with the sweep's odd ones. A text is kept whole: NUL and
// what follows included, bytes that are not UTF-8 as U+FFFD.

// The native string holds the whole text, as one made of it does.
bool HoldsText(id native, const std::string& text) {
  // The test for a missing object comes first: a send to nil would answer false as well, but the
  // member would then look as if it had cut the text. The comparison is made by the native string
  // and covers every character, also past a NUL.
  return native != nullptr && Send<bool>(native, "isEqualToString:", NativeString(text).Get());
}
// What a member reading a native string of the text back answers.
std::string ReadBack(const std::string& text) { return StringFromNative(NativeString(text).Get()); }
// Decides in the rows whether a text may be taken as a name, a scheme or a URL. It looks at the
// whole std::string, for which a NUL is a character like any other.
bool HoldsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

// Each row puts the odd text into one member of the string classes and compares with a native
// string made of the same text. Where the member adds something, "x" before or "y" after, the
// neighbours show that the text went in at the right place and pushed nothing out.
TEST_F(FoundationSweepTest, StringTexts) {
  Sweep::Table table;
  table.Texts("NSString(text)", Expect::AnswersDefault,
              [](const std::string& text) { EXPECT_TRUE(HoldsText(NSString(text).Id(), text)); });
  table.Texts("NSString::CreateWithString(text)", Expect::AnswersDefault,
              [](const std::string& text) { EXPECT_TRUE(HoldsText(NSString::CreateWithString(text)->Id(), text)); });
  // Bytes that are not UTF-8 make no UTF-8 string; every byte is Latin-1.
  table.Texts("NSString(bytes, encoding)", Expect::AnswersDefault, [](const std::string& bytes) {
    // As UTF-8 the bytes make a string exactly when ToValidUTF8 has nothing to replace in them;
    // otherwise there is no object. So the factory must not repair bytes silently when the
    // encoding is named.
    EXPECT_EQ(IsValid(fw::New<NSString>(bytes, NSString::NSStringEncoding::UTF8)), fw::ToValidUTF8(bytes) == bytes);
    // In Latin-1 each byte is one character, so the length is the number of bytes, for the bad
    // ones and the NUL too.
    EXPECT_EQ(NSString(bytes, NSString::NSStringEncoding::ISOLatin1).Length(), int64_t(bytes.size()));
  });
  // The text is found where it is, whole; GNUstep finds the empty text at the start.
  table.Texts("NSString::Instr(text)", Expect::AnswersDefault, [](const std::string& text) {
    // One character stands before the text, so a text that is found starts at 1. At 0 the row
    // could not tell a right answer from a default.
    NSString string("x" + text);
    const uint32_t where = text.empty() ? 0 : 1;
    EXPECT_EQ(string.Instr(text), where);
    EXPECT_EQ(string.Instr(text, 0u), where);
    // The string searched here has no NUL, so a text that holds one cannot be in it. 0xFFFFFFFF is
    // the 32-bit answer for "not found"; finding something would mean that the text was cut at its
    // NUL before the search.
    if (HoldsNul(text)) {
      EXPECT_EQ(NSString("xbefore").Instr(text), 0xFFFFFFFFu);
    }
  });
  table.Texts("NSString::ReplaceAll(target)", Expect::AnswersDefault, [](const std::string& text) {
    NSString string("x" + text + "y");
    // The target is replaced between "x" and "y". The empty target replaces nothing, so the text
    // stays "xy".
    EXPECT_EQ(string.ReplaceAll(text, "-"), ReadBack(text.empty() ? "xy" : "x-y"));
    // The same with options and a range over the whole string, which is a separate overload and
    // must agree.
    EXPECT_EQ(string.ReplaceAll(text, "-", 0u, NSMakeRange(0, string.Length())), ReadBack(text.empty() ? "xy" : "x-y"));
  });
  table.Texts("NSString::ReplaceAll(replacement)", Expect::AnswersDefault, [](const std::string& text) {
    // Now the odd text is what is put in, in place of the "-". The empty one just removes it.
    EXPECT_EQ(NSString("x-y").ReplaceAll("-", text), ReadBack("x" + text + "y"));
    EXPECT_EQ(NSString("x-y").ReplaceAll("-", text, 0u, NSMakeRange(0, 3)), ReadBack("x" + text + "y"));
  });
  // The empty separator separates nothing.
  table.Texts("NSString::Split(separator)", Expect::AnswersDefault, [](const std::string& text) {
    const std::vector<std::string> parts =
        text.empty() ? std::vector<std::string>{"ab"} : std::vector<std::string>{"a", "b"};
    // The odd text stands between "a" and "b" and separates them. For the empty one the string is
    // "ab" and comes back as a single part.
    EXPECT_EQ(NSString("a" + text + "b").Split(text), parts);
  });
  table.Texts("NSString::AppendPathComponent", Expect::AnswersDefault, [](const std::string& text) {
    // A separator is added before the component, but the empty component adds nothing at all, not
    // even the separator.
    EXPECT_EQ(NSString("/tmp").AppendPathComponent(text), ReadBack(text.empty() ? "/tmp" : "/tmp/" + text));
  });
  table.Texts("NSString::AppendPathExtension", Expect::AnswersDefault, [](const std::string& text) {
    // The dot is added for every text, also for the empty one, which gives "/tmp/a.".
    EXPECT_EQ(NSString("/tmp/a").AppendPathExtension(text), ReadBack("/tmp/a." + text));
  });
  table.Texts("NSMutableString(text)", Expect::AnswersDefault,
              [](const std::string& text) { EXPECT_TRUE(HoldsText(NSMutableString(text).Id(), text)); });
  table.Texts("NSMutableString(bytes, encoding)", Expect::AnswersDefault, [](const std::string& bytes) {
    // The mutable class has a constructor of its own for bytes, checked with Latin-1, where no
    // byte can fail.
    EXPECT_EQ(NSMutableString(bytes, NSString::NSStringEncoding::ISOLatin1).Length(), int64_t(bytes.size()));
  });
  table.Texts("NSMutableString::CreateWithString(text)", Expect::AnswersDefault, [](const std::string& text) {
    EXPECT_TRUE(HoldsText(NSMutableString::CreateWithString(text)->Id(), text));
  });
  table.Texts("NSMutableString::Append(text)", Expect::AnswersDefault, [](const std::string& text) {
    NSMutableString string("x");
    string.Append(text);
    EXPECT_TRUE(HoldsText(string.Id(), "x" + text));
  });
  table.Texts("NSMutableString::Insert", Expect::AnswersDefault, [](const std::string& text) {
    NSMutableString string("xy");
    // Place 1 lies between the two letters, so both have to be found around the text afterwards.
    string.Insert(text, 1);
    EXPECT_TRUE(HoldsText(string.Id(), "x" + text + "y"));
  });
  table.Texts("NSMutableString::Replace", Expect::AnswersDefault, [](const std::string& text) {
    NSMutableString string("x-y");
    // The range {1, 1} is the "-" alone.
    string.Replace(NSMakeRange(1, 1), text);
    EXPECT_TRUE(HoldsText(string.Id(), "x" + text + "y"));
  });
  table.Run();
}

// Sets, data and arrays have their own ways of taking a text. A set can be asked for the NUL as a
// character, data counts its bytes, and arrays hand the text back as a native string.
TEST_F(FoundationSweepTest, CharacterSetDataAndCollectionTexts) {
  auto letters = NSCharacterSet::LetterCharacterSet();
  // Made with a length: from the literal "\0" alone a std::string would be empty, and the sets
  // would be asked for no character.
  const std::string nul(1, '\0');
  Sweep::Table table;
  // A set of the text's characters holds the NUL of a text that has one.
  table.Texts("NSCharacterSet::CreateFromString", Expect::AnswersDefault, [&](const std::string& text) {
    // The set must be there before it is asked, also for the empty text, which makes an empty set
    // and not a Nil.
    auto set = NSCharacterSet::CreateFromString(text);
    ASSERT_TRUE(IsValid(set));
    EXPECT_EQ(set->CharacterIsMember(nul), HoldsNul(text));
    // Among the odd texts the one of 2^20 bytes is the one written with "W", so the letter is a
    // member there and nowhere else. This tells a set of the whole text from a set that has
    // everything.
    EXPECT_EQ(set->CharacterIsMember("W"), text.size() == (size_t{1} << 20));
  });
  table.Texts("NSCharacterSet::CharacterIsMember", Expect::AnswersDefault, [&](const std::string& text) {
    // There is no character to look for in an empty text, and the member refuses it. The other odd
    // texts are taken.
    if (text.empty())
      EXPECT_THROW(letters->CharacterIsMember(text), fw::OutOfBoundsException);
    else
      EXPECT_TRUE(letters->CharacterIsMember(text));
  });
  table.Texts("NSMutableCharacterSet::CharacterSetWithCharactersInString", Expect::AnswersDefault,
              [&](const std::string& text) {
                auto set = NSMutableCharacterSet::CharacterSetWithCharactersInString(text);
                EXPECT_EQ(set->CharacterIsMember(nul), HoldsNul(text));
              });
  table.Texts("NSMutableCharacterSet::AddCharacters, RemoveCharacters", Expect::AnswersDefault,
              [&](const std::string& text) {
                // "z" occurs in no row's expectation but its own: it has to survive both the
                // adding and the removing of the odd text.
                auto set = NSMutableCharacterSet::CharacterSetWithCharactersInString("z");
                set->AddCharacters(text);
                EXPECT_EQ(set->CharacterIsMember(nul), HoldsNul(text));
                // After this the NUL is gone, whether it was added or not, so the next check holds
                // for every text.
                set->RemoveCharacters(text);
                EXPECT_FALSE(set->CharacterIsMember(nul));
                EXPECT_TRUE(set->CharacterIsMember("z"));
              });
  // Bytes, every one of them.
  table.Texts("NSData(bytes)", Expect::AnswersDefault,
              [](const std::string& bytes) { EXPECT_EQ(NSData(bytes).Length(), int64_t(bytes.size())); });
  // Compared by length, since data takes any bytes and has nothing to repair or to cut.
  table.Texts("NSData::CreateWithString", Expect::AnswersDefault, [](const std::string& bytes) {
    EXPECT_EQ(NSData::CreateWithString(bytes)->Length(), int64_t(bytes.size()));
  });
  table.Texts("NSArray(texts)", Expect::AnswersDefault, [](const std::string& text) {
    // The text goes in as a C++ string and is compared as the native object that the array holds,
    // so an error on the way back cannot hide one on the way in.
    NSArray array(std::vector<std::string>{text});
    EXPECT_TRUE(HoldsText(array.NSValue(0)->Id(), text));
  });
  table.Texts("NSArray::CreateFromArrayOfStrings", Expect::AnswersDefault, [](const std::string& text) {
    EXPECT_TRUE(HoldsText(NSArray::CreateFromArrayOfStrings({text})->NSValue(0)->Id(), text));
  });
  table.Texts("NSArray::NativeStrings", Expect::AnswersDefault,
              [](const std::string& text) { EXPECT_TRUE(HoldsText(NSArray::NativeStrings({text})[0]->Id(), text)); });
  table.Texts("NSMutableArray(texts)", Expect::AnswersDefault, [](const std::string& text) {
    NSMutableArray array(std::vector<std::string>{text});
    EXPECT_TRUE(HoldsText(array.NSValue(0)->Id(), text));
  });
  table.Texts("NSArray::Join", Expect::AnswersDefault, [](const std::string& separator) {
    // One separator stands between the two elements, and none at the ends.
    EXPECT_EQ(NSArray::CreateFromArrayOfStrings({"a", "b"})->Join(separator), ReadBack("a" + separator + "b"));
  });
  table.Run();
}

// Numbers are written into a native object and read back. The types that need a number of bytes
// are tried with a block of four.
TEST_F(FoundationSweepTest, ValueNumbersAndRects) {
  // The size against which a type is measured: a type that needs more than four bytes must make no
  // value.
  auto four = fw::New<fw::MemoryBlock>(std::string_view("abcd"));
  Sweep::Table table;
  // A NaN is not equal to itself, so comparing the two numbers would fail where the NaN came
  // through correctly. All others must be equal exactly.
  auto same = [](double read, double written) {
    if (std::isnan(written))
      EXPECT_TRUE(std::isnan(read));
    else
      EXPECT_EQ(read, written);
  };
  table.Numbers("NSNumber(double)", Expect::AnswersDefault,
                [&](const double& value) { same(NSNumber(value).DoubleValue(), value); });
  table.Numbers("NSNumber::CreateWithDouble", Expect::AnswersDefault,
                [&](const double& value) { same(NSNumber::CreateWithDouble(value)->DoubleValue(), value); });
  // The conversion from a framework value picks the native number by the value's type; it is read
  // back by a send, past the wrapper.
  table.Numbers("NSObjectFromVariant(double)", Expect::AnswersDefault, [&](const double& value) {
    same(Send<double>(NSObjectFromVariant(fw::Variant(value))->Id(), "doubleValue"), value);
  });
  table.Texts("NSObjectFromVariant(text)", Expect::AnswersDefault, [](const std::string& text) {
    EXPECT_TRUE(HoldsText(NSObjectFromVariant(fw::Variant(text))->Id(), text));
  });
  // The four fields are checked one by one, since a rectangle may have a NaN in one and a number
  // in another.
  table.Rects("NSValue::CreateWithRect", Expect::AnswersDefault, [&](const NSRect& rect) {
    const NSRect read = NSValue::CreateWithRect(rect)->NSRectValue();
    same(read.origin.x, rect.origin.x);
    same(read.origin.y, rect.origin.y);
    same(read.size.width, rect.size.width);
    same(read.size.height, rect.size.height);
  });
  // The rows for points and for sizes use the same rectangles and take the part they need.
  table.Rects("NSValue::CreateWithPoint", Expect::AnswersDefault, [&](const NSRect& rect) {
    const NSPoint read = NSValue::CreateWithPoint(rect.origin)->NSPointValue();
    same(read.x, rect.origin.x);
    same(read.y, rect.origin.y);
  });
  table.Rects("NSValue::CreateWithSize", Expect::AnswersDefault, [&](const NSRect& rect) {
    const NSSize read = NSValue::CreateWithSize(rect.size)->NSSizeValue();
    same(read.width, rect.size.width);
    same(read.height, rect.size.height);
  });
  // A type of a size the four bytes hold makes a value; the odd texts spell
  // none, but for the one whose first type is a byte ("C").
  auto fits = [](const std::string& type) {
    // The size is an optional: a text that spells no type has none. The function is the
    // expectation for four members, and is itself checked in the last row.
    auto size = SizeOfObjCType(type);
    return size && *size <= 4;
  };
  // The constructor gives a wrapper without an object for a type that does not fit; the factory in
  // the next row gives a Nil, which the other kind of check covers.
  table.Texts("NSValue(bytes, type)", Expect::AnswersDefault, [&](const std::string& type) {
    EXPECT_EQ(NSValue(four, type).Id() != nullptr, fits(type));
  });
  table.Texts("NSValue::CreateWithBytes(type)", Expect::AnswersDefault,
              [&](const std::string& type) { EXPECT_EQ(IsValid(NSValue::CreateWithBytes(four, type)), fits(type)); });
  table.Texts("NSNumber(bytes, type)", Expect::AnswersDefault, [&](const std::string& type) {
    EXPECT_EQ(NSNumber(four, type).Id() != nullptr, fits(type));
  });
  table.Texts("NSNumber::CreateWithBytes(type)", Expect::AnswersDefault,
              [&](const std::string& type) { EXPECT_EQ(IsValid(NSNumber::CreateWithBytes(four, type)), fits(type)); });
  table.Texts("SizeOfObjCType", Expect::AnswersDefault, [](const std::string& type) {
    // One byte for the text that begins with "C", although the rest of it is no type: the size is
    // that of the first. No other odd text has a size.
    EXPECT_EQ(SizeOfObjCType(type), type == "Caf\xC3\x28" ? std::optional<int64_t>(1) : std::nullopt);
  });
  table.Run();
}

TEST_F(FoundationSweepTest, DateNumbersAndFormats) {
  // The reference date itself, 0 seconds, so a number of seconds added to it should read back as
  // that number.
  auto reference = NSDate::DateSinceReference(0);
  // Given by name, so that the formatted texts do not depend on the zone of the machine.
  auto utc = NSTimeZone::CreateFromName("UTC");
  auto formatter = fw::New<NSDateFormatter>();
  Sweep::Table table;
  // A date holds any number but NaN, which GNUstep refuses.
  auto dateRow = [&](const std::string& member, std::function<fw::Ref<NSDate>(double)> make, double offset) {
    // Makes one row of numbers for one way to make a date. Both the maker and the offset are
    // copied, as the row runs after this call has returned.
    table.Numbers(member, Expect::AnswersDefault, [make, offset](const double& v) {
      if (std::isnan(v)) {
        // NaN is checked first and leaves the function, because the line after would have to
        // compare with a NaN.
        EXPECT_THROW(make(v), NativeException);
        return;
      }
      auto date = make(v);
      ASSERT_TRUE(IsValid(date));
      // Every date is read back on the same scale, seconds since the reference date. The offset is
      // what lies between that and the scale the maker counts on.
      EXPECT_EQ(date->TimeIntervalSinceReference(), v + offset);
    });
  };
  dateRow("NSDate(seconds, reference)", [&](double v) { return fw::New<NSDate>(v, reference); }, 0);
  dateRow("NSDate::DateSince", [&](double v) { return NSDate::DateSince(v, reference); }, 0);
  // The seconds from the start of 1970 to the reference date are 978307200, so 0 seconds since
  // 1970 read back as -978307200. The others count from the reference date and have an offset of
  // 0.
  dateRow("NSDate::DateSince1970", [](double v) { return NSDate::DateSince1970(v); }, 978307200.0 * -1);
  dateRow("NSDate::DateSinceReference", [](double v) { return NSDate::DateSinceReference(v); }, 0);
  dateRow("NSDate::AddTimeInterval", [&](double v) { return reference->AddTimeInterval(v); }, 0);
  // From now: only where now does not count.
  auto fromNow = [](double v, const fw::Ref<NSDate>& date) {
    // For an infinite number or the largest double the present time, about 10^9 seconds, is lost
    // in the rounding, so the result is the number itself. For the rest the answer depends on the
    // clock and is not checked.
    if (std::isinf(v) || std::fabs(v) == std::numeric_limits<double>::max()) {
      EXPECT_EQ(date->TimeIntervalSinceReference(), v);
    }
  };
  table.Numbers("NSDate(seconds since now)", Expect::AnswersDefault, [&](const double& v) {
    // The braces in the next line are needed: in EXPECT_THROW the statement NSDate(v); would
    // declare a variable v, and no date would be made from the NaN.
    if (std::isnan(v))
      EXPECT_THROW(NSDate{v}, NativeException);
    else
      fromNow(v, fw::New<NSDate>(v));
  });
  // The factory is held to the same rules as the constructor above it.
  table.Numbers("NSDate::DateSinceNow", Expect::AnswersDefault, [&](const double& v) {
    if (std::isnan(v))
      EXPECT_THROW(NSDate::DateSinceNow(v), NativeException);
    else
      fromNow(v, NSDate::DateSinceNow(v));
  });
  // A format without a conversion is its own text. GNUstep grows the text a
  // little at a time, which the address sanitizer's realloc copies whole each
  // time: there a megabyte takes longer than a row may, so the long format
  // here is 64 KB.
  auto formats = Sweep::OddTexts();
  // Index 1 of the odd texts is the long one, replaced here by a shorter text of the same letter.
  // The list is a copy, so the other rows still get the long one.
  formats[1] = {"64 KB", std::string(size_t{64} << 10, 'W')};
  table.Each<std::string>("NSDate::Description(format)", Expect::AnswersDefault, formats,
                          [&](const std::string& format) {
                            // The expected text is first repaired and then read back like a native
                            // string, the two steps the format goes through itself.
                            EXPECT_EQ(reference->Description(format, utc, nullptr), ReadBack(fw::ToValidUTF8(format)));
                          });
  // ICU reads the letters as fields: what it makes of them is its own.
  table.Texts("NSDateFormatter(format)", Expect::AnswersDefault, [&](const std::string& format) {
    // The empty format has no fields, so it gives an empty text; this is the one result that can
    // be foretold.
    NSDateFormatter made(format, false);
    if (format.empty()) {
      EXPECT_EQ(made.StringValue(reference), "");
    }
  });
  table.Texts("NSDateFormatter::SetDateFormat", Expect::AnswersDefault, [&](const std::string& format) {
    // The formatter is shared and keeps the last format it was given. The row on DateValue sets
    // its own before it reads.
    formatter->SetDateFormat(format);
    if (format.empty()) {
      EXPECT_EQ(formatter->StringValue(reference), "");
    }
  });
  table.Texts("NSDateFormatter::LocalizedDateFormat", Expect::AnswersDefault, [&](const std::string& text) {
    if (text.empty()) {
      EXPECT_EQ(NSDateFormatter::LocalizedDateFormat(text, nullptr), "");
    }
  });
  table.Texts("NSDateFormatter::DateValue", Expect::AnswersDefault, [&](const std::string& text) {
    formatter->SetDateFormat("yyyy");
    // With "yyyy" the text has to be a year, and none of the odd ones is. The answer is Nil and
    // not a date made of some part of the text.
    EXPECT_EQ(formatter->DateValue(text), nullptr);
  });
  // ICU has no canonical form for an identifier of a megabyte: it names no locale.
  table.Texts("NSLocale(identifier)", Expect::AnswersDefault, [](const std::string& text) {
    // The empty text and those with a NUL or bad bytes still give a locale; by the size, the one
    // of 2^20 bytes is the exception.
    EXPECT_EQ(NSLocale(text).Id() != nullptr, text.size() != (size_t{1} << 20));
  });
  // An identifier holding a NUL names no locale: no components, no
  // direction, no code, not those of the part before the NUL.
  table.Each<std::string>("NSLocale::Components", Expect::AnswersDefault, OddNames("en_US"),
                          [](const std::string& text) {
                            auto components = NSLocale::Components(text);
                            // Components may be missing or empty for such a name, and both are
                            // accepted. "en_US" cut out of a longer name would give two, a
                            // language and a country.
                            if (HoldsNul(text) || text.size() == (size_t{1} << 20)) {
                              EXPECT_FALSE(IsValid(components) && components->Count() > 0);
                            }
                          });
  table.Each<std::string>("NSLocale::CharacterDirection, LineDirection", Expect::AnswersDefault, OddNames("ar"),
                          [](const std::string& text) {
                            // "ar" is a language with a direction of its own, so an answer other
                            // than 0 for a name that starts with it and goes on after a NUL would
                            // show that the name was cut. For the other names it is enough that
                            // both calls return.
                            if (HoldsNul(text)) {
                              EXPECT_EQ(NSLocale::CharacterDirection(text), 0u);
                              EXPECT_EQ(NSLocale::LineDirection(text), 0u);
                            } else {
                              NSLocale::CharacterDirection(text);
                              NSLocale::LineDirection(text);
                            }
                          });
  table.Each<std::string>("NSLocale::WindowsLocaleCodeFromLocaleID", Expect::AnswersDefault, OddNames("en_US"),
                          [](const std::string& id) { EXPECT_EQ(NSLocale::WindowsLocaleCodeFromLocaleID(id), 0u); });
  table.Texts("NSLocale::DisplayName", Expect::AnswersDefault, [](const std::string& key) {
    // The key is the odd text and the value "de" is a proper one. A key that names no part of a
    // locale gives an empty text.
    EXPECT_EQ(NSLocale("en_US").DisplayName(key, NativeString("de").Get()), "");
  });
  table.Texts("NSLocale::LocaleObject", Expect::AnswersDefault,
              [](const std::string& key) { EXPECT_EQ(NSLocale("en_US").LocaleObject(key), nullptr); });
  // A zone name holding a NUL names no zone, not the one before the NUL.
  table.Each<std::string>("NSTimeZone(name)", Expect::AnswersDefault, OddNames("UTC"),
                          [](const std::string& name) { EXPECT_EQ(NSTimeZone(name).Id(), nullptr); });
  table.Each<std::string>("NSTimeZone::CreateFromName", Expect::AnswersDefault, OddNames("Europe/Zurich"),
                          [](const std::string& name) { EXPECT_EQ(NSTimeZone::CreateFromName(name), nullptr); });
  // Abbreviations are looked up in a table apart from the names, so the odd variants are tried
  // there as well.
  table.Each<std::string>("NSTimeZone::CreateFromAbbreviation", Expect::AnswersDefault, OddNames("UTC"),
                          [](const std::string& abbreviation) {
                            EXPECT_EQ(NSTimeZone::CreateFromAbbreviation(abbreviation), nullptr);
                          });
  table.Run();
}

TEST_F(FoundationSweepTest, URLTexts) {
  // A base with a folder in its path, to which relative texts can be added. folder is the same
  // kind of base with a file scheme.
  auto base = fw::New<NSURL>(std::string_view("http://h/dir/"));
  auto folder = NSURL::CreateWithString("file:///tmp/");
  // Only text without a raw NUL and of valid UTF-8 is a URL, kept as written.
  auto expectURL = [](const std::string& text, const fw::Ref<NSURL>& url) {
    // The second part holds exactly when the repair has nothing to do. A text with bad bytes is
    // therefore no URL, and is not turned into one with U+FFFD in it.
    const bool isURL = !HoldsNul(text) && fw::ToValidUTF8(text) == text;
    EXPECT_EQ(IsValid(url), isURL);
    if (isURL) {
      // The relative string is the text as it was given, without the base, so the check is the
      // same for the members with and without one.
      EXPECT_EQ(url->RelativeString(), text);
    }
  };
  Sweep::Table table;
  // Two lists go through the same four rows: the general odd texts, and those that are odd as
  // URLs.
  for (const auto& texts : {Sweep::OddTexts(), Sweep::OddURLTexts()}) {
    table.Each<std::string>("NSURL(text)", Expect::AnswersDefault, texts,
                            [&](const std::string& text) { expectURL(text, fw::New<NSURL>(std::string_view(text))); });
    table.Each<std::string>("NSURL(text, base)", Expect::AnswersDefault, texts,
                            [&](const std::string& text) { expectURL(text, fw::New<NSURL>(text, base)); });
    table.Each<std::string>("NSURL::Create", Expect::AnswersDefault, texts,
                            [&](const std::string& text) { expectURL(text, NSURL::Create(text, base)); });
    table.Each<std::string>("NSURL::CreateWithString", Expect::AnswersDefault, texts,
                            [&](const std::string& text) { expectURL(text, NSURL::CreateWithString(text)); });
  }
  // A scheme or host holding a NUL makes no URL; a path holds one escaped.
  table.Texts("NSURL(scheme, host, path)", Expect::AnswersDefault, [](const std::string& text) {
    // The path is a proper one in both, so the refusal comes from the scheme in the first and from
    // the host in the second.
    if (HoldsNul(text)) {
      EXPECT_FALSE(IsValid(fw::New<NSURL>(text, "h", "/p")));
      EXPECT_FALSE(IsValid(fw::New<NSURL>("http", text, "/p")));
    }
    auto url = fw::New<NSURL>("http", "h", "/" + text);
    ASSERT_TRUE(IsValid(url));
    // A NUL in the path is written as "%00". Both sides of the comparison are checked by this: a
    // text with a NUL has to show it, and one without must not.
    EXPECT_EQ(HoldsNul(text), url->absoluteString().find("%00") != std::string::npos);
  });
  table.Texts("NSURL::AppendComponent", Expect::AnswersDefault, [&](const std::string& text) {
    // Three URLs are made of each text: added as a file, added as a folder, and added to a base
    // with the file scheme. Each has to keep the NUL in its escaped form.
    for (auto url : {base->AppendComponent(text), base->AppendComponent(text, true), folder->AppendComponent(text)}) {
      ASSERT_TRUE(IsValid(url));
      EXPECT_EQ(HoldsNul(text), url->absoluteString().find("%00") != std::string::npos);
    }
  });
  table.Texts("NSURL::AppendExtension", Expect::AnswersDefault, [&](const std::string& text) {
    // A fresh URL with a name to which an extension can be added. It is the extension that holds
    // the odd text.
    auto url = NSURL::CreateWithString("file:///tmp/a")->AppendExtension(text);
    ASSERT_TRUE(IsValid(url));
    EXPECT_EQ(HoldsNul(text), url->absoluteString().find("%00") != std::string::npos);
  });
  table.Run();
}

// The texts of this test are names of things that belong to the process: keys of the defaults, the
// process name, modes of the loop. Each row puts back what it changed, as the next text starts
// from the same state.
TEST_F(FoundationSweepTest, DefaultsProcessRunLoopHostAndSetTexts) {
  auto defaults = NSUserDefaults::StandardUserDefaults();
  auto loop = NSRunLoop::Current();
  auto set = NSSet::CreateWithObjects({Word("a"), Word("b")});
  const auto& process = NSProcessInfo::ProcessInfo();
  Sweep::Table table;
  // A key is kept whole: each odd key its own value, not another key's.
  // GNUstep stores nothing under the empty key and says so.
  defaults->SetStringValue("before", "kept");
  table.Texts("NSUserDefaults (every key)", Expect::AnswersDefault, [&](const std::string& key) {
    // Ten setters, one for each type the defaults can take, all with the same key. They are run in
    // this order, so after the loop the value is that of the last, the URL.
    const std::vector<std::function<void()>> setters = {
        [&] { defaults->SetStringValue(key, "v"); },
        [&] { defaults->SetBooleanValue(key, true); },
        [&] { defaults->SetIntegerValue(key, 7); },
        [&] { defaults->SetDoubleValue(key, 2.5); },
        [&] { defaults->SetFloatValue(key, 2.5); },
        [&] { defaults->SetArrayValue(key, NSArray::CreateFromArrayOfStrings({"x"})); },
        [&] { defaults->SetDataValue(key, fw::New<NSData>(std::string_view("d"))); },
        [&] { defaults->SetDictionaryValue(key, NSDictionary::CreateFromObject(Word("k")->Id(), Word("v")->Id())); },
        [&] { defaults->SetObjectValue(key, Word("o")); },
        [&] { defaults->SetURLValue(key, NSURL::CreateWithString("http://h/")); }};
    // Under the empty key each of the ten has to raise, and not just the first one. The name set
    // hides the set of the test inside this loop.
    for (const auto& set : setters) {
      if (key.empty())
        EXPECT_THROW(set(), NativeException);
      else
        set();
    }
    const bool stored = !key.empty();
    auto url = defaults->URLValue(key);
    // The URL was stored last, so this is what has to be there, unless the key is empty and
    // nothing was stored.
    EXPECT_EQ(IsValid(url) && url->absoluteString() == "http://h/", stored);
    EXPECT_FALSE(defaults->ObjectIsForcedForKey(key));
    // Replaces the URL with a text that is neither a number nor a truth value nor a collection.
    // The typed getters below then have nothing to convert, and each must give its default: false,
    // 0 or Nil.
    if (stored) defaults->SetStringValue(key, "v");
    EXPECT_EQ(defaults->StringValue(key), stored ? "v" : "");
    EXPECT_EQ(defaults->BooleanValue(key), false);
    EXPECT_EQ(defaults->IntegerValue(key), 0);
    EXPECT_EQ(defaults->DoubleValue(key), 0);
    EXPECT_EQ(defaults->FloatValue(key), 0);
    EXPECT_FALSE(IsValid(defaults->ArrayValue(key)));
    EXPECT_FALSE(IsValid(defaults->DataValue(key)));
    EXPECT_FALSE(IsValid(defaults->DictionaryValue(key)));
    EXPECT_EQ(IsValid(defaults->ObjectValue(key)), stored);
    // Also called for the empty key, where there is nothing to remove, and it must not raise.
    defaults->Remove(key);
    EXPECT_FALSE(IsValid(defaults->ObjectValue(key)));
    // The entry that was made before the table must not have changed. It would if an odd key were
    // cut at its NUL and met this shorter key.
    EXPECT_EQ(defaults->StringValue("before"), "kept");
  });
  table.Texts("NSUserDefaults::SetStringValue(value)", Expect::AnswersDefault, [&](const std::string& value) {
    defaults->SetStringValue("SweepText", value);
    // Read back as the native object, so the text is compared whole and not through another
    // conversion.
    EXPECT_TRUE(HoldsText(defaults->ObjectValue("SweepText")->Id(), value));
    defaults->Remove("SweepText");
  });
  // Single precision holds what it can: the largest doubles are infinite there.
  table.Numbers("NSUserDefaults::SetDoubleValue, SetFloatValue", Expect::AnswersDefault, [&](const double& v) {
    auto expect = [](double read, double written) {
      if (std::isnan(written))
        EXPECT_TRUE(std::isnan(read));
      else
        EXPECT_EQ(read, written);
    };
    defaults->SetDoubleValue("SweepNumber", v);
    expect(defaults->DoubleValue("SweepNumber"), v);
    defaults->SetFloatValue("SweepNumber", v);
    // The expected value goes through float and back. A double past the range of single precision
    // is infinite then, on both sides of the comparison.
    expect(defaults->FloatValue("SweepNumber"), double(float(v)));
    defaults->Remove("SweepNumber");
  });
  // GNUstep keeps its name for the empty one.
  table.Texts("NSProcessInfo::SetProcessName", Expect::AnswersDefault, [&](const std::string& name) {
    const std::string before = process->ProcessName();
    process->SetProcessName(name);
    // Setting the empty name leaves the old one, and the others are read back as a native string
    // gives them.
    EXPECT_EQ(process->ProcessName(), name.empty() ? before : ReadBack(name));
    // The name shows in messages of the kit for the whole process, so it is put back and checked
    // after each text.
    process->SetProcessName(before);
    EXPECT_EQ(process->ProcessName(), before);
  });
  table.Texts("NSProcessInfo::DisableAutomaticTermination, EnableAutomaticTermination", Expect::AnswersDefault,
              [&](const std::string& reason) {
                // The two calls belong together: the process counts them, and one that was not
                // matched would leave automatic termination switched off.
                process->DisableAutomaticTermination(reason);
                process->EnableAutomaticTermination(reason);
              });
  // A mode nothing runs in: the loop returns at once; a timer added in it
  // gives it a limit.
  table.Texts("NSRunLoop (every mode)", Expect::AnswersDefault, [&](const std::string& mode) {
    // The limit is now, so neither call waits. Run answers false and there is no next date, as
    // nothing is registered in this mode yet; the timer comes after these checks.
    loop->AcceptInput(mode, NSDate::DateSinceNow(0));
    EXPECT_FALSE(loop->Run(mode, NSDate::DateSinceNow(0)));
    EXPECT_EQ(loop->LimitDate(mode), nullptr);
    // 1000 seconds away, so the timer does not fire during the test. It is there to give the loop
    // something to wait for.
    id timer = Send<id>(NSClassFromString("NSTimer"), "timerWithTimeInterval:target:selector:userInfo:repeats:", 1000.0,
                        Word("t")->Id(), SelectorNamed("description"), id(nullptr), false);
    loop->AddTimer(fw::New<NSTimer>(timer, false), mode);
    EXPECT_NE(loop->LimitDate(mode), nullptr);
    // An invalid timer is dropped by the loop. Without this it would stay in the mode with its
    // target until it fired.
    Send<void>(timer, "invalidate");
    auto port = fw::New<NSPort>(Send<id>(NSClassFromString("NSPort"), "port"), false);
    loop->AddPort(port, mode);
    // A port that was added has to be found again by the same odd mode, or it would stay in the
    // loop.
    loop->RemovePort(port, mode);
    Send<void>(port->Id(), "invalidate");
  });
  table.Texts("NSRunLoop::PerformSelector(mode), CancelPerformSelector", Expect::AnswersDefault,
              [&](const std::string& mode) {
                auto target = Word("t");
                // Queued and taken back at once. The loop is not run between the two, so the
                // selector is never sent.
                loop->PerformSelector("description", target, nullptr, 0, {mode});
                loop->CancelPerformSelector("description", target, nullptr);
              });
  // A selector the members lack raises their exception (the keys are swept
  // with the sizes GNUstep cannot take). A selector name holding a NUL is the
  // bridge's.
  table.Each<std::string>("NSSet::MakeObjectsPerformSelector", Expect::Raises,
                          {Sweep::OddTexts()[0], Sweep::OddTexts()[1], Sweep::OddTexts()[3]},
                          [&](const std::string& selector) {
                            set->MakeObjectsPerformSelector(selector);
                            set->MakeObjectsPerformSelector(selector, Word("x"));
                          });
  // No host has such a name or address; one holding a NUL is not looked up.
  table.Each<std::string>("NSHost::CreateWithName, GetByName", Expect::AnswersDefault, OddNames("localhost"),
                          [](const std::string& name) {
                            EXPECT_EQ(NSHost::CreateWithName(name), nullptr);
                            EXPECT_EQ(NSHost::GetByName(name), nullptr);
                          });
  table.Each<std::string>("NSHost::CreateWithAddress, GetByAddress", Expect::AnswersDefault, OddNames("127.0.0.1"),
                          [](const std::string& address) {
                            EXPECT_EQ(NSHost::CreateWithAddress(address), nullptr);
                            EXPECT_EQ(NSHost::GetByAddress(address), nullptr);
                          });
  table.Run();
  // This key was needed by every text of the first row, so it goes after the run.
  defaults->Remove("before");
}

// A key is read as the kit will read it, whatever kind of argument hands it
// (a C++ text, a string of the caller's, a wrapper): each lookup by key of
// an array 100,000 deep, and of "self" (or a value set) in an array holding
// itself, is refused by each kind; arrays flat, 3 and 509 deep answer as the
// kit does (the older take... spellings raise the kit's own unknown key for
// an array).
TEST_F(FoundationSweepTest, KeysAreReadWhateverKindOfArgumentHandsThem) {
  // The question here is not the graph but the argument: the check has to find out which key is
  // meant before it can say whether the lookup goes down, and it must read a C++ text, an id and a
  // wrapper alike.
  NestedCollections natives;
  auto endless = EndlessArray();
  id deep = natives.Arrays(100000);
  // Arrays `levels` deep around a mutable dictionary, which takes any key.
  id dictionary = nullptr;
  // Builds the arrays around a new dictionary and leaves the dictionary in the variable outside,
  // so that a row can look there for what was set. Setting a key on the arrays passes it down to
  // it.
  const auto aroundDictionary = [&](int levels) {
    dictionary = Send<id>(CachedClass<"NSMutableDictionary">(), "dictionary");
    id nested = dictionary;
    for (int level = 0; level < levels; ++level)
      nested = Send<id>(CachedClass<"NSMutableArray">(), "arrayWithObject:", nested);
    return nested;
  };
  const auto count = [](id collection) { return Send<uint64_t>(collection, "count"); };
  // One way to look up by key, with the keys that make it walk. For the array that holds itself
  // another key is needed where the value is read: "length" would be asked of its text first,
  // whereas "self" is known to every object.
  struct Lookup {
    const char* selector;
    const char* key;     // of the arrays 100,000 deep and the ordinary ones
    const char* itself;  // of the array holding itself
    bool sets, kitRaises;
  };
  // Six sends: reading and setting, by key and by path, and the two older spellings for setting.
  // The last flag marks those for which the kit raises its own exception on an array.
  const std::vector<Lookup> lookups = {{"valueForKey:", "length", "self", false, false},
                                       {"valueForKeyPath:", "length.intValue", "self.self", false, false},
                                       {"setValue:forKey:", "k", "k", true, false},
                                       {"setValue:forKeyPath:", "k", "k", true, false},
                                       {"takeValue:forKey:", "k", "k", true, true},
                                       {"takeValue:forKeyPath:", "k", "k", true, true}};
  // Sends either form, so that the rows below need not know which one it is. A setter has no
  // answer, hence the nullptr, and gets "v" as its value.
  const auto send = [](const Lookup& lookup, id receiver, const auto& key) -> id {
    if (!lookup.sets) return Send<id>(receiver, lookup.selector, key);
    Send<void>(receiver, lookup.selector, Word("v")->Id(), key);
    return nullptr;
  };
  Sweep::Table table;
  for (const Lookup& lookup : lookups) {
    const std::string name = lookup.selector;
    // The key is handed over as a C++ text, as a native string and as a wrapper, a row for each.
    // The body is generic and compiled once for each of the three types.
    Sweep::AddTextRowsOfEachKind(table, name + "(100,000 deep)", lookup.key, Expect::AnswersDefault,
                                 [&, lookup](const auto& key) {
                                   EXPECT_THROW(send(lookup, deep, key), fw::InvalidArgumentException);
                                 });
    // endless is the receiver and the key is the one named for it. The exception must be the
    // bridge's own refusal, which stands for "not sent".
    Sweep::AddTextRowsOfEachKind(table, name + "(holding itself)", lookup.itself, Expect::AnswersDefault,
                                 [&, lookup](const auto& key) {
                                   EXPECT_THROW(send(lookup, endless->Id(), key), fw::InvalidArgumentException);
                                 });
    // 509 levels of arrays leave room for what the lookup adds above and below them within the
    // bound of 512.
    for (int levels : {1, 3, 509}) {
      const auto answered = [&, lookup, levels](const auto& key) {
        if (lookup.kitRaises) {
          // The exception of the kit and not that of the bridge: the send went through and was
          // answered in the kit's own way.
          EXPECT_THROW(send(lookup, natives.Arrays(levels), key), NativeException);
        } else if (lookup.sets) {
          // The value travels down through all the arrays, and the dictionary at the bottom gets
          // its first entry. The dictionary is the one made by the call in this same line.
          send(lookup, aroundDictionary(levels), key);
          EXPECT_EQ(count(dictionary), 1u);
        } else {
          // One element at the top answers with one value, however deep the rest goes.
          EXPECT_EQ(count(send(lookup, natives.Arrays(levels), key)), 1u);
        }
      };
      Sweep::AddTextRowsOfEachKind(table, name + "(" + std::to_string(levels) + " deep)", lookup.key,
                                   Expect::AnswersDefault, answered);
    }
  }
  table.Run();
  // Breaks the cycle after the rows, which use the array as a receiver.
  endless->RemoveAll();
}

// An argument the kit's header types as a text (NSString *) is refused when
// it is an object that is no text, handed as an id or a wrapper: a graph
// that holds itself or nests 100,000 deep, which GNUstep would put in its
// exception's text or keep as a key and compare the next one with, once and
// twice in a row. The same sends with a text of each kind answer, and what
// they stored reads back; so do two texts in a row. Among them the sends of
// the exemptions for plain values and text keys, handed the graph as the key.
TEST_F(FoundationSweepTest, ObjectsWhereTheKitTakesATextAreRefused) {
  // A parameter that the kit declares as a text can still be handed any object. Each send is tried
  // with graphs in place of the text, which must be refused, and with real texts, which must work
  // as before.
  NestedCollections natives;
  auto endless = EndlessArray(), other = EndlessArray();
  const std::vector<Sweep::GraphPair> graphs = EndlessPairs(natives, endless, other);
  auto defaults = NSUserDefaults::StandardUserDefaults();
  Sweep::Table table;
  // Rows of a send: `call(key)` after `setUp()`, a graph refused as the
  // key; a text of each kind, and two texts in a row, answered and read
  // back by `readBack(keys)`.
  const auto tryTexts = [&](const std::string& send, auto setUp, auto call, auto readBack) {
    // Both graphs of the pair are handed over one after the other to the same receiver: the second
    // call meets whatever the first one left behind, and must be refused just the same.
    Sweep::AddGraphRowsOfEachKind(table, send, graphs, Expect::AnswersDefault,
                                  [setUp, call](const auto& one, const auto& other) {
                                    setUp();
                                    EXPECT_THROW(call(one), fw::InvalidArgumentException);
                                    EXPECT_THROW(call(other), fw::InvalidArgumentException);
                                  });
    // The key has a blank in it and is used nowhere else, so what is read back under it can come
    // only from this row.
    Sweep::AddTextRowsOfEachKind(table, send, "Sweep key", Expect::AnswersDefault,
                                 [setUp, call, readBack](const auto& key) {
                                   setUp();
                                   call(key);
                                   readBack(std::vector<std::string>{"Sweep key"});
                                 });
    // Two different keys with one receiver. An object that kept the first in order to compare the
    // next with it has to get along with texts, and both have to be found.
    table.Row(send + "(two texts in a row)", Expect::AnswersDefault, [setUp, call, readBack] {
      setUp();
      call(std::string("first"));
      call(std::string("second"));
      readBack(std::vector<std::string>{"first", "second"});
    });
  };
  // The current archive, filled in by newArchiver at the start of a row. The calls and the checks
  // refer to these two variables and not to copies, so they see the archive of their own row.
  id data = nullptr, archiver = nullptr;
  const auto newArchiver = [&] {
    data = Send<id>(CachedClass<"NSMutableData">(), "data");
    archiver = Send<id>(Send<id>(NSObject::Allocate("NSKeyedArchiver"), "initForWritingWithMutableData:", data),
                        "autorelease");
  };
  // The archive written, read back: `check(unarchiver, key)` for each key.
  const auto unarchived = [&](auto check) {
    // Finishes the archive once and then looks up each key in it, so a row with two texts reads
    // both from the same bytes.
    return [&, check](const std::vector<std::string>& keys) {
      Send<void>(archiver, "finishEncoding");
      id unarchiver = Send<id>(Send<id>(NSObject::Allocate("NSKeyedUnarchiver"), "initForReadingWithData:", data),
                               "autorelease");
      for (const std::string& key : keys) check(unarchiver, key);
    };
  };
  // The selector and the value are copied, while the archiver is taken at the time of the call,
  // after the row has made a new one.
  const auto encoding = [&](const char* selector, auto value) {
    return [&, selector, value](const auto& key) { Send<void>(archiver, selector, value, key); };
  };
  tryTexts("NSKeyedArchiver::encodeBool:forKey:", newArchiver, encoding("encodeBool:forKey:", true),
           unarchived([](id unarchiver, const std::string& key) {
             EXPECT_TRUE(Send<bool>(unarchiver, "decodeBoolForKey:", key));
           }));
  tryTexts("NSKeyedArchiver::encodeInt:forKey:", newArchiver, encoding("encodeInt:forKey:", int32_t(7)),
           unarchived([](id unarchiver, const std::string& key) {
             EXPECT_EQ(Send<int32_t>(unarchiver, "decodeIntForKey:", key), 7);
           }));
  // 2^40 does not fit into 32 bits, so it also shows that the number was not written as the
  // shorter kind.
  tryTexts("NSKeyedArchiver::encodeInt64:forKey:", newArchiver, encoding("encodeInt64:forKey:", int64_t(1) << 40),
           unarchived([](id unarchiver, const std::string& key) {
             EXPECT_EQ(Send<int64_t>(unarchiver, "decodeInt64ForKey:", key), int64_t(1) << 40);
           }));
  tryTexts("NSKeyedArchiver::encodeDouble:forKey:", newArchiver, encoding("encodeDouble:forKey:", 2.5),
           unarchived([](id unarchiver, const std::string& key) {
             EXPECT_EQ(Send<double>(unarchiver, "decodeDoubleForKey:", key), 2.5);
           }));
  tryTexts(
      "NSKeyedArchiver::encodeBytes:length:forKey:", newArchiver,
      [&](const auto& key) { Send<void>(archiver, "encodeBytes:length:forKey:", "ab", uint64_t(2), key); },
      unarchived([](id unarchiver, const std::string& key) {
        // The length comes back through the pointer, and the bytes belong to the unarchiver. Just
        // the length and the presence of the bytes are checked.
        uint64_t length = 0;
        EXPECT_NE(Send<const void*>(unarchiver, "decodeBytesForKey:returnedLength:", key, &length), nullptr);
        EXPECT_EQ(length, 2u);
      }));
  // A conditional object is archived where it is archived whole too.
  auto value = Word("v");
  // Encodes the value whole under "root" first. Without that a conditional object would be
  // archived as none, and there would be nothing to read back.
  const auto rootArchiver = [&] {
    newArchiver();
    Send<void>(archiver, "encodeObject:forKey:", value, "root");
  };
  // Both selectors take an object and a key, so they share the body. The plain one simply stores
  // the value a second time.
  for (const char* selector : {"encodeObject:forKey:", "encodeConditionalObject:forKey:"})
    tryTexts(
        std::string("NSKeyedArchiver::") + selector, rootArchiver,
        [&, selector](const auto& key) { Send<void>(archiver, selector, value, key); },
        unarchived([](id unarchiver, const std::string& key) {
          EXPECT_EQ(TextOf(Send<id>(unarchiver, "decodeObjectForKey:", key)), "v");
        }));
  // For the sends that need no archive. tryTexts calls it in each row all the same.
  const auto noSetUp = [] {};
  // Checks a key and then removes it, so the standard defaults end each row as they began it.
  const auto stored = [&](auto check) {
    return [&, check](const std::vector<std::string>& keys) {
      for (const std::string& key : keys) {
        check(key);
        defaults->Remove(key);
      }
    };
  };
  tryTexts(
      "NSUserDefaults::setObject:forKey:", noSetUp,
      [&](const auto& key) { Send<void>(defaults->Id(), "setObject:forKey:", Word("v")->Id(), key); },
      stored([&](const std::string& key) { EXPECT_EQ(TextOf(IdOf(defaults->ObjectValue(key))), "v"); }));
  tryTexts(
      "NSUserDefaults::setBool:forKey:", noSetUp,
      [&](const auto& key) { Send<void>(defaults->Id(), "setBool:forKey:", true, key); },
      stored([&](const std::string& key) { EXPECT_TRUE(Send<bool>(defaults->Id(), "boolForKey:", key)); }));
  // Read back with the getter for the same type, by a direct send, as the setter was.
  tryTexts(
      "NSUserDefaults::setInteger:forKey:", noSetUp,
      [&](const auto& key) { Send<void>(defaults->Id(), "setInteger:forKey:", int64_t(9), key); },
      stored([&](const std::string& key) { EXPECT_EQ(Send<int64_t>(defaults->Id(), "integerForKey:", key), 9); }));
  // What the expression and the class table kept of the last text handed.
  std::string kept;
  tryTexts(
      "NSExpression::expressionForKeyPath:", noSetUp,
      [&](const auto& path) {
        // The text is copied out of the expression at once, since the expression is gone with the
        // pool and the row looks at it later.
        kept = TextOf(Send<id>(Send<id>(CachedClass<"NSExpression">(), "expressionForKeyPath:", path), "keyPath"));
      },
      [&](const std::vector<std::string>& paths) { EXPECT_EQ(kept, paths.back()); });
  tryTexts(
      "NSKeyedUnarchiver::setClass:forClassName:", noSetUp,
      [&](const auto& name) {
        // Registers an existing class under the name for the unarchiver class as a whole. The
        // names are the sweep's own, and archives of other tests do not use them.
        Send<void>(CachedClass<"NSKeyedUnarchiver">(), "setClass:forClassName:", CachedClass<"NSString">(), name);
      },
      [&](const std::vector<std::string>& names) {
        for (const std::string& name : names)
          EXPECT_EQ(Send<Class>(CachedClass<"NSKeyedUnarchiver">(), "classForClassName:", name),
                    CachedClass<"NSString">());
      });
  table.Run();
  for (const auto& array : {endless, other}) array->RemoveAll();
}

// Every comparison of a text takes a text, the standard one a shim adds as
// the kit's own: an object that is no text (a number, an array holding
// itself, one 100,000 deep) is refused before the send, and two texts are
// compared. So is the reason another shim takes.
TEST_F(FoundationSweepTest, ComparisonsOfWhatIsNoText) {
  // Three objects that are no text are tried with five comparisons: a number, which is harmless
  // and flat, and the two graphs. The number shows that it is the kind of object that is refused,
  // and not its depth.
  NestedCollections natives;
  // The receiver of all comparisons, copied into the functions below so that it lives as long as
  // they do.
  const auto text = fw::New<NSString>(std::string_view("a"));
  using Comparison = std::function<int(const fw::Ref<NSString>&)>;
  const std::vector<std::pair<std::string, Comparison>> comparisons = {
      {"NSString::Compare", [text](const auto& other) { return text->Compare(other); }},
      {"NSString::CompareCaseInsensitive", [text](const auto& other) { return text->CompareCaseInsensitive(other); }},
      {"NSString::CompareLocalized", [text](const auto& other) { return text->CompareLocalized(other); }},
      {"NSString::CompareLocalizedCaseInsensitive",
       [text](const auto& other) { return text->CompareLocalizedCaseInsensitive(other); }},
      {"NSString::CompareLocalizedStandard",
       [text](const auto& other) { return text->CompareLocalizedStandard(other); }}};
  // The objects are given as ids. They are put into the wrapper of a text inside the row, which is
  // how such an object can reach a member that takes a text.
  const std::vector<std::pair<std::string, id>> strangers = {
      {"a number", Send<id>(CachedClass<"NSNumber">(), "numberWithInt:", 7)},
      {"holding itself", natives.ArrayHoldingItself()},
      {"100,000 deep", natives.Arrays(100000)}};
  Sweep::Table table;
  // Fifteen refusals and five answers: each member is tried with the three objects and once with
  // two texts.
  for (const auto& [member, compare] : comparisons) {
    for (const auto& [label, stranger] : strangers)
      table.Row(member + "(" + label + ")", Expect::Raises,
                [compare, stranger] { compare(fw::New<NSString>(stranger, false)); });
    // "a" comes before "b" in every one of the orders, and equals itself. Both are new objects, so
    // the 0 comes from comparing the characters.
    table.Row(member + "(two texts)", Expect::AnswersDefault, [compare] {
      EXPECT_EQ(compare(fw::New<NSString>(std::string_view("b"))), -1);
      EXPECT_EQ(compare(fw::New<NSString>(std::string_view("a"))), 0);
    });
  }
  // Sent directly and not by the wrapper, as the row is about the argument of the native method.
  id processInfo = Send<id>(CachedClass<"NSProcessInfo">(), "processInfo");
  table.Row("NSProcessInfo::disableAutomaticTermination:(holding itself)", Expect::Raises,
            [&] { Send<void>(processInfo, "disableAutomaticTermination:", natives.ArrayHoldingItself()); });
  // The same send with a text goes through.
  table.Row("NSProcessInfo::disableAutomaticTermination:(a reason)", Expect::AnswersDefault,
            [&] { Send<void>(processInfo, "disableAutomaticTermination:", "Sweep"); });
  table.Run();
}

// Sends that take a collection and keep, compare, describe or encode its
// members, found by the kit's argument types, handed two graphs (as ids and
// as wrappers) in the collection, and each in a call of its own, one after
// the other: those that hold themselves or nest 100,000 deep are refused,
// and flat, 3-deep and 511-deep ones (the collection the send takes adds
// the 512th level) answer as the kit does. What goes to a server (a
// distributed notification) is tried with texts, which it keeps for others.
TEST_F(FoundationSweepTest, SendsThatTakeACollectionLookAtItsMembers) {
  // The graphs are put into a collection that is made for the send. The send is then tried with
  // both in one collection, and with each in a collection and call of its own, since some
  // receivers keep the first and compare it with the second.
  NestedCollections natives;
  auto endless = EndlessArray(), other = EndlessArray();
  const std::vector<Sweep::GraphPair> odd = EndlessPairs(natives, endless, other);
  // One level less than the bound, as the array or the dictionary around them is a level too: 511
  // and 1 make 512.
  const std::vector<Sweep::GraphPair> ordinary = {{"flat", natives.Arrays(1), natives.Arrays(1)},
                                                  {"3 deep", natives.Arrays(3), natives.Arrays(3)},
                                                  {"511 deep", natives.Arrays(511), natives.Arrays(511)}};
  const auto count = [](id collection) { return Send<uint64_t>(collection, "count"); };
  // For classes that are made with a plain init, such as a task. The object is left to the pool.
  const auto made = [](const char* cls) {
    return Send<id>(Send<id>(NSObject::Allocate(cls), "init"), "autorelease");
  };
  Sweep::Table table;
  // The functions given to this take any number of arguments, because they are called with two
  // graphs and also with one.
  const auto tryPairs = [&](const std::string& send, auto call) {
    Sweep::AddRowsOfPairsAndTurns(table, send, odd, ordinary, call);
  };
  tryPairs("NSObject::setKeys:triggerChangeNotificationsForDependentKey:", [&](const auto&... keys) {
    // The keys would be kept by the class for good, so what they are matters beyond this row; the
    // dependent key is a name of the sweep's own.
    Send<void>(CachedClass<"NSObject">(), "setKeys:triggerChangeNotificationsForDependentKey:", ArrayOf(keys...),
               "sweepDependent");
  });
  tryPairs("NSFileHandle::readInBackgroundAndNotifyForModes:", [&](const auto&... modes) {
    // The null device has nothing to read, and a new handle is made in every call, so no reading
    // from an earlier one is still under way.
    id handle = Send<id>(CachedClass<"NSFileHandle">(), "fileHandleWithNullDevice");
    Send<void>(handle, "readInBackgroundAndNotifyForModes:", ArrayOf(modes...));
  });
  tryPairs("NSRunLoop::performSelector:target:argument:order:modes:", [&](const auto&... modes) {
    id loop = Send<id>(CachedClass<"NSRunLoop">(), "currentRunLoop");
    auto target = Word("t");
    // The argument is nil and the modes are what is tried. The cast gives it the type of an
    // object.
    Send<void>(loop, "performSelector:target:argument:order:modes:", SelectorNamed("description"), target,
               static_cast<id>(nullptr), uint64_t(0), ArrayOf(modes...));
    // Takes the perform out again when the send was answered; when it was refused, this line is
    // not reached and nothing was queued.
    Send<void>(loop, "cancelPerformSelectorsWithTarget:", target);
  });
  tryPairs("NSTask::setArguments:", [&](const auto&... arguments) {
    // The task is set up and never started, so the arguments are merely kept. As many must come
    // back as were handed in, one or two.
    id task = made("NSTask");
    Send<void>(task, "setArguments:", ArrayOf(arguments...));
    EXPECT_EQ(count(Send<id>(task, "arguments")), sizeof...(arguments));
  });
  tryPairs("NSTask::setEnvironment:", [&](const auto& one, const auto&... rest) {
    id task = made("NSTask");
    // The first graph goes in when the dictionary is made, and the other, if there is one, under a
    // second name. The count is therefore 1 plus the number of the rest.
    id environment = Send<id>(CachedClass<"NSMutableDictionary">(), "dictionaryWithObject:forKey:", one, "ONE");
    (Send<void>(environment, "setObject:forKey:", rest, "OTHER"), ...);
    Send<void>(task, "setEnvironment:", environment);
    EXPECT_EQ(count(Send<id>(task, "environment")), 1 + sizeof...(rest));
  });
  tryPairs("GSXMLRPC::buildMethodCall:params:", [&](const auto&... parameters) {
    // The address is not contacted, as only the text of the call is built. That has to describe
    // the parameters, which is why they have to be looked at.
    id rpc = Send<id>(Send<id>(NSObject::Allocate("GSXMLRPC"), "initWithURL:", "http://localhost/"), "autorelease");
    EXPECT_NE(Send<id>(rpc, "buildMethodCall:params:", "sweep", ArrayOf(parameters...)), nullptr);
  });
  // A distributed notification's information goes to the server and on to
  // every process that observes its name: tried with texts.
  table.Row("NSDistributedNotificationCenter::postNotificationName:object:userInfo:(information of graphs)",
            Expect::AnswersDefault, [&] {
              // The refusal has to come in the bridge, before the information leaves the process.
              // The pairs are tried in one row, each with a dictionary that has both graphs as
              // values.
              id center = Send<id>(CachedClass<"NSDistributedNotificationCenter">(), "defaultCenter");
              for (const Sweep::GraphPair& pair : odd)
                EXPECT_THROW(Send<void>(center, "postNotificationName:object:userInfo:", "LorewrightSweep", "sweep",
                                        DictionaryOf(pair.one, pair.other)),
                             fw::InvalidArgumentException);
            });
  table.Row("NSDistributedNotificationCenter::postNotificationName:object:userInfo:(information of texts)",
            Expect::AnswersDefault, [&] {
              // The same notification with two texts is sent and must not raise.
              id center = Send<id>(CachedClass<"NSDistributedNotificationCenter">(), "defaultCenter");
              Send<void>(center, "postNotificationName:object:userInfo:", "LorewrightSweep", "sweep",
                         DictionaryOf(Word("a")->Id(), Word("b")->Id()));
            });
  table.Run();
  for (const auto& array : {endless, other}) array->RemoveAll();
}

// The reasons of the exemptions found by the kit's argument types, tried:
// a send that keeps, copies or reads by index what it is handed, or reads
// each member as the value it must be, or takes a graph for a key of any
// kind, is handed two that hold themselves and two 100,000 deep (as ids and
// as wrappers) and answers as the kit answers any object: the kit's own
// exception where a member is of another kind.
TEST_F(FoundationSweepTest, SendsExemptByTheirArgumentTypesAnswerWhatReachesItself) {
  // These sends take a collection as well, but do nothing with its members that would go down into
  // them. So the graphs that were refused in the test before are answered here, and the counts
  // show that they arrived.
  NestedCollections natives;
  auto endless = EndlessArray(), other = EndlessArray();
  const std::vector<Sweep::GraphPair> graphs = EndlessPairs(natives, endless, other);
  const auto count = [](id collection) { return Send<uint64_t>(collection, "count"); };
  Sweep::Table table;
  Sweep::AddGraphRowsOfEachKind(table, "NSArray::arrayByAddingObjectsFromArray:", graphs, Expect::AnswersDefault,
                                [&](const auto& one, const auto& other) {
                                  // One text and the two graphs make three. They are copied into
                                  // the new array as they are.
                                  EXPECT_EQ(count(Send<id>(ArrayOf(Word("x")), "arrayByAddingObjectsFromArray:",
                                                           ArrayOf(one, other))),
                                            3u);
                                });
  Sweep::AddGraphRowsOfEachKind(
      table, "NSError::errorWithDomain:code:userInfo:", graphs, Expect::AnswersDefault,
      [&](const auto& one, const auto& other) {
        // The error keeps the dictionary, and both entries are in it when it is asked for.
        // Describing that error would be another matter, and is not done here.
        id error = Send<id>(CachedClass<"NSError">(), "errorWithDomain:code:userInfo:", "Sweep", int64_t(1),
                            DictionaryOf(one, other));
        EXPECT_EQ(count(Send<id>(error, "userInfo")), 2u);
      });
  Sweep::AddGraphRowsOfEachKind(table, "NSMutableDictionary::takeValuesFromDictionary:", graphs,
                                Expect::AnswersDefault, [&](const auto& one, const auto& other) {
                                  id taker = Send<id>(CachedClass<"NSMutableDictionary">(), "dictionary");
                                  // Each entry of the dictionary is set on the receiver by its
                                  // key, so an empty one has both afterwards.
                                  Send<void>(taker, "takeValuesFromDictionary:", DictionaryOf(one, other));
                                  EXPECT_EQ(count(taker), 2u);
                                });
  Sweep::AddGraphRowsOfEachKind(table, "NSString::pathWithComponents:", graphs, Expect::AnswersDefault,
                                [&](const auto& one, const auto& other) {
                                  // The kit wants texts as parts of a path. The first part is one,
                                  // so it is a graph that makes the kit raise, with an exception
                                  // of its own and not the refusal of the bridge.
                                  EXPECT_THROW(Send<id>(CachedClass<"NSString">(), "pathWithComponents:",
                                                        ArrayOf(Word("a"), one, other)),
                                               NativeException);
                                });
  // A dictionary of one key compares it with none.
  Sweep::AddGraphRowsOfEachKind(table, "NSDictionary::dictionaryWithObject:forKey:(a graph as the key)", graphs,
                                Expect::AnswersDefault, [&](const auto& one, const auto&) {
                                  // The graph is the key here. With a single key there is nothing
                                  // to compare it with, and it is copied and kept.
                                  EXPECT_EQ(count(Send<id>(CachedClass<"NSDictionary">(),
                                                           "dictionaryWithObject:forKey:", Word("v"), one)),
                                            1u);
                                });
  table.Run();
  for (const auto& array : {endless, other}) array->RemoveAll();
}

// A lookup in a holder that is no collection (a notification, an exception,
// an error, a value, a predicate, an attributed string) follows what the
// key reaches there, as GNUstep's own lookup does: a key it has no accessor
// for is answered with its description (GNUstep raises its unknown key,
// naming it), so that lookup and a predicate reading it are refused where
// the holder holds a graph that holds itself or nests 100,000 deep, and
// raise the kit's own unknown key with the twins (flat, 3 deep, 512 deep
// with the holder's levels). A key reaching what the holder holds (its
// information, its object, its value) looks on in that, and a key reaching
// a text is answered, whatever the holder holds.
TEST_F(FoundationSweepTest, LookupsInHoldersFollowWhatTheKeyReaches) {
  NestedCollections natives;
  // A dictionary with the graph under "g", for holders that keep further information in this form.
  // It is one of the two levels that such a holder adds.
  const auto information = [](id graph) {
    return Send<id>(CachedClass<"NSDictionary">(), "dictionaryWithObject:forKey:", graph, "g");
  };
  // One kind of holder, with all that the rows need to know about it: how it is made around a
  // graph, how many levels it adds, how the graph is reached from it, and a text it can give
  // without touching the graph.
  struct Holder {
    std::string label;
    std::function<id(id)> make;
    int levels;           // those the holder adds above the graph
    std::string toGraph;  // the key path from the holder to the graph
    std::string named;    // a key path to a text the holder answers whatever it holds ("" for none), and the text
    std::string name;
  };
  // Six holders. For those with an information dictionary the holder and the dictionary add two
  // levels; a notification's object and a value's object lie just one level down. levels has to
  // match make, as the deepest ordinary graph is chosen by it.
  const std::vector<Holder> holders = {
      {"a notification's information",
       [&](id graph) {
         return Send<id>(CachedClass<"NSNotification">(), "notificationWithName:object:userInfo:", "n",
                         static_cast<id>(nullptr), information(graph));
       },
       2, "userInfo.g", "name", "n"},
      {"a notification's object",
       [&](id graph) {
         return Send<id>(CachedClass<"NSNotification">(), "notificationWithName:object:userInfo:", "n", graph,
                         static_cast<id>(nullptr));
       },
       1, "object", "name", "n"},
      {"an exception's information",
       [&](id graph) {
         return Send<id>(CachedClass<"NSException">(), "exceptionWithName:reason:userInfo:", "n", "r",
                         information(graph));
       },
       2, "userInfo.g", "reason", "r"},
      {"an error's information",
       [&](id graph) {
         return Send<id>(CachedClass<"NSError">(), "errorWithDomain:code:userInfo:", "d", int64_t(1),
                         information(graph));
       },
       2, "userInfo.g", "domain", "d"},
      {"a value of an object",
       [&](id graph) { return Send<id>(CachedClass<"NSValue">(), "valueWithNonretainedObject:", graph); }, 1,
       "nonretainedObjectValue", "", ""},
      // The left side is the object evaluated, whose description is its own.
      {"a predicate's constant",
       [&](id graph) {
         return Send<id>(CachedClass<"NSPredicate">(), "predicateWithFormat:argumentArray:", "SELF == %@",
                         Send<id>(CachedClass<"NSArray">(), "arrayWithObject:", graph));
       },
       2, "rightExpression.constantValue", "leftExpression.description", "SELF"},
  };
  // Expects the lookup to fail in the kit's own way. The name of the exception is checked, because
  // a refusal by the bridge or another native exception would have a different meaning.
  const auto unknownKey = [](const std::function<void()>& lookup) {
    try {
      lookup();
      // Placed after the lookup, so it is reached only if that returned.
      ADD_FAILURE() << "the kit answered a key the holder has no accessor for";
    } catch (const NativeException& raised) {
      EXPECT_EQ(raised.Name(), "NSUnknownKeyException");
    }
  };
  // A predicate that reads the same unknown key. The number it is compared with does not matter,
  // as the lookup of the key fails before.
  const auto evaluated = [](id object) {
    id predicate = Send<id>(CachedClass<"NSPredicate">(), "predicateWithFormat:argumentArray:", "sweepNoKey == 1",
                            Send<id>(CachedClass<"NSArray">(), "array"));
    return Send<bool>(predicate, "evaluateWithObject:", object);
  };
  // Sends that have the kit describe the holder: a key it has no accessor for.
  const std::vector<std::pair<std::string, std::function<void(id)>>> describing = {
      {"valueForKey:", [](id holder) { Send<id>(holder, "valueForKey:", "sweepNoKey"); }},
      {"valueForKeyPath:(@count)", [](id holder) { Send<id>(holder, "valueForKeyPath:", "@count"); }},
      {"NSPredicate::evaluateWithObject:", [&](id holder) { evaluated(holder); }},
  };
  // The choice between the two endings of one lookup: refused by the bridge if the holder holds a
  // graph without end, and otherwise sent on to the kit, which describes the holder and raises.
  const auto described = [&](id holder, bool endless, const std::function<void(id)>& lookup) {
    if (endless) {
      EXPECT_THROW(lookup(holder), fw::InvalidArgumentException);
    } else {
      unknownKey([&] { lookup(holder); });
    }
  };
  Sweep::Table table;
  for (const Holder& holder : holders) {
    // Called twice for each holder, with the endless graphs and with the ordinary ones. The rows
    // are the same, and the flag changes just what the lookups of an unknown key should do.
    const auto add = [&](const std::vector<Sweep::GraphPair>& graphs, bool endless) {
      for (const Sweep::GraphPair& graph : graphs) {
        const std::string of = "(" + holder.label + ", " + graph.label + ")";
        for (const auto& [send, lookup] : describing)
          table.Row(send + of, Expect::AnswersDefault,
                    [&, holder, graph, endless, lookup] { described(holder.make(graph.one), endless, lookup); });
        table.Row("valueForKeyPath:(" + holder.toGraph + ", and its @count)" + of, Expect::AnswersDefault,
                  [holder, graph] {
                    id made = holder.make(graph.one);
                    // The path ends at the graph, which is handed out unread, so this has to work
                    // for the endless ones too, and give the very same object.
                    EXPECT_EQ(Send<id>(made, "valueForKeyPath:", holder.toGraph), graph.one);
                    // One step further, to the number of elements. It looks at the graph, but not
                    // into it.
                    EXPECT_EQ(Send<uint64_t>(Send<id>(made, "valueForKeyPath:", holder.toGraph + ".@count"),
                                             "unsignedLongLongValue"),
                              Send<uint64_t>(graph.one, "count"));
                  });
        // A predicate's constant or a notification has a text to ask for; a value of an object has
        // none, which the empty path says.
        if (!holder.named.empty())
          table.Row("valueForKeyPath:(" + holder.named + ")" + of, Expect::AnswersDefault, [holder, graph] {
            EXPECT_EQ(StringFromNative(Send<id>(holder.make(graph.one), "valueForKeyPath:", holder.named)),
                      holder.name);
          });
      }
    };
    // First the graphs that have no end, for which the flag is true.
    add(Sweep::EndlessGraphs(natives), true);
    // Then those that end, with the deepest one cut back by the levels that this holder adds.
    add(Sweep::OrdinaryGraphs(natives, holder.levels), false);
  }
  // An attributed string is made with attributes that end (GNUstep compares
  // equal attribute dictionaries of every text); its array holds itself
  // afterwards.
  id growing = Send<id>(CachedClass<"NSMutableArray">(), "arrayWithObject:", "x");
  // The attributes are a dictionary that holds growing itself and not a copy, so what is added to
  // growing later is found in the text as well.
  id text = Send<id>(Send<id>(Send<id>(CachedClass<"NSAttributedString">(), "alloc"), "initWithString:attributes:",
                              "ab", information(growing)),
                     "autorelease");
  for (const auto& [send, lookup] : describing)
    table.Row(send + "(an attributed string's attributes, flat)", Expect::AnswersDefault,
              [&, lookup] { described(text, Send<uint64_t>(growing, "count") > 1, lookup); });
  table.Row("valueForKey:(string, of an attributed string)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(StringFromNative(Send<id>(text, "valueForKey:", "string")), "ab"); });
  // Has to run before the next line, since its rows expect attributes that end.
  table.Run();
  // Now the array holds itself, and the text reaches a cycle through its attributes, without
  // having been touched.
  Send<void>(growing, "addObject:", growing);
  // A second table is needed because the rows of the first expect the state before the change.
  Sweep::Table holdingItself;
  for (const auto& [send, lookup] : describing)
    holdingItself.Row(send + "(an attributed string's attributes, holding itself)", Expect::AnswersDefault,
                      [&, lookup] { described(text, true, lookup); });
  // The characters of the text are answered as before: this key does not reach the attributes.
  holdingItself.Row("valueForKey:(string, of an attributed string holding itself)", Expect::AnswersDefault,
                    [&] { EXPECT_EQ(StringFromNative(Send<id>(text, "valueForKey:", "string")), "ab"); });
  holdingItself.Run();
  // Breaks the cycle, so that the text and the array can be freed with the pool.
  Send<void>(growing, "removeAllObjects");
}

// A variadic send's objects past its declared arguments are looked at as
// the method uses them: a format describes what "%@" takes (a text's, an
// exception's; a predicate keeps its constants, which its evaluation looks
// at), and the kit's sets compare them. Two graphs that hold themselves, or
// two 100,000 deep, as ids and as wrappers, are refused; the twins (flat, 3
// and 512 deep) answer as the kit does.
TEST_F(FoundationSweepTest, VariadicSendsLookAtTheirObjects) {
  // The objects come after the declared arguments, where the method's signature says nothing about
  // them. What they are for has to be read from the format or known of the method.
  NestedCollections natives;
  // The text "x" lies innermost in the graphs, so finding it in the result shows that the objects
  // were described to the bottom.
  const auto describes = [](id text) { EXPECT_NE(StringFromNative(text).find('x'), std::string::npos); };
  const auto count = [](id collection) { return Send<uint64_t>(collection, "count"); };
  // Adds a send twice: with the endless graphs it must be refused by the bridge, and with the
  // ordinary ones its own checks must hold. The same call is used for both, so the two cannot
  // drift apart.
  const auto rows = [&](Sweep::Table& table, const std::string& send, auto call) {
    Sweep::AddGraphRowsOfEachKind(table, send, Sweep::EndlessGraphs(natives), Expect::AnswersDefault,
                                  [call](const auto& one, const auto& other) {
                                    EXPECT_THROW(call(one, other), fw::InvalidArgumentException);
                                  });
    Sweep::AddGraphRowsOfEachKind(table, send, Sweep::OrdinaryGraphs(natives, 0), Expect::AnswersDefault, call);
  };
  Sweep::Table table;
  // Two objects with one "%@" each. Both have to be looked at, as refusing by the first alone
  // would miss a graph in the second place.
  rows(table, "NSString::stringWithFormat:", [&](const auto& one, const auto& other) {
    describes(SendVariadic<id>(CachedClass<"NSString">(), "stringWithFormat:", "%@ and %@", one, other));
  });
  rows(table, "NSString::initWithFormat:", [&](const auto& one, const auto& other) {
    // The object comes from alloc, so what the init method returns is owned and is given to the
    // pool before its text is read.
    id made = SendVariadic<id>(Send<id>(CachedClass<"NSString">(), "alloc"), "initWithFormat:", "%@ and %@", one,
                               other);
    describes(Send<id>(made, "autorelease"));
  });
  rows(table, "NSMutableString::appendFormat:", [&](const auto& one, const auto& other) {
    // A new string for every call, since the method adds to its receiver.
    id text = Send<id>(CachedClass<"NSMutableString">(), "string");
    SendVariadic<void>(text, "appendFormat:", "%@ and %@", one, other);
    describes(text);
  });
  rows(table, "NSPredicate::predicateWithFormat:", [&](const auto& one, const auto& other) {
    id predicate =
        SendVariadic<id>(CachedClass<"NSPredicate">(), "predicateWithFormat:", "SELF == %@ OR SELF == %@", one, other);
    // True by its first part, as one is compared with itself or its equal. For the endless graphs
    // the refusal may come here, at the evaluation, and not when the predicate is made.
    EXPECT_TRUE(Send<bool>(predicate, "evaluateWithObject:", one));
  });
  rows(table, "NSException::raise:format:", [&](const auto& one, const auto& other) {
    try {
      // The format becomes the reason of the exception, so its objects are described before it is
      // raised.
      SendVariadic<void>(CachedClass<"NSException">(), "raise:format:", "SweepRaised", "%@ and %@", one, other);
      ADD_FAILURE() << "nothing raised";
    } catch (const NativeException& raised) {
      // The kit's exception with the name given here has arrived, so the format was worked out and
      // the raise took place.
      EXPECT_EQ(raised.Name(), "SweepRaised");
    }
  });
  rows(table, "NSSet::setWithObjects:", [&](const auto& one, const auto& other) {
    // The list ends with a nil, which has to be an object argument and so is cast. The two graphs
    // are equal and the set keeps one.
    EXPECT_EQ(count(SendVariadic<id>(CachedClass<"NSSet">(), "setWithObjects:", one, other, static_cast<id>(nullptr))),
              1u);
  });
  table.Run();
}

// Objects past the declared arguments handed as pointer types (a
// CFArrayRef, a const void *) are read as declared arguments are: where the
// method describes or compares them (a format's "%@", a predicate's "%K", a
// dictionary's keys, a set), two that hold themselves or two 100,000 deep
// are refused before the send (GNUstep's descent would end the process:
// each runs in a process of its own), and the ordinary twins answer as the
// kit does.
TEST_F(FoundationSweepTest, VariadicObjectsHandedAsPointersAreLookedAt) {
  // The same objects as in the test before, but under pointer types of C. The types do not say
  // that there is an object behind them, so the bridge has to learn it from the method.
  NestedCollections natives;
  const auto count = [](id collection) { return Send<uint64_t>(collection, "count"); };
  const std::vector<std::pair<std::string, std::function<void(const void*, const void*)>>> sends = {
      {"NSString::stringWithFormat:(\"%@ and %@\")",
       [](const void* one, const void* other) {
         // Both placeholders describe, and "x" is the text at the bottom of the graphs.
         EXPECT_NE(TextOf(SendVariadic<id>(CachedClass<"NSString">(), "stringWithFormat:", "%@ and %@", one, other))
                       .find('x'),
                   std::string::npos);
       }},
      {"NSPredicate::predicateWithFormat:(\"%K == 1 OR %K == 2\")",
       [](const void* one, const void* other) {
         // "%K" takes the name of a key, for which a text is expected. An array is none, so even
         // the ordinary graphs end with an exception here, though with the kit's own.
         try {
           SendVariadic<id>(CachedClass<"NSPredicate">(), "predicateWithFormat:", "%K == 1 OR %K == 2", one, other);
           ADD_FAILURE() << "a key path that is no text was taken";
         } catch (const NativeException&) {
           // GNUstep's own refusal, which describes it
         }
       }},
      {"NSDictionary::dictionaryWithObjectsAndKeys:(the two as keys)",
       [&](const void* one, const void* other) {
         // Values and keys alternate, the value first. The two keys are equal, so one entry is
         // left.
         EXPECT_EQ(count(SendVariadic<id>(CachedClass<"NSDictionary">(), "dictionaryWithObjectsAndKeys:", "v", one, "w",
                                          other, static_cast<id>(nullptr))),
                   1u);
       }},
      {"NSSet::setWithObjects:",
       [&](const void* one, const void* other) {
         // The text "v" and the two equal graphs make a set of two.
         EXPECT_EQ(count(SendVariadic<id>(CachedClass<"NSSet">(), "setWithObjects:", "v", one, other,
                                          static_cast<id>(nullptr))),
                   2u);
       }},
  };
  // The pointer types a caller hands an object as.
  const std::vector<std::pair<std::string, std::function<void(const std::function<void(const void*, const void*)>&,
                                                                id, id)>>>
      kinds = {{"CFArrayRefs",
                [](const auto& send, id one, id other) {
                  // A CFArrayRef and an NSArray can stand for each other, so the cast changes the
                  // type and not the object.
                  send(reinterpret_cast<CFArrayRef>(one), reinterpret_cast<CFArrayRef>(other));
                }},
               {"const void pointers", [](const auto& send, id one, id other) { send(one, other); }}};
  // Gives the exit code of the child: 0 if the send was refused and 1 if it was answered. A
  // process that ended in the descent gives neither.
  const auto refused = [](const auto& send, const auto& kind, id one, id other) {
    try {
      kind(send, one, other);
    } catch (const fw::InvalidArgumentException&) {
      return 0;
    }
    return 1;
  };
  Sweep::Table table;
  // Every send is tried with each kind of pointer, and each of these with the endless pairs and
  // the ordinary ones.
  for (const auto& [send, call] : sends)
    for (const auto& [kind, handed] : kinds) {
      // These are run here and now, each in a child, and not as rows of the table. If a check were
      // missing, the child alone would end.
      for (const Sweep::GraphPair& pair : Sweep::EndlessGraphs(natives))
        EXPECT_EXIT(std::exit(refused(call, handed, pair.one, pair.other)), ::testing::ExitedWithCode(0), "")
            << send << "(" << pair.label << ", " << kind << ")";
      // The ordinary pairs cannot end the process and go into the table as usual. The lists of
      // sends and kinds outlive the run, as the rows refer to them.
      for (const Sweep::GraphPair& pair : Sweep::OrdinaryGraphs(natives, 0))
        table.Row(send + "(" + pair.label + ", " + kind + ")", Expect::AnswersDefault,
                  [&call, &handed, pair] { handed(call, pair.one, pair.other); });
    }
  table.Run();
}

// What a variadic method does not describe or compare is not looked at: a
// list keeps its objects (an array's, a dictionary's values), a format
// passes over what takes no "%@" ("%p"), and a predicate keeps its "%@"
// constants (its evaluation looks at them, and refuses those that do not
// end). Two graphs that hold themselves, or two 100,000 deep, are answered
// there as the kit answers them; a format's "%@" taking them by position
// ("%2$@") is refused.
TEST_F(FoundationSweepTest, VariadicObjectsAreLookedAtAsTheMethodUsesThem) {
  // The counterpart of the two tests before: the same endless graphs in places where nothing reads
  // them. A check that refused by the mere presence of such an object would fail here.
  NestedCollections natives;
  const auto count = [](id collection) { return Send<uint64_t>(collection, "count"); };
  Sweep::Table table;
  // Adds a send for which the endless graphs must be answered; the checks in its body are
  // therefore carried out for them.
  const auto answered = [&](const std::string& send, auto call) {
    Sweep::AddGraphRowsOfEachKind(table, send, Sweep::EndlessGraphs(natives), Expect::AnswersDefault, call);
  };
  answered("NSArray::arrayWithObjects:", [&](const auto& one, const auto& other) {
    // A text and two graphs: an array keeps them in order and compares none, so all three are
    // there.
    EXPECT_EQ(count(SendVariadic<id>(CachedClass<"NSArray">(), "arrayWithObjects:", "v", one, other,
                                     static_cast<id>(nullptr))),
              3u);
  });
  answered("NSArray::initWithObjects:", [&](const auto& one, const auto& other) {
    // The same list handed to an init method. The object is owned by the caller then, and goes to
    // the pool.
    id made = SendVariadic<id>(NSObject::Allocate("NSArray"), "initWithObjects:", "v", one, other,
                               static_cast<id>(nullptr));
    EXPECT_EQ(count(Send<id>(made, "autorelease")), 3u);
  });
  answered("NSDictionary::dictionaryWithObjectsAndKeys:(the two as values)", [&](const auto& one, const auto& other) {
    // The graphs are the values and the keys are the texts "k" and "l". Only keys are compared,
    // and these two differ, so there are two entries.
    EXPECT_EQ(count(SendVariadic<id>(CachedClass<"NSDictionary">(), "dictionaryWithObjectsAndKeys:", one, "k", other,
                                     "l", static_cast<id>(nullptr))),
              2u);
  });
  answered("NSString::stringWithFormat:(\"%p and %p\")", [](const auto& one, const auto& other) {
    // "%p" writes an address. The text differs from run to run, so it is only asked not to be
    // empty.
    EXPECT_NE(TextOf(SendVariadic<id>(CachedClass<"NSString">(), "stringWithFormat:", "%p and %p", one, other)), "");
  });
  answered("NSPredicate::predicateWithFormat:(\"SELF IN %@ OR SELF IN %@\")", [](const auto& one, const auto& other) {
    // Making the predicate has to work, as it keeps the two objects without reading them. The next
    // check then shows that the evaluation looks at them and is refused.
    id predicate =
        SendVariadic<id>(CachedClass<"NSPredicate">(), "predicateWithFormat:", "SELF IN %@ OR SELF IN %@", one, other);
    EXPECT_THROW(Send<bool>(predicate, "evaluateWithObject:", "x"), fw::InvalidArgumentException);
  });
  // The placeholders name their arguments by number: the second is described and the first gives
  // its address. Matching them to the arguments in the order of the format would take the wrong
  // one for the object to be described.
  Sweep::AddGraphRowsOfEachKind(table, "NSString::stringWithFormat:(\"%2$@ and %1$p\")", Sweep::EndlessGraphs(natives),
                                Expect::AnswersDefault, [](const auto& one, const auto& other) {
                                  EXPECT_THROW(SendVariadic<id>(CachedClass<"NSString">(), "stringWithFormat:",
                                                                "%2$@ and %1$p", one, other),
                                               fw::InvalidArgumentException);
                                });
  table.Run();
}

// GNUstep's property-list readers take bytes starting with 0 or 1 for its
// serialized form, which they read recursing once per level and trusting
// its counts: such bytes nested 100,000 deep, or whose count passes their
// end, are refused before they are read; 3 and 512 deep are read as the kit
// reads them, and so is its compact form, whose texts met again are
// references.
TEST_F(FoundationSweepTest, SerializedBytesAreReadOnlyWithinTheBound) {
  // Copies the bytes with their length, as the serialized form has zeros in it and cannot be
  // passed as a text with an end mark.
  const auto bytes = [](const std::string& serialized) {
    return Send<id>(CachedClass<"NSData">(), "dataWithBytes:length:", static_cast<const void*>(serialized.data()),
                    uint64_t(serialized.size()));
  };
  // Two methods of the same class read these bytes, the older one with other arguments. Both are
  // tried with all the cases below.
  const std::vector<std::pair<std::string, std::function<id(id)>>> readers = {
      {"NSPropertyListSerialization::propertyListWithData:options:format:error:",
       [](id data) {
         return Send<id>(CachedClass<"NSPropertyListSerialization">(), "propertyListWithData:options:format:error:",
                         data, uint64_t(0), static_cast<uint64_t*>(nullptr), static_cast<id*>(nullptr));
       }},
      {"NSPropertyListSerialization::propertyListFromData:mutabilityOption:format:errorDescription:",
       [](id data) {
         return Send<id>(CachedClass<"NSPropertyListSerialization">(),
                         "propertyListFromData:mutabilityOption:format:errorDescription:", data, uint64_t(0),
                         static_cast<uint64_t*>(nullptr), static_cast<id*>(nullptr));
       }},
  };
  // One text occurs three times, twice at the top and once a level down, so that the compact form
  // has something to refer back to.
  id twice = ArrayOf(Word("same"), Word("same"), ArrayOf(Word("same")));
  id compact = Send<id>(CachedClass<"NSMutableData">(), "data");
  // Written by the kit's own serializer with the compact flag, so the reader is tried with real
  // output and not with bytes put together here.
  Send<void>(NSClassFromString("NSSerializer"), "serializePropertyList:intoData:compact:", twice, compact, true);
  Sweep::Table table;
  for (const auto& [reader, read] : readers) {
    table.Row(reader + "(100,000 deep)", Expect::AnswersDefault,
              [&] { EXPECT_THROW(read(bytes(SerializedArrays(100000))), fw::InvalidArgumentException); });
    // The first 12 bytes of three nested arrays: the form is right at its start, but what its
    // counts promise is no longer there.
    table.Row(reader + "(a count past the end)", Expect::AnswersDefault,
              [&] { EXPECT_THROW(read(bytes(SerializedArrays(3).substr(0, 12))), fw::InvalidArgumentException); });
    // The depth is measured on what was read. 512 is the bound and must still be read whole.
    for (const int levels : {3, 512})
      table.Row(reader + "(" + std::to_string(levels) + " deep)", Expect::AnswersDefault,
                [&, levels] { EXPECT_EQ(LevelsOf(read(bytes(SerializedArrays(levels)))), levels); });
    table.Row(reader + "(the compact form)", Expect::AnswersDefault, [&] {
      // Makes sure that the bytes are in the compact form at all: it starts with 1. Otherwise the
      // comparison below would pass without having tried it.
      ASSERT_EQ(static_cast<const unsigned char*>(Send<const void*>(compact, "bytes"))[0], 1);
      // Equal to the original array, so the references were resolved to the right text in all
      // three places.
      EXPECT_TRUE(Send<bool>(read(compact), "isEqual:", twice));
    });
  }
  table.Run();
}

} // namespace
} // namespace Cocoa
