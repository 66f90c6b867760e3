#include "bridge/Messaging.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bridge/AutoreleasePool.h"
#include "bridge/ConversionGuard.h"
#include "bridge/DeclaredArguments.h"
#include "bridge/KnownStubs.h"
#include "bridge/MethodSignature.h"
#include "bridge/NSObject.h"
#include "bridge/NativeException.h"
#include "bridge/NativeString.h"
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

struct ClassSelector {
  Class cls;
  SEL selector;
  bool operator==(const ClassSelector&) const = default;
};
struct ClassSelectorHash {
  size_t operator()(const ClassSelector& key) const {
    return std::hash<const void*>()(key.cls) * 31 + std::hash<const void*>()(key.selector);
  }
};

// Never destroyed: wrappers held in statics release their objects during exit,
// after function-local statics such as this one would already be gone.
std::unordered_map<ClassSelector, std::unique_ptr<Signature>, ClassSelectorHash>& SignatureCache() {
  static auto* cache = new std::unordered_map<ClassSelector, std::unique_ptr<Signature>, ClassSelectorHash>;
  return *cache;
}

std::string MethodName(id receiver, SEL selector) {
  Class cls = ObjectClass(receiver);
  return std::string(class_isMetaClass(cls) ? "+[" : "-[") + class_getName(cls) + " " +
         sel_getName(selector) + "]";
}

// The encoding a forwarding object (a proxy) gives for a selector it has no
// method for; "" when it does not know the selector either.
std::string ForwardedEncoding(id receiver, SEL selector) {
  if (std::strcmp(sel_getName(selector), "methodSignatureForSelector:") == 0) return {};
  id methodSignature = Send<id>(receiver, "methodSignatureForSelector:", selector);
  if (!methodSignature) return {};
  std::string encoding = Send<const char*>(methodSignature, "methodReturnType");
  auto count = Send<unsigned long>(methodSignature, "numberOfArguments");
  for (unsigned long index = 0; index < count; ++index)
    encoding += Send<const char*>(methodSignature, "getArgumentTypeAtIndex:", index);
  return encoding;
}

// The real signature; nullptr when nothing answers the selector.
const Signature* SignatureFor(id receiver, SEL selector, std::unique_ptr<Signature>& uncached) {
  ClassSelector key{ObjectClass(receiver), selector};
  auto& cache = SignatureCache();
  if (auto found = cache.find(key); found != cache.end()) return found->second.get();
  if (Method method = class_getInstanceMethod(key.cls, selector))
    return (cache[key] = ParseSignature(method_getTypeEncoding(method))).get();
  std::string encoding = ForwardedEncoding(receiver, selector);
  if (encoding.empty()) return nullptr;
  uncached = ParseSignature(encoding);
  return uncached.get();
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
NativeType VariadicType(const Argument& argument) {
  NativeType type;
  switch (argument.kind) {
  case Kind::Signed: type = {NativeType::Kind::Signed, &ffi_type_sint64, "q"}; break;
  case Kind::Unsigned: type = {NativeType::Kind::Unsigned, &ffi_type_uint64, "Q"}; break;
  case Kind::Floating: type = {NativeType::Kind::Double, &ffi_type_double, "d"}; break;
  case Kind::Pointer: type = {NativeType::Kind::Pointer, &ffi_type_pointer, "^v"}; break;
  case Kind::Object:
  case Kind::Text: type = {NativeType::Kind::Object, &ffi_type_pointer, "@"}; break;
  case Kind::Struct:
  case Kind::Void: type = {NativeType::Kind::Void, &ffi_type_void, "(no variadic structure)"}; break;
  }
  return type;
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
  const size_t equals = type.encoding.find('=');
  if (argument.kind != Kind::Struct || equals == std::string::npos || type.encoding.back() != '}') return {};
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

void StoreNative(const Number& n, const NativeType& type, void* out) {
  using K = NativeType::Kind;
  Kind kind = type.kind == K::Signed ? Kind::Signed : type.kind == K::Unsigned ? Kind::Unsigned : Kind::Floating;
  StoreNumber(n, kind, type.Size(), out);
}

// Native values for one call, and the temporaries that must live through it.
class CallFrame {
public:
  // The arguments as the method receives them: a text handed for an object
  // is the string made of it (nil for a null C string), so that the looks
  // before the send read what the kit will read, by one road.
  const Argument* AsSent(const Argument* arguments, size_t count, const std::vector<NativeType>& types) {
    const auto madeString = [&](size_t index) {
      return arguments[index].kind == Kind::Text && types[index].kind == NativeType::Kind::Object;
    };
    size_t first = 0;
    while (first < count && !madeString(first)) ++first;
    if (first == count) return arguments;
    mSent.assign(arguments, arguments + count);
    for (size_t index = first; index < count; ++index) {
      if (!madeString(index)) continue;
      Argument& argument = mSent[index];
      const id string = argument.text.data() == nullptr
                            ? nullptr
                            : mStrings.emplace_back(std::make_unique<NativeString>(argument.text))->Get();
      argument = {Kind::Object, sizeof(id)};
      argument.object = string;
    }
    return mSent.data();
  }

  void* Put(const Argument& argument, const NativeType& type) {
    void* slot = NewSlot(type.Size());
    switch (argument.kind) {
    case Kind::Signed:
    case Kind::Unsigned:
    case Kind::Floating: StoreNative(LoadNumber(argument.kind, argument.size, argument.data), type, slot); break;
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
        pointer = mTexts.emplace_back(argument.text).c_str();
      }
      std::memcpy(slot, &pointer, sizeof(void*));
      break;
    }
    case Kind::Void: break;
    }
    return slot;
  }

  void* NewSlot(uint32_t size) {
    return mSlots.emplace_back((std::max<uint32_t>(size, 8) + 7) / 8, 0).data();
  }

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
  std::vector<Argument> mSent;
  std::deque<std::vector<uint64_t>> mSlots;
  std::vector<std::unique_ptr<NativeString>> mStrings;
  std::deque<std::string> mTexts;
};

struct NativeCall {
  ffi_cif* cif;
  IMP imp;
  void* result;
  void** values;
};

void Invoke(void* context) {
  auto* call = static_cast<NativeCall*>(context);
  ffi_call(call->cif, FFI_FN(call->imp), call->result, call->values);
}

void CallGuarded(NativeCall& call) {
  CallNative([&call] { Invoke(&call); });
}

// The method's implementation. The lookup runs +initialize, and for a
// selector nobody implements GNUstep's forwarding hook may raise right here.
IMP Lookup(id receiver, SEL selector) {
  PrepareForSends();
  IMP imp = nullptr;
  CallNative([&] { imp = objc_msg_lookup(receiver, selector); });
  return imp;
}

// Nothing implements the selector: let the runtime raise its own error.
void SendUnrecognised(id receiver, SEL selector, IMP imp) {
  static ffi_cif cif;
  static ffi_type* types[] = {&ffi_type_pointer, &ffi_type_pointer};
  static bool prepared = ffi_prep_cif(&cif, FFI_DEFAULT_ABI, 2, &ffi_type_void, types) == FFI_OK;
  if (!prepared) return;
  void* values[] = {&receiver, &selector};
  NativeCall call{&cif, imp, nullptr, values};
  CallGuarded(call);
}

void StoreResult(const ResultSlot& slot, const NativeType& type, const void* value) {
  switch (slot.kind) {
  case Kind::Void:
  case Kind::Object: break;
  case Kind::Signed:
  case Kind::Unsigned:
  case Kind::Floating: StoreNumber(LoadNative(type, value), slot.kind, slot.size, slot.data); break;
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

// The native types of the arguments (the declared ones, then the variadic
// ones'); raises when an argument or the result cannot pass as its native type
// or a number does not fit it.
std::vector<NativeType> FittingTypes(id receiver, SEL sel, const Signature& signature, const Argument* arguments,
                                     size_t count, const ResultSlot& result, bool variadic) {
  const size_t fixed = signature.arguments.size();
  if (count < fixed || (count > fixed && !variadic))
    throw fw::TypeMismatchException(MethodName(receiver, sel) + " takes " + std::to_string(fixed) +
                                    " arguments, not " + std::to_string(count));
  std::vector<NativeType> types(signature.arguments);
  for (size_t index = fixed; index < count; ++index) types.push_back(VariadicType(arguments[index]));
  for (size_t index = 0; index < count; ++index) {
    if (!ArgumentFits(arguments[index], types[index]))
      throw fw::TypeMismatchException(MethodName(receiver, sel) + ": argument " + std::to_string(index + 1) +
                                      " is " + KindName(arguments[index].kind) + ", the method takes \"" +
                                      types[index].encoding + "\"");
    const Argument& argument = arguments[index];
    if (const std::optional<int64_t> negative = NegativeUnsignedField(argument, types[index]))
      throw fw::OutOfBoundsException(MethodName(receiver, sel) + ": argument " + std::to_string(index + 1) + " holds " +
                                     std::to_string(*negative) + ", which the native \"" + types[index].encoding +
                                     "\" cannot");
    if (argument.kind != Kind::Signed && argument.kind != Kind::Unsigned && argument.kind != Kind::Floating)
      continue;
    // A value the native parameter cannot hold must not quietly become another one.
    Number value = LoadNumber(argument.kind, argument.size, argument.data);
    if (!NativeFits(value, types[index]))
      throw fw::OutOfBoundsException(MethodName(receiver, sel) + ": argument " + std::to_string(index + 1) + " (" +
                                     NumberText(value) + ") does not fit the native \"" + types[index].encoding +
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
  SEL sel = sel_registerName(selector);
  IMP imp = Lookup(receiver, sel);
  std::unique_ptr<Signature> uncached;
  const Signature* signature = SignatureFor(receiver, sel, uncached);
  if (!signature) {
    SendUnrecognised(receiver, sel, imp);
    return; // a forwarding object swallowed it: the zero result stays
  }
  const size_t fixed = signature->arguments.size();
  std::vector<NativeType> types;
  CallFrame frame;
  const Argument* sent = nullptr;
  try {
    types = FittingTypes(receiver, sel, *signature, arguments, count, result, variadic);
    sent = frame.AsSent(arguments, count, types);
    RefuseMistypedArguments(receiver, sel, signature->declared, sent, count);
    RefuseEndlessSend(receiver, sel, sent, count, fixed);
  } catch (const fw::RuntimeException&) {
    ReleaseRefusedReceiver(receiver, selector);
    throw;
  }

  ffi_cif* cif = const_cast<ffi_cif*>(&signature->cif);
  ffi_cif variadicCif;
  std::vector<ffi_type*> variadicTypes;
  if (count > fixed) {
    variadicTypes = signature->ffiArguments;
    for (size_t index = fixed; index < count; ++index) variadicTypes.push_back(types[index].ffi);
    if (ffi_prep_cif_var(&variadicCif, FFI_DEFAULT_ABI, unsigned(fixed + 2), unsigned(count + 2),
                         signature->result.ffi, variadicTypes.data()) != FFI_OK)
      throw fw::TypeMismatchException(MethodName(receiver, sel) + ": these variadic arguments cannot be passed");
    cif = &variadicCif;
  }

  if (IsKnownStub(imp)) return; // like a missing selector: the zero result stays

  std::vector<void*> values{&receiver, &sel};
  for (size_t index = 0; index < count; ++index) values.push_back(frame.Put(sent[index], types[index]));
  void* answer = frame.NewSlot(signature->result.Size());
  NativeCall call{cif, imp, answer, values.data()};
  CallGuarded(call);
  StoreResult(result, signature->result, answer);
  frame.KeepAnswered(result, signature->result, answer);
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
