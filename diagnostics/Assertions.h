#pragma once
// The assertion hooks the error reporter calls. Assertions are switched off
// in this application: Assert tests nothing and reports nothing.
#include "framework/Exceptions.h"

#include <string>
#include <string_view>

namespace Dorv_Debug {

inline void Assert(bool /*condition*/, std::string_view /*message*/) {}

} // namespace Dorv_Debug

// A failed assertion; the error reporter copies its message into the report.
class Dorv_AssertFailedException : public fw::RuntimeException {
public:
  explicit Dorv_AssertFailedException(std::string message = {}) : RuntimeException(std::move(message)) {}
};
