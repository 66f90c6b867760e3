/*
 * Tests the immutable and mutable string wrappers: conversion to and from UTF-8, comparison,
 * searching, paths, encodings and in-place edits. Positions and lengths are in UTF-16 code units
 * although the texts are written as UTF-8 bytes, so many cases use Clef, which is 4 bytes but 2
 * units, to expose a mix-up. Absent arguments come in two forms, a null reference and the wrapper
 * around nil that Empty() makes, and the tests expect the same answer for both.
 */
#include <gtest/gtest.h>

#include "bridge/testing/PooledTest.h"
#include "foundation/NSCharacterSet.h"
#include "foundation/NSMutableString.h"
#include "foundation/tests/NotFound.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

using Encoding = NSString::NSStringEncoding;
using Texts = std::vector<std::string>;

const std::string Clef = "\xF0\x9D\x84\x9E"; // U+1D11E, two UTF-16 code units

class NSStringTest : public PooledTest {
protected:
  static fw::Ref<NSCharacterSet> Set(const char* characters) {
    return WrapBorrowed<NSCharacterSet>(
        Send<id>(NSClassFromString("NSCharacterSet"), "characterSetWithCharactersInString:", characters));
  }
  static fw::Ref<NSString> Str(std::string_view s) { return fw::New<NSString>(s); }
  // A wrapper that exists but holds nil, as opposed to a null reference.
  static fw::Ref<NSString> Empty() { return fw::New<NSString>(nullptr, false); }
};

TEST_F(NSStringTest, TextRoundTrips) {
  struct Case {
    std::string text;
    int64_t units;
  };
  // The units differ from the bytes: "café" is 5 bytes but 4 units, and "a" with the clef is 5
  // bytes but 3 units.
  for (const Case& c : {Case{"", 0}, Case{"abc", 3}, Case{"caf\xC3\xA9", 4}, Case{"a" + Clef, 3}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NSString(c.text).StringValue(), c.text);
    EXPECT_EQ(NSString::CreateWithString(c.text)->VariantValue().StringValue(), c.text);
    EXPECT_EQ(NSMutableString(c.text).StringValue(), c.text);
    EXPECT_EQ(NSMutableString::CreateWithString(c.text)->StringValue(), c.text);
    EXPECT_EQ(NSString(c.text).Length(), c.units);
  }
  EXPECT_EQ(NSString::Create()->StringValue(), "");
  EXPECT_EQ(Empty()->StringValue(), "");
}

// Text from outside (a file name) need not be UTF-8: it is kept, its bad
// bytes shown as replacement characters.
TEST_F(NSStringTest, BytesThatAreNotUTF8BecomeReplacementCharacters) {
  // FF and FE can't occur in UTF-8, and each bad byte gives one U+FFFD, hence two of them.
  const std::string name = "bad\xFF\xFE.xml", shown = "bad\uFFFD\uFFFD.xml";
  EXPECT_EQ(NSString(name).StringValue(), shown);
  EXPECT_EQ(NSString::CreateWithString(name)->StringValue(), shown);
  EXPECT_EQ(NSMutableString(name).StringValue(), shown);
  EXPECT_EQ(NSMutableString::CreateWithString(name)->StringValue(), shown);
}

TEST_F(NSStringTest, BytesInAnEncoding) {
  // E9 is é in Latin-1 and comes back as its UTF-8 form, C3 A9.
  EXPECT_EQ(NSString("caf\xE9", Encoding::ISOLatin1).StringValue(), "caf\xC3\xA9");
  // With an encoding named, bad bytes give a wrapper around nil instead of replacement characters.
  EXPECT_EQ(NSString("\xFF\xFE", Encoding::UTF8).Id(), nullptr);
  EXPECT_EQ(NSMutableString("\xFF\xFE", Encoding::UTF8).Id(), nullptr);
}

// GNUstep raises on "compare:", "hasPrefix:" and friends with nil and crashes
// on "rangeOfCharacterFromSet:" with nil: absent arguments never reach it.
TEST_F(NSStringTest, AbsentArgumentsAreAnsweredWithoutSending) {
  auto abc = Str("abc");
  for (const auto& absent : {fw::Ref<NSString>(), Empty()}) {
    // A present text sorts after an absent one; two absent ones are equal, as the last line of the
    // test shows.
    EXPECT_EQ(abc->Compare(absent), 1);
    EXPECT_EQ(abc->Compare(absent, 1), 1);
    EXPECT_EQ(abc->CompareCaseInsensitive(absent), 1);
    EXPECT_EQ(abc->CompareLocalizedStandard(absent), 1);
    EXPECT_FALSE(abc->HasPrefix(absent));
    EXPECT_FALSE(abc->HasSuffix(absent));
    EXPECT_FALSE(abc->IsEqual(absent));
    EXPECT_FALSE(NSString::CreateWithString(absent));
    EXPECT_THROW(NSString{absent}, fw::NilObjectException);
  }
  for (const auto& absent : {fw::Ref<NSCharacterSet>(), fw::New<NSCharacterSet>(nullptr, false)}) {
    // The set overloads report "not found" as a range at NSNotFound of length 0.
    EXPECT_EQ(abc->Instr(absent), (NSRange{NSNotFound, 0}));
    EXPECT_EQ(abc->Instr(absent, 0), (NSRange{NSNotFound, 0}));
    EXPECT_TRUE(abc->Split(absent).empty());
    EXPECT_FALSE(abc->Trim(absent));
  }
  EXPECT_EQ(Empty()->Compare(fw::Ref<NSString>()), 0);
}

TEST_F(NSStringTest, ComparesByContent) {
  auto a = Str("apple");
  EXPECT_EQ(a->Compare(Str("apple")), 0);
  EXPECT_EQ(a->Compare(Str("banana")), -1);
  // The plain comparison goes by code: "a" (0x61) comes after "A" (0x41).
  EXPECT_EQ(a->Compare(Str("APPLE")), 1);
  EXPECT_EQ(a->CompareCaseInsensitive(Str("APPLE")), 0);
  // Units 2 to 6 of "xxapple" are "apple", and option 1 ignores case, so the result is 0.
  EXPECT_EQ(Str("xxapple")->Compare(Str("APPLE"), 1, {2, 5}, nullptr), 0) << "the range is the receiver's";
  const NSString same("apple");
  // Called through the base class, the comparison still goes by content, since the two strings are
  // separate objects.
  EXPECT_EQ(static_cast<const NSObject&>(*a).Compare(&same), 0);
  EXPECT_TRUE(a->IsEqual(Str("apple")));
  EXPECT_TRUE(a->HasPrefix(Str("app")));
}

// The same order whatever the process's locale: LANG=C puts capitals first
// in the POSIX collation, which the standard comparison must not.
TEST_F(NSStringTest, StandardComparisonIgnoresCaseAndAccentsAndCountsNumbers) {
  // "file10" sorts after "File9" because 10 is greater than 9 as a number; character by character,
  // "1" would come before "9". Accents and case alone give 0.
  const struct {
    const char* text;
    const char* other;
    int order;
  } cases[] = {{"apple", "Banana", -1}, {"Banana", "apple", 1}, {"file10", "File9", 1},
               {"file9", "file10", -1}, {"R\xC3\xA9sum\xC3\xA9", "resume", 0}, {"Zebra", "zebra", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.other);
    EXPECT_EQ(Str(c.text)->CompareLocalizedStandard(Str(c.other)), c.order);
  }
}

TEST_F(NSStringTest, Concatenation) {
  auto a = Str("ab");
  // Adding nil hands back the receiver itself, not a copy; a real addition gives a new string and
  // leaves the receiver as it was.
  EXPECT_EQ(a->Operator_Add(nullptr), a);
  auto sum = a->Operator_Add(Str("cd"));
  EXPECT_NE(sum, a);
  EXPECT_EQ(sum->StringValue(), "abcd");
  EXPECT_EQ(a->StringValue(), "ab");
  NSString onStack("ef");
  // The result can't be compared by pointer with an object on the stack, so the native objects are
  // compared.
  EXPECT_EQ(onStack.Operator_Add(nullptr)->Id(), onStack.Id());
}

TEST_F(NSStringTest, SearchAndSubstrings) {
  // By unit the text is: clef 0 and 1, a 2, b 3, c 4, a 5, b 6, c 7. The positions below follow
  // from this.
  auto s = Str(Clef + "abcabc");
  EXPECT_EQ(s->Instr("bc"), 3u);
  EXPECT_EQ(s->Instr("BC", 1), 3u);
  // Searching for text reports a miss as 2^32 - 1, unlike the set overload, which uses NSNotFound.
  EXPECT_EQ(s->Instr("x"), 4294967295u);
  EXPECT_EQ(s->Instr(Set("c")), (NSRange{4, 1}));
  EXPECT_EQ(s->Instr(Set("z")).location, NSNotFound);
  EXPECT_EQ(s->Char(2), "a");
  EXPECT_EQ(s->Chars({0, 3}), Clef + "a");
  EXPECT_EQ(s->Chars({3, 0}), "");
  EXPECT_EQ(s->Left(3)->StringValue(), Clef + "a");
  EXPECT_EQ(s->Mid(5)->StringValue(), "abc");
  EXPECT_EQ(s->Mid(NSRange{2, 2})->StringValue(), "ab");
  EXPECT_EQ(s->ReplaceAll("b", "X"), Clef + "aXcaXc");
  // The range {5, 3} covers the second "abc", so the first b stays; the whole text is returned,
  // not just the range.
  EXPECT_EQ(s->ReplaceAll("b", "X", 0, {5, 3}), Clef + "abcaXc");
}

TEST_F(NSStringTest, SplitAndTrim) {
  // Adjacent separators leave an empty piece between them.
  EXPECT_EQ(Str("a,b,,c")->Split(","), (Texts{"a", "b", "", "c"}));
  EXPECT_EQ(Str("a b;c")->Split(Set(" ;")), (Texts{"a", "b", "c"}));
  EXPECT_EQ(Str("  x ")->Trim(Set(" "))->StringValue(), "x");
}

TEST_F(NSStringTest, Paths) {
  auto path = Str("/tmp/folder/../name.tar.gz");
  EXPECT_EQ(path->LastPathComponent(), "name.tar.gz");
  EXPECT_EQ(path->pathExtension()->StringValue(), "gz");
  EXPECT_EQ(Str("/tmp/x")->pathExtension()->StringValue(), "");
  // Just the last extension goes, and the ".." stays; StandardizePath is what resolves it.
  EXPECT_EQ(path->RemoveExtension(), "/tmp/folder/../name.tar");
  EXPECT_EQ(path->StandardizePath(), "/tmp/name.tar.gz");
  EXPECT_EQ(Str("/tmp")->PathComponents(), (Texts{"/", "tmp"}));
  EXPECT_EQ(Str("/tmp")->AppendPathComponent("a b"), "/tmp/a b");
  EXPECT_EQ(Str("/tmp/a")->AppendPathExtension("txt"), "/tmp/a.txt");
  EXPECT_TRUE(path->AbsolutePath());
  EXPECT_FALSE(Str("rel")->AbsolutePath());
  EXPECT_EQ(Str("/tmp/x")->FileSystemRepresentation(), "/tmp/x");
  // The home folder depends on the machine, so the two expansions are checked against each other.
  EXPECT_EQ(Str("~")->ExpandedPath(), Str("~")->StandardizePath());
  EXPECT_EQ(Str("a b")->EscapedURL(Encoding::UTF8), "a%20b");
  EXPECT_EQ(Str("a%20b")->UnescapedURL(Encoding::UTF8), "a b");
}

// The representation is a C string: one of "/a\0b" would end at "/a", another file.
TEST_F(NSStringTest, APathHoldingANulHasNoFileSystemRepresentation) {
  // The explicit length keeps the bytes after the NUL; a plain literal would stop at "/a".
  EXPECT_EQ(Str(std::string_view("/a\0b", 4))->FileSystemRepresentation(), "");
  EXPECT_EQ(Str(std::string_view("\0", 1))->FileSystemRepresentation(), "");
  // Paths without a NUL pass through unaltered: ".." is not resolved and non-ASCII letters are
  // kept.
  for (const char* path : {"/tmp/sub/../f.txt", "../f.txt", "/tmp/Café 日本 notes/f"})
    EXPECT_EQ(Str(path)->FileSystemRepresentation(), path);
}

// GNUstep's list has 4-byte entries; reading 8-byte ones pairs them up.
TEST_F(NSStringTest, AvailableEncodingsAreTheNativeList) {
  const auto encodings = NSString::AvailableStringEncodings();
  ASSERT_GT(encodings.size(), 10u);
  // Two 4-byte entries read as one 8-byte number would put the second in the upper half, giving
  // 2^32 or more unless it were 0.
  for (Encoding e : encodings)
    EXPECT_LT(uint64_t(e), uint64_t(1) << 32);
  EXPECT_NE(std::find(encodings.begin(), encodings.end(), Encoding::UTF8), encodings.end());
  EXPECT_NE(std::find(encodings.begin(), encodings.end(), Encoding::ISOLatin1), encodings.end());
  EXPECT_FALSE(NSString::LocalizedNameOfStringEncoding(Encoding::UTF8).empty());
}

TEST_F(NSStringTest, LengthsAndValues) {
  auto s = Str("caf\xC3\xA9" + Clef);
  // Three ASCII letters, é and the clef make 3 + 1 + 2 = 6 units, and 3 + 2 + 4 = 9 bytes in
  // UTF-8.
  EXPECT_EQ(s->Len(), 6u);
  EXPECT_EQ(s->LenB(Encoding::UTF8), 9u);
  // The maximum is an upper bound for reserving space, so it may exceed the exact 9.
  EXPECT_GE(s->MaxLenB(Encoding::UTF8), 9u);
  EXPECT_TRUE(s->CanBeConverted(Encoding::UTF8));
  EXPECT_FALSE(s->CanBeConverted(Encoding::ASCII));
  EXPECT_EQ(s->Hash(), Str("caf\xC3\xA9" + Clef)->Hash());
  EXPECT_EQ(Str(" 1.5")->SingleValue(), 1.5);
  // Too large for 32 bits, so a narrower conversion on the way would show.
  EXPECT_EQ(Str("-12345678901")->Int64Value(), -12345678901);
  EXPECT_TRUE(Str("YES")->BooleanValue());
  // An e followed by a combining acute accent becomes the single character é; the next line takes
  // it apart into 2 units again.
  EXPECT_EQ(Str("e\xCC\x81")->precomposedStringWithCanonicalMapping()->StringValue(), "\xC3\xA9");
  EXPECT_EQ(Str("\xC3\xA9")->decomposedStringWithCanonicalMapping()->Length(), 2);
  EXPECT_TRUE(Empty()->decomposedStringWithCanonicalMapping());
  EXPECT_NE(Str("(a, b)")->PropertyList(), nullptr);
}

// Edits count UTF-16 code units: text above U+FFFF takes two.
TEST_F(NSStringTest, MutableEdits) {
  auto m = fw::New<NSMutableString>(Clef + "b");
  m->Append("c" + Clef);
  m->Append(fw::Ref<NSString>());
  m->Append(Empty());
  EXPECT_EQ(m->StringValue(), Clef + "bc" + Clef);
  // Position 2 lies just after the clef's two units; position 1 would split the pair.
  m->Insert("a", 2);
  EXPECT_EQ(m->StringValue(), Clef + "abc" + Clef);
  m->Delete({0, 2});
  // With the leading clef deleted the text is "abc" and a clef at units 3 and 4, which this
  // replaces whole.
  m->Replace({3, 2}, "d");
  EXPECT_EQ(m->StringValue(), "abcd");
  // Unlike NSString, adding to a mutable string edits the receiver and returns it, so the "e" is
  // still there in the VariantValue check.
  EXPECT_EQ(m->Operator_Add(Str("e")), m);
  EXPECT_EQ(m->Operator_Add(nullptr), m);
  EXPECT_EQ(m->VariantValue().StringValue(), "abcde");
  NSMutableString onStack("f");
  EXPECT_EQ(onStack.Operator_Add(Str("g"))->Id(), onStack.Id());
  EXPECT_EQ(onStack.StringValue(), "fg");

  auto grown = NSMutableString::CreateWithCapacity(10);
  grown->Append("x");
  EXPECT_EQ(grown->StringValue(), "x");
  EXPECT_EQ(NSMutableString::Create()->Length(), 0);
  EXPECT_FALSE(NSMutableString::CreateWithString(fw::Ref<NSString>()));
  auto copy = fw::New<NSMutableString>(Str("q"));
  copy->Append("r");
  EXPECT_EQ(copy->StringValue(), "qr");
}

} // namespace
} // namespace Cocoa
