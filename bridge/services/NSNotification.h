#pragma once
// Cocoa::NSNotification: a native notification (name, sender, user
// information) and its conversion to framework values;
// Cocoa::NSNotificationCenter: posting notifications and removing observers.
#include <string>

#include "bridge/NSObject.h"
#include "framework/Dictionary.h"
#include "framework/Ref.h"

namespace CoreFoundation {
class CFDictionary;
}

namespace Cocoa {

class NSDictionary;

class NSNotification : public NSObject {
public:
  using NSObject::NSObject;

  static Class ClassRef();
  // Without user information the two-argument factory is used. Nil when
  // the native class answers nil.
  static fw::Ref<NSNotification> Create(const std::string& name, const fw::Ref<NSObject>& sender,
                                        const fw::Ref<NSDictionary>& userInfo);

  std::string Name() const { return Send<std::string>("name"); }
  // The sender as a plain NSObject wrapper; Nil when posted without one.
  fw::Ref<NSObject> AssociatedObject() const;
  // The sender, not retained; nil when posted without one.
  id AssociatedObject2() const { return Send<id>("object"); }
  // Nil when there is none.
  fw::Ref<NSDictionary> UserInfo() const;
  // The same dictionary as a borrowed CoreFoundation dictionary.
  fw::Ref<CoreFoundation::CFDictionary> UserInfo2() const;

  // "Name", "AssociatedObject" (Nil without a sender) and, when there is
  // user information, "UserInfo" as a case-sensitive dictionary.
  fw::Ref<fw::Dictionary> ToDictionary() const;
  fw::Variant VariantValue() override { return ToDictionary(); }
};

class NSNotificationCenter : public NSObject {
public:
  using NSObject::NSObject;

  static Class ClassRef();
  // The default centre's one wrapper, made on the first call.
  static const fw::Ref<NSNotificationCenter>& DefaultCenter();

  // Does nothing: observers register through NotificationObserver.
  virtual void AddObserver();
  // A Nil notification or one without an object posts nothing.
  // Overloads: a subclass overriding one adds `using NSNotificationCenter::PostNotification;` to keep the others.
  virtual void PostNotification(const fw::Ref<NSNotification>& notification);
  // Nil or empty wrappers are passed as nil.
  virtual void PostNotification(const std::string& name, const fw::Ref<NSObject>& sender);
  virtual void PostNotification(const std::string& name, const fw::Ref<NSObject>& sender,
                                const fw::Ref<NSDictionary>& userInfo);
  // A Nil or empty observer removes nothing.
  // Overloads: a subclass overriding one adds `using NSNotificationCenter::RemoveObserver;` to keep the others.
  virtual void RemoveObserver(const fw::Ref<NSObject>& observer);
  virtual void RemoveObserver(const fw::Ref<NSObject>& observer, const std::string& name,
                              const fw::Ref<NSObject>& sender);
};

} // namespace Cocoa
