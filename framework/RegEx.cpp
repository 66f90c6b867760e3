/*
 * Searches and replaces with PCRE2, working in byte offsets. Both operations go through Match,
 * which first has Compile bring the compiled state in line with the current pattern and options,
 * then returns start and end pairs, or an empty list for no match. Search keeps its target, next
 * position and empty-match flag in the object, so a call without arguments continues from there.
 * Replace tracks its position in local variables and leaves a running search alone. The match data
 * is reused by later matches, so Match copies the offsets out.
 */
#include "framework/RegEx.h"

#include "framework/Exceptions.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace fw {

namespace {

std::string ErrorText(int code) {
  PCRE2_UCHAR buffer[256];
  if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) return "unknown error";
  return reinterpret_cast<const char*>(buffer);
}

// Compiled patterns shared by every RegEx of a thread: callers often build a
// new RegEx for each text they edit, and compiling, with the JIT, costs more
// than matching most texts. Dropped whole when full; a few hundred distinct
// patterns is far more than any caller uses.
std::shared_ptr<pcre2_code> CompiledCode(const std::string& pattern, uint32_t flags) {
  constexpr size_t kCapacity = 256;
  // One cache per thread needs no lock. The flags belong to the key because the same pattern
  // compiles differently under other options.
  thread_local std::map<std::pair<std::string, uint32_t>, std::shared_ptr<pcre2_code>> cache;
  auto key = std::make_pair(pattern, flags);
  if (const auto found = cache.find(key); found != cache.end()) return found->second;
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  // The pattern is passed with its length, so a zero byte in it does not end it.
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   flags, &error, &errorOffset, nullptr);
  if (!code) {
    throw RegExException(ErrorText(error) + " at offset " + std::to_string(errorOffset) +
                         " of the pattern \"" + pattern + "\"");
  }
  // Without the JIT (unsupported or refused) the interpreter matches alike.
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
  std::shared_ptr<pcre2_code> shared(code, &pcre2_code_free);
  // Clearing drops only the cache's references; a RegEx still using one of these patterns keeps it
  // alive through its own shared pointer.
  if (cache.size() >= kCapacity) cache.clear();
  cache.emplace(std::move(key), shared);
  return shared;
}

// PCRE2's own limit of work counts steps, whatever the target's size: a
// pattern whose work grows with the target alone, such as "Key: (.*?)\n",
// would meet it on a large enough text. The limit grows with the target
// instead, so only work beyond a few steps a byte still meets it.
uint32_t WorkLimitFor(size_t targetSize) {
  constexpr uint64_t kLeastLimit = 10'000'000; // PCRE2's default
  constexpr uint64_t kStepsPerByte = 4;
  // A target of 1,000,000 bytes gives 4,000,000 and is raised to 10,000,000; one of 5,000,000
  // bytes gets 20,000,000. The cap below is needed because PCRE2 takes a 32-bit limit.
  const uint64_t limit = std::max<uint64_t>(kLeastLimit, kStepsPerByte * targetSize);
  return static_cast<uint32_t>(std::min<uint64_t>(limit, UINT32_MAX));
}

} // namespace

// ---- RegExMatch -------------------------------------------------------------

RegExMatch::RegExMatch(std::string target, std::vector<std::ptrdiff_t> offsets)
    : mTarget(std::move(target)), mOffsets(std::move(offsets)) {}

void RegExMatch::Check(size_t index) const {
  if (index >= SubExpressionCount()) {
    throw OutOfBoundsException("The match has no sub-expression " + std::to_string(index) + ".");
  }
}

std::string RegExMatch::SubExpressionString(size_t index) const {
  Check(index);
  const std::ptrdiff_t start = mOffsets[2 * index];
  // A start of -1 marks a group that took no part in the match. It reads as an empty string, like
  // a group that matched nothing; SubExpressionStartB tells the two apart.
  if (start < 0) return {};
  return mTarget.substr(static_cast<size_t>(start), static_cast<size_t>(mOffsets[2 * index + 1] - start));
}

int64_t RegExMatch::SubExpressionStartB(size_t index) const {
  Check(index);
  return mOffsets[2 * index];
}

int64_t RegExMatch::SubExpressionLengthB(size_t index) const {
  Check(index);
  return mOffsets[2 * index] < 0 ? 0 : mOffsets[2 * index + 1] - mOffsets[2 * index];
}

// ---- RegEx ------------------------------------------------------------------

struct RegEx::Compiled {
  std::string pattern;
  RegExOptions options;
  std::shared_ptr<pcre2_code> code;
  // Stays null if compiling throws before it is created; PCRE2's free function accepts null.
  pcre2_match_data* matchData = nullptr;
  pcre2_match_context* context = pcre2_match_context_create(nullptr);

  ~Compiled() {
    pcre2_match_data_free(matchData);
    pcre2_match_context_free(context);
  }
};

RegEx::RegEx() = default;
RegEx::~RegEx() = default;

void RegEx::SetSearchPattern(std::string pattern) {
  mSearchPattern = std::move(pattern);
  // A new pattern ends the running search: Search() returns Nil until a target is given again.
  mHasLast = false;
}

const RegEx::Compiled& RegEx::Compile() {
  // The pattern and options are compared by value with those last compiled, so a change to either
  // takes effect at the next match.
  if (mCompiled && mCompiled->pattern == mSearchPattern && mCompiled->options == mOptions) {
    return *mCompiled;
  }
  // Invalid UTF-8 in a target never matches instead of failing the search.
  uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
  if (!mOptions.CaseSensitive) flags |= PCRE2_CASELESS;
  if (!mOptions.Greedy) flags |= PCRE2_UNGREEDY;
  if (mOptions.DotMatchAll) flags |= PCRE2_DOTALL;
  // With this flag ^ and $ also match at line breaks inside the target, not just at its ends.
  if (!mOptions.TreatTargetAsOneLine) flags |= PCRE2_MULTILINE;
  auto compiled = std::make_unique<Compiled>();
  compiled->code = CompiledCode(mSearchPattern, flags);
  compiled->pattern = mSearchPattern;
  compiled->options = mOptions;
  compiled->matchData = pcre2_match_data_create_from_pattern(compiled->code.get(), nullptr);
  // Replaced only once everything is built. If compiling throws, the old state stays, but its
  // pattern or options still differ, so the next call compiles again.
  mCompiled = std::move(compiled);
  return *mCompiled;
}

RegEx::Offsets RegEx::Match(std::string_view target, size_t startPosition, bool notEmptyAtStart) {
  const Compiled& compiled = Compile();
  // A position equal to the size is still tried, since an empty match can lie at the very end.
  if (startPosition > target.size()) return {};
  uint32_t flags = notEmptyAtStart ? PCRE2_NOTEMPTY_ATSTART : 0;
  // This refuses empty matches everywhere, whereas the flag above refuses them only at
  // startPosition and lets the search move on.
  if (!mOptions.MatchEmpty) flags |= PCRE2_NOTEMPTY;
  const uint32_t workLimit = WorkLimitFor(target.size());
  // Set before each match because the context is reused while the limit depends on this target's
  // size.
  pcre2_set_match_limit(compiled.context, workLimit);
  pcre2_set_depth_limit(compiled.context, workLimit);
  const auto match = [&](uint32_t extra) {
    return pcre2_match(compiled.code.get(), reinterpret_cast<PCRE2_SPTR>(target.data()),
                       target.size(), startPosition, flags | extra, compiled.matchData, compiled.context);
  };
  int result = match(0);
  // The JIT's stack is small; the interpreter keeps its frames on the heap.
  if (result == PCRE2_ERROR_JIT_STACKLIMIT) result = match(PCRE2_NO_JIT);
  if (result == PCRE2_ERROR_NOMATCH) return {};
  if (result == PCRE2_ERROR_MATCHLIMIT || result == PCRE2_ERROR_DEPTHLIMIT || result == PCRE2_ERROR_HEAPLIMIT) {
    throw RegExLimitException(ErrorText(result) + " in a target of " + std::to_string(target.size()) + " bytes");
  }
  if (result < 0) throw RegExException(ErrorText(result));
  const uint32_t pairs = pcre2_get_ovector_count(compiled.matchData);
  const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(compiled.matchData);
  uint32_t groups = 0;
  pcre2_pattern_info(compiled.code.get(), PCRE2_INFO_CAPTURECOUNT, &groups);
  Offsets offsets;
  // The result is one more than the highest group that matched. For "(a)|(b)|(c)" on "b" it is 3,
  // and the offsets become 0,1, -1,-1, 0,1, -1,-1: every group of the pattern gets a pair, whether
  // or not it matched.
  for (uint32_t i = 0; i < 2 * (groups + 1) && i < 2 * pairs; ++i) {
    // Groups beyond the last one that matched are not filled in.
    const bool set = i / 2 < static_cast<uint32_t>(result) && vector[i] != PCRE2_UNSET;
    offsets.push_back(set ? static_cast<std::ptrdiff_t>(vector[i]) : -1);
  }
  return offsets;
}

Ref<RegExMatch> RegEx::Search(std::string_view target, size_t startPosition) {
  // The target is copied, so later calls of Search() do not depend on the caller's text.
  mLastTarget.assign(target);
  mNextPosition = startPosition;
  mLastWasEmpty = false;
  mHasLast = true;
  return Search();
}

Ref<RegExMatch> RegEx::Search() {
  if (!mHasLast) return nullptr;
  Offsets offsets = Match(mLastTarget, mNextPosition, mLastWasEmpty);
  if (offsets.empty()) {
    mHasLast = false;
    return nullptr;
  }
  mNextPosition = static_cast<size_t>(offsets[1]);
  // After an empty match the next search starts at the same place and must not find it again, or
  // it would never advance. "a*" on "baa" matches empty at 0, then "aa" at 1 to 3, then empty at
  // 3, and then ends.
  mLastWasEmpty = offsets[0] == offsets[1];
  return New<RegExMatch>(mLastTarget, std::move(offsets));
}

std::string RegEx::Replace(std::string_view target, size_t startPosition) {
  // A start past the end is moved to the end, where only an empty match can still be found.
  startPosition = std::min(startPosition, target.size());
  std::string result(target.substr(0, startPosition));
  size_t position = startPosition;
  bool lastWasEmpty = false;
  for (;;) {
    const Offsets offsets = Match(target, position, lastWasEmpty);
    if (offsets.empty()) break;
    const auto start = static_cast<size_t>(offsets[0]);
    const auto end = static_cast<size_t>(offsets[1]);
    // The text between the previous match and this one is copied unchanged. Replacing "a*" by "-"
    // in "baa" with all matches replaced adds "-", then "b-", then "-", giving "-b--".
    result.append(target.substr(position, start - position));
    result += Expand(target, offsets);
    position = end;
    lastWasEmpty = start == end;
    if (!mOptions.ReplaceAllMatches) break;
  }
  result.append(target.substr(position));
  return result;
}

// Rebuilds the offset pairs from starts and lengths, keeping -1 for unset groups, so that a
// finished match expands by the same rules as Replace. It uses the replacement pattern as it
// stands now.
std::string RegEx::Expand(const RegExMatch& match) const {
  Offsets offsets;
  for (size_t i = 0; i < match.SubExpressionCount(); ++i) {
    const int64_t start = match.SubExpressionStartB(i);
    offsets.push_back(start);
    offsets.push_back(start < 0 ? -1 : start + match.SubExpressionLengthB(i));
  }
  return Expand(match.Target(), offsets);
}

std::string RegEx::Expand(std::string_view target, const Offsets& offsets) const {
  std::string out;
  const std::string& pattern = mReplacementPattern;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // At the last character this is a zero, which fits no escape, so a trailing "$" or backslash
    // is copied as it is.
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (c == '$' && next >= '0' && next <= '9') {
      // Only one digit is read: "$12" is group 1 followed by "2". A group that is unset or does
      // not exist adds nothing, yet both characters are consumed.
      const size_t group = static_cast<size_t>(next - '0');
      if (2 * group + 1 < offsets.size() && offsets[2 * group] >= 0) {
        out.append(target.substr(static_cast<size_t>(offsets[2 * group]),
                                 static_cast<size_t>(offsets[2 * group + 1] - offsets[2 * group])));
      }
      ++i;
    } else if (c == '\\' && (next == 'n' || next == 't' || next == '\\')) {
      out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
      ++i;
    } else {
      // Other sequences, such as a backslash before "d", keep their backslash.
      out += c;
    }
  }
  return out;
}

} // namespace fw
