#include "bridge/TextArguments.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <unordered_map>

#include "bridge/ClassLookup.h"
#include "bridge/MethodSignature.h"
#include "framework/Exceptions.h"

namespace Cocoa::detail {

namespace {

// A declaration of a selector in the kit's headers: the class (or its
// category) or protocol declaring it, whether it is a class method, and its
// arguments typed as texts, one bit each from the first.
struct TextDeclaration {
  const char* selector;
  const char* declarer;
  bool inProtocol;
  bool classMethod;
  uint32_t texts;
};

constexpr TextDeclaration kTextDeclarations[] = {
#include "KitTextParameters.inc"
};

// A selector's declarations (the rows of a selector are one run).
struct DeclarationsOfSelector {
  std::span<const TextDeclaration> declarations;
};

// The declarations of the selector; nullptr where none types a text. The
// table is built once and read by every thread.
const DeclarationsOfSelector* TextDeclarationsOf(SEL selector) {
  static const auto* const bySelector = [] {
    auto* table = new std::unordered_map<SEL, DeclarationsOfSelector>;
    for (size_t first = 0, end = 0; first < std::size(kTextDeclarations); first = end) {
      DeclarationsOfSelector& ofSelector = (*table)[sel_registerName(kTextDeclarations[first].selector)];
      end = first + 1;
      while (end < std::size(kTextDeclarations) &&
             std::strcmp(kTextDeclarations[end].selector, kTextDeclarations[first].selector) == 0)
        ++end;
      ofSelector.declarations = std::span(kTextDeclarations + first, end - first);
    }
    return table;
  }();
  const auto found = bySelector->find(selector);
  return found == bySelector->end() ? nullptr : &found->second;
}

bool DeclaredBy(Class cls, const TextDeclaration& declaration) {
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

// The arguments typed as texts for the class: by the nearest class on its
// chain that declares the selector, else by the protocols it adopts that do.
uint32_t TextsFor(Class cls, bool classMethod, const DeclarationsOfSelector& ofSelector) {
  for (Class level = cls; level != nullptr; level = class_getSuperclass(level)) {
    bool declared = false;
    uint32_t texts = 0;
    for (const TextDeclaration& declaration : ofSelector.declarations)
      if (!declaration.inProtocol && declaration.classMethod == classMethod && DeclaredBy(level, declaration)) {
        declared = true;
        texts |= declaration.texts;
      }
    if (declared) return texts;
  }
  uint32_t texts = 0;
  for (const TextDeclaration& declaration : ofSelector.declarations)
    if (declaration.inProtocol && declaration.classMethod == classMethod && Adopts(cls, declaration.declarer))
      texts |= declaration.texts;
  return texts;
}

bool IsText(id object) {
  const Class text = CachedClass<"NSString">();
  for (Class cls = ObjectClass(object); cls != nullptr; cls = class_getSuperclass(cls))
    if (cls == text) return true;
  return false;
}

// The class whose declarations speak for the receiver: its own, or for a
// class (its class methods) that class.
Class DeclaringClass(id receiver, bool& classMethod) {
  const Class cls = ObjectClass(receiver);
  classMethod = class_isMetaClass(cls);
  return classMethod ? reinterpret_cast<Class>(receiver) : cls;
}

} // namespace

bool TakesText(Class cls, bool classMethod, SEL selector, size_t argument) {
  if (argument >= 32) return false;
  const uint32_t bit = uint32_t{1} << argument;
  if (const DeclarationsOfSelector* found = TextDeclarationsOf(selector);
      found != nullptr && (TextsFor(cls, classMethod, *found) & bit) != 0)
    return true;
  const Method method = class_getInstanceMethod(classMethod ? ObjectClass(AsId(cls)) : cls, selector);
  return method != nullptr && (ParseSignature(method_getTypeEncoding(method))->texts & bit) != 0;
}

std::vector<ArgumentRule> ArgumentRules(id receiver, SEL selector, uint32_t encodedTexts, size_t count) {
  bool classMethod = false;
  const Class cls = DeclaringClass(receiver, classMethod);
  const DeclarationsOfSelector* found = TextDeclarationsOf(selector);
  const uint32_t texts = encodedTexts | (found != nullptr ? TextsFor(cls, classMethod, *found) : 0);
  std::vector<ArgumentRule> rules;
  for (size_t index = 0; index < count && index < 32; ++index)
    if ((texts & (uint32_t{1} << index)) != 0) {
      rules.resize(count, ArgumentRule::Any);
      rules[index] = ArgumentRule::Text;
    }
  return rules;
}

void RefuseArgumentsAgainstRules(id receiver, SEL selector, std::span<const ArgumentRule> rules,
                                 const Argument* arguments, size_t count) {
  for (size_t index = 0; index < rules.size() && index < count; ++index) {
    if (rules[index] != ArgumentRule::Text) continue;
    const id object = ObjectOf(arguments[index]);
    if (object == nullptr || IsText(object)) continue;
    bool classMethod = false;
    const Class cls = DeclaringClass(receiver, classMethod);
    throw fw::InvalidArgumentException(std::string(classMethod ? "+[" : "-[") + class_getName(cls) + " " +
                                       sel_getName(selector) + "] takes a text as argument " +
                                       std::to_string(index + 1) + ", not an object of the class " +
                                       class_getName(ObjectClass(object)));
  }
}

} // namespace Cocoa::detail
