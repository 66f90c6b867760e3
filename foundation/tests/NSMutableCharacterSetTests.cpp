/*
 * Edits mutable character sets and asks the native object after each step which characters it
 * holds. The standard sets are changed as soon as they are made, to show that the factories return
 * mutable ones. The editing test works on one set throughout, so each expectation depends on all
 * the edits before it.
 */
#include <gtest/gtest.h>

#include "foundation/NSMutableCharacterSet.h"
#include "foundation/tests/CollectionTesting.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

using NSMutableCharacterSetTest = CollectionTest;

// Takes a whole code point, and sends to the native object so that membership is not judged by the
// wrapper under test.
bool Has(const fw::Ref<NSMutableCharacterSet>& set, uint32_t character) {
  return Cocoa::Send<bool>(set->Id(), "longCharacterIsMember:", character);
}

TEST_F(NSMutableCharacterSetTest, StandardSetsAreMutable) {
  using Factory = fw::Ref<NSMutableCharacterSet> (*)();
  const Factory factories[] = {
      &NSMutableCharacterSet::AlphanumericCharacterSet, &NSMutableCharacterSet::CapitalizedLetterCharacterSet,
      &NSMutableCharacterSet::ControlCharacterSet,      &NSMutableCharacterSet::DecimalDigitCharacterSet,
      &NSMutableCharacterSet::DecomposableCharacterSet, &NSMutableCharacterSet::IllegalCharacterSet,
      &NSMutableCharacterSet::LetterCharacterSet,       &NSMutableCharacterSet::LowercaseLetterCharacterSet,
      &NSMutableCharacterSet::NewlineCharacterSet,      &NSMutableCharacterSet::NonBaseCharacterSet,
      &NSMutableCharacterSet::PunctuationCharacterSet,  &NSMutableCharacterSet::SymbolCharacterSet,
      &NSMutableCharacterSet::UppercaseLetterCharacterSet,
      &NSMutableCharacterSet::WhitespaceAndNewlineCharacterSet, &NSMutableCharacterSet::WhitespaceCharacterSet,
  };
  for (Factory factory : factories) {
    auto set = factory();
    ASSERT_TRUE(IsValid(set));
    EXPECT_TRUE(InheritsFromClass(set->Id(), "NSMutableCharacterSet"));
    // The class check above is not enough alone; an edit that takes effect proves the set can be
    // changed. The three UTF-8 bytes must be decoded to the single code point 0x20AC.
    set->AddCharacters("\xE2\x82\xAC");  // the euro sign
    EXPECT_TRUE(Has(set, 0x20AC));
  }
  auto digits = NSMutableCharacterSet::DecimalDigitCharacterSet();
  EXPECT_TRUE(Has(digits, '7'));
  EXPECT_FALSE(Has(digits, 'x'));
}

TEST_F(NSMutableCharacterSetTest, Editing) {
  auto set = NSMutableCharacterSet::CharacterSetWithCharactersInString("abc");
  set->RemoveCharacters("b");
  // A range is a first character and a length, so this adds x and y.
  set->AddCharacters(NSMakeRange('x', 2));
  EXPECT_TRUE(Has(set, 'a'));
  EXPECT_FALSE(Has(set, 'b'));
  EXPECT_TRUE(Has(set, 'y'));
  // A null string is ignored here, unlike the null sets further down, which throw.
  set->RemoveCharactersInString(nullptr);
  set->RemoveCharactersInString(Text("a"));
  EXPECT_FALSE(Has(set, 'a'));
  set->Union(NSMutableCharacterSet::CharacterSetWithRange(NSMakeRange('0', 10)));
  EXPECT_TRUE(Has(set, '5'));
  // Only the digits survive: c, x and y all go. The inversion that follows therefore brings x
  // back.
  set->Intersect(NSMutableCharacterSet::DecimalDigitCharacterSet());
  EXPECT_FALSE(Has(set, 'x'));
  set->Invert();
  EXPECT_TRUE(Has(set, 'x'));
  EXPECT_THROW(set->FormUnionWithCharacterSet(nullptr), fw::NilObjectException);
  EXPECT_THROW(set->FormIntersectionWithCharacterSet(nullptr), fw::NilObjectException);
  NSMutableCharacterSet empty;
  empty.AddCharactersInString(Text("q")->Id());
  // Has takes a reference, so a second wrapper is put round the same native object to see the edit
  // made through the first.
  EXPECT_TRUE(Has(fw::New<NSMutableCharacterSet>(empty.Id(), false), 'q'));
  EXPECT_FALSE(NSMutableCharacterSet::CharacterSetWithContentsOfFile(nullptr));
}

} // namespace
} // namespace Cocoa
