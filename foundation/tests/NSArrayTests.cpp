/*
 * Checks the immutable and mutable array wrappers against real native arrays: building, bounds,
 * searching, derived arrays, enumeration, editing and the trip through a plist file. Most tests
 * start from a short list of texts, pass it through the wrapper, and read it back with
 * StringValues, so content and order are compared together. Two kinds of absence are kept apart: a
 * null Ref, and a present wrapper whose Id is nil. Constructors, factories and searches answer
 * them differently, by exception, null Ref, empty array or NotFound, and the tests pin which
 * answer belongs to which call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "bridge/NativeException.h"
#include "bridge/NativeString.h"
#include "corefoundation/CFArray.h"
#include "foundation/NSArray.h"
#include "foundation/NSEnumerator.h"
#include "foundation/NSIndexSet.h"
#include "foundation/NSMutableIndexSet.h"
#include "foundation/NSMutableArray.h"
#include "foundation/tests/CollectionTesting.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

class NSArrayTest : public CollectionTest {
protected:
  static std::vector<fw::Ref<NSObject>> Objects(std::initializer_list<const char*> texts) {
    std::vector<fw::Ref<NSObject>> objects;
    for (const char* text : texts) objects.push_back(Text(text));
    return objects;
  }
  // Dereferences the Ref without a check and reads through StringValues, so it suits only a
  // non-null array whose elements are strings.
  static std::vector<std::string> Texts(const fw::Ref<NSArray>& array) { return array->StringValues(); }
};

TEST_F(NSArrayTest, ConstructionFromStringsAndWrappers) {
  EXPECT_EQ(NSArray(std::vector<std::string>{"a", "b"}).StringValues(), (std::vector<std::string>{"a", "b"}));
  NSArray none(std::vector<std::string>{});
  EXPECT_TRUE(none.Id());
  EXPECT_EQ(none.Count(), 0u);

  auto objects = Objects({"x", "y", "z"});
  auto array = NSArray::CreateWithObjects(objects);
  ASSERT_EQ(array->Count(), 3u);
  // Compares native ids rather than texts: the array must hold the very objects passed in, at the
  // same positions.
  for (int64_t i = 0; i < 3; ++i) EXPECT_EQ(array->Value(i), objects[i]->Id());
  EXPECT_EQ(NSArray(objects).ToStringArray(), (std::vector<std::string>{"x", "y", "z"}));
  // The factory answers an empty list with a null Ref, where the constructor taking the same list
  // reports a nil argument.
  EXPECT_FALSE(NSArray::CreateWithObjects({}));
}

TEST_F(NSArrayTest, AbsentArgumentsAreRefusedBeforeAnythingIsSent) {
  // The Ref itself is set but its Id is nil, which is a different case from a null Ref.
  auto empty = fw::New<NSArray>(nullptr, false);
  EXPECT_EQ(NilMessage([] { NSArray a(std::vector<fw::Ref<NSObject>>{}); }),
            "NSArray.Constructor: NSObject argument cannot be nil.");
  EXPECT_EQ(NilMessage([&] { NSArray a(empty); }), "NSArray.Constructor: NSArray argument cannot be nil.");
  // The braces matter: with parentheses this would declare a function named a instead of building
  // an array.
  EXPECT_EQ(NilMessage([] { NSArray a{fw::Ref<fw::FolderItem>()}; }),
            "NSArray.Constructor: FolderItem argument cannot be nil.");
  EXPECT_THROW(NSArray::CreateWithObjects({Text("a"), nullptr}), fw::NilObjectException);
  // A present wrapper without an object would be a nil slot, which GNUstep refuses.
  EXPECT_THROW(NSArray::CreateWithObjects({Text("a"), fw::New<NSObject>()}), fw::NilObjectException);
  // The nil wrapper that the constructor refuses is taken here as an array of no elements.
  EXPECT_EQ(NSArray::CreateWithArray(empty)->Count(), 0u);
  EXPECT_FALSE(NSArray::CreateWithObject(nullptr));
  EXPECT_FALSE(NSArray::CreateWithFile(nullptr));
}

TEST_F(NSArrayTest, ElementAccessChecksBounds) {
  NSArray array(std::vector<std::string>{"a", "b"});
  EXPECT_THROW(array.Value(-1), fw::OutOfBoundsException);
  EXPECT_THROW(array.Value(2), fw::OutOfBoundsException);
  // Without a native array the read gives nullptr, although index 0 lies outside a count of 0 too.
  EXPECT_EQ(NSArray(nullptr, false).Value(0), nullptr);
  EXPECT_EQ(StringFromNative(array.LastValue()), "b");
  // NSValue gives a wrapper of the element's own class, here NSString, while Values with a range
  // gives plain NSObject wrappers around the same native ids.
  EXPECT_TRUE(std::dynamic_pointer_cast<NSString>(array.NSValue(0)));
  auto plain = array.Values(NSMakeRange(0, 2));
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_FALSE(std::dynamic_pointer_cast<NSString>(plain[1]));
  EXPECT_EQ(plain[1]->Id(), array.Value(1));
  EXPECT_EQ(array.ValuesArray(NSMakeRange(0, 0))->Size(), 0);
}

TEST_F(NSArrayTest, StringValuesRefuseOtherElements) {
  // The second element is a number, so the whole read throws; it is neither skipped nor turned
  // into text.
  auto array = NSArray::CreateFromObjectsArray(fw::Variant::Array(fw::Variant::TypeObject, {"a", int64_t(1)}));
  EXPECT_THROW(array->StringValues(), fw::TypeMismatchException);
}

TEST_F(NSArrayTest, SearchAnswersLow32BitsAndNeverSendsNil) {
  NSArray array(std::vector<std::string>{"a", "b", "c"});
  auto equal = Text("b");
  // A new wrapper around the stored element. Identity compares native pointers, so this one is
  // found at 0, while the separate string "b" is found only by equality.
  auto first = fw::New<NSObject>(array.Value(0), false);
  EXPECT_EQ(array.IndexOf(equal), 1u);
  EXPECT_EQ(array.IndexOfObjectIdentical(equal), NSArray::NotFound);
  EXPECT_EQ(array.IndexOfObjectIdentical(first), 0u);
  EXPECT_EQ(array.IndexOf(Text("q")), NSArray::NotFound);
  EXPECT_EQ(array.IndexOf(nullptr), NSArray::NotFound);
  // The range covers index 2 alone, so the "b" at index 1 is out of reach.
  EXPECT_EQ(array.IndexOf(equal, NSMakeRange(2, 1)), NSArray::NotFound);
  // GNUstep crashes on "indexOfObject:inRange:" with nil.
  EXPECT_EQ(array.IndexOf(nullptr, NSMakeRange(0, 3)), NSArray::NotFound);
  EXPECT_EQ(array.IndexOfObjectIdentical(fw::New<NSObject>(), NSMakeRange(0, 3)), NSArray::NotFound);
  EXPECT_TRUE(array.ContainsObject(equal));
  EXPECT_EQ(NilMessage([&] { array.ContainsObject(fw::New<NSObject>()); }),
            "NSArray.ContainsObject: NSObject argument cannot be nil.");
}

TEST_F(NSArrayTest, DerivedArrays) {
  auto array = NSArray::CreateFromArrayOfStrings({"a", "b", "c"});
  EXPECT_EQ(array->Join(", "), "a, b, c");
  EXPECT_EQ(NSArray(std::vector<std::string>{}).Join(", "), "");
  EXPECT_EQ(Texts(array->Subarray(NSMakeRange(1, 2))), (std::vector<std::string>{"b", "c"}));
  // The list acts as a set of indexes: asking for 2 and then 0 still gives "a" before "c", in
  // array order.
  EXPECT_EQ(Texts(array->Values(std::vector<uint32_t>{2, 0})), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(array->Values(std::vector<uint32_t>{})->Count(), 0u);
  EXPECT_EQ(Texts(array->ArrayByAddingObject(Text("d"))), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_THROW(array->ArrayByAddingObject(nullptr), fw::NilObjectException);
  EXPECT_EQ(array->ArrayByAddingObjectsFromArray(array)->Count(), 6u);
  EXPECT_TRUE(array->IsEqual(array->Copy()));
  EXPECT_FALSE(array->IsEqual(nullptr));
  // Copying a wrapper without a native array still returns a wrapper, not a null Ref.
  EXPECT_TRUE(NSArray(nullptr, false).Copy());
}

TEST_F(NSArrayTest, SelectionByIndexSet) {
  auto array = NSArray::CreateFromArrayOfStrings({"a", "b", "c"});
  auto indexes = fw::New<NSIndexSet>(NSMakeRange(1, 2));
  EXPECT_EQ(Texts(NSArray::CreateFromNSArray(array, indexes)), (std::vector<std::string>{"b", "c"}));
  // GNUstep hangs on "objectsAtIndexes:" with nil.
  EXPECT_THROW(NSArray::CreateFromNSArray(array, fw::New<NSIndexSet>(nullptr, false)), fw::NilObjectException);
  EXPECT_THROW(NSArray::CreateFromNSArray(array, nullptr), fw::NilObjectException);
}

TEST_F(NSArrayTest, EnumeratorsYieldEveryElementInOrder) {
  NSArray array(std::vector<std::string>{"a", "b", "c"});
  auto forward = array.Enumerator();
  std::string seen;
  while (id element = forward->NextObject()) seen += StringFromNative(element);
  EXPECT_EQ(seen, "abc");
  // An enumerator is used up as it is read. NextObject has already taken "c", so AllObjects
  // returns just the remaining "b" and "a".
  auto backward = array.ReverseEnumerator();
  EXPECT_EQ(StringFromNative(backward->NextObject()), "c");
  EXPECT_EQ(Texts(backward->AllObjects()), (std::vector<std::string>{"b", "a"}));
  EXPECT_THROW(NSArray(nullptr, false).Enumerator(), fw::NilObjectException);
}

TEST_F(NSArrayTest, FileRoundTrip) {
  auto file = TemporaryFile("array.plist");
  NSArray array(std::vector<std::string>{"one", "Two"});
  ASSERT_TRUE(array.Write(file, true));
  // This only shows that both ways of reading agree; the next check pins the actual texts.
  EXPECT_TRUE(NSArray(file).IsEqual(NSArray::CreateWithFile(file)));
  EXPECT_EQ(NSMutableArray(file).StringValues(), (std::vector<std::string>{"one", "Two"}));
  // The typed null Refs select the file and URL overloads; both report failure through the result
  // instead of throwing.
  EXPECT_FALSE(array.Write(fw::Ref<fw::FolderItem>(), true));
  EXPECT_FALSE(array.Write(fw::Ref<NSURL>(), true));
  // A file that does not exist leaves the wrapper without an object, and no exception is raised.
  NSArray missing(TemporaryFile("missing.plist"));
  EXPECT_FALSE(missing.Id());
  EXPECT_EQ(missing.Count(), 0u);
}

TEST_F(NSArrayTest, CoreFoundationArraySharesTheNativeArray) {
  auto array = NSArray::CreateFromArrayOfStrings({"a", "b"});
  auto cf = array->ToCFArray();
  EXPECT_EQ(cf->Count(), 2);
  // Dropping the first wrapper before building the second makes cf responsible for keeping the
  // native array alive.
  array.reset();
  NSArray again(cf);
  EXPECT_EQ(again.StringValues(), (std::vector<std::string>{"a", "b"}));
}

using NSMutableArrayTest = NSArrayTest;

// An empty list still gives a native array: appends to nil would be lost.
TEST_F(NSMutableArrayTest, EmptyListsGiveAnEmptyNativeArray) {
  NSMutableArray fromObjects{std::vector<fw::Ref<NSObject>>{}};
  NSMutableArray fromStrings{std::vector<std::string>{}};
  fromObjects.Append(Text("kept"));
  fromStrings.Append(Text("kept"));
  EXPECT_EQ(fromObjects.StringValues(), (std::vector<std::string>{"kept"}));
  EXPECT_EQ(fromStrings.StringValues(), (std::vector<std::string>{"kept"}));
  // A null file gives a mutable wrapper with a nil Id, whereas the NSArray constructor throws for
  // it.
  EXPECT_FALSE(NSMutableArray(fw::Ref<fw::FolderItem>()).Id());
  EXPECT_FALSE(NSMutableArray::CreateWithObjects({}));
  EXPECT_EQ(NSMutableArray::CreateWithCapacity(0)->Count(), 0u);
}

TEST_F(NSMutableArrayTest, Editing) {
  NSMutableArray array(std::vector<std::string>{"a", "b", "c"});
  array.Insert(Text("x"), 1);
  array.Replace(0, Text("A"));
  // Removal goes by equality, since this "c" is a separate object. The steps run a b c, a x b c, A
  // x b c, A x b.
  array.Remove(Text("c"));
  EXPECT_EQ(array.StringValues(), (std::vector<std::string>{"A", "x", "b"}));
  // The second range selects from the source array: index 1, length 2 of p q r is q r. Those two
  // replace the single "A", so the array grows to four.
  array.Replace(NSMakeRange(0, 1), NSArray::CreateFromArrayOfStrings({"p", "q", "r"}), NSMakeRange(1, 2));
  EXPECT_EQ(array.StringValues(), (std::vector<std::string>{"q", "r", "x", "b"}));
  array.Remove(fw::New<NSIndexSet>(NSMakeRange(0, 2)));
  array.RemoveLast();
  EXPECT_EQ(array.StringValues(), (std::vector<std::string>{"x"}));
  array.Append(NSArray::CreateFromArrayOfStrings({"y", "z"}));
  // A null source counts as empty, so replacing the whole content with it clears the array.
  array.Replace(fw::Ref<NSArray>());
  EXPECT_EQ(array.Count(), 0u);
}

// An index of an insert may reach the end of the array it makes.
TEST_F(NSMutableArrayTest, EditingByIndexSet) {
  NSMutableArray array(std::vector<std::string>{"a", "b"});
  auto indexes = NSMutableIndexSet::Create();
  indexes->Add(1);
  indexes->Add(3);
  // Indexes are positions in the finished array, taken in ascending order: "x" lands at 1, giving
  // a x b, and then "y" at 3, which is past the original count of 2.
  array.Insert(NSArray::CreateFromArrayOfStrings({"x", "y"}), indexes);
  EXPECT_EQ(array.StringValues(), (std::vector<std::string>{"a", "x", "b", "y"}));
  indexes->Remove(1);
  indexes->Add(0);
  // The set is now 0 and 3. Index order decides the pairing, not the order of adding, so "p" goes
  // to 0 and "q" to 3.
  array.Replace(indexes, NSArray::CreateFromArrayOfStrings({"p", "q"}));
  EXPECT_EQ(array.StringValues(), (std::vector<std::string>{"p", "x", "b", "q"}));
  // With no indexes to replace, the null array does no harm and all four elements stay.
  array.Replace(NSIndexSet::Create(), fw::Ref<NSArray>());
  EXPECT_EQ(array.Count(), 4u);
}

TEST_F(NSMutableArrayTest, NilObjectsAndBadIndexesAreRefused) {
  NSMutableArray array(std::vector<std::string>{"a"});
  EXPECT_THROW(array.Append(fw::Ref<NSObject>()), fw::NilObjectException);
  EXPECT_THROW(array.Insert(fw::New<NSObject>(), 0), fw::NilObjectException);
  EXPECT_THROW(array.Replace(0, fw::Ref<NSObject>()), fw::NilObjectException);
  // The index reaches the native side zero-extended, not as -1.
  EXPECT_THROW(array.Remove(uint32_t(4294967295u)), NativeException);
  // The refused calls must leave the array as it was, with its one element.
  EXPECT_EQ(array.Count(), 1u);
}

} // namespace
} // namespace Cocoa
