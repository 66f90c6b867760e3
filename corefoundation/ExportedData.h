#pragma once
// Data the system bundles export by symbol name (singletons, special numbers,
// time constants, callback tables), read the one way every wrapper needs it.
#include <string>

#include "framework/Ref.h"

namespace CoreFoundation {

class CFBundle;

// The bundle itself; fw::NilObjectException when the system has none (Nil).
const fw::Ref<CFBundle>& RequiredBundle(const fw::Ref<CFBundle>& bundle);
// The address of the bundle's data symbol; nil when it does not export the name.
const void* ExportedAddress(const fw::Ref<CFBundle>& bundle, const std::string& symbol);
// The reference stored at that address, not retained; nil when not exported.
const void* ExportedReference(const fw::Ref<CFBundle>& bundle, const std::string& symbol);

} // namespace CoreFoundation
