#pragma once
// What GNUstep's RTF converter can read without crashing. Its grammar
// recovers from a malformed field (a \field group whose instruction group is
// missing, empty, holds control words, mixes groups and text, or holds
// groups the grammar does not expect) with a
// field instruction that points nowhere, and then uses it. Plain C++ without
// GNUstep, so that the fuzzer drives it directly.
#include <optional>
#include <string>
#include <string_view>

namespace Cocoa::Shims {

// The RTF to hand the converter for `rtf`; nothing when the converter could
// not survive it. `rtf` is one group starting with "{\rtf" whose every field
// has the shape the converter expects:
// {\field <modifiers> {\*\fldinst <instruction>} {\fldrslt ...}}
// The instruction is text, or one group, or two whose first is ordinary
// words and then text; none of its groups is or holds a field, an
// instruction or a result, or holds two groups.
// Anything else is refused, also where the converter might have coped.
// Shapes of a whole file that the converter reads as the group alone are
// given in that form: blanks and line ends before the group and whatever
// follows it of blanks, line ends, NUL and DOS end-of-file (0x1A) bytes and
// closing braces are dropped; a file cut off inside the group gets the
// closing braces it lacks (and is refused when that leaves a field of
// another shape).
std::optional<std::string> RTFForTheConverter(std::string_view rtf);

} // namespace Cocoa::Shims
