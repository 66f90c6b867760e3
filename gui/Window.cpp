#include "gui/Window.h"

#include "gui/Application.h"
#include "gui/Controls.h"
#include "gui/MenuBar.h"

#include "bridge/ClassLookup.h"
#include "shims/WindowShims.h"

#include <algorithm>

namespace fw {

using namespace gui;
using Cocoa::NSPoint;
using Cocoa::NSRect;
using Cocoa::NSSize;

namespace {

// NSWindow style-mask bits and the buffered backing store.
constexpr unsigned long kTitled = 1, kClosable = 2, kMiniaturizable = 4, kResizable = 8;
constexpr unsigned long kBackingBuffered = 2;
// What runModalSession: answers while the session goes on.
constexpr long kRunContinues = -1002;

Class DelegateClass() {
  static Cocoa::ClassOnce cls;
  return cls.Get([] {
    return Cocoa::MakeDelegateClass(
        "LWWindowDelegate", "NSObject",
        {Cocoa::EntryPoint<&Window::HandleShouldClose>::Method("windowShouldClose:"),
         Cocoa::EntryPoint<&Window::HandleWillClose>::Method("windowWillClose:"),
         Cocoa::EntryPoint<&Window::HandleBecameKey>::Method("windowDidBecomeKey:")});
  });
}

// The open windows, front to back. A window leaves the list when it closes
// or dies, so the pointers never dangle.
std::vector<Window*>& OpenWindows() {
  static std::vector<Window*> windows;
  return windows;
}

NSRect ScreenFrame() {
  id screen = Cocoa::Send<id>(Cocoa::CachedClass<"NSScreen">(), "mainScreen");
  return Cocoa::Send<NSRect>(screen, "frame");
}

} // namespace

Window::Window() : mDelegate(DelegateClass(), this) {}

Window::~Window() {
  LeaveOpenWindows();
  try {
    Cocoa::Send<void>(mWindow, "setDelegate:", nullptr);
    if (!mClosed) Cocoa::Send<void>(mWindow, "orderOut:", nullptr);
  } catch (...) {
  }
  mByName.clear();
  mControls.clear();
  Cocoa::ReleaseQuietly(mContentView);
  Cocoa::ReleaseQuietly(mWindow);
}

void Window::Construct() {
  WindowSettings settings;
  Layout(settings);
  BuildNative(settings);
  mMenus = settings.Menus;
  if (mMenus) {
    mMenus->Install();
    // GNUstep shows the menu as a strip at the window's top; it is placed
    // now, so that the content keeps the size asked for, below the strip.
    Cocoa::Send<void>(mWindow, "setMenu:", Cocoa::Send<id>(NativeApplication(), "mainMenu"));
    const Bounds place = Frame();
    SetFrame({place.Left, place.Top, settings.Width, settings.Height});
  }
  CreateControls();
  AddMenuHandlers();
  // Controls open before the focus chain, which may reach native views
  // they make as they open.
  mControlsOpen = true;
  // A copy: a control added meanwhile opens as it is added.
  for (const auto& control : std::vector(mControls)) RaiseGuarded([&control] { control->OnOpen(); });
  ChainFocus();
  if (auto button = DefaultButton())
    Cocoa::Send<void>(mWindow, "setDefaultButtonCell:", Cocoa::Send<id>(button->NativeView(), "cell"));
  RaiseGuarded([this] { Event_Open(); });
  if (settings.Visible) Show();
}

void Window::RaiseGuarded(const std::function<void()>& raise) {
  try {
    raise();
  } catch (...) {
    if (!Application::Current()) throw;
    Application::Current()->HandleException(std::current_exception());
  }
}

void Window::BuildNative(const WindowSettings& settings) {
  unsigned long style = kTitled;
  if (settings.CloseButton) style |= kClosable;
  if (settings.MinimizeButton) style |= kMiniaturizable;
  if (settings.Resizeable) style |= kResizable;
  NSRect screen = ScreenFrame();
  NSRect content{{screen.origin.x + (screen.size.width - settings.Width) / 2,
                  screen.origin.y + (screen.size.height - settings.Height) / 2},
                 {settings.Width, settings.Height}};
  // The style cannot change after creation on GNUstep, so it is chosen here.
  mWindow = Cocoa::Send<id>(
      Cocoa::NSObject::Allocate(settings.NativeClass), "initWithContentRect:styleMask:backing:defer:", content, style,
      kBackingBuffered, false);
  // GNUstep would free the window on close, behind our back.
  Cocoa::Send<void>(mWindow, "setReleasedWhenClosed:", false);
  mContentView = NewView(ContentViewClass(), {{0, 0}, {settings.Width, settings.Height}});
  Cocoa::Send<void>(mWindow, "setContentView:", mContentView);
  SetTitle(settings.Title);
  SetMinimumSize(settings.MinWidth, settings.MinHeight);
  SetMaximumSize(settings.MaxWidth, settings.MaxHeight);
  Cocoa::Send<void>(mWindow, "setDelegate:", mDelegate.Get());
  mTransient = settings.Transient;
  if (mWindow) OpenWindows().push_back(this);
}

std::string Window::Title() const { return Cocoa::Send<std::string>(mWindow, "title"); }

void Window::SetTitle(const std::string& title) { Cocoa::Send<void>(mWindow, "setTitle:", title); }

Bounds Window::Frame() const {
  const NSRect inWindow = Cocoa::Send<NSRect>(mContentView, "convertRect:toView:",
                                               Cocoa::Send<NSRect>(mContentView, "bounds"), nullptr);
  const NSRect content = Cocoa::Send<NSRect>(mWindow, "convertRectToScreen:", inWindow);
  const NSRect screen = ScreenFrame();
  return {content.origin.x, screen.size.height - content.origin.y - content.size.height, content.size.width,
          content.size.height};
}

void Window::SetFrame(const Bounds& frame) {
  // The menu strip, if any, lies between the content view and the frame's top.
  const double strip =
      Cocoa::Send<NSRect>(mWindow, "contentRectForFrameRect:", Cocoa::Send<NSRect>(mWindow, "frame")).size.height -
      Cocoa::Send<NSRect>(mContentView, "frame").size.height;
  const NSRect screen = ScreenFrame();
  const NSRect content{{frame.Left, screen.size.height - frame.Top - frame.Height},
                       {frame.Width, frame.Height + strip}};
  const NSRect outer = Cocoa::Send<NSRect>(mWindow, "frameRectForContentRect:", content);
  Cocoa::Send<void>(mWindow, "setFrame:display:", outer, true);
}

void Window::SetMinimumSize(double width, double height) {
  Cocoa::Send<void>(mWindow, "setContentMinSize:", NSSize{width, height});
}

void Window::SetMaximumSize(double width, double height) {
  Cocoa::Send<void>(mWindow, "setContentMaxSize:", NSSize{width, height});
}

bool Window::Resizeable() const { return Cocoa::Send<unsigned long>(mWindow, "styleMask") & kResizable; }
bool Window::HasCloseButton() const { return Cocoa::Send<unsigned long>(mWindow, "styleMask") & kClosable; }
bool Window::HasMinimizeButton() const { return Cocoa::Send<unsigned long>(mWindow, "styleMask") & kMiniaturizable; }
// The zoom button comes with a resizable frame.
bool Window::HasMaximizeButton() const { return Resizeable(); }

bool Window::Visible() const { return Cocoa::Send<bool>(mWindow, "isVisible"); }

void Window::Show() {
  if (mClosed) return;
  // The owner is the key window until this one takes its place.
  if (mTransient) Cocoa::Shims::MakeTransientFor(mWindow, Cocoa::Shims::OwningWindow(mWindow));
  Cocoa::Send<void>(mWindow, "makeKeyAndOrderFront:", nullptr);
  BringToFront();
}

// The session is run here rather than by runModalForWindow:, which GNUstep
// ends only when an event arrives after stopModal: this loop looks at its
// flag at least every 50 ms, whatever arrives.
void Window::ShowModal() {
  if (mClosed) return;
  Show();
  id app = NativeApplication();
  // Ends the session however the loop is left.
  struct Session {
    id app;
    void* native;
    bool& modal;
    ~Session() {
      modal = false;
      Cocoa::Send<void>(app, "endModalSession:", native);
    }
  } session{app, Cocoa::Send<void*>(app, "beginModalSessionForWindow:", mWindow), mModal};
  mModal = true;
  while (mModal && Cocoa::Send<long>(app, "runModalSession:", session.native) == kRunContinues) {
    id moment = Cocoa::Send<id>(Cocoa::CachedClass<"NSDate">(), "dateWithTimeIntervalSinceNow:", 0.05);
    Cocoa::Send<id>(app, "nextEventMatchingMask:untilDate:inMode:dequeue:", ~0ul, moment,
                    std::string("NSModalPanelRunLoopMode"), false);
  }
}

void Window::Hide() {
  EndModal();
  Cocoa::Send<void>(mWindow, "orderOut:", nullptr);
}

void Window::EndModal() { mModal = false; }

void Window::Close() {
  if (mClosed) return;
  Cocoa::Send<void>(mWindow, "close");
  HandleWillClose(nullptr); // in case the native window closed without telling its delegate
}

bool Window::HandleShouldClose(id) {
  bool cancel = false;
  RaiseGuarded([&] { cancel = Event_CancelClose(); });
  return !cancel;
}

void Window::HandleWillClose(id) {
  if (mClosed) return;
  mClosed = true;
  EndModal();
  LeaveOpenWindows();
  Event_Close();
  for (const auto& control : mControls) RaiseGuarded([&control] { control->OnClose(); });
}

void Window::HandleBecameKey(id) { BringToFront(); }

int64_t Window::OpenWindowCount() { return int64_t(OpenWindows().size()); }

Ref<Window> Window::OpenWindow(int64_t index) {
  if (index < 0 || index >= OpenWindowCount()) throw OutOfBoundsException();
  return OpenWindows()[size_t(index)]->shared_from_this();
}

void Window::BringToFront() {
  auto& windows = OpenWindows();
  auto found = std::find(windows.begin(), windows.end(), this);
  if (found != windows.end()) std::rotate(windows.begin(), found, found + 1);
}

void Window::LeaveOpenWindows() { std::erase(OpenWindows(), this); }

void Window::AddMenuHandler(const std::string& itemName, MenuHandler handler) {
  mMenuHandlers[itemName] = std::move(handler);
}

const Window::MenuHandler* Window::MenuHandlerFor(const std::string& itemName) const {
  auto found = mMenuHandlers.find(itemName);
  return found == mMenuHandlers.end() ? nullptr : &found->second;
}

void Window::Add(const Ref<Control>& control) {
  if (!control) throw NilObjectException("No control to add");
  if (mByName.count(control->Name())) throw InvalidArgumentException("Two controls named " + control->Name());
  control->mParent = this;
  mControls.push_back(control);
  mByName[control->Name()] = control;
  Cocoa::Send<void>(mContentView, "addSubview:", control->NativeView());
  if (mControlsOpen) RaiseGuarded([&control] { control->OnOpen(); });
}

Ref<Control> Window::Find(const std::string& name) const {
  auto found = mByName.find(name);
  if (found == mByName.end()) throw NilObjectException("The window has no control named " + name);
  return found->second;
}

Ref<PushButton> Window::DefaultButton() const {
  for (const auto& control : mControls)
    if (auto button = std::dynamic_pointer_cast<PushButton>(control); button && button->Default()) return button;
  return nullptr;
}

std::vector<Ref<Control>> Window::FocusOrder() const {
  std::vector<Ref<Control>> order;
  std::copy_if(mControls.begin(), mControls.end(), std::back_inserter(order),
               [](const Ref<Control>& control) { return control->TabStop && control->TabIndex >= 0; });
  std::stable_sort(order.begin(), order.end(),
                   [](const Ref<Control>& a, const Ref<Control>& b) { return a->TabIndex < b->TabIndex; });
  return order;
}

void Window::ChainFocus() {
  auto order = FocusOrder();
  for (size_t index = 0; index < order.size(); ++index)
    Cocoa::Send<void>(order[index]->FocusView(), "setNextKeyView:",
                   order[(index + 1) % order.size()]->FocusView());
  if (!order.empty()) Cocoa::Send<void>(mWindow, "setInitialFirstResponder:", order.front()->FocusView());
}

} // namespace fw
