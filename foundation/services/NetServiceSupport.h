#pragma once
// What the network service and the service browser share: their place on the
// main run loop, and the two numbers of a native error dictionary.
#include <cstdint>

#include "bridge/NSObject.h"
#include "framework/Dictionary.h"
#include "framework/Ref.h"

namespace Cocoa {

class NSDictionary;

// Schedules `object` on the main run loop in the default mode, and takes it
// off exactly there again.
void ScheduleInMainRunLoop(id object);
void RemoveFromMainRunLoop(id object);

// The dictionary's entries as framework values; empty for Nil.
fw::Ref<fw::Dictionary> VariantDictionary(const fw::Ref<NSDictionary>& dictionary);

// The entry under the text of the exported constant `keyConstant` as an
// integer; 0 when it is missing or not a number (GNUstep puts the service
// itself under the domain key).
int64_t ErrorValue(const fw::Dictionary& errors, const char* keyConstant);

} // namespace Cocoa
