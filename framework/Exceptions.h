#pragma once
// The framework's exception hierarchy. Every exception records the call stack
// of the place that constructed it, as routine names in the form the error
// reporter reads ("Module.Method%result%parameters").
#include "framework/StackTrace.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace fw {

class RuntimeException : public std::exception {
public:
  explicit RuntimeException(std::string message = {}, int64_t errorNumber = 0);

  const char* what() const noexcept override { return mMessage.c_str(); }

  const std::string& Message() const { return mMessage; }
  void SetMessage(std::string message) { mMessage = std::move(message); }
  int64_t ErrorNumber() const { return mErrorNumber; }
  void SetErrorNumber(int64_t errorNumber) { mErrorNumber = errorNumber; }
  // The reason text shown beside the message in error reports.
  const std::string& Reason() const { return mReason; }
  void SetReason(std::string reason) { mReason = std::move(reason); }
  // Routine names of the stack at construction, innermost first; named when
  // first read.
  const std::vector<std::string>& Stack() const { return mStack.Names(); }
  // The exception's run-time class in the dotted module form
  // (DottedTypeName): "NilObjectException", "Cocoa.NSException". Logs and
  // error reports name exceptions this one way.
  std::string TypeName() const;

private:
  std::string mMessage;
  std::string mReason;
  int64_t mErrorNumber = 0;
  CapturedStack mStack;
};

#define FW_DECLARE_EXCEPTION(Name, Base)                                       \
  class Name : public Base {                                                   \
  public:                                                                      \
    using Base::Base;                                                          \
  };

FW_DECLARE_EXCEPTION(NilObjectException, RuntimeException)
FW_DECLARE_EXCEPTION(OutOfBoundsException, RuntimeException)
FW_DECLARE_EXCEPTION(KeyNotFoundException, RuntimeException)
FW_DECLARE_EXCEPTION(TypeMismatchException, RuntimeException)
// A cast of an object to a class or interface it does not have.
FW_DECLARE_EXCEPTION(IllegalCastException, RuntimeException)
FW_DECLARE_EXCEPTION(InvalidArgumentException, RuntimeException)
FW_DECLARE_EXCEPTION(UnsupportedFormatException, RuntimeException)
FW_DECLARE_EXCEPTION(UnsupportedOperationException, RuntimeException)
FW_DECLARE_EXCEPTION(IOException, RuntimeException)
FW_DECLARE_EXCEPTION(XmlException, RuntimeException)
// A file that declares an encoding the XML layer does not know.
FW_DECLARE_EXCEPTION(XmlEncodingException, XmlException)
FW_DECLARE_EXCEPTION(RegExException, RuntimeException)
// A match the engine gave up on at its limit of work, which says nothing
// about the pattern: the target is too large or too tangled for it.
FW_DECLARE_EXCEPTION(RegExLimitException, RegExException)
FW_DECLARE_EXCEPTION(FunctionNotFoundException, RuntimeException)
FW_DECLARE_EXCEPTION(EndException, RuntimeException)
FW_DECLARE_EXCEPTION(ThreadEndException, RuntimeException)

} // namespace fw
