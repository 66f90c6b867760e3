#pragma once
// Cocoa::NSSearchField: a native search field hosted in a canvas. Once the
// native field exists it gets a delegate of the run-time class
// "quenblatNSSearchFieldDelegate", whose callbacks (editing may begin, began,
// changed, may end, ended; Tab and Shift-Tab; the added menu commands) become
// the wrapper's events. Tab and Shift-Tab move the focus to the next or
// previous tab stop of the window, by tab index, wrapping at either end.
//
// The search menu is rebuilt from copies of the template's items on every
// change (NSSearchFieldMenu.cpp). Its commands name the delegate; when that
// goes (the field opens again, the wrapper dies) they name none. Without a
// native field every getter answers its empty value and every setter does
// nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "appkit/controls/NSControl.h"
#include "bridge/DelegateClass.h"
#include "framework/Localization.h"
#include "framework/Ref.h"

namespace Cocoa {

class NSMenuItem;
class NSNotification;
class NSText;

class NSSearchField : public NSControl {
public:
  using NSControl::NSControl;
  // Detaches the delegate from the native field it was installed on: the kit
  // does not retain it.
  ~NSSearchField() override;

  // ---- Events ----
  // True refuses to end editing / to begin it.
  std::function<bool(const fw::Ref<NSText>& fieldEditor)> EditCancel;
  std::function<bool(const fw::Ref<NSText>& fieldEditor)> EditPrevent;
  std::function<void(const fw::Ref<NSNotification>& notification)> EditEnded;
  std::function<void(const fw::Ref<NSNotification>& notification)> EditStarted;
  std::function<void(const fw::Ref<NSNotification>& notification)> TextChanged;
  // A command made by AddMenuItem was chosen.
  std::function<void(const fw::Ref<NSMenuItem>& item)> MenuAction;

  // Makes the native field the first responder of its window; GotFocus
  // follows when it took the focus (itself or through the field editor).
  // NilObjectException in no window.
  void SetFocus() override;
  // Sends the search button's action, as a click on it would.
  virtual void Search();
  virtual void SelectAll();

  std::string PlaceholderText() const;
  void SetPlaceholderText(const std::string& text);
  int64_t MaxRecentSearches() const;
  void SetMaxRecentSearches(int64_t count);
  bool SendSearchStringImmediately() const;
  void SetSendSearchStringImmediately(bool value);
  bool SendWholeSearchString() const;
  void SetSendWholeSearchString(bool value);
  // True for the default ring, false for none (or any other ring type).
  bool FocusRing() const;
  void SetFocusRing(bool value);

  // ---- Search menu ----
  // True while the field has a menu; true adds an empty one when there is
  // none, false removes it.
  bool ShowMenu() const;
  void SetShowMenu(bool value);
  // Appends a command that raises MenuAction / a separator.
  virtual void AddMenuItem(const std::string& title);
  virtual void AddMenuSeparator();
  // Whether the menu holds the recent-searches section. True puts a fresh
  // section at the top (dropping an older one); false drops it, the other
  // items keeping their order.
  virtual bool ShowRecentSearches() const;
  virtual void SetShowRecentSearches(bool value);
  // The name the searches are kept under in the user defaults; "" keeps
  // them nowhere.
  virtual std::string RecentsAutosaveName() const;
  virtual void SetRecentsAutosaveName(const std::string& name);
  // In the field's order; empty without searches.
  virtual std::vector<std::string> RecentSearches() const;
  virtual void SetRecentSearches(const std::vector<std::string>& searches);

protected:
  std::string Event_NSClassName() override { return "NSSearchField"; }
  void Event_Open() override;
  void OnGotFocus() override { SetFocus(); }

private:
  static Class DelegateClassID();
  bool HoldsFocus() const;
  void SetDelegate();
  void DropDelegate() noexcept;
  id GetDelegate() const { return mDelegate ? mDelegate->Get() : nullptr; }

  // Delegate callbacks.
  void HandleMenuAction(const fw::Ref<NSMenuItem>& item);
  void HandleDidEndEditing(const fw::Ref<NSNotification>& notification);
  bool HandleShouldEndEditing(id control, const fw::Ref<NSText>& fieldEditor);
  void HandleDidChange(const fw::Ref<NSNotification>& notification);
  bool HandleShouldBeginEditing(id control, const fw::Ref<NSText>& fieldEditor);
  void HandleDidBeginEditing(const fw::Ref<NSNotification>& notification);
  bool HandleDoCommandBySelector(id control, id textView, SEL command);

  // The focus chain: the window's tab stops by tab index; true when the
  // focus moved.
  std::vector<fw::Ref<fw::Control>> TabList() const;
  bool InsertTab() { return MoveFocus(+1); }
  bool InsertBackTab() { return MoveFocus(-1); }
  bool MoveFocus(int step);

  // The menu.
  id MenuTemplate() const { return MenuTemplateOf(Id()); }
  static id MenuTemplateOf(id field);
  static std::vector<fw::Ref<NSMenuItem>> ItemsOf(id menuTemplate);
  // The items of the field's menu whose target is `target` get none.
  static void ForgetMenuTarget(id field, id target) noexcept;
  std::vector<fw::Ref<NSMenuItem>> TemplateItems() const;
  std::vector<fw::Ref<NSMenuItem>> CopiedTemplateItems() const;
  void SetMenu(const std::vector<fw::Ref<NSMenuItem>>& items);
  static std::vector<fw::Ref<NSMenuItem>> MakeRecentSearchesMenuItems();
  static constexpr fw::LocalizedConstant ClearSearchesLocalizedText{"NSSearchField.ClearSearchesLocalizedText",
                                                                    "Clear"};
  static constexpr fw::LocalizedConstant NoRecentSearchesLocalizedText{"NSSearchField.NoRecentSearchesLocalizedText",
                                                                       "No Recent Searches"};
  static constexpr fw::LocalizedConstant RecentSearchesLocalizedText{"NSSearchField.RecentSearchesLocalizedText",
                                                                     "Recent Searches"};

  std::optional<DelegateObject<NSSearchField>> mDelegate;
  id mDelegated = nullptr; // the native field that has mDelegate, retained
  std::vector<id> mCommandFields; // the native fields whose menus got commands naming mDelegate, retained
};

} // namespace Cocoa
