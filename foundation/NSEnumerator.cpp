/*
 * Forwards both enumerator calls as native messages, wrapping the remaining objects in an array.
 */
#include "foundation/NSEnumerator.h"

#include "foundation/NSArray.h"

namespace Cocoa {

fw::Ref<NSArray> NSEnumerator::AllObjects() const { return WrapBorrowed<NSArray>(Send<id>("allObjects")); }

id NSEnumerator::NextObject() const { return Send<id>("nextObject"); }

} // namespace Cocoa
