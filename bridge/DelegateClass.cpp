/*
 * Builds Objective-C classes at run time from a name, a superclass and a list of methods, and
 * detaches a delegate from the object that calls it. A class is allocated and registered before
 * its protocols and methods are added, and a refusal at any step raises an exception instead of
 * returning a half-filled class.
 */
#include "bridge/DelegateClass.h"

#include "bridge/ClassLookup.h"
#include "bridge/Exceptions.h"
#include "framework/Exceptions.h"

namespace Cocoa {

Class MakeDelegateClass(std::string_view name, std::string_view superclassName,
                        const std::vector<MethodDescription>& methods, const std::vector<std::string>& protocols) {
  std::string className(name);
  Class superclass = NSClassFromString(superclassName);
  if (!superclass)
    throw fw::InvalidArgumentException("Cannot create ObjC class " + className + ": no superclass " +
                                       std::string(superclassName));
  Class cls = IsClassName(className) ? objc_allocateClassPair(superclass, className.c_str(), 0) : nullptr;
  if (!cls) throw quenblatException("Could not create new class " + className);
  objc_registerClassPair(cls);
  for (const std::string& protocol : protocols) {
    if (!IsRuntimeName(protocol) || !class_addProtocol(cls, objc_getProtocol(protocol.c_str())))
      throw quenblatException("Could not add protocol " + protocol + " to class " + className);
  }
  for (const MethodDescription& method : methods) {
    SEL selector = SelectorNamed(method.selector);
    // A selector listed twice is refused here, while one the superclass also implements is
    // accepted and overrides it.
    if (!selector || !class_addMethod(cls, selector, method.implementation, method.encoding.c_str()))
      throw quenblatException("Could not add delegate method(s) to new class " + className);
  }
  return cls;
}

void DetachDelegate(id object, id delegate) noexcept {
  if (!object || !delegate) return;
  try {
    // Comparing first leaves in place a delegate that someone else installed later.
    if (Send<id>(object, "delegate") == delegate) Send<void>(object, "setDelegate:", static_cast<id>(nullptr));
  } catch (...) {
    // Nothing to detach from an object that cannot answer.
  }
}

} // namespace Cocoa
