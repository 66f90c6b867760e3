#include "bridge/MethodSignature.h"

#include <cstring>
#include <optional>

#include "framework/Exceptions.h"

namespace Cocoa::detail {

namespace {

[[noreturn]] void Unsupported(const std::string& encoding) {
  throw fw::TypeMismatchException("Unsupported native type encoding \"" + encoding + "\"");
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
  return signature;
}


} // namespace Cocoa::detail
