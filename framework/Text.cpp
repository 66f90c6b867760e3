/*
 * Compares, searches, cuts, trims and converts UTF-8 text by character, and formats numbers and
 * hex, Base64 and URL codes. Replacing, slicing and trimming work on bytes where plain ASCII
 * allows it; otherwise Decode yields code points with their byte offsets, the work is done on the
 * code points, and the offsets cut the original text, so the bytes kept are unchanged even when
 * case is ignored. Indexes inside are 0-based, while InStr and Mid count from 1. Ill-formed UTF-8
 * raises no error in the character functions: each bad byte counts as one character.
 */
#include "framework/Text.h"

#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <memory>

#include "framework/Exceptions.h"

namespace fw {
namespace {

// The code points of a text with the byte offset where each begins (plus the
// end), folded when the comparison ignores case. Every invalid byte counts as
// one character of its own, kept apart from real characters and from other
// bytes by a code above the Unicode range.
constexpr UChar32 kInvalidByte = 0x110000;

// Offsets has one entry more than codes, so character k is the bytes from offsets[k] to offsets[k
// + 1], the last one included. "aé" gives the codes 61 and E9 (hex) and the offsets 0, 1, 3.
struct Characters {
  std::vector<UChar32> codes;
  std::vector<size_t> offsets;
};

Characters Decode(std::string_view text, Case letterCase = Case::Sensitive) {
  Characters result;
  result.codes.reserve(text.size());
  result.offsets.reserve(text.size() + 1);
  // ICU's UTF-8 macros index with int32_t, so no more than INT32_MAX bytes are decoded.
  int32_t length = int32_t(std::min<size_t>(text.size(), INT32_MAX));
  int32_t i = 0;
  while (i < length) {
    result.offsets.push_back(size_t(i));
    int32_t begin = i;
    UChar32 c;
    U8_NEXT(text.data(), i, length, c);
    if (c < 0) {
      // U8_NEXT may have passed several bytes of a broken sequence; going back to the second makes
      // each byte a character of its own.
      i = begin + 1;
      // Byte FF becomes 1100FF (hex), from which FoldCase can recover it.
      result.codes.push_back(kInvalidByte + uint8_t(text[size_t(begin)]));
      continue;
    }
    // Simple folding maps one code point to one, which keeps codes and offsets in step. So "ß"
    // stays one character and does not equal "ss".
    result.codes.push_back(letterCase == Case::Ignore ? u_foldCase(c, U_FOLD_CASE_DEFAULT) : c);
  }
  result.offsets.push_back(size_t(length));
  return result;
}

// 0-based character index of `find` in `text` at or after `from`, or -1.
int64_t Find(const Characters &text, const Characters &find, int64_t from) {
  // An empty search text is never found, which also keeps the replace and split loops from
  // standing still. A start just at the end is allowed and finds nothing.
  if (find.codes.empty() || from < 0 || size_t(from) > text.codes.size())
    return -1;
  auto hit = std::search(text.codes.begin() + from, text.codes.end(), find.codes.begin(),
                         find.codes.end());
  return hit == text.codes.end() ? -1 : hit - text.codes.begin();
}

int AsciiFold(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// In plain ASCII a character is a byte and folding is A-Z to a-z, so these
// give the decoded results without decoding, which most texts never need.

// Byte index of `find` in `text` at or after `from`, or -1.
int64_t FindAscii(std::string_view text, std::string_view find, size_t from, Case letterCase) {
  if (find.empty() || from > text.size()) return -1;
  const auto same = [letterCase](char x, char y) {
    return letterCase == Case::Ignore ? AsciiFold(static_cast<unsigned char>(x)) ==
                                          AsciiFold(static_cast<unsigned char>(y))
                                    : x == y;
  };
  const auto hit =
      std::search(text.begin() + std::ptrdiff_t(from), text.end(), find.begin(), find.end(), same);
  return hit == text.end() ? -1 : hit - text.begin();
}

std::string ReplaceAsciiOccurrences(std::string_view text, std::string_view find,
                                    std::string_view replacement, Case letterCase, bool all) {
  std::string result;
  // End of the part of the original text already dealt with; what lies between it and the next
  // match is copied as it is.
  size_t copied = 0;
  for (int64_t at = FindAscii(text, find, 0, letterCase); at >= 0;
       at = all ? FindAscii(text, find, copied, letterCase) : -1) {
    result.append(text.substr(copied, size_t(at) - copied));
    result.append(replacement);
    // The next search starts after the match in the original text, so matches do not overlap and
    // inserted text is not searched: replacing all "aa" in "aaa" by "b" gives "ba".
    copied = size_t(at) + find.size();
  }
  result.append(text.substr(copied));
  return result;
}

std::string ReplaceOccurrences(std::string_view text, std::string_view find,
                               std::string_view replacement, Case letterCase, bool all) {
  // Both texts must be ASCII, since folding can lead into ASCII: the Kelvin sign U+212A folds to
  // "k", so a search for "k" that ignores case has to find it.
  if (IsAscii(text) && IsAscii(find)) {
    return ReplaceAsciiOccurrences(text, find, replacement, letterCase, all);
  }
  Characters haystack = Decode(text, letterCase);
  Characters needle = Decode(find, letterCase);
  std::string result;
  size_t copied = 0;
  for (int64_t at = Find(haystack, needle, 0); at >= 0;
       at = all ? Find(haystack, needle, at + int64_t(needle.codes.size())) : -1) {
    result.append(text.substr(copied, haystack.offsets[at] - copied));
    result.append(replacement);
    // For a match at the very end this reads the extra last offset, which is the length of the
    // text.
    copied = haystack.offsets[at + needle.codes.size()];
  }
  result.append(text.substr(copied));
  return result;
}

// Character index range [first, last) as a byte slice.
std::string Slice(std::string_view text, int64_t first, int64_t last) {
  if (IsAscii(text)) {
    const int64_t count = int64_t(text.size());
    first = std::clamp<int64_t>(first, 0, count);
    // Clamped from first upward, so a reversed range gives an empty text. For "hello" the range 3
    // to 9 becomes 3 to 5, "lo".
    last = std::clamp<int64_t>(last, first, count);
    return std::string(text.substr(size_t(first), size_t(last - first)));
  }
  Characters characters = Decode(text);
  int64_t count = int64_t(characters.codes.size());
  first = std::clamp<int64_t>(first, 0, count);
  last = std::clamp<int64_t>(last, first, count);
  return std::string(
      text.substr(characters.offsets[first], characters.offsets[last] - characters.offsets[first]));
}

std::string TrimDecoded(std::string_view text, bool start, bool end) {
  Characters characters = Decode(text);
  size_t first = 0, last = characters.codes.size();
  while (start && first < last && u_isUWhiteSpace(characters.codes[first]))
    ++first;
  // Stops at first, so a text of nothing but white space ends up empty and the range never turns
  // negative.
  while (end && last > first && u_isUWhiteSpace(characters.codes[last - 1]))
    --last;
  return std::string(
      text.substr(characters.offsets[first], characters.offsets[last] - characters.offsets[first]));
}

// The ASCII white space characters; a byte below 0x80 is always a character
// of its own in UTF-8.
bool IsAsciiSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string TrimEnds(std::string_view text, bool start, bool end) {
  // Ends of plain ASCII are trimmed byte by byte; decoding is needed only
  // when the trim reaches a character beyond ASCII.
  size_t first = 0, last = text.size();
  const auto ascii = [&](size_t i) { return static_cast<unsigned char>(text[i]) < 0x80; };
  while (start && first < last && ascii(first) && IsAsciiSpace(text[first])) ++first;
  while (end && last > first && ascii(last - 1) && IsAsciiSpace(text[last - 1])) --last;
  // An end is done when the scan stopped at an ASCII character that is no space. At a byte from
  // 0x80 up it may have met white space such as U+00A0, which only decoding can tell.
  const bool startDone = !start || first == last || ascii(first);
  const bool endDone = !end || first == last || ascii(last - 1);
  if (startDone && endDone) return std::string(text.substr(first, last - first));
  // Starts over with the whole text; the ASCII spaces already passed are white space there too.
  return TrimDecoded(text, start, end);
}

using CaseMapper = int32_t (*)(const UCaseMap *, char *, int32_t, const char *, int32_t,
                               UErrorCode *);

std::string MapCase(std::string_view text, CaseMapper mapper) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> map(ucasemap_open("", 0, &status),
                                                           &ucasemap_close);
  if (U_FAILURE(status))
    throw RuntimeException("Could not set up case mapping.");
  // Case mapping can change the length in bytes; the extra room spares a second pass when a short
  // text grows a little.
  std::string result(text.size() + 16, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    // ICU functions return at once when handed a status that already holds a failure, so the
    // second attempt needs a clean one.
    status = U_ZERO_ERROR;
    int32_t length = mapper(map.get(), result.data(), int32_t(result.size()), text.data(),
                            int32_t(text.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      // On overflow ICU reports the full length it needs, so the second attempt has room enough.
      result.resize(size_t(length));
      continue;
    }
    if (U_FAILURE(status))
      throw RuntimeException("Could not change the letter case.");
    result.resize(size_t(length));
    return result;
  }
  return result;
}

int32_t TitleMapper(const UCaseMap *map, char *target, int32_t capacity, const char *source,
                    int32_t length, UErrorCode *status) {
  // ICU keeps its word breaker in the map, hence the cast.
  return ucasemap_utf8ToTitle(const_cast<UCaseMap *>(map), target, capacity, source, length,
                              status);
}

constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

const char *ConverterName(TextEncoding encoding) {
  switch (encoding) {
  case TextEncoding::UTF8:
    return "UTF-8";
  case TextEncoding::ASCII:
    return "US-ASCII";
  case TextEncoding::ISOLatin1:
    return "ISO-8859-1";
  case TextEncoding::WindowsLatin1:
    return "windows-1252";
  case TextEncoding::MacRoman:
    return "macintosh";
  case TextEncoding::UTF16:
    return "UTF16_PlatformEndian";
  }
  // Reached only with a value outside the enumeration, such as one cast from a number.
  throw InvalidArgumentException("Unknown text encoding.");
}

using Converter = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

Converter OpenConverter(TextEncoding encoding) {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(ConverterName(encoding), &status), &ucnv_close);
  if (U_FAILURE(status))
    throw UnsupportedFormatException("The text encoding is not available.");
  // "?" rather than each converter's own substitute (Latin-1's is a control character).
  ucnv_setSubstChars(converter.get(), "?", 1, &status);
  status = U_ZERO_ERROR;
  return converter;
}

// Code point order of the folded texts.
int CompareFolded(std::string_view a, std::string_view b) {
  // Bytes that are no valid UTF-8 sort after every real character here, as their codes lie above
  // the Unicode range.
  auto left = Decode(a, Case::Ignore).codes;
  auto right = Decode(b, Case::Ignore).codes;
  auto order =
      std::lexicographical_compare_three_way(left.begin(), left.end(), right.begin(), right.end());
  // Brings the ordering down to 1, 0 or -1.
  return (order > 0) - (order < 0);
}

} // namespace

bool Equals(std::string_view a, std::string_view b, Case letterCase) {
  return Compare(a, b, letterCase) == 0;
}

// Gives -1, 0 or 1. Ignoring case, it compares ASCII bytes directly and hands over to
// CompareFolded at the first byte beyond ASCII in either text.
int Compare(std::string_view a, std::string_view b, Case letterCase) {
  if (letterCase == Case::Sensitive) {
    // Byte order of UTF-8 is code point order.
    int order = a.compare(b);
    return (order > 0) - (order < 0);
  }
  // Most texts compared are plain ASCII, whose folding is A-Z to a-z; decode
  // and fold only from the first byte that is not, which always starts a
  // code point since everything before it is ASCII.
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    // Everything before i is equal once folded, so the rest alone decides. The byte may still fold
    // to ASCII, so the raw bytes must not be compared.
    if (x >= 0x80 || y >= 0x80) return CompareFolded(a.substr(i), b.substr(i));
    // For "Apple" and "apricot" the first two letters agree, then 'p' - 'r' is -2 and the result
    // is -1.
    const int order = AsciiFold(x) - AsciiFold(y);
    if (order != 0) return (order > 0) - (order < 0);
  }
  // Folding never empties a code point, so the longer text is the greater.
  return (a.size() > b.size()) - (a.size() < b.size());
}

// Texts that Equals takes for the same when ignoring case give the same folded bytes, since both
// use the same folding.
std::string FoldCase(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (UChar32 c : Decode(text, Case::Ignore).codes) {
    if (c >= kInvalidByte) {
      // Puts the invalid byte back unchanged: 1100E9 less 110000 (hex) is E9.
      folded += char(c - kInvalidByte);
      continue;
    }
    char buffer[U8_MAX_LENGTH];
    int32_t length = 0;
    // This macro checks neither the code point nor the room; c is a valid code point here, and
    // U8_MAX_LENGTH holds the longest one.
    U8_APPEND_UNSAFE(buffer, length, c);
    folded.append(buffer, size_t(length));
  }
  return folded;
}

int64_t InStr(std::string_view text, std::string_view find, int64_t start, Case letterCase) {
  if (start < 1)
    start = 1;
  // Adding 1 turns a 0-based index into a position and -1 into 0 for not found. For "l" in "hello"
  // from 4 the search begins at index 3 and returns 4.
  if (IsAscii(text) && IsAscii(find)) return FindAscii(text, find, size_t(start - 1), letterCase) + 1;
  return Find(Decode(text, letterCase), Decode(find, letterCase), start - 1) + 1;
}

int64_t IndexOf(const std::vector<std::string> &list, std::string_view find, Case letterCase) {
  for (size_t i = 0; i < list.size(); ++i)
    if (Equals(list[i], find, letterCase))
      return int64_t(i);
  return -1;
}

std::string Replace(std::string_view text, std::string_view find, std::string_view replacement,
                    Case letterCase) {
  return ReplaceOccurrences(text, find, replacement, letterCase, false);
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement,
                       Case letterCase) {
  return ReplaceOccurrences(text, find, replacement, letterCase, true);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, Case letterCase) {
  Characters haystack = Decode(text, letterCase);
  std::vector<std::string> parts;
  // An empty separator splits into single characters, and an empty text then gives no parts.
  if (separator.empty()) {
    for (size_t i = 0; i < haystack.codes.size(); ++i)
      parts.emplace_back(
          text.substr(haystack.offsets[i], haystack.offsets[i + 1] - haystack.offsets[i]));
    return parts;
  }
  Characters needle = Decode(separator, letterCase);
  size_t begin = 0;
  for (int64_t at = Find(haystack, needle, 0); at >= 0;
       at = Find(haystack, needle, at + int64_t(needle.codes.size()))) {
    parts.emplace_back(text.substr(begin, haystack.offsets[at] - begin));
    begin = haystack.offsets[at + needle.codes.size()];
  }
  // The rest is added even when empty, so with a separator there is at least one part: an empty
  // text gives one empty part, and "a,,b" gives "a", "" and "b".
  parts.emplace_back(text.substr(begin));
  return parts;
}

std::string Join(const std::vector<std::string> &parts, std::string_view separator) {
  std::string result;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0)
      result += separator;
    result += parts[i];
  }
  return result;
}

std::string Trim(std::string_view text) { return TrimEnds(text, true, true); }
std::string LTrim(std::string_view text) { return TrimEnds(text, true, false); }
std::string RTrim(std::string_view text) { return TrimEnds(text, false, true); }

std::string Uppercase(std::string_view text) { return MapCase(text, &ucasemap_utf8ToUpper); }
std::string Lowercase(std::string_view text) { return MapCase(text, &ucasemap_utf8ToLower); }
std::string Titlecase(std::string_view text) { return MapCase(text, &TitleMapper); }

int64_t Len(std::string_view text) {
  return IsAscii(text) ? int64_t(text.size()) : int64_t(Decode(text).codes.size());
}

std::string Left(std::string_view text, int64_t count) { return Slice(text, 0, count); }

std::string Right(std::string_view text, int64_t count) {
  int64_t length = Len(text);
  // A count above the length makes the start negative, which Slice clamps: Right("abc", 5) asks
  // for -2 to 3 and gives "abc". A negative count gives an empty text.
  return Slice(text, length - std::max<int64_t>(count, 0), length);
}

std::string Mid(std::string_view text, int64_t start, int64_t count) {
  // A start below 1 counts as 1. Mid("hello", 2, 3) takes the indexes 1 to 4, "ell".
  int64_t first = std::max<int64_t>(start, 1) - 1;
  // A count reaching past the end (negative: all the rest) must not overflow.
  return Slice(text, first, count < 0 || count > INT64_MAX - first ? INT64_MAX : first + count);
}

double Val(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
    ++i;
  // from_chars does not accept a leading plus sign, so it is passed over here.
  if (i < text.size() && text[i] == '+')
    ++i;
  std::string_view number = text.substr(i);
  // Only decimal numbers: no "inf", "nan" or hexadecimal forms.
  size_t digitAt = number.starts_with('-') ? 1 : 0;
  if (digitAt >= number.size() ||
      !(std::isdigit(static_cast<unsigned char>(number[digitAt])) || number[digitAt] == '.'))
    return 0;
  double value = 0;
  // Reads as far as the number goes and does not depend on the locale: "12abc" gives 12. A lone
  // "." passes the test above but fails here and gives 0.
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for a double: let the C library pick infinity or zero.
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    // For example "1e999" gives infinity and "1e-999" gives 0. The copy is needed because strtod_l
    // wants a terminated string, and the C locale keeps the point as decimal separator.
    return strtod_l(std::string(number.data(), end).c_str(), nullptr, c);
  }
  return error == std::errc() ? value : 0;
}

std::string Str(double value) {
  // Also catches negative zero, which would otherwise come out as "-0".
  if (value == 0)
    return "0";
  // Without an exponent the text can be long: the largest double has 309 digits before the point,
  // the smallest 324 places after it.
  std::array<char, 512> buffer;
  auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

std::string Str(float value) {
  if (value == 0)
    return "0";
  // The digits are the fewest that identify the float, so 0.1f gives "0.1"; passed on as a double
  // it would give "0.10000000149011612". The smallest float needs 45 decimal places, which fits.
  std::array<char, 64> buffer;
  auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

std::string Str(int64_t value) { return std::to_string(value); }
std::string Str(int32_t value) { return std::to_string(value); }

std::string Hex(int64_t value) {
  std::array<char, 16> buffer;
  // The unsigned cast gives negative values their two's complement form: -1 becomes sixteen F
  // digits, which just fill the buffer. Leading zeros are not written, so 255 gives "FF".
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), uint64_t(value), 16);
  std::string text(buffer.data(), result.ptr);
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'a' ? char(c - 'a' + 'A') : c; });
  return text;
}

std::string EncodeHex(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  // Taken as unsigned, so that the shift below yields an index from 0 to 15 for bytes from 0x80 up
  // as well.
  for (unsigned char byte : bytes) {
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 15];
  }
  return text;
}

std::string DecodeHex(std::string_view text) {
  std::string bytes;
  // The first digit of a pair while it waits for the second, -1 when none does. Other characters
  // are skipped, even within a pair, and a digit left over at the end is dropped: "4F 5" gives the
  // one byte 4F.
  int high = -1;
  for (char c : text) {
    int digit = HexValue(c);
    if (digit < 0)
      continue;
    if (high < 0) {
      high = digit;
    } else {
      bytes += char(high << 4 | digit);
      high = -1;
    }
  }
  return bytes;
}

std::string EncodeBase64(std::string_view bytes, int lineLength) {
  std::string text;
  // Rounds up to whole groups of three bytes, four characters each: 4 bytes need (4 + 2) / 3 * 4 =
  // 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes form 24 bits, cut into four indexes of six. "Ma" gives 4D6100 (hex), the indexes
    // 19, 22 and 4, and so "TWE" with one "=" for the missing byte.
    uint32_t group = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size())
      group |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size())
      group |= uint8_t(bytes[i + 2]);
    text += kBase64Alphabet[group >> 18 & 63];
    text += kBase64Alphabet[group >> 12 & 63];
    text += i + 1 < bytes.size() ? kBase64Alphabet[group >> 6 & 63] : '=';
    text += i + 2 < bytes.size() ? kBase64Alphabet[group & 63] : '=';
  }
  // A length of zero or less means no wrapping. Line breaks go between lines only, so none follows
  // the last.
  if (lineLength <= 0 || text.size() <= size_t(lineLength))
    return text;
  std::string wrapped;
  for (size_t i = 0; i < text.size(); i += size_t(lineLength)) {
    if (i > 0)
      wrapped += "\r\n";
    wrapped += text.substr(i, size_t(lineLength));
  }
  return wrapped;
}

std::string DecodeBase64(std::string_view text) {
  std::string bytes;
  uint32_t group = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=')
      break;
    auto value = kBase64Alphabet.find(c);
    // Characters outside the alphabet are skipped, which lets wrapped text through.
    if (value == std::string_view::npos)
      continue;
    group = group << 6 | uint32_t(value);
    bits += 6;
    // A byte is taken as soon as eight bits are there, and the rest wait in group. For "TWE=" the
    // count goes 12 to 4, giving "M", then 10 to 2, giving "a"; the last two bits are dropped.
    if (bits >= 8) {
      bits -= 8;
      // The mask removes bits of bytes already written, which stay in group until they are shifted
      // out.
      bytes += char(group >> bits & 0xFF);
    }
  }
  return bytes;
}

std::string EncodeURLComponent(std::string_view text) {
  std::string encoded;
  for (unsigned char c : text) {
    // The limit of 0x80 keeps a locale's own letters out, so UTF-8 bytes are always escaped: "é"
    // becomes "%C3%A9".
    if (std::isalnum(c) && c < 0x80) {
      encoded += char(c);
    } else if (c == '-' || c == '_' || c == '.' || c == '~') {
      encoded += char(c);
    } else {
      encoded += '%';
      encoded += kHexDigits[c >> 4];
      encoded += kHexDigits[c & 15];
    }
  }
  return encoded;
}

std::string DecodeURLComponent(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must be there; an incomplete or wrong escape such as "%4" at the end is kept as
    // it stands. A plus sign is not turned into a space.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      decoded += char(HexValue(text[i + 1]) << 4 | HexValue(text[i + 2]));
      // Passes the digits, so the result is not decoded a second time: "%2541" gives "%41".
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

std::string ToValidUTF8(std::string_view text) {
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string result;
  result.reserve(text.size());
  const int32_t length = int32_t(std::min<size_t>(text.size(), INT32_MAX));
  int32_t i = 0;
  while (i < length) {
    const int32_t begin = i;
    UChar32 c;
    U8_NEXT(text.data(), i, length, c);
    // Unlike Decode this does not step back after an error, so the bytes U8_NEXT passed over as
    // one broken sequence give a single replacement character.
    if (c < 0) result += kReplacement;
    else result.append(text.data() + begin, size_t(i - begin));
  }
  return result;
}

std::string ConvertEncoding(std::string_view bytes, TextEncoding from, TextEncoding to) {
  // Returns before the converters are opened, so an empty text raises no exception for an encoding
  // that is unavailable.
  if (bytes.empty())
    return {};
  Converter source = OpenConverter(from);
  Converter target = OpenConverter(to);
  std::string result(bytes.size() * 4 + 16, '\0');
  for (;;) {
    char *out = result.data();
    // Each attempt converts from the first byte again, so the input pointer and both converters
    // must be reset. Without a pivot buffer of the caller's, ucnv_convertEx works only as one
    // complete conversion and cannot be resumed.
    const char *in = bytes.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetToUnicode(source.get());
    ucnv_resetFromUnicode(target.get());
    ucnv_convertEx(target.get(), source.get(), &out, result.data() + result.size(), &in,
                   bytes.data() + bytes.size(), nullptr, nullptr, nullptr, nullptr, true, true,
                   &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      result.resize(result.size() * 2);
      continue;
    }
    if (U_FAILURE(status))
      throw UnsupportedFormatException("The text could not be converted.");
    // Cuts off the unused part of the buffer, which would otherwise remain as zero bytes at the
    // end.
    result.resize(size_t(out - result.data()));
    return result;
  }
}

} // namespace fw
