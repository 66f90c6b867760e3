#pragma once
// The call stack as routine names in the form the error reporter reads:
// "module.Class.method%result%parameter codes", e.g.
// "fw.Dictionary.Value%%o<fw.Dictionary>o<fw.Variant>".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// The return addresses of a stack, captured cheaply; they are turned into
// routine names only when the names are first asked for (reading the debug
// information costs far more than the capture). Copies share the names;
// reading them from several threads is safe.
class CapturedStack {
public:
  CapturedStack() = default;
  // The caller's stack. The given number of the innermost frames that
  // remain after the left-out ones below are dropped too.
  static CapturedStack Capture(int skipFrames = 0);

  // Routine names, innermost first. Frames of the C library, the C++
  // runtime, the Objective-C runtime and GNUstep are left out, and so are
  // the constructors of an exception at the innermost end (the exception
  // being made).
  const std::vector<std::string>& Names() const;

private:
  struct State;
  std::shared_ptr<State> mState;
};

// Capture(skipFrames).Names(), at once.
std::vector<std::string> CaptureStack(int skipFrames = 0);

// One demangled C++ signature ("a::b::C::m(int, std::string const&)") in
// routine-name form ("a.b.C.m%%i4s"); empty when it cannot be read.
std::string RoutineName(std::string_view demangled);

} // namespace fw
