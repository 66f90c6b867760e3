/*
 * Converts framework arrays, dictionaries and single values into native Foundation collections and
 * back, and checks what survives the trip. Most tests build a framework value, pass it through a
 * CreateFrom call, then inspect the native object or what VariantValue or
 * ToDictionaryCaseSensitive gives back. Values with no native form and collections that contain
 * themselves must raise. The last test goes the other way, from a bare native pointer to a
 * wrapper, and needs the Foundation wrappers registered first.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "bridge/WrapperRegistry.h"
#include "foundation/DictionaryCaseSensitive.h"
#include "foundation/FoundationWrappers.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSDate.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSIndexSet.h"
#include "foundation/NSMutableArray.h"
#include "foundation/NSMutableDictionary.h"
#include "foundation/NSMutableString.h"
#include "foundation/NSNumber.h"
#include "foundation/ObjectFactory.h"
#include "foundation/tests/CollectionTesting.h"
#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "framework/MemoryBlock.h"

namespace Cocoa {
namespace {

using CollectionConversionTest = CollectionTest;

// Goes to native and back in one step. It dereferences the native result at once, so the argument
// must not be Nil: CreateFromDictionary answers Nil for a Nil dictionary.
fw::Ref<NativeSubclass::DictionaryCaseSensitive> RoundTrip(const fw::Ref<fw::Dictionary>& d) {
  return NSDictionary::CreateFromDictionary(d)->ToDictionaryCaseSensitive();
}

TEST_F(CollectionConversionTest, ArraysConvertByElementType) {
  struct Case {
    fw::Variant array;
    uint64_t count;
  };
  // The last two rows are the refusals: an array of Single elements and a value that is no array
  // both give a valid array of count 0, not Nil and not an exception.
  const Case cases[] = {
      {fw::Variant::Array(fw::Variant::TypeInt64, {int64_t(1), int64_t(2), int64_t(3)}), 3},
      {fw::Variant::Array(fw::Variant::TypeBoolean, {true, false}), 2},
      {fw::Variant::Array(fw::Variant::TypeDouble, {1.5}), 1},
      {fw::Variant::Array(fw::Variant::TypeString, {"a"}), 1},
      {fw::Variant::Array(fw::Variant::TypeSingle, {1.5f}), 0},
      {fw::Variant(int64_t(7)), 0},
  };
  for (const Case& c : cases) {
    auto array = NSArray::CreateFromObjectsArray(c.array);
    ASSERT_TRUE(IsValid(array));
    EXPECT_EQ(array->Count(), c.count);
  }
  auto booleans = NSArray::CreateFromObjectsArray(fw::Variant::Array(fw::Variant::TypeBoolean, {true}));
  // The wrapper type alone would not tell a boolean from the integer 1, so the native type code is
  // compared with that of a number made from true.
  EXPECT_EQ(std::dynamic_pointer_cast<NSNumber>(booleans->NSValue(0))->GetObjcType(), NSNumber(true).GetObjcType());
}

TEST_F(CollectionConversionTest, NestedArraysRoundTrip) {
  auto wrapper = Text("w");
  fw::Variant inner = fw::Variant::Array(fw::Variant::TypeInt64, {int64_t(1), int64_t(2)});
  // One element for each path: an array inside the array, a Nil, a wrapper of a native object and
  // plain text.
  fw::Variant outer = fw::Variant::Array(fw::Variant::TypeObject, {inner, fw::Variant(), wrapper, "text"});
  auto native = NSArray::CreateFromObjectsArray(outer);
  // The same pointer comes out, so the native object behind the wrapper was stored itself and not
  // a copy of its text.
  EXPECT_EQ(native->Value(2), wrapper->Id());
  fw::Variant back = native->VariantValue();
  const auto& elements = back.ArrayValue();
  ASSERT_EQ(elements.size(), 4u);
  ASSERT_TRUE(elements[0].IsArray());
  EXPECT_EQ(elements[0].ArrayValue()[1].Int64Value(), 2);
  // A native array cannot hold nil, so Nil goes in as the null object and comes back as NSNull,
  // not as Nil.
  EXPECT_TRUE(elements[1].ObjectValue<NSNull>());
  EXPECT_EQ(elements[2].StringValue(), "w");
  EXPECT_EQ(elements[3].StringValue(), "text");
  EXPECT_EQ(NSArray(std::vector<std::string>{}).VariantValue().ArrayValue().size(), 0u);
}

// A single value without a native form gives Nil (objects) or raises
// (Single); inside a collection both raise, as native collections hold no nil.
TEST_F(CollectionConversionTest, ValuesWithoutANativeFormAreRefused) {
  EXPECT_THROW(NSObjectFromVariant(fw::Variant(1.5f)), fw::TypeMismatchException);
  EXPECT_FALSE(NSObjectFromVariant(fw::Variant(fw::New<fw::Object>())));
  EXPECT_THROW(NSArray::CreateFromObjectsArray(fw::Variant::Array(fw::Variant::TypeObject, {fw::New<fw::Object>()})),
               fw::TypeMismatchException);
  // The text key is fine here; the Single value alone makes the conversion fail. The second
  // dictionary does the same with a plain framework object.
  auto single = fw::New<fw::Dictionary>(std::initializer_list<std::pair<fw::Variant, fw::Variant>>{{"k", 1.5f}});
  EXPECT_THROW(NSDictionary::CreateFromDictionary(single), fw::TypeMismatchException);
  auto object = fw::New<fw::Dictionary>(
      std::initializer_list<std::pair<fw::Variant, fw::Variant>>{{"k", fw::Variant(fw::New<fw::Object>())}});
  EXPECT_THROW(NSDictionary::CreateFromDictionary(object), fw::TypeMismatchException);
}

TEST_F(CollectionConversionTest, DictionariesRoundTripWithExactKeys) {
  // The source has to be case-sensitive, or "a" and "A" would fall together before the conversion
  // and the count of 6 below could not be reached.
  auto source = fw::New<NativeSubclass::DictionaryCaseSensitive>();
  source->SetValue("a", "lower");
  source->SetValue("A", "upper");
  source->SetValue("flag", true);
  source->SetValue("none", fw::Variant());
  source->SetValue("bytes", fw::New<fw::MemoryBlock>(std::string_view("xyz")));
  auto nested = fw::New<fw::Dictionary>();
  nested->SetValue("n", int64_t(5));
  source->SetValue("nested", nested);

  auto native = NSDictionary::CreateFromDictionary(fw::Ref<fw::Dictionary>(source));
  EXPECT_EQ(native->Count(), 6);
  auto back = native->ToDictionaryCaseSensitive();
  EXPECT_EQ(back->Value("a").StringValue(), "lower");
  EXPECT_EQ(back->Value("A").StringValue(), "upper");
  // The boolean is read back as an integer: true went in, 1 is expected.
  EXPECT_EQ(back->Value("flag").Int64Value(), 1);
  EXPECT_TRUE(back->Value("none").ObjectValue<NSNull>());
  EXPECT_EQ(back->Value("bytes").ObjectValue<fw::MemoryBlock>()->Size(), 3);
  // A plain nested dictionary comes back as the case-sensitive class, which is why "n" is found
  // and "N" is not.
  auto nestedBack = back->Value("nested").ObjectValue<NativeSubclass::DictionaryCaseSensitive>();
  ASSERT_TRUE(nestedBack);
  EXPECT_EQ(nestedBack->Value("n").Int64Value(), 5);
  EXPECT_FALSE(nestedBack->HasKey("N"));
}

TEST_F(CollectionConversionTest, EmptyAndNilDictionaries) {
  // Nil in gives Nil out, while an empty dictionary gives a valid native one with no entries.
  EXPECT_FALSE(NSDictionary::CreateFromDictionary(fw::Ref<fw::Dictionary>()));
  auto empty = NSDictionary::CreateFromDictionary(fw::New<fw::Dictionary>());
  ASSERT_TRUE(IsValid(empty));
  EXPECT_EQ(empty->Count(), 0);
  EXPECT_EQ(RoundTrip(fw::New<fw::Dictionary>())->Count(), 0);
}

// Without the guard these recurse until the stack overflows.
TEST_F(CollectionConversionTest, CollectionsThatContainThemselvesAreRefused) {
  auto loop = fw::New<fw::Dictionary>();
  loop->SetValue("self", loop);
  EXPECT_THROW(NSDictionary::CreateFromDictionary(loop), fw::InvalidArgumentException);
  auto throughArray = fw::New<fw::Dictionary>();
  // The cycle runs through an array here, so a check that compares a dictionary only with its
  // direct values would miss it.
  throughArray->SetValue("list", fw::Variant::Array(fw::Variant::TypeObject, {throughArray}));
  EXPECT_THROW(NSDictionary::CreateFromDictionary(throughArray), fw::InvalidArgumentException);
  // The dictionaries hold shared references to themselves; clearing them breaks the cycle, as
  // otherwise the counts would not reach zero and both would leak.
  loop->Clear();
  throughArray->Clear();

  NSMutableArray array{std::vector<std::string>{"a"}};
  // The element is a second wrapper around the array's own native object, so the cycle exists on
  // the native side and the way back must detect it.
  array.Append(fw::New<NSObject>(array.Id(), false));
  EXPECT_THROW(array.VariantValue(), fw::InvalidArgumentException);
  array.RemoveAll();
  auto dictionary = NSMutableDictionary::Create();
  dictionary->SetValue(Text("me")->Id(), dictionary->Id());
  EXPECT_THROW(dictionary->VariantValue(), fw::InvalidArgumentException);
  dictionary->RemoveAll();
  // A collection met twice, but not inside itself, converts.
  auto shared = fw::New<fw::Dictionary>();
  // The same dictionary lies under two keys. A guard that remembered what it had met anywhere, and
  // not just what it is currently inside, would refuse this one.
  auto twice = fw::New<fw::Dictionary>();
  twice->SetValue("x", shared);
  twice->SetValue("y", shared);
  EXPECT_EQ(RoundTrip(twice)->Count(), 2);
}

// Native values reach the factory as private subclasses (the concrete
// classes behind the class clusters): each gets its nearest wrapper.
TEST_F(CollectionConversionTest, FoundationObjectsComeBackAsTheirWrappers) {
  RegisterFoundationWrappers();
  struct Case {
    fw::Ref<NSObject> native;
    const std::type_info& wrapper;
  };
  // The rows hold plain NSObject references, and the date is even wrapped as NSObject, so the
  // expected type cannot come from the wrapper the row was built with.
  const Case cases[] = {
      {NSNumber::CreateWithInt64(7), typeid(NSNumber)},
      {fw::New<NSNull>(), typeid(NSNull)},
      {Text("s"), typeid(NSString)},
      {NSMutableString::CreateWithString("m"), typeid(NSMutableString)},
      {fw::New<NSMutableArray>(), typeid(NSMutableArray)},
      {NSMutableDictionary::Create(), typeid(NSMutableDictionary)},
      {NSData::CreateWithString("xy"), typeid(NSData)},
      {NSIndexSet::CreateWithIndex(1), typeid(NSIndexSet)},
      {WrapOwned<NSObject>(NSObject::Initialize(NSObject::Allocate("NSDate"))), typeid(NSDate)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wrapper.name());
    ASSERT_TRUE(IsValid(c.native));
    fw::Ref<NSObject> wrapper = NSObjectFromNSPtr(c.native->Id(), false, false);
    ASSERT_TRUE(wrapper);
    // typeid compares the exact dynamic type, so a mutable string that came back as a mere
    // NSString would fail although a cast to NSString would succeed.
    EXPECT_EQ(typeid(*wrapper), c.wrapper);
  }
}

} // namespace
} // namespace Cocoa
