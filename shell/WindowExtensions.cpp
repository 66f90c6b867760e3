#include "shell/WindowExtensions.h"

#include "appkit/NSScreen.h"
#include "appkit/NSWindow.h"
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "corefoundation/ModuleFunctions.h"
#include "framework/Exceptions.h"
#include "settings/AppSettings.h"
#include "settings/KyrSmartPreferences.h"
#include "shell/WindowGeometry.h"

#include <cmath>

namespace WindowExtensions {

namespace {

// The system's defaults key of a frame is this and the frame's name.
const std::string kFramePrefix = "NSWindow Frame ";

} // namespace

id WindowRef(const fw::Window* window) { return window ? window->Handle() : nullptr; }

fw::Ref<Cocoa::NSWindow> NSWindowObject(const fw::Ref<fw::Window>& window) {
  return fw::New<Cocoa::NSWindow>(window);
}

bool SetFrameAutosaveName(const fw::Window* window, const std::string& name) {
  // GNUstep would write a NUL of the name raw into the defaults file, which
  // no XML reader reads then: such a name keeps no frame.
  if (!WindowRef(window) || CoreFoundation::NamesNothing(name)) return false;
  // A frame stored as anything but a text is none: GNUstep, which reads it
  // here, would log it as unreadable at every start.
  const std::string key = kFramePrefix + name;
  if (!KyrSmartPreferences::IsOfKind(AppSettings::Prefs()->Value(key, std::string()), std::string()))
    AppSettings::Prefs()->Remove(key);
  // GNUstep takes no frame saved under the name, and saves the present one
  // over it: the saved frame is taken first, as the name promises.
  Cocoa::Send<bool>(WindowRef(window), "setFrameUsingName:", name);
  return Cocoa::Send<bool>(WindowRef(window), "setFrameAutosaveName:", name);
}

void EndFrameAutosave(const fw::Window* window) {
  // GNUstep saves the frame at every change, a closing window's too: taking
  // its toolbar out shrinks it, and a window manager letting it go puts it
  // where its frame's corner was, a title bar higher. The name is let go
  // once the frame is saved; GNUstep takes the frame saved under it away
  // with it, and it is put back.
  id native = WindowRef(window);
  const std::string name = native ? Cocoa::Send<std::string>(native, "frameAutosaveName") : std::string();
  if (name.empty()) return;
  Cocoa::Send<void>(native, "saveFrameUsingName:", name);
  id defaults = Cocoa::Send<id>(Cocoa::CachedClass<"NSUserDefaults">(), "standardUserDefaults");
  const std::string key = kFramePrefix + name;
  const std::string frame = Cocoa::Send<std::string>(defaults, "stringForKey:", key);
  Cocoa::Send<bool>(native, "setFrameAutosaveName:", std::string());
  Cocoa::Send<void>(defaults, "setObject:forKey:", frame, key);
}

void SmoothResize(fw::Window& window, int64_t newWidth, int64_t newHeight, int64_t anchor) {
  // An anchor outside the nine points names no resize: nothing is asked of the window.
  if (anchor < int64_t(ResizeAnchor::TopLeft) || anchor > int64_t(ResizeAnchor::Centre)) return;
  const fw::Bounds area = window.Frame();
  const ContentArea content{std::llround(area.Left), std::llround(area.Top), std::llround(area.Width),
                            std::llround(area.Height)};
  // Native y runs up from the bottom of screen 0, whichever screen the window is on.
  const auto screens = Cocoa::NSScreen::Screens();
  if (screens.empty() || !Cocoa::IsValid(screens.front())) throw fw::NilObjectException("There is no screen 0");
  const auto& screen = screens.front();
  auto native = NSWindowObject(window.shared_from_this());
  if (!Cocoa::IsValid(native)) throw fw::NilObjectException("The window has no native window");
  // What lies between the frame's content rectangle and the content view
  // (the menu and tool bars), above the content view.
  const double strips = native->ContentRect(native->Frame()).size.height - area.Height;
  const auto frame = SmoothResizeFrame(content, newWidth, newHeight, anchor, screen->Frame().size.height,
                                       [&](Cocoa::NSRect rect) {
                                         rect.size.height += strips;
                                         return native->FrameRect(rect);
                                       });
  if (!frame) return;
  native->SetFrame(*frame, true, true);
}

} // namespace WindowExtensions
