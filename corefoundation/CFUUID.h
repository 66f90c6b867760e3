#pragma once
// CoreFoundation::CFUUID: a native UUID, new or made from its sixteen bytes
// or its text, given back as text and as bytes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "corefoundation/CFType.h"

namespace CoreFoundation {

class CFUUID : public CFType {
public:
  // A UUID's bytes, first to last.
  struct CFUUIDBytes {
    std::array<uint8_t, 16> bytes{};
    bool operator==(const CFUUIDBytes&) const = default;
  };

  CFUUID(CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}
  // A new unique identifier.
  CFUUID();
  explicit CFUUID(const CFUUIDBytes& bytes);
  // Text the system does not read as a UUID gives an empty wrapper.
  explicit CFUUID(std::string_view text);

  static uint64_t ClassID();
  // "" for an empty wrapper.
  std::string StringValue() const;
  operator std::string() const { return StringValue(); }
  fw::Variant VariantValue() const override { return StringValue(); }
  // Sixteen zero bytes for an empty wrapper.
  CFUUIDBytes GetBytes() const;
};

} // namespace CoreFoundation
