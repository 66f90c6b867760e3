#pragma once
// The wrapper library's own exception classes.
#include <cstdint>
#include <string>

#include "framework/Exceptions.h"
#include "framework/Text.h"

// Base of operating-system errors.
class OSError : public fw::RuntimeException {
public:
  using fw::RuntimeException::RuntimeException;
};

// An operating-system error code with a message.
class MacOSError : public OSError {
public:
  explicit MacOSError(int64_t code) : MacOSError(code, std::string()) {}
  MacOSError(int64_t code, std::string message) : OSError(std::move(message), code) {}
  explicit MacOSError(std::string message) : MacOSError(0, std::move(message)) {}
  // A native error's form: the trimmed domain and description joined by
  // ": ", each left out when empty.
  static MacOSError FromNativeError(int64_t code, const std::string& domain, const std::string& description) {
    std::string message = fw::Trim(domain);
    const std::string trimmedDescription = fw::Trim(description);
    if (!message.empty() && !trimmedDescription.empty()) message += ": ";
    return MacOSError(code, message + trimmedDescription);
  }
};

// The wrapper library itself cannot do what was asked; error number -1.
class quenblatException : public fw::RuntimeException {
public:
  explicit quenblatException(std::string message) : fw::RuntimeException(std::move(message), -1) {}
};

// A member called on a system version outside the range it supports.
class BadSystemException : public fw::RuntimeException {
public:
  explicit BadSystemException(std::string message) : fw::RuntimeException(std::move(message)) {}
};
