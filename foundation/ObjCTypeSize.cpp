/*
 * Sizes an Objective-C type encoding by recursive descent. ReadType consumes one type from the
 * front of a view shared by the whole recursion and returns its size and alignment, which an
 * enclosing array, structure or union combines into its own layout. An unreadable part anywhere
 * inside makes the whole type unreadable. SizeOfObjCType starts the descent and ignores text after
 * the first type.
 */
#include "foundation/ObjCTypeSize.h"

#include <algorithm>

namespace Cocoa {

namespace {

struct Layout {
  int64_t size;
  int64_t alignment;
};

int64_t RoundUp(int64_t value, int64_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// Reads one type at `text`, advancing past it.
std::optional<Layout> ReadType(std::string_view& text, int depth) {
  // Bounds the recursion, so a long run of '^' or '[' in a caller's string cannot exhaust the
  // stack.
  if (depth > 32)
    return std::nullopt;
  // Method qualifiers (const, in, inout, out, bycopy, byref, oneway).
  while (!text.empty() && std::string_view("rnNoORV").find(text.front()) != std::string_view::npos)
    text.remove_prefix(1);
  if (text.empty())
    return std::nullopt;
  const char code = text.front();
  text.remove_prefix(1);
  switch (code) {
  case 'c': case 'C': case 'B': return Layout{1, 1};
  case 's': case 'S': return Layout{2, 2};
  case 'i': case 'I': case 'f': return Layout{4, 4};
  case 'l': case 'L': case 'q': case 'Q': case 'd': return Layout{8, 8};
  case '@': case '#': case ':': case '*': return Layout{8, 8};
  case '^':
    // A pointer to anything (void and functions included); the pointee must
    // still be a readable type.
    if (!text.empty() && (text.front() == 'v' || text.front() == '?'))
      text.remove_prefix(1);
    else if (!ReadType(text, depth + 1))
      return std::nullopt;
    return Layout{8, 8};
  case '[': {
    int64_t count = 0;
    while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
      count = count * 10 + (text.front() - '0');
      // Tested after each digit, so the multiplication by ten stays far below the int64_t limit
      // however many digits follow.
      if (count > (int64_t(1) << 32))
        return std::nullopt;
      text.remove_prefix(1);
    }
    auto element = ReadType(text, depth + 1);
    if (!element || text.empty() || text.front() != ']')
      return std::nullopt;
    text.remove_prefix(1);
    return Layout{element->size * count, element->alignment};
  }
  case '{':
  case '(': {
    const char close = code == '{' ? '}' : ')';
    // Skips the tag name. A structure given by name alone has no '=' and therefore no known size.
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos)
      return std::nullopt;
    text.remove_prefix(equals + 1);
    Layout layout{0, 1};
    while (!text.empty() && text.front() != close) {
      auto field = ReadType(text, depth + 1);
      if (!field)
        return std::nullopt;
      layout.alignment = std::max(layout.alignment, field->alignment);
      // Pads before each structure field: in "{?=cd}" the char ends at 1, the double starts at 8
      // and the size becomes 16. Union members overlap, so the largest one counts.
      layout.size = code == '{' ? RoundUp(layout.size, field->alignment) + field->size
                                : std::max(layout.size, field->size);
    }
    if (text.empty())
      return std::nullopt;
    text.remove_prefix(1);
    // Tail padding keeps array elements aligned: "{?=dc}" ends at 9 and is rounded up to 16.
    return Layout{RoundUp(layout.size, layout.alignment), layout.alignment};
  }
  default:
    return std::nullopt;
  }
}

} // namespace

std::optional<int64_t> SizeOfObjCType(std::string_view encoding) {
  auto layout = ReadType(encoding, 0);
  // An empty structure or a zero-length array reads well but has size 0, and is reported as having
  // no size.
  if (!layout || layout->size == 0)
    return std::nullopt;
  return layout->size;
}

} // namespace Cocoa
