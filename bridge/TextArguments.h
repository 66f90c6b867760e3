#pragma once
// The arguments the kit's headers type as texts (NSString * or a name for
// it): the send layer refuses an object there that is no text before the
// send. GNUstep takes such an argument for a text: it puts it in the text of
// an exception, keeps it as a key and compares the next one with it, or
// describes it, and a graph that reaches itself or nests deep there takes
// the stack. The table comes from the headers at build time, each selector
// with every class and protocol declaring it: the declaration of the class
// nearest the receiver decides, a protocol's where no class of the
// receiver's declares it. A method this process adds to the kit (a shim)
// declares its texts in its own type encoding (@"NSString"), which the send
// layer reads as it reads the kit's headers.
#include <cstddef>
#include <cstdint>

#include "bridge/Messaging.h"
#include "bridge/ObjCRuntime.h"

namespace Cocoa::detail {

// Raises fw::InvalidArgumentException when an argument the kit types as a
// text for this receiver, or the method's encoding does (`encodedTexts`, the
// Signature's texts), is an object (handed as a wrapper or an id) that is no
// NSString; nil passes, as do texts the layer makes of C++ texts.
void RefuseNonTextArguments(id receiver, SEL selector, uint32_t encodedTexts, const Argument* arguments,
                            size_t count);

// Whether the kit, or the method's encoding, types the argument (from 0) of
// the selector as a text for an instance of the class, or for the class
// itself (its class methods).
bool TakesText(Class cls, bool classMethod, SEL selector, size_t argument);

} // namespace Cocoa::detail
