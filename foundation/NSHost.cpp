/*
 * Finds native hosts through class messages and reads their names and addresses. Both lookups
 * refuse text holding a NUL before anything is sent, and the Get forms pass through the Create
 * forms, so that check sits in one place per kind. Text and variant conversions both come down to
 * Address().
 */
#include "foundation/NSHost.h"

#include "corefoundation/CFArray.h"
#include "corefoundation/ModuleFunctions.h"
#include "foundation/NSArray.h"

namespace Cocoa {

Class NSHost::ClassRef() { return CachedClass<"NSHost">(); }

fw::Ref<NSHost> NSHost::CurrentHost() { return WrapAlways<NSHost>(Cocoa::Send<id>(ClassRef(), "currentHost")); }
// A name or address holding a NUL names no host: the lookup would be of the
// part before it.
fw::Ref<NSHost> NSHost::CreateWithName(std::string_view name) {
  if (CoreFoundation::NamesNothing(name)) return nullptr;
  return WrapBorrowed<NSHost>(Cocoa::Send<id>(ClassRef(), "hostWithName:", name));
}
fw::Ref<NSHost> NSHost::GetByName(std::string_view name) { return CreateWithName(name); }
fw::Ref<NSHost> NSHost::CreateWithAddress(std::string_view address) {
  if (CoreFoundation::NamesNothing(address)) return nullptr;
  return WrapBorrowed<NSHost>(Cocoa::Send<id>(ClassRef(), "hostWithAddress:", address));
}
fw::Ref<NSHost> NSHost::GetByAddress(std::string_view address) { return CreateWithAddress(address); }

std::string NSHost::Address() const { return Send<std::string>("address"); }
std::string NSHost::LocalizedName() const { return Send<std::string>("localizedName"); }
std::string NSHost::Name() const { return Send<std::string>("name"); }
fw::Ref<NSArray> NSHost::Addresses() const { return WrapBorrowed<NSArray>(Send<id>("addresses")); }
fw::Ref<NSArray> NSHost::Names() const { return WrapBorrowed<NSArray>(Send<id>("names")); }
std::vector<std::string> NSHost::AddressList() const {
  // Reads the texts straight from the native array, without making the NSArray wrapper that
  // Addresses() returns.
  return CoreFoundation::CFArray::StringValuesOf(Send<id>("addresses"));
}
std::vector<std::string> NSHost::NameList() const { return CoreFoundation::CFArray::StringValuesOf(Send<id>("names")); }

int64_t NSHost::Compare(const fw::Ref<NSHost>& other) const {
  // GNUstep's isEqualToHost: crashes on nil, which no host equals.
  if (!IsValid(other)) return 1;
  return Send<bool>("isEqualToHost:", other->Id()) ? 0 : 1;
}

std::string NSHost::StringValue() const { return Address(); }
// Calls Address() rather than the virtual StringValue(), so a subclass that overrides
// StringValue() must override this too if the two are to agree.
fw::Variant NSHost::VariantValue() { return fw::Variant(Address()); }

} // namespace Cocoa
