#include <gtest/gtest.h>

#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSURL.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/tests/CollectionTesting.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

// Runs in the isolated defaults folder of scripts/isolated-env.
class NSUserDefaultsTest : public CollectionTest {
protected:
  void TearDown() override {
    for (const char* key : {"fc.array", "fc.bool", "fc.float", "fc.int", "fc.string", "fc.url", "fc.path"})
      mDefaults->Remove(key);
    CollectionTest::TearDown();
  }
  fw::Ref<NSUserDefaults> mDefaults = NSUserDefaults::StandardUserDefaults();
};

std::string Absolute(const fw::Ref<NSURL>& url) { return Cocoa::Send<std::string>(url->Id(), "absoluteString"); }

TEST_F(NSUserDefaultsTest, OneStandardStore) {
  ASSERT_TRUE(mDefaults);
  EXPECT_EQ(NSUserDefaults::StandardUserDefaults().get(), mDefaults.get());
}

TEST_F(NSUserDefaultsTest, ValuesRoundTrip) {
  mDefaults->SetBooleanValue("fc.bool", true);
  mDefaults->SetFloatValue("fc.float", 1.5);
  mDefaults->SetIntegerValue("fc.int", int64_t(1) << 40);
  mDefaults->SetStringValue("fc.string", "Grüße");
  mDefaults->SetArrayValue("fc.array", NSArray::CreateFromArrayOfStrings({"a"}));
  EXPECT_TRUE(mDefaults->BooleanValue("fc.bool"));
  EXPECT_EQ(mDefaults->FloatValue("fc.float"), 1.5);
  EXPECT_EQ(mDefaults->IntegerValue("fc.int"), int64_t(1) << 40);
  EXPECT_EQ(mDefaults->StringValue("fc.string"), "Grüße");
  EXPECT_EQ(mDefaults->ArrayValue("fc.array")->StringValues(), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(mDefaults->DictionaryRepresentation()->HasKey(Text("fc.int")));
  // Bytes that are not UTF-8 are stored replaced, never lost as nil.
  mDefaults->SetStringValue("fc.string", "a\xFF");
  EXPECT_EQ(mDefaults->StringValue("fc.string"), "a\uFFFD");
}

TEST_F(NSUserDefaultsTest, MissingKeysAndAbsentValues) {
  EXPECT_FALSE(mDefaults->BooleanValue("fc.none"));
  EXPECT_EQ(mDefaults->DoubleValue("fc.none"), 0.0);
  EXPECT_EQ(mDefaults->IntegerValue("fc.none"), 0);
  auto array = mDefaults->ArrayValue("fc.none");
  ASSERT_TRUE(array);
  EXPECT_FALSE(array->Id());
  EXPECT_FALSE(mDefaults->DataValue("fc.none")->Id());
  EXPECT_FALSE(mDefaults->DictionaryValue("fc.none")->Id());
  EXPECT_FALSE(mDefaults->ObjectValue("fc.none"));
  EXPECT_FALSE(mDefaults->URLValue("fc.none"));
  EXPECT_FALSE(mDefaults->ObjectIsForcedForKey("fc.none"));

  mDefaults->SetStringValue("fc.string", "kept");
  mDefaults->SetObjectValue("fc.string", nullptr);
  mDefaults->SetArrayValue("fc.string", fw::New<NSArray>(nullptr, false));
  EXPECT_EQ(mDefaults->StringValue("fc.string"), "kept");
  mDefaults->Remove("fc.string");
  EXPECT_FALSE(mDefaults->ObjectValue("fc.string"));
  mDefaults->RegisterDefaults(nullptr);
}

TEST_F(NSUserDefaultsTest, URLs) {
  auto url = WrapBorrowed<NSURL>(Cocoa::Send<id>(NSClassFromString("NSURL"), "URLWithString:", "https://example.org/a"));
  mDefaults->SetURLValue("fc.url", url);
  EXPECT_EQ(Absolute(mDefaults->URLValue("fc.url")), "https://example.org/a");
  mDefaults->SetStringValue("fc.path", "/tmp/some file");
  EXPECT_EQ(Absolute(mDefaults->URLValue("fc.path")), "file:///tmp/some%20file");
  mDefaults->SetURLValue("fc.url", nullptr);
  EXPECT_TRUE(mDefaults->URLValue("fc.url"));
}

TEST_F(NSUserDefaultsTest, RegisteredDefaultsAnswerUnsetKeys) {
  mDefaults->RegisterDefaults(NSDictionary::CreateFromObjects({Text("fc.registered")}, {Text("yes")}));
  EXPECT_EQ(mDefaults->StringValue("fc.registered"), "yes");
  mDefaults->Synchronize();
}

} // namespace
} // namespace Cocoa
