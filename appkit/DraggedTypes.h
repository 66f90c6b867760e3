#pragma once
// The dragged types windows and views register, as the display can take
// them: the X server names each type by an atom, whose name holds at most
// 65535 bytes; a longer name throws the connection out of step, after which
// it waits for good or aborts.
#include "framework/Ref.h"

namespace Cocoa {

class NSArray;

// The array's types in order, without those too long for an atom's name
// (an empty array when none is left); Nil for Nil.
fw::Ref<NSArray> DisplayableDraggedTypes(const fw::Ref<NSArray>& types);

} // namespace Cocoa
