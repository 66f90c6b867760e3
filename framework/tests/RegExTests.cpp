#include "framework/Exceptions.h"
#include "framework/RegEx.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace fw {
namespace {

std::string ReplaceAll(std::string_view target, std::string pattern, std::string replacement) {
  RegEx regex;
  regex.SetSearchPattern(std::move(pattern));
  regex.SetReplacementPattern(std::move(replacement));
  regex.Options().ReplaceAllMatches = true;
  return regex.Replace(target);
}

TEST(RegExTest, ReplacementPatterns) {
  struct Case {
    const char* target;
    const char* pattern;
    const char* replacement;
    const char* expected;
  };
  const Case cases[] = {
      {"a: b c: d", R"((\w+): (\w+))", R"($1:\n$2)", "a:\nb c:\nd"},
      {"x: y: z", R"((\w+): (\w+))", R"($1:\n$2)", "x:\ny: z"},
      {"line\n\tWord", R"(\n\t(\w+))", R"(\n\n$1)", "line\n\nWord"},
      {"k=v", R"((\w)=(\w))", R"($2\t$0 \\n $9)", "v\tk=v \\n "},
      {"abc", "x*", "-", "-a-b-c-"},
      {"aaa", "a*", "-", "--"},
      {"été", "", "|", "|é|t|é|"},
      {"no match here", "zzz", "-", "no match here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(ReplaceAll(c.target, c.pattern, c.replacement), c.expected);
  }
}

TEST(RegExTest, ReplacesOnlyTheFirstMatchByDefaultFromThePosition) {
  RegEx regex;
  regex.SetSearchPattern("o");
  regex.SetReplacementPattern("0");
  EXPECT_EQ(regex.Replace("foo boo"), "f0o boo");
  EXPECT_EQ(regex.Replace("foo boo", 3), "foo b0o");
}

TEST(RegExTest, DefaultsIgnoreCaseAreGreedyAndLetTheDotCrossLines) {
  RegEx regex;
  regex.SetSearchPattern("Source:(.*)\\Z");
  auto match = regex.Search("Club.\nSOURCE: PHB p. 149\nAlso in: DMG");
  ASSERT_TRUE(match);
  EXPECT_EQ(match->SubExpressionString(1), " PHB p. 149\nAlso in: DMG");
  EXPECT_EQ(match->SubExpressionStartB(0), 6);

  regex.SetSearchPattern("^Also");
  EXPECT_FALSE(regex.Search("x\nAlso")); // one line by default
  regex.Options().TreatTargetAsOneLine = false;
  EXPECT_TRUE(regex.Search("x\nAlso"));

  regex.SetSearchPattern("a.*b");
  regex.Options().Greedy = false;
  EXPECT_EQ(regex.Search("aXbYb")->SubExpressionString(0), "aXb");
  regex.Options().CaseSensitive = true;
  EXPECT_FALSE(regex.Search("AXB"));
}

TEST(RegExTest, SearchContinuesAfterTheLastMatch) {
  RegEx regex;
  regex.SetSearchPattern("(\\d+)|(x)");
  auto first = regex.Search("a12 b345", 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->SubExpressionCount(), 3u);
  EXPECT_EQ(first->SubExpressionString(1), "12");
  EXPECT_EQ(first->SubExpressionStartB(2), -1);
  EXPECT_EQ(first->SubExpressionString(2), "");
  auto second = regex.Search();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->SubExpressionStartB(1), 5);
  EXPECT_FALSE(regex.Search());
  EXPECT_THROW(second->SubExpressionString(3), OutOfBoundsException);
}

TEST(RegExTest, BadPatternRaisesWithPcreMessage) {
  RegEx regex;
  regex.SetSearchPattern("(unclosed");
  try {
    regex.Search("text");
    FAIL() << "no exception";
  } catch (const RegExException& error) {
    EXPECT_NE(error.Message().find("missing closing parenthesis"), std::string::npos)
        << error.Message();
  }
}

// Compiled patterns are shared between expressions, but only under the
// same options; a pattern that does not compile raises every time.
TEST(RegExTest, ExpressionsWithTheSamePatternKeepTheirOwnOptions) {
  RegEx blind, exact;
  blind.SetSearchPattern("abc");
  exact.SetSearchPattern("abc");
  exact.Options().CaseSensitive = true;
  EXPECT_TRUE(blind.Search("ABC"));
  EXPECT_FALSE(exact.Search("ABC"));
  for (int attempt = 0; attempt < 2; ++attempt) {
    RegEx bad;
    bad.SetSearchPattern("(unclosed");
    EXPECT_THROW(bad.Search("text"), RegExException);
  }
}

// Compiled patterns are cached per thread: an expression compiled on a thread
// that has ended, or on several threads at once, still matches alike.
TEST(RegExTest, CompiledPatternsOutliveTheirThreadAndAreNotShared) {
  RegEx fromWorker;
  fromWorker.SetSearchPattern("(\\w+)@");
  std::thread([&] { EXPECT_TRUE(fromWorker.Search("me@here")); }).join();
  ASSERT_TRUE(fromWorker.Search("you@there"));
  EXPECT_EQ(fromWorker.Search("you@there")->SubExpressionString(1), "you");

  std::vector<std::thread> workers;
  std::vector<std::string> results(4);
  for (size_t i = 0; i < results.size(); ++i) {
    workers.emplace_back([&results, i] {
      for (int round = 0; round < 300; ++round)
        results[i] = ReplaceAll("a1b22c" + std::to_string(round % 7), "\\d+", "#");
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (const std::string& result : results) EXPECT_EQ(result, "a#b#c#");
}

// Deep backtracking outgrows the JIT's stack; the search must still succeed.
TEST(RegExTest, LongRepeatedGroupStillMatches) {
  RegEx regex;
  regex.SetSearchPattern("(a|b)*c");
  const std::string target = std::string(20000, 'a') + "c";
  const auto match = regex.Search(target);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->SubExpressionString(1), "a");
}

// A lazy run up to a marker steps once a byte: PCRE2's own limit would end
// it at about 10 MiB, where the limit that grows with the target does not.
TEST(RegExTest, ALazyRunToAMarkerMatchesWhateverTheTargetsSize) {
  for (const size_t runBytes : {size_t(20), size_t(12) << 20}) {
    RegEx regex;
    regex.SetSearchPattern("Key: (.*?)\\n");
    const auto match = regex.Search("Key: " + std::string(runBytes, 'x') + "\nrest");
    ASSERT_TRUE(match) << runBytes;
    EXPECT_EQ(size_t(match->SubExpressionLengthB(1)), runBytes);
  }
}

// A nested repeat before a digit the target lacks tries every split of the
// run of "a"s: PCRE2 gives up at its limit, which is no fault of the pattern.
TEST(RegExTest, AMatchThatMeetsTheLimitOfWorkRaisesItsOwnException) {
  RegEx regex;
  regex.SetSearchPattern("(a+)+\\d");
  const auto ends = regex.Search(std::string(8, 'a') + "1");
  ASSERT_TRUE(ends);
  EXPECT_EQ(ends->SubExpressionLengthB(0), 9);
  EXPECT_THROW(regex.Search(std::string(40, 'a')), RegExLimitException);
  EXPECT_THROW(regex.Replace(std::string(40, 'a')), RegExLimitException);
}

TEST(RegExTest, InvalidUtf8TargetDoesNotFailTheSearch) {
  RegEx regex;
  regex.SetSearchPattern("b");
  auto match = regex.Search("a\xff" "b");
  ASSERT_TRUE(match);
  EXPECT_EQ(match->SubExpressionStartB(0), 2);
  regex.SetSearchPattern("a");
  match = regex.Search("\xc3\xa9" "a", 1); // a start inside a character
  ASSERT_TRUE(match);
  EXPECT_EQ(match->SubExpressionStartB(0), 2);
}

} // namespace
} // namespace fw
