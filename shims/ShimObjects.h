#pragma once
// The few Foundation objects the shims hand back, made autoreleased as the
// kit's own getters make them, the exception a shim raises as GNUstep
// raises its own, and the application object a shim may look at.
#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/ObjCRuntime.h"

namespace Cocoa::Shims {

id AutoreleasedString(std::string_view text);
id FileURL(const std::string& path);
// The path of the file a URL names, through the road; "" for nil, a URL of
// another scheme and one that names no file (a %00, a %2F, a NUL).
std::string FilePath(id url);
id ErrorWith(const std::string& domain, int64_t code, const std::string& description);
// Stores the error through `error` when the caller passed an address.
void Report(id* error, id value);
// Raises an NSException of the kit's exported name (NSInvalidArgumentException,
// say) natively, through the frames of the native caller, as GNUstep raises:
// only for a shim that is no guarded one, called where GNUstep raises too.
[[noreturn]] void RaiseNatively(const char* name, const std::string& reason);

// The application object when this process has one; never makes it.
id ApplicationObject();

} // namespace Cocoa::Shims
