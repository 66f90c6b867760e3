#include "bridge/Messaging.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <forward_list>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "bridge/AutoreleasePool.h"
#include "bridge/KnownStubs.h"
#include "bridge/MethodSignature.h"
#include "bridge/NSObject.h"
#include "bridge/NativeException.h"
#include "bridge/NativeString.h"
#include "bridge/SendPlan.h"
#include "bridge/Trampoline.h"
#include "bridge/UnhandledException.h"
#include "framework/Exceptions.h"
#include "native/corefoundation/CoreFoundation.h"

namespace Cocoa {
namespace detail {
namespace {

// Constant-initialised: a library may register its preparation from a
// static initialiser of its own, in whatever order those run.
std::atomic<void (*)()> gPreparation{nullptr};
std::atomic<bool> gPrepared{false};
std::mutex gPreparing;
// The preparation's own sends go straight through.
thread_local bool tPreparing = false;

std::string MethodName(id receiver, SEL selector) {
  Class cls = ObjectClass(receiver);
  return std::string(class_isMetaClass(cls) ? "+[" : "-[") + class_getName(cls) + " " +
         sel_getName(selector) + "]";
}

const char* KindName(Kind kind) {
  switch (kind) {
  case Kind::Void: return "nothing";
  case Kind::Signed:
  case Kind::Unsigned: return "an integer";
  case Kind::Floating: return "a floating-point number";
  case Kind::Pointer: return "a pointer";
  case Kind::Struct: return "a structure";
  case Kind::Text: return "text";
  case Kind::Object: return "an object";
  }
  return "?";
}

bool IsNumber(const NativeType& type) {
  using K = NativeType::Kind;
  return type.kind == K::Signed || type.kind == K::Unsigned || type.kind == K::Float || type.kind == K::Double;
}
bool IsPointer(const NativeType& type) {
  using K = NativeType::Kind;
  return type.kind == K::Pointer || type.kind == K::Object || type.kind == K::CString;
}

bool ArgumentFits(const Argument& argument, const NativeType& type) {
  switch (argument.kind) {
  case Kind::Signed:
  case Kind::Unsigned:
  case Kind::Floating: return IsNumber(type);
  case Kind::Pointer:
  case Kind::Object: return IsPointer(type);
  case Kind::Text:
    return type.kind == NativeType::Kind::Object || type.kind == NativeType::Kind::CString;
  case Kind::Struct: return type.kind == NativeType::Kind::Struct && type.Size() == argument.size;
  case Kind::Void: return false;
  }
  return false;
}

bool ResultFits(const ResultSlot& slot, const NativeType& type) {
  switch (slot.kind) {
  case Kind::Void: return true;
  case Kind::Signed:
  case Kind::Unsigned:
  case Kind::Floating: return IsNumber(type);
  case Kind::Pointer: return IsPointer(type);
  case Kind::Text:
    return type.kind == NativeType::Kind::Object || type.kind == NativeType::Kind::CString;
  case Kind::Struct: return type.kind == NativeType::Kind::Struct && type.Size() == slot.size;
  case Kind::Object: return false;
  }
  return false;
}

// How a C variadic argument travels: integers widened to 64 bits, numbers as
// double, text as an NSString; structures cannot go.
const NativeType& VariadicType(const Argument& argument) {
  using K = NativeType::Kind;
  static const NativeType kSigned{K::Signed, &ffi_type_sint64, "q"}, kUnsigned{K::Unsigned, &ffi_type_uint64, "Q"},
      kDouble{K::Double, &ffi_type_double, "d"}, kPointer{K::Pointer, &ffi_type_pointer, "^v"},
      kObject{K::Object, &ffi_type_pointer, "@"}, kNone{K::Void, &ffi_type_void, "(no variadic structure)"};
  switch (argument.kind) {
  case Kind::Signed: return kSigned;
  case Kind::Unsigned: return kUnsigned;
  case Kind::Floating: return kDouble;
  case Kind::Pointer: return kPointer;
  case Kind::Object:
  case Kind::Text: return kObject;
  case Kind::Struct:
  case Kind::Void: break;
  }
  return kNone;
}

// A number held as the widest value of its family.
struct Number {
  enum class Family { Signed, Unsigned, Floating } family;
  int64_t s = 0;
  uint64_t u = 0;
  double d = 0;
};

Number LoadNumber(Kind kind, uint32_t size, const void* data) {
  Number n{};
  if (kind == Kind::Floating) {
    n.family = Number::Family::Floating;
    n.d = size == sizeof(float) ? *static_cast<const float*>(data) : *static_cast<const double*>(data);
  } else if (kind == Kind::Signed) {
    n.family = Number::Family::Signed;
    switch (size) {
    case 1: n.s = *static_cast<const int8_t*>(data); break;
    case 2: n.s = *static_cast<const int16_t*>(data); break;
    case 4: n.s = *static_cast<const int32_t*>(data); break;
    default: n.s = *static_cast<const int64_t*>(data); break;
    }
  } else {
    n.family = Number::Family::Unsigned;
    switch (size) {
    case 1: n.u = *static_cast<const uint8_t*>(data); break;
    case 2: n.u = *static_cast<const uint16_t*>(data); break;
    case 4: n.u = *static_cast<const uint32_t*>(data); break;
    default: n.u = *static_cast<const uint64_t*>(data); break;
    }
  }
  return n;
}

Number LoadNative(const NativeType& type, const void* data) {
  using K = NativeType::Kind;
  Kind kind = type.kind == K::Signed ? Kind::Signed : type.kind == K::Unsigned ? Kind::Unsigned : Kind::Floating;
  return LoadNumber(kind, type.Size(), data);
}

// Results narrower than the native answer: integers saturate.
template <class T> T Clamp(const Number& n) {
  using L = std::numeric_limits<T>;
  if constexpr (std::is_floating_point_v<T>) {
    if (n.family == Number::Family::Floating && std::isfinite(n.d) && std::fabs(n.d) > double(L::max()))
      return std::copysign(L::infinity(), T(n.d < 0 ? -1 : 1)); // beyond a float: converting is undefined
    return n.family == Number::Family::Floating ? T(n.d)
           : n.family == Number::Family::Signed ? T(n.s)
                                                : T(n.u);
  } else if (n.family == Number::Family::Floating) {
    if (std::isnan(n.d)) return 0;
    if (n.d <= double(L::min())) return L::min();
    if (n.d >= double(L::max())) return L::max();
    return T(n.d);
  } else if (n.family == Number::Family::Signed) {
    if constexpr (std::is_signed_v<T>) {
      return n.s < int64_t(L::min()) ? L::min() : n.s > int64_t(L::max()) ? L::max() : T(n.s);
    } else {
      return n.s < 0 ? 0 : uint64_t(n.s) > uint64_t(L::max()) ? L::max() : T(n.s);
    }
  } else {
    return n.u > uint64_t(L::max()) ? L::max() : T(n.u);
  }
}

// Whether a native parameter of the given kind and size holds the number
// exactly (a fraction is cut toward zero, as C converts). A double too large
// for a float does not fit; infinities and NaN do.
bool NumberFits(const Number& n, Kind kind, uint32_t size) {
  const int bits = int(size) * 8;
  if (kind == Kind::Floating) {
    return size != sizeof(float) || n.family != Number::Family::Floating || !std::isfinite(n.d) ||
           std::fabs(n.d) <= double(std::numeric_limits<float>::max());
  }
  const bool isSigned = kind == Kind::Signed;
  switch (n.family) {
  case Number::Family::Floating:
    if (std::isnan(n.d)) return false;
    return isSigned ? n.d >= -std::ldexp(1.0, bits - 1) && n.d < std::ldexp(1.0, bits - 1)
                    : n.d > -1.0 && n.d < std::ldexp(1.0, bits);
  case Number::Family::Signed:
    if (isSigned) return bits >= 64 || (n.s >= -(int64_t(1) << (bits - 1)) && n.s < (int64_t(1) << (bits - 1)));
    return n.s >= 0 && (bits >= 64 || uint64_t(n.s) < (uint64_t(1) << bits));
  case Number::Family::Unsigned:
    if (isSigned) return n.u <= uint64_t(std::numeric_limits<int64_t>::max() >> (64 - bits));
    return bits >= 64 || n.u < (uint64_t(1) << bits);
  }
  return false;
}

bool NativeFits(const Number& n, const NativeType& type) {
  using K = NativeType::Kind;
  Kind kind = type.kind == K::Signed ? Kind::Signed : type.kind == K::Unsigned ? Kind::Unsigned : Kind::Floating;
  return NumberFits(n, kind, type.Size());
}

// The first negative field of a structure argument whose native fields are
// all unsigned 64-bit integers (a range: "{_NSRange=QQ}"), which the native
// side would read as a huge number; none for any other structure.
std::optional<int64_t> NegativeUnsignedField(const Argument& argument, const NativeType& type) {
  if (argument.kind != Kind::Struct) return {};
  const size_t equals = type.encoding.find('=');
  if (equals == std::string::npos || type.encoding.back() != '}') return {};
  const std::string_view fields = std::string_view(type.encoding).substr(equals + 1, type.encoding.size() - equals - 2);
  if (fields.empty() || fields.find_first_not_of('Q') != std::string_view::npos ||
      fields.size() * sizeof(int64_t) != argument.size)
    return {};
  for (size_t field = 0; field < fields.size(); ++field) {
    int64_t value;
    std::memcpy(&value, static_cast<const char*>(argument.data) + field * sizeof(int64_t), sizeof(value));
    if (value < 0) return value;
  }
  return {};
}

std::string NumberText(const Number& n) {
  switch (n.family) {
  case Number::Family::Signed: return std::to_string(n.s);
  case Number::Family::Unsigned: return std::to_string(n.u);
  case Number::Family::Floating: return std::to_string(n.d);
  }
  return {};
}

// Stores a number into `size` bytes of the given signedness (or float/double).
void StoreNumber(const Number& n, Kind kind, uint32_t size, void* out) {
  if (kind == Kind::Floating) {
    if (size == sizeof(float)) *static_cast<float*>(out) = Clamp<float>(n);
    else *static_cast<double*>(out) = Clamp<double>(n);
  } else if (kind == Kind::Signed) {
    switch (size) {
    case 1: *static_cast<int8_t*>(out) = Clamp<int8_t>(n); break;
    case 2: *static_cast<int16_t*>(out) = Clamp<int16_t>(n); break;
    case 4: *static_cast<int32_t*>(out) = Clamp<int32_t>(n); break;
    default: *static_cast<int64_t*>(out) = Clamp<int64_t>(n); break;
    }
  } else {
    switch (size) {
    case 1: *static_cast<uint8_t*>(out) = Clamp<uint8_t>(n); break;
    case 2: *static_cast<uint16_t*>(out) = Clamp<uint16_t>(n); break;
    case 4: *static_cast<uint32_t*>(out) = Clamp<uint32_t>(n); break;
    default: *static_cast<uint64_t*>(out) = Clamp<uint64_t>(n); break;
    }
  }
}

// Whether a number of this kind and size is held as the native type holds
// it, so that it passes as it is.
bool IsNativeNumber(Kind kind, uint32_t size, const NativeType& type) {
  using K = NativeType::Kind;
  if (size != type.Size()) return false;
  switch (kind) {
  case Kind::Signed: return type.kind == K::Signed;
  case Kind::Unsigned: return type.kind == K::Unsigned;
  case Kind::Floating: return type.kind == K::Float || type.kind == K::Double;
  default: return false;
  }
}

// Copies a number held as the native type holds it: one move of its width.
void CopyNumber(void* to, const void* from, uint32_t size) {
  switch (size) {
  case 1: std::memcpy(to, from, 1); break;
  case 2: std::memcpy(to, from, 2); break;
  case 4: std::memcpy(to, from, 4); break;
  default: std::memcpy(to, from, 8); break;
  }
}

void StoreNative(const Number& n, const NativeType& type, void* out) {
  using K = NativeType::Kind;
  Kind kind = type.kind == K::Signed ? Kind::Signed : type.kind == K::Unsigned ? Kind::Unsigned : Kind::Floating;
  StoreNumber(n, kind, type.Size(), out);
}

// The native type of each argument of a send: the method's declared ones,
// then a variadic call's own.
class ArgumentTypes {
public:
  ArgumentTypes(const Signature& signature, const NativeType* const* extras)
      : mDeclared(&signature.arguments), mExtras(extras) {}

  const NativeType& operator[](size_t index) const {
    return index < mDeclared->size() ? (*mDeclared)[index] : *mExtras[index - mDeclared->size()];
  }

private:
  const std::vector<NativeType>* mDeclared;
  const NativeType* const* mExtras;
};

// Native values for one call, and the temporaries that must live through
// it: in the frame's own bytes for the calls of most methods (a list of 32
// objects too), in blocks on the heap past them.
class CallFrame {
public:
  // Room for `count` values of T, not initialised.
  template <class T> T* Allocate(size_t count) {
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= kAlignment);
    const size_t bytes = (count * sizeof(T) + kAlignment - 1) / kAlignment * kAlignment;
    if (bytes > mLeft) {
      mLeft = std::max(bytes, sizeof(mLocal));
      mNext = mBlocks.emplace_front(std::make_unique_for_overwrite<std::byte[]>(mLeft)).get();
    }
    T* at = reinterpret_cast<T*>(mNext);
    mNext += bytes;
    mLeft -= bytes;
    return at;
  }

  // The arguments as the method receives them: a text handed for an object
  // is the string made of it (nil for a null C string), so that the looks
  // before the send read what the kit will read, by one road.
  const Argument* AsSent(const Argument* arguments, size_t count, const ArgumentTypes& types) {
    const auto madeString = [&](size_t index) {
      return arguments[index].kind == Kind::Text && types[index].kind == NativeType::Kind::Object;
    };
    size_t first = 0;
    while (first < count && !madeString(first)) ++first;
    if (first == count) return arguments;
    Argument* sent = std::uninitialized_copy_n(arguments, count, Allocate<Argument>(count)) - count;
    for (size_t index = first; index < count; ++index) {
      if (!madeString(index)) continue;
      Argument& argument = sent[index];
      const id string = argument.text.data() == nullptr
                            ? nullptr
                            : mStrings.emplace_back(std::make_unique<NativeString>(argument.text))->Get();
      argument = {Kind::Object, sizeof(id)};
      argument.object = string;
    }
    return sent;
  }

  // Puts the argument's native value into a zeroed slot of at least 8 bytes.
  void* Put(const Argument& argument, const NativeType& type, void* slot) {
    switch (argument.kind) {
    case Kind::Signed:
    case Kind::Unsigned:
    case Kind::Floating:
      if (IsNativeNumber(argument.kind, argument.size, type)) CopyNumber(slot, argument.data, argument.size);
      else StoreNative(LoadNumber(argument.kind, argument.size, argument.data), type, slot);
      break;
    case Kind::Pointer: std::memcpy(slot, argument.data, sizeof(void*)); break;
    case Kind::Object: std::memcpy(slot, &argument.object, sizeof(id)); break;
    case Kind::Struct: std::memcpy(slot, argument.data, argument.size); break;
    case Kind::Text: {
      const void* pointer = nullptr;
      if (argument.text.data() == nullptr) {
        // a null C string stays nil
      } else if (argument.textTerminated) {
        pointer = argument.text.data();
      } else {
        pointer = mTexts.emplace_front(argument.text).c_str();
      }
      std::memcpy(slot, &pointer, sizeof(void*));
      break;
    }
    case Kind::Void: break;
    }
    return slot;
  }

  // A zeroed slot of at least 8 bytes, for a value of `size` bytes.
  void* NewSlot(uint32_t size) {
    return std::memset(NewAnswer(size), 0, (std::max<uint32_t>(size, 8) + 7) / 8 * 8);
  }

  // The same for the method's answer, which the call fills: not zeroed.
  void* NewAnswer(uint32_t size) { return Allocate<uint64_t>((std::max<uint32_t>(size, 8) + 7) / 8); }

  // A string made here that the method answers lives as long as any other
  // answer of the call: until the caller's pool drains (read as a C++ text,
  // it is read before the frame goes).
  void KeepAnswered(const ResultSlot& result, const NativeType& type, const void* answer) const {
    if (mStrings.empty() || result.kind != Kind::Pointer || type.kind != NativeType::Kind::Object) return;
    id answered;
    std::memcpy(&answered, answer, sizeof(answered));
    // Straight to the methods, as the layer's own release of its strings is.
    static const SEL retain = sel_registerName("retain"), autorelease = sel_registerName("autorelease");
    for (const std::unique_ptr<NativeString>& string : mStrings)
      if (string->Get() == answered) {
        CallNative([&] { CallMethod<id>(CallMethod<id>(answered, retain), autorelease); });
        return;
      }
  }

private:
  static constexpr size_t kAlignment = 8;
  alignas(kAlignment) std::byte mLocal[2048];
  std::byte* mNext = mLocal;
  size_t mLeft = sizeof(mLocal);
  std::forward_list<std::unique_ptr<std::byte[]>> mBlocks;
  std::vector<std::unique_ptr<NativeString>> mStrings;
  std::forward_list<std::string> mTexts;
};

// One call of an implementation: straight with its frame, or through
// libffi with its values and call frame (the signature's, or a variadic
// call's own).
struct NativeCall {
  const NativeType& answer;
  IMP imp;
  void* result;
  const StraightFrame* straight = nullptr;
  size_t stack = 0;
  ffi_cif* cif = nullptr;
  void** values = nullptr;
};

void Invoke(void* context) {
  auto* call = static_cast<NativeCall*>(context);
  if (call->straight != nullptr) CallStraight(call->answer, call->imp, *call->straight, call->stack, call->result);
  else ffi_call(call->cif, FFI_FN(call->imp), call->result, call->values);
}

// Nothing implements the selector: let the runtime raise its own error.
void SendUnrecognised(id receiver, SEL selector, IMP imp) {
  CallNative([&] { reinterpret_cast<void (*)(id, SEL)>(reinterpret_cast<void (*)()>(imp))(receiver, selector); });
}

void StoreResult(const ResultSlot& slot, const NativeType& type, const void* value) {
  switch (slot.kind) {
  case Kind::Void:
  case Kind::Object: break;
  case Kind::Signed:
  case Kind::Unsigned:
  case Kind::Floating:
    if (IsNativeNumber(slot.kind, slot.size, type)) CopyNumber(slot.data, value, slot.size);
    else StoreNumber(LoadNative(type, value), slot.kind, slot.size, slot.data);
    break;
  case Kind::Pointer: std::memcpy(slot.data, value, sizeof(void*)); break;
  case Kind::Struct: std::memcpy(slot.data, value, slot.size); break;
  case Kind::Text: {
    void* pointer = *static_cast<void* const*>(value);
    auto& text = *static_cast<std::string*>(slot.data);
    if (type.kind == NativeType::Kind::Object) text = StringFromNative(static_cast<id>(pointer));
    else text = pointer ? static_cast<const char*>(pointer) : "";
    break;
  }
  }
}

// GNUstep turns its locks on as a second thread first messages it, on that
// thread, with no guard against the first thread working meanwhile (the
// signals' thread messaged it first as the main thread turned its event
// loop). A thread started from here, which does nothing, turns them on
// first, on the thread that sends first.
void TurnOnTheKitsLocks() {
  Class threadClass = objc_getClass("NSThread");
  if (!threadClass || CallMethod<bool>(reinterpret_cast<id>(threadClass), sel_registerName("isMultiThreaded"))) return;
  id thread = CallMethod<id>(CallMethod<id>(reinterpret_cast<id>(threadClass), sel_registerName("alloc")),
                             sel_registerName("init"));
  CallMethod<void>(thread, sel_registerName("start"));
  CallMethod<void>(thread, sel_registerName("release"));
}

} // namespace

void PrepareForSends() {
  if (gPrepared.load(std::memory_order_acquire) || tPreparing) return;
  std::lock_guard lock(gPreparing);
  if (gPrepared.load(std::memory_order_relaxed)) return;
  tPreparing = true;
  struct Done {
    ~Done() { tPreparing = false; }
  } done;
  // The first send may be the one that makes the caller's pool.
  AutoreleasePool pool;
  // A process that can start no thread more goes on without: the kit turns
  // its locks on later, as a second thread first messages it.
  try {
    CallNative([] { TurnOnTheKitsLocks(); });
  } catch (const NativeException&) {
  }
  if (void (*prepare)() = gPreparation.load()) prepare();
  gPrepared.store(true, std::memory_order_release);
}

id WrapperId(const NSObject& wrapper) { return wrapper.ConvertedId(); }

void RaiseNilArgument(const char* selector) {
  throw fw::NilObjectException(std::string("A Nil object was passed to \"") + selector + "\"");
}

void RunGuarded(void (*run)(void*), void* context) {
  if (id exception = LorewrightTryNative(run, context)) throw NativeException(exception);
}

bool Responds(id receiver, const char* selector) {
  PrepareForSends();
  Class cls = ObjectClass(receiver);
  SEL sel = sel_registerName(selector);
  return class_respondsToSelector(cls, sel) != 0 && !IsKnownStub(class_getMethodImplementation(cls, sel));
}

namespace {

// Where the arguments of a straight call go: the word of each, and the
// stack's words in use.
struct StraightPlaces {
  const uint8_t* words;
  size_t stack;
};

// The places of the arguments, the declared ones' then a variadic call's
// own; none where they cannot all go straight.
std::optional<StraightPlaces> PlaceStraight(const Signature& signature, const ArgumentTypes& types, size_t count,
                                            CallFrame& frame) {
  if (!signature.straight) return {};
  const size_t fixed = signature.arguments.size();
  if (count == fixed) return StraightPlaces{signature.words.data(), signature.layout.stack};
  uint8_t* words = frame.Allocate<uint8_t>(count);
  std::copy(signature.words.begin(), signature.words.end(), words);
  StraightLayout layout = signature.layout;
  for (size_t index = fixed; index < count; ++index) {
    const std::optional<uint8_t> word = layout.Place(types[index]);
    if (!word) return {};
    words[index] = *word;
  }
  return StraightPlaces{words, layout.stack};
}

// The native types of the arguments (the declared ones, then the variadic
// ones'); raises when an argument or the result cannot pass as its native type
// or a number does not fit it.
ArgumentTypes FittingTypes(id receiver, SEL sel, const Signature& signature, const Argument* arguments, size_t count,
                           const ResultSlot& result, bool variadic, CallFrame& frame) {
  const size_t fixed = signature.arguments.size();
  if (count < fixed || (count > fixed && !variadic))
    throw fw::TypeMismatchException(MethodName(receiver, sel) + " takes " + std::to_string(fixed) +
                                    " arguments, not " + std::to_string(count));
  const NativeType** extras = count > fixed ? frame.Allocate<const NativeType*>(count - fixed) : nullptr;
  for (size_t index = fixed; index < count; ++index) extras[index - fixed] = &VariadicType(arguments[index]);
  const ArgumentTypes types(signature, extras);
  for (size_t index = 0; index < count; ++index) {
    const NativeType& type = types[index];
    if (!ArgumentFits(arguments[index], type))
      throw fw::TypeMismatchException(MethodName(receiver, sel) + ": argument " + std::to_string(index + 1) +
                                      " is " + KindName(arguments[index].kind) + ", the method takes \"" +
                                      type.encoding + "\"");
    const Argument& argument = arguments[index];
    if (const std::optional<int64_t> negative = NegativeUnsignedField(argument, type))
      throw fw::OutOfBoundsException(MethodName(receiver, sel) + ": argument " + std::to_string(index + 1) + " holds " +
                                     std::to_string(*negative) + ", which the native \"" + type.encoding +
                                     "\" cannot");
    if (argument.kind != Kind::Signed && argument.kind != Kind::Unsigned && argument.kind != Kind::Floating)
      continue;
    // A value the native parameter cannot hold must not quietly become another one.
    Number value = LoadNumber(argument.kind, argument.size, argument.data);
    if (!NativeFits(value, type))
      throw fw::OutOfBoundsException(MethodName(receiver, sel) + ": argument " + std::to_string(index + 1) + " (" +
                                     NumberText(value) + ") does not fit the native \"" + type.encoding +
                                     "\"");
  }
  if (!ResultFits(result, signature.result) ||
      (result.kind != Kind::Void && signature.result.kind == NativeType::Kind::Void))
    throw fw::TypeMismatchException(MethodName(receiver, sel) + " returns \"" + signature.result.encoding +
                                    "\", not " + KindName(result.kind));
  return types;
}

bool IsInitialiserOfAnInstance(id receiver, const char* selector) {
  return std::string_view(selector).starts_with("init") && !class_isMetaClass(ObjectClass(receiver));
}

} // namespace

// A refused initialiser fails as a failing one does: it releases the freshly
// allocated receiver, which its caller can no longer reach.
void ReleaseRefusedReceiver(id receiver, const char* selector) noexcept {
  if (receiver && IsInitialiserOfAnInstance(receiver, selector)) ReleaseQuietly(receiver);
}

void SendMessage(id receiver, const char* selector, const Argument* arguments, size_t count,
                 const ResultSlot& result, bool variadic) {
  PrepareForSends();
  const PlannedSend planned = PlanSend(receiver, selector);
  SEL sel = planned.selector;
  if (planned.plan == nullptr) {
    SendUnrecognised(receiver, sel, planned.imp);
    return; // a forwarding object swallowed it: the zero result stays
  }
  const SendPlan& plan = *planned.plan;
  const Signature& signature = *plan.signature;
  const size_t fixed = signature.arguments.size();
  CallFrame frame;
  ArgumentTypes types(signature, nullptr);
  const Argument* sent = nullptr;
  try {
    types = FittingTypes(receiver, sel, signature, arguments, count, result, variadic, frame);
    sent = frame.AsSent(arguments, count, types);
    if (!plan.rules.empty()) RefuseArgumentsAgainstRules(receiver, sel, plan.rules, sent, count);
    if (plan.guard.Looks(count, fixed)) RefuseEndlessSend(plan.guard, receiver, sent, count, fixed);
  } catch (const fw::RuntimeException&) {
    ReleaseRefusedReceiver(receiver, selector);
    throw;
  }

  const std::optional<StraightPlaces> places = PlaceStraight(signature, types, count, frame);
  ffi_cif variadicCif;
  if (!places && count > fixed) {
    ffi_type** variadicTypes = frame.Allocate<ffi_type*>(count + 2);
    std::copy(signature.ffiArguments.begin(), signature.ffiArguments.end(), variadicTypes);
    for (size_t index = fixed; index < count; ++index) variadicTypes[index + 2] = types[index].ffi;
    if (ffi_prep_cif_var(&variadicCif, FFI_DEFAULT_ABI, unsigned(fixed + 2), unsigned(count + 2),
                         signature.result.ffi, variadicTypes) != FFI_OK)
      throw fw::TypeMismatchException(MethodName(receiver, sel) + ": these variadic arguments cannot be passed");
  }

  if (plan.stub) return; // like a missing selector: the zero result stays

  NativeCall call{signature.result, planned.imp, frame.NewAnswer(signature.result.Size())};
  StraightFrame straight;
  if (places) {
    std::memcpy(&straight.words[0], &receiver, sizeof(receiver));
    std::memcpy(&straight.words[1], &sel, sizeof(sel));
    for (size_t index = 0; index < count; ++index) {
      uint64_t& word = straight.words[places->words[index]];
      word = 0;
      frame.Put(sent[index], types[index], &word);
      WidenInWord(types[index], word);
    }
    call.straight = &straight;
    call.stack = places->stack;
  } else {
    void** values = frame.Allocate<void*>(count + 2);
    values[0] = &receiver;
    values[1] = &sel;
    for (size_t index = 0; index < count; ++index)
      values[index + 2] = frame.Put(sent[index], types[index], frame.NewSlot(types[index].Size()));
    call.cif = count > fixed ? &variadicCif : const_cast<ffi_cif*>(&signature.cif);
    call.values = values;
  }
  RunGuarded(Invoke, &call);
  StoreResult(result, signature.result, call.result);
  frame.KeepAnswered(result, signature.result, call.result);
}

} // namespace detail

namespace {

// Our CoreFoundation layer runs it before each message it sends, from
// frames nothing may unwind through.
void PrepareForNativeMessages() noexcept {
  try {
    detail::PrepareForSends();
  } catch (...) {
    ReportUnhandledException(std::current_exception());
  }
}

} // namespace

PreparationHeldBack::PreparationHeldBack() : mHeld(std::exchange(detail::tPreparing, true)) {}

PreparationHeldBack::~PreparationHeldBack() { detail::tPreparing = mHeld; }

void RunBeforeFirstSend(void (*prepare)()) {
  detail::gPreparation.store(prepare);
  detail::gPrepared.store(false, std::memory_order_release);
  LWCFRunBeforeMessages(&PrepareForNativeMessages);
}

void ReleaseQuietly(id object) noexcept {
  if (object == nullptr) return;
  // Straight to the method: a release takes nothing the send layer looks at,
  // and every string the layer makes of a C++ text ends here.
  static const SEL release = sel_registerName("release");
  try {
    detail::PrepareForSends();
    CallNative([&] { CallMethod<void>(object, release); });
  } catch (...) {
    ReportUnhandledException(std::current_exception());
  }
}

std::string MethodTypeEncoding(id receiver, const char* selector) {
  detail::PrepareForSends();
  Method method = receiver ? class_getInstanceMethod(ObjectClass(receiver), sel_registerName(selector)) : nullptr;
  return method ? method_getTypeEncoding(method) : "";
}

} // namespace Cocoa
