#pragma once
// The Carbon framework's bundle, through which exported data is read by name.
#include "framework/Ref.h"

namespace CoreFoundation {
class CFBundle;
}

namespace Carbon {

// The bundle "com.apple.Carbon", a new wrapper at every call; Nil when missing.
fw::Ref<CoreFoundation::CFBundle> Bundle();

} // namespace Carbon
