#include "appkit/ImageLists.h"

namespace Cocoa {

std::vector<std::string> TypeList(Class cls, const char* selector) {
  auto types = WrapBorrowed<NSArray>(Cocoa::SendIfResponds<id>(AsId(cls), selector));
  return types ? types->ToStringArray() : std::vector<std::string>{};
}

} // namespace Cocoa
