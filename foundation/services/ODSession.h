#pragma once
// Cocoa::ODSession: the directory service's default session and the names of
// the nodes it reaches.
#include <string>
#include <vector>

#include "bridge/NSObject.h"

namespace Cocoa {

class ODSession : public NSObject {
public:
  using NSObject::NSObject;
  // Loads the directory framework (MacOSError 100002 when there is none) and
  // wraps its default session; a wrapper without an object when the class is missing.
  static fw::Ref<ODSession> DefaultSession();
  // Empty for a wrapper without an object or a nil answer; a reported error
  // raises Cocoa::NSException.
  virtual std::vector<std::string> NodeNames() const;
};

// Sends `selector` with an error slot; the names of the answered array.
// Shared by sessions and nodes.
std::vector<std::string> DirectoryNames(const NSObject& receiver, const char* selector);

} // namespace Cocoa
