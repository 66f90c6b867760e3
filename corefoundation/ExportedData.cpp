/*
 * Reads a bundle's data symbols in layers: RequiredBundle rejects Nil, ExportedAddress finds the
 * symbol and ExportedReference follows the pointer stored there.
 */
#include "corefoundation/ExportedData.h"

#include "corefoundation/CFBundle.h"
#include "framework/Exceptions.h"

namespace CoreFoundation {

// Returns the caller's own argument: a temporary passed in dies with the full expression, so copy
// the result to keep it.
const fw::Ref<CFBundle>& RequiredBundle(const fw::Ref<CFBundle>& bundle) {
  if (!bundle) throw fw::NilObjectException("The system bundle is not available.");
  return bundle;
}

const void* ExportedAddress(const fw::Ref<CFBundle>& bundle, const std::string& symbol) {
  return RequiredBundle(bundle)->DataPointerNotRetained(symbol);
}

const void* ExportedReference(const fw::Ref<CFBundle>& bundle, const std::string& symbol) {
  auto* address = static_cast<const void* const*>(ExportedAddress(bundle, symbol));
  return address != nullptr ? *address : nullptr;
}

} // namespace CoreFoundation
