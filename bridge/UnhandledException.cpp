#include "bridge/UnhandledException.h"

#include "bridge/NativeException.h"
#include "framework/Exceptions.h"
#include "framework/System.h"

namespace Cocoa {

namespace {

// Never destroyed: a release failing during exit still reaches it.
UnhandledExceptionHandler& Handler() {
  static auto* handler = new UnhandledExceptionHandler;
  return *handler;
}

void Log(std::exception_ptr exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const NativeException& e) {
    fw::System::Log("Unhandled " + e.TypeName() + " " + e.Name() + ": " + e.Message());
  } catch (const fw::RuntimeException& e) {
    fw::System::Log("Unhandled " + e.TypeName() + ": " + e.Message());
  } catch (const std::exception& e) {
    fw::System::Log(std::string("Unhandled exception: ") + e.what());
  } catch (...) {
    fw::System::Log("Unhandled exception of unknown type");
  }
}

void LogQuietly(std::exception_ptr exception) noexcept {
  try {
    Log(exception);
  } catch (...) {
    // nowhere left to report to
  }
}

} // namespace

void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler) { Handler() = std::move(handler); }

void ReportUnhandledException(std::exception_ptr exception) noexcept {
  // Nothing can be rethrown from a null pointer: it goes on as what it is.
  if (!exception) exception = std::make_exception_ptr(fw::RuntimeException("An exception of unknown type."));
  // The handler may run modal UI that raises again; those are only logged.
  static bool handling = false;
  if (!Handler() || handling) {
    LogQuietly(exception);
    return;
  }
  handling = true;
  try {
    Handler()(exception);
  } catch (...) {
    LogQuietly(CurrentException());
  }
  handling = false;
}

} // namespace Cocoa
