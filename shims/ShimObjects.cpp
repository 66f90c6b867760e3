/*
 * Builds Foundation objects by messaging their classes, raises exceptions by calling the method
 * directly, and reads the application variable through a symbol lookup.
 */
#include "shims/ShimObjects.h"

#include <dlfcn.h>

#include "bridge/ClassLookup.h"
#include "bridge/FileRoad.h"
#include "bridge/Messaging.h"
#include "shims/PlatformShims.h"

namespace Cocoa::Shims {

id AutoreleasedString(std::string_view text) {
  return Send<id>(CachedClass<"NSString">(), "stringWithString:", text);
}

id FileURL(const std::string& path) { return Send<id>(CachedClass<"NSURL">(), "fileURLWithPath:", path); }

std::string FilePath(id url) { return FileRoad::PathOf(url).value_or(""); }

id ErrorWith(const std::string& domain, int64_t code, const std::string& description) {
  // NSError's localizedDescription answers with the text stored under this key.
  id userInfo = Send<id>(CachedClass<"NSDictionary">(), "dictionaryWithObject:forKey:", description,
                         std::string("NSLocalizedDescription"));
  return Send<id>(CachedClass<"NSError">(), "errorWithDomain:code:userInfo:", domain, code, userInfo);
}

void Report(id* error, id value) {
  if (error) *error = value;
}

void RaiseNatively(const char* name, const std::string& reason) {
  id exception = Send<id>(CachedClass<"NSException">(), "exceptionWithName:reason:userInfo:", ExportedString(name),
                          AutoreleasedString(reason), nullptr);
  const SEL raise = sel_registerName("raise");
  // The exception unwinds through this frame; raise does not return, which the unreachable mark
  // below relies on.
  AsFunction<void(id, SEL)>(objc_msg_lookup(exception, raise))(exception, raise);
  __builtin_unreachable();
}

id ApplicationObject() {
  // Looked up once, a failed lookup included. The variable's address is kept, not its value, so an
  // application made later is still seen.
  static id* variable = static_cast<id*>(dlsym(RTLD_DEFAULT, "NSApp"));
  return variable ? *variable : nullptr;
}

} // namespace Cocoa::Shims
