#include "bridge/MethodSignature.h"

#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <utility>

#include "framework/Exceptions.h"

namespace Cocoa::detail {

namespace {

[[noreturn]] void Unsupported(const std::string& encoding) {
  throw fw::TypeMismatchException("Unsupported native type encoding \"" + encoding + "\"");
}

// The calling convention a straight call knows (System V on x86-64): each
// integer or pointer takes the next general register, each float or double
// the next vector one (a float in its low half), past them each takes the
// next 8-byte word on the stack, and the answer comes back in the first
// register of its kind. A callee reads the values it takes, and a variadic
// one the count of vector registers, which a variadic call passes.
// Elsewhere every call goes through libffi.
#if defined(__x86_64__)
constexpr bool kStraightCalls = true;
#else
constexpr bool kStraightCalls = false;
#endif

using Word = uint64_t;
template <class R> using StraightCall = R (*)(Word, ...);

bool IsFloating(const NativeType& type) {
  return type.kind == NativeType::Kind::Float || type.kind == NativeType::Kind::Double;
}

// The method called with the registers, then `sizeof...(Stack)` of the
// stack's words.
template <class R, size_t... Stack> R CallWith(void (*method)(), const Word* words) {
  const auto vector = [words](size_t index) { return std::bit_cast<double>(words[StraightFrame::kGeneral + index]); };
  return reinterpret_cast<StraightCall<R>>(method)(words[0], words[1], words[2], words[3], words[4], words[5],
                                                   vector(0), vector(1), vector(2), vector(3), vector(4), vector(5),
                                                   vector(6), vector(7), words[StraightFrame::kRegisters + Stack]...);
}
static_assert(StraightFrame::kGeneral == 6 && StraightFrame::kVector == 8, "as CallWith passes them");

// The calls with each count of the stack's words, from none to all.
template <class R, size_t... Counts>
constexpr auto CallsWithStacks(std::index_sequence<Counts...>) {
  return std::array{+[](void (*method)(), const Word* words) {
    return [&]<size_t... Stack>(std::index_sequence<Stack...>) {
      return CallWith<R, Stack...>(method, words);
    }(std::make_index_sequence<Counts>());
  }...};
}

template <class R> R CallWith(void (*method)(), const StraightFrame& frame, size_t stack) {
  static constexpr auto kCalls = CallsWithStacks<R>(std::make_index_sequence<StraightFrame::kStack + 1>());
  return kCalls[stack](method, frame.words);
}

// Whether the method may be called straight, and the word of each argument.
void PrepareStraightCall(Signature& signature) {
  if (!kStraightCalls || signature.result.kind == NativeType::Kind::Struct) return;
  for (const NativeType& type : signature.arguments) {
    const std::optional<uint8_t> word = signature.layout.Place(type);
    if (!word) return;
    signature.words.push_back(*word);
  }
  signature.straight = true;
}

// The class the encoding of an argument names, where the send layer holds
// the argument to it.
std::optional<Declared> NamedClass(const NativeType& type) {
  if (type.encoding == "@\"NSString\"" || type.encoding == "@\"NSMutableString\"") return Declared::Text;
  if (type.encoding == "@\"NSData\"" || type.encoding == "@\"NSMutableData\"") return Declared::Data;
  return std::nullopt;
}

class EncodingParser {
public:
  EncodingParser(const char* text, Signature& signature) : mText(text), mPos(text), mSignature(signature) {}

  bool AtEnd() const { return *mPos == '\0'; }

  // A whole parameter or result: qualifiers, the type, then its frame offset.
  NativeType ParseParameter() {
    NativeType type = ParseType(false);
    if (*mPos == '+' || *mPos == '-') ++mPos;
    while (*mPos >= '0' && *mPos <= '9') ++mPos;
    return type;
  }

private:
  NativeType Scalar(NativeType::Kind kind, ffi_type* ffi, const char* start) {
    NativeType type;
    type.kind = kind;
    type.ffi = ffi;
    type.encoding.assign(start, mPos);
    return type;
  }

  void SkipQualifiers() {
    while (*mPos && std::strchr("rnNoORVA", *mPos)) ++mPos;
  }

  // Skips one type without describing it (the target of a pointer).
  void SkipType() {
    SkipQualifiers();
    char c = *mPos;
    if (c == '\0') return;
    ++mPos;
    if (c == '^') {
      SkipType();
    } else if (c == '{' || c == '(' || c == '[') {
      char close = c == '{' ? '}' : c == '(' ? ')' : ']';
      int depth = 1;
      while (*mPos && depth > 0) {
        if (*mPos == c) ++depth;
        else if (*mPos == close) --depth;
        ++mPos;
      }
    } else if (c == 'b') {
      while (*mPos >= '0' && *mPos <= '9') ++mPos;
    }
  }

  NativeType ParseType(bool inStruct) {
    SkipQualifiers();
    const char* start = mPos;
    using K = NativeType::Kind;
    switch (*mPos++) {
    case 'v': return Scalar(K::Void, &ffi_type_void, start);
    case 'c': return Scalar(K::Signed, &ffi_type_schar, start);
    case 'C': return Scalar(K::Unsigned, &ffi_type_uchar, start);
    case 'B': return Scalar(K::Unsigned, &ffi_type_uchar, start);
    case 's': return Scalar(K::Signed, &ffi_type_sshort, start);
    case 'S': return Scalar(K::Unsigned, &ffi_type_ushort, start);
    case 'i': return Scalar(K::Signed, &ffi_type_sint, start);
    case 'I': return Scalar(K::Unsigned, &ffi_type_uint, start);
    case 'l': return Scalar(K::Signed, &ffi_type_slong, start);
    case 'L': return Scalar(K::Unsigned, &ffi_type_ulong, start);
    case 'q': return Scalar(K::Signed, &ffi_type_sint64, start);
    case 'Q': return Scalar(K::Unsigned, &ffi_type_uint64, start);
    case 'f': return Scalar(K::Float, &ffi_type_float, start);
    case 'd': return Scalar(K::Double, &ffi_type_double, start);
    case '@':
      if (*mPos == '"') SkipQuoted(); // @"ClassName"
      else if (*mPos == '?') ++mPos;  // a block
      return Scalar(K::Object, &ffi_type_pointer, start);
    case '*': return Scalar(K::CString, &ffi_type_pointer, start);
    case '#':
    case ':':
    case '?': return Scalar(K::Pointer, &ffi_type_pointer, start);
    case '^':
      SkipType();
      return Scalar(K::Pointer, &ffi_type_pointer, start);
    case '[': return ParseArray(start, inStruct);
    case '{': return ParseStruct(start);
    default: break;
    }
    Unsupported(mText);
  }

  void SkipQuoted() {
    ++mPos;
    while (*mPos && *mPos != '"') ++mPos;
    if (*mPos) ++mPos;
  }

  NativeType ParseArray(const char* start, bool inStruct) {
    size_t count = 0;
    while (*mPos >= '0' && *mPos <= '9') count = count * 10 + size_t(*mPos++ - '0');
    if (!inStruct) { // a C array parameter is a pointer
      while (*mPos && *mPos != ']') SkipType();
      if (*mPos) ++mPos;
      return Scalar(NativeType::Kind::Pointer, &ffi_type_pointer, start);
    }
    NativeType element = ParseType(true);
    if (*mPos++ != ']' || count == 0) Unsupported(mText);
    auto& elements = mSignature.structElements.emplace_back(count, element.ffi);
    elements.push_back(nullptr);
    return Aggregate(elements, start);
  }

  NativeType ParseStruct(const char* start) {
    while (*mPos && *mPos != '=' && *mPos != '}') ++mPos; // the tag name
    if (*mPos != '=') Unsupported(mText);
    ++mPos;
    std::vector<ffi_type*> fields;
    while (*mPos && *mPos != '}') {
      if (*mPos == '"') SkipQuoted();
      fields.push_back(ParseType(true).ffi);
    }
    if (*mPos != '}' || fields.empty()) Unsupported(mText);
    ++mPos;
    fields.push_back(nullptr);
    return Aggregate(mSignature.structElements.emplace_back(std::move(fields)), start);
  }

  NativeType Aggregate(std::vector<ffi_type*>& elements, const char* start) {
    ffi_type& aggregate = mSignature.structTypes.emplace_back();
    aggregate.size = 0;
    aggregate.alignment = 0;
    aggregate.type = FFI_TYPE_STRUCT;
    aggregate.elements = elements.data();
    // Let libffi lay it out now, so its size is known before the first call.
    ffi_cif probe;
    if (ffi_prep_cif(&probe, FFI_DEFAULT_ABI, 0, &aggregate, nullptr) != FFI_OK) Unsupported(mText);
    return Scalar(NativeType::Kind::Struct, &aggregate, start);
  }

  const char* mText;
  const char* mPos;
  Signature& mSignature;
};

} // namespace

std::unique_ptr<Signature> ParseSignature(const std::string& encoding) {
  auto signature = std::make_unique<Signature>();
  EncodingParser parser(encoding.c_str(), *signature);
  signature->result = parser.ParseParameter();
  std::vector<NativeType> all;
  while (!parser.AtEnd()) all.push_back(parser.ParseParameter());
  if (all.size() < 2) Unsupported(encoding);
  for (const NativeType& type : all) signature->ffiArguments.push_back(type.ffi);
  signature->arguments.assign(all.begin() + 2, all.end());
  for (size_t index = 0; index < signature->arguments.size() && index < 32; ++index)
    if (const std::optional<Declared> named = NamedClass(signature->arguments[index]))
      signature->declared[size_t(*named)] |= uint32_t{1} << index;
  if (ffi_prep_cif(&signature->cif, FFI_DEFAULT_ABI, unsigned(all.size()), signature->result.ffi,
                   signature->ffiArguments.data()) != FFI_OK)
    Unsupported(encoding);
  PrepareStraightCall(*signature);
  return signature;
}

std::optional<uint8_t> StraightLayout::Place(const NativeType& type) {
  if (type.kind == NativeType::Kind::Struct || type.kind == NativeType::Kind::Void) return {};
  if (IsFloating(type) ? vector < StraightFrame::kVector : general < StraightFrame::kGeneral)
    return uint8_t(IsFloating(type) ? StraightFrame::kGeneral + vector++ : general++);
  if (stack == StraightFrame::kStack) return {};
  return uint8_t(StraightFrame::kGeneral + StraightFrame::kVector + stack++);
}

void WidenInWord(const NativeType& type, uint64_t& word) {
  if (type.kind != NativeType::Kind::Signed) return;
  switch (type.Size()) {
  case 1: word = uint64_t(int64_t(int8_t(word))); break;
  case 2: word = uint64_t(int64_t(int16_t(word))); break;
  case 4: word = uint64_t(int64_t(int32_t(word))); break;
  default: break;
  }
}

void CallStraight(const NativeType& answer, IMP imp, const StraightFrame& frame, size_t stack, void* result) {
  const auto method = reinterpret_cast<void (*)()>(imp);
  if (IsFloating(answer)) {
    const double value = CallWith<double>(method, frame, stack);
    std::memcpy(result, &value, sizeof(value));
  } else {
    const Word value = CallWith<Word>(method, frame, stack);
    std::memcpy(result, &value, sizeof(value));
  }
}

} // namespace Cocoa::detail
