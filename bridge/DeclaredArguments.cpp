#include "bridge/DeclaredArguments.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <unordered_map>

#include "bridge/ClassLookup.h"
#include "framework/Exceptions.h"

namespace Cocoa::detail {

namespace {

// A declaration of a selector in the kit's headers: the class (or its
// category) or protocol declaring it, whether it is a class method, and its
// arguments typed as texts and as data.
struct Declaration {
  const char* selector;
  const char* declarer;
  bool inProtocol;
  bool classMethod;
  DeclaredBits declared;
};

constexpr Declaration kDeclarations[] = {
#include "KitDeclaredParameters.inc"
};

DeclaredBits& operator|=(DeclaredBits& bits, const DeclaredBits& more) {
  for (size_t kind = 0; kind < kDeclaredClasses; ++kind) bits[kind] |= more[kind];
  return bits;
}

// A selector's declarations (the rows of a selector are one run).
struct DeclarationsOfSelector {
  std::span<const Declaration> declarations;
};

// The declarations of the selector; nullptr where none types a text or data.
// The table is built once and read by every thread.
const DeclarationsOfSelector* DeclarationsOf(SEL selector) {
  static const auto* const bySelector = [] {
    auto* table = new std::unordered_map<SEL, DeclarationsOfSelector>;
    for (size_t first = 0, end = 0; first < std::size(kDeclarations); first = end) {
      DeclarationsOfSelector& ofSelector = (*table)[sel_registerName(kDeclarations[first].selector)];
      end = first + 1;
      while (end < std::size(kDeclarations) &&
             std::strcmp(kDeclarations[end].selector, kDeclarations[first].selector) == 0)
        ++end;
      ofSelector.declarations = std::span(kDeclarations + first, end - first);
    }
    return table;
  }();
  const auto found = bySelector->find(selector);
  return found == bySelector->end() ? nullptr : &found->second;
}

bool DeclaredBy(Class cls, const Declaration& declaration) {
  return std::string_view(class_getName(cls)) == declaration.declarer;
}

// Whether the class, or a superclass, adopts the protocol.
bool Adopts(Class cls, const char* protocolName) {
  const id protocol = objc_getProtocol(protocolName);
  if (protocol == nullptr) return false;
  for (; cls != nullptr; cls = class_getSuperclass(cls))
    if (class_conformsToProtocol(cls, protocol)) return true;
  return false;
}

// The arguments typed as texts and as data for the class: by the nearest
// class on its chain that declares the selector, else by the protocols it
// adopts that do.
DeclaredBits DeclaredFor(Class cls, bool classMethod, const DeclarationsOfSelector& ofSelector) {
  for (Class level = cls; level != nullptr; level = class_getSuperclass(level)) {
    bool declared = false;
    DeclaredBits bits{};
    for (const Declaration& declaration : ofSelector.declarations)
      if (!declaration.inProtocol && declaration.classMethod == classMethod && DeclaredBy(level, declaration)) {
        declared = true;
        bits |= declaration.declared;
      }
    if (declared) return bits;
  }
  DeclaredBits bits{};
  for (const Declaration& declaration : ofSelector.declarations)
    if (declaration.inProtocol && declaration.classMethod == classMethod && Adopts(cls, declaration.declarer))
      bits |= declaration.declared;
  return bits;
}

// The class an argument declared as the kind must be of, and the kind's name
// in a refusal.
Class ClassOf(Declared kind) {
  return kind == Declared::Text ? CachedClass<"NSString">() : CachedClass<"NSData">();
}
const char* NameOf(Declared kind) { return kind == Declared::Text ? "a text" : "data"; }

bool IsOf(id object, Declared kind) {
  const Class wanted = ClassOf(kind);
  for (Class cls = ObjectClass(object); cls != nullptr; cls = class_getSuperclass(cls))
    if (cls == wanted) return true;
  return false;
}

// The class whose declarations speak for the receiver: its own, or for a
// class (its class methods) that class.
Class DeclaringClass(id receiver, bool& classMethod) {
  const Class cls = ObjectClass(receiver);
  classMethod = class_isMetaClass(cls);
  return classMethod ? reinterpret_cast<Class>(receiver) : cls;
}

ArgumentRule RuleOf(Declared kind) { return kind == Declared::Text ? ArgumentRule::Text : ArgumentRule::Data; }

} // namespace

std::optional<Declared> DeclaredClassOf(Class cls, bool classMethod, SEL selector, size_t argument) {
  if (argument >= 32) return std::nullopt;
  DeclaredBits bits{};
  if (const DeclarationsOfSelector* found = DeclarationsOf(selector)) bits = DeclaredFor(cls, classMethod, *found);
  if (const Method method = class_getInstanceMethod(classMethod ? ObjectClass(AsId(cls)) : cls, selector))
    bits |= ParseSignature(method_getTypeEncoding(method))->declared;
  for (size_t kind = 0; kind < kDeclaredClasses; ++kind)
    if ((bits[kind] & (uint32_t{1} << argument)) != 0) return Declared(kind);
  return std::nullopt;
}

std::vector<ArgumentRule> ArgumentRules(id receiver, SEL selector, const DeclaredBits& encoded, size_t count) {
  bool classMethod = false;
  const Class cls = DeclaringClass(receiver, classMethod);
  DeclaredBits declared = encoded;
  if (const DeclarationsOfSelector* found = DeclarationsOf(selector))
    declared |= DeclaredFor(cls, classMethod, *found);
  std::vector<ArgumentRule> rules;
  for (size_t index = 0; index < count && index < 32; ++index)
    for (size_t kind = 0; kind < kDeclaredClasses; ++kind)
      if ((declared[kind] & (uint32_t{1} << index)) != 0) {
        rules.resize(count, ArgumentRule::Any);
        rules[index] = RuleOf(Declared(kind));
        break;
      }
  return rules;
}

void RefuseArgumentsAgainstRules(id receiver, SEL selector, std::span<const ArgumentRule> rules,
                                 const Argument* arguments, size_t count) {
  for (size_t index = 0; index < rules.size() && index < count; ++index) {
    if (rules[index] == ArgumentRule::Any) continue;
    const Declared kind = rules[index] == ArgumentRule::Text ? Declared::Text : Declared::Data;
    const id object = ObjectOf(arguments[index]);
    if (object == nullptr || IsOf(object, kind)) continue;
    bool classMethod = false;
    const Class cls = DeclaringClass(receiver, classMethod);
    throw fw::InvalidArgumentException(std::string(classMethod ? "+[" : "-[") + class_getName(cls) + " " +
                                       sel_getName(selector) + "] takes " + NameOf(kind) + " as argument " +
                                       std::to_string(index + 1) + ", not an object of the class " +
                                       class_getName(ObjectClass(object)));
  }
}

} // namespace Cocoa::detail
