#pragma once
// One-call regular-expression helpers. Matching ignores case, the dot
// matches line ends, and ^ and $ match only at the ends of the whole text.
// A pattern the engine rejects raises fw::RegExException.
#include <cstdint>
#include <string>
#include <string_view>

namespace RegExExtensions {

// The trimmed text of one sub-expression (0: the whole match) of the first
// match; "" when the text or pattern is empty, nothing matches, or the
// pattern has no such sub-expression.
std::string Match(std::string_view text, std::string_view pattern, int64_t subExpression);

// The text with every match replaced, left to right, without overlap; "$1"
// in the replacement stands for a sub-expression, "\n" for a line feed.
std::string ReplaceAllRegEx(std::string_view text, std::string_view searchPattern,
                            std::string_view replacementPattern);

} // namespace RegExExtensions
