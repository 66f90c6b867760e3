// Every Foundation wrapper member that takes an object, called with Nil, and
// every one that takes an index, count, length or range, called with -1 and
// with a value past 32 bits, on real native objects. Parameters declared 32
// bits wide are swept with their largest value.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bridge/NativeException.h"
#include "bridge/testing/MemberSweep.h"
#include "bridge/testing/PooledTest.h"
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
#include "foundation/NSRunLoop.h"
#include "foundation/NSSet.h"
#include "foundation/NSString.h"
#include "foundation/NSTimeZone.h"
#include "foundation/NSURL.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/NSValue.h"
#include "foundation/ObjectFactory.h"
#include "foundation/tests/NotFound.h"
#include "corefoundation/CFArray.h"
#include "corefoundation/CFError.h"
#include "framework/Date.h"
#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "framework/MemoryBlock.h"

namespace Cocoa {
namespace {

class FoundationSweepTest : public PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    RegisterFoundationWrappers();
  }
};

constexpr uint32_t kLargest32 = 0xFFFFFFFFu;
using Nil = std::nullptr_t;

fw::Ref<NSObject> Word(const char* text) { return fw::New<NSString>(std::string_view(text)); }
std::string Text(int64_t value) { return std::to_string(value); }
std::string Text(const NSRange& range) { return "{" + Text(range.location) + ", " + Text(range.length) + "}"; }

// The ranges every range parameter is swept with: each swept index as the
// location and as the length.
std::vector<NSRange> SweptRanges() {
  std::vector<NSRange> ranges;
  for (int64_t index : kSweptIndexes) {
    ranges.push_back({index, 1});
    ranges.push_back({0, index});
  }
  return ranges;
}

bool HasNegativeField(const NSRange& range) { return range.location < 0 || range.length < 0; }

// A range passed on to the native object: a negative field is refused before
// anything is sent, a range past the end is the native object's to refuse.
SweepRow NativeRangeRow(const std::string& member, const NSRange& range, std::function<void()> call) {
  const std::string name = member + "(" + Text(range) + ")";
  if (HasNegativeField(range)) return Raises<fw::OutOfBoundsException>(name, std::move(call));
  return Raises<NativeException>(name, std::move(call));
}

TEST_F(FoundationSweepTest, Arrays) {
  auto array = NSArray::CreateFromArrayOfStrings({"a", "b"});
  auto mutableArray = fw::New<NSMutableArray>(std::vector<std::string>{"a", "b"});
  std::vector<SweepRow> rows = {
      Raises<fw::NilObjectException>("NSArray(Nil CFArray)", [] { NSArray(fw::Ref<CoreFoundation::CFArray>()); }),
      Raises<fw::NilObjectException>("NSArray(Nil file)", [] { NSArray(fw::Ref<fw::FolderItem>()); }),
      Raises<fw::NilObjectException>("NSArray(Nil array)", [] { NSArray(fw::Ref<NSArray>()); }),
      Raises<fw::NilObjectException>("NSArray(Nil array, copy)", [] { NSArray(fw::Ref<NSArray>(), true); }),
      Raises<fw::NilObjectException>("NSArray(Nil URL)", [] { NSArray(fw::Ref<NSURL>()); }),
      Raises<fw::NilObjectException>("NSArray(Nil element)", [] { NSArray(std::vector<fw::Ref<NSObject>>{Word("a"), nullptr}); }),
      SendsNil("NSArray::CreateWithArray(Nil)", [] { EXPECT_EQ(NSArray::CreateWithArray(nullptr)->Count(), 0u); }),
      Answers("NSArray::CreateWithFile(Nil)", [] { EXPECT_EQ(NSArray::CreateWithFile(nullptr), nullptr); }),
      Answers("NSArray::CreateWithObject(Nil)", [] { EXPECT_EQ(NSArray::CreateWithObject(nullptr), nullptr); }),
      Answers("NSArray::CreateWithURL(Nil)", [] { EXPECT_EQ(NSArray::CreateWithURL(nullptr), nullptr); }),
      Raises<fw::NilObjectException>("NSArray::CreateFromNSArray(Nil, indexes)",
                                     [] { NSArray::CreateFromNSArray(nullptr, NSIndexSet::Create()); }),
      Raises<fw::NilObjectException>("NSArray::CreateFromNSArray(array, Nil)",
                                     [&] { NSArray::CreateFromNSArray(array, nullptr); }),
      Raises<NativeException>("NSArray::CreateFromNSArray(array, index 2^32+3)", [&] {
        auto far = NSMutableIndexSet::Create();
        far->Add(kPast32Bits);
        NSArray::CreateFromNSArray(array, far);
      }),
      Raises<fw::NilObjectException>("NSArray::ContainsObject(Nil)", [&] { array->ContainsObject(nullptr); }),
      Answers("NSArray::IndexOf(Nil)", [&] { EXPECT_EQ(array->IndexOf(nullptr), NSArray::NotFound); }),
      Answers("NSArray::IndexOf(Nil, range)", [&] { EXPECT_EQ(array->IndexOf(nullptr, NSMakeRange(0, 1)), NSArray::NotFound); }),
      Answers("NSArray::IndexOfObjectIdentical(Nil)",
              [&] { EXPECT_EQ(array->IndexOfObjectIdentical(nullptr), NSArray::NotFound); }),
      Answers("NSArray::IndexOfObjectIdentical(Nil, range)",
              [&] { EXPECT_EQ(array->IndexOfObjectIdentical(nullptr, NSMakeRange(0, 1)), NSArray::NotFound); }),
      Answers("NSArray::IsEqual(Nil)", [&] { EXPECT_FALSE(array->IsEqual(nullptr)); }),
      Raises<fw::NilObjectException>("NSArray::ArrayByAddingObject(Nil)", [&] { array->ArrayByAddingObject(nullptr); }),
      SendsNil("NSArray::ArrayByAddingObjectsFromArray(Nil)",
               [&] { EXPECT_EQ(array->ArrayByAddingObjectsFromArray(nullptr)->Count(), 2u); }),
      Raises<NativeException>("NSArray::Values(index 2^32-1)", [&] { array->Values(std::vector<uint32_t>{kLargest32}); }),
      Answers("NSArray::Write(Nil file)", [&] { EXPECT_FALSE(array->Write(fw::Ref<fw::FolderItem>(), true)); }),
      Answers("NSArray::Write(Nil URL)", [&] { EXPECT_FALSE(array->Write(fw::Ref<NSURL>(), true)); }),
      Raises<fw::NilObjectException>("NSArray::ElementId(Nil)", [] { NSArray::ElementId(nullptr); }),
      Answers("NSMutableArray(capacity 2^32-1)", [] {
        NSMutableArray grown(kLargest32);
        grown.Append(Word("x"));
        EXPECT_EQ(grown.Count(), 1u);
      }),
      Answers("NSMutableArray::CreateWithCapacity(2^32-1)",
              [] { EXPECT_EQ(NSMutableArray::CreateWithCapacity(kLargest32)->Count(), 0u); }),
      Answers("NSMutableArray(Nil file)", [] { EXPECT_EQ(NSMutableArray(fw::Ref<fw::FolderItem>()).Id(), nullptr); }),
      SendsNil("NSMutableArray(Nil array)", [] { EXPECT_EQ(NSMutableArray(fw::Ref<NSArray>()).Count(), 0u); }),
      SendsNil("NSMutableArray::Append(Nil array)", [&] { mutableArray->Append(fw::Ref<NSArray>()); }),
      Raises<fw::NilObjectException>("NSMutableArray::Append(Nil object)",
                                     [&] { mutableArray->Append(fw::Ref<NSObject>()); }),
      Raises<fw::NilObjectException>("NSMutableArray::Insert(Nil, 0)", [&] { mutableArray->Insert(fw::Ref<NSObject>(), 0u); }),
      Raises<NativeException>("NSMutableArray::Insert(object, 2^32-1)", [&] { mutableArray->Insert(Word("c"), kLargest32); }),
      SendsNil("NSMutableArray::Insert(Nil array, Nil indexes)",
               [&] { mutableArray->Insert(fw::Ref<NSArray>(), fw::Ref<NSIndexSet>()); }),
      SendsNil("NSMutableArray::Remove(Nil array)", [&] { mutableArray->Remove(fw::Ref<NSArray>()); }),
      SendsNil("NSMutableArray::Remove(Nil indexes)", [&] { mutableArray->Remove(fw::Ref<NSIndexSet>()); }),
      SendsNil("NSMutableArray::Remove(Nil object)", [&] { mutableArray->Remove(fw::Ref<NSObject>()); }),
      SendsNil("NSMutableArray::Remove(Nil object, range)",
               [&] { mutableArray->Remove(fw::Ref<NSObject>(), NSMakeRange(0, 1)); }),
      Raises<NativeException>("NSMutableArray::Remove(2^32-1)", [&] { mutableArray->Remove(kLargest32); }),
      SendsNil("NSMutableArray::RemoveIdentical(Nil)", [&] { mutableArray->RemoveIdentical(nullptr); }),
      SendsNil("NSMutableArray::RemoveIdentical(Nil, range)",
               [&] { mutableArray->RemoveIdentical(nullptr, NSMakeRange(0, 1)); }),
      SendsNil("NSMutableArray::Replace(range, Nil)",
               [&] { mutableArray->Replace(NSMakeRange(0, 0), fw::Ref<NSArray>()); }),
      SendsNil("NSMutableArray::Replace(Nil contents)", [&] {
        auto scratch = NSMutableArray::CreateWithArray(NSArray::CreateFromArrayOfStrings({"x"}));
        scratch->Replace(fw::Ref<NSArray>());
        EXPECT_EQ(scratch->Count(), 0u);
      }),
      SendsNil("NSMutableArray::Replace(Nil indexes, Nil objects)",
               [&] { mutableArray->Replace(fw::Ref<NSIndexSet>(), fw::Ref<NSArray>()); }),
      Raises<fw::NilObjectException>("NSMutableArray::Replace(0, Nil)", [&] { mutableArray->Replace(0u, fw::Ref<NSObject>()); }),
      Raises<NativeException>("NSMutableArray::Replace(2^32-1, object)",
                              [&] { mutableArray->Replace(kLargest32, Word("c")); }),
  };
  for (int64_t index : kSweptIndexes) {
    rows.push_back(Raises<fw::OutOfBoundsException>("NSArray::Value(" + Text(index) + ")", [&, index] { array->Value(index); }));
    rows.push_back(Raises<fw::OutOfBoundsException>("NSArray::NSValue(" + Text(index) + ")", [&, index] { array->NSValue(index); }));
  }
  for (NSRange range : SweptRanges()) {
    const std::string r = "(" + Text(range) + ")";
    rows.push_back(Raises<fw::OutOfBoundsException>("NSArray::ValuesArray" + r, [&, range] { array->ValuesArray(range); }));
    rows.push_back(Raises<fw::OutOfBoundsException>("NSArray::Values" + r, [&, range] { array->Values(range); }));
    rows.push_back(NativeRangeRow("NSArray::Subarray", range, [&, range] { array->Subarray(range); }));
    rows.push_back(NativeRangeRow("NSArray::IndexOf(object, range)", range, [&, range] { array->IndexOf(Word("a"), range); }));
    rows.push_back(NativeRangeRow("NSArray::IndexOfObjectIdentical(object, range)", range,
                                  [&, range] { array->IndexOfObjectIdentical(Word("a"), range); }));
    rows.push_back(NativeRangeRow("NSMutableArray::Remove", range, [&, range] { mutableArray->Remove(range); }));
    rows.push_back(Raises<fw::OutOfBoundsException>("NSMutableArray::Remove(object" + r + ")",
                                                    [&, range] { mutableArray->Remove(Word("a"), range); }));
    rows.push_back(Raises<fw::OutOfBoundsException>("NSMutableArray::RemoveIdentical(object" + r + ")", [&, range] {
      mutableArray->RemoveIdentical(mutableArray->NSValue(0), range);
    }));
    rows.push_back(NativeRangeRow("NSMutableArray::Replace", range,
                                  [&, range] { mutableArray->Replace(range, NSArray::CreateFromArrayOfStrings({"c"})); }));
    rows.push_back(NativeRangeRow("NSMutableArray::Replace(range, source, range)", range, [&, range] {
      mutableArray->Replace(NSMakeRange(0, 1), NSArray::CreateFromArrayOfStrings({"c"}), range);
    }));
  }
  RunSweep(rows);
  EXPECT_EQ(array->StringValues(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(mutableArray->StringValues(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(FoundationSweepTest, DictionariesAndSets) {
  auto dictionary = NSMutableDictionary::CreateWithObject(Word("k")->Id(), Word("v")->Id());
  auto set = NSSet::CreateWithObjects({Word("a"), Word("b")});
  auto dictionaryCount = [&] { EXPECT_EQ(dictionary->Count(), 1); };
  std::vector<SweepRow> rows = {
      Raises<fw::NilObjectException>("NSDictionary(Nil keys, objects)",
                                     [] { NSDictionary(fw::Ref<NSArray>(), NSArray::CreateFromArrayOfStrings({"v"})); }),
      Raises<fw::NilObjectException>("NSDictionary(keys, Nil objects)",
                                     [] { NSDictionary(NSArray::CreateFromArrayOfStrings({"k"}), fw::Ref<NSArray>()); }),
      Raises<fw::NilObjectException>("NSDictionary(Nil dictionary)", [] { NSDictionary(fw::Ref<NSDictionary>()); }),
      Raises<fw::NilObjectException>("NSDictionary(Nil path)", [] { NSDictionary(fw::Ref<NSString>()); }),
      Raises<fw::NilObjectException>("NSDictionary(Nil URL)", [] { NSDictionary(fw::Ref<NSURL>()); }),
      Answers("NSDictionary::CreateFromDictionary(Nil)",
              [] { EXPECT_EQ(NSDictionary::CreateFromDictionary(fw::Ref<NSDictionary>()), nullptr); }),
      Answers("NSDictionary::CreateFromDictionary(Nil Dictionary)",
              [] { EXPECT_EQ(NSDictionary::CreateFromDictionary(fw::Ref<fw::Dictionary>()), nullptr); }),
      Answers("NSDictionary::CreateFromFile(Nil)", [] { EXPECT_EQ(NSDictionary::CreateFromFile(nullptr), nullptr); }),
      Raises<fw::NilObjectException>("NSDictionary::CreateFromObject(nil, value)",
                                     [] { NSDictionary::CreateFromObject(nullptr, Word("v")->Id()); }),
      Raises<fw::NilObjectException>("NSDictionary::CreateFromObject(key, nil)",
                                     [] { NSDictionary::CreateFromObject(Word("k")->Id(), nullptr); }),
      Answers("NSDictionary::CreateFromURL(Nil)", [] { EXPECT_EQ(NSDictionary::CreateFromURL(nullptr), nullptr); }),
      Raises<fw::NilObjectException>("NSDictionary::AllKeys(Nil)", [&] { dictionary->AllKeys(nullptr); }),
      Raises<fw::NilObjectException>("NSDictionary::Value(nil)", [&] { dictionary->Value(nullptr); }),
      Raises<fw::NilObjectException>("NSDictionary::HasKey(Nil)", [&] { dictionary->HasKey(nullptr); }),
      Raises<fw::NilObjectException>("NSDictionary::NSStringValue(Nil)", [&] { dictionary->NSStringValue(nullptr); }),
      Raises<fw::NilObjectException>("NSDictionary::NSURLValue(Nil)", [&] { dictionary->NSURLValue(nullptr); }),
      Answers("NSDictionary::IsEqual(Nil)", [&] { EXPECT_FALSE(dictionary->IsEqual(nullptr)); }),
      Raises<fw::NilObjectException>("NSDictionary::WriteToFile(Nil)", [&] { dictionary->WriteToFile(nullptr, true); }),
      Answers("NSDictionary::WriteToURL(Nil)", [&] { EXPECT_FALSE(dictionary->WriteToURL(nullptr, true)); }),
      Raises<fw::NilObjectException>("NSMutableDictionary(Nil keys, objects)",
                                     [] { NSMutableDictionary(fw::Ref<NSArray>(), NSArray::CreateFromArrayOfStrings({"v"})); }),
      Raises<fw::NilObjectException>("NSMutableDictionary(Nil dictionary)", [] { NSMutableDictionary(fw::Ref<NSDictionary>()); }),
      Raises<fw::NilObjectException>("NSMutableDictionary(Nil dictionary, copy)",
                                     [] { NSMutableDictionary(fw::Ref<NSDictionary>(), true); }),
      Raises<fw::NilObjectException>("NSMutableDictionary(Nil path)", [] { NSMutableDictionary(fw::Ref<NSString>()); }),
      Raises<fw::NilObjectException>("NSMutableDictionary(Nil URL)", [] { NSMutableDictionary(fw::Ref<NSURL>()); }),
      Raises<fw::NilObjectException>("NSMutableDictionary(Nil file)", [] { NSMutableDictionary(fw::Ref<fw::FolderItem>()); }),
      Answers("NSMutableDictionary::CreateWithDictionary(Nil)",
              [] { EXPECT_EQ(NSMutableDictionary::CreateWithDictionary(nullptr), nullptr); }),
      Raises<fw::NilObjectException>("NSMutableDictionary::CreateWithObject(nil, value)",
                                     [] { NSMutableDictionary::CreateWithObject(nullptr, Word("v")->Id()); }),
      Raises<fw::NilObjectException>("NSMutableDictionary::AddEntries(Nil)", [&] { dictionary->AddEntries(nullptr); }),
      Answers("NSMutableDictionary::Remove(Nil keys)", [&] {
        dictionary->Remove(fw::Ref<NSArray>());
        dictionaryCount();
      }),
      Raises<fw::NilObjectException>("NSMutableDictionary::Remove(nil)", [&] { dictionary->Remove(id(nullptr)); }),
      Answers("NSMutableDictionary::Replace(Nil)", [&] {
        dictionary->Replace(nullptr);
        dictionaryCount();
      }),
      Raises<fw::NilObjectException>("NSMutableDictionary::SetValue(nil, value)",
                                     [&] { dictionary->SetValue(nullptr, Word("v")->Id()); }),
      Raises<fw::NilObjectException>("NSMutableDictionary::SetValue(key, nil)",
                                     [&] { dictionary->SetValue(Word("k")->Id(), nullptr); }),
      Raises<fw::NilObjectException>("NSMutableDictionary::Operator_Add(Nil)", [&] { dictionary->Operator_Add(nullptr); }),
      SendsNil("NSSet(Nil array)", [] { EXPECT_EQ(NSSet(fw::Ref<NSArray>()).Count(), 0u); }),
      Raises<fw::NilObjectException>("NSSet(Nil element)", [] { NSSet(std::vector<fw::Ref<NSObject>>{nullptr}); }),
      SendsNil("NSSet(Nil set)", [] { EXPECT_EQ(NSSet(fw::Ref<NSSet>()).Count(), 0u); }),
      SendsNil("NSSet(Nil set, copy)", [] { EXPECT_EQ(NSSet(fw::Ref<NSSet>(), true).Count(), 0u); }),
      SendsNil("NSSet::CreateWithArray(Nil)", [] { EXPECT_EQ(NSSet::CreateWithArray(nullptr)->Count(), 0u); }),
      Raises<fw::NilObjectException>("NSSet::CreateWithObject(Nil)", [] { NSSet::CreateWithObject(nullptr); }),
      SendsNil("NSSet::CreateWithSet(Nil)", [] { EXPECT_EQ(NSSet::CreateWithSet(nullptr)->Count(), 0u); }),
      SendsNil("NSSet::ContainsObject(Nil)", [&] { EXPECT_FALSE(set->ContainsObject(nullptr)); }),
      SendsNil("NSSet::Description(Nil locale)", [&] { EXPECT_NE(set->Description(fw::Ref<NSLocale>()), ""); }),
      SendsNil("NSSet::FilteredSet(Nil)", [&] { set->FilteredSet(nullptr); }),
      SendsNil("NSSet::Intersects(Nil)", [&] { EXPECT_FALSE(set->Intersects(nullptr)); }),
      SendsNil("NSSet::IsEqual(Nil)", [&] { EXPECT_FALSE(set->IsEqual(nullptr)); }),
      SendsNil("NSSet::IsSubsetOf(Nil)", [&] { EXPECT_FALSE(set->IsSubsetOf(nullptr)); }),
      SendsNil("NSSet::MakeObjectsPerformSelector(selector, Nil)",
               [&] { set->MakeObjectsPerformSelector("description", nullptr); }),
      Raises<fw::NilObjectException>("NSSet::SetByAddingObject(Nil)", [&] { set->SetByAddingObject(nullptr); }),
      SendsNil("NSSet::SetByAddingObjectsFromArray(Nil)",
               [&] { EXPECT_EQ(set->SetByAddingObjectsFromArray(nullptr)->Count(), 2u); }),
      SendsNil("NSSet::SetByAddingObjectsFromSet(Nil)", [&] { EXPECT_EQ(set->SetByAddingObjectsFromSet(nullptr)->Count(), 2u); }),
      SendsNil("NSSet::SortedArray(Nil)", [&] { set->SortedArray(nullptr); }),
      // GNUstep's sets take the key as their own, not their members'.
      Raises<NativeException>("NSSet::SetValue(key, Nil) [sent on]", [&] { set->SetValue("k", nullptr); }),
  };
  for (int64_t capacity : kSweptIndexes) {
    rows.push_back(Answers("NSMutableDictionary(capacity " + Text(capacity) + ")",
                           [capacity] { EXPECT_EQ(NSMutableDictionary(capacity).Count(), 0); }));
    rows.push_back(Answers("NSMutableDictionary::CreateWithCapacity(" + Text(capacity) + ")",
                           [capacity] { EXPECT_EQ(NSMutableDictionary::CreateWithCapacity(capacity)->Count(), 0); }));
  }
  RunSweep(rows);
}

TEST_F(FoundationSweepTest, IndexSets) {
  auto indexes = NSMutableIndexSet::CreateWithRange({2, 3});
  const std::vector<int64_t> before = indexes->Operator_Convert();
  std::vector<SweepRow> rows = {
      Answers("NSIndexSet(Nil)", [] { EXPECT_EQ(NSIndexSet(fw::Ref<NSIndexSet>()).Count(), 0); }),
      Answers("NSIndexSet::Contains(Nil)", [&] { EXPECT_FALSE(indexes->Contains(fw::Ref<NSIndexSet>())); }),
      Answers("NSIndexSet::Operator_Compare(Nil)", [&] { EXPECT_EQ(indexes->Operator_Compare(nullptr), 1); }),
      Answers("NSIndexSet::Contains(2^32-1)", [&] { EXPECT_FALSE(indexes->Contains(kLargest32)); }),
      Raises<fw::NilObjectException>("NSMutableIndexSet::Add(Nil)", [&] { indexes->Add(fw::Ref<NSIndexSet>()); }),
      Raises<fw::NilObjectException>("NSMutableIndexSet::Remove(Nil)", [&] { indexes->Remove(fw::Ref<NSIndexSet>()); }),
      Raises<fw::OutOfBoundsException>("NSMutableIndexSet::Add(-1)", [&] { indexes->Add(kMinusOne); }),
      Raises<fw::OutOfBoundsException>("NSMutableIndexSet::Remove(-1)", [&] { indexes->Remove(kMinusOne); }),
      Raises<fw::OutOfBoundsException>("NSMutableIndexSet(-1)", [] { NSMutableIndexSet{kMinusOne}; }),
  };
  for (NSRange range : SweptRanges()) {
    const std::string r = "(" + Text(range) + ")";
    if (HasNegativeField(range)) {
      rows.push_back(Raises<fw::OutOfBoundsException>("NSIndexSet" + r, [range] { NSIndexSet{range}; }));
      rows.push_back(Raises<fw::OutOfBoundsException>("NSMutableIndexSet::Add" + r, [&, range] { indexes->Add(range); }));
      rows.push_back(Raises<fw::OutOfBoundsException>("NSMutableIndexSet::Remove" + r, [&, range] { indexes->Remove(range); }));
      rows.push_back(Raises<fw::OutOfBoundsException>("NSIndexSet::Count" + r, [&, range] { indexes->Count(range); }));
      rows.push_back(Raises<fw::OutOfBoundsException>("NSIndexSet::Contains" + r, [&, range] { indexes->Contains(range); }));
      rows.push_back(Raises<fw::OutOfBoundsException>("NSIndexSet::intersects" + r, [&, range] { indexes->intersects(range); }));
      continue;
    }
    // Indexes past 32 bits are indexes like any other. The set holds 2, 3
    // and 4: only the range from 0 holds some of them.
    const bool fromZero = range.location == 0;
    rows.push_back(Answers("NSIndexSet" + r, [range] { EXPECT_EQ(NSIndexSet{range}.Count(), range.length); }));
    rows.push_back(Answers("NSMutableIndexSet::Add/Remove" + r, [range] {
      auto scratch = NSMutableIndexSet::Create();
      scratch->Add(range);
      EXPECT_EQ(scratch->FirstIndex(), range.location);
      scratch->Remove(range);
      EXPECT_EQ(scratch->Count(), 0);
    }));
    rows.push_back(Answers("NSIndexSet::Count" + r, [&, range, fromZero] { EXPECT_EQ(indexes->Count(range), fromZero ? 3 : 0); }));
    rows.push_back(Answers("NSIndexSet::Contains" + r, [&, range] { EXPECT_FALSE(indexes->Contains(range)); }));
    rows.push_back(
        Answers("NSIndexSet::intersects" + r, [&, range, fromZero] { EXPECT_EQ(indexes->intersects(range), fromZero); }));
  }
  for (int64_t index : kSweptIndexes) {
    rows.push_back(Answers("NSMutableIndexSet::Shift(0, " + Text(index) + ")", [index] {
      auto shifted = NSMutableIndexSet::CreateWithIndex(5);
      shifted->Shift(0, index);
    }));
  }
  RunSweep(rows);
  EXPECT_EQ(indexes->Operator_Convert(), before);
}

TEST_F(FoundationSweepTest, Strings) {
  auto text = fw::New<NSMutableString>(std::string_view("Spell book"));
  auto expectUnchanged = [&] { EXPECT_EQ(text->StringValue(), "Spell book"); };
  std::vector<SweepRow> rows = {
      Raises<fw::NilObjectException>("NSString(Nil)", [] { NSString(fw::Ref<NSString>()); }),
      Answers("NSString::CreateWithString(Nil)", [] { EXPECT_EQ(NSString::CreateWithString(fw::Ref<NSString>()), nullptr); }),
      Answers("NSString::Compare(Nil)", [&] { EXPECT_EQ(text->Compare(fw::Ref<NSString>()), 1); }),
      Answers("NSString::Compare(Nil, options)", [&] { EXPECT_EQ(text->Compare(fw::Ref<NSString>(), 0u), 1); }),
      Answers("NSString::Compare(Nil, options, range, Nil locale)",
              [&] { EXPECT_EQ(text->Compare(fw::Ref<NSString>(), 0u, NSMakeRange(0, 1), nullptr), 1); }),
      Answers("NSString::CompareCaseInsensitive(Nil)", [&] { EXPECT_EQ(text->CompareCaseInsensitive(nullptr), 1); }),
      Answers("NSString::CompareLocalized(Nil)", [&] { EXPECT_EQ(text->CompareLocalized(nullptr), 1); }),
      Answers("NSString::CompareLocalizedCaseInsensitive(Nil)",
              [&] { EXPECT_EQ(text->CompareLocalizedCaseInsensitive(nullptr), 1); }),
      Answers("NSString::CompareLocalizedStandard(Nil)", [&] { EXPECT_EQ(text->CompareLocalizedStandard(nullptr), 1); }),
      Answers("NSString::Operator_Add(Nil)", [&] { EXPECT_EQ(NSString("rune").Operator_Add(nullptr)->StringValue(), "rune"); }),
      Answers("NSString::IsEqual(Nil)", [&] { EXPECT_FALSE(text->IsEqual(nullptr)); }),
      Answers("NSString::HasPrefix(Nil)", [&] { EXPECT_FALSE(text->HasPrefix(nullptr)); }),
      Answers("NSString::HasSuffix(Nil)", [&] { EXPECT_FALSE(text->HasSuffix(nullptr)); }),
      Answers("NSString::Instr(Nil set)", [&] { EXPECT_EQ(text->Instr(fw::Ref<NSCharacterSet>()), NSMakeRange(NSNotFound, 0)); }),
      Answers("NSString::Instr(Nil set, options)",
              [&] { EXPECT_EQ(text->Instr(fw::Ref<NSCharacterSet>(), 0u), NSMakeRange(NSNotFound, 0)); }),
      Answers("NSString::Split(Nil set)", [&] { EXPECT_TRUE(text->Split(fw::Ref<NSCharacterSet>()).empty()); }),
      Answers("NSString::Trim(Nil)", [&] { EXPECT_EQ(text->Trim(nullptr), nullptr); }),
      Raises<NativeException>("NSString::Char(2^32-1)", [&] { text->Char(kLargest32); }),
      Raises<NativeException>("NSString::Left(2^32-1)", [&] { text->Left(kLargest32); }),
      Raises<NativeException>("NSString::Mid(2^32-1)", [&] { text->Mid(kLargest32); }),
      Raises<fw::NilObjectException>("NSMutableString(Nil)", [] { NSMutableString(fw::Ref<NSString>()); }),
      Answers("NSMutableString(capacity 2^32-1)", [] {
        NSMutableString grown(kLargest32);
        grown.Append("rune");
        EXPECT_EQ(grown.StringValue(), "rune");
      }),
      Answers("NSMutableString::CreateWithCapacity(2^32-1)",
              [] { EXPECT_EQ(NSMutableString::CreateWithCapacity(kLargest32)->StringValue(), ""); }),
      Answers("NSMutableString::CreateWithString(Nil)",
              [] { EXPECT_EQ(NSMutableString::CreateWithString(fw::Ref<NSString>()), nullptr); }),
      Answers("NSMutableString::Append(Nil)", [&] {
        text->Append(fw::Ref<NSString>());
        expectUnchanged();
      }),
      Raises<NativeException>("NSMutableString::Insert(2^32-1)", [&] { text->Insert("x", kLargest32); }),
  };
  for (NSRange range : SweptRanges()) {
    const std::string r = "(" + Text(range) + ")";
    rows.push_back(NativeRangeRow("NSString::Compare(other, options, range, locale)", range, [&, range] {
      text->Compare(fw::New<NSString>(std::string_view("Spell")), 0u, range, nullptr);
    }));
    rows.push_back(Raises<fw::OutOfBoundsException>("NSString::Chars" + r, [&, range] { text->Chars(range); }));
    rows.push_back(NativeRangeRow("NSString::Mid", range, [&, range] { text->Mid(range); }));
    rows.push_back(NativeRangeRow("NSString::ReplaceAll(target, replacement, options, range)", range,
                                  [&, range] { text->ReplaceAll("book", "tome", 0u, range); }));
    rows.push_back(NativeRangeRow("NSMutableString::Delete", range, [&, range] { text->Delete(range); }));
    rows.push_back(NativeRangeRow("NSMutableString::Replace", range, [&, range] { text->Replace(range, "x"); }));
  }
  RunSweep(rows);
  expectUnchanged();
}

TEST_F(FoundationSweepTest, DataValuesAndCharacterSets) {
  auto data = fw::New<NSData>(std::string_view("abcd"));
  auto block = fw::New<fw::MemoryBlock>(std::string_view("abcd"));
  auto letters = NSCharacterSet::LetterCharacterSet();
  auto editable = NSMutableCharacterSet::CharacterSetWithCharactersInString("abc");
  std::vector<SweepRow> rows = {
      Raises<fw::NilObjectException>("NSData(Nil file)", [] { NSData(fw::Ref<fw::FolderItem>()); }),
      Raises<fw::NilObjectException>("NSData(Nil block, length)", [] { NSData(fw::Ref<fw::MemoryBlock>(), 0u); }),
      Raises<fw::OutOfBoundsException>("NSData(block, length 2^32-1)", [&] { NSData(block, kLargest32); }),
      Raises<fw::NilObjectException>("NSData(Nil data)", [] { NSData(fw::Ref<NSData>()); }),
      Raises<fw::NilObjectException>("NSData(Nil URL)", [] { NSData(fw::Ref<NSURL>()); }),
      Answers("NSData(Nil block)", [] { EXPECT_EQ(NSData(fw::Ref<fw::MemoryBlock>()).Id(), nullptr); }),
      Answers("NSData::CreateWithData(Nil)", [] { EXPECT_EQ(NSData::CreateWithData(nullptr), nullptr); }),
      Answers("NSData::CreateWithFile(Nil)", [] { EXPECT_EQ(NSData::CreateWithFile(nullptr), nullptr); }),
      Raises<fw::OutOfBoundsException>("NSData::CreateWithMemoryBlock(block, 2^32-1)",
                                       [&] { NSData::CreateWithMemoryBlock(block, kLargest32); }),
      Answers("NSData::CreateWithURL(Nil)", [] { EXPECT_EQ(NSData::CreateWithURL(nullptr), nullptr); }),
      Answers("NSData::IsEqual(Nil)", [&] { EXPECT_FALSE(data->IsEqual(nullptr)); }),
      Answers("NSData::RangeOfData(Nil)",
              [&] { EXPECT_EQ(data->RangeOfData(nullptr, 0u, NSMakeRange(0, 4)), NSMakeRange(NSNotFound, 0)); }),
      Answers("NSData::WriteToFile(Nil)", [&] { EXPECT_FALSE(data->WriteToFile(nullptr, true)); }),
      Answers("NSData::WriteToURL(Nil)", [&] { EXPECT_FALSE(data->WriteToURL(nullptr, true)); }),
      Raises<fw::NilObjectException>("NSValue(Nil block, type)", [] { NSValue(fw::Ref<fw::MemoryBlock>(), "i"); }),
      Answers("NSValue::CreateWithBytes(Nil)", [] { EXPECT_EQ(NSValue::CreateWithBytes(nullptr, "i"), nullptr); }),
      Raises<fw::NilObjectException>("NSValue::CopyInto(Nil)", [] { NSValue::CreateWithRange({1, 2})->CopyInto(nullptr); }),
      Raises<fw::NilObjectException>("NSValue::Equals(Nil)", [] { NSValue::CreateWithRange({1, 2})->Equals(nullptr); }),
      Raises<fw::NilObjectException>("NSNumber(Nil block, type)", [] { NSNumber(fw::Ref<fw::MemoryBlock>(), "i"); }),
      Answers("NSNumber::CreateWithBytes(Nil)", [] { EXPECT_EQ(NSNumber::CreateWithBytes(nullptr, "i"), nullptr); }),
      Answers("NSNumber::Compare(Nil)", [] { EXPECT_EQ(NSNumber(int32_t(1)).Compare(fw::Ref<NSNumber>()), 1); }),
      SendsNil("NSNumber::Description1(Nil)", [] { EXPECT_EQ(NSNumber(int32_t(7)).Description1(nullptr), "7"); }),
      SendsNil("NSCharacterSet::CharacterSetWithBitmapRepresentation(Nil)",
               [] { NSCharacterSet::CharacterSetWithBitmapRepresentation(nullptr); }),
      Answers("NSCharacterSet::CreateFromFile(Nil)", [] { EXPECT_EQ(NSCharacterSet::CreateFromFile(nullptr), nullptr); }),
      SendsNil("NSCharacterSet::IsSupersetOfSet(Nil)", [&] { letters->IsSupersetOfSet(nullptr); }),
      Raises<NativeException>("NSCharacterSet::LongCharacterIsMember(2^32-1)", [&] { letters->LongCharacterIsMember(kLargest32); }),
      SendsNil("NSMutableCharacterSet::CharacterSetWithBitmapRepresentation(Nil)",
               [] { NSMutableCharacterSet::CharacterSetWithBitmapRepresentation(nullptr); }),
      Answers("NSMutableCharacterSet::CharacterSetWithContentsOfFile(Nil)",
              [] { EXPECT_EQ(NSMutableCharacterSet::CharacterSetWithContentsOfFile(nullptr), nullptr); }),
      Raises<NativeException>("NSMutableCharacterSet::AddCharactersInString(nil) [sent on]",
                              [&] { editable->AddCharactersInString(nullptr); }),
      Answers("NSMutableCharacterSet::RemoveCharactersInString(Nil)", [&] { editable->RemoveCharactersInString(nullptr); }),
      Raises<fw::NilObjectException>("NSMutableCharacterSet::FormIntersectionWithCharacterSet(Nil)",
                                     [&] { editable->FormIntersectionWithCharacterSet(nullptr); }),
      Raises<fw::NilObjectException>("NSMutableCharacterSet::FormUnionWithCharacterSet(Nil)",
                                     [&] { editable->FormUnionWithCharacterSet(nullptr); }),
      SendsNil("NSMutableCharacterSet::Intersect(Nil)", [&] { editable->Intersect(nullptr); }),
      SendsNil("NSMutableCharacterSet::Union(Nil)", [&] { editable->Union(nullptr); }),
      SendsNil("NSObjectFromVariant(Nil)", [] { EXPECT_NE(NSObjectFromVariant(fw::Variant())->Id(), nullptr); }),
  };
  for (int64_t index : kSweptIndexes) {
    if (index < 0)
      rows.push_back(Raises<fw::OutOfBoundsException>("NSValue::CreateWithRange(" + Text(NSRange{index, index}) + ")",
                                                      [index] { NSValue::CreateWithRange({index, index}); }));
    else
      rows.push_back(Answers("NSValue::CreateWithRange(" + Text(NSRange{index, index}) + ")", [index] {
        EXPECT_EQ(NSValue::CreateWithRange({index, index})->NSRangeValue(), (NSRange{index, index}));
      }));
  }
  for (NSRange range : SweptRanges()) {
    const std::string r = "(" + Text(range) + ")";
    rows.push_back(Raises<fw::OutOfBoundsException>("NSData::Data" + r, [&, range] { data->Data(range); }));
    rows.push_back(Raises<fw::OutOfBoundsException>("NSData::Subdata" + r, [&, range] { data->Subdata(range); }));
    rows.push_back(NativeRangeRow("NSData::RangeOfData(data, options, range)", range,
                                  [&, range] { data->RangeOfData(data, 0u, range); }));
    rows.push_back(NativeRangeRow("NSCharacterSet::CharacterSetWithRange", range,
                                  [range] { NSCharacterSet::CharacterSetWithRange(range); }));
    rows.push_back(NativeRangeRow("NSMutableCharacterSet::CharacterSetWithRange", range,
                                  [range] { NSMutableCharacterSet::CharacterSetWithRange(range); }));
    rows.push_back(NativeRangeRow("NSMutableCharacterSet::AddCharacters", range, [&, range] { editable->AddCharacters(range); }));
    rows.push_back(
        NativeRangeRow("NSMutableCharacterSet::RemoveCharacters", range, [&, range] { editable->RemoveCharacters(range); }));
  }
  // The count is the size of the block asked for, not a place in the data
  // (a larger block ends in zeros): only a count no block can have is refused.
  rows.push_back(Raises<fw::InvalidArgumentException>("NSData::Data(count 2^64-1)", [&] { data->Data(uint64_t(kMinusOne)); }));
  RunSweep(rows);
  EXPECT_EQ(data->StringValue(), "abcd");
}

TEST_F(FoundationSweepTest, DatesCalendarsFormattersLocalesAndZones) {
  auto date = NSDate::DateSince1970(86400);
  auto calendar = fw::New<NSCalendar>(NSLocale::NSGregorianCalendar());
  auto components = calendar->Components(0xFFFFFFFFu, date);
  auto formatter = fw::New<NSDateFormatter>();
  auto zone = NSTimeZone::CreateFromName("Europe/Zurich");
  std::vector<SweepRow> rows = {
      Raises<fw::NilObjectException>("NSDate(Nil Date)", [] { NSDate(fw::Ref<fw::Date>()); }),
      SendsNil("NSDate(seconds, Nil reference)", [] { NSDate(5.0, fw::Ref<NSDate>()); }),
      SendsNil("NSDate::DateSince(seconds, Nil)", [] { NSDate::DateSince(5.0, nullptr); }),
      Raises<NativeException>("NSDate::Compare(Nil) [sent on]", [&] { date->Compare(nullptr); }),
      SendsNil("NSDate::Description(Nil locale)", [&] { EXPECT_NE(date->Description(fw::Ref<NSLocale>()), ""); }),
      SendsNil("NSDate::Description(format, Nil, Nil)", [&] { date->Description("%Y", nullptr, nullptr); }),
      Raises<NativeException>("NSDate::Earlier(Nil) [sent on]", [&] { date->Earlier(nullptr); }),
      Raises<NativeException>("NSDate::later(Nil) [sent on]", [&] { date->later(nullptr); }),
      SendsNil("NSDate::IsEqual(Nil)", [&] { EXPECT_FALSE(date->IsEqual(nullptr)); }),
      Raises<NativeException>("NSDate::TimeInterval(Nil) [sent on]", [&] { date->TimeInterval(nullptr); }),
      SendsNil("NSCalendar::Components(units, Nil)", [&] { calendar->Components(0xFFFFFFFFu, nullptr); }),
      SendsNil("NSCalendar::Components(units, Nil, Nil)", [&] { calendar->Components(0xFFFFFFFFu, nullptr, nullptr); }),
      SendsNil("NSCalendar::DateByAddingComponents(Nil, Nil)",
               [&] { calendar->DateByAddingComponents(nullptr, nullptr, 0xFFFFFFFFu); }),
      SendsNil("NSCalendar::DateFromComponents(Nil)", [&] { calendar->DateFromComponents(nullptr); }),
      SendsNil("NSCalendar::OrdinalityOfUnit(Nil)", [&] { calendar->OrdinalityOfUnit(16, 4, nullptr); }),
      SendsNil("NSCalendar::RangeOfUnit(Nil)", [&] { calendar->RangeOfUnit(16, 4, nullptr); }),
      Answers("NSCalendar::MaximumRangeOfUnit(2^32-1)", [&] { calendar->MaximumRangeOfUnit(kLargest32); }),
      Answers("NSCalendar::MinimumRangeOfUnit(2^32-1)", [&] { calendar->MinimumRangeOfUnit(kLargest32); }),
      Answers("NSCalendar::OrdinalityOfUnit(2^32-1, 2^32-1)", [&] { calendar->OrdinalityOfUnit(kLargest32, kLargest32, date); }),
      Answers("NSCalendar::RangeOfUnit(2^32-1, 2^32-1)", [&] { calendar->RangeOfUnit(kLargest32, kLargest32, date); }),
      Answers("NSCalendar::SetFirstWeekday(2^32-1)", [] {
        NSCalendar scratch(NSLocale::NSGregorianCalendar());
        scratch.SetFirstWeekday(kLargest32);
      }),
      Answers("NSCalendar::SetMinimumDaysInFirstWeek(2^32-1)", [] {
        NSCalendar scratch(NSLocale::NSGregorianCalendar());
        scratch.SetMinimumDaysInFirstWeek(kLargest32);
      }),
      SendsNil("NSCalendar::SetLocale(Nil)", [] { NSCalendar(NSLocale::NSGregorianCalendar()).SetLocale(nullptr); }),
      SendsNil("NSCalendar::SetTimeZone(Nil)", [] { NSCalendar(NSLocale::NSGregorianCalendar()).SetTimeZone(nullptr); }),
      SendsNil("NSDateComponents::SetCalendar(Nil)", [&] { components->SetCalendar(nullptr); }),
      SendsNil("NSDateComponents::SetTimeZone(Nil)", [&] { components->SetTimeZone(nullptr); }),
      SendsNil("NSDateFormatter::LocalizedString(Nil)", [] {
        NSDateFormatter::LocalizedString(nullptr, NSDateFormatter::NSDateFormatterStyle::Short,
                                         NSDateFormatter::NSDateFormatterStyle::Short);
      }),
      SendsNil("NSDateFormatter::LocalizedDateFormat(template, Nil)", [] { NSDateFormatter::LocalizedDateFormat("yMMMd", nullptr); }),
      SendsNil("NSDateFormatter::StringValue(Nil)", [&] { EXPECT_EQ(formatter->StringValue(nullptr), ""); }),
      SendsNil("NSDateFormatter::SetCalendar(Nil)", [&] { formatter->SetCalendar(nullptr); }),
      SendsNil("NSDateFormatter::SetDefaultDate(Nil)", [&] { formatter->SetDefaultDate(nullptr); }),
      SendsNil("NSDateFormatter::SetGregorianStartDate(Nil)", [&] { formatter->SetGregorianStartDate(nullptr); }),
      SendsNil("NSDateFormatter::SetLocale(Nil)", [&] { formatter->SetLocale(nullptr); }),
      SendsNil("NSDateFormatter::SetTimeZone(Nil)", [&] { formatter->SetTimeZone(nullptr); }),
      SendsNil("NSDateFormatter::SetTwoDigitStartDate(Nil)", [&] { formatter->SetTwoDigitStartDate(nullptr); }),
      SendsNil("NSLocale::LocaleID(Nil)", [] { NSLocale::LocaleID(nullptr); }),
      SendsNil("NSLocale::DisplayName(key, nil)", [] { NSLocale("en_US").DisplayName(NSLocale::NSLocaleIdentifier(), nullptr); }),
      Answers("NSLocale::LocaleIDFromWindowsLocaleCode(2^32-1)", [] { NSLocale::LocaleIDFromWindowsLocaleCode(kLargest32); }),
      SendsNil("NSTimeZone::AbbreviationForDate(Nil)", [&] { zone->AbbreviationForDate(nullptr); }),
      SendsNil("NSTimeZone::DSTOffsetForDate(Nil)", [&] { zone->DSTOffsetForDate(nullptr); }),
      SendsNil("NSTimeZone::IsDSTForDate(Nil)", [&] { zone->IsDSTForDate(nullptr); }),
      SendsNil("NSTimeZone::SecondsFromGMTForDate(Nil)", [&] { zone->SecondsFromGMTForDate(nullptr); }),
      SendsNil("NSTimeZone::NextDSTTransition(Nil)", [&] { zone->NextDSTTransition(nullptr); }),
      SendsNil("NSTimeZone::IsEqual(Nil)", [&] { EXPECT_FALSE(zone->IsEqual(nullptr)); }),
      SendsNil("NSTimeZone::LocalizedName(style, Nil)",
               [&] { zone->LocalizedName(NSTimeZone::NSTimeZoneNameStyle::Standard, nullptr); }),
  };
  using Symbols = void (NSDateFormatter::*)(const fw::Ref<NSArray>&);
  for (auto [name, setter] : std::vector<std::pair<const char*, Symbols>>{
           {"SetEraSymbols", &NSDateFormatter::SetEraSymbols},
           {"SetLongEraSymbols", &NSDateFormatter::SetLongEraSymbols},
           {"SetMonthSymbols", &NSDateFormatter::SetMonthSymbols},
           {"SetQuarterSymbols", &NSDateFormatter::SetQuarterSymbols},
           {"SetShortMonthSymbols", &NSDateFormatter::SetShortMonthSymbols},
           {"SetShortQuarterSymbols", &NSDateFormatter::SetShortQuarterSymbols},
           {"SetShortStandaloneMonthSymbols", &NSDateFormatter::SetShortStandaloneMonthSymbols},
           {"SetShortStandaloneQuarterSymbols", &NSDateFormatter::SetShortStandaloneQuarterSymbols},
           {"SetShortStandaloneWeekdaySymbols", &NSDateFormatter::SetShortStandaloneWeekdaySymbols},
           {"SetShortWeekdaySymbols", &NSDateFormatter::SetShortWeekdaySymbols},
           {"SetStandaloneMonthSymbols", &NSDateFormatter::SetStandaloneMonthSymbols},
           {"SetStandaloneQuarterSymbols", &NSDateFormatter::SetStandaloneQuarterSymbols},
           {"SetStandaloneWeekdaySymbols", &NSDateFormatter::SetStandaloneWeekdaySymbols},
           {"SetVeryShortMonthSymbols", &NSDateFormatter::SetVeryShortMonthSymbols},
           {"SetVeryShortStandaloneMonthSymbols", &NSDateFormatter::SetVeryShortStandaloneMonthSymbols},
           {"SetVeryShortStandaloneWeekdaySymbols", &NSDateFormatter::SetVeryShortStandaloneWeekdaySymbols},
           {"SetVeryShortWeekdaySymbols", &NSDateFormatter::SetVeryShortWeekdaySymbols},
           {"SetWeekdaySymbols", &NSDateFormatter::SetWeekdaySymbols},
       })
    rows.push_back(SendsNil(std::string("NSDateFormatter::") + name + "(Nil)",
                            [&formatter, setter = setter] { ((*formatter).*setter)(nullptr); }));
  for (int64_t index : kSweptIndexes) {
    rows.push_back(Answers("NSDateComponents::SetDay(" + Text(index) + ")", [&, index] {
      components->SetDay(index);
      EXPECT_EQ(components->Day(), index);
    }));
    rows.push_back(Answers("NSTimeZone::LocalizedName(style " + Text(index) + ")", [&, index] {
      zone->LocalizedName(static_cast<NSTimeZone::NSTimeZoneNameStyle>(index), nullptr);
    }));
  }
  // The style is an unsigned native number.
  rows.push_back(Raises<fw::OutOfBoundsException>("NSDateFormatter::SetDateStyle(-1)", [&] {
    formatter->SetDateStyle(static_cast<NSDateFormatter::NSDateFormatterStyle>(kMinusOne));
  }));
  rows.push_back(Answers("NSDateFormatter::SetDateStyle(2^32+3)", [&] {
    formatter->SetDateStyle(static_cast<NSDateFormatter::NSDateFormatterStyle>(kPast32Bits));
  }));
  RunSweep(rows);
}

TEST_F(FoundationSweepTest, URLsDefaultsFilesRunLoopsAndHosts) {
  auto url = fw::New<NSURL>(std::string_view("file:///tmp/"));
  auto defaults = NSUserDefaults::StandardUserDefaults();
  auto loop = NSRunLoop::Current();
  fw::Ref<CoreFoundation::CFError> error;
  bool stale = false;
  std::vector<SweepRow> rows = {
      SendsNil("NSURL(text, Nil base)", [] { EXPECT_EQ(NSURL("file:///tmp/", fw::Ref<NSURL>()).StringValue(), "file:///tmp/"); }),
      Raises<fw::NilObjectException>("NSURL(Nil item)", [] { NSURL(fw::Ref<fw::FolderItem>()); }),
      SendsNil("NSURL(Nil bookmark)", [&] { NSURL(fw::Ref<NSData>(), 0u, nullptr, stale); }),
      SendsNil("NSURL::Create(text, Nil)", [] { EXPECT_NE(NSURL::Create("file:///tmp/", nullptr), nullptr); }),
      Answers("NSURL::CreateWithFile(Nil)", [] { EXPECT_EQ(NSURL::CreateWithFile(nullptr), nullptr); }),
      SendsNil("NSURL::CreateWithBookmark(Nil)", [&] { NSURL::CreateWithBookmark(nullptr, 0u, nullptr, stale, error); }),
      SendsNil("NSURL::BookmarkData(Nil)", [&] { NSURL::BookmarkData(nullptr, error); }),
      SendsNil("NSURL::WriteBookmark(Nil, Nil)", [&] { EXPECT_FALSE(NSURL::WriteBookmark(nullptr, nullptr, 0u, error)); }),
      SendsNil("NSURL::ResourceValues(Nil, Nil)", [] { NSURL::ResourceValues(nullptr, nullptr); }),
      SendsNil("NSURL::IsEqual(nil)", [&] { EXPECT_FALSE(url->IsEqual(nullptr)); }),
      Raises<fw::NilObjectException>("NSURL::ResourceValue(key, Nil)", [&] { url->ResourceValue("NSURLNameKey", nullptr); }),
      SendsNil("NSURL::SetResourceValues(Nil)", [&] { url->SetResourceValues(nullptr); }),
      SendsNil("NSURL::BookmarkData(options, keys, Nil)", [&] { url->BookmarkData(0u, {}, nullptr); }),
      Answers("NSUserDefaults::SetArrayValue(key, Nil)", [&] { defaults->SetArrayValue("SweepKey", nullptr); }),
      Answers("NSUserDefaults::SetDataValue(key, Nil)", [&] { defaults->SetDataValue("SweepKey", nullptr); }),
      Answers("NSUserDefaults::SetDictionaryValue(key, Nil)", [&] { defaults->SetDictionaryValue("SweepKey", nullptr); }),
      Answers("NSUserDefaults::SetObjectValue(key, Nil)", [&] { defaults->SetObjectValue("SweepKey", nullptr); }),
      Answers("NSUserDefaults::SetURLValue(key, Nil)", [&] { defaults->SetURLValue("SweepKey", nullptr); }),
      Answers("NSUserDefaults::RegisterDefaults(Nil)", [&] {
        defaults->RegisterDefaults(nullptr);
        EXPECT_EQ(defaults->ObjectValue("SweepKey"), nullptr);
      }),
      Answers("NSFileHandle::Write(Nil)", [] { NSFileHandle::Null()->Write(nullptr); }),
      Raises<fw::OutOfBoundsException>("NSFileHandle(descriptor 2^32+3)", [] { NSFileHandle(kPast32Bits, false); }),
      SendsNil("NSRunLoop::AcceptInput(mode, Nil)", [&] { loop->AcceptInput(NSRunLoop::NSDefaultRunLoopMode(), nullptr); }),
      Raises<NativeException>("NSRunLoop::AddPort(Nil) [sent on]", [&] { loop->AddPort(nullptr, NSRunLoop::NSDefaultRunLoopMode()); }),
      Raises<NativeException>("NSRunLoop::AddTimer(Nil) [sent on]",
                              [&] { loop->AddTimer(nullptr, NSRunLoop::NSDefaultRunLoopMode()); }),
      SendsNil("NSRunLoop::CancelPerformSelector(selector, Nil, Nil)", [&] { loop->CancelPerformSelector("description", nullptr, nullptr); }),
      SendsNil("NSRunLoop::CancelPerformSelectors(Nil)", [&] { loop->CancelPerformSelectors(nullptr); }),
      SendsNil("NSRunLoop::PerformSelector(selector, Nil, Nil, 2^32-1)",
               [&] { loop->PerformSelector("description", nullptr, nullptr, kLargest32, {}); }),
      SendsNil("NSRunLoop::RemovePort(Nil)", [&] { loop->RemovePort(nullptr, NSRunLoop::NSDefaultRunLoopMode()); }),
      SendsNil("NSRunLoop::Run(mode, Nil)", [&] { loop->Run(NSRunLoop::NSDefaultRunLoopMode(), nullptr); }),
      Answers("NSHost::Compare(Nil)", [] { EXPECT_EQ(NSHost::CurrentHost()->Compare(fw::Ref<NSHost>()), 1); }),
  };
  for (int64_t index : kSweptIndexes) {
    rows.push_back(Raises<fw::OutOfBoundsException>("NSFileHandle::Read(" + Text(index) + ")",
                                                    [index] { NSFileHandle::Null()->Read(index); }));
    rows.push_back(Raises<NativeException>("NSFileHandle::SetOffset(" + Text(index) + ")",
                                           [index] { NSFileHandle::Null()->SetOffset(uint64_t(index)); }));
    rows.push_back(Raises<NativeException>("NSFileHandle::Truncate(" + Text(index) + ")",
                                           [index] { NSFileHandle::Null()->Truncate(uint64_t(index)); }));
  }
  RunSweep(rows);
}

} // namespace
} // namespace Cocoa
