#pragma once
// Sending Objective-C messages from C++.
//
//   double d = Cocoa::Send<double>(object, "doubleValue");
//   Cocoa::Send<void>(window, "setTitle:", std::string("Spells"));
//
// The template parameter is the result type the caller wants; the arguments
// are whatever C++ values the caller has. The send layer reads the method's
// real signature from the runtime (once per class and selector, and again
// when the class's implementation changes) and converts
// every argument and the result to and from the real native types: integer
// widths, float and double, BOOL, structures of the same size.
// A C++ value that cannot become the native type raises
// fw::TypeMismatchException before anything is sent, so a call with a wrong
// width cannot happen. A number the native parameter cannot hold (-1 for an
// `unsigned int`, 2^32 for an `int`, NaN for an integer) raises
// fw::OutOfBoundsException naming the method, also before anything is sent;
// so does a negative location or length of a range, whose native fields are
// unsigned. Where a width is to be cut, the wrapper cuts it. Integer results
// wider than the wanted type saturate.
//
// Argument conversions beyond the numeric ones:
//  - std::string, std::string_view and C strings become a temporary NSString
//    for an object parameter (released after the call; where the method
//    answers that very string, it lives until the caller's pool drains, as
//    any answer does); a C string parameter receives the characters.
//  - fw::Ref<W> of a wrapper passes the wrapper's object; an empty Ref raises
//    fw::NilObjectException (pass `Cocoa::IdOf(ref)` where nil is allowed).
//  - Trivially copyable structures (NSRect, NSRange, ...) pass by value.
// Result conversions: numbers, bool, pointers (id, Class, SEL, const char*),
// structures, and std::string from an NSString ("" for nil).
//
// A nil receiver sends nothing and yields a zero result of the wanted type.
// A native exception raised by the method becomes Cocoa::NativeException.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "bridge/ObjCRuntime.h"
#include "framework/Ref.h"

namespace Cocoa {

class NSObject;

namespace detail {

enum class Kind : uint8_t { Void, Signed, Unsigned, Floating, Pointer, Struct, Text, Object };

// One argument as the send layer sees it: its kind, its C++ size and where
// its value lives.
struct Argument {
  Kind kind;
  uint32_t size;
  const void* data = nullptr;
  std::string_view text{};   // Kind::Text
  bool textTerminated = false;
  id object = nullptr;       // Kind::Object: an id, or a wrapper's object
};

// Where a result goes: the wanted kind and size and the C++ object to fill.
struct ResultSlot {
  Kind kind;
  uint32_t size;
  void* data;
};

// The object an argument hands over: a wrapper's or an id (or a pointer
// the method takes for one); nil for a text (the layer makes a fresh string
// of it) and for what is no object.
inline id ObjectOf(const Argument& argument) {
  if (argument.kind == Kind::Object) return argument.object;
  if (argument.kind != Kind::Pointer) return nullptr;
  id object;
  std::memcpy(&object, argument.data, sizeof(object));
  return object;
}

id WrapperId(const NSObject& wrapper);
[[noreturn]] void RaiseNilArgument(const char* selector);

template <class T> inline constexpr bool IsCharPointer =
    std::is_same_v<T, const char*> || std::is_same_v<T, char*>;

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<fw::Ref<T>> : std::true_type {};

template <class T> Argument MakeArgument(const char* selector, const T& value) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    return {Kind::Unsigned, 1, &value};
  } else if constexpr (std::is_enum_v<U>) {
    return {std::is_signed_v<std::underlying_type_t<U>> ? Kind::Signed : Kind::Unsigned,
            sizeof(U), &value};
  } else if constexpr (std::is_integral_v<U>) {
    return {std::is_signed_v<U> ? Kind::Signed : Kind::Unsigned, sizeof(U), &value};
  } else if constexpr (std::is_floating_point_v<U>) {
    static_assert(sizeof(U) <= sizeof(double), "long double has no native counterpart");
    return {Kind::Floating, sizeof(U), &value};
  } else if constexpr (std::is_same_v<U, std::string>) {
    return {Kind::Text, 0, nullptr, std::string_view(value), true};
  } else if constexpr (std::is_same_v<U, std::string_view>) {
    return {Kind::Text, 0, nullptr, value, false};
  } else if constexpr (std::is_array_v<U> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<U>>, char>) {
    return {Kind::Text, 0, value, std::string_view(value), true};
  } else if constexpr (IsCharPointer<U>) {
    return {Kind::Text, 0, value, value ? std::string_view(value) : std::string_view(), true};
  } else if constexpr (std::is_same_v<U, id>) {
    Argument argument{Kind::Object, sizeof(id)};
    argument.object = value;
    return argument;
  } else if constexpr (std::is_pointer_v<U> || std::is_null_pointer_v<U>) {
    return {Kind::Pointer, sizeof(void*), &value};
  } else if constexpr (IsRef<U>::value) {
    if (!value) RaiseNilArgument(selector);
    Argument argument{Kind::Object, sizeof(id)};
    argument.object = WrapperId(*value);
    return argument;
  } else {
    static_assert(std::is_trivially_copyable_v<U> && std::is_class_v<U>,
                  "no native counterpart for this argument type");
    return {Kind::Struct, sizeof(U), &value};
  }
}

template <class R> constexpr Kind ResultKind() {
  if constexpr (std::is_void_v<R>) return Kind::Void;
  else if constexpr (std::is_same_v<R, bool>) return Kind::Unsigned;
  else if constexpr (std::is_enum_v<R>)
    return std::is_signed_v<std::underlying_type_t<R>> ? Kind::Signed : Kind::Unsigned;
  else if constexpr (std::is_integral_v<R>) return std::is_signed_v<R> ? Kind::Signed : Kind::Unsigned;
  else if constexpr (std::is_floating_point_v<R>) {
    static_assert(sizeof(R) <= sizeof(double), "long double has no native counterpart");
    return Kind::Floating;
  } else if constexpr (std::is_same_v<R, std::string>) return Kind::Text;
  else if constexpr (std::is_pointer_v<R>) return Kind::Pointer;
  else {
    static_assert(std::is_trivially_copyable_v<R> && std::is_class_v<R>,
                  "no native counterpart for this result type");
    return Kind::Struct;
  }
}

// Runs the preparation registered with RunBeforeFirstSend, once, before
// the first lookup or send of the process; every lookup and send calls it,
// and so does a class looked up or made once (ClassOnce) before its flag is
// set, so that the preparation's own sends find every class they look at.
void PrepareForSends();

// The send itself: receiver is never nil here.
// `variadic`: arguments beyond the method's declared ones are C variadic ones.
void SendMessage(id receiver, const char* selector, const Argument* arguments, size_t count,
                 const ResultSlot& result, bool variadic);
bool Responds(id receiver, const char* selector);
void RunGuarded(void (*run)(void*), void* context);

// Releases the receiver of a refused initialiser when it is a fresh
// instance, as a failing initialiser would: its caller cannot reach it.
void ReleaseRefusedReceiver(id receiver, const char* selector) noexcept;

// The arguments as the send layer sees them. An argument refused here (a Nil
// wrapper) refuses the send, and an initialiser's receiver goes with it.
template <class... A>
std::array<Argument, sizeof...(A)> PackArguments(id receiver, const char* selector, const A&... args) {
  if constexpr ((IsRef<std::remove_cvref_t<A>>::value || ...)) {
    try {
      return {MakeArgument(selector, args)...};
    } catch (...) {
      ReleaseRefusedReceiver(receiver, selector);
      throw;
    }
  } else {
    return {MakeArgument(selector, args)...};
  }
}

template <class R, class... A> R Dispatch(bool variadic, id receiver, const char* selector, const A&... args) {
  const std::array<Argument, sizeof...(A)> arguments = PackArguments(receiver, selector, args...);
  if (!receiver) return R();
  if constexpr (std::is_void_v<R>) {
    SendMessage(receiver, selector, arguments.data(), arguments.size(), {Kind::Void, 0, nullptr}, variadic);
  } else if constexpr (std::is_same_v<R, bool>) {
    unsigned char answer = 0;
    SendMessage(receiver, selector, arguments.data(), arguments.size(), {Kind::Unsigned, 1, &answer}, variadic);
    return answer != 0;
  } else {
    R answer{};
    SendMessage(receiver, selector, arguments.data(), arguments.size(),
                {ResultKind<R>(), std::is_same_v<R, std::string> ? 0u : uint32_t(sizeof(R)), &answer}, variadic);
    return answer;
  }
}

} // namespace detail

// Sends `selector` to `receiver` (an object, or a class through AsId).
template <class R, class... A> R Send(id receiver, const char* selector, const A&... args) {
  return detail::Dispatch<R>(false, receiver, selector, args...);
}
template <class R, class... A> R Send(Class receiver, const char* selector, const A&... args) {
  return detail::Dispatch<R>(false, AsId(receiver), selector, args...);
}

// As Send, for selectors the running kit may lack: when the receiver does not
// respond, nothing is sent and the zero result comes back.
template <class R, class... A> R SendIfResponds(id receiver, const char* selector, const A&... args) {
  if (!receiver || !detail::Responds(receiver, selector)) return R();
  return detail::Dispatch<R>(false, receiver, selector, args...);
}

// Runs native code that is no send (a C function of the kit) as a send runs
// it, inside the one @try: a native exception it raises arrives as
// Cocoa::NativeException.
template <class Body> void CallNative(Body&& body) {
  detail::RunGuarded([](void* context) { (*static_cast<std::remove_reference_t<Body>*>(context))(); }, &body);
}

// What must be in place before any message is sent or method looked up,
// whatever the caller does first: a library above the bridge (the platform
// shims) registers it from a static initialiser. The next send runs it, once;
// one registered later replaces it and runs at the send after. Our
// CoreFoundation layer's messages wait for it as sends do.
void RunBeforeFirstSend(void (*prepare)());

// Holds that preparation back on this thread while it lives: what must be
// done before it (it has GNUstep read its defaults: the program's domain
// files readied first) may message the kit meanwhile, unprepared.
class PreparationHeldBack {
public:
  PreparationHeldBack();
  ~PreparationHeldBack();
  PreparationHeldBack(const PreparationHeldBack&) = delete;
  PreparationHeldBack& operator=(const PreparationHeldBack&) = delete;

private:
  bool mHeld;
};

// Sends "release" from places that must not throw (destructors): a native
// exception is reported as unhandled and swallowed.
void ReleaseQuietly(id object) noexcept;

// For variadic methods: the arguments after the method's declared ones go as
// C variadic arguments: integers as 64-bit, other numbers as double, text as a
// temporary NSString (so the format takes "%@"; never pass user text as the
// format), objects and pointers as they are. Each object among them (an id,
// a wrapper, a text's string, one handed as a pointer type) is looked at as
// the method uses it: a format describes what "%@" takes, a set compares its
// objects and a dictionary its keys; a list keeps its objects unlooked at.
//   SendVariadic<id>(stringClass, "stringWithFormat:", "%@", text);
template <class R, class... A> R SendVariadic(id receiver, const char* selector, const A&... args) {
  return detail::Dispatch<R>(true, receiver, selector, args...);
}
template <class R, class... A> R SendVariadic(Class receiver, const char* selector, const A&... args) {
  return detail::Dispatch<R>(true, AsId(receiver), selector, args...);
}

// The method's real type encoding as the runtime has it ("" when the receiver
// does not implement the selector).
std::string MethodTypeEncoding(id receiver, const char* selector);

} // namespace Cocoa
