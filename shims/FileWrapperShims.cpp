// NSFileWrapper: GNUstep answers initWithURL:options:error: with nil and
// readFromURL:options:error: with NO, and reports no error. Both read the
// file at the URL's path here, and a missing file gives Cocoa's "no such
// file" read error.
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "bridge/NativeString.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

constexpr int64_t kFileReadNoSuchFileError = 260;

// The path of a file URL; "" for other URLs and nil.
std::string PathOf(id url) {
  return url && Send<bool>(url, "isFileURL") ? Send<std::string>(url, "path") : std::string();
}

bool Exists(const std::string& path) {
  struct stat status;
  return !path.empty() && lstat(path.c_str(), &status) == 0;
}

void ReportMissing(id url, id* error) {
  if (!error) return;
  id info = Send<id>(NSClassFromString("NSMutableDictionary"), "dictionary");
  if (id path = Send<id>(url, "path")) Send<void>(info, "setObject:forKey:", path, ExportedString("NSFilePathErrorKey"));
  if (url) Send<void>(info, "setObject:forKey:", url, ExportedString("NSURLErrorKey"));
  *error = Send<id>(NSClassFromString("NSError"), "errorWithDomain:code:userInfo:",
                    ExportedString("NSCocoaErrorDomain"), kFileReadNoSuchFileError, info);
}

id InitWithURL(id self, SEL, id url, uint64_t, id* error) {
  return Guarded<id>([&]() -> id {
    const std::string path = PathOf(url);
    if (Exists(path)) return Send<id>(self, "initWithPath:", path);
    Send<void>(self, "release");
    ReportMissing(url, error);
    return nullptr;
  });
}

// What GNUstep's wrapper holds: its attributes, kind and contents. Their
// types are checked when the shim that exchanges them is installed.
const PrivateDetail kContents[] = {
    {PrivateDetail::Variable, "NSFileWrapper", "_fileAttributes", "@\"NSMutableDictionary\""},
    {PrivateDetail::Variable, "NSFileWrapper", "_wrapperType", "I"},
    {PrivateDetail::Variable, "NSFileWrapper", "_wrapperData", "@"},
};

// Exchanges what two file wrappers hold, so the one going away takes the
// old contents with it. False, with nothing exchanged, when GNUstep's
// wrapper keeps them otherwise.
bool ExchangeContents(id a, id b) {
  Class cls = NSClassFromString("NSFileWrapper");
  Ivar variables[std::size(kContents)];
  for (size_t k = 0; k < std::size(kContents); ++k) {
    variables[k] = class_getInstanceVariable(cls, kContents[k].name);
    if (!variables[k]) return false;
  }
  for (Ivar variable : variables) {
    const size_t size = ivar_getTypeEncoding(variable)[0] == '@' ? sizeof(id) : sizeof(uint32_t);
    char* first = reinterpret_cast<char*>(a) + ivar_getOffset(variable);
    char* second = reinterpret_cast<char*>(b) + ivar_getOffset(variable);
    char held[sizeof(id)];
    std::memcpy(held, first, size);
    std::memcpy(first, second, size);
    std::memcpy(second, held, size);
  }
  return true;
}

unsigned char ReadFromURL(id self, SEL, id url, uint64_t, id* error) {
  return Guarded<unsigned char>([&]() -> unsigned char {
    const std::string path = PathOf(url);
    if (!Exists(path)) {
      ReportMissing(url, error);
      return 0;
    }
    id fresh = Send<id>(NSObject::Allocate("NSFileWrapper"), "initWithPath:", path);
    if (!fresh) return 0;
    const bool exchanged = ExchangeContents(self, fresh);
    Send<void>(fresh, "release");
    return exchanged ? 1 : 0;
  });
}

} // namespace

std::span<const Shim> FileWrapperShims() {
  static const Shim shims[] = {
      {"NSFileWrapper", "initWithURL:options:error:", "@@:@Q^@", AsIMP(&InitWithURL), false, true},
      {"NSFileWrapper", "readFromURL:options:error:", "C@:@Q^@", AsIMP(&ReadFromURL), false, true, nullptr,
       kContents},
  };
  return shims;
}

} // namespace Cocoa::Shims
