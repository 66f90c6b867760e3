#pragma once
// The one place where Objective-C exceptions are caught: runs `body(context)`
// inside @try and returns the caught exception object, or nil. C++ exceptions
// pass through unchanged.
#include "bridge/ObjCRuntime.h"

extern "C" id LorewrightTryNative(void (*body)(void*), void* context);
