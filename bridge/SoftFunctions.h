#pragma once
// Functions of system frameworks that are not linked, resolved by name at
// every call. Our own stand-in layers register theirs here; anything else is
// looked up with dlsym in the loaded libraries. A missing function raises
// fw::FunctionNotFoundException naming function and framework.
//
//   double s = Cocoa::SoftCall<double(Cocoa::CMTime)>("CMTimeGetSeconds",
//                                                      "CoreMedia.framework", time);
#include <string>
#include <string_view>

namespace Cocoa {

namespace SoftFunctions {

// The function's address; raises when neither the registry nor the loaded
// libraries have it.
void* Resolve(std::string_view function, std::string_view framework);
// The run-time test whether the function exists, by the same lookup.
bool Exists(std::string_view function, std::string_view framework);

// Registry entries (stand-ins fill them; tests remove one to see the failure
// path and put it back). A removed function is missing even where the loaded
// libraries have it, until it is registered again.
void Register(std::string_view function, std::string_view framework, void* address);
void Unregister(std::string_view function, std::string_view framework);

} // namespace SoftFunctions

template <class Signature> struct SoftFunction;
template <class R, class... A> struct SoftFunction<R(A...)> {
  static R Call(std::string_view function, std::string_view framework, A... args) {
    auto* entry = reinterpret_cast<R (*)(A...)>(SoftFunctions::Resolve(function, framework));
    return entry(args...);
  }
};

// Calls the named function with the given C signature.
template <class Signature, class... A>
auto SoftCall(std::string_view function, std::string_view framework, A&&... args) {
  return SoftFunction<Signature>::Call(function, framework, std::forward<A>(args)...);
}

} // namespace Cocoa
