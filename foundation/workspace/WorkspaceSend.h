#pragma once
// What the workspace's members share: the receiver of their messages and the
// form of a message that reports an error through its last argument.
#include "bridge/services/NSError.h"
#include "foundation/workspace/NSWorkspace.h"

namespace Cocoa::WorkspaceSend {

// The shared workspace's object (nil without the class).
inline id Workspace() { return NSWorkspace::SharedWorkspace()->Id(); }

// Sends `selector` with `args` and an error out-parameter; `error` receives
// the native error only when there is one, and is left alone otherwise.
template <class R, class... A> R ReportingError(fw::Ref<NSError>& error, const char* selector, const A&... args) {
  id nativeError = nullptr;
  R answer = Send<R>(Workspace(), selector, args..., &nativeError);
  if (nativeError) error = WrapBorrowed<NSError>(nativeError);
  return answer;
}

} // namespace Cocoa::WorkspaceSend
