#pragma once
// The Objective-C runtime as C++ sees it. gcc's own headers define `nil` and
// `Nil` as macros, which would collide with ordinary C++ names, so the few
// types and functions the bridge needs are declared here; the declarations
// match libobjc's, so a file that also includes <objc/runtime.h> still compiles.
#include <cstddef>

extern "C" {

typedef struct objc_object* id;
typedef const struct objc_selector* SEL;
typedef struct objc_class* Class;
typedef id (*IMP)(id, SEL, ...);
typedef struct objc_method* Method;
typedef struct objc_ivar* Ivar;

SEL sel_registerName(const char* name);
const char* sel_getName(SEL selector);
IMP objc_msg_lookup(id receiver, SEL selector);

Class objc_getClass(const char* name);
int objc_getClassList(Class* classes, int count);
const char* class_getName(Class cls);
Class class_getSuperclass(Class cls);
unsigned char class_isMetaClass(Class cls);
unsigned char class_respondsToSelector(Class cls, SEL selector);
Method class_getInstanceMethod(Class cls, SEL selector);
IMP class_getMethodImplementation(Class cls, SEL selector);
const char* method_getTypeEncoding(Method method);
const char* objc_skip_typespec(const char* type);
IMP method_getImplementation(Method method);
Ivar class_getInstanceVariable(Class cls, const char* name);
ptrdiff_t ivar_getOffset(Ivar variable);
const char* ivar_getTypeEncoding(Ivar variable);

Class objc_allocateClassPair(Class superclass, const char* name, size_t extraBytes);
void objc_registerClassPair(Class cls);
unsigned char class_addMethod(Class cls, SEL selector, IMP implementation, const char* types);
IMP class_replaceMethod(Class cls, SEL selector, IMP implementation, const char* types);
Class object_setClass(id object, Class cls);
id objc_getProtocol(const char* name);
unsigned char class_addProtocol(Class cls, id protocol);
unsigned char class_conformsToProtocol(Class cls, id protocol);

} // extern "C"

namespace Cocoa {

// The class of an object (the metaclass for a class object); nil for nil.
// libobjc only has this as an inline function in its header: the first word
// of every object is its class.
inline Class ObjectClass(id object) {
  return object ? *reinterpret_cast<Class*>(object) : nullptr;
}

inline id AsId(Class cls) { return reinterpret_cast<id>(cls); }

// The receiver's method for the selector, called straight: no nil check, no
// look at the arguments, no native try (the caller runs it inside one where
// the method may raise). For the bridge's own calls whose types it knows.
template <class R, class... A> R CallMethod(id receiver, SEL selector, A... args) {
  return reinterpret_cast<R (*)(id, SEL, A...)>(reinterpret_cast<void (*)()>(objc_msg_lookup(receiver, selector)))(
      receiver, selector, args...);
}

} // namespace Cocoa
