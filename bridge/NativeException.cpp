#include "bridge/NativeException.h"

#include "bridge/NSObject.h"
#include "bridge/Trampoline.h"

namespace Cocoa {

namespace {

// Anything can be thrown in Objective-C; an object that is no NSException
// goes by its class name and description.
std::string NameOf(id exception) {
  std::string name = SendIfResponds<std::string>(exception, "name");
  return name.empty() && exception ? class_getName(ObjectClass(exception)) : name;
}

std::string ReasonOf(id exception) {
  return Cocoa::detail::Responds(exception, "reason") ? Send<std::string>(exception, "reason")
                                                      : Send<std::string>(exception, "description");
}

} // namespace

NativeException::NativeException(id exception) : NativeException(NameOf(exception), ReasonOf(exception)) {
  mObject = WrapBorrowed<NSObject>(exception);
}

NativeException::NativeException(std::string name, std::string message, int64_t errorNumber)
    : fw::RuntimeException(std::move(message), errorNumber), mName(std::move(name)) {
  SetReason(mName);
}

id NativeException::NativeObject() const { return mObject ? mObject->Id() : nullptr; }

std::exception_ptr CurrentException() noexcept {
  if (std::exception_ptr caught = std::current_exception()) return caught;
  // A foreign exception. Thrown again inside the Objective-C @try, an
  // Objective-C exception comes back as its object (and the C++ handler
  // lets go of it); any other passes through the @try to the catch here.
  id native = nullptr;
  try {
    native = LorewrightTryNative([](void*) { throw; }, nullptr);
  } catch (...) {
  }
  try {
    if (native) return std::make_exception_ptr(NativeException(native));
    return std::make_exception_ptr(fw::RuntimeException("An exception of unknown type."));
  } catch (...) {
    // The native exception could not be read: what is known still goes on.
    return std::make_exception_ptr(fw::RuntimeException("An Objective-C exception that could not be read."));
  }
}

NSException::NSException(id error)
    : NativeException(Send<std::string>(error, "domain"), Send<std::string>(error, "localizedDescription"),
                      Send<int64_t>(error, "code")) {}

} // namespace Cocoa
