#include "framework/XmlEncoding.h"

#include "framework/Exceptions.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

namespace fw {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

bool IsPlainAscii(unsigned char byte) {
  return byte < 0x80 && (byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r');
}

// The end of the run of ASCII characters XML can hold that begins at `i`,
// eight bytes at a time where none is beyond ASCII or below a blank.
size_t PlainAsciiEnd(const char* data, size_t i, size_t size) {
  constexpr uint64_t kHighBits = 0x8080808080808080;
  constexpr uint64_t kBlanks = 0x2020202020202020;
  while (i < size) {
    if (i + 8 <= size) {
      uint64_t word;
      std::memcpy(&word, data + i, 8);
      if (!(word & kHighBits) && !((word - kBlanks) & ~word & kHighBits)) {
        i += 8;
        continue;
      }
    }
    if (!IsPlainAscii(static_cast<unsigned char>(data[i]))) break;
    ++i;
  }
  return i;
}

// How the ill-formed sequences of a text are counted.
enum class IllFormed {
  // One per maximal ill-formed part, as ICU's U8_NEXT finds it: bytes as
  // they come.
  ByPart,
  // A lead byte with the continuation bytes it calls for is one: how the
  // parser writes a reference to a surrogate or to a number past U+10FFFF.
  BySequence,
};

// Hands each run of UTF-8 characters that XML can hold to `sink`, and
// U+FFFD for every other sequence, counting those in `replaced`. Returns the
// bytes taken: all of them when `final`, else all but a character begun at
// the end.
template <typename Sink>
size_t PassXmlCharacters(std::string_view bytes, bool final, Sink&& sink, size_t& replaced,
                         IllFormed illFormed = IllFormed::ByPart) {
  const char* data = bytes.data();
  const size_t size = bytes.size();
  size_t run = 0; // where the run of good characters began
  for (size_t i = PlainAsciiEnd(data, 0, size); i < size; i = PlainAsciiEnd(data, i, size)) {
    const auto byte = static_cast<unsigned char>(data[i]);
    const size_t begin = i;
    if (byte < 0x80) { // a control character
      ++i;
    } else {
      UChar32 c;
      U8_NEXT(data, i, size, c);
      if (c >= 0 && c != 0xFFFE && c != 0xFFFF) continue;
      if (c < 0 && i == size && !final) {
        if (begin > run) sink(bytes.substr(run, begin - run));
        return begin;
      }
      if (c < 0 && illFormed == IllFormed::BySequence) {
        const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        while (i < std::min(size, begin + length) && U8_IS_TRAIL(data[i])) ++i;
      }
    }
    if (begin > run) sink(bytes.substr(run, begin - run));
    sink(kReplacement);
    ++replaced;
    run = i;
  }
  if (size > run) sink(bytes.substr(run));
  return size;
}

// A copy of the text with every sequence that is no XML character as
// U+FFFD; none when there is none.
std::optional<std::string> Replaced(std::string_view text, size_t& replaced, IllFormed illFormed) {
  size_t found = 0;
  PassXmlCharacters(text, true, [](std::string_view) {}, found, illFormed);
  if (found == 0) return std::nullopt;
  std::string kept;
  kept.reserve(text.size() + 2 * found);
  PassXmlCharacters(text, true, [&kept](std::string_view piece) { kept.append(piece); }, replaced, illFormed);
  return kept;
}

// The text, or a copy with every sequence that is no XML character as U+FFFD.
std::string KeepXmlCharacters(std::string text, size_t& replaced) {
  std::optional<std::string> kept = Replaced(text, replaced, IllFormed::ByPart);
  return kept ? std::move(*kept) : std::move(text);
}

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

struct Marked {
  const char* converter;
  size_t markLength;
};

// UTF-16 and UTF-32, by their byte-order mark or by the "<" they begin with.
std::optional<Marked> WideEncoding(std::string_view bytes) {
  using namespace std::string_view_literals;
  const std::pair<std::string_view, Marked> marks[] = {
      {"\x00\x00\xFE\xFF"sv, {"UTF-32BE", 4}}, {"\xFF\xFE\x00\x00"sv, {"UTF-32LE", 4}},
      {"\xFE\xFF"sv, {"UTF-16BE", 2}},         {"\xFF\xFE"sv, {"UTF-16LE", 2}},
      {"\x00\x00\x00<"sv, {"UTF-32BE", 0}},    {"<\x00\x00\x00"sv, {"UTF-32LE", 0}},
      {"\x00<"sv, {"UTF-16BE", 0}},            {"<\x00"sv, {"UTF-16LE", 0}},
  };
  for (const auto& [start, marked] : marks) {
    if (StartsWith(bytes, start)) return marked;
  }
  return std::nullopt;
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The XML declaration at the start: its bytes and the encoding it names.
struct Declaration {
  std::string_view text;
  std::optional<std::string> encoding;
};

std::optional<Declaration> ReadDeclaration(std::string_view bytes) {
  if (!StartsWith(bytes, "<?xml") || bytes.size() < 6 || !IsXmlSpace(bytes[5])) return std::nullopt;
  const size_t end = bytes.find("?>");
  if (end == std::string_view::npos) return std::nullopt;
  Declaration declaration{bytes.substr(0, end + 2), std::nullopt};
  const std::string_view inside = bytes.substr(5, end - 5);
  size_t at = inside.find("encoding");
  if (at == std::string_view::npos) return declaration;
  at += 8;
  while (at < inside.size() && IsXmlSpace(inside[at])) ++at;
  if (at == inside.size() || inside[at] != '=') return declaration;
  ++at;
  while (at < inside.size() && IsXmlSpace(inside[at])) ++at;
  if (at == inside.size() || (inside[at] != '"' && inside[at] != '\'')) return declaration;
  const size_t close = inside.find(inside[at], at + 1);
  if (close == std::string_view::npos) return declaration;
  declaration.encoding = std::string(inside.substr(at + 1, close - at - 1));
  return declaration;
}

using Converter = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

Converter OpenConverter(const std::string& name) {
  UErrorCode status = U_ZERO_ERROR;
  // An empty name would open the platform's default converter.
  Converter converter(name.empty() ? nullptr : ucnv_open(name.c_str(), &status), &ucnv_close);
  if (U_FAILURE(status)) converter.reset();
  return converter;
}

// A byte that is no character of the encoding becomes U+FFFD, counted
// (ICU's own substitute is U+001A for some encodings, which XML cannot hold).
void CountedReplacement(const void* context, UConverterToUnicodeArgs* args, const char*, int32_t,
                        UConverterCallbackReason reason, UErrorCode* status) {
  if (reason > UCNV_IRREGULAR) return; // reset, close, clone
  ++*static_cast<size_t*>(const_cast<void*>(context));
  static const UChar replacement = 0xFFFD;
  *status = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
}

std::string ToUTF8(UConverter* source, std::string_view bytes, size_t& replaced) {
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setToUCallBack(source, CountedReplacement, &replaced, nullptr, nullptr, &status);
  const Converter utf8(ucnv_open("UTF-8", &status), &ucnv_close);
  if (U_FAILURE(status)) throw XmlException("The text could not be decoded.");
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 4 + 16);
  char piece[1 << 16];
  UChar pivot[1 << 10];
  UChar* pivotSource = pivot;
  UChar* pivotTarget = pivot;
  const char* in = bytes.data();
  for (bool reset = true;; reset = false) {
    char* out = piece;
    status = U_ZERO_ERROR;
    ucnv_convertEx(utf8.get(), source, &out, piece + sizeof piece, &in, bytes.data() + bytes.size(),
                   pivot, &pivotSource, &pivotTarget, pivot + std::size(pivot), reset, true, &status);
    text.append(piece, static_cast<size_t>(out - piece));
    if (status == U_BUFFER_OVERFLOW_ERROR) continue;
    if (U_FAILURE(status)) throw XmlException("The text could not be decoded.");
    return text;
  }
}

std::string Converted(const char* name, std::string_view bytes, size_t& replaced) {
  const Converter converter = OpenConverter(name);
  if (!converter) throw XmlException(std::string("The ") + name + " decoder is missing.");
  return ToUTF8(converter.get(), bytes, replaced);
}

} // namespace

std::optional<std::string> ReplacedNonXmlCharacters(std::string_view decoded, size_t& replaced) {
  return Replaced(decoded, replaced, IllFormed::BySequence);
}

namespace {

bool IsNameStart(UChar32 c) {
  return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameCharacter(UChar32 c) {
  return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

} // namespace

bool IsXmlName(std::string_view name) {
  const char* data = name.data();
  const auto size = static_cast<int32_t>(name.size());
  for (int32_t i = 0; i < size;) {
    const bool first = i == 0;
    UChar32 c;
    U8_NEXT(data, i, size, c);
    if (c < 0 || !(first ? IsNameStart(c) : IsNameCharacter(c))) return false;
  }
  return size > 0;
}

DecodedXml DecodeXml(std::string bytes) {
  DecodedXml decoded;
  if (const std::optional<Marked> wide = WideEncoding(bytes)) {
    decoded.text = Converted(wide->converter, std::string_view(bytes).substr(wide->markLength),
                             decoded.replaced);
  } else if (StartsWith(bytes, "\xEF\xBB\xBF")) {
    decoded.text = std::move(bytes);
  } else if (const std::optional<Declaration> declaration = ReadDeclaration(bytes);
             !declaration || !declaration->encoding) {
    decoded.text = std::move(bytes);
  } else {
    const std::string& name = *declaration->encoding;
    const Converter converter = OpenConverter(name);
    if (!converter) throw XmlEncodingException("The file declares the unknown encoding \"" + name + "\".");
    const UConverterType type = ucnv_getType(converter.get());
    size_t ignored = 0;
    const bool readsAsUTF8 = type == UCNV_UTF8 || type == UCNV_US_ASCII ||
                             ToUTF8(converter.get(), declaration->text, ignored) != declaration->text;
    decoded.text = readsAsUTF8 ? std::move(bytes) : ToUTF8(converter.get(), bytes, decoded.replaced);
  }
  decoded.text = KeepXmlCharacters(std::move(decoded.text), decoded.replaced);
  return decoded;
}

void XmlCharacterWriter::write(const void* data, size_t size) {
  std::string_view bytes(static_cast<const char*>(data), size);
  if (!mCarry.empty()) {
    // The character begun in the last piece, up to its length or to a byte
    // that cannot continue it.
    const size_t length = U8_COUNT_TRAIL_BYTES(static_cast<uint8_t>(mCarry[0])) + 1;
    while (mCarry.size() < length && !bytes.empty() && U8_IS_TRAIL(bytes.front())) {
      mCarry += bytes.front();
      bytes.remove_prefix(1);
    }
    if (mCarry.size() < length && bytes.empty()) return;
    Pass(std::exchange(mCarry, {}), true);
  }
  Pass(bytes, false);
}

void XmlCharacterWriter::Pass(std::string_view bytes, bool final) {
  size_t replaced = 0;
  const size_t taken = PassXmlCharacters(bytes, final, [this](std::string_view piece) {
    mOut.write(piece.data(), piece.size());
  }, replaced);
  mCarry.assign(bytes.substr(taken));
}

void XmlCharacterWriter::Finish() { Pass(std::exchange(mCarry, {}), true); }

} // namespace fw
