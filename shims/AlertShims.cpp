// NSAlert: GNUstep has no suppression check box and no accessory view, never
// sends alertShowHelp:, and builds its panel only while it runs, from buttons
// of its own (the ones `buttons` hands out only carry titles and tags).
//
// The missing state lives in a side table keyed by the alert (the GNU
// runtime has no associated objects), dropped in a replaced dealloc. An alert
// that shows the check box, an accessory view or a help button runs a panel
// of ours instead of GNUstep's: the texts, the icon, the accessory, the check
// box, a help button, and one button per entry of `buttons`, in order, each
// ending the modal session with that entry's tag.

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "bridge/ClassLookup.h"
#include "bridge/DelegateClass.h"
#include "bridge/Messaging.h"
#include "bridge/Structures.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

// The kit's numbers.
constexpr int64_t kSwitchButton = 3;              // NSSwitchButton
constexpr uint64_t kTitledWindow = 1;             // NSTitledWindowMask
constexpr uint64_t kBufferedBacking = 2;          // NSBackingStoreBuffered
constexpr uint64_t kApplicationDefinedEvent = 15; // NSApplicationDefined

// The panel's layout, in points.
constexpr double kPanelWidth = 420, kMargin = 16, kGap = 12, kIconSize = 64, kButtonHeight = 24,
                 kButtonMinWidth = 80, kHelpButtonWidth = 24;

struct AlertState {
  bool showsSuppressionButton = false;
  id suppressionButton = nullptr; // retained; made on first use
  id accessoryView = nullptr;     // retained
  id panel = nullptr;             // retained; our panel, from its first run on
};

std::unordered_map<id, AlertState>& States() {
  static auto* states = new std::unordered_map<id, AlertState>;
  return *states;
}

AlertState* FindState(id alert) {
  auto found = States().find(alert);
  return found == States().end() ? nullptr : &found->second;
}

IMP gDealloc = nullptr, gRunModal = nullptr, gWindow = nullptr, gBeginSheet = nullptr;

void Dealloc(id self, SEL selector) {
  if (AlertState* state = FindState(self)) {
    ReleaseQuietly(state->suppressionButton);
    ReleaseQuietly(state->accessoryView);
    ReleaseQuietly(state->panel);
    States().erase(self);
  }
  IMP original = gDealloc ? gDealloc : class_getMethodImplementation(class_getSuperclass(ObjectClass(self)), selector);
  AsFunction<void(id, SEL)>(original)(self, selector);
}

unsigned char ShowsSuppressionButton(id self, SEL) {
  const AlertState* state = FindState(self);
  return state && state->showsSuppressionButton;
}

void SetShowsSuppressionButton(id self, SEL, unsigned char shows) { States()[self].showsSuppressionButton = shows; }

// The check box, with the system's caption.
id SuppressionButton(id self, SEL) {
  return Guarded<id>([&] {
    AlertState& state = States()[self];
    if (!state.suppressionButton) {
      id button = Send<id>(NSObject::Allocate("NSButton"), "initWithFrame:", NSRect{});
      Send<void>(button, "setButtonType:", kSwitchButton);
      Send<void>(button, "setTitle:", "Do not show this message again");
      Send<void>(button, "sizeToFit");
      state.suppressionButton = button;
    }
    return state.suppressionButton;
  });
}

id AccessoryView(id self, SEL) {
  const AlertState* state = FindState(self);
  return state ? state->accessoryView : nullptr;
}

void SetAccessoryView(id self, SEL, id view) {
  Guarded<void>([&] {
    AlertState& state = States()[self];
    if (view) Send<id>(view, "retain");
    ReleaseQuietly(state.accessoryView);
    state.accessoryView = view;
  });
}

bool NeedsOwnPanel(id alert) {
  const AlertState* state = FindState(alert);
  return (state && (state->showsSuppressionButton || state->accessoryView)) || Send<bool>(alert, "showsHelp");
}

// Ends the modal session with the pressed button's tag. A modal loop returns
// only when an event arrives, so one is posted to wake it.
void ButtonPressed(id, SEL, id sender) {
  id application = Send<id>(CachedClass<"NSApplication">(), "sharedApplication");
  Send<void>(application, "stopModalWithCode:", Send<int64_t>(sender, "tag"));
  id wakeUp = Send<id>(CachedClass<"NSEvent">(),
                       "otherEventWithType:location:modifierFlags:timestamp:windowNumber:context:subtype:data1:data2:",
                       kApplicationDefinedEvent, NSPoint{}, uint64_t(0), 0.0, int64_t(0), nullptr, int16_t(0),
                       int64_t(0), int64_t(0));
  Send<void>(application, "postEvent:atStart:", wakeUp, true);
}

// Hands the help request to the delegate of the alert whose panel holds the button.
void HelpPressed(id, SEL, id sender) {
  id panel = Send<id>(sender, "window");
  for (const auto& [alert, state] : States()) {
    if (state.panel != panel) continue;
    id delegate = Send<id>(alert, "delegate");
    if (delegate && Send<bool>(delegate, "respondsToSelector:", sel_registerName("alertShowHelp:")))
      Send<bool>(delegate, "alertShowHelp:", alert);
    return;
  }
}

// The one target of every panel button, an instance of a class of our own.
id PanelTarget() {
  static id target = [] {
    Class cls = MakeDelegateClass("LWAlertPanelTarget", "NSObject",
                                  {{"alertButtonPressed:", GuardedIMP<&ButtonPressed>(), "v@:@"},
                                   {"alertHelpPressed:", GuardedIMP<&HelpPressed>(), "v@:@"}});
    return NSObject::Initialize(NSObject::Allocate(cls));
  }();
  return target;
}

id NewView(const char* className, const NSRect& frame) {
  return Send<id>(NSObject::Allocate(className), "initWithFrame:", frame);
}

// A read-only, selectable text that wraps at `width`; its height fits the text.
id NewLabel(const std::string& text, id font, double width) {
  id label = NewView("NSTextField", NSRect{{0, 0}, {width, 20}});
  Send<void>(label, "setStringValue:", text);
  Send<void>(label, "setEditable:", false);
  Send<void>(label, "setSelectable:", true);
  Send<void>(label, "setBezeled:", false);
  Send<void>(label, "setBordered:", false);
  Send<void>(label, "setDrawsBackground:", false);
  Send<void>(label, "setFont:", font);
  id cell = Send<id>(label, "cell");
  Send<void>(cell, "setWraps:", true);
  const NSSize fitting = Send<NSSize>(cell, "cellSizeForBounds:", NSRect{{0, 0}, {width, 10000}});
  Send<void>(label, "setFrameSize:", NSSize{width, fitting.height});
  return label;
}

id NewButton(const std::string& title, int64_t tag, const std::string& keyEquivalent, const char* action) {
  id button = NewView("NSButton", NSRect{});
  Send<void>(button, "setTitle:", title);
  Send<void>(button, "setTag:", tag);
  Send<void>(button, "setKeyEquivalent:", keyEquivalent);
  Send<void>(button, "setTarget:", PanelTarget());
  Send<void>(button, "setAction:", sel_registerName(action));
  Send<void>(button, "sizeToFit");
  const NSSize size = Send<NSRect>(button, "frame").size;
  Send<void>(button, "setFrameSize:", NSSize{std::max(size.width + kGap, kButtonMinWidth), kButtonHeight});
  return button;
}

double Height(id view) { return Send<NSRect>(view, "frame").size.height; }
double Width(id view) { return Send<NSRect>(view, "frame").size.width; }

// The panel: icon at the top left; message, informative text, accessory and
// check box in a column beside it; the help button at the bottom left and
// the buttons at the bottom right, the first rightmost.
id NewPanel(id alert, const AlertState& state) {
  const double textLeft = kMargin + kIconSize + kGap, textWidth = kPanelWidth - textLeft - kMargin;
  Class fonts = CachedClass<"NSFont">();
  // The column, top to bottom; each view is retained until placed.
  std::vector<id> column{
      NewLabel(Send<std::string>(alert, "messageText"), Send<id>(fonts, "boldSystemFontOfSize:", 0.0), textWidth),
      NewLabel(Send<std::string>(alert, "informativeText"), Send<id>(fonts, "systemFontOfSize:", 0.0), textWidth)};
  if (state.accessoryView) column.push_back(Send<id>(state.accessoryView, "retain"));
  if (state.showsSuppressionButton) column.push_back(Send<id>(SuppressionButton(alert, nullptr), "retain"));

  double columnHeight = 0;
  for (id view : column) columnHeight += Height(view) + kGap;
  const double bodyHeight = std::max(columnHeight, kIconSize + kGap);
  const double height = kMargin + bodyHeight + kButtonHeight + kMargin;

  id panel = Send<id>(NSObject::Allocate("NSPanel"), "initWithContentRect:styleMask:backing:defer:",
                      NSRect{{0, 0}, {kPanelWidth, height}}, kTitledWindow, kBufferedBacking, false);
  Send<void>(panel, "setReleasedWhenClosed:", false);
  id content = Send<id>(panel, "contentView");
  auto place = [&](id view, double x, double y) {
    Send<void>(view, "setFrameOrigin:", NSPoint{x, y});
    Send<void>(content, "addSubview:", view);
    ReleaseQuietly(view);
  };

  if (id icon = Send<id>(alert, "icon")) {
    id iconView = NewView("NSImageView", NSRect{{0, 0}, {kIconSize, kIconSize}});
    Send<void>(iconView, "setImage:", icon);
    place(iconView, kMargin, height - kMargin - kIconSize);
  }
  double top = height - kMargin;
  for (id view : column) {
    top -= Height(view);
    place(view, textLeft, top);
    top -= kGap;
  }

  double right = kPanelWidth - kMargin;
  id buttons = Send<id>(alert, "buttons");
  const auto count = Send<uint64_t>(buttons, "count");
  for (uint64_t index = 0; index < count; ++index) {
    id entry = Send<id>(buttons, "objectAtIndex:", index);
    id button = NewButton(Send<std::string>(entry, "title"), Send<int64_t>(entry, "tag"), Send<std::string>(entry, "keyEquivalent"),
                          "alertButtonPressed:");
    right -= Width(button);
    place(button, right, kMargin);
    right -= kGap / 2;
  }
  if (Send<bool>(alert, "showsHelp")) {
    id help = NewButton("?", 0, "", "alertHelpPressed:");
    Send<void>(help, "setFrameSize:", NSSize{kHelpButtonWidth, kButtonHeight});
    place(help, kMargin, kMargin);
  }
  return panel;
}

// Builds our panel anew (the texts and buttons may have changed since the
// last run), keeps it as the alert's window and runs it application-modal.
int64_t RunOwnPanel(id alert) {
  AlertState& state = States()[alert];
  id panel = NewPanel(alert, state);
  ReleaseQuietly(state.panel);
  state.panel = panel;
  Send<void>(panel, "center");
  id application = Send<id>(CachedClass<"NSApplication">(), "sharedApplication");
  const auto code = Send<int64_t>(application, "runModalForWindow:", panel);
  Send<void>(panel, "orderOut:", nullptr);
  return code;
}

int64_t RunModal(id self, SEL selector) {
  if (!NeedsOwnPanel(self)) return AsFunction<int64_t(id, SEL)>(gRunModal)(self, selector);
  return RunOwnPanel(self);
}

id Window(id self, SEL selector) {
  const AlertState* state = FindState(self);
  if (state && state->panel) return state->panel;
  return AsFunction<id(id, SEL)>(gWindow)(self, selector);
}

// GNUstep's sheets block until they end; ours do the same, then report the
// end to the modal delegate with (alert, code, context).
void BeginSheet(id self, SEL selector, id window, id delegate, SEL didEnd, void* context) {
  if (!NeedsOwnPanel(self)) {
    AsFunction<void(id, SEL, id, id, SEL, void*)>(gBeginSheet)(self, selector, window, delegate, didEnd, context);
    return;
  }
  const int64_t code = RunOwnPanel(self);
  if (delegate && didEnd)
    AsFunction<void(id, SEL, id, int64_t, void*)>(objc_msg_lookup(delegate, didEnd))(delegate, didEnd, self, code,
                                                                                      context);
}

} // namespace

std::span<const Shim> AlertShims() {
  static const Shim shims[] = {
      {"NSAlert", "dealloc", "v@:", AsIMP(&Dealloc), false, true, &gDealloc},
      {"NSAlert", "showsSuppressionButton", "C@:", AsIMP(&ShowsSuppressionButton)},
      {"NSAlert", "setShowsSuppressionButton:", "v@:C", AsIMP(&SetShowsSuppressionButton)},
      {"NSAlert", "suppressionButton", "@@:", AsIMP(&SuppressionButton)},
      {"NSAlert", "accessoryView", "@@:", AsIMP(&AccessoryView)},
      {"NSAlert", "setAccessoryView:", "v@:@", AsIMP(&SetAccessoryView)},
      {"NSAlert", "runModal", "q@:", GuardedIMP<&RunModal>(), false, true, &gRunModal},
      {"NSAlert", "window", "@@:", GuardedIMP<&Window>(), false, true, &gWindow},
      {"NSAlert", "beginSheetModalForWindow:modalDelegate:didEndSelector:contextInfo:", "v@:@@:^v",
       GuardedIMP<&BeginSheet>(), false, true, &gBeginSheet},
  };
  return shims;
}

} // namespace Cocoa::Shims
