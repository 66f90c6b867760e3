#pragma once
// What GNUstep's RTF converter can read without crashing. Its grammar
// recovers from a malformed field (a \field group whose instruction group is
// missing, empty, holds control words, mixes groups and text, or holds
// groups the grammar does not expect) with a
// field instruction that points nowhere, and then uses it. Plain C++ without
// GNUstep, so that the fuzzer drives it directly.
#include <string_view>

namespace Cocoa::Shims {

// True when `rtf` is one balanced group starting with "{\rtf" (blanks and NUL
// bytes may follow) whose every field has the shape the converter expects:
// {\field <modifiers> {\*\fldinst <instruction>} {\fldrslt ...}}
// The instruction is text, or one group, or two whose first is ordinary
// words and then text; none of its groups holds a field or two groups.
// Anything else is refused, also where the converter might have coped.
bool RTFConverterCanRead(std::string_view rtf);

} // namespace Cocoa::Shims
