/*
 * Appends lists, tests prefixes and cuts marked parts out of texts, using positions that start at
 * 1, with 0 for not found.
 */
#include "darerezodu/StringExtension.h"

#include "framework/Text.h"

namespace StringExtension {

void AppendArray(std::vector<std::string>& target, const std::vector<std::string>& source) {
  // Counted up front, so appending a list to itself ends.
  const size_t count = source.size();
  // Indexed, not iterated, as push_back may move the storage when source and target are the same
  // list.
  for (size_t i = 0; i < count; ++i) target.push_back(source[i]);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return fw::Equals(fw::Left(text, fw::Len(prefix)), prefix);
}

std::string StringBetween(std::string_view text, std::string_view startMarker,
                          std::string_view endMarker, bool includeStart, bool includeEnd) {
  const int64_t startPosition = fw::InStr(text, startMarker);
  int64_t begin = 1;
  int64_t from = 1;
  if (startPosition != 0) {
    from = startPosition + fw::Len(startMarker);
    begin = includeStart ? startPosition : from;
  }
  // Starting behind the start marker lets both markers be alike. In a[b]c the end is 4 and from is
  // 3, which gives b; with the markers, 2 up to 5 gives [b].
  const int64_t endPosition = fw::InStr(text, endMarker, from);
  int64_t stop = fw::Len(text) + 1;
  if (endPosition != 0) stop = includeEnd ? endPosition + fw::Len(endMarker) : endPosition;
  return fw::Mid(text, begin, stop - begin);
}

std::string MarkedPart(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                       bool includeMarkers) {
  const int64_t start = fw::InStr(text, startMarker);
  // Makes the same two searches as StringBetween, so its fallbacks for a missing marker cannot
  // apply below.
  if (start == 0 || fw::InStr(text, endMarker, start + fw::Len(startMarker)) == 0) return {};
  return StringBetween(text, startMarker, endMarker, includeMarkers, includeMarkers);
}

} // namespace StringExtension
