#pragma once
// Operations on texts and text lists that the model's merges, formatting and
// queries share. Comparisons ignore letter case; positions count characters.
#include <string>
#include <string_view>
#include <vector>

namespace StringExtension {

// Appends the source's entries to the target, in order, duplicates included.
void AppendArray(std::vector<std::string>& target, const std::vector<std::string>& source);

// Whether the text begins with the prefix; an empty prefix always does.
bool StartsWith(std::string_view text, std::string_view prefix);

// The part of the text between the first start marker and the first end
// marker after it, each marker included when its flag says so. A missing
// start marker starts the part at the first character; a missing end marker
// runs it to the last.
std::string StringBetween(std::string_view text, std::string_view startMarker,
                          std::string_view endMarker, bool includeStart, bool includeEnd);

// The part of the text from the first start marker to the first end marker
// after it, the markers included when the flag says so; "" when either is
// missing. A plain search: its work grows with the text alone.
std::string MarkedPart(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                       bool includeMarkers);

} // namespace StringExtension
