#pragma once
// Perl-compatible regular expressions on PCRE2 (UTF-8). Positions are byte
// offsets into the target. By default matching ignores case, quantifiers are
// greedy, the dot matches line ends, and ^ and $ match only at the very
// start and end of the target. \w and friends cover Unicode letters.
#include "framework/Ref.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

struct RegExOptions {
  bool CaseSensitive = false;
  bool Greedy = true;
  bool DotMatchAll = true;
  bool TreatTargetAsOneLine = true;
  bool ReplaceAllMatches = false;
  // Off: a match of the empty string is never reported.
  bool MatchEmpty = true;

  bool operator==(const RegExOptions&) const = default;
};

class RegExMatch {
public:
  RegExMatch(std::string target, std::vector<std::ptrdiff_t> offsets);

  // Groups of the pattern plus one (index 0 is the whole match).
  size_t SubExpressionCount() const { return mOffsets.size() / 2; }
  // "" for a group that took no part in the match; raises
  // OutOfBoundsException for an index beyond SubExpressionCount() - 1.
  std::string SubExpressionString(size_t index) const;
  // Byte offset into the target, -1 for a group that took no part.
  int64_t SubExpressionStartB(size_t index) const;
  int64_t SubExpressionLengthB(size_t index) const;
  const std::string& Target() const { return mTarget; }

private:
  void Check(size_t index) const;

  std::string mTarget;
  std::vector<std::ptrdiff_t> mOffsets; // start, end pairs; -1 when unset
};

class RegEx {
public:
  RegEx();
  ~RegEx();
  RegEx(const RegEx&) = delete;
  RegEx& operator=(const RegEx&) = delete;

  const std::string& SearchPattern() const { return mSearchPattern; }
  void SetSearchPattern(std::string pattern);
  // $0 … $9 stand for sub-expressions, \n for a line feed, \t for a tab,
  // \\ for a backslash; everything else is literal.
  const std::string& ReplacementPattern() const { return mReplacementPattern; }
  void SetReplacementPattern(std::string pattern) { mReplacementPattern = std::move(pattern); }
  RegExOptions& Options() { return mOptions; }
  const RegExOptions& Options() const { return mOptions; }

  // The first match at or after the byte position; Nil when there is none.
  // A bad pattern raises RegExException with PCRE2's message; a match that
  // meets PCRE2's limit of work raises RegExLimitException, from Replace too.
  Ref<RegExMatch> Search(std::string_view target, size_t startPosition = 0);
  // Continues in the last target after the last match (an empty match is
  // never found twice at one place); Nil when there is none.
  Ref<RegExMatch> Search();

  // The target with the first match at or after the position replaced, or
  // with every match (left to right, no overlap) when ReplaceAllMatches is
  // on. Replaced text is never searched again.
  std::string Replace(std::string_view target, size_t startPosition = 0);

  // The replacement pattern expanded for one match.
  std::string Expand(const RegExMatch& match) const;

private:
  struct Compiled;
  using Offsets = std::vector<std::ptrdiff_t>;
  const Compiled& Compile();
  // Start and end offsets of the match and its groups; empty when none.
  Offsets Match(std::string_view target, size_t startPosition, bool notEmptyAtStart);
  std::string Expand(std::string_view target, const Offsets& offsets) const;

  std::string mSearchPattern;
  std::string mReplacementPattern;
  RegExOptions mOptions;
  std::unique_ptr<Compiled> mCompiled;
  std::string mLastTarget;
  size_t mNextPosition = 0;
  bool mLastWasEmpty = false;
  bool mHasLast = false;
};

} // namespace fw
