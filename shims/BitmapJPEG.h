#pragma once
// Bitmaps written as JPEG with libjpeg, into memory of our own: GNUstep's
// writer writes into a buffer of the bitmap's raw size and on past its end
// when the JPEG is larger (a small bitmap, a noisy one at high quality).
#include "bridge/ObjCRuntime.h"

namespace Cocoa::Shims {

// The bitmap as an autoreleased NSData of JPEG, grey for a bitmap of one
// colour sample and RGB otherwise, its colours as they show over black (JPEG
// has no alpha); quality from 0 to 1. nil for a bitmap without pixels or one
// libjpeg cannot write (a side past 65,500 pixels).
id JPEGOfBitmap(id bitmap, double quality);

} // namespace Cocoa::Shims
