#pragma once
// A method's real signature, read from its Objective-C type encoding and
// prepared for libffi, so the send layer can call any method with its exact
// native types.
#include <ffi.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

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

// A method's real signature, prepared for libffi once.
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
};

// Raises fw::TypeMismatchException for encodings with no C counterpart
// (unions, bit fields, long double).
std::unique_ptr<Signature> ParseSignature(const std::string& encoding);

} // namespace Cocoa::detail
