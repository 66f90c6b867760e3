#pragma once
// A window on a native NSWindow whose content counts from its top-left
// corner. A subclass describes itself in Layout (settings) and
// CreateControls (controls); Window::Create builds the native window from
// them, raises Open on each control and then on the window, and shows it.
// Closing the window raises Close.
#include "framework/Exceptions.h"
#include "framework/Ref.h"
#include "gui/Control.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class MenuBar;
class PushButton;

struct WindowSettings {
  std::string Title;
  double Width = 300, Height = 300;
  double MinWidth = 64, MinHeight = 64;
  double MaxWidth = 32000, MaxHeight = 32000;
  bool Resizeable = true;
  bool CloseButton = true;
  bool MinimizeButton = true;
  bool MaximizeButton = true;
  bool Visible = true;
  // A dialog of the window it opens from (or of the main window): the window
  // manager keeps it above that window.
  bool Transient = false;
  Ref<MenuBar> Menus;
  // The native class of the window: NSWindow or a subclass of it.
  std::string NativeClass = "NSWindow";
};

class Window : public std::enable_shared_from_this<Window> {
public:
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Builds a window of class W: Layout, the native window, CreateControls,
  // the focus order, the controls' Open, Open, and shows it when its
  // settings say visible.
  template <class W, class... Args> static Ref<W> Create(Args&&... args) {
    Ref<W> window(new W(std::forward<Args>(args)...));
    window->Construct();
    return window;
  }

  // The one window of class W: the open one, or a new one when there is
  // none yet or the last one was closed (it lives until replaced; the
  // last one until the process ends, never torn down after the kit). The
  // closed one is let go first: GNUstep makes a new window's toolbar like
  // a live one of the same identifier.
  template <class W> static Ref<W> Implicit() {
    static auto* window = new Ref<W>();
    if (!*window || (*window)->Closed()) {
      window->reset();
      *window = Create<W>();
    }
    return *window;
  }

  std::string Title() const;
  void SetTitle(const std::string& title);
  // The content area on the screen, counted from the screen's top-left.
  Bounds Frame() const;
  void SetFrame(const Bounds& frame);
  void SetMinimumSize(double width, double height);
  void SetMaximumSize(double width, double height);
  bool Resizeable() const;
  bool HasCloseButton() const;
  bool HasMinimizeButton() const;
  bool HasMaximizeButton() const;

  bool Visible() const;
  void Show();
  // Shows the window application-modal; returns when it is hidden or closed.
  void ShowModal();
  // Orders the window out (it stays open); ends its modal loop.
  void Hide();
  // Closes the window (raising Close once); a closed window stays closed.
  void Close();
  bool Closed() const { return mClosed; }

  // Registers `control` under its name and places it in the content view.
  void Add(const Ref<Control>& control);
  // The control registered under `name`; NilObjectException when there is
  // none, TypeMismatchException when it is not a T.
  template <class T = Control> Ref<T> ControlNamed(const std::string& name) const {
    auto control = std::dynamic_pointer_cast<T>(Find(name));
    if (!control) throw TypeMismatchException("The control " + name + " is not of the expected kind");
    return control;
  }
  const std::vector<Ref<Control>>& Controls() const { return mControls; }

  // The button that answers the Return key; nil when there is none.
  Ref<PushButton> DefaultButton() const;
  // The tab-stop controls in keyboard focus order (by TabIndex).
  std::vector<Ref<Control>> FocusOrder() const;

  // The menu bar the window shows; nil for none.
  const Ref<MenuBar>& Menus() const { return mMenus; }

  // The native NSWindow; nil until the window is built.
  id Handle() const { return mWindow; }
  id ContentView() const { return mContentView; }

  // A window's handler of a menu item, by the item's name: true when it
  // handled the choice. While the window is in front, the item is enabled
  // and chosen through the handler.
  using MenuHandler = std::function<bool()>;
  void AddMenuHandler(const std::string& itemName, MenuHandler handler);
  // The handler for the item's name; nullptr when none.
  const MenuHandler* MenuHandlerFor(const std::string& itemName) const;

  // The open windows that have their native window, front to back: the
  // window shown or made key last comes first.
  static int64_t OpenWindowCount();
  // OutOfBoundsException outside 0 to OpenWindowCount() - 1.
  static Ref<Window> OpenWindow(int64_t index);

  // The native delegate's windowShouldClose:, windowWillClose: and
  // windowDidBecomeKey:.
  bool HandleShouldClose(id window);
  void HandleWillClose(id notification);
  void HandleBecameKey(id notification);

protected:
  Window();
  virtual void Layout(WindowSettings& settings) = 0;
  virtual void CreateControls() {}
  // Attaches the window's menu handlers (AddMenuHandler), after CreateControls.
  virtual void AddMenuHandlers() {}
  virtual void Event_Open() {}
  // The user asks to close the window (its close box, the Close command;
  // Close() asks nothing): true keeps it open; false, the default, closes
  // it, raising Close.
  virtual bool Event_CancelClose() { return false; }
  virtual void Event_Close() {}

private:
  void Construct();
  void BuildNative(const WindowSettings& settings);
  void ChainFocus();
  void BringToFront();
  void LeaveOpenWindows();
  void EndModal();
  // Runs `raise`; its exception goes to the application, when there is one.
  void RaiseGuarded(const std::function<void()>& raise);
  Ref<Control> Find(const std::string& name) const;

  id mWindow = nullptr;
  id mContentView = nullptr;
  Cocoa::DelegateObject<Window> mDelegate;
  Ref<MenuBar> mMenus;
  std::vector<Ref<Control>> mControls;
  std::map<std::string, Ref<Control>> mByName;
  std::map<std::string, MenuHandler> mMenuHandlers;
  bool mClosed = false;
  bool mTransient = false;
  // True while ShowModal runs; clearing it ends the loop.
  bool mModal = false;
  bool mControlsOpen = false;
};

} // namespace fw
