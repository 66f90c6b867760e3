#include "framework/Exceptions.h"

#include "framework/StackTrace.h"

namespace fw {
namespace {

// "fw.NilObjectException.RuntimeException%%s" and the like: the constructors
// of the exception being made, which stand innermost on its own stack.
bool IsExceptionConstructor(const std::string &routine) {
  std::string name = routine.substr(0, routine.find('%'));
  auto last = name.rfind('.');
  if (last == std::string::npos)
    return false;
  std::string member = name.substr(last + 1);
  std::string owner = name.substr(0, last);
  owner = owner.substr(owner.rfind('.') + 1);
  return owner.ends_with("Exception") && (member == owner || member.ends_with("Exception"));
}

} // namespace

RuntimeException::RuntimeException(std::string message, int64_t errorNumber)
    : mMessage(std::move(message)), mErrorNumber(errorNumber), mStack(CaptureStack()) {
  size_t own = 0;
  while (own < mStack.size() && IsExceptionConstructor(mStack[own]))
    ++own;
  mStack.erase(mStack.begin(), mStack.begin() + own);
}

} // namespace fw
