#include "appkit/DraggedTypes.h"

#include <cstdint>
#include <vector>

#include "bridge/Messaging.h"
#include "foundation/NSArray.h"

namespace Cocoa {

namespace {
constexpr uint64_t kLongestAtomName = 65535;
constexpr uint64_t NSUTF8StringEncoding = 4;
} // namespace

fw::Ref<NSArray> DisplayableDraggedTypes(const fw::Ref<NSArray>& types) {
  if (!IsValid(types)) return types;
  std::vector<fw::Ref<NSObject>> kept;
  // No C-string encoding takes more bytes than UTF-8; what is no string is GNUstep's to judge.
  for (const fw::Ref<NSObject>& type : types->WrappedElements<NSObject>())
    if (Cocoa::SendIfResponds<uint64_t>(type->Id(), "lengthOfBytesUsingEncoding:", NSUTF8StringEncoding) <=
        kLongestAtomName)
      kept.push_back(type);
  if (kept.size() == types->Count()) return types;
  return kept.empty() ? NSArray::Create() : fw::New<NSArray>(kept);
}

} // namespace Cocoa
