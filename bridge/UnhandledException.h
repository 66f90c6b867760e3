#pragma once
// Where exceptions go that must not travel on: C++ exceptions never unwind
// through Objective-C or GNUstep frames, so every entry point native code
// calls catches everything and hands it here, as CurrentException()
// (bridge/NativeException.h) holds it. The application object installs its
// handler; until then (and while a handler is already running) the exception
// is logged. A handler that fails is logged too.
#include <exception>
#include <functional>

namespace Cocoa {

using UnhandledExceptionHandler = std::function<void(std::exception_ptr)>;

void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler);
// Never throws; the handler always receives an exception it can rethrow.
void ReportUnhandledException(std::exception_ptr exception) noexcept;

} // namespace Cocoa
