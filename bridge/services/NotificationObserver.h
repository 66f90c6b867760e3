#pragma once
// Receives Foundation notifications as an event. Owns one instance of the
// run-time class "quenblatNotificationObserver" registered with a
// notification centre (the default one or one given, e.g. the workspace's).
#include <functional>
#include <string>
#include <string_view>

#include "bridge/DelegateClass.h"
#include "bridge/services/NSNotification.h"

namespace Cocoa {

class NotificationObserver {
public:
  using Handler = std::function<void(const fw::Ref<NSNotification>&)>;

  // Observes the default centre.
  NotificationObserver();
  // Observes `center` (retained).
  explicit NotificationObserver(id center);
  // Observes the default centre and registers at once.
  NotificationObserver(std::string_view name, id sender);
  NotificationObserver(const NotificationObserver&) = delete;
  NotificationObserver& operator=(const NotificationObserver&) = delete;
  // Unregisters and gives the native objects back; never throws.
  virtual ~NotificationObserver();

  // Adds a registration: `name` empty for every notification, `sender` nil
  // for any sender. A name that is the symbol of an exported constant stands
  // for the constant's value. Every registration ends in HandleNotification.
  virtual void Register(std::string_view name, id sender);
  // Removes every registration of this observer.
  virtual void Unregister();

  // The event's handler attached at run time.
  void SetHandler(Handler handler) { mHandler = std::move(handler); }

protected:
  // Raises the event; subclasses may handle it themselves instead.
  virtual void HandleNotification(const fw::Ref<NSNotification>& notification);

private:
  static Class ClassRef();
  static Class MakeClass(std::string_view name, std::string_view superclassName);
  void Deliver(const fw::Ref<NSNotification>& notification);

  // Made first: when its class cannot be made, nothing is retained yet.
  DelegateObject<NotificationObserver> mObserver;
  id mNotificationCenter;
  Handler mHandler;
};

} // namespace Cocoa
