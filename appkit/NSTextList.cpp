/*
 * Builds a native text list and reads its settings and marker texts by message, with nothing
 * cached on this side.
 */
#include "appkit/NSTextList.h"

namespace Cocoa {

// Options are widened because the native option type is a 64-bit unsigned integer; ListOptions
// narrows back, keeping the low 32 bits.
NSTextList::NSTextList(std::string_view markerFormat, uint32_t options)
    : NSObject(Cocoa::Send<id>(NSObject::Allocate("NSTextList"), "initWithMarkerFormat:options:", markerFormat,
                               uint64_t(options)),
               true) {}

std::string NSTextList::Marker(int64_t itemNumber) const {
  return Send<std::string>("markerForItemNumber:", itemNumber);
}

uint32_t NSTextList::ListOptions() const { return uint32_t(Send<uint64_t>("listOptions")); }
std::string NSTextList::MarkerFormat() const { return Send<std::string>("markerFormat"); }
int64_t NSTextList::StartingItemNumber() const { return Send<int64_t>("startingItemNumber"); }
void NSTextList::SetStartingItemNumber(int64_t number) const { Send<void>("setStartingItemNumber:", number); }

} // namespace Cocoa
