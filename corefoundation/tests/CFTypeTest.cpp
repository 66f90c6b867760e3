/*
 * Checks the shared wrapper base, CFType, through its concrete classes: reference counts, type
 * checks on adoption, comparison, the factory that picks a class from a native object, and the
 * conversion of fw::Variant values. The tests build native objects directly or through wrappers
 * and read the native retain count next to the wrapper's own, so that a leaked or doubly released
 * count shows up. No data passes between tests; the fixture adds nothing to PooledTest.
 */
#include <gtest/gtest.h>

#include <string>

#include "bridge/SoftFunctions.h"
#include "bridge/testing/PooledTest.h"
#include "corefoundation/CFArray.h"
#include "corefoundation/CFBoolean.h"
#include "corefoundation/CFData.h"
#include "corefoundation/CFDate.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFNull.h"
#include "corefoundation/CFNumber.h"
#include "corefoundation/CFString.h"
#include "corefoundation/ModuleFunctions.h"
#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "framework/MemoryBlock.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {
namespace {

class CFTypeTest : public Cocoa::PooledTest {};

::CFTypeRef NewNativeData() {
  // CFDataCreate copies the bytes, so the local array may go out of scope. The caller receives the
  // object's single count and has to release it or hand it to an owning wrapper.
  const uint8_t bytes[] = {1, 2, 3};
  return CFDataCreate(nullptr, bytes, 3);
}

TEST_F(CFTypeTest, AWrapperOfNilIsEmptyAndAnswersNeutrally) {
  // Both ownership modes are tried because CFRetain and CFRelease crash on null: the constructor
  // must not retain a nil reference and the destructor must not release one.
  for (bool owned : {true, false}) {
    CFString empty(CFTypeRef{}, owned);
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty.IsNULL());
    EXPECT_EQ(empty.Description(), "");
    EXPECT_EQ(empty.Hash(), 0u);
    EXPECT_EQ(empty.TypeID(), 0u);
    EXPECT_EQ(empty.RefCount(), 0);
    // The qualified name selects the base class's comparison whatever CFString itself offers.
    EXPECT_EQ(empty.CFType::Compare(nullptr), 0);
    EXPECT_TRUE(empty.Equals(nullptr));
    EXPECT_TRUE(empty.VariantValue() == fw::Variant(""));
  }
}

TEST_F(CFTypeTest, AWrapperOwnsExactlyOneCount) {
  ::CFTypeRef data = NewNativeData();
  {
    // Passing false borrows the reference, so the wrapper adds a count of its own: 1 from creation
    // plus 1 makes 2. The destructor gives back just that one.
    CFData borrowed(CFTypeRef{data}, false);
    EXPECT_EQ(CFGetRetainCount(data), 2);
    EXPECT_EQ(borrowed.RefCount(), 2);
    borrowed.Retain();
    borrowed.Release();
    EXPECT_EQ(CFGetRetainCount(data), 2);
  }
  EXPECT_EQ(CFGetRetainCount(data), 1);
  // This extra count is the one the owning wrapper takes over. The count goes from 1 to 2, the
  // wrapper's destructor brings it back to 1, and the last release stays with the test.
  CFRetain(data);
  { CFData owned(CFTypeRef{data}, true); }
  EXPECT_EQ(CFGetRetainCount(data), 1);
  CFRelease(data);
}

TEST_F(CFTypeTest, AdoptingAnotherTypeRaisesAndLeavesTheCountAlone) {
  auto number = fw::New<CFNumber>(fw::Variant(int32_t{7}));
  try {
    CFString wrong(number->Handle(), false);
    FAIL() << "no exception";
  } catch (const fw::TypeMismatchException& e) {
    // rfind with start position 0 can match only at the front, which makes it a prefix test. The
    // address after the prefix differs between runs and is not compared.
    EXPECT_EQ(e.Message().rfind("CFTypeRef &h", 0), 0u) << e.Message();
    EXPECT_NE(e.Message().find(" has ID CFNumber but CFString was expected."), std::string::npos) << e.Message();
  }
  // A constructor that throws never runs its own class's destructor, so a count taken before the
  // type check could be left behind. A count of 1 shows that none was.
  EXPECT_EQ(number->RefCount(), 1);
  EXPECT_THROW(CFType(number->Handle(), false), fw::TypeMismatchException);
}

TEST_F(CFTypeTest, ComparesByReferenceAndEqualsByContents) {
  ::CFTypeRef data = NewNativeData();
  // Here a takes over the creation count, b adds a second count to the same object, and c owns a
  // different object with equal bytes.
  CFData a(CFTypeRef{data}, true), b(CFTypeRef{data}, false), c(CFTypeRef{NewNativeData()}, true);
  EXPECT_EQ(a.CFType::Compare(&b), 0);
  EXPECT_TRUE(a.Equals(&b));
  // The order of two distinct objects is not fixed, so only a nonzero result is required.
  EXPECT_NE(a.CFType::Compare(&c), 0);
  EXPECT_TRUE(a.Equals(&c));
  EXPECT_EQ(a.Hash(), c.Hash());
  EXPECT_EQ(a.CFType::Compare(nullptr), 1);
  EXPECT_FALSE(a.Equals(nullptr));
  EXPECT_EQ(a.TypeID(), CFData::ClassID());
}

TEST_F(CFTypeTest, TypeDescriptionNamesTheType) {
  EXPECT_EQ(CFType::TypeDescription(0), "");
  EXPECT_EQ(CFType::TypeDescription(CFString::ClassID()), "CFString");
}

TEST_F(CFTypeTest, TheFactoryPicksTheClassOfTheTypeAndTheMutability) {
  EXPECT_FALSE(*CFType::NewObject(CFTypeRef{}, true, Immutable));
  EXPECT_FALSE(*CFType::FromHandle(0));

  CFString text("lore");
  // A string is a leaf, not a container, so MutableContainers leaves it immutable and only
  // MutableContainersAndLeaves gives the mutable class.
  EXPECT_EQ(typeid(*CFType::NewObject(text.Handle(), false, MutableContainers)), typeid(CFString));
  EXPECT_EQ(typeid(*CFType::NewObject(text.Handle(), false, MutableContainersAndLeaves)), typeid(CFMutableString));
  CFMutableArray array(0);
  EXPECT_EQ(typeid(*CFType::NewObject(array.Handle(), false, MutableContainers)), typeid(CFMutableArray));
  // The requested mutability decides the class, not the native object: a handle from a mutable
  // array still comes back as CFArray.
  EXPECT_EQ(typeid(*CFType::NewObject(array.Handle(), false, Immutable)), typeid(CFArray));
  auto yes = CFBoolean::GetTrue();
  // Comparing two Refs compares pointers, so the factory must return the shared boolean wrapper
  // itself, and must do so again on a second call.
  EXPECT_EQ(CFType::NewObject(yes->Handle(), false, Immutable), yes);
  EXPECT_EQ(CFType::NewObject(yes->Handle(), false, Immutable), yes);

  ::CFTypeRef error = CFErrorCreate(nullptr, static_cast<::CFStringRef>(CFStringRef("Lore").Get()), 1, nullptr);
  {
    // An error object gets the plain base class as a fallback. Its lifetime is counted as usual, 1
    // plus 1 while the wrapper lives, but it has no variant form and gives nil.
    auto plain = CFType::NewObject(CFTypeRef{error}, false, Immutable);
    EXPECT_EQ(typeid(*plain), typeid(CFType));
    EXPECT_EQ(plain->Handle().ref, error);
    EXPECT_EQ(CFGetRetainCount(error), 2);
    EXPECT_TRUE(plain->VariantValue().IsNil());
  }
  EXPECT_EQ(CFGetRetainCount(error), 1);
  CFRelease(error);
}

// Belongs to none of the kinds the conversion handles, which makes it reach the failing branch.
class Unconvertible : public fw::Object {};

TEST_F(CFTypeTest, VariantsBecomeWrappersOfTheirKind) {
  auto number = fw::New<CFNumber>(fw::Variant(1.5));
  // A variant that already holds a wrapper gives back that same object instead of a second
  // wrapper.
  EXPECT_EQ(CFTypeFromVariant(fw::Variant(number)), number);
  EXPECT_EQ(CFTypeFromVariant(fw::Variant(true)), CFBoolean::GetTrue());
  EXPECT_EQ(typeid(*CFTypeFromVariant(fw::Variant(int32_t{5}))), typeid(CFNumber));
  EXPECT_EQ(typeid(*CFTypeFromVariant(fw::Variant(5.0))), typeid(CFNumber));
  EXPECT_EQ(typeid(*CFTypeFromVariant(fw::Variant("x"))), typeid(CFString));
  EXPECT_EQ(typeid(*CFTypeFromVariant(fw::Variant(fw::New<fw::Date>()))), typeid(CFDate));
  EXPECT_EQ(typeid(*CFTypeFromVariant(fw::Variant(fw::New<fw::MemoryBlock>(int64_t{4})))), typeid(CFData));

  // Nil becomes a CFNull object that itself tests false, so callers must test the Ref, not the
  // object, to learn whether they got a wrapper.
  auto null = CFTypeFromVariant(fw::Variant());
  EXPECT_EQ(typeid(*null), typeid(CFNull));
  EXPECT_FALSE(*null);
  EXPECT_EQ(null->Reference(), CFType::NewObject(CFTypeRef{null->Reference()}, false, Immutable)->Handle().ref);

  // The nil value under "b" must survive as an entry, which is why the count is 2 and not 1.
  auto dictionary = fw::New<fw::Dictionary>(std::initializer_list<std::pair<fw::Variant, fw::Variant>>{
      {fw::Variant("a"), fw::Variant(int32_t{1})}, {fw::Variant("b"), fw::Variant()}});
  auto native = std::dynamic_pointer_cast<CFDictionary>(CFTypeFromVariant(fw::Variant(dictionary)));
  ASSERT_TRUE(native);
  EXPECT_EQ(native->Count(), 2);

  auto strings = fw::Variant::Array(fw::Variant::TypeString, {fw::Variant("a"), fw::Variant("b")});
  auto array = std::dynamic_pointer_cast<CFArray>(CFTypeFromVariant(strings));
  ASSERT_TRUE(array);
  EXPECT_EQ(array->Count(), 2);
  // An array element without a native counterpart is dropped, leaving a count of 0, whereas a lone
  // colour raises an exception further down.
  auto colours = fw::Variant::Array(fw::Variant::TypeColor, {fw::Variant(fw::Color{})});
  EXPECT_EQ(std::dynamic_pointer_cast<CFArray>(CFTypeFromVariant(colours))->Count(), 0);

  EXPECT_THROW(CFTypeFromVariant(fw::Variant(fw::New<Unconvertible>())), fw::TypeMismatchException);
  EXPECT_THROW(CFTypeFromVariant(fw::Variant(fw::Color{})), fw::TypeMismatchException);
}

TEST_F(CFTypeTest, NativeStringsAreReadWithoutKeepingACount) {
  EXPECT_EQ(NotRetainedStringValue(nullptr), "");
  EXPECT_EQ(RetainedStringValue(nullptr), "");
  CFString text("caf\xC3\xA9");
  EXPECT_EQ(NotRetainedStringValue(text.Handle().ref), "caf\xC3\xA9");
  // Called twice on purpose: if each call used up a count, the string's only one would be gone
  // before the check that it is still 1.
  EXPECT_EQ(RetainedStringValue(text.Handle().ref), "caf\xC3\xA9");
  EXPECT_EQ(RetainedStringValue(text.Handle().ref), "caf\xC3\xA9");
  EXPECT_EQ(text.RefCount(), 1);
  // The temporary string lives until the end of the full expression, so its reference stays valid
  // during the call.
  EXPECT_EQ(NotRetainedStringValue(CFString("").Handle().ref), "");

  CFNumber number(fw::Variant(int32_t{1}));
  try {
    RetainedStringValue(number.Handle().ref);
    FAIL() << "no exception";
  } catch (const fw::TypeMismatchException& e) {
    EXPECT_EQ(e.Message().rfind("CFTypeRef &h", 0), 0u);
    EXPECT_NE(e.Message().find(" has unexpected type CFNumber."), std::string::npos) << e.Message();
  }
  EXPECT_EQ(number.RefCount(), 1);
}

TEST_F(CFTypeTest, AFunctionMissingByNameIsReported) {
  try {
    Cocoa::SoftCall<void()>("CFNoSuchFunction", "CoreFoundation.framework");
    FAIL() << "no exception";
  } catch (const fw::FunctionNotFoundException& e) {
    EXPECT_NE(e.Message().find("CFNoSuchFunction"), std::string::npos);
    EXPECT_NE(e.Message().find("CoreFoundation.framework"), std::string::npos);
  }
}

TEST_F(CFTypeTest, CoreFoundationConstantsAreFoundOrEmpty) {
  EXPECT_EQ(CFConstant("kCFNoSuchConstant").Text(), "");
  // An unknown constant yields an empty string object rather than null, so the result can be
  // passed on without a null check.
  EXPECT_NE(CFConstant("kCFNoSuchConstant").Get(), nullptr);
  EXPECT_NE(kCFAllocatorNull(), nullptr);
  EXPECT_EQ(CFRangeMake(3, 7), (CFRange{3, 7}));
}

} // namespace
} // namespace CoreFoundation
