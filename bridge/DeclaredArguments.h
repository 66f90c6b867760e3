#pragma once
// The arguments the kit's headers type as texts (NSString * or a name for
// it) or as data (NSData *): the send layer refuses an object there that is
// no text, or no data, before the send. GNUstep takes such an argument for
// what it is typed: it puts a text in the text of an exception, keeps it as
// a key and compares the next one with it, or describes it; it keeps data
// to write out later (a pasteboard's, a file wrapper's contents), and a
// graph that reaches itself or nests deep there takes the stack. The table
// comes from the headers at build time, each selector with every class and
// protocol declaring it: the declaration of the class nearest the receiver
// decides, a protocol's where no class of the receiver's declares it. A
// method this process adds to the kit (a shim) declares its texts and data
// in its own type encoding (@"NSString", @"NSData"), which the send layer
// reads as it reads the kit's headers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "bridge/Messaging.h"
#include "bridge/MethodSignature.h"
#include "bridge/ObjCRuntime.h"

namespace Cocoa::detail {

// What the kit takes at an argument beyond what its native type passes.
enum class ArgumentRule : uint8_t {
  Any,
  Text, // an NSString, or nil
  Data, // an NSData, or nil
};

// The rule of each of the selector's `count` declared arguments for this
// receiver (an instance, or a class for its class methods): Text or Data
// where the kit types the argument so for the receiver's class, or the
// method's encoding does (`encoded`, the Signature's); none where every one
// is Any. The send layer reads them once per class and selector.
std::vector<ArgumentRule> ArgumentRules(id receiver, SEL selector, const DeclaredBits& encoded, size_t count);

// Raises fw::InvalidArgumentException when an argument (handed as a wrapper
// or an id) is an object its rule refuses: one of another class where a
// text or data is taken. Nil passes, as do texts the layer makes of C++
// texts where a text is taken.
void RefuseArgumentsAgainstRules(id receiver, SEL selector, std::span<const ArgumentRule> rules,
                                 const Argument* arguments, size_t count);

// What the kit, or the method's encoding, types the argument (from 0) of the
// selector as, for an instance of the class or for the class itself (its
// class methods): a text, data, or neither.
std::optional<Declared> DeclaredClassOf(Class cls, bool classMethod, SEL selector, size_t argument);

} // namespace Cocoa::detail
