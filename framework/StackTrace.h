#pragma once
// The call stack as routine names in the form the error reporter reads:
// "module.Class.method%result%parameter codes", e.g.
// "fw.Dictionary.Value%%o<fw.Dictionary>o<fw.Variant>".
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// Routine names of the caller's stack, innermost first. Frames of the C
// library, the C++ runtime, the Objective-C runtime and GNUstep are left out,
// and so is the given number of the innermost remaining frames (the callers'
// own machinery, e.g. an exception constructor).
std::vector<std::string> CaptureStack(int skipFrames = 0);

// One demangled C++ signature ("a::b::C::m(int, std::string const&)") in
// routine-name form ("a.b.C.m%%i4s"); empty when it cannot be read.
std::string RoutineName(std::string_view demangled);

} // namespace fw
