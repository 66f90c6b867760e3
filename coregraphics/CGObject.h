#pragma once
// CoreGraphics::CGObject: what every CoreGraphics wrapper does the same way.
// Functions are resolved by name from "Carbon.framework" at every call (a
// missing one raises fw::FunctionNotFoundException); the wrapper's own
// reference goes first, null when it holds none. References travel as
// `const void*`, structures by value. A guarded member tests `*this` itself:
//   int64_t Width() const { return *this ? Call<size_t()>("CGImageGetWidth") : 0; }
//   fw::Ref<CGImage> Copy() const { return Owned<CGImage>(Call<const void*()>("CGImageCreateCopy")); }
#include <string_view>
#include <utility>

#include "corefoundation/CFType.h"
#include "corefoundation/SystemFrameworks.h"
#include "framework/Exceptions.h"

namespace CoreGraphics {

using CoreFoundation::IsValid;

// A function called with the arguments as given (no receiver of ours).
template <class Signature, class... A> auto CallFunction(std::string_view function, A&&... args) {
  return Cocoa::SoftCall<Signature>(function, CoreFoundation::kCarbonFramework, std::forward<A>(args)...);
}

// A wrapper argument's reference: null for Nil or an empty wrapper.
inline const void* RefOf(const CoreFoundation::CFType* wrapper) { return wrapper ? wrapper->Reference() : nullptr; }
template <class W> const void* RefOf(const fw::Ref<W>& wrapper) { return RefOf(wrapper.get()); }
// An argument that may not be Nil (fw::NilObjectException); an empty one passes null.
template <class W> const void* RequiredRefOf(const fw::Ref<W>& wrapper) {
  if (!wrapper) throw fw::NilObjectException();
  return wrapper->Reference();
}

// A new wrapper of a native result: Create and Copy results are adopted,
// Get results retained. A null result gives a wrapper that holds nothing.
template <class W> fw::Ref<W> Owned(const void* ref) { return fw::New<W>(CoreFoundation::CFTypeRef{ref}, true); }
template <class W> fw::Ref<W> Borrowed(const void* ref) { return fw::New<W>(CoreFoundation::CFTypeRef{ref}, false); }

template <class Signature> struct ReceiverCall;
template <class R, class... P> struct ReceiverCall<R(P...)> {
  template <class... A> static R Call(const void* receiver, std::string_view function, A&&... args) {
    return CallFunction<R(const void*, P...)>(function, receiver, std::forward<A>(args)...);
  }
};

class CGObject : public CoreFoundation::CFType {
protected:
  using CFType::CFType;

  // Calls the function with this wrapper's reference before the arguments;
  // the signature names the parameters after it.
  template <class Signature, class... A> auto Call(std::string_view function, A&&... args) const {
    return ReceiverCall<Signature>::Call(Reference(), function, std::forward<A>(args)...);
  }
  // The reference as the C layer's type, for the functions linked directly.
  template <class T> T Native() const { return static_cast<T>(const_cast<void*>(Reference())); }
};

} // namespace CoreGraphics
