/*
 * Pins down how the text helpers treat awkward input: letters past ASCII, missing markers, empty
 * texts, bad patterns and numbers out of range. The larger groups of cases are tables run through
 * one expectation, which prints the row's text on failure because the line number alone would not
 * tell the rows apart. The tests share no state, so they can run alone or in any order.
 */
#include "darerezodu/ArrayExtensions.h"
#include "darerezodu/RegExExtensions.h"
#include "darerezodu/StringExtension.h"
#include "darerezodu/StringLib.h"
#include "framework/Exceptions.h"

#include <gtest/gtest.h>

using Strings = std::vector<std::string>;

TEST(StringExtension, AppendArrayKeepsOrderAndDuplicates) {
  Strings target{"Bard"};
  const Strings source{"Cleric", "Bard"};
  StringExtension::AppendArray(target, source);
  EXPECT_EQ(target, (Strings{"Bard", "Cleric", "Bard"}));
  EXPECT_EQ(source, (Strings{"Cleric", "Bard"}));

  // Source and target are one vector here, so the append must cope with its source growing and
  // moving under it: three entries become six, and the copy still ends.
  StringExtension::AppendArray(target, target);
  EXPECT_EQ(target.size(), 6u);
}

TEST(StringExtension, StartsWithIgnoresCase) {
  EXPECT_TRUE(StringExtension::StartsWith("Class-Wizard.xml", "class"));
  EXPECT_TRUE(StringExtension::StartsWith("anything", ""));
  // A text shorter than the prefix is a plain mismatch, while the empty prefix above matches any
  // text.
  EXPECT_FALSE(StringExtension::StartsWith("cl", "class"));
  // Folding has to know Unicode: Ä and ä are two bytes each in UTF-8, which an ASCII-only
  // comparison would call different.
  EXPECT_TRUE(StringExtension::StartsWith("Ärger", "äR"));
}

TEST(StringExtension, StringBetween) {
  struct Case {
    const char* text;
    const char* start;
    const char* end;
    bool includeStart;
    bool includeEnd;
    const char* expected;
  };
  // A start marker that is empty or missing means the beginning of the text, and a missing end
  // marker means its end, so "a[bc" gives "bc" and "abc]" gives "abc". The end is sought after the
  // start: in "x]a[b]" the early "]" is passed over. Spaces next to a marker are kept.
  const Case cases[] = {
      {"Burning Hands. Source: PHB", "", "Source:", false, false, "Burning Hands. "},
      {"Burning Hands. Source: PHB", "", "Source:", false, true, "Burning Hands. Source:"},
      {"a[b]c", "[", "]", false, false, "b"},
      {"a[b]c", "[", "]", true, true, "[b]"},
      {"a[bc", "[", "]", false, false, "bc"},
      {"abc]", "[", "]", false, false, "abc"},
      {"x]a[b]", "[", "]", false, false, "b"},
      {"Ünïcode [wörd] end", "[", "]", false, false, "wörd"},
      {"a SOURCE: b", "", "source:", false, false, "a "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringExtension::StringBetween(c.text, c.start, c.end, c.includeStart, c.includeEnd),
              c.expected)
        << c.text << " / " << c.start << " / " << c.end;
  }
}

// Unlike StringBetween, a missing marker gives nothing.
TEST(StringExtension, MarkedPart) {
  struct Case {
    const char* text;
    const char* start;
    const char* end;
    bool includeMarkers;
    const char* expected;
  };
  // The first complete pair wins, so "Bow (long) [2024] (x)" gives "(long)", and an end marker
  // ahead of the start does not count. One flag governs both markers.
  const Case cases[] = {
      {"Proficiency: martial, bow\nWeight: 2", "Proficiency: ", "\n", false, "martial, bow"},
      {"PROFICIENCY: bow\n", "proficiency: ", "\n", false, "bow"},
      {"Proficiency: bow", "Proficiency: ", "\n", false, ""},
      {"Weight: 2\n", "Proficiency: ", "\n", false, ""},
      {"Bow (long) [2024] (x)", "(", ")", true, "(long)"},
      {"x)a(b)", "(", ")", true, "(b)"},
      {"Bow (long", "(", ")", true, ""},
      {"Ünïcode [wörd] end", "[", "]", true, "[wörd]"},
      {"Ünïcode [wörd] end", "[", "]", false, "wörd"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringExtension::MarkedPart(c.text, c.start, c.end, c.includeMarkers), c.expected)
        << c.text << " / " << c.start << " / " << c.end;
  }
}

TEST(ArrayExtensions, ContainsIgnoresCase) {
  EXPECT_TRUE(ArrayExtensions::Contains({"Dagger", "Longsword"}, "LONGSWORD"));
  // Entries are compared whole and untrimmed, so a trailing space makes a different name.
  EXPECT_FALSE(ArrayExtensions::Contains({"Dagger"}, "Dagger "));
  EXPECT_FALSE(ArrayExtensions::Contains({}, "Dagger"));
}

TEST(RegExExtensions, Match) {
  EXPECT_EQ(
      RegExExtensions::Match("Proficiency: simple, martial\nWeight: 2", "Proficiency: (.*?)\\n", 1),
      "simple, martial");
  // The dot crosses line ends and \Z is the very end of the text.
  EXPECT_EQ(RegExExtensions::Match("Club.\nSource: PHB p. 149\nAlso in: DMG", "Source:(.*?)\\Z", 0),
            "Source: PHB p. 149\nAlso in: DMG");
  EXPECT_EQ(RegExExtensions::Match("PROFICIENCY: x\n", "proficiency: (.*?)\\n", 1), "x");
  EXPECT_EQ(RegExExtensions::Match("", "a", 0), "");
  EXPECT_EQ(RegExExtensions::Match("abc", "", 0), "");
  EXPECT_EQ(RegExExtensions::Match("abc", "x", 0), "");
  // A group number the pattern does not have gives "", just like no match; only a malformed
  // pattern throws.
  EXPECT_EQ(RegExExtensions::Match("abc", "b", 3), "");
  EXPECT_THROW(RegExExtensions::Match("abc", "(", 0), fw::RegExException);
}

TEST(RegExExtensions, ReplaceAllRegEx) {
  const char* labels = "(\\w+): (\\w+)";
  EXPECT_EQ(RegExExtensions::ReplaceAllRegEx("a: b c: d", labels, "$1:\\n$2"), "a:\nb c:\nd");
  // The search goes on behind the replaced match: "x: y" uses up the y, so the ": z" left over has
  // no word before it and stays.
  EXPECT_EQ(RegExExtensions::ReplaceAllRegEx("x: y: z", labels, "$1:\\n$2"), "x:\ny: z");
  EXPECT_EQ(RegExExtensions::ReplaceAllRegEx("no match", labels, "$1:\\n$2"), "no match");
  EXPECT_EQ(RegExExtensions::ReplaceAllRegEx("", labels, "$1"), "");
  EXPECT_EQ(RegExExtensions::ReplaceAllRegEx("a\n\tb", "\\n\\t(\\w+)", "\\n\\n$1"), "a\n\nb");
}

TEST(RegExExtensions, ReplaceAllRegExEndsOnEmptyMatches) {
  // The pattern matches nothing before a, b and c and at the end, hence four dashes. After an
  // empty match the search must step one character on, or it would never finish.
  EXPECT_EQ(RegExExtensions::ReplaceAllRegEx("abc", "x*", "-"), "-a-b-c-");
  EXPECT_EQ(RegExExtensions::ReplaceAllRegEx("", "x*", "-"), "-");
}

TEST(StringLib, IntegerValueTruncatesTowardZero) {
  // Reading stops at the first character that is no part of a number, exponents are understood,
  // and values beyond 64 bits stop at the nearest limit instead of wrapping.
  const std::pair<const char*, int64_t> cases[] = {
      {"2024", 2024}, {"-3.7", -3}, {"12.9", 12},        {"", 0},
      {"07x", 7},     {"abc", 0},   {"1e30", INT64_MAX}, {"-1e30", INT64_MIN},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(StringLib::IntegerValue(text), expected) << text;
  }
}
