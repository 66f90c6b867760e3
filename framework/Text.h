#pragma once
// Text as the framework handles it: UTF-8 std::string plus free functions.
// Positions and lengths count characters (code points) from 1; a failed
// search gives 0. Comparisons and searches ignore letter case unless asked
// not to, by simple case folding of each code point, so a match found in the
// folded text lies at the same character positions in the original.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

inline constexpr std::string_view EndOfLine = "\n";

enum class Case { Ignore, Sensitive };

// Equality and ordering (code point order of the folded text when ignoring case).
bool Equals(std::string_view a, std::string_view b, Case letterCase = Case::Ignore);
int Compare(std::string_view a, std::string_view b, Case letterCase = Case::Ignore);

// The text with every code point replaced by its simple case folding; two
// texts equal ignoring case have the same folded form.
std::string FoldCase(std::string_view text);

// 1-based character position of the first `find` at or after character
// `start`; 0 when absent, when `find` is empty or `start` is past the end.
int64_t InStr(std::string_view text, std::string_view find, int64_t start = 1,
              Case letterCase = Case::Ignore);
// Index of the first element equal to `find`, -1 when none is.
int64_t IndexOf(const std::vector<std::string> &list, std::string_view find,
                Case letterCase = Case::Ignore);

// First occurrence only / every non-overlapping occurrence, left to right.
std::string Replace(std::string_view text, std::string_view find, std::string_view replacement,
                    Case letterCase = Case::Ignore);
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement,
                       Case letterCase = Case::Ignore);

// Every piece between separators, empty ones included: "a,,b" gives "a", "", "b";
// "" gives one empty piece. An empty separator splits into characters.
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               Case letterCase = Case::Ignore);
std::string Join(const std::vector<std::string> &parts, std::string_view separator);

// Unicode white space at both ends / the start / the end.
std::string Trim(std::string_view text);
std::string LTrim(std::string_view text);
std::string RTrim(std::string_view text);

std::string Uppercase(std::string_view text);
std::string Lowercase(std::string_view text);
// First letter of each word upper case, the rest lower case.
std::string Titlecase(std::string_view text);

// Character-counted slices; counts beyond the text are cut to fit.
int64_t Len(std::string_view text);
std::string Left(std::string_view text, int64_t count);
std::string Right(std::string_view text, int64_t count);
// From character `start` (1-based) to the end, or `count` characters.
std::string Mid(std::string_view text, int64_t start, int64_t count = -1);

// The number at the start of the text after leading blanks ("12abc" gives 12,
// " -1.5e2x" gives -150), 0 when there is none.
double Val(std::string_view text);
// Plain decimal, shortest text that reads back to the same value, never an
// exponent: 100000.0 gives "100000", 0.5 gives "0.5", -0.0 gives "0".
std::string Str(double value);
// The shortest text that reads back to the same single-precision value.
std::string Str(float value);
std::string Str(int64_t value);
std::string Str(int32_t value);

// Upper-case hexadecimal of a number without leading zeros; negative numbers
// as their 64-bit two's complement.
std::string Hex(int64_t value);
// Bytes as two upper-case hexadecimal digits each, and back; DecodeHex skips
// characters that are not hexadecimal digits and an unpaired last digit.
std::string EncodeHex(std::string_view bytes);
std::string DecodeHex(std::string_view text);

// Base64 (RFC 4648, with padding). lineLength > 0 wraps the text in lines of
// that many characters separated by CR LF; 0 writes one line. Decoding skips
// every character outside the alphabet (line breaks, blanks) and stops at
// padding.
std::string EncodeBase64(std::string_view bytes, int lineLength = 76);
std::string DecodeBase64(std::string_view text);

// Percent-encoding of every byte except A-Z a-z 0-9 - _ . ~; decoding turns
// each valid %XX back into its byte and leaves anything else as it is.
std::string EncodeURLComponent(std::string_view text);
std::string DecodeURLComponent(std::string_view text);

// The text with every byte sequence that is not UTF-8 (each maximal invalid
// part) replaced by U+FFFD; valid text comes back unchanged.
std::string ToValidUTF8(std::string_view text);

enum class TextEncoding { UTF8, ASCII, ISOLatin1, WindowsLatin1, MacRoman, UTF16 };

// Converts bytes from one encoding to another (UTF-16 in host byte order,
// without byte-order mark). Characters the target cannot hold become "?";
// bytes that are invalid in the source become U+FFFD (or "?").
std::string ConvertEncoding(std::string_view bytes, TextEncoding from, TextEncoding to);

} // namespace fw
