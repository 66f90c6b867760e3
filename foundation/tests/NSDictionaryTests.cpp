#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "bridge/NativeString.h"
#include "corefoundation/CFArray.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFString.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSEnumerator.h"
#include "foundation/NSMutableDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSURL.h"
#include "foundation/tests/CollectionTesting.h"
#include "framework/Exceptions.h"
#include "native/corefoundation/CoreFoundation.h"

namespace Cocoa {
namespace {

class NSDictionaryTest : public CollectionTest {
protected:
  // {"a": "1", "b": "2"}
  static fw::Ref<NSDictionary> Sample() {
    return NSDictionary::CreateFromObjects({Text("a"), Text("b")}, {Text("1"), Text("2")});
  }
};

TEST_F(NSDictionaryTest, ConstructionRefusesAbsentArguments) {
  EXPECT_EQ(NilMessage([] { NSDictionary d{fw::Ref<NSArray>(), fw::Ref<NSArray>()}; }),
            "Cocoa.NSDictionary.Constructor: keys cannot be nil.");
  EXPECT_EQ(NilMessage([] { NSDictionary d{fw::Ref<NSDictionary>()}; }), "otherDictionary cannot be nil.");
  EXPECT_EQ(NilMessage([] { NSDictionary d{fw::Ref<NSString>()}; }), "path cannot be nil.");
  EXPECT_THROW(NSDictionary::CreateFromObject(nullptr, Text("v")->Id()), fw::NilObjectException);
  EXPECT_THROW(NSDictionary::CreateFromObjects({Text("k")}, {nullptr}), fw::NilObjectException);
  EXPECT_FALSE(NSDictionary::CreateFromDictionary(fw::New<NSDictionary>(nullptr, false)));
  EXPECT_FALSE(NSDictionary::CreateFromFile(nullptr));
}

TEST_F(NSDictionaryTest, Access) {
  auto d = Sample();
  EXPECT_EQ(d->Count(), 2);
  EXPECT_EQ(StringFromNative(d->Value(Text("b")->Id())), "2");
  EXPECT_EQ(d->Value(Text("z")->Id()), nullptr);
  EXPECT_EQ(NilMessage([&] { d->Value(nullptr); }), "key cannot be nil.");
  EXPECT_TRUE(d->HasKey(Text("a")));
  EXPECT_FALSE(d->HasKey(Text("A")));
  EXPECT_EQ(d->NSStringValue(Text("a"))->StringValue(), "1");
  EXPECT_FALSE(d->NSStringValue(Text("z")));
  EXPECT_EQ(d->AllKeys(Text("2"))->StringValues(), (std::vector<std::string>{"b"}));
  EXPECT_EQ(d->AllKeys()->Count(), 2u);
  EXPECT_TRUE(d->IsEqual(d->Copy()));
  EXPECT_FALSE(d->IsEqual(nullptr));
  auto empty = NSDictionary::Create();
  EXPECT_TRUE(IsValid(empty->AllValues()));
  EXPECT_EQ(empty->KeyEnumerator()->NextObject(), nullptr);
}

TEST_F(NSDictionaryTest, EnumeratorsPairKeysWithValues) {
  auto d = Sample();
  auto keys = d->KeyEnumerator();
  auto values = d->ValueEnumerator();
  int seen = 0;
  while (id key = keys->NextObject()) {
    EXPECT_EQ(values->NextObject(), d->Value(key));
    ++seen;
  }
  EXPECT_EQ(seen, 2);
}

TEST_F(NSDictionaryTest, FileRoundTripAndAttributes) {
  auto file = TemporaryFile("dictionary.plist");
  auto d = Sample();
  ASSERT_TRUE(d->WriteToFile(file, true));
  EXPECT_TRUE(d->IsEqual(NSDictionary::CreateFromFile(file)));
  EXPECT_TRUE(NSMutableDictionary(file).IsEqual(d));
  EXPECT_TRUE(NSDictionary(Text(file->NativePath())).IsEqual(d));
  EXPECT_EQ(NilMessage([&] { d->WriteToFile(nullptr, true); }), "file cannot be nil.");
  EXPECT_FALSE(d->WriteToURL(nullptr, true));
  NSDictionary missing(Text(TemporaryFile("missing.plist")->NativePath()));
  EXPECT_FALSE(missing.Id());

  std::filesystem::permissions(file->NativePath(), std::filesystem::perms(0640));
  id manager = Cocoa::Send<id>(NSClassFromString("NSFileManager"), "defaultManager");
  auto attributes = WrapBorrowed<NSDictionary>(
      Cocoa::Send<id>(manager, "attributesOfItemAtPath:error:", file->NativePath(), static_cast<void*>(nullptr)));
  ASSERT_TRUE(attributes);
  EXPECT_EQ(attributes->FileSize(), std::filesystem::file_size(file->NativePath()));
  EXPECT_EQ(attributes->FilePosixPermissions(), 0640u);
  EXPECT_EQ(attributes->FileType()->StringValue(), "NSFileTypeRegular");
  EXPECT_TRUE(attributes->FileModificationDate());
  EXPECT_TRUE(attributes->FileOwnerAccountID());
  // Missing attributes: wrappers without objects for names, Nil for the rest.
  auto none = NSDictionary::Create();
  EXPECT_TRUE(none->FileGroupOwnerAccountName());
  EXPECT_FALSE(IsValid(none->FileGroupOwnerAccountName()));
  EXPECT_FALSE(none->FileOwnerAccountID());
}

// GNUstep's XML parser dropped a CDATA section's text: a file holding
// sections reads as its plain twin (the text escaped) does, by the wrapper's
// reader and by a send of GNUstep's own.
TEST_F(NSDictionaryTest, CDATASectionsInAFileReadAsTheirPlainTwin) {
  auto file = TemporaryFile("sections.plist");
  for (const char* entry : {"<key><![CDATA[k]]></key><string>x<![CDATA[a<b]]>y</string>",
                            "<key>k</key><string>xa&lt;by</string>"}) {
    SCOPED_TRACE(entry);
    std::ofstream(file->NativePath(), std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" << entry
        << "</dict></plist>\n";
    auto sent = WrapBorrowed<NSDictionary>(
        Cocoa::Send<id>(NSClassFromString("NSDictionary"), "dictionaryWithContentsOfFile:", file->NativePath()));
    ASSERT_TRUE(IsValid(sent));
    auto value = sent->NSStringValue(Text("k"));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->StringValue(), "xa<by");
    auto read = NSDictionary::CreateFromFile(file);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->IsEqual(sent));
  }
}

TEST_F(NSDictionaryTest, MutableEditing) {
  auto m = NSMutableDictionary::CreateWithCapacity(0);
  ASSERT_TRUE(IsValid(m));
  m->SetValue(Text("k")->Id(), Text("v")->Id());
  m->SetValue(Text("k")->Id(), Text("w")->Id());
  EXPECT_EQ(m->Count(), 1);
  EXPECT_EQ(m->NSStringValue(Text("k"))->StringValue(), "w");
  auto sum = m->Operator_Add(Sample());
  EXPECT_EQ(sum.get(), m.get());
  NSMutableDictionary onStack(int64_t(2));
  EXPECT_EQ(onStack.Operator_Add(Sample())->Id(), onStack.Id());
  EXPECT_EQ(m->Count(), 3);
  m->Remove(fw::Ref<NSArray>());
  m->Replace(nullptr);
  EXPECT_EQ(m->Count(), 3);
  m->Remove(NSArray::CreateFromArrayOfStrings({"a"}));
  EXPECT_EQ(m->Count(), 2);
  m->Replace(NSDictionary::Create());
  EXPECT_EQ(m->Count(), 0);
  EXPECT_EQ(NilMessage([&] { m->AddEntries(nullptr); }), "Cocoa.NSMutableDictionary.AddEntries: d cannot be nil.");
  EXPECT_THROW(m->SetValue(Text("k")->Id(), nullptr), fw::NilObjectException);
  EXPECT_THROW(m->SetValue(nullptr, Text("v")->Id()), fw::NilObjectException);
  EXPECT_THROW(NSMutableDictionary::CreateWithObject(Text("k")->Id(), nullptr), fw::NilObjectException);
  NSMutableDictionary fromArrays(NSArray::CreateFromArrayOfStrings({"x"}), NSArray::CreateFromArrayOfStrings({"1"}));
  fromArrays.SetValue(Text("y")->Id(), Text("2")->Id());
  EXPECT_EQ(fromArrays.Count(), 2);
}

// A negative capacity would ask the native side for billions of entries.
TEST_F(NSDictionaryTest, NegativeCapacityCountsAsZero) {
  NSMutableDictionary d(int64_t(-1));
  ASSERT_TRUE(d.Id());
  EXPECT_EQ(d.Count(), 0);
  EXPECT_TRUE(IsValid(NSMutableDictionary::CreateWithCapacity(-5)));
}

// Each road by which a dictionary is copied: the CoreFoundation copies, the
// native copies, and an empty mutable dictionary given its entries; each
// answers the copy.
struct CopyRoad {
  const char* name;
  std::function<fw::Ref<NSObject>(const fw::Ref<CoreFoundation::CFDictionary>&)> copy;
};

std::vector<CopyRoad> CopyRoads() {
  using CoreFoundation::CFTypeRef;
  const auto native = [](const fw::Ref<CoreFoundation::CFDictionary>& source) {
    return fw::New<NSDictionary>(static_cast<id>(const_cast<void*>(source->Reference())), false);
  };
  const auto wrapped = [](const CoreFoundation::CFDictionary& copy) {
    return fw::New<NSObject>(static_cast<id>(const_cast<void*>(copy.Reference())), false);
  };
  const auto filled = [native](void (NSMutableDictionary::*fill)(const fw::Ref<NSDictionary>&)) {
    return [native, fill](const fw::Ref<CoreFoundation::CFDictionary>& source) -> fw::Ref<NSObject> {
      auto made = NSMutableDictionary::CreateWithCapacity(0);
      (made.get()->*fill)(native(source));
      return made;
    };
  };
  return {
      {"CFDictionary(copy)", [wrapped](const auto& source) { return wrapped(CoreFoundation::CFDictionary(source)); }},
      {"CFMutableDictionary(copy)",
       [wrapped](const auto& source) { return wrapped(CoreFoundation::CFMutableDictionary(source)); }},
      {"NSDictionary(otherDictionary)", [native](const auto& source) { return fw::New<NSDictionary>(native(source)); }},
      {"NSDictionary::CreateFromDictionary",
       [native](const auto& source) { return NSDictionary::CreateFromDictionary(native(source)); }},
      {"NSDictionary::Copy", [native](const auto& source) { return native(source)->Copy(); }},
      {"NSObject::MutableCopy",
       [native](const auto& source) { return fw::New<NSObject>(native(source)->MutableCopy(), true); }},
      {"NSMutableDictionary(d)", [native](const auto& source) { return fw::New<NSMutableDictionary>(native(source)); }},
      {"NSMutableDictionary(d, copyItems)",
       [native](const auto& source) { return fw::New<NSMutableDictionary>(native(source), true); }},
      {"NSMutableDictionary::CreateWithDictionary",
       [native](const auto& source) { return NSMutableDictionary::CreateWithDictionary(native(source)); }},
      {"NSMutableDictionary::AddEntries", filled(&NSMutableDictionary::AddEntries)},
      {"NSMutableDictionary::Replace", filled(&NSMutableDictionary::Replace)},
  };
}

// What a dictionary holds, read beside its keys (no lookup compares them),
// each key by the text it stands for: itself, or the first member of a key
// array's first member, and so on.
std::map<std::string, std::string> Entries(const void* dictionary) {
  const auto native = static_cast<CFDictionaryRef>(dictionary);
  std::vector<const void*> keys(size_t(CFDictionaryGetCount(native))), values(keys.size());
  CFDictionaryGetKeysAndValues(native, keys.data(), values.data());
  std::map<std::string, std::string> entries;
  for (size_t i = 0; i < keys.size(); ++i) {
    const void* key = keys[i];
    while (CFGetTypeID(key) == CFArrayGetTypeID()) key = CFArrayGetValueAtIndex(static_cast<CFArrayRef>(key), 0);
    entries[CoreFoundation::CFString(CoreFoundation::CFTypeRef{key}, false)] =
        CoreFoundation::CFString(CoreFoundation::CFTypeRef{values[i]}, false);
  }
  return entries;
}

fw::Ref<CoreFoundation::CFString> CFText(const std::string& text) { return fw::New<CoreFoundation::CFString>(text); }

// An array of the text, `padding` more texts and itself.
fw::Ref<CoreFoundation::CFMutableArray> HoldingItself(const std::string& text, int padding) {
  auto array = fw::New<CoreFoundation::CFMutableArray>(int64_t(0));
  array->Append(CFText(text));
  for (int i = 0; i < padding; ++i) array->Append(CFText("padding"));
  array->Append(array);
  return array;
}

// A dictionary's copy holds what it holds, whatever its keys: 3,000 that each
// hold themselves (and differ in their text) are copied whole by every road,
// as 3,000 texts are. Each key's look at the others has its own bound, none
// the dictionary's, and compares it only with those it may meet alike (of
// its count and text, as GNUstep compares those of its hash): their sizes
// vary, so that GNUstep's own copy compares few too. Two keys alike 600
// levels down, which GNUstep compares to their end, are copied too.
TEST_F(NSDictionaryTest, EveryCopyHoldsWhatTheDictionaryHolds) {
  constexpr int kKeys = 3000;
  std::vector<fw::Ref<CoreFoundation::CFMutableArray>> cycles;
  std::vector<fw::Ref<CoreFoundation::CFType>> endlessKeys, textKeys, values;
  for (int i = 0; i < kKeys; ++i) {
    const std::string key = "key " + std::to_string(i);
    endlessKeys.push_back(cycles.emplace_back(HoldingItself(key, i % 64)));
    textKeys.push_back(CFText(key));
    values.push_back(CFText("value " + std::to_string(i)));
  }
  const auto endless = fw::New<CoreFoundation::CFDictionary>(endlessKeys, values);
  const auto texts = fw::New<CoreFoundation::CFDictionary>(textKeys, values);
  const std::map<std::string, std::string> held = Entries(texts->Reference());
  ASSERT_EQ(held.size(), size_t(kKeys));
  ASSERT_EQ(Entries(endless->Reference()), held);
  // Two keys alike 600 levels down, where GNUstep's comparison tells them apart.
  std::vector<fw::Ref<CoreFoundation::CFType>> deepKeys;
  for (const char* text : {"key 0", "key 1"}) {
    fw::Ref<CoreFoundation::CFType> deep = CFText(text);
    for (int level = 0; level < 600; ++level)
      deep = fw::New<CoreFoundation::CFArray>(std::vector<fw::Ref<CoreFoundation::CFType>>{deep});
    deepKeys.push_back(deep);
  }
  const auto deep = fw::New<CoreFoundation::CFDictionary>(deepKeys, std::vector(values.begin(), values.begin() + 2));
  const std::map<std::string, std::string> heldDeep = Entries(deep->Reference());
  ASSERT_EQ(heldDeep.size(), 2u);
  for (const CopyRoad& road : CopyRoads()) {
    for (const auto& [keys, source, entries] : {std::tuple{"holding themselves", endless, held},
                                                std::tuple{"texts", texts, held},
                                                std::tuple{"600 levels deep", deep, heldDeep}}) {
      SCOPED_TRACE(std::string(road.name) + ", keys " + keys);
      const fw::Ref<NSObject> copy = road.copy(source);
      ASSERT_TRUE(IsValid(copy));
      EXPECT_EQ(Entries(copy->Id()), entries);
    }
  }
  for (const auto& cycle : cycles) cycle->SetValue(cycle->Count() - 1, CFText("end"));
}

// Keys that came to hold themselves, and to equal each other all the way
// down, after the dictionary stored them: no copy can be made, and each road
// refuses it (an empty copy would lose the entries, a copy GNUstep made would
// compare the two for ever), in a process of their own; their twin, the
// dictionary before its keys changed, is copied whole.
TEST_F(NSDictionaryTest, ACopyThatCannotBeMadeIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::vector<fw::Ref<CoreFoundation::CFMutableArray>> inner;
  auto dictionary = fw::New<CoreFoundation::CFMutableDictionary>();
  for (const char* text : {"x", "y"}) {
    auto array = inner.emplace_back(fw::New<CoreFoundation::CFMutableArray>(int64_t(0)));
    array->Append(CFText(text));
    dictionary->SetValue(fw::New<CoreFoundation::CFArray>(std::vector<fw::Ref<CoreFoundation::CFType>>{array}),
                         CFText(text));
  }
  const auto cameToHoldThemselves = [&] {
    for (const auto& array : inner) {
      array->SetValue(0, CFText("z"));
      array->Append(array);
    }
  };
  for (const CopyRoad& road : CopyRoads()) {
    SCOPED_TRACE(road.name);
    EXPECT_EQ(CFDictionaryGetCount(reinterpret_cast<CFDictionaryRef>(road.copy(dictionary)->Id())), 2);
  }
  EXPECT_EXIT(
      {
        cameToHoldThemselves();
        int copied = 0;
        for (const CopyRoad& road : CopyRoads()) {
          try {
            road.copy(dictionary);
            std::fprintf(stderr, "%s copied it\n", road.name);
            ++copied;
          } catch (const fw::InvalidArgumentException&) {
          }
        }
        std::exit(copied == 0 && dictionary->Count() == 2 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace Cocoa
