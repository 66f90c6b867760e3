#pragma once
// Readable stack text for error reports. An exception's stack holds routine
// names of the form "module.Class.member%result%parameters" (see
// framework/StackTrace.h); each becomes a signature line such as
// "Function Helpers.CleanStack(RuntimeException) As String()".
#include "framework/Exceptions.h"

#include <string>
#include <string_view>
#include <vector>

namespace Helpers {

// One line per stack entry that gives one, in the stack's order; none for no
// exception. Always returns, whatever the entries hold.
std::vector<std::string> CleanStack(const fw::RuntimeException* error);
// The line of one routine name; "" for a start-up frame of the runtime and
// for a name of fewer than three "%"-separated fields.
std::string CleanMangledFunction(std::string_view routine);
// The type texts of a run of parameter codes ("si8" gives String, Int64).
std::vector<std::string> ParseParams(std::string_view codes);

} // namespace Helpers
