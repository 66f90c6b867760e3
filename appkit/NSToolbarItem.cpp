/*
 * Makes native toolbar items and carries their clicks and validation over to C++. The first
 * handler a button item gets brings a target object into being, which is set on the native item
 * together with a selector. From then on the kit's messages to that target arrive in HandleAction,
 * which calls the handler, and in HandleValidateItem, which answers the stored enabled flag. The
 * target has to outlast the native item's pointer to it, so destruction detaches it first.
 */
#include "appkit/NSToolbarItem.h"

#include "appkit/NSImage.h"
#include "appkit/NSToolbar.h"
#include "bridge/Exceptions.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"

namespace CocoaToolbar {

NSToolbarItem::NSToolbarItem(const std::string& identifier)
    : NSObject(Cocoa::Send<id>(Allocate("NSToolbarItem"), "initWithItemIdentifier:", identifier), true) {}

void NSToolbarItem::SetEnabled(bool value) {
  mEnabled = value;
  // Must follow the store: validation can come back through HandleValidateItem, which reads the
  // flag.
  Validate();
}

fw::Ref<Cocoa::NSImage> NSToolbarItem::Image() const { return Cocoa::WrapAlways<Cocoa::NSImage>(Send<id>("image")); }

void NSToolbarItem::SetImage(const fw::Ref<Cocoa::NSImage>& image) {
  if (!image) throw fw::NilObjectException("No image for the toolbar item");
  Send<void>("setImage:", image->ConvertedId());
}

bool NSToolbarItem::IsVisible() const {
  id toolbar = ItemToolbar();
  if (!toolbar) return false;
  // A plain wrapper: no delegate, no registry, so only the native items count.
  auto wrapper = fw::New<NSToolbar>(toolbar, false);
  // Items are matched by identifier, not by object, because the plain wrapper hands out new item
  // wrappers.
  for (const auto& item : wrapper->VisibleItems())
    if (fw::Equals(item->ItemIdentifier(), ItemIdentifier())) return true;
  return false;
}

NSToolbarButtonItem::NSToolbarButtonItem(const std::string& identifier, ActionDelegate handler)
    : NSToolbarItem(identifier) {
  SetActionHandler(std::move(handler));
}

NSToolbarButtonItem::~NSToolbarButtonItem() {
  // False when no handler was ever given or the class could not be made; no target was set then.
  if (mTarget && mTarget->Get()) {
    // An exception leaving a destructor would end the program, so it is reported instead.
    try {
      SetTarget(nullptr);
    } catch (...) {
      Cocoa::ReportUnhandledException(std::current_exception());
    }
  }
}

void NSToolbarButtonItem::SetActionHandler(ActionDelegate handler) {
  // Also keeps SetTargetAction to one run through here, so a target in use is not replaced.
  if (!handler || mActionHandler) return;
  mActionHandler = std::move(handler);
  SetTargetAction();
}

void NSToolbarButtonItem::SetTargetAction() {
  mTarget.emplace(TargetClassID(), this);
  if (!mTarget->Get()) return; // no class: the item stays unclickable
  SetTarget(mTarget->Get());
  // Has to match the selector registered for HandleAction in TargetClassID.
  SetAction(sel_registerName("action:"));
}

void NSToolbarButtonItem::HandleAction(id) {
  if (!mActionHandler) throw fw::NilObjectException("The toolbar item has no action handler");
  mActionHandler(ItemIdentifier(), nullptr);
}

bool NSToolbarButtonItem::HandleValidateItem(id) { return Enabled(); }

Class NSToolbarButtonItem::TargetClassID() {
  static Cocoa::ClassOnce cls;
  return cls.Get([]() -> Class {
    // A class that cannot be made leaves every button item unclickable, silently.
    try {
      return Cocoa::MakeDelegateClass(
          "QBNSToolbarButtonItemDelegate", "NSObject",
          {Cocoa::EntryPoint<&NSToolbarButtonItem::HandleAction>::Method("action:"),
           Cocoa::EntryPoint<&NSToolbarButtonItem::HandleValidateItem>::Method("validateToolbarItem:")});
    } catch (const quenblatException&) {
      return nullptr;
    }
  });
}

} // namespace CocoaToolbar
