/*
 * Checks the character set wrapper through what a set answers: which characters it contains, how
 * its text comes out, and how it is inverted, copied or rebuilt from a bitmap. The tests build
 * sets from strings, ranges, files or the standard sets, then question them by membership or by
 * AllowedCharacters. Asserting IsValid ends a test early when a wrapper came back without a native
 * object, so the calls after it have something to work on.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/NSCharacterSet.h"
#include "foundation/NSData.h"
#include "foundation/NSMutableCharacterSet.h"
#include "foundation/tests/CollectionTesting.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

using NSCharacterSetTest = CollectionTest;

TEST_F(NSCharacterSetTest, AllowedCharactersInCodePointOrder) {
  const struct {
    const char* name;
    fw::Ref<NSCharacterSet> set;
    // Kept as std::string because the NUL case needs an explicit length of 2; built from a plain C
    // string, it would stop at the first byte and be empty.
    std::string expected;
  } cases[] = {
      // The native bitmap of "cab" is trimmed to 13 bytes.
      {"cab", NSCharacterSet::CreateFromString("cab"), "abc"},
      {"empty", NSCharacterSet::CreateFromString(""), ""},
      {"plane 1 only", NSCharacterSet::CharacterSetWithRange({0x1F600, 16}), ""},
      {"NUL first", NSCharacterSet::CharacterSetWithRange({0, 2}), std::string("\0\x01", 2)},
      {"last of plane 0", NSCharacterSet::CreateFromString("\xEF\xBF\xBDz"), "z\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(IsValid(c.set));
    // The text covers plane 0 only, so a set of 16 emoji gives an empty string although it has
    // members.
    EXPECT_EQ(c.expected, c.set->AllowedCharacters());
  }
}

TEST_F(NSCharacterSetTest, MembersOutsidePlaneZero) {
  auto emoji = NSCharacterSet::CharacterSetWithRange({0x1F600, 16});
  EXPECT_TRUE(emoji->LongCharacterIsMember(0x1F600));
  EXPECT_TRUE(emoji->LongCharacterIsMember(0x1F60F));
  // A range is a start and a length: 0x1F600 + 16 = 0x1F610 is the first code point outside, and
  // 0x1F60F the last one inside.
  EXPECT_FALSE(emoji->LongCharacterIsMember(0x1F610));
  EXPECT_TRUE(emoji->HasMemberInPlane(1));
  EXPECT_FALSE(emoji->HasMemberInPlane(0));
}

TEST_F(NSCharacterSetTest, CharacterIsMemberTestsTheFirstUTF16Unit) {
  auto ab = NSCharacterSet::CreateFromString("a");
  EXPECT_TRUE(ab->CharacterIsMember("ab"));
  EXPECT_FALSE(ab->CharacterIsMember("ba"));
  // U+1F600 is tested by its leading surrogate U+D83D.
  auto surrogate = NSCharacterSet::CharacterSetWithRange({0xD83D, 1});
  // These four bytes are U+1F600 in UTF-8. Its leading surrogate is 0xD800 + ((0x1F600 - 0x10000)
  // >> 10) = 0xD800 + 0x3D = 0xD83D, the set's one member.
  EXPECT_TRUE(surrogate->CharacterIsMember("\xF0\x9F\x98\x80"));
  // Empty text has no first unit to test, which is an error and not a plain "no".
  EXPECT_THROW(ab->CharacterIsMember(""), fw::OutOfBoundsException);
}

TEST_F(NSCharacterSetTest, InvertedDigits) {
  auto digits = NSCharacterSet::DecimalDigitCharacterSet();
  auto inverted = digits->InvertedSet();
  ASSERT_TRUE(IsValid(inverted));
  EXPECT_FALSE(inverted->CharacterIsMember("5"));
  EXPECT_TRUE(inverted->CharacterIsMember("a"));
  // Inverting answers a new set and leaves the receiver as it was.
  EXPECT_TRUE(digits->CharacterIsMember("5"));
  const std::string all = inverted->AllowedCharacters();
  EXPECT_EQ(std::string::npos, all.find('5'));
  // U+0000 is no digit and has the lowest code point, so it leads the text and must not cut it
  // short.
  EXPECT_EQ('\0', all.front());
}

TEST_F(NSCharacterSetTest, StandardSetsAreNewWrappers) {
  auto first = NSCharacterSet::WhitespaceCharacterSet();
  auto second = NSCharacterSet::WhitespaceCharacterSet();
  ASSERT_TRUE(IsValid(first));
  // Compares the two wrappers, not the characters in them: each call gives a wrapper of its own.
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->CharacterIsMember(" "));
  EXPECT_TRUE(NSCharacterSet::LetterCharacterSet()->IsSupersetOfSet(NSCharacterSet::CreateFromString("abc")));
  EXPECT_FALSE(NSCharacterSet::LetterCharacterSet()->IsSupersetOfSet(NSCharacterSet::CreateFromString("a1")));
}

TEST_F(NSCharacterSetTest, MutableCopyIsSeparateAndOwned) {
  auto original = NSCharacterSet::CreateFromString("a");
  auto copy = original->MakeMutableCopy();
  ASSERT_TRUE(IsValid(copy));
  // One retain means that the wrapper is the only owner; a higher count here would be a copy that
  // is never freed.
  EXPECT_EQ(1u, Cocoa::Send<uint64_t>(copy->Id(), "retainCount"));
  copy->AddCharacters("b");
  EXPECT_EQ("ab", copy->AllowedCharacters());
  EXPECT_EQ("a", original->AllowedCharacters());
}

TEST_F(NSCharacterSetTest, BitmapRoundTrip) {
  auto original = NSCharacterSet::CreateFromString("xyz");
  auto copy = NSCharacterSet::CharacterSetWithBitmapRepresentation(original->BitmapRepresentation());
  ASSERT_TRUE(IsValid(copy));
  EXPECT_EQ("xyz", copy->AllowedCharacters());
}

TEST_F(NSCharacterSetTest, CreateFromStringAlwaysGivesAWrapper) {
  auto set = NSCharacterSet::CreateFromString("q");
  ASSERT_NE(nullptr, set);
  EXPECT_TRUE(set->CharacterIsMember("q"));
}

TEST_F(NSCharacterSetTest, CreateFromFileReadsABitmapFile) {
  auto file = TemporaryFile("xyz.bitmap");
  ASSERT_TRUE(NSCharacterSet::CreateFromString("xyz")->BitmapRepresentation()->WriteToFile(file, true));
  auto set = NSCharacterSet::CreateFromFile(file);
  ASSERT_TRUE(IsValid(set));
  EXPECT_EQ("xyz", set->AllowedCharacters());
  // A null file gives a null result instead of an exception, so callers have to test for it.
  EXPECT_EQ(nullptr, NSCharacterSet::CreateFromFile(nullptr));
}

TEST_F(NSCharacterSetTest, AnEmptyWrapperHasNoBitmap) {
  auto empty = fw::New<NSCharacterSet>(nullptr, false);
  // Without a native object the text cannot be built and the call throws, while a membership test
  // just answers false.
  EXPECT_THROW(empty->AllowedCharacters(), fw::NilObjectException);
  EXPECT_FALSE(empty->CharacterIsMember("a"));
}

} // namespace
} // namespace Cocoa
