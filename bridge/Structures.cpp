/*
 * Reads a time's seconds through the registry, so Unregister makes it raise.
 */
#include "bridge/Structures.h"

#include "bridge/SoftFunctions.h"

namespace Cocoa {

double CMTimeGetSeconds(const CMTime& time) {
  return SoftCall<double(CMTime)>("CMTimeGetSeconds", "CoreMedia.framework", time);
}

} // namespace Cocoa
