// Every CoreFoundation wrapper member that takes an object, called with Nil,
// and every one that takes an index, count, length or range, called with -1
// and with a value past 32 bits, on real native objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/ObjCRuntime.h"
#include "bridge/testing/GraphRows.h"
#include "bridge/testing/NestedCollections.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/Sweep.h"
#include "corefoundation/CFArray.h"
#include "corefoundation/CFAttributedString.h"
#include "corefoundation/CFBoolean.h"
#include "corefoundation/CFBundle.h"
#include "corefoundation/CFData.h"
#include "corefoundation/CFDate.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFNull.h"
#include "corefoundation/CFNumber.h"
#include "corefoundation/CFPreferences.h"
#include "corefoundation/CFPropertyList.h"
#include "corefoundation/CFRunLoop.h"
#include "corefoundation/CFSocket.h"
#include "corefoundation/CFStream.h"
#include "corefoundation/CFString.h"
#include "corefoundation/CFStringRef.h"
#include "corefoundation/CFURL.h"
#include "corefoundation/CFUUID.h"
#include "corefoundation/ExportedData.h"
#include "corefoundation/Frameworks.h"
#include "corefoundation/ModuleFunctions.h"
#include "framework/Date.h"
#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "framework/MemoryBlock.h"
#include "framework/Text.h"
#include "framework/tests/NestedValues.h"

namespace CoreFoundation {
namespace {

using Cocoa::Sweep::Expect;
using Cocoa::Sweep::kMinusOne;
using Cocoa::Sweep::kPast32Bits;
using Cocoa::Sweep::OddNames;
namespace Sweep = Cocoa::Sweep;

class CFSweepTest : public Cocoa::PooledTest {};

fw::Ref<CFType> SweptText(const char* text) { return fw::New<CFString>(text); }

TEST_F(CFSweepTest, Collections) {
  auto array = fw::New<CFMutableArray>(int64_t(0));
  array->Append(SweptText("a"));
  array->Append(SweptText("b"));
  auto dictionary = fw::New<CFMutableDictionary>();
  dictionary->SetValue(SweptText("k"), SweptText("v"));
  Sweep::Table table;
  table.Row("CFArray(Nil element)", Expect::NilObject, [] { CFArray({SweptText("a"), nullptr}); });
  table.Row("CFMutableArray::Append(Nil)", Expect::AnswersDefault, [&] {
    array->Append(nullptr);
    EXPECT_EQ(array->Count(), 2);
  });
  table.Row("CFArray::StringValuesOf(nil)", Expect::AnswersDefault,
            [] { EXPECT_TRUE(CFArray::StringValuesOf(nullptr).empty()); });
  table.Row("CFArray::CreateFromPListFile(Nil)", Expect::NilObject, [] { CFArray::CreateFromPListFile(nullptr); });
  table.Row("CFDictionary(Nil key)", Expect::NilObject, [] { CFDictionary({nullptr}, {SweptText("v")}); });
  table.Row("CFDictionary(keys and values of different lengths)", Expect::OutOfBounds,
            [] { CFDictionary({SweptText("k")}, {}); });
  table.Row("CFDictionary(Nil)", Expect::AnswersDefault, [] { EXPECT_FALSE(CFDictionary(fw::Ref<CFDictionary>())); });
  table.Row("CFMutableDictionary(Nil)", Expect::AnswersDefault,
            [] { EXPECT_FALSE(CFMutableDictionary(fw::Ref<CFDictionary>())); });
  table.Row("CFMutableDictionary(Nil Dictionary)", Expect::AnswersDefault,
            [] { EXPECT_EQ(CFMutableDictionary(fw::Ref<fw::Dictionary>()).Count(), 0); });
  table.Row("CFDictionary::CreateFromDictionary(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(CFDictionary::CreateFromDictionary(nullptr), nullptr); });
  table.Row("CFDictionary::Value(Nil)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(dictionary->Value(nullptr), nullptr); });
  table.Row("CFDictionary::Lookup(Nil, Nil)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(dictionary->Lookup(nullptr, nullptr), nullptr); });
  table.Row("CFDictionary::HasKey(Nil)", Expect::AnswersDefault, [&] { EXPECT_FALSE(dictionary->HasKey(nullptr)); });
  table.Row("CFDictionary::HasValue(Nil)", Expect::AnswersDefault,
            [&] { EXPECT_FALSE(dictionary->HasValue(nullptr)); });
  table.Row("CFMutableDictionary::SetValue(Nil, Nil)", Expect::AnswersDefault, [&] {
    dictionary->SetValue(nullptr, SweptText("v"));
    dictionary->SetValue(SweptText("k"), nullptr);
    EXPECT_EQ(dictionary->Count(), 1);
    EXPECT_EQ(dictionary->Value(SweptText("k"))->VariantValue().StringValue(), "v");
  });
  table.Row("CFMutableDictionary::Remove(Nil)", Expect::AnswersDefault, [&] {
    dictionary->Remove(nullptr);
    EXPECT_EQ(dictionary->Count(), 1);
  });
  table.Index("CFArray::Value", Expect::OutOfBounds, [&](int64_t i) { array->Value(i); });
  table.Index("CFArray::CFValue", Expect::OutOfBounds, [&](int64_t i) { array->CFValue(i); });
  table.Index("CFArray::CFStringRefValue", Expect::OutOfBounds, [&](int64_t i) { array->CFStringRefValue(i); });
  table.Index("CFMutableArray::SetValue", Expect::OutOfBounds, [&](int64_t i) { array->SetValue(i, SweptText("c")); });
  for (int64_t capacity : {kMinusOne, kPast32Bits})
    table.Row("CFMutableArray(capacity " + std::to_string(capacity) + ")", Expect::AnswersDefault, [capacity] {
      CFMutableArray grown(capacity);
      for (const char* text : {"x", "y", "z"}) grown.Append(SweptText(text));
      EXPECT_EQ(grown.StringValues(), (std::vector<std::string>{"x", "y", "z"}));
    });
  table.Run();
  EXPECT_EQ(array->StringValues(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(CFSweepTest, Values) {
  auto text = fw::New<CFMutableString>(std::string_view("Spell book"));
  auto data = fw::New<CFMutableData>();
  data->Append(std::string_view("abcd"));
  const char bytes[] = "xy";
  Sweep::Table table;
  table.Row("CFType::Equals(nullptr)", Expect::AnswersDefault, [&] { EXPECT_FALSE(text->Equals(nullptr)); });
  table.Row("CFType::Compare(nullptr)", Expect::AnswersDefault, [&] { EXPECT_EQ(text->CFType::Compare(nullptr), 1); });
  table.Row("CFType::TypeDescription(2^64-1)", Expect::AnswersDefault,
            [] { CFType::TypeDescription(uint64_t(kMinusOne)); });
  table.Row("CFType::CreateFromPListFile(Nil)", Expect::NilObject, [] { CFType::CreateFromPListFile(nullptr, 0); });
  table.Row("CFString::Compare(nullptr)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(text->Compare(static_cast<const CFString*>(nullptr)), 1); });
  table.Row("CFString::StringCompareWithOptions(null)", Expect::AnswersDefault,
            [&] { text->StringCompareWithOptions(CFStringRef(), 0); });
  table.Row("CFString::StringFindWithOptions(null)", Expect::AnswersDefault, [&] {
    EXPECT_EQ(text->StringFindWithOptions(CFStringRef(), 0, {}), (CFRange{0, 0}));
  });
  table.Row("CFString::CreateArrayWithFindResults(null)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(text->CreateArrayWithFindResults(CFStringRef(), 0, {}), nullptr); });
  table.Row("CFMutableString::InsertString(null)", Expect::AnswersDefault, [&] {
    text->InsertString(CFStringRef(), 0);
    EXPECT_EQ(text->StringValue(), "Spell book");
  });
  table.Row("CFMutableString::TrimString(null)", Expect::AnswersDefault, [&] {
    text->TrimString(CFStringRef());
    EXPECT_EQ(text->StringValue(), "Spell book");
  });
  table.Row("CFNumber::Compare(nullptr)", Expect::AnswersDefault,
            [] { EXPECT_EQ(CFNumber(fw::Variant(int64_t(1))).Compare(static_cast<const CFNumber*>(nullptr)), 1); });
  table.Row("CFDate(Nil)", Expect::AnswersDefault, [] { EXPECT_GT(CFDate(fw::Ref<fw::Date>()).AbsoluteTime(), 0); });
  table.Row("CFDate::FromDate(Nil)", Expect::AnswersDefault, [] { EXPECT_FALSE(*CFDate::FromDate(nullptr)); });
  table.Row("CFDate::Compare(nullptr)", Expect::AnswersDefault,
            [] { EXPECT_EQ(CFDate(5.0).Compare(static_cast<const CFDate*>(nullptr)), 1); });
  table.Row("CFDate::Subtract(empty)", Expect::AnswersDefault,
            [] { EXPECT_EQ(CFDate(5.0).Subtract(CFDate(CFTypeRef{}, false)), 0); });
  table.Row("CFBoolean::Compare(nullptr)", Expect::AnswersDefault,
            [] { EXPECT_EQ(CFBoolean::GetTrue()->Compare(static_cast<const CFBoolean*>(nullptr)), 1); });
  table.Row("CFBoolean::Get(null)", Expect::AnswersDefault,
            [] { EXPECT_FALSE(CFBoolean::Get(CFTypeRef{})->BooleanValue()); });
  table.Row("CFAttributedString(Nil attributes)", Expect::AnswersDefault,
            [] { EXPECT_EQ(CFAttributedString("rune", nullptr).GetString(), "rune"); });
  table.Row("CFData(Nil)", Expect::AnswersDefault, [] { EXPECT_FALSE(CFData(fw::Ref<fw::MemoryBlock>())); });
  table.Row("CFMutableData(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(CFMutableData(fw::Ref<CFData>()).Length(), 0); });
  table.Row("CFMutableData::Append(null)", Expect::AnswersDefault, [&] {
    data->Append(nullptr, 2);
    EXPECT_EQ(data->Length(), 4);
  });
  table.Index("CFType::NewObject(mutability)", Expect::AnswersDefault, [&](int64_t mutability) {
    EXPECT_EQ(CFType::NewObject(CFTypeRef{text->Reference()}, false, mutability)->VariantValue().StringValue(),
              "Spell book");
  });
  table.Row("CFTypeFromVariant(Nil)", Expect::AnswersDefault, [] { EXPECT_FALSE(*CFTypeFromVariant(fw::Variant())); });
  table.Row("NotRetainedStringValue(nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(NotRetainedStringValue(nullptr), ""); });
  table.Row("RetainedStringValue(nil)", Expect::AnswersDefault, [] { EXPECT_EQ(RetainedStringValue(nullptr), ""); });
  for (int64_t index : {kMinusOne, kPast32Bits}) {
    const std::string n = "(" + std::to_string(index) + ")";
    for (CFRange range : {CFRange{index, 1}, CFRange{0, index}}) {
      const std::string r = "({" + std::to_string(range.location) + ", " + std::to_string(range.length) + "})";
      // A range outside the string finds nothing.
      table.Row("CFString::StringFindWithOptions" + r, Expect::AnswersDefault, [&, range] {
        EXPECT_EQ(text->StringFindWithOptions("book", 0, range), (CFRange{0, 0}));
      });
      table.Row("CFString::CreateArrayWithFindResults" + r, Expect::AnswersDefault,
                [&, range] { EXPECT_EQ(text->CreateArrayWithFindResults("book", 0, range), nullptr); });
    }
    // An index outside the string inserts nothing.
    table.Row("CFMutableString::InsertString" + n, Expect::AnswersDefault,
              [&, index] { text->InsertString("x", index); });
    table.Row("CFMutableString(capacity " + std::to_string(index) + ")", Expect::AnswersDefault, [index] {
      CFMutableString grown(index);
      grown.Append("rune");
      EXPECT_EQ(grown.StringValue(), "rune");
    });
    table.Row("CFMutableData::Delete(start " + std::to_string(index) + ")", Expect::OutOfBounds,
              [&, index] { data->Delete(index, 1); });
    table.Row("CFMutableData::Delete(length " + std::to_string(index) + ")", Expect::OutOfBounds,
              [&, index] { data->Delete(0, index); });
    table.Row("CFMutableData::Replace(start " + std::to_string(index) + ")", Expect::OutOfBounds,
              [&, index] { data->Replace(index, 1, bytes, 2); });
  }
  // The length of bytes given by pointer is the caller's to know: only a
  // negative one can be refused.
  table.Row("CFMutableData::Append(bytes, length -1)", Expect::OutOfBounds, [&] { data->Append(bytes, kMinusOne); });
  table.Row("CFMutableData::Replace(newLength -1)", Expect::OutOfBounds,
            [&] { data->Replace(0, 1, bytes, kMinusOne); });
  table.Run();
  EXPECT_EQ(text->StringValue(), "Spell book");
  EXPECT_EQ(data->Data()->ToString(), "abcd");
}

// A mutable class over an immutable object (from a reference or from the
// factory with a mutable code; the two share a type id): every edit raises
// the framework's exception and leaves the object as it was.
TEST_F(CFSweepTest, MutableClassesOverImmutableObjects) {
  const CFArray array({SweptText("a")});
  const CFDictionary dictionary({SweptText("k")}, {SweptText("v")});
  const CFString text(" Rune ");
  const CFData data(fw::New<fw::MemoryBlock>(std::string_view("abc")));
  auto mutableArray = fw::New<CFMutableArray>(array.Handle(), false);
  auto mutableDictionary =
      std::dynamic_pointer_cast<CFMutableDictionary>(CFType::NewObject(dictionary.Handle(), false, MutableContainers));
  auto mutableText =
      std::dynamic_pointer_cast<CFMutableString>(CFType::NewObject(text.Handle(), false, MutableContainersAndLeaves));
  auto mutableData = fw::New<CFMutableData>(data.Handle(), false);
  ASSERT_TRUE(mutableDictionary && mutableText);
  Sweep::Table table;
  table.Row("CFMutableArray::Append", Expect::TypeMismatch, [&] { mutableArray->Append(SweptText("b")); })
      .Row("CFMutableArray::SetValue", Expect::TypeMismatch, [&] { mutableArray->SetValue(0, SweptText("b")); })
      .Row("CFMutableDictionary::SetValue", Expect::TypeMismatch,
           [&] { mutableDictionary->SetValue(SweptText("k"), SweptText("w")); })
      .Row("CFMutableDictionary::Remove", Expect::TypeMismatch, [&] { mutableDictionary->Remove(SweptText("k")); })
      .Row("CFMutableDictionary::Clear", Expect::TypeMismatch, [&] { mutableDictionary->Clear(); })
      .Row("CFMutableString::Append", Expect::TypeMismatch, [&] { mutableText->Append("x"); })
      .Row("CFMutableString::InsertString", Expect::TypeMismatch, [&] { mutableText->InsertString("x", 0); })
      .Row("CFMutableString::NormalizeUnicode", Expect::TypeMismatch, [&] { mutableText->NormalizeUnicode("NFD"); })
      .Row("CFMutableString::ToLowercase", Expect::TypeMismatch, [&] { mutableText->ToLowercase(); })
      .Row("CFMutableString::ToUppercase", Expect::TypeMismatch, [&] { mutableText->ToUppercase(); })
      .Row("CFMutableString::TrimString", Expect::TypeMismatch, [&] { mutableText->TrimString(" "); })
      .Row("CFMutableString::TrimWhitespace", Expect::TypeMismatch, [&] { mutableText->TrimWhitespace(); })
      .Row("CFMutableData::Append", Expect::TypeMismatch, [&] { mutableData->Append(std::string_view("d")); })
      .Row("CFMutableData::Delete", Expect::TypeMismatch, [&] { mutableData->Delete(0, 1); })
      .Row("CFMutableData::Replace", Expect::TypeMismatch, [&] { mutableData->Replace(0, 1, "xy", 2); });
  table.Run();
  EXPECT_EQ(array.StringValues(), std::vector<std::string>{"a"});
  EXPECT_EQ(dictionary.Count(), 1);
  EXPECT_EQ(dictionary.Value(SweptText("k"))->VariantValue().StringValue(), "v");
  EXPECT_EQ(text.StringValue(), " Rune ");
  EXPECT_EQ(data.Data()->ToString(), "abc");
}

// Counts the values looked up in the dictionaries it is given while it
// lives: each takes a class of its own class's that counts objectForKey:.
class CountedLookups {
public:
  explicit CountedLookups(const std::vector<fw::Ref<CFMutableDictionary>>& dictionaries) {
    sCount = 0;
    for (const auto& each : dictionaries) {
      const id native = static_cast<id>(const_cast<void*>(each->Reference()));
      mCounted.push_back({native, Cocoa::ObjectClass(native)});
      object_setClass(native, CountingClass(Cocoa::ObjectClass(native)));
    }
  }
  ~CountedLookups() {
    for (const auto& [native, original] : mCounted) object_setClass(native, original);
  }
  CountedLookups(const CountedLookups&) = delete;
  CountedLookups& operator=(const CountedLookups&) = delete;

  int Count() const { return sCount; }

private:
  static Class CountingClass(Class original) {
    static const Class counting = [original] {
      Class made = objc_allocateClassPair(original, "LorewrightCountedLookups", 0);
      class_addMethod(made, sel_registerName("objectForKey:"), reinterpret_cast<IMP>(&Counted), "@@:@");
      objc_registerClassPair(made);
      return made;
    }();
    return counting;
  }
  static id Counted(id self, SEL selector, id key) {
    ++sCount;
    const IMP own = class_getMethodImplementation(class_getSuperclass(Cocoa::ObjectClass(self)), selector);
    return reinterpret_cast<id (*)(id, SEL, id)>(own)(self, selector, key);
  }

  static inline int sCount = 0;
  std::vector<std::pair<id, Class>> mCounted;
};

// What GNUstep cannot take: a null C string as text, a property list that
// holds itself, which its writer would descend into until the stack
// overflows, and in a text form a date its calendar cannot name, which it
// would write as nothing.
TEST_F(CFSweepTest, TextsAndPropertyListsGNUstepCannotTake) {
  auto dictionary = fw::New<CFMutableDictionary>();
  auto array = fw::New<CFMutableArray>(0);
  std::string errorText;
  const auto written = [&](const CFPropertyList& list) {
    auto block = fw::New<fw::MemoryBlock>(4096);
    auto stream = fw::New<CFWriteStream>(block);
    EXPECT_TRUE(stream->Open());
    return Write(list, stream, XMLFormat, errorText);
  };
  Sweep::Table table;
  table.Row("CFStringRef(null C string)", Expect::NilObject, [] { CFStringRef(static_cast<const char*>(nullptr)); });
  table.Row("Write(a dictionary that holds itself)", Expect::AnswersDefault, [&] {
    dictionary->SetValue(SweptText("self"), dictionary);
    EXPECT_FALSE(written(*dictionary));
  });
  table.Row("Write(an array holding a dictionary that holds the array)", Expect::AnswersDefault, [&] {
    dictionary->SetValue(SweptText("self"), array);
    array->Append(dictionary);
    EXPECT_FALSE(written(*array));
  });
  // Its description has no end, nor has a comparison with another alike
  // that holds itself; the same object is equal to itself, and one of
  // another kind differs at once.
  auto other = fw::New<CFMutableDictionary>(), another = fw::New<CFMutableDictionary>();
  other->SetValue(SweptText("self"), other);
  another->SetValue(SweptText("self"), another);
  table.Row("CFType::Description(holding itself)", Expect::Raises, [&] { array->Description(); });
  table.Row("CFType::Show(holding itself)", Expect::Raises, [&] { array->Show(); });
  table.Row("CFType::Equals(another holding itself)", Expect::Raises, [&] { other->Equals(another.get()); });
  table.Row("CFType::Equals(itself)", Expect::AnswersDefault, [&] { EXPECT_TRUE(array->Equals(array.get())); });
  table.Row("CFType::Equals(another holding itself, of another kind)", Expect::AnswersDefault,
            [&] { EXPECT_FALSE(array->Equals(other.get())); });
  // An array that reaches itself through an attributed string's attributes,
  // and one nested 100,000 deep.
  auto attributed = fw::New<CFMutableArray>(int64_t(0));
  auto attributes = fw::New<CFMutableDictionary>();
  attributes->SetValue(SweptText("k"), attributed);
  attributed->Append(fw::New<CFAttributedString>("ab", attributes));
  auto deep = fw::New<CFMutableArray>(int64_t(0));
  deep->Append(SweptText("x"));
  for (int level = 1; level < 100000; ++level) {
    auto outer = fw::New<CFMutableArray>(int64_t(0));
    outer->Append(deep);
    deep = outer;
  }
  table.Row("CFType::Description(reaching itself through an attribute)", Expect::Raises,
            [&] { attributed->Description(); });
  table.Row("CFType::Description(100,000 deep)", Expect::Raises, [&] { deep->Description(); });
  table.Row("CFType::Equals(an equal dictionary)", Expect::AnswersDefault, [] {
    const CFDictionary one({SweptText("k")}, {SweptText("v")}), two({SweptText("k")}, {SweptText("v")});
    EXPECT_TRUE(one.Equals(&two));
  });
  // GNUstep's calendar names no time before year 1 (nor past 32-bit years).
  constexpr double kYear1 = -63113904000; // 0001-01-01 00:00:00 GMT
  const auto writtenDate = [&](double absoluteTime, int64_t format) {
    const CFDate date(absoluteTime);
    auto block = fw::New<fw::MemoryBlock>(4096);
    auto stream = fw::New<CFWriteStream>(block);
    EXPECT_TRUE(stream->Open());
    if (!Write(date, stream, format, errorText)) return std::optional<double>();
    std::string text = block->StringValue(0, block->Size());
    text.resize(text.find('\0')); // the block's zeros after the bytes
    const auto read = format == XMLFormat ? CFDate::CreateFromPListString(text) : nullptr;
    return std::optional<double>(read ? read->AbsoluteTime() : -1);
  };
  table.Each<double>("Write(a date its calendar cannot name, XML)", Expect::AnswersDefault,
                     {{"-1e12 s", -1e12}, {"a second before year 1", kYear1 - 1}, {"+inf", INFINITY}, {"1e20 s", 1e20}},
                     [&](const double& at) { EXPECT_EQ(writtenDate(at, XMLFormat), std::nullopt); });
  table.Row("Write(a date before year 1, binary)", Expect::AnswersDefault,
            [&] { EXPECT_NE(writtenDate(-1e12, BinaryFormat), std::nullopt); });
  table.Row("Write(the first second of year 1, XML)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(writtenDate(kYear1, XMLFormat), kYear1); });
  // Dictionaries whose keys "a" and "b" hold the same child, level after
  // level: each is looked at once, its two values looked up once.
  const auto sharing = [](int levels) {
    std::vector<fw::Ref<CFMutableDictionary>> chain{fw::New<CFMutableDictionary>()};
    chain.back()->SetValue(SweptText("leaf"), SweptText("x"));
    for (int level = 1; level < levels; ++level) {
      auto next = fw::New<CFMutableDictionary>();
      next->SetValue(SweptText("a"), chain.back());
      next->SetValue(SweptText("b"), chain.back());
      chain.push_back(next);
    }
    return chain;
  };
  table.Each<int>("CFPropertyListIsValid(keys sharing their child)", Expect::AnswersDefault,
                  {{"3 levels", 3}, {"30 levels", 30}}, [&](const int& levels) {
                    const auto chain = sharing(levels);
                    CountedLookups lookups(chain);
                    EXPECT_TRUE(CFPropertyListIsValid(chain.back()->Reference(), kCFPropertyListXMLFormat_v1_0));
                    EXPECT_EQ(lookups.Count(), 2 * (levels - 1) + 1);
                  });
  table.Run();
  // The cycles go, and the collections with them.
  dictionary->Clear();
  other->Clear();
  another->Clear();
  attributes->Clear();
}

// A dictionary compares a key it is handed with its own keys (a value with
// its values) wherever their hashes meet, which GNUstep does for ever for
// two that reach themselves. A lookup answers such a key as not found, a
// write refuses it; a key or value met as itself, and any that ends, is
// answered as ever.
TEST_F(CFSweepTest, DictionariesOfCollectionsThatHoldThemselves) {
  const auto endlessArray = [] {
    auto array = fw::New<CFMutableArray>(int64_t(0));
    array->Append(SweptText("x"));
    array->Append(array);
    return array;
  };
  auto endless = endlessArray(), other = endlessArray();
  auto keyed = fw::New<CFMutableDictionary>();
  keyed->SetValue(endless, SweptText("v"));
  const fw::Ref<CFType> storedKey = keyed->Keys().at(0); // a copy of the array
  keyed->SetValue(SweptText("k"), endless);
  Sweep::Table table;
  table.Row("CFDictionary::Value(another holding itself)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(keyed->Value(other), nullptr); });
  table.Row("CFDictionary::Value(its own key that holds itself)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(keyed->Value(storedKey)->VariantValue().StringValue(), "v"); });
  table.Row("CFDictionary::Value(text)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(keyed->Value(SweptText("k"))->Handle().ref, endless->Handle().ref); });
  table.Row("CFDictionary::Lookup(another holding itself)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(keyed->Lookup(other, SweptText("d"))->VariantValue().StringValue(), "d"); });
  table.Row("CFDictionary::HasKey(another holding itself)", Expect::AnswersDefault,
            [&] { EXPECT_FALSE(keyed->HasKey(other)); });
  table.Row("CFDictionary::HasKey(text)", Expect::AnswersDefault, [&] { EXPECT_TRUE(keyed->HasKey(SweptText("k"))); });
  table.Row("CFDictionary::HasValue(another holding itself)", Expect::AnswersDefault,
            [&] { EXPECT_FALSE(keyed->HasValue(other)); });
  table.Row("CFDictionary::HasValue(the value itself)", Expect::AnswersDefault,
            [&] { EXPECT_TRUE(keyed->HasValue(endless)); });
  table.Row("CFDictionary::HasValue(text)", Expect::AnswersDefault, [&] {
    EXPECT_TRUE(keyed->HasValue(SweptText("v")));
    EXPECT_FALSE(keyed->HasValue(SweptText("w")));
  });
  table.Row("CFMutableDictionary::SetValue(another holding itself as key)", Expect::Raises,
            [&] { keyed->SetValue(other, SweptText("w")); });
  table.Row("CFMutableDictionary::SetValue(text key)", Expect::AnswersDefault, [&] {
    keyed->SetValue(SweptText("t"), other);
    EXPECT_TRUE(keyed->HasKey(SweptText("t")));
  });
  table.Row("CFMutableDictionary::Remove(another holding itself)", Expect::AnswersDefault, [&] {
    keyed->Remove(other);
    EXPECT_EQ(keyed->Count(), 3);
  });
  table.Row("CFDictionary(two keys holding themselves)", Expect::Raises,
            [&] { CFDictionary({endless, other}, {SweptText("a"), SweptText("b")}); });
  table.Row("CFDictionary(a key holding itself and a text)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(CFDictionary({endless, SweptText("k")}, {SweptText("a"), SweptText("b")}).Count(), 2); });
  // Keys that came to reach themselves, and to equal each other, after they
  // were stored (the copy of an array holds the caller's mutable one) are
  // never compared: their values are read beside them.
  const auto plainArray = [](const char* text) {
    auto array = fw::New<CFMutableArray>(int64_t(0));
    array->Append(SweptText(text));
    return array;
  };
  auto inner = plainArray("x"), otherInner = plainArray("y");
  auto cameToReach = fw::New<CFMutableDictionary>();
  cameToReach->SetValue(fw::New<CFArray>(std::vector<fw::Ref<CFType>>{inner}), SweptText("a"));
  cameToReach->SetValue(fw::New<CFArray>(std::vector<fw::Ref<CFType>>{otherInner}), SweptText("b"));
  for (const auto& each : {inner, otherInner}) {
    each->SetValue(0, SweptText("z"));
    each->Append(each);
  }
  const auto keysAndValues = [](const CFDictionary& dictionary) {
    std::vector<const void*> keys(size_t(dictionary.Count())), values(keys.size());
    CFDictionaryGetKeysAndValues(static_cast<CFDictionaryRef>(dictionary.Reference()), keys.data(), values.data());
    return std::make_pair(keys, values);
  };
  table.Row("CFDictionaryGetKeysAndValues(keys that came to hold themselves)", Expect::AnswersDefault, [&] {
    const auto [keys, values] = keysAndValues(*cameToReach);
    ASSERT_EQ(values.size(), 2u);
    std::vector<std::string> read;
    for (size_t i = 0; i < keys.size(); ++i) {
      const auto held = static_cast<CFArrayRef>(keys[i]);
      const bool first = CFArrayGetValueAtIndex(held, 0) == inner->Reference();
      read.push_back(std::string(first ? "inner " : "other ") + CFString(CFTypeRef{values[i]}, false).StringValue());
    }
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (std::vector<std::string>{"inner a", "other b"}));
  });
  table.Row("CFDictionaryGetKeysAndValues(1,000 texts)", Expect::AnswersDefault, [&] {
    auto many = fw::New<CFMutableDictionary>();
    for (int i = 0; i < 1000; ++i) many->SetValue(SweptText(std::to_string(i).c_str()), SweptText("v"));
    const auto [keys, values] = keysAndValues(*many);
    for (size_t i = 0; i < keys.size(); ++i)
      EXPECT_EQ(CFDictionaryGetValue(static_cast<CFDictionaryRef>(many->Reference()), keys[i]), values[i]);
  });
  table.Run();
  EXPECT_EQ(keyed->Count(), 3);
  // The cycles go, and the collections with them.
  keyed->Clear();
  inner->SetValue(1, SweptText("y"));
  otherInner->SetValue(1, SweptText("y"));
}

// A dictionary keeps a copy of each key it is handed, which a lookup with
// the caller's own key compares with it. Where the key holds itself or nests
// past the bound, the copy holds the very objects the key holds, and the
// comparison ends at once: each road that stores such a key stores it, and
// the caller's key finds, replaces and removes its entry, as a 3-deep one does.
TEST_F(CFSweepTest, KeysPastTheBoundFindTheirEntries) {
  Cocoa::NestedCollections natives;
  const std::vector<std::pair<std::string, id>> keys = {{"3 deep", natives.Arrays(3)},
                                                        {"513 deep", natives.Arrays(513)},
                                                        {"100,000 deep", natives.Arrays(100000)},
                                                        {"holding itself", natives.ArrayHoldingItself()}};
  // A new wrapper of the key at each call, as a caller holding the native key makes one.
  const auto keyOf = [](id key) -> fw::Ref<CFType> { return fw::New<CFMutableArray>(CFTypeRef{key}, false); };
  const auto found = [&](const CFDictionary& dictionary, id key) {
    ASSERT_EQ(dictionary.Count(), 1);
    const fw::Ref<CFType> value = dictionary.Value(keyOf(key));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->VariantValue().StringValue(), "v");
    EXPECT_TRUE(dictionary.HasKey(keyOf(key)));
    EXPECT_EQ(dictionary.Lookup(keyOf(key), SweptText("d"))->VariantValue().StringValue(), "v");
  };
  const auto replacedAndRemoved = [&](CFMutableDictionary& dictionary, id key) {
    dictionary.SetValue(keyOf(key), SweptText("w"));
    EXPECT_EQ(dictionary.Count(), 1);
    EXPECT_EQ(dictionary.Value(keyOf(key))->VariantValue().StringValue(), "w");
    dictionary.Remove(keyOf(key));
    EXPECT_EQ(dictionary.Count(), 0);
    EXPECT_FALSE(dictionary.HasKey(keyOf(key)));
  };
  Sweep::Table table;
  for (const auto& [label, key] : keys) {
    table.Row("CFMutableDictionary::SetValue(" + label + ")", Expect::AnswersDefault, [&, key] {
      CFMutableDictionary dictionary;
      dictionary.SetValue(keyOf(key), SweptText("v"));
      found(dictionary, key);
      replacedAndRemoved(dictionary, key);
    });
    table.Row("CFDictionary(keys, values)(" + label + "), and its mutable copy", Expect::AnswersDefault, [&, key] {
      auto dictionary = fw::New<CFDictionary>(std::vector{keyOf(key)}, std::vector{SweptText("v")});
      found(*dictionary, key);
      CFMutableDictionary copy(dictionary);
      found(copy, key);
      replacedAndRemoved(copy, key);
    });
  }
  table.Run();
}

// GNUstep keeps one copy of equal attribute dictionaries for every text and
// compares a new one with those it keeps, so two texts alive together whose
// attribute values hold themselves (or nest 100,000 deep) ended the process:
// such attributes are refused before a text is made (the C function answers
// NULL). Flat, 3-deep and 511-deep values (the dictionary adds a level) make
// texts alive together as the kit makes them.
TEST_F(CFSweepTest, AttributedStringsOfGraphs) {
  Cocoa::NestedCollections natives;
  const auto attributes = [](id value) {
    return fw::New<CFDictionary>(
        CFTypeRef{Cocoa::Send<id>(Cocoa::CachedClass<"NSDictionary">(), "dictionaryWithObject:forKey:", value, "k")},
        false);
  };
  const auto madeTogether = [&](id one, id other) {
    const CFAttributedString first("ab", attributes(one)), second("cd", attributes(other));
    EXPECT_EQ(first.GetString() + second.GetString(), "abcd");
  };
  const auto created = [&](bool refused) {
    return Sweep::GraphSend{"CFAttributedStringCreate", [&, refused](id one, id other) {
      const CFStringRef text("ab");
      std::vector<CFAttributedStringRef> made;
      for (id value : {one, other})
        made.push_back(CFAttributedStringCreate(nullptr, static_cast<::CFStringRef>(text.Get()),
                                                static_cast<CFDictionaryRef>(attributes(value)->Reference())));
      for (CFAttributedStringRef each : made) {
        EXPECT_EQ(each == nullptr, refused);
        if (each != nullptr) CFRelease(each);
      }
    }};
  };
  Sweep::Table table;
  Sweep::AddRefusedAndAnswered(table, natives, {{"CFAttributedString(text, attributes)", madeTogether, 1}});
  Sweep::AddGraphRows(table, created(true), Sweep::EndlessGraphs(natives), Expect::AnswersDefault);
  Sweep::AddGraphRows(table, created(false), Sweep::OrdinaryGraphs(natives, 1), Expect::AnswersDefault);
  table.Run();
}

// The conversions between framework values and native collections recurse
// once per level: as deep as a property list nests (512) they convert and
// read back whole; 100,000 levels, which would overflow the stack, are
// refused whichever way the conversion goes.
TEST_F(CFSweepTest, ConversionsNestedPastTheBound) {
  constexpr int kBound = 512, kDeep = 100000;
  using fw::testing_support::NestedValues;
  NestedValues values;
  const fw::Variant arrayAtBound = values.NestedArray(kBound), deepArray = values.NestedArray(kDeep);
  const auto dictionaryAtBound = values.NestedDictionary(kBound), deepDictionary = values.NestedDictionary(kDeep);
  Cocoa::NestedCollections natives;
  const auto nativeArray = [&](int levels) { return fw::New<CFArray>(CFTypeRef{natives.Arrays(levels)}, false); };
  const auto nativeDictionary = [&](int levels) {
    return fw::New<CFDictionary>(CFTypeRef{natives.Dictionaries(levels)}, false);
  };
  const fw::Ref<CFType> nativeArrayAtBound = nativeArray(kBound), deepNativeArray = nativeArray(kDeep);
  const auto nativeDictionaryAtBound = nativeDictionary(kBound), deepNativeDictionary = nativeDictionary(kDeep);
  const auto depthOf = [](const fw::Ref<CFType>& native) { return NestedValues::Depth(native->VariantValue()); };
  Sweep::Table table;
  table.Row("CFTypeFromVariant(an array 100,000 deep)", Expect::Raises, [&] { CFTypeFromVariant(deepArray); });
  table.Row("CFTypeFromVariant(a dictionary 100,000 deep)", Expect::Raises,
            [&] { CFTypeFromVariant(fw::Variant(deepDictionary)); });
  table.Row("CFTypeFromVariant(an array 512 deep)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(depthOf(CFTypeFromVariant(arrayAtBound)), kBound); });
  table.Row("CFTypeFromVariant(a dictionary 512 deep)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(depthOf(CFTypeFromVariant(fw::Variant(dictionaryAtBound))), kBound); });
  table.Row("CFArray::CreateFromObjectsArray(100,000 deep)", Expect::Raises,
            [&] { CFArray::CreateFromObjectsArray(deepArray); });
  table.Row("CFArray::CreateFromObjectsArray(512 deep)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(depthOf(CFArray::CreateFromObjectsArray(arrayAtBound)), kBound); });
  table.Row("CFMutableArray::FromVariants(100,000 deep)", Expect::Raises,
            [&] { CFMutableArray::FromVariants(deepArray); });
  table.Row("CFMutableArray::FromVariants(512 deep)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(depthOf(CFMutableArray::FromVariants(arrayAtBound)), kBound); });
  table.Row("CFDictionary::CreateFromDictionary(100,000 deep)", Expect::Raises,
            [&] { CFDictionary::CreateFromDictionary(deepDictionary); });
  table.Row("CFDictionary::CreateFromDictionary(512 deep)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(depthOf(CFDictionary::CreateFromDictionary(dictionaryAtBound)), kBound); });
  table.Row("CFMutableDictionary(a Dictionary 100,000 deep)", Expect::Raises,
            [&] { CFMutableDictionary converted(deepDictionary); });
  table.Row("CFMutableDictionary(a Dictionary 512 deep)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(NestedValues::Depth(CFMutableDictionary(dictionaryAtBound).VariantValue()), kBound); });
  table.Row("CFType::VariantValue(an array 100,000 deep)", Expect::Raises, [&] { deepNativeArray->VariantValue(); });
  table.Row("CFType::VariantValue(an array 512 deep)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(depthOf(nativeArrayAtBound), kBound); });
  table.Row("CFArray::VariantValue(100,000 deep)", Expect::Raises,
            [&] { static_cast<const CFArray&>(*deepNativeArray).VariantValue(); });
  table.Row("CFArray::VariantValue(512 deep)", Expect::AnswersDefault, [&] {
    EXPECT_EQ(NestedValues::Depth(static_cast<const CFArray&>(*nativeArrayAtBound).VariantValue()), kBound);
  });
  table.Row("CFDictionary::VariantValue(100,000 deep)", Expect::Raises, [&] { deepNativeDictionary->VariantValue(); });
  table.Row("CFDictionary::VariantValue(512 deep)", Expect::AnswersDefault,
            [&] { EXPECT_EQ(NestedValues::Depth(nativeDictionaryAtBound->VariantValue()), kBound); });
  table.Row("CFDictionary::AsDictionary(100,000 deep)", Expect::Raises, [&] { deepNativeDictionary->AsDictionary(); });
  table.Row("CFDictionary::AsDictionary(512 deep)", Expect::AnswersDefault, [&] {
    EXPECT_EQ(NestedValues::Depth(fw::Variant(nativeDictionaryAtBound->AsDictionary())), kBound);
  });
  table.Run();
}

TEST_F(CFSweepTest, PropertyListsLocationsAndStreams) {
  auto url = CFURL::CreateFromPOSIXPath("/tmp", true);
  auto block = fw::New<fw::MemoryBlock>(std::string_view("property"));
  std::string errorText;
  bool stale = false;
  Sweep::Table table;
  table.Row("NewCFPropertyList(Nil data)", Expect::NilObject,
            [&] { NewCFPropertyList(fw::Ref<CFData>(), Immutable, errorText); });
  table.Row("Write(Nil stream)", Expect::NilObject, [&] { Write(CFString("x"), nullptr, XMLFormat, errorText); });
  table.Row("CFURL(Nil base)", Expect::SendsNilOn,
            [] { EXPECT_EQ(CFURL(fw::Ref<CFURL>(), "file:///tmp/").StringValue(), "file:///tmp/"); });
  table.Row("CFURL(Nil item)", Expect::AnswersDefault, [] { EXPECT_FALSE(CFURL(fw::Ref<fw::FolderItem>(), false)); });
  table.Row("CFURL::CreateFromFSRef(Nil)", Expect::NilObject, [] { CFURL::CreateFromFSRef(nullptr); });
  table.Row("CFURL::CreateBookmarkData(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(CFURL::CreateBookmarkData(nullptr, 0, {}, nullptr), nullptr); });
  table.Row("CFURL::CreateBookmarkDataFromFile(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(CFURL::CreateBookmarkDataFromFile(nullptr), nullptr); });
  table.Row("CFURL::CreateByResolvingBookmarkData(Nil)", Expect::NilObject,
            [&] { CFURL::CreateByResolvingBookmarkData(nullptr, stale, 0, {}, nullptr); });
  table.Row("CFURL::ResolveAlias on an empty URL", Expect::NilObject,
            [] { CFURL(fw::Ref<fw::FolderItem>(), false).ResolveAlias(0); });
  table.Row("CFBundle::NewCFBundleFromURL(Nil)", Expect::AnswersDefault,
            [] { EXPECT_EQ(CFBundle::NewCFBundleFromURL(nullptr), nullptr); });
  table.Row("CFBundle::NewCFBundlesFromFolder(Nil)", Expect::AnswersDefault, [] {
    auto bundles = CFBundle::NewCFBundlesFromFolder(nullptr);
    ASSERT_NE(bundles, nullptr);
    EXPECT_EQ(bundles->Count(), 0);
  });
  table.Row("RequiredBundle(Nil)", Expect::NilObject, [] { RequiredBundle(nullptr); });
  table.Row("CFRunLoop::AddSource(Nil)", Expect::AnswersDefault, [] {
    auto loop = CFRunLoop::Current();
    loop->AddSource(nullptr);
    loop->RemoveSource(nullptr);
    EXPECT_FALSE(loop->ContainsSource(nullptr));
  });
  table.Row("CFPreferences::SetValue(Nil)", Expect::SendsNilOn, [] {
    CFPreferences::SetValue("SweepKey", fw::New<CFString>("x"));
    CFPreferences::SetValue("SweepKey", nullptr);
    EXPECT_EQ(CFPreferences::Value("SweepKey"), nullptr);
  });
  table.Row("CFReadStream(Nil URL)", Expect::NilObject, [] { CFReadStream(fw::Ref<CFURL>()); });
  table.Row("CFReadStream(Nil block)", Expect::NilObject, [] { CFReadStream(fw::Ref<fw::MemoryBlock>()); });
  table.Row("CFWriteStream(Nil URL)", Expect::NilObject, [] { CFWriteStream(fw::Ref<CFURL>(), false); });
  table.Row("CFWriteStream(Nil block)", Expect::NilObject, [] { CFWriteStream(fw::Ref<fw::MemoryBlock>()); });
  table.Row("CFReadStream::SetProperty(Nil)", Expect::NilObject,
            [&] { CFReadStream(block).SetProperty(CFStream::kPropertyFileCurrentOffset(), nullptr); });
  table.Row("CFWriteStream::SetProperty(Nil)", Expect::NilObject,
            [&] { CFWriteStream(block).SetProperty(CFStream::kPropertyFileCurrentOffset(), nullptr); });
  table.Row("CFStream::NewBoundPairFromSocket(Nil)", Expect::NilObject, [] {
    fw::Ref<CFReadStream> in;
    fw::Ref<CFWriteStream> out;
    CFStream::NewBoundPairFromSocket(nullptr, in, out);
  });
  table.Row("CFSocketSignature(null record)", Expect::NilObject,
            [] { CFSocketSignature(static_cast<const void*>(nullptr)); });
  table.Row("CFSocketSignature()::address", Expect::NilObject, [] { CFSocketSignature().address(); });
  table.Row("CFSocketSignature(Nil address)::address", Expect::NilObject,
            [] { CFSocketSignature(1, 1, 0, nullptr).address(); });
  for (int64_t index : {kMinusOne, kPast32Bits}) {
    const std::string n = "(" + std::to_string(index) + ")";
    table.Row("NewCFPropertyList(mutability " + std::to_string(index) + ")", Expect::AnswersDefault, [&, index] {
      auto list = NewCFPropertyList("(a, b)", index, errorText);
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->VariantValue().ArrayValue().size(), 2u);
    });
    table.Row("Write(format " + std::to_string(index) + ")", Expect::AnswersDefault, [&, index] {
      auto out = fw::New<CFWriteStream>(fw::New<fw::MemoryBlock>(int64_t(256)));
      ASSERT_TRUE(out->Open());
      EXPECT_FALSE(Write(CFString("x"), out, index, errorText));
    });
    table.Row("CFStream::NewBoundPairFromHostAddress(port " + std::to_string(index) + ")", Expect::AnswersDefault,
              [index] {
                fw::Ref<CFReadStream> in;
                fw::Ref<CFWriteStream> out;
                CFStream::NewBoundPairFromHostAddress("localhost", index, in, out);
                ASSERT_NE(in, nullptr);
                EXPECT_FALSE(in->Open() && in->IsOpen() && !in->HadError() && in->HasDataAvailable());
              });
    table.Row("CFReadStream::Read" + n, Expect::AnswersDefault, [&, index] {
      CFReadStream in(block);
      ASSERT_TRUE(in.Open());
      std::string bytes;
      EXPECT_EQ(in.Read(index, bytes) ? bytes : "", index < 0 ? "p" : "property");
    });
    table.Row("CFSocketSignature(numbers " + std::to_string(index) + ")", Expect::AnswersDefault, [index] {
      CFSocketSignature signature(index, index, index, nullptr);
      EXPECT_EQ(signature.protocolFamily(), int32_t(index));
      EXPECT_EQ(signature.socketType(), int32_t(index));
      EXPECT_EQ(signature.protocol(), int32_t(index));
    });
  }
  table.Run();
}

// Every member that hands a text, a number or a URL on to the system, with
// the sweep's odd ones.

// A native string made by the framework's conversion holds the whole text
// (bytes that are not UTF-8 as U+FFFD); the text read back of a CF string
// ends at its first NUL, as does a CFString made of a text.
std::string Converted(const std::string& text) { return fw::ToValidUTF8(text.substr(0, text.find('\0'))); }
bool HoldsNUL(const std::string& text) { return text.find('\0') != std::string::npos; }

TEST_F(CFSweepTest, Texts) {
  Sweep::Table table;
  table.Texts("CFString(text)", Expect::AnswersDefault,
              [](const std::string& text) { EXPECT_EQ(CFString(text).StringValue(), Converted(text)); });
  // Latin-1 takes every byte up to the NUL.
  table.Texts("CFString(text, ISO Latin-1)", Expect::AnswersDefault, [](const std::string& text) {
    EXPECT_EQ(CFString(text, fw::TextEncoding::ISOLatin1).Length(), int64_t(text.substr(0, text.find('\0')).size()));
  });
  // UTF-16 takes every byte, NULs included; an odd last byte is no character.
  table.Texts("CFString(text, UTF-16)", Expect::AnswersDefault, [](const std::string& text) {
    CFString string(text, fw::TextEncoding::UTF16);
    if (string) { EXPECT_EQ(string.Length(), int64_t(text.size() / 2)); }
  });
  // A CFString of a text with a NUL holds the part before it, which is less
  // than the whole text and does not hold it.
  table.Texts("CFString::Compare(text)", Expect::AnswersDefault, [](const std::string& text) {
    EXPECT_EQ(CFString(text).Compare(std::string_view(text)), HoldsNUL(text) ? -1 : 0);
  });
  table.Texts("CFString::StringCompareWithOptions", Expect::AnswersDefault, [](const std::string& text) {
    EXPECT_EQ(CFString(text).StringCompareWithOptions(text, 0), HoldsNUL(text) ? -1 : 0);
  });
  // The text finds itself whole; the empty text finds nothing.
  table.Texts("CFString::StringFindWithOptions", Expect::AnswersDefault, [](const std::string& text) {
    CFString string(text);
    const bool found = !text.empty() && !HoldsNUL(text);
    EXPECT_EQ(string.StringFindWithOptions(text, 0, {}), (CFRange{0, found ? string.Length() : 0}));
  });
  table.Texts("CFString::CreateArrayWithFindResults", Expect::AnswersDefault, [](const std::string& text) {
    auto found = CFString(text).CreateArrayWithFindResults(text, 0, {});
    if (text.empty() || HoldsNUL(text))
      EXPECT_EQ(found, nullptr);
    else
      EXPECT_EQ(found->Count(), 1);
  });
  table.Texts("CFMutableString(text)", Expect::AnswersDefault,
              [](const std::string& text) { EXPECT_EQ(CFMutableString(text).StringValue(), Converted(text)); });
  table.Texts("CFMutableString::Append", Expect::AnswersDefault, [](const std::string& text) {
    CFMutableString string("x");
    string.Append(text);
    EXPECT_EQ(string.StringValue(), "x" + Converted(text));
  });
  table.Texts("CFMutableString::InsertString", Expect::AnswersDefault, [](const std::string& text) {
    CFMutableString string("xy");
    string.InsertString(text, 1);
    EXPECT_EQ(string.StringValue(), Converted("x" + text + "y"));
  });
  table.Texts("CFMutableString::NormalizeUnicode", Expect::AnswersDefault, [](const std::string& form) {
    CFMutableString string("Caf\xC3\xA9");
    string.NormalizeUnicode(form);
    EXPECT_EQ(string.StringValue(), "Caf\xC3\xA9");
  });
  table.Texts("CFMutableString::TrimString", Expect::AnswersDefault, [](const std::string& text) {
    const std::string framed = Converted(text) + "mid" + Converted(text);
    CFMutableString string(framed);
    string.TrimString(text);
    EXPECT_EQ(string.StringValue(), HoldsNUL(text) ? framed : "mid");
  });
  table.Texts("CFStringRef(text)", Expect::AnswersDefault,
              [](const std::string& text) { EXPECT_EQ(CFStringRef(text).Text(), Converted(text)); });
  table.Texts("CFAttributedString(text)", Expect::AnswersDefault, [](const std::string& text) {
    EXPECT_EQ(CFAttributedString(text, nullptr).GetString(), Converted(text));
  });
  table.Texts("CFTypeFromVariant(text)", Expect::AnswersDefault, [](const std::string& text) {
    EXPECT_EQ(CFTypeFromVariant(fw::Variant(text))->VariantValue().StringValue(), Converted(text));
  });
  // A UUID's text followed by a NUL and more is no UUID's text.
  table.Each<std::string>("CFUUID(text)", Expect::AnswersDefault, OddNames("00010203-0405-0607-0809-0A0B0C0D0E0F"),
                          [](const std::string& text) { EXPECT_FALSE(CFUUID(text)); });
  // Bytes, not text: all of them, NULs included.
  table.Texts("CFMutableData::Append(text)", Expect::AnswersDefault, [](const std::string& text) {
    CFMutableData data;
    data.Append(std::string_view(text));
    EXPECT_EQ(data.Length(), int64_t(text.size()));
  });
  table.Run();
}

TEST_F(CFSweepTest, PropertyListsAndPreferences) {
  std::string errorText;
  // The bytes are parsed whole: only the megabyte of letters is a property
  // list (an OpenStep string); a NUL or a byte that is no UTF-8 ends none.
  auto expectParsed = [](const std::string& text, const fw::Ref<CFPropertyList>& list) {
    if (text.size() == (size_t{1} << 20))
      EXPECT_EQ(list->VariantValue().StringValue(), text);
    else
      EXPECT_EQ(list, nullptr);
  };
  Sweep::Table table;
  table.Texts("CFType::CreateFromPListString", Expect::AnswersDefault,
              [&](const std::string& text) { expectParsed(text, CFType::CreateFromPListString(text, Immutable)); });
  table.Texts("CFString::CreateFromPListString", Expect::AnswersDefault,
              [&](const std::string& text) { expectParsed(text, CFString::CreateFromPListString(text)); });
  table.Texts("NewCFPropertyList(text)", Expect::AnswersDefault, [&](const std::string& text) {
    expectParsed(text, NewCFPropertyList(text, Immutable, errorText));
    EXPECT_EQ(errorText.empty(), text.size() == (size_t{1} << 20));
  });
  // The key is the framework's native string of it, read and written alike;
  // one holding a NUL names no value, nor the one of the key before the NUL.
  // One of 1 MB would make an entry larger than the domain's reader takes
  // at the next start: it is not stored either.
  CFPreferences::SetValue("before", fw::New<CFString>("kept"));
  table.Texts("CFPreferences::SetValue, Value, VariantValue", Expect::AnswersDefault, [](const std::string& key) {
    const bool namesNothing = key.find('\0') != std::string::npos || key.size() >= (size_t{1} << 20);
    CFPreferences::SetValue(key, fw::New<CFString>("v"));
    auto value = CFPreferences::Value(key);
    EXPECT_EQ(value ? value->VariantValue().StringValue() : "", namesNothing ? "" : "v");
    EXPECT_EQ(CFPreferences::VariantValue(key, "default").StringValue(), namesNothing ? "default" : "v");
    CFPreferences::SetValue(key, nullptr);
    EXPECT_EQ(CFPreferences::Value(key), nullptr);
    EXPECT_EQ(CFPreferences::VariantValue(key, "default").StringValue(), "default");
    EXPECT_EQ(CFPreferences::VariantValue("before", "").StringValue(), "kept");
  });
  // The preferences keep a copy of their own, whole: an array the caller
  // changes later (to hold itself, here) changes nothing stored.
  table.Row("CFPreferences::SetValue(holding an array that comes to hold itself)", Expect::AnswersDefault, [] {
    auto inner = fw::New<CFMutableArray>(int64_t(0));
    inner->Append(SweptText("x"));
    CFPreferences::SetValue("SweepChanged", fw::New<CFArray>(std::vector<fw::Ref<CFType>>{inner}));
    inner->Append(inner);
    EXPECT_TRUE(CFPreferences::Sync());
    const auto stored = CFPreferences::Value("SweepChanged");
    ASSERT_TRUE(stored);
    EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(CFArrayGetValueAtIndex(
                  static_cast<CFArrayRef>(stored->Reference()), 0))),
              1);
    inner->SetValue(1, SweptText("y"));
    CFPreferences::SetValue("SweepChanged", nullptr);
  });
  table.Run();
  CFPreferences::SetValue("before", nullptr);
}

TEST_F(CFSweepTest, BundlesAndConstants) {
  auto bundle = Bundle();
  ASSERT_TRUE(IsValid(bundle));
  auto application = CFBundle::Application();
  Sweep::Table table;
  table.Each<std::string>("CFBundle::NewCFBundleFromID", Expect::AnswersDefault, OddNames("com.apple.CoreFoundation"),
                          [](const std::string& id) { EXPECT_EQ(CFBundle::NewCFBundleFromID(id), nullptr); });
  table.Each<std::string>("CFBundle::DataPointerNotRetained", Expect::AnswersDefault, OddNames("kCFBooleanTrue"),
                          [&](const std::string& name) { EXPECT_EQ(bundle->DataPointerNotRetained(name), nullptr); });
  table.Each<std::string>("CFBundle::FunctionPointerForName", Expect::AnswersDefault, OddNames("CFRetain"),
                          [&](const std::string& name) { EXPECT_EQ(bundle->FunctionPointerForName(name), nullptr); });
  table.Each<std::string>("CFBundle::StringPointerRetained", Expect::AnswersDefault, OddNames("kCFURLNameKey"),
                          [&](const std::string& name) { EXPECT_EQ(bundle->StringPointerRetained(name).Text(), ""); });
  table.Each<std::string>("CFBundle::InfoDictionaryValue", Expect::AnswersDefault, OddNames("CFBundleExecutable"),
                          [&](const std::string& key) { EXPECT_EQ(application->InfoDictionaryValue(key), nullptr); });
  table.Each<std::string>("CFConstant", Expect::AnswersDefault, OddNames("kCFURLNameKey"),
                          [](const std::string& name) { EXPECT_EQ(CFConstant(name).Text(), ""); });
  table.Each<std::string>("ExportedAddress", Expect::AnswersDefault, OddNames("kCFBooleanTrue"),
                          [&](const std::string& name) { EXPECT_EQ(ExportedAddress(bundle, name), nullptr); });
  table.Each<std::string>("ExportedReference", Expect::AnswersDefault, OddNames("kCFBooleanTrue"),
                          [&](const std::string& name) { EXPECT_EQ(ExportedReference(bundle, name), nullptr); });
  table.Each<std::string>("StringConstant", Expect::AnswersDefault, OddNames("NSWindowDidMoveNotification"),
                          [](const std::string& name) { EXPECT_EQ(Cocoa::StringConstant(name), ""); });
  table.Run();
}

TEST_F(CFSweepTest, URLsAndStreams) {
  auto base = fw::New<CFURL>("http://h/dir/");
  auto block = fw::New<fw::MemoryBlock>(std::string_view("property"));
  auto number = fw::New<CFNumber>(fw::Variant(int64_t(7)));
  // Only text without a NUL and of valid UTF-8 is a URL, kept as written.
  auto expectURL = [](const std::string& text, const CFURL& url) {
    const bool isURL = text.find('\0') == std::string::npos && fw::ToValidUTF8(text) == text;
    EXPECT_EQ(bool(url), isURL);
    if (isURL) { EXPECT_EQ(url.RelativeURL(), text); }
  };
  Sweep::Table table;
  for (const auto& texts : {Sweep::OddTexts(), Sweep::OddURLTexts()}) {
    table.Each<std::string>("CFURL(text)", Expect::AnswersDefault, texts,
                            [&](const std::string& text) { expectURL(text, CFURL(text)); });
    table.Each<std::string>("CFURL(base, text)", Expect::AnswersDefault, texts,
                            [&](const std::string& text) { expectURL(text, CFURL(base, text)); });
  }
  table.Texts("CFURL::QueryString", Expect::AnswersDefault,
              [](const std::string& text) { EXPECT_EQ(CFURL("http://h/?q=1").QueryString(text), "q=1"); });
  // A property the stream has not is none; one set reads back.
  table.Texts("CFReadStream::GetProperty, SetProperty", Expect::AnswersDefault, [&](const std::string& name) {
    CFReadStream in(block);
    EXPECT_FALSE(IsValid(in.GetProperty(name)));
    if (in.SetProperty(name, number)) { EXPECT_TRUE(IsValid(in.GetProperty(name))); }
  });
  table.Texts("CFWriteStream::GetProperty, SetProperty", Expect::AnswersDefault, [&](const std::string& name) {
    CFWriteStream out(fw::New<fw::MemoryBlock>(int64_t(16)));
    EXPECT_FALSE(IsValid(out.GetProperty(name)));
    if (out.SetProperty(name, number)) { EXPECT_TRUE(IsValid(out.GetProperty(name))); }
  });
  // At most the block's size, all bytes alike.
  table.Texts("CFWriteStream::Write", Expect::AnswersDefault, [](const std::string& bytes) {
    CFWriteStream out(fw::New<fw::MemoryBlock>(int64_t(16)));
    ASSERT_TRUE(out.Open());
    EXPECT_EQ(out.Write(bytes), int64_t(std::min<size_t>(bytes.size(), 16)));
  });
  // No such host: no pair; a name holding a NUL is not looked up at all.
  table.Each<std::string>("CFStream::NewBoundPairFromHostAddress", Expect::AnswersDefault, OddNames("localhost"),
                          [](const std::string& host) {
    fw::Ref<CFReadStream> in;
    fw::Ref<CFWriteStream> out;
    CFStream::NewBoundPairFromHostAddress(host, 80, in, out);
    EXPECT_FALSE(IsValid(in) || IsValid(out));
  });
  table.Run();
}

TEST_F(CFSweepTest, Numbers) {
  Sweep::Table table;
  // A moment that is no number is none; any other is kept as it is.
  table.Numbers("CFDate(absolute time)", Expect::AnswersDefault, [](const double& at) {
    CFDate date(at);
    if (std::isnan(at))
      EXPECT_FALSE(date);
    else
      EXPECT_EQ(date.AbsoluteTime(), at);
  });
  table.Numbers("CFTypeFromVariant(double)", Expect::AnswersDefault, [](const double& value) {
    const double read = CFTypeFromVariant(fw::Variant(value))->VariantValue().DoubleValue();
    EXPECT_TRUE(std::isnan(value) ? std::isnan(read) : read == value);
  });
  table.Numbers("CFNumber(double)", Expect::AnswersDefault, [](const double& value) {
    CFNumber number{fw::Variant(value)};
    EXPECT_TRUE(number.IsFloat());
    if (std::isnan(value))
      EXPECT_TRUE(std::isnan(number.DoubleValue()));
    else
      EXPECT_EQ(number.DoubleValue(), value);
  });
  table.Run();
}

} // namespace
} // namespace CoreFoundation
