/*
 * Turns calls on the C++ wrappers into messages to the native notification classes and wraps what
 * comes back as borrowed. ToDictionary is built from the public accessors, so converted values
 * follow the same rules for Nil as direct reads. A missing notification or observer ends a call
 * before anything is sent, while a missing sender travels on as nil.
 */
#include "bridge/services/NSNotification.h"

#include "bridge/ClassLookup.h"
#include "corefoundation/CFDictionary.h"
#include "foundation/NSDictionary.h"

namespace Cocoa {

namespace {

// The object to pass for an optional argument: nil for Nil or an empty wrapper.
template <class W> id ObjectOrNil(const fw::Ref<W>& wrapper) { return IsValid(wrapper) ? wrapper->Id() : nullptr; }

} // namespace

Class NSNotification::ClassRef() { return CachedClass<"NSNotification">(); }

fw::Ref<NSNotification> NSNotification::Create(const std::string& name, const fw::Ref<NSObject>& sender,
                                               const fw::Ref<NSDictionary>& userInfo) {
  // IsValid is false for Nil and for a wrapper without an object, so both take the shorter
  // selector and Id() is read only from a wrapper that holds a dictionary.
  id notification = IsValid(userInfo) ? Cocoa::Send<id>(ClassRef(), "notificationWithName:object:userInfo:", name,
                                                        ObjectOrNil(sender), userInfo->Id())
                                      : Cocoa::Send<id>(ClassRef(), "notificationWithName:object:", name,
                                                        ObjectOrNil(sender));
  // By Cocoa's naming rule the caller does not own what a factory method answers, hence the
  // borrowed wrapper.
  return WrapBorrowed<NSNotification>(notification);
}

fw::Ref<NSObject> NSNotification::AssociatedObject() const { return WrapBorrowed<NSObject>(AssociatedObject2()); }

fw::Ref<NSDictionary> NSNotification::UserInfo() const { return WrapBorrowed<NSDictionary>(Send<id>("userInfo")); }

fw::Ref<CoreFoundation::CFDictionary> NSNotification::UserInfo2() const {
  id userInfo = Send<id>("userInfo");
  // Without this test the caller would get a wrapper around a null reference instead of Nil.
  if (!userInfo) return nullptr;
  return fw::New<CoreFoundation::CFDictionary>(CoreFoundation::CFTypeRef{userInfo}, false);
}

fw::Ref<fw::Dictionary> NSNotification::ToDictionary() const {
  auto result = fw::New<fw::Dictionary>();
  result->SetValue("Name", Name());
  // Set even when the sender is Nil, so a bare notification converts to two entries; only
  // "UserInfo" may be missing as a key.
  result->SetValue("AssociatedObject", AssociatedObject());
  if (auto userInfo = UserInfo(); IsValid(userInfo)) result->SetValue("UserInfo", userInfo->VariantValue());
  return result;
}

Class NSNotificationCenter::ClassRef() { return CachedClass<"NSNotificationCenter">(); }

const fw::Ref<NSNotificationCenter>& NSNotificationCenter::DefaultCenter() {
  // A function-local static is initialised once, even with several threads calling, and the
  // returned reference stays good until the statics are destroyed.
  static const fw::Ref<NSNotificationCenter> center =
      WrapBorrowed<NSNotificationCenter>(Cocoa::Send<id>(ClassRef(), "defaultCenter"));
  return center;
}

void NSNotificationCenter::AddObserver() {}

void NSNotificationCenter::PostNotification(const fw::Ref<NSNotification>& notification) {
  if (IsValid(notification)) Send<void>("postNotification:", notification->Id());
}

void NSNotificationCenter::PostNotification(const std::string& name, const fw::Ref<NSObject>& sender) {
  Send<void>("postNotificationName:object:", name, ObjectOrNil(sender));
}

void NSNotificationCenter::PostNotification(const std::string& name, const fw::Ref<NSObject>& sender,
                                            const fw::Ref<NSDictionary>& userInfo) {
  // Unlike Create, this needs no second selector: absent user information is sent as nil.
  Send<void>("postNotificationName:object:userInfo:", name, ObjectOrNil(sender), ObjectOrNil(userInfo));
}

// GNUstep takes a nil observer as "every observer", so an absent one
// removes nothing instead of every registration of the name.
void NSNotificationCenter::RemoveObserver(const fw::Ref<NSObject>& observer) {
  if (IsValid(observer)) Send<void>("removeObserver:", observer->Id());
}

void NSNotificationCenter::RemoveObserver(const fw::Ref<NSObject>& observer, const std::string& name,
                                          const fw::Ref<NSObject>& sender) {
  // Only the observer is guarded. A nil sender is passed on and, as Cocoa defines it, leaves the
  // sender out of the match, so registrations of the name go whatever sender they were made for.
  if (IsValid(observer)) Send<void>("removeObserver:name:object:", observer->Id(), name, ObjectOrNil(sender));
}

} // namespace Cocoa
