/*
 * Sets up a fresh expression with the same whole-text options for each call, so neither options
 * nor patterns carry over between calls.
 */
#include "darerezodu/RegExExtensions.h"

#include "framework/RegEx.h"
#include "framework/Text.h"

namespace RegExExtensions {

namespace {

void UseWholeTextOptions(fw::RegEx& expression) {
  expression.Options().TreatTargetAsOneLine = true;
  expression.Options().DotMatchAll = true;
}

} // namespace

std::string Match(std::string_view text, std::string_view pattern, int64_t subExpression) {
  // Returns before the engine sees the pattern, so with an empty text even a malformed pattern
  // raises nothing.
  if (pattern.empty() || text.empty()) return {};
  fw::RegEx expression;
  UseWholeTextOptions(expression);
  expression.SetSearchPattern(std::string(pattern));
  const fw::Ref<fw::RegExMatch> match = expression.Search(text);
  if (!match || subExpression < 0 || size_t(subExpression) >= match->SubExpressionCount()) {
    return {};
  }
  return fw::Trim(match->SubExpressionString(size_t(subExpression)));
}

std::string ReplaceAllRegEx(std::string_view text, std::string_view searchPattern,
                            std::string_view replacementPattern) {
  // Unlike in Match, an empty text or pattern is not caught here but goes to the engine, and the
  // result is not trimmed.
  fw::RegEx expression;
  UseWholeTextOptions(expression);
  expression.Options().ReplaceAllMatches = true;
  expression.SetSearchPattern(std::string(searchPattern));
  expression.SetReplacementPattern(std::string(replacementPattern));
  // The engine steps past an empty match, so a pattern that can match
  // nothing still ends.
  return expression.Replace(text);
}

} // namespace RegExExtensions
