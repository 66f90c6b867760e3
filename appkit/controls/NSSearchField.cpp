#include "appkit/controls/NSSearchField.h"

#include "appkit/NSApplication.h"
#include "appkit/NSMenuItem.h"
#include "appkit/NSText.h"
#include "bridge/services/NSNotification.h"
#include "framework/Arrays.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "gui/Window.h"

namespace Cocoa {

NSSearchField::~NSSearchField() { DropDelegate(); }

Class NSSearchField::DelegateClassID() {
  static ClassOnce cls;
  return cls.Get([] {
    return MakeDelegateClass(
        "quenblatNSSearchFieldDelegate", "NSObject",
        {EntryPoint<&NSSearchField::HandleMenuAction>::Method("menuAction:"),
         EntryPoint<&NSSearchField::HandleDidEndEditing>::Method("controlTextDidEndEditing:"),
         EntryPoint<&NSSearchField::HandleShouldEndEditing>::Method("control:textShouldEndEditing:"),
         EntryPoint<&NSSearchField::HandleDidChange>::Method("controlTextDidChange:"),
         EntryPoint<&NSSearchField::HandleShouldBeginEditing>::Method("control:textShouldBeginEditing:"),
         EntryPoint<&NSSearchField::HandleDidBeginEditing>::Method("controlTextDidBeginEditing:"),
         EntryPoint<&NSSearchField::HandleDoCommandBySelector>::Method("control:textView:doCommandBySelector:")});
  });
}

void NSSearchField::Event_Open() {
  SetDelegate();
  Cocoa::Send<void>(Cell(), "setScrollable:", true);
  NSControl::Event_Open();
}

void NSSearchField::SetDelegate() {
  // A field opened again gets a fresh delegate; the old one is detached first.
  DropDelegate();
  Class cls = DelegateClassID();
  if (!cls || !Id()) return; // the field works without its events
  mDelegate.emplace(cls, this);
  Send<void>("setDelegate:", mDelegate->Get());
  mDelegated = Send<id>("retain");
}

void NSSearchField::DropDelegate() noexcept {
  // From the field that got it, which a new opening or an object value may
  // have replaced since (and which is kept alive until then). Menu items do
  // not retain their target: the commands that name it name none from now
  // on, in every field that got some (none of them the field of a new
  // opening, which starts without a menu).
  if (mDelegate) {
    for (id field : mCommandFields) ForgetMenuTarget(field, mDelegate->Get());
    DetachDelegate(mDelegated, mDelegate->Get());
  }
  for (id field : mCommandFields) ReleaseQuietly(field);
  mCommandFields.clear();
  mDelegate.reset();
  ReleaseQuietly(mDelegated);
  mDelegated = nullptr;
}

void NSSearchField::SetFocus() {
  fw::Window* window = Parent();
  if (!window) throw fw::NilObjectException("The search field is in no window");
  const bool took = Cocoa::Send<bool>(window->Handle(), "makeFirstResponder:", Id()) || HoldsFocus();
  if (took && GotFocus) GotFocus();
}

bool NSSearchField::HoldsFocus() const {
  // The kit answers NO for a field that handed the focus on to the window's
  // field editor, of which the field is then the delegate.
  if (!Id()) return false;
  id responder = Cocoa::Send<id>(Send<id>("window"), "firstResponder");
  if (!responder) return false;
  return responder == Id() ||
         (Cocoa::Send<bool>(responder, "isKindOfClass:", CachedClass<"NSText">()) &&
          Cocoa::Send<id>(responder, "delegate") == Id());
}

void NSSearchField::Search() {
  id buttonCell = Cocoa::Send<id>(Cell(), "searchButtonCell");
  if (!buttonCell) return;
  // Once the field shows a menu, GNUstep's button opens it and waits for a
  // click there: a search clicks the field's cell, as the button does
  // without a menu, which sends the field's own action.
  SEL action = Cocoa::Send<SEL>(buttonCell, "action");
  if (action == sel_registerName("_openPopup:")) action = sel_registerName("performClick:");
  Cocoa::Send<bool>(NSApplication::App()->Id(), "sendAction:to:from:", action, Cocoa::Send<id>(buttonCell, "target"),
                    Cell());
}

void NSSearchField::SelectAll() { Send<void>("selectText:", Id()); }

std::string NSSearchField::PlaceholderText() const { return Cocoa::Send<std::string>(Cell(), "placeholderString"); }
void NSSearchField::SetPlaceholderText(const std::string& text) {
  Cocoa::Send<void>(Cell(), "setPlaceholderString:", text);
}
int64_t NSSearchField::MaxRecentSearches() const { return Cocoa::Send<int64_t>(Cell(), "maximumRecents"); }
void NSSearchField::SetMaxRecentSearches(int64_t count) { Cocoa::Send<void>(Cell(), "setMaximumRecents:", count); }
bool NSSearchField::SendSearchStringImmediately() const {
  return Cocoa::Send<bool>(Cell(), "sendsSearchStringImmediately");
}
void NSSearchField::SetSendSearchStringImmediately(bool value) {
  Cocoa::Send<void>(Cell(), "setSendsSearchStringImmediately:", value);
}
bool NSSearchField::SendWholeSearchString() const { return Cocoa::Send<bool>(Cell(), "sendsWholeSearchString"); }
void NSSearchField::SetSendWholeSearchString(bool value) {
  Cocoa::Send<void>(Cell(), "setSendsWholeSearchString:", value);
}

namespace {
constexpr int64_t DefaultFocusRing = 0;
constexpr int64_t NoFocusRing = 1;
} // namespace

bool NSSearchField::FocusRing() const {
  return Id() && Send<int64_t>("focusRingType") == DefaultFocusRing;
}
void NSSearchField::SetFocusRing(bool value) {
  Send<void>("setFocusRingType:", value ? DefaultFocusRing : NoFocusRing);
}

// ---- Delegate callbacks ----

void NSSearchField::HandleMenuAction(const fw::Ref<NSMenuItem>& item) {
  if (MenuAction) MenuAction(item);
}
void NSSearchField::HandleDidEndEditing(const fw::Ref<NSNotification>& notification) {
  if (EditEnded) EditEnded(notification);
}
bool NSSearchField::HandleShouldEndEditing(id, const fw::Ref<NSText>& fieldEditor) {
  return !(EditCancel && EditCancel(fieldEditor));
}
void NSSearchField::HandleDidChange(const fw::Ref<NSNotification>& notification) {
  if (TextChanged) TextChanged(notification);
}
bool NSSearchField::HandleShouldBeginEditing(id, const fw::Ref<NSText>& fieldEditor) {
  return !(EditPrevent && EditPrevent(fieldEditor));
}
void NSSearchField::HandleDidBeginEditing(const fw::Ref<NSNotification>& notification) {
  if (EditStarted) EditStarted(notification);
}

bool NSSearchField::HandleDoCommandBySelector(id, id, SEL command) {
  const std::string name = sel_getName(command);
  if (fw::Equals(name, "insertTab:")) return InsertTab();
  if (fw::Equals(name, "insertBacktab:")) return InsertBackTab();
  return false; // the field editor performs it
}

// ---- The focus chain ----

std::vector<fw::Ref<fw::Control>> NSSearchField::TabList() const {
  std::vector<fw::Ref<fw::Control>> controls;
  std::vector<int64_t> tabIndexes;
  if (fw::Window* window = Parent()) {
    for (const auto& control : window->Controls()) {
      if (!control->TabStop) continue;
      controls.push_back(control);
      tabIndexes.push_back(control->TabIndex);
    }
  }
  fw::SortWith(tabIndexes, controls);
  return controls;
}

bool NSSearchField::MoveFocus(int step) {
  const auto list = TabList();
  const int64_t count = int64_t(list.size());
  // The place is found by tab index, so a field outside the tab stops walks
  // on from a tab stop that shares its index.
  for (int64_t place = 0; place < count; ++place) {
    if (list[place]->TabIndex != TabIndex) continue;
    list[(place + step + count) % count]->SetFocus();
    return true;
  }
  return false;
}

} // namespace Cocoa
