/*
 * Exercises the array, dictionary and attributed string wrappers: bounds, missing values, copies
 * and conversion to and from framework values. Two kinds of absence run through the tests, a nil
 * Ref and a wrapper that holds no native reference, and most calls are tried with both.
 * Constructors of immutable collections raise on such elements, while the mutable ones skip them.
 * Tests that build a collection containing itself take it apart again at the end, as its
 * references would otherwise keep it alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "bridge/testing/PooledTest.h"
#include "corefoundation/CFArray.h"
#include "corefoundation/CFAttributedString.h"
#include "corefoundation/CFBoolean.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFNull.h"
#include "corefoundation/CFNumber.h"
#include "corefoundation/CFString.h"
#include "corefoundation/ModuleFunctions.h"
#include "foundation/DictionaryCaseSensitive.h"
#include "framework/Exceptions.h"

namespace CoreFoundation {
namespace {

class CFCollectionTest : public Cocoa::PooledTest {};

// The helpers return the general wrapper type, so that a braced list of them converts to the
// vector the collection constructors take.
fw::Ref<CFType> Str(const char* text) { return fw::New<CFString>(text); }
fw::Ref<CFType> Num(int64_t value) { return fw::New<CFNumber>(fw::Variant(value)); }
// A wrapper that exists but holds no native reference, which is different from a nil Ref.
fw::Ref<CFType> Empty() { return CFType::NewObject(CFTypeRef{}, false, Immutable); }

TEST_F(CFCollectionTest, ArrayIndexesAreCheckedAndEmptyWrappersAnswerNeutrally) {
  // The element type is written out because the class can also be made from a vector of strings,
  // and bare braces would not say which is meant.
  CFArray empty(std::vector<fw::Ref<CFType>>{});
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_THROW(empty.Value(0), fw::OutOfBoundsException);
  CFArray two({Str("a"), Num(2)});
  // The two nearest invalid indexes: with two elements the valid ones are 0 and 1.
  for (int64_t index : {int64_t(-1), int64_t(2)}) EXPECT_THROW(two.Value(index), fw::OutOfBoundsException);
  EXPECT_EQ(two.CFValue(0)->VariantValue().StringValue(), "a");

  // Without a native array there are no bounds to check: index 5 gives nil here, while index 0 of
  // the real but empty array above raises.
  CFArray none(CFTypeRef{}, true);
  EXPECT_EQ(none.Count(), 0);
  EXPECT_EQ(none.Value(5), nullptr);
  EXPECT_TRUE(none.StringValues().empty());
  EXPECT_EQ(none.CFStringRefValue(0).Get(), nullptr);
  EXPECT_EQ(none.VariantValue().ArrayValue().size(), 0u);
  // Clone of nothing is a wrapper without a reference, not a nil Ref, so it can be dereferenced.
  EXPECT_FALSE(*none.Clone());
  // Elements without a reference never reach the system.
  EXPECT_THROW(CFArray({Str("a"), nullptr}), fw::NilObjectException);
  EXPECT_THROW(CFArray({Empty()}), fw::NilObjectException);
}

TEST_F(CFCollectionTest, MutableArrayAppendsAndAssignsWithinItsCount) {
  CFMutableArray array(0);
  // Both kinds of absence are dropped without an exception, where the constructor of the immutable
  // array raises NilObjectException.
  array.Append(nullptr);
  array.Append(Empty());
  EXPECT_EQ(array.Count(), 0);
  EXPECT_THROW(array.SetValue(0, Str("x")), fw::OutOfBoundsException);
  array.Append(Str("a"));
  array.Append(Str("b"));
  // Index 2 equals the count. The system's own function would append there; the wrapper refuses,
  // so the count stays 2.
  EXPECT_THROW(array.SetValue(2, Str("c")), fw::OutOfBoundsException);
  EXPECT_EQ(array.Count(), 2);
  array.SetValue(1, Str("c"));
  // Assigning nil leaves the element as it was, which is why "a" is still there in the next check.
  array.SetValue(0, nullptr);
  EXPECT_EQ(array.StringValues(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(CFCollectionTest, StringReadersRefuseOtherTypesWithTheirMessages) {
  // One string and one number: reading all texts fails as a whole, while reading a single element
  // fails just for the number.
  CFArray mixed({Str("a"), Num(1)});
  try {
    mixed.StringValues();
    FAIL() << "no exception";
  } catch (const fw::TypeMismatchException& e) {
    EXPECT_EQ(e.Message(), "At least one value is not a string");
  }
  EXPECT_EQ(mixed.CFStringRefValue(0).Text(), "a");
  try {
    mixed.CFStringRefValue(1);
    FAIL() << "no exception";
  } catch (const fw::TypeMismatchException& e) {
    // The message contains an address that changes from run to run, so only the text before and
    // after it is compared.
    const std::string& message = e.Message();
    EXPECT_EQ(message.rfind("Value &h", 0), 0u) << message;
    EXPECT_NE(message.find(" at index 1 has unexpected type CFNumber."), std::string::npos) << message;
  }
  EXPECT_TRUE(CFArray(std::vector<fw::Ref<CFType>>{}).StringValues().empty());
}

TEST_F(CFCollectionTest, CloneIsImmutableAndIndependentOfItsSource) {
  CFMutableArray source(0);
  source.Append(Str("a"));
  fw::Ref<CFArray> clone = source.Clone();
  // The dereference makes typeid report the object's real class: the clone of a mutable array must
  // be a plain CFArray, not a CFMutableArray behind a base reference.
  EXPECT_EQ(typeid(*clone), typeid(CFArray));
  // Appending after the clone was taken shows that the two share no storage: the clone stays at 1
  // while the source grows to 2.
  source.Append(Str("b"));
  EXPECT_EQ(clone->Count(), 1);
  EXPECT_EQ(source.Count(), 2);
}

TEST_F(CFCollectionTest, ArraysConvertToAndFromVariants) {
  auto booleans = CFArray::CreateFromObjectsArray(fw::Variant::Array(fw::Variant::TypeBoolean, {true, false}));
  // Compares Refs, so the element must be the shared wrapper of the Boolean and not merely an
  // equal one.
  EXPECT_EQ(booleans->CFValue(0), CFBoolean::GetTrue());
  EXPECT_EQ(booleans->CFValue(1), CFBoolean::GetFalse());
  // A color has no native form. The array comes out empty, where CFTypeFromVariant raises for such
  // a value.
  EXPECT_EQ(CFArray::CreateFromObjectsArray(fw::Variant::Array(fw::Variant::TypeColor, {fw::Color{}}))->Count(), 0);

  fw::Variant nested = fw::Variant::Array(
      fw::Variant::TypeObject, {"text", int64_t(7), fw::Variant::Array(fw::Variant::TypeInt64, {int64_t(1)}), fw::Variant()});
  auto array = CFMutableArray::FromVariants(nested);
  // The Nil at the end keeps its place as a native null, so four values give four elements and
  // later indexes do not shift.
  ASSERT_EQ(array->Count(), 4);
  // The native references are compared, since the CFNull made here is a wrapper of its own around
  // the shared null object.
  EXPECT_EQ(array->CFValue(3)->Reference(), CFNull().Reference());
  // Kept in a variable because the next line binds a reference to its array; with a temporary that
  // reference could outlive its owner.
  const fw::Variant converted = array->VariantValue();
  const std::vector<fw::Variant>& back = converted.ArrayValue();
  EXPECT_EQ(back[0].StringValue(), "text");
  EXPECT_EQ(back[1].Int64Value(), 7);
  ASSERT_TRUE(back[2].IsArray());
  EXPECT_EQ(back[2].ArrayValue()[0].Int64Value(), 1);
  EXPECT_TRUE(back[3].IsNil());
  // Nil as an element is stored as a null, but Nil in place of the whole array is an error.
  EXPECT_THROW(CFMutableArray::FromVariants(fw::Variant()), fw::NilObjectException);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  // The constructors from strings are marked deprecated but still have to work, hence the warning
  // is switched off around these two lines.
  EXPECT_EQ(CFArray(std::vector<std::string>{}).Count(), 0);
  EXPECT_EQ(CFArray(std::vector<std::string>{"a", "b"}).StringValues(), (std::vector<std::string>{"a", "b"}));
#pragma GCC diagnostic pop
}

// Without the guard these recurse until the stack overflows.
TEST_F(CFCollectionTest, NativeCollectionsThatContainThemselvesAreRefused) {
  auto array = fw::New<CFMutableArray>(0);
  // The array now holds a count on itself.
  array->Append(array);
  EXPECT_THROW(array->VariantValue(), fw::InvalidArgumentException);
  // Replacing the element that is the array itself breaks the cycle, so the array can be released.
  array->SetValue(0, Str("x"));
  auto dictionary = fw::New<CFMutableDictionary>();
  dictionary->SetValue(Str("me"), dictionary);
  EXPECT_THROW(dictionary->AsDictionary(), fw::InvalidArgumentException);
  // Removes the entry that points back to the dictionary, which would otherwise keep itself alive.
  dictionary->Clear();
}

TEST_F(CFCollectionTest, DictionaryFromArrays) {
  EXPECT_EQ(CFDictionary(std::vector<fw::Ref<CFType>>{}, {}).Count(), 0);
  // Three keys against two values: the lengths must match, and the extra key is refused rather
  // than paired with nothing.
  EXPECT_THROW(CFDictionary({Str("a"), Str("b"), Str("c")}, {Num(1), Num(2)}), fw::OutOfBoundsException);
  EXPECT_THROW(CFDictionary({Str("a")}, {Empty()}), fw::NilObjectException);
  EXPECT_THROW(CFDictionary({nullptr}, {Num(1)}), fw::NilObjectException);
  CFDictionary d({Str("a"), Str("b")}, {Num(1), Num(2)});
  EXPECT_EQ(d.Count(), 2);
  EXPECT_EQ(d.Keys().size(), 2u);
}

TEST_F(CFCollectionTest, LookupsTreatMissingKeysAsNil) {
  CFDictionary d({Str("a")}, {Num(1)});
  EXPECT_EQ(d.Value(Str("a"))->VariantValue().Int64Value(), 1);
  EXPECT_FALSE(d.Value(Str("missing")));
  auto fallback = Num(9);
  // The fallback itself comes back, the same wrapper object and not a copy.
  EXPECT_EQ(d.Lookup(Str("missing"), fallback), fallback);
  // Both kinds of absent key or value are answered with nil or false, never with an exception.
  for (const fw::Ref<CFType>& absent : {fw::Ref<CFType>(), Empty()}) {
    EXPECT_FALSE(d.Value(absent));
    EXPECT_FALSE(d.HasKey(absent));
    EXPECT_FALSE(d.HasValue(absent));
  }
  EXPECT_TRUE(d.HasKey(Str("a")));
  // Num makes a new wrapper at each call, so a match shows that numbers are compared by value and
  // not by identity.
  EXPECT_TRUE(d.HasValue(Num(1)));
  EXPECT_FALSE(d.HasValue(Num(2)));
  EXPECT_TRUE(CFDictionary(std::vector<fw::Ref<CFType>>{}, {}).Keys().empty());
}

TEST_F(CFCollectionTest, ConversionKeepsKeysThatDifferInCaseApart) {
  CFMutableDictionary inner;
  inner.SetValue(Str("n"), Num(5));
  // The inner dictionary is wrapped a second time with false, as a reference borrowed from the
  // wrapper above, which still gives up its own count at the end.
  CFDictionary d({Str("Name"), Str("name"), Str("inner"), Str("list")},
                 {Str("upper"), Str("lower"), fw::New<CFDictionary>(CFTypeRef{inner.Handle()}, false),
                  fw::New<CFArray>(std::vector<fw::Ref<CFType>>{Num(1), Num(2)})});
  auto converted = d.AsDictionary();
  // If keys were compared without regard to case, "Name" and "name" would share one entry and the
  // count would be 3.
  EXPECT_EQ(converted->Count(), 4);
  EXPECT_EQ(converted->Value("Name").StringValue(), "upper");
  EXPECT_EQ(converted->Value("name").StringValue(), "lower");
  // The conversion goes down into nested dictionaries and gives them the case-sensitive class too;
  // the cast yields nil for another class.
  auto nested = converted->Value("inner").ObjectValue<NativeSubclass::DictionaryCaseSensitive>();
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->Value("n").Int64Value(), 5);
  ASSERT_TRUE(converted->Value("list").IsArray());
  EXPECT_EQ(converted->Value("list").ArrayValue().size(), 2u);
}

TEST_F(CFCollectionTest, CopiesOfDictionaries) {
  CFDictionary source({Str("a")}, {Num(1)});
  // The copying constructors take a Ref, so the native dictionary of the local variable gets a
  // second wrapper.
  auto sourceRef = fw::New<CFDictionary>(CFTypeRef{source.Handle()}, false);
  CFMutableDictionary copy(sourceRef);
  // The new key goes into the copy alone: it has two entries while the source keeps one.
  copy.SetValue(Str("b"), Num(2));
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_EQ(source.Count(), 1);
  EXPECT_EQ(CFDictionary(sourceRef).Count(), 1);

  auto none = fw::New<CFDictionary>(CFTypeRef{}, true);
  // Copying from nothing, in either form, makes a wrapper without a reference. The calls that
  // change it then do nothing instead of raising.
  for (const fw::Ref<CFDictionary>& absent : {fw::Ref<CFDictionary>(), none}) {
    EXPECT_FALSE(CFDictionary(absent));
    CFMutableDictionary mutableNone(absent);
    EXPECT_FALSE(mutableNone);
    mutableNone.SetValue(Str("a"), Num(1));
    mutableNone.Remove(Str("a"));
    mutableNone.Clear();
    EXPECT_EQ(mutableNone.Count(), 0);
  }
  EXPECT_EQ(none->AsDictionary()->Count(), 0);
}

TEST_F(CFCollectionTest, MutableDictionaryStoresRemovesAndClears) {
  CFMutableDictionary d;
  d.SetValue(Str("k"), Num(1));
  // The same key again replaces the value, so the count stays at 1.
  d.SetValue(Str("k"), Num(2));
  EXPECT_EQ(d.Count(), 1);
  EXPECT_EQ(d.Value(Str("k"))->VariantValue().Int64Value(), 2);
  // Keys without a reference are ignored when storing and removing, and removing a key that is not
  // there changes nothing.
  d.SetValue(Empty(), Num(3));
  d.Remove(Str("missing"));
  d.Remove(nullptr);
  EXPECT_EQ(d.Count(), 1);
  d.Remove(Str("k"));
  EXPECT_EQ(d.Count(), 0);
  d.Clear();
  EXPECT_EQ(d.Count(), 0);

  EXPECT_FALSE(CFDictionary::CreateFromDictionary(nullptr));
  // A nil framework dictionary gives a real, empty dictionary that can be filled, unlike a nil
  // CFDictionary, from which the copy above holds no reference.
  CFMutableDictionary fromNil{fw::Ref<fw::Dictionary>()};
  EXPECT_TRUE(fromNil);
  EXPECT_EQ(fromNil.Count(), 0);
  auto framework = fw::New<fw::Dictionary>();
  framework->SetValue("x", fw::Variant::Array(fw::Variant::TypeString, {"s"}));
  CFMutableDictionary fromFramework(framework);
  EXPECT_EQ(fromFramework.AsDictionary()->Value("x").ArrayValue()[0].StringValue(), "s");
  // Without the guard this recurses until the stack overflows.
  framework->SetValue("self", fw::Variant::Array(fw::Variant::TypeObject, {framework}));
  // Braces are needed here: with parentheses the statement would declare a new variable called
  // framework instead of converting the dictionary.
  EXPECT_THROW(CFMutableDictionary{framework}, fw::InvalidArgumentException);
  // Empties the dictionary to break the cycle through "self", so that it can be freed.
  framework->Clear();
}

TEST_F(CFCollectionTest, AttributedStrings) {
  auto attributes = fw::New<CFDictionary>(std::vector<fw::Ref<CFType>>{}, std::vector<fw::Ref<CFType>>{});
  CFAttributedString abc("abc", attributes);
  EXPECT_EQ(abc.GetString(), "abc");
  EXPECT_EQ(abc.Length(), 3);
  CFAttributedString empty("", attributes);
  EXPECT_EQ(empty.GetString(), "");
  EXPECT_EQ(empty.Length(), 0);
  // Attributes without a native reference are accepted, and the text is kept.
  CFAttributedString withoutAttributes("xy", fw::New<CFDictionary>(CFTypeRef{}, true));
  EXPECT_EQ(withoutAttributes.Length(), 2);
  // An attributed string has no framework value of its own and converts to Nil.
  EXPECT_TRUE(abc.VariantValue().IsNil());
  CFAttributedString none(CFTypeRef{}, true);
  EXPECT_EQ(none.GetString(), "");
  EXPECT_EQ(none.Length(), 0);
}

} // namespace
} // namespace CoreFoundation
