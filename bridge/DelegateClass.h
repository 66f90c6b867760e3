#pragma once
// Run-time Objective-C classes whose methods call into C++ wrappers: the
// delegates, targets and observers that AppKit and Foundation call back.
//
// A wrapper with callbacks
//  1. makes its class once per process (ClassOnce: after a failed first
//     attempt the class stays nil, and a nil class installs nothing):
//       static Class DelegateClassID() {
//         static Cocoa::ClassOnce cls;
//         return cls.Get([] { return Cocoa::MakeDelegateClass("quenblatNSAlert", "NSObject",
//             {Cocoa::EntryPoint<&NSAlert::HandleHelp>::Method("alertShowHelp:")}); }); }
//  2. owns one instance, mapped to itself:
//       Cocoa::DelegateObject<NSAlert> mDelegate{DelegateClassID(), this};
//  3. writes its handlers as ordinary members taking C++ values:
//       bool NSAlert::HandleHelp(const fw::Ref<NSAlert>& alert);
// EntryPoint derives the type encoding from the handler's C++ signature, so
// the registered encoding always matches the function. The entry point finds
// the wrapper through the class's map and answers the neutral result (false,
// nil, 0) when the wrapper is gone or holds no object; a C++ exception from
// the handler goes to ReportUnhandledException and the neutral result is
// returned, since it must not unwind through native frames. A callback whose
// native caller must not go unheard makes its entry point with
// MissingTarget::Report: a missing or emptied wrapper then reaches
// ReportUnhandledException as a quenblatException.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/Exceptions.h"
#include "bridge/NSObject.h"
#include "bridge/NativeException.h"
#include "bridge/NativeString.h"
#include "bridge/Structures.h"
#include "bridge/UnhandledException.h"

namespace Cocoa {

struct MethodDescription {
  std::string selector;
  IMP implementation;
  std::string encoding;
};

// Creates and registers a subclass of `superclassName` with the methods and
// protocols; raises quenblatException when the name is taken or is no name
// the lookup finds a class by (IsClassName), a protocol or a method is refused
// (so is a protocol or selector name the runtime cannot take), and
// fw::InvalidArgumentException for a superclass that does not exist (a root
// class would crash on alloc).
Class MakeDelegateClass(std::string_view name, std::string_view superclassName,
                        const std::vector<MethodDescription>& methods,
                        const std::vector<std::string>& protocols = {});

// Sends "setDelegate:" with nil to `object` when `delegate` is its delegate.
// GNUstep does not retain delegates: a wrapper whose native object may
// outlive it detaches its own delegate before it dies. Never throws.
void DetachDelegate(id object, id delegate) noexcept;

// The shared map from delegate object to the wrapper that installed it.
// Entries live exactly as long as the wrapper's DelegateObject.
template <class W> class DelegateMap {
public:
  static void Add(id delegate, W* wrapper) { Entries()[delegate] = wrapper; }
  static void Remove(id delegate) { Entries().erase(delegate); }
  static W* Find(id delegate) {
    auto found = Entries().find(delegate);
    return found == Entries().end() ? nullptr : found->second;
  }

private:
  // Never destroyed: wrappers held in statics leave the map during exit.
  static std::unordered_map<id, W*>& Entries() {
    static auto* entries = new std::unordered_map<id, W*>;
    return *entries;
  }
};

// One instance of a run-time class owned by a wrapper and mapped to it. A nil
// class installs nothing. Destruction removes the entry, then releases.
template <class W> class DelegateObject {
public:
  DelegateObject(Class cls, W* wrapper)
      : mObject(NSObject::Initialize(NSObject::Allocate(cls))) {
    if (mObject) DelegateMap<W>::Add(mObject, wrapper);
  }
  DelegateObject(const DelegateObject&) = delete;
  DelegateObject& operator=(const DelegateObject&) = delete;
  ~DelegateObject() {
    if (!mObject) return;
    DelegateMap<W>::Remove(mObject);
    ReleaseQuietly(mObject);
  }
  id Get() const { return mObject; }

private:
  id mObject;
};

// What a callback does when its wrapper is gone or holds no object.
enum class MissingTarget { Ignore, Report };

namespace detail {

template <class T> struct Native { using type = T; };
template <> struct Native<bool> { using type = unsigned char; };
template <> struct Native<std::string> { using type = id; };
template <class T> struct Native<fw::Ref<T>> { using type = id; };
template <class T> using NativeOf = typename Native<std::remove_cvref_t<T>>::type;

template <class T> std::remove_cvref_t<T> FromNative(NativeOf<T> value) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool>) return value != 0;
  else if constexpr (std::is_same_v<U, std::string>) return StringFromNative(value);
  else if constexpr (IsRef<U>::value) return WrapBorrowed<typename U::element_type>(value);
  else return value;
}

template <class T> NativeOf<T> ToNative(const T& value) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool>) return value ? 1 : 0;
  // The wrapper dies on return: the caller's pool keeps the object alive.
  else if constexpr (IsRef<U>::value) return Send<id>(Send<id>(IdOf(value), "retain"), "autorelease");
  else return value;
}

// Type encodings of this platform (BOOL C, NSInteger q, NSUInteger Q).
template <class T> constexpr const char* EncodingOf() {
  using U = NativeOf<T>;
  if constexpr (std::is_void_v<U>) return "v";
  else if constexpr (std::is_same_v<U, unsigned char>) return "C";
  else if constexpr (std::is_same_v<U, char> || std::is_same_v<U, signed char>) return "c";
  else if constexpr (std::is_same_v<U, short>) return "s";
  else if constexpr (std::is_same_v<U, unsigned short>) return "S";
  else if constexpr (std::is_same_v<U, int>) return "i";
  else if constexpr (std::is_same_v<U, unsigned int>) return "I";
  else if constexpr (std::is_same_v<U, long> || std::is_same_v<U, long long>) return "q";
  else if constexpr (std::is_same_v<U, unsigned long> || std::is_same_v<U, unsigned long long>) return "Q";
  else if constexpr (std::is_same_v<U, float>) return "f";
  else if constexpr (std::is_same_v<U, double>) return "d";
  else if constexpr (std::is_same_v<U, id>) return "@";
  else if constexpr (std::is_same_v<U, Class>) return "#";
  else if constexpr (std::is_same_v<U, SEL>) return ":";
  else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) return "*";
  else if constexpr (std::is_pointer_v<U>) return "^v";
  else if constexpr (std::is_same_v<U, NSRange>) return "{_NSRange=QQ}";
  else if constexpr (std::is_same_v<U, NSPoint>) return "{_NSPoint=dd}";
  else if constexpr (std::is_same_v<U, NSSize>) return "{_NSSize=dd}";
  else if constexpr (std::is_same_v<U, NSRect>) return "{_NSRect={_NSPoint=dd}{_NSSize=dd}}";
  else static_assert(sizeof(U) == 0, "no type encoding for this callback type");
}

// A strong reference to a wrapper held in fw::Ref; nothing for other wrappers.
template <class W> auto KeepAlive(W* wrapper) {
  if constexpr (requires { wrapper->weak_from_this().lock(); })
    return wrapper ? wrapper->weak_from_this().lock() : nullptr;
  else
    return nullptr;
}

template <class W, MissingTarget Missing, class R, class... A> struct Callback {
  static std::string Encoding() {
    std::string encoding = EncodingOf<R>();
    encoding += "@:";
    ((encoding += EncodingOf<A>()), ...);
    return encoding;
  }

  template <class Invoke>
  static NativeOf<R> Run(id self, Invoke&& invoke, NativeOf<A>... args) noexcept {
    // Objects the handler autoreleases go here, except an object result,
    // which must outlive the callback. Drained after the catch below: a
    // native exception the handler raised is one of them.
    std::optional<AutoreleasePool> pool;
    try {
      if constexpr (!std::is_same_v<NativeOf<R>, id>) pool.emplace();
      W* wrapper = DelegateMap<W>::Find(self);
      bool usable = wrapper != nullptr;
      if constexpr (std::is_base_of_v<NSObject, W>) usable = usable && wrapper->Id() != nullptr;
      // A handler may drop the last reference to its own wrapper (closing the
      // alert it handles): keep the wrapper alive until the callback is over.
      [[maybe_unused]] auto keepAlive = KeepAlive(usable ? wrapper : nullptr);
      if (usable) {
        if constexpr (std::is_void_v<R>) {
          invoke(*wrapper, FromNative<A>(args)...);
          return;
        } else {
          return ToNative<R>(invoke(*wrapper, FromNative<A>(args)...));
        }
      }
      if constexpr (Missing == MissingTarget::Report)
        throw quenblatException(wrapper ? "Target object no longer exists." : "Target object not found.");
    } catch (...) {
      ReportUnhandledException(CurrentException());
    }
    if constexpr (!std::is_void_v<R>) return NativeOf<R>{};
  }
};

template <auto Handler, MissingTarget Missing, class W, class R, class... A> struct HandlerEntryPoint {
  using Callback = detail::Callback<W, Missing, R, A...>;
  static NativeOf<R> Call(id self, SEL, NativeOf<A>... args) {
    return Callback::Run(self, [](W& w, auto&&... a) -> decltype(auto) { return (w.*Handler)(a...); },
                         args...);
  }
  static MethodDescription Method(std::string selector) {
    return {std::move(selector), reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(&Call)), Callback::Encoding()};
  }
};

} // namespace detail

// The native-callable entry point of a wrapper's handler member.
template <auto Handler, MissingTarget Missing = MissingTarget::Ignore> struct EntryPoint;

template <class W, class R, class... A, R (W::*Handler)(A...), MissingTarget Missing>
struct EntryPoint<Handler, Missing> : detail::HandlerEntryPoint<Handler, Missing, W, R, A...> {};

template <class W, class R, class... A, R (W::*Handler)(A...) const, MissingTarget Missing>
struct EntryPoint<Handler, Missing> : detail::HandlerEntryPoint<Handler, Missing, W, R, A...> {};

} // namespace Cocoa
