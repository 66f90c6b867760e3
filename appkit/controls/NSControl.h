#pragma once
// Cocoa::NSControl: one native AppKit control hosted in a framework canvas.
//
// When the canvas opens in its window, the control creates a native control
// of the class its subclass names, puts it into the canvas's view so that it
// fills the canvas and follows its size, turns its target/action into the
// Action event and gives it the font of TextFont, TextSize, Bold and Italic.
// A wrapper may also be made around a native control that exists already;
// it never opens and forwards to that control.
//
// Unlike the NSObject wrappers, a control wrapper releases its native control
// only through an explicit Release, never when it dies or closes. An opened
// control stays alive (FindByID finds it) until its window closes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "bridge/ObjCRuntime.h"
#include "bridge/Structures.h"
#include "framework/Ref.h"
#include "gui/Controls.h"

namespace Cocoa {

class NSAttributedString;
class NSCell;
class NSFont;
class NSFormatter;
class NSObject;
class NSView;

class NSControl : public fw::Canvas, public std::enable_shared_from_this<NSControl> {
public:
  // AppKit's text alignments.
  enum class NSTextAlignment : int64_t { Left = 0, Right = 1, Center = 2, Justified = 3, Natural = 4 };

  // A control that makes its native control when its window opens.
  explicit NSControl(std::string name = {});
  // Also makes a native control at once, initialised with the frame
  // (left, top, width, height; not flipped), and places the canvas there.
  NSControl(std::string name, int64_t left, int64_t top, int64_t width, int64_t height);
  // Wraps an existing native control: `hasOwnership` true takes over the
  // caller's reference, false retains the control.
  NSControl(id control, bool hasOwnership);

  // Events. Open, Close and Paint are the canvas's own: Open is raised once
  // the native control is set up, Close when the window closes, Paint after
  // the enabled state has been handed to the native control. The canvas's
  // key events are not raised.
  std::function<void()> Action;
  // The view to put into the canvas in place of the native control (which
  // it should hold); nil for the native control itself.
  std::function<id(const NSRect& frame)> CreateSubview;
  // The native class to create; "" for the default.
  std::function<std::string()> NSClassName;
  // Initialises an allocated native object, answering it (or nil for "init"
  // instead). Only RaiseInitialize raises it: Open initialises with the frame.
  std::function<id(id object)> Initialize;

  // The font the native control gets when it opens and on InvalidateFont:
  // a family name, "System" or "SmallSystem".
  std::string TextFont = "System";
  double TextSize = 0;
  bool Bold = false;
  bool Italic = false;
  bool Underlined = false; // kept only

  // The native control; nil before it is made, or when it could not be.
  id Id() const { return mId; }
  id ConvertedId() const { return mId; }
  // This control minus the other, as pointers; 1 for no other control. A
  // control therefore never equals Nil.
  int64_t Compare(const NSControl* other) const;
  // Sends "retain"; Nil, sending nothing, without a native control.
  virtual fw::Ref<NSControl> Retain();
  virtual void Release();

  // The opened control whose native control is `control`; Nil for none.
  static fw::Ref<NSControl> FindByID(id control);

  virtual void CalcSize();
  virtual void SizeToFit();
  virtual void NeedsDisplay();
  // The native cell, neither wrapped nor retained; nil without a control.
  virtual id Cell() const;
  // An empty cell raises fw::NilObjectException.
  virtual void DrawCell(const fw::Ref<NSCell>& cell);
  virtual void DrawCellInside(const fw::Ref<NSCell>& cell);
  virtual void SelectCell(const fw::Ref<NSCell>& cell);
  virtual void UpdateCell(const fw::Ref<NSCell>& cell);
  virtual void UpdateCellInside(const fw::Ref<NSCell>& cell);
  // Gives the native control the font of the text properties; an unknown
  // family leaves its font as it is.
  virtual void InvalidateFont();

  // Values and geometry. Without a native control the getters answer the
  // defaults below and the setters do nothing.
  NSTextAlignment Alignment() const; // Natural
  void SetAlignment(NSTextAlignment alignment);
  bool AllowsExpansionToolTips() const; // also false where the kit lacks it
  void SetAllowsExpansionToolTips(bool allows);
  fw::Ref<NSAttributedString> AttributedStringValue() const; // an empty string
  void SetAttributedStringValue(const fw::Ref<NSAttributedString>& value);
  bool autoresizesSubviews() const;
  std::string Description() const;
  double DoubleValue() const;
  void SetDoubleValue(double value);
  double FloatValue() const; // single precision, widened
  void SetFloatValue(double value);
  // Always a wrapper; it holds no font without a native control. Setting an
  // empty Ref raises fw::NilObjectException.
  fw::Ref<NSFont> Font() const;
  void SetFont(const fw::Ref<NSFont>& font);
  fw::Ref<NSFormatter> Formatter() const;
  void SetFormatter(const fw::Ref<NSFormatter>& formatter);
  // The native "frame" and "bounds" (the canvas's own place is GetBounds).
  NSRect Frame() const;
  void SetFrame(const NSRect& frame);
  NSRect NativeBounds() const;
  void SetNativeBounds(const NSRect& bounds);
  int64_t IntegerValue() const; // -1
  void SetIntegerValue(int64_t value);
  bool IsFlipped() const;
  std::string StringValue() const;
  void SetStringValue(const std::string& value);
  // The native control as a view; Nil without one.
  fw::Ref<NSView> View() const;
  // Nil without a native control. Setting a valid object makes it the
  // control, without taking a reference or registering it.
  fw::Ref<NSObject> ObjectValue() const;
  void SetObjectValue(const fw::Ref<NSObject>& value);

  // The native target's action:.
  void HandleAction(id sender);

  // The native control takes the keyboard focus in the window's chain.
  id FocusView() const override { return mId ? mId : NativeView(); }

protected:
  // For subclasses whose native class is known at construction.
  NSControl(std::string name, const std::string& nativeClass, int64_t left, int64_t top, int64_t width,
            int64_t height);

  // The control's own events, which a subclass may take over: Open (after
  // the native control is set up) and the native class name.
  virtual void Event_Open();
  virtual std::string Event_NSClassName();

  template <class R, class... A> R Send(const char* selector, const A&... args) const {
    return Cocoa::Send<R>(mId, selector, args...);
  }

private:
  friend struct NSControlInternals; // the tests' access to RaiseInitialize

  // The allocated `object` initialised by the Initialize event, or by "init"
  // where the event answers nil; nil for nil. The frame is not used.
  id RaiseInitialize(id object, const NSRect& frame);

  // The canvas's events.
  void OnOpen() final;
  void OnClose() final;
  void OnPaint(fw::Graphics& surface, const fw::Bounds& area) final;
  bool OnKeyDown(const std::string& key) final;
  void OnKeyUp(const std::string& key) final;

  // Event_NSClassName, or the wrapper's own class name.
  std::string NativeClassName();
  // The native answer, or `fallback` without a native control.
  template <class R, class... A> R Ask(R fallback, const char* selector, const A&... args) const {
    return mId ? Send<R>(selector, args...) : fallback;
  }
  template <class... A> void Tell(const char* selector, const A&... args) {
    if (mId) Send<void>(selector, args...);
  }

  id mId = nullptr;
  id mTarget = nullptr;
  id mTargeted = nullptr; // the native control that has mTarget
};

} // namespace Cocoa
