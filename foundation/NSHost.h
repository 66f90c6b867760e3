#pragma once
// Cocoa::NSHost: a native network host (the current one, or one found by
// name or by address), its names and addresses and the native host equality.
//
// The property and the method that share a name differ in C++: `Names` and
// `Addresses` give the native arrays (Nil for nil), `NameList` and
// `AddressList` the texts (empty for nil).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/NSObject.h"

namespace Cocoa {

class NSArray;

class NSHost : public NSObject {
public:
  using NSObject::NSObject;

  static Class ClassRef();
  // Never Nil: without an object when the native side answers nil.
  static fw::Ref<NSHost> CurrentHost();
  // Nil when the native lookup answers nil, and without a lookup for a name
  // or address holding a NUL; the Get forms are the same calls.
  // Addresses are not resolved to names.
  static fw::Ref<NSHost> CreateWithName(std::string_view name);
  static fw::Ref<NSHost> GetByName(std::string_view name);
  static fw::Ref<NSHost> CreateWithAddress(std::string_view address);
  static fw::Ref<NSHost> GetByAddress(std::string_view address);

  std::string Address() const;
  std::string LocalizedName() const;
  std::string Name() const;
  fw::Ref<NSArray> Addresses() const;
  fw::Ref<NSArray> Names() const;
  virtual std::vector<std::string> AddressList() const;
  virtual std::vector<std::string> NameList() const;
  // 0 when the hosts are equal, else 1 (also for Nil): never an order. The
  // base comparison by id stays beside it.
  using NSObject::Compare;
  virtual int64_t Compare(const fw::Ref<NSHost>& other) const;
  // The address.
  virtual std::string StringValue() const;
  fw::Variant VariantValue() override;
};

} // namespace Cocoa
