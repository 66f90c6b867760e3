#pragma once
// Loading frameworks at run time and reading their exported string constants.
// On Linux the search covers the application bundle's private frameworks
// folder and, when asked, the Frameworks folders of GNUstep's Library in
// every domain (user, local, network, system).
#include <string>
#include <vector>

#include "bridge/ClassLookup.h"
#include "framework/Ref.h"

namespace CoreFoundation {
class CFBundle;
}

namespace Cocoa {

// Every framework LoadFramework has loaded, in load order; kept for the process.
std::vector<fw::Ref<CoreFoundation::CFBundle>>& LoadedFrameworks();

// "Name" and "Name.framework" name the same framework. The loaded bundle, or
// Nil when it is nowhere to be found or does not load; a load failure the
// system reports raises its MacOSError.
fw::Ref<CoreFoundation::CFBundle> LoadFramework(std::string name, bool searchAllDomains);
// Loads the framework unless it is loaded already; MacOSError 100002 when it cannot be found.
// A stand-in registered under the name counts as the framework.
void RequireFramework(const std::string& name);
// Our in-process stand-in for a framework this platform lacks (native/):
// requiring `name` ("Name" or "Name.framework") runs `load` and succeeds.
void RegisterStandInFramework(const std::string& name, void (*load)());
// The exported string constant's value from "com.apple.Cocoa" or, failing
// that, the loaded frameworks; "" when none exports a variable of that name
// holding a string (a function's name, such as "close", is no constant).
std::string StringConstant(const std::string& name);
// The same, looked up on the first call only and kept for the process: the
// flag is set first, so a lookup that fails stays "" and is not tried again.
template <detail::ClassName Name> std::string CachedStringConstant() {
  static bool lookedUp = false;
  static std::string value;
  if (!lookedUp) {
    lookedUp = true;
    value = StringConstant(Name.text);
  }
  return value;
}

} // namespace Cocoa
