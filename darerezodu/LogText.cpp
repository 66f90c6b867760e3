/*
 * Rewrites a name in one pass over its UTF-8 bytes, replacing control characters and line
 * separators and copying the rest. ShownPath first shortens a path, then sends it through that
 * pass. Grouped stands apart and only handles digits.
 */
#include "darerezodu/LogText.h"

#include <cstdio>

namespace LogText {

namespace {

// A code point as UTF-8 (those below U+0800 and the control pictures need
// no more than three bytes).
void AppendUTF8(std::string& text, unsigned codePoint) {
  if (codePoint < 0x800) {
    text += char(0xC0 | (codePoint >> 6));
  } else {
    // U+2424 becomes E2 90 A4: its top four bits, then two groups of six.
    text += char(0xE0 | (codePoint >> 12));
    text += char(0x80 | ((codePoint >> 6) & 0x3F));
  }
  text += char(0x80 | (codePoint & 0x3F));
}

void AppendEscape(std::string& text, unsigned codePoint) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\u%04X", codePoint);
  text += escape;
}

} // namespace

std::string Shown(std::string_view name) {
  constexpr unsigned kControlPictures = 0x2400, kDeletePicture = 0x2421, kNewlinePicture = 0x2424;
  std::string shown;
  shown.reserve(name.size());
  for (size_t at = 0; at < name.size(); ++at) {
    const auto byte = static_cast<unsigned char>(name[at]);
    const auto next = at + 1 < name.size() ? static_cast<unsigned char>(name[at + 1]) : 0u;
    if (byte == '\n') {
      AppendUTF8(shown, kNewlinePicture);
    } else if (byte < 0x20) {
      AppendUTF8(shown, kControlPictures + byte);
    } else if (byte == 0x7F) {
      AppendUTF8(shown, kDeletePicture);
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) { // U+0080 to U+009F
      AppendEscape(shown, next);
      ++at;
    } else if (byte == 0xE2 && next == 0x80 && at + 2 < name.size() &&
               (name[at + 2] == '\xA8' || name[at + 2] == '\xA9')) { // U+2028, U+2029
      AppendEscape(shown, name[at + 2] == '\xA8' ? 0x2028 : 0x2029);
      at += 2;
    } else {
      shown += char(byte);
    }
  }
  return shown;
}

std::string ShownPath(const fw::FolderItem& file, const std::filesystem::path& base) {
  std::filesystem::path path(file.NativePath());
  if (!base.empty()) {
    const std::filesystem::path relative = path.lexically_relative(base);
    // An empty result means no relative path exists, as between an absolute and a relative one.
    path = relative.empty() || relative == "." ? std::filesystem::path(file.Name()) : relative;
  }
  return Shown(path.string());
}

std::string Grouped(size_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (size_t at = 0; at < digits.size(); ++at) {
    // In 6738 three digits remain at index 1, so the comma goes there; the test for the first
    // digit keeps 738 from starting with one.
    if (at > 0 && (digits.size() - at) % 3 == 0) grouped += ',';
    grouped += digits[at];
  }
  return grouped;
}

} // namespace LogText
