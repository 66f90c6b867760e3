/*
 * Converts what native image classes and path strings answer into C++ strings and vectors; a path
 * ending in "Scan.TIFF" gives "tiff".
 */
#include "appkit/ImageLists.h"

#include "bridge/NativeString.h"

namespace Cocoa {

std::vector<std::string> TypeList(Class cls, const char* selector) {
  auto types = WrapBorrowed<NSArray>(Cocoa::SendIfResponds<id>(AsId(cls), selector));
  return types ? types->ToStringArray() : std::vector<std::string>{};
}

std::string FileTypeOf(const std::string& path) {
  return Send<std::string>(Send<id>(NativeString(path).Get(), "pathExtension"), "lowercaseString");
}

} // namespace Cocoa
