/*
 * Refuses every call with one error code, reading no argument.
 */
#include "native/carbon/FileSpecs.h"

namespace native::carbon {

OSErr FSMakeFSSpec(int16_t, int32_t, const unsigned char*, void*) { return unimpErr; }

} // namespace native::carbon
