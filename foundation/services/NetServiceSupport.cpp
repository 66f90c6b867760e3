/*
 * Puts native objects on the main run loop or takes them off, and reads numbers from native error
 * dictionaries, which VariantDictionary converts before ErrorValue searches them.
 */
#include "foundation/services/NetServiceSupport.h"

#include "corefoundation/Frameworks.h"
#include "foundation/NSDictionary.h"

namespace Cocoa {

namespace {

// Both directions share the loop and the mode here, because a removal undoes only a scheduling
// made with the same pair.
void SendForMainRunLoop(id object, const char* selector) {
  id mainLoop = Cocoa::Send<id>(NSClassFromString("NSRunLoop"), "mainRunLoop");
  Cocoa::Send<void>(object, selector, mainLoop, StringConstant("NSDefaultRunLoopMode"));
}

} // namespace

void ScheduleInMainRunLoop(id object) { SendForMainRunLoop(object, "scheduleInRunLoop:forMode:"); }

void RemoveFromMainRunLoop(id object) { SendForMainRunLoop(object, "removeFromRunLoop:forMode:"); }

fw::Ref<fw::Dictionary> VariantDictionary(const fw::Ref<NSDictionary>& dictionary) {
  // An empty dictionary instead of Nil lets callers dereference the result unchecked, as the
  // browser's HandleDidNotSearch does.
  if (!IsValid(dictionary)) return fw::New<fw::Dictionary>();
  return dictionary->VariantValue().ObjectValue<fw::Dictionary>();
}

int64_t ErrorValue(const fw::Dictionary& errors, const char* keyConstant) {
  const fw::Variant value = errors.Lookup(StringConstant(keyConstant), int64_t(0));
  return value.IsNumeric() ? value.Int64Value() : 0;
}

} // namespace Cocoa
