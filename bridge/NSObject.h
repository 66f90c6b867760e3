#pragma once
// Cocoa::NSObject: the base of every wrapper of a Foundation or AppKit object.
//
// A wrapper holds one native object and exactly one reference to it. Adopting
// constructor: `hasOwnership` true takes over a reference the caller holds
// (alloc+init, new, copy, mutableCopy, Create/Copy functions); false borrows
// (getters, class factories, collection elements, constants) and retains once.
// The destructor gives the reference back. Wrappers are reference objects:
// held in fw::Ref, never copied.
//
// A wrapper member is one line:
//   double NSNumber::DoubleValue() const { return Send<double>("doubleValue"); }
//   fw::Ref<NSString> X::Name() const { return WrapBorrowed<NSString>(Send<id>("name")); }
#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "framework/Object.h"
#include "framework/Variant.h"
#include "framework/Ref.h"

namespace Cocoa {

class NSObject : public fw::Object, public std::enable_shared_from_this<NSObject> {
public:
  // An empty wrapper: no object, owns nothing.
  NSObject() = default;
  NSObject(id object, bool hasOwnership);
  NSObject(const NSObject&) = delete;
  NSObject& operator=(const NSObject&) = delete;
  // Gives the one reference back; never throws.
  ~NSObject() override;

  id Id() const { return mId; }
  // The object's description; "" for an empty wrapper.
  // fw::InvalidArgumentException for an object that reaches itself or nests
  // too deep (the send layer's RefuseEndless): its description has no end.
  std::string Description() const;

  // Sends "retain"; the wrapper itself, or Nil when it holds no object.
  // A hand-made Retain must be balanced by a hand-made Release.
  virtual fw::Ref<NSObject> Retain();
  virtual void Release();
  virtual void Autorelease();
  // New native objects the caller owns (nil for an empty wrapper).
  virtual id Copy_() const;
  virtual id MutableCopy() const;
  virtual Class ClassObjectID() const;
  virtual Class Superclass() const;
  virtual bool RespondsToSelector(std::string_view selector) const;
  // An empty `argument` raises fw::NilObjectException and sends nothing.
  virtual void PerformSelectorOnMainThread(std::string_view selector,
                                           const fw::Ref<NSObject>& argument, bool waitUntilDone);
  // The pointer handed to native calls; colour wrappers answer their own.
  virtual id ConvertedId() const { return mId; }
  // This object's pointer minus the other's (wrapping); the pointer itself
  // when `other` is null or empty. Zero means the same object.
  virtual int64_t Compare(const NSObject* other) const;
  // The wrapper itself as a Variant holding the object; value wrappers answer
  // a value of the framework's own kind.
  virtual fw::Variant VariantValue();

  // "alloc" sent to a class (nil class: nil); "init" sent to an object.
  static id Allocate(Class cls);
  static id Allocate(std::string_view className);
  static id Initialize(id object);

protected:
  // This wrapper as a Ref of type W: the Ref that holds it, or, for a wrapper
  // held elsewhere (on the stack, as a member), a new W sharing its object.
  template <class W> fw::Ref<W> SelfRef() const {
    if (auto self = weak_from_this().lock()) return std::static_pointer_cast<W>(std::const_pointer_cast<NSObject>(self));
    return fw::New<W>(mId, false);
  }

  // Sends to this wrapper's object; an empty wrapper yields the zero result.
  template <class R, class... A> R Send(const char* selector, const A&... args) const {
    return Cocoa::Send<R>(mId, selector, args...);
  }
  template <class R, class... A> R SendIfResponds(const char* selector, const A&... args) const {
    return Cocoa::SendIfResponds<R>(mId, selector, args...);
  }

private:
  id mId = nullptr;
};

// A native result as a wrapper; nil gives an empty Ref. Borrowed results are
// retained once; owned ones (alloc+init, copy, new, Create) are taken over.
template <class W> fw::Ref<W> WrapBorrowed(id object) {
  return object ? fw::New<W>(object, false) : nullptr;
}
template <class W> fw::Ref<W> WrapOwned(id object) {
  return object ? fw::New<W>(object, true) : nullptr;
}
// A borrowed result that is a wrapper even for nil; that wrapper holds no
// object, so it compares equal to Nil without being Nil.
template <class W> fw::Ref<W> WrapAlways(id object) { return fw::New<W>(object, false); }

// alloc and the initialiser on the class of that name, the answer owned by
// the caller; nil, with nothing allocated, when the class is missing or its
// instances lack the initialiser (a selector the running kit does not have).
template <class... A> id AllocateAndInitIfResponds(std::string_view className, const char* initializer,
                                                    const A&... args) {
  detail::PrepareForSends();
  Class cls = NSClassFromString(className);
  if (!cls || !class_respondsToSelector(cls, sel_registerName(initializer))) return nullptr;
  return Cocoa::Send<id>(NSObject::Allocate(cls), initializer, args...);
}

// The validity test: the wrapper exists and holds a native object.
template <class W> bool IsValid(const fw::Ref<W>& wrapper) {
  return wrapper && wrapper->Id() != nullptr;
}

// The object to pass for an optional argument: nil for an empty Ref.
template <class W> id IdOf(const fw::Ref<W>& wrapper) {
  return wrapper ? wrapper->ConvertedId() : nullptr;
}

} // namespace Cocoa
