#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "bridge/NativeString.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSEnumerator.h"
#include "foundation/NSMutableDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSURL.h"
#include "foundation/tests/CollectionTesting.h"
#include "framework/Exceptions.h"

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

} // namespace
} // namespace Cocoa
