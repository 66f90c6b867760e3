/*
 * Loads the directory framework, wraps its default session and reads name lists for sessions and
 * nodes alike.
 */
#include "foundation/services/ODSession.h"

#include "bridge/services/NSError.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSArray.h"
#include "foundation/services/ServiceWrappers.h"
#include "native/opendirectory/OpenDirectory.h"

namespace Cocoa {

fw::Ref<ODSession> ODSession::DefaultSession() {
  RegisterServiceWrappers();
  // Must precede the class lookup, which finds ODSession only once its framework is loaded.
  RequireFramework(LWOD_FRAMEWORK_NAME);
  return WrapAlways<ODSession>(Cocoa::Send<id>(NSClassFromString("ODSession"), "defaultSession"));
}

std::vector<std::string> ODSession::NodeNames() const { return DirectoryNames(*this, "nodeNamesAndReturnError:"); }

std::vector<std::string> DirectoryNames(const NSObject& receiver, const char* selector) {
  // Must start as nil: a successful call may leave the slot unwritten, and the test below would
  // then read an undefined pointer.
  id error = nullptr;
  id names = Cocoa::Send<id>(receiver.Id(), selector, &error);
  if (error) throw NSException(error);
  if (!names) return {};
  return WrapBorrowed<NSArray>(names)->StringValues();
}

} // namespace Cocoa
