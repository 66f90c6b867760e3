#pragma once
// FSMakeFSSpec: this platform has no classic file-system records, so the
// stand-in always reports that it could not make one.
#include <cstdint>

#include "native/carbon/SystemAttributes.h"

namespace native::carbon {

constexpr OSErr unimpErr = -4;

// Leaves `spec` untouched and answers unimpErr.
OSErr FSMakeFSSpec(int16_t volume, int32_t parentDirectory, const unsigned char* name, void* spec);

} // namespace native::carbon
