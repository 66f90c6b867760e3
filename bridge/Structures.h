#pragma once
// Records that native calls take and return by value, with exactly the
// native layout.
#include <cstdint>

#include "native/coremedia/MediaTime.h"

namespace Cocoa {

struct NSPoint {
  double x = 0;
  double y = 0;
  bool operator==(const NSPoint&) const = default;
};

struct NSSize {
  double width = 0;
  double height = 0;
  bool operator==(const NSSize&) const = default;
};

struct NSRect {
  NSPoint origin;
  NSSize size;
  bool operator==(const NSRect&) const = default;
};

struct NSRange {
  int64_t location = 0;
  int64_t length = 0;
  bool operator==(const NSRange&) const = default;
};

using CMTime = native::coremedia::CMTime;

static_assert(sizeof(NSPoint) == 16 && sizeof(NSSize) == 16 && sizeof(NSRect) == 32);
static_assert(sizeof(NSRange) == 16 && sizeof(CMTime) == 24);

inline NSRange NSMakeRange(int64_t location, int64_t length) { return {location, length}; }
// Whether the range lies within the first `length` elements: neither part
// negative, and its end (computed without overflow) at most `length`.
inline bool NSRangeIsWithin(const NSRange& range, int64_t length) {
  return range.location >= 0 && range.length >= 0 && range.location <= length && range.length <= length - range.location;
}

// The native ordering answer, carried unchanged.
enum class NSComparisonResult : int64_t { Ascending = -1, Same = 0, Descending = 1 };

// The time in seconds; a soft call of "CMTimeGetSeconds" in
// "CoreMedia.framework" (fw::FunctionNotFoundException when missing).
double CMTimeGetSeconds(const CMTime& time);

} // namespace Cocoa
