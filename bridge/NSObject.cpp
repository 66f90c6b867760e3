/*
 * Forwards basic object messages to one native object and ties one reference to the wrapper's
 * lifetime. Some methods send to the stored pointer, others to ConvertedId(), which a subclass may
 * override, so the receiver can differ between them.
 */
#include "bridge/NSObject.h"

#include "framework/Exceptions.h"

namespace Cocoa {

NSObject::NSObject(id object, bool hasOwnership) : mId(object) {
  // Not the virtual Retain: no subclass is complete yet, and the one count
  // this wrapper owns is the base class's business.
  if (!hasOwnership) Cocoa::Send<id>(mId, "retain");
}

NSObject::~NSObject() {
  // During destruction the virtual call resolves to this class's ConvertedId(), so the stored
  // pointer is released whatever a subclass overrides.
  if (mId) ReleaseQuietly(ConvertedId());
}

std::string NSObject::Description() const {
  return Send<std::string>("description");
}

fw::Ref<NSObject> NSObject::Retain() {
  if (!mId) return nullptr;
  Send<id>("retain");
  // A wrapper no Ref holds gets a second wrapper here, whose own retain its destructor balances;
  // the one sent above still needs a Release.
  return SelfRef<NSObject>();
}

void NSObject::Release() { Cocoa::Send<void>(ConvertedId(), "release"); }

void NSObject::Autorelease() { Cocoa::Send<id>(ConvertedId(), "autorelease"); }

id NSObject::Copy_() const { return Send<id>("copy"); }

id NSObject::MutableCopy() const { return Send<id>("mutableCopy"); }

Class NSObject::ClassObjectID() const { return Cocoa::Send<Class>(ConvertedId(), "class"); }

Class NSObject::Superclass() const { return Cocoa::Send<Class>(ConvertedId(), "superclass"); }

bool NSObject::RespondsToSelector(std::string_view selector) const {
  return Send<bool>("respondsToSelector:", SelectorNamed(selector));
}

void NSObject::PerformSelectorOnMainThread(std::string_view selector, const fw::Ref<NSObject>& argument,
                                           bool waitUntilDone) {
  // The Ref goes in whole, since IdOf would turn an empty argument into nil.
  Cocoa::Send<void>(ConvertedId(), "performSelectorOnMainThread:withObject:waitUntilDone:",
                    SelectorNamed(selector), argument, waitUntilDone);
}

int64_t NSObject::Compare(const NSObject* other) const {
  auto mine = reinterpret_cast<uint64_t>(mId);
  id theirs = other ? other->Id() : nullptr;
  if (!theirs) return int64_t(mine);
  // Unsigned subtraction wraps without overflow: 0x1000 against 0x1010 gives -16.
  return int64_t(mine - reinterpret_cast<uint64_t>(theirs));
}

fw::Variant NSObject::VariantValue() { return fw::Variant(SelfRef<NSObject>()); }

id NSObject::Allocate(Class cls) { return Cocoa::Send<id>(cls, "alloc"); }

id NSObject::Allocate(std::string_view className) { return Allocate(NSClassFromString(className)); }

id NSObject::Initialize(id object) { return Cocoa::Send<id>(object, "init"); }

} // namespace Cocoa
