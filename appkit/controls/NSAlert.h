#pragma once
// Cocoa::NSAlert: the kit's alert panel, run application-modal or as a sheet.
// Every alert made by one of the constructors below installs a delegate of
// its own, so the kit's help request and sheet end reach the wrapper as the
// events AlertShowHelp and AlertDidEnd. The suppression check box and the
// accessory view come from the platform shims where the kit lacks them.
#include <cstdint>
#include <functional>
#include <optional>

#include "bridge/DelegateClass.h"
#include "bridge/NSObject.h"

namespace fw {
class Window;
}

namespace Cocoa {

class NSArray;
class NSButton;
class NSError;
class NSImage;
class NSString;
class NSView;
class NSWindow;

class NSAlert : public NSObject {
public:
  // The kit's alert styles, passed through unchanged.
  enum class Style : int64_t { Warning = 0, Informational = 1, Critical = 2 };

  // A wrapper of a native alert (the factory's, the events'): no delegate.
  using NSObject::NSObject;
  // A new empty alert.
  NSAlert();
  // The kit's alert for the error; an absent error passes nil.
  explicit NSAlert(const fw::Ref<NSError>& error);
  // A new alert with the message; NilObjectException for Nil, nothing made.
  explicit NSAlert(const fw::Ref<NSString>& message);
  // The kit's alert of two or three buttons (the default one answers 1, the
  // alternate 0, the other -1). Absent strings pass nil. The informative
  // text is shown as it stands, never read as a format.
  NSAlert(const fw::Ref<NSString>& messageText, const fw::Ref<NSString>& informativeText,
          const fw::Ref<NSString>& defaultButton, const fw::Ref<NSString>& alternateButton,
          const fw::Ref<NSString>& otherButton);
  // Detaches the delegate, which the kit does not retain.
  ~NSAlert() override;

  // A new button titled `title` (the first answers 1000, the next 1001, …);
  // NilObjectException for Nil, nothing sent.
  virtual fw::Ref<NSButton> AddButtonWithTitle(const fw::Ref<NSString>& title);
  // Runs the alert application-modal; the kit's code of the button pressed
  // (callers that need no answer drop it).
  virtual int64_t RunModal() { return Send<int64_t>("runModal"); }
  // Shows the alert as a sheet on the parent (nil for none); the end comes
  // as AlertDidEnd with the context unchanged.
  virtual void RunSheet(const fw::Window* parent, void* context);

  // Getters answer a new wrapper, never Nil; it holds no object when the kit
  // answers nil. Setters given Nil raise NilObjectException, except
  // SetAccessoryView, which then removes the view.
  fw::Ref<NSView> AccessoryView() const;
  void SetAccessoryView(const fw::Ref<NSView>& view);
  Style AlertStyle() const { return Send<Style>("alertStyle"); }
  void SetAlertStyle(Style style) { Send<void>("setAlertStyle:", style); }
  fw::Ref<NSArray> Buttons() const;
  fw::Ref<NSString> HelpAnchor() const;
  void SetHelpAnchor(const fw::Ref<NSString>& anchor);
  fw::Ref<NSImage> Icon() const;
  void SetIcon(const fw::Ref<NSImage>& icon);
  fw::Ref<NSString> InformativeText() const;
  void SetInformativeText(const fw::Ref<NSString>& text);
  fw::Ref<NSString> MessageText() const;
  void SetMessageText(const fw::Ref<NSString>& text);
  bool ShowsHelp() const { return Send<bool>("showsHelp"); }
  void SetShowsHelp(bool value) { Send<void>("setShowsHelp:", value); }
  bool ShowsSuppressionButton() const { return Send<bool>("showsSuppressionButton"); }
  void SetShowsSuppressionButton(bool value) { Send<void>("setShowsSuppressionButton:", value); }
  // The check box, one native button per alert, whose state outlives the run.
  fw::Ref<NSButton> SuppressionButton() const;
  // The alert's own panel.
  fw::Ref<NSWindow> Window() const;

  // Events, raised on the wrapper that installed the delegate, with a new
  // wrapper of the alert the kit names.
  std::function<void(const fw::Ref<NSAlert>& alert, int64_t returnCode, void* contextInfo)> AlertDidEnd;
  // True when the help was handled.
  std::function<bool(const fw::Ref<NSAlert>& alert)> AlertShowHelp;

  // The delegate's methods.
  void HandleAlertDidEnd(const fw::Ref<NSAlert>& alert, int64_t returnCode, void* contextInfo);
  bool HandleAlertShowHelp(const fw::Ref<NSAlert>& alert);

  static Class ClassRef();
  // The delegate class, made on the first call (nil for good when that failed).
  static Class DelegateClassID();

private:
  void SetDelegate();
  id GetDelegate() const { return Send<id>("delegate"); }

  std::optional<DelegateObject<NSAlert>> mDelegate;
};

} // namespace Cocoa
