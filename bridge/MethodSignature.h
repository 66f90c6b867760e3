#pragma once
// A method's real signature, read from its Objective-C type encoding and
// prepared for libffi, so the send layer can call any method with its exact
// native types.
#include <ffi.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/ObjCRuntime.h"

namespace Cocoa::detail {

// One native parameter or result type, read from a type encoding.
struct NativeType {
  enum class Kind { Void, Signed, Unsigned, Float, Double, Pointer, Object, CString, Struct };
  Kind kind = Kind::Void;
  ffi_type* ffi = &ffi_type_void;
  std::string encoding;
  uint32_t Size() const { return uint32_t(ffi->size); }
};

// The classes a declaration may give an argument that the send layer holds
// the argument to (DeclaredArguments.h): a text, data.
enum class Declared : uint8_t { Text, Data };
inline constexpr size_t kDeclaredClasses = 2;
// The arguments declared as each of them, one bit each from the first.
using DeclaredBits = std::array<uint32_t, kDeclaredClasses>;

// The values of a straight call, one 8-byte word each: the general
// registers (self and _cmd first), the vector ones, then the words on the
// stack; each value at the start of its word, the rest zero. The registers
// start zeroed; a word on the stack is set as its value is put.
struct StraightFrame {
  static constexpr size_t kGeneral = 6, kVector = 8, kRegisters = kGeneral + kVector, kStack = 32;
  uint64_t words[kRegisters + kStack];

  StraightFrame() { std::fill_n(words, kRegisters, 0); }
};

// Where a straight call's values go, in turn: each integer or pointer in
// the next general register, each float or double in the next vector one,
// past them each in the next word on the stack.
struct StraightLayout {
  size_t general = 2, vector = 0, stack = 0; // self and _cmd first

  // The word of the frame for a value of the type; none for a structure
  // (or no value), or when the stack's words are used up.
  std::optional<uint8_t> Place(const NativeType& type);
};

// A method's real signature, prepared for libffi once, and for a straight
// call where no structure passes.
struct Signature {
  NativeType result;
  std::vector<NativeType> arguments; // after self and _cmd
  // The arguments the encoding names texts (@"NSString") or data
  // (@"NSData"), as the methods this process adds to the kit declare theirs.
  DeclaredBits declared{};
  ffi_cif cif{};
  std::vector<ffi_type*> ffiArguments;
  std::deque<ffi_type> structTypes;
  std::deque<std::vector<ffi_type*>> structElements;
  // Called straight (CallStraight): the word each argument goes in, and
  // the layout past them, where a variadic call's own arguments go on.
  bool straight = false;
  std::vector<uint8_t> words;
  StraightLayout layout;
};

// Raises fw::TypeMismatchException for encodings with no C counterpart
// (unions, bit fields, long double).
std::unique_ptr<Signature> ParseSignature(const std::string& encoding);

// A value put at the start of its word, widened as the calling convention
// passes it: a signed integer narrower than the word fills it with its sign.
void WidenInWord(const NativeType& type, uint64_t& word);

// Calls the implementation straight with the frame, `stack` of its stack's
// words in use, its answer (of the type) into `result` (8 bytes). libffi
// reads each argument's type again on every call, which costs a short
// method more than the method itself.
void CallStraight(const NativeType& answer, IMP imp, const StraightFrame& frame, size_t stack, void* result);

} // namespace Cocoa::detail
