#pragma once
// The factory for native objects whose class is not known in advance
// (collection elements, defaults values, properties of any object): it wraps
// an object in the wrapper class registered for the nearest class of its
// class chain.
//
// Each wrapper folder registers its own classes in one function with a
// once-flag, which calls the registrations of the folders it stands on first
// and is called by the folder's own users of the factory and at start-up:
//   void RegisterFoundationWrappers() {
//     [[maybe_unused]] static const bool registered = [] {
//       Cocoa::RegisterWrapper<NSArray>("NSArray");
//       ...
//       return true;
//     }();
//   }
// Self-registering static objects would be dropped from static libraries.
#include <string>
#include <typeinfo>
#include <utility>

#include "bridge/NSObject.h"

namespace Cocoa {

// Creates the wrapper of a native object with the adopting constructor.
using WrapperMaker = fw::Ref<NSObject> (*)(id object, bool hasOwnership);

namespace detail {
template <class W> fw::Ref<NSObject> MakeWrapper(id object, bool hasOwnership) {
  return fw::New<W>(object, hasOwnership);
}
void RegisterWrapperMaker(std::string nativeClassName, WrapperMaker make, const std::type_info& wrapperType);
} // namespace detail

// Objects of the native class `nativeClassName`, and of its subclasses
// without a registration of their own, get a W. A later registration of the
// same name replaces the earlier one. "NSObject" (a plain NSObject) is
// registered from the start.
template <class W> void RegisterWrapper(std::string nativeClassName) {
  detail::RegisterWrapperMaker(std::move(nativeClassName), &detail::MakeWrapper<W>, typeid(W));
}

// The wrapper class registered for exactly that native name; null when none is.
const std::type_info* RegisteredWrapperType(const std::string& nativeClassName);

// A new wrapper of the most derived class of p's class chain that has one;
// for a chain that reaches only NSObject, Nil when nilForPlainNSObject, else
// a plain NSObject wrapper. Nil for nil and for objects outside NSObject.
fw::Ref<NSObject> NSObjectFromNSPtr(id p, bool hasOwnership, bool nilForPlainNSObject);

} // namespace Cocoa
