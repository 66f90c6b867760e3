/*
 * Carries native notifications to a C++ handler. Register adds the owned native object to the
 * centre, which later sends it the dispatch selector; the entry point calls Deliver, which goes
 * through the virtual HandleNotification to the handler. The native class behind that object is
 * made once and shared by all observers. On destruction the registrations go first and the
 * centre's reference after them, because unregistering still sends to the centre.
 */
#include "bridge/services/NotificationObserver.h"

#include "bridge/ClassLookup.h"
#include "bridge/Exceptions.h"
#include "corefoundation/Frameworks.h"

namespace Cocoa {

namespace {

id DefaultCenter() {
  return Send<id>(NSClassFromString("NSNotificationCenter"), "defaultCenter");
}

} // namespace

NotificationObserver::NotificationObserver() : NotificationObserver(DefaultCenter()) {}

NotificationObserver::NotificationObserver(id center)
    : mObserver(ClassRef(), this), mNotificationCenter(Send<id>(center, "retain")) {}

// Once the delegated constructor has finished, the object counts as constructed, so an exception
// from Register still runs the destructor and gives the centre back. Register is virtual, but
// called from here it runs this class's version, not a subclass's.
NotificationObserver::NotificationObserver(std::string_view name, id sender) : NotificationObserver() {
  Register(name, sender);
}

NotificationObserver::~NotificationObserver() {
  // An exception leaving a destructor ends the process. Catching it here also lets the release
  // below run.
  try {
    Unregister();
  } catch (...) {
    ReportUnhandledException(std::current_exception());
  }
  ReleaseQuietly(mNotificationCenter);
  mNotificationCenter = nullptr;
}

void NotificationObserver::Register(std::string_view name, id sender) {
  if (!mObserver.Get()) return; // no observer object: the centre would crash on it
  std::string resolved(name);
  if (!resolved.empty()) {
    // An empty answer means the name is no exported constant and stays as given. With GNUstep
    // "NSMachErrorDomain" becomes "NSMACHErrorDomain", while "close", a function, stays "close".
    if (std::string value = StringConstant(resolved); !value.empty()) resolved = std::move(value);
  }
  // An empty name goes out as nil, which the centre matches with every name. The temporary
  // NativeString lives until the whole call has ended.
  Send<void>(mNotificationCenter, "addObserver:selector:name:object:", mObserver.Get(),
             sel_registerName("quenblatDispatchNotification:"),
             resolved.empty() ? nullptr : NativeString(resolved).Get(), sender);
}

void NotificationObserver::Unregister() {
  if (mObserver.Get()) Send<void>(mNotificationCenter, "removeObserver:", mObserver.Get());
}

void NotificationObserver::HandleNotification(const fw::Ref<NSNotification>& notification) {
  if (mHandler) mHandler(notification);
}

// The run-time class is bound to this member; the virtual call inside is what lets a subclass's
// override receive the notification.
void NotificationObserver::Deliver(const fw::Ref<NSNotification>& notification) {
  HandleNotification(notification);
}

Class NotificationObserver::ClassRef() {
  static ClassOnce cls;
  return cls.Get([] { return MakeClass("quenblatNotificationObserver", "NSObject"); });
}

// Only under a name the bridge's lookup finds the class by, as every run-time
// class of the bridge.
Class NotificationObserver::MakeClass(std::string_view name, std::string_view superclassName) {
  Class superclass = NSClassFromString(superclassName);
  // objc_allocateClassPair answers null for a name already taken, so that case ends in the same
  // exception as a name the lookup would not accept.
  Class cls = IsClassName(name) ? objc_allocateClassPair(superclass, std::string(name).c_str(), 0) : nullptr;
  if (!cls)
    throw quenblatException("Unable to create ObjC subclass " + std::string(name) + " from " +
                            std::string(superclassName));
  objc_registerClassPair(cls);
  MethodDescription method = EntryPoint<&NotificationObserver::Deliver>::Method("quenblatDispatchNotification:");
  if (!class_addMethod(cls, sel_registerName(method.selector.c_str()), method.implementation,
                       method.encoding.c_str()))
    return nullptr;
  return cls;
}

} // namespace Cocoa
