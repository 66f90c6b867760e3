#pragma once
// The framework's controls on native views.
#include "gui/Control.h"

#include <functional>
#include <string>
#include <vector>

namespace fw {

class Graphics;

// A control whose native action (a click) raises Action. An exception
// thrown by the handler goes to the application's unhandled-exception event.
class ActionControl : public Control {
public:
  ~ActionControl() override;
  std::function<void()> Action;

  // Clicks the control, as the user would.
  void Press();
  // The native target's callback.
  void HandleAction(id sender);

protected:
  ActionControl(std::string name, id view);
  // Raised by a click (and where a subclass says); raises Action. A
  // subclass may take the event over.
  virtual void OnAction();

private:
  Cocoa::DelegateObject<ActionControl> mTarget;
};

class PushButton : public ActionControl {
public:
  PushButton(std::string name, const std::string& caption);
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  // The default button answers the Return key and shows the Return mark;
  // the cancel button answers Escape.
  bool Default() const;
  void SetDefault(bool isDefault);
  bool Cancel() const;
  void SetCancel(bool isCancel);

protected:
  // GNUstep's standard height (that of its own panels' push buttons, or the
  // theme's when taller), centred on the row it is given: a shorter button
  // drew its caption on its bottom border.
  Bounds Fitted(const Bounds& bounds) const override;
};

class CheckBox : public ActionControl {
public:
  CheckBox(std::string name, const std::string& caption);
  std::string Caption() const;
  // The mixed state reads as unchecked.
  bool Value() const;
  // Raises Action at once when this changes the state, as a click would.
  void SetValue(bool checked);
};

class Label : public Control {
public:
  Label(std::string name, const std::string& text);
  std::string Text() const;
  void SetText(const std::string& text);
  // The system font at its default size, or the small system font.
  void SetFont(bool small, bool bold);
  void SetCentred(bool centred);
  // Several lines, wrapped at the label's width.
  void SetWraps(bool wraps);
};

// Several lines of editable text with a vertical scroll bar and the find
// panel; Tab moves the keyboard focus instead of typing a tab. Line ends are
// kept as line feeds.
class TextArea : public Control {
public:
  explicit TextArea(std::string name);
  ~TextArea() override;
  std::string Text() const;
  void SetText(const std::string& text);
  // Adds `text` at the end and scrolls the end into view.
  void AppendText(const std::string& text);
  // Misspelt words are marked as the user types.
  bool SpellChecking() const;
  void SetSpellChecking(bool on);
  id FocusView() const override { return mTextView; }

private:
  id mTextView;
};

// A spinning wheel that turns while it is shown.
class ProgressWheel : public Control {
public:
  explicit ProgressWheel(std::string name);
  void SetVisible(bool visible) override;
};

// A view drawn on a transparent drawing surface of its own size, which is
// then shown in the view: its Paint handler draws on the surface, given the
// area to draw. It takes the keyboard focus only while it is in the
// window's focus order (a tab stop with a TabIndex); its key presses then
// raise KeyDown and KeyUp. An exception thrown by a handler goes to the
// application's unhandled-exception event.
class Canvas : public Control {
public:
  explicit Canvas(std::string name);
  ~Canvas() override;
  // The window has closed.
  std::function<void()> Close;
  std::function<void(Graphics& surface, const Bounds& area)> Paint;
  // `key` is the text the key types. True consumes the key; otherwise it
  // goes on to the next responder.
  std::function<bool(const std::string& key)> KeyDown;
  std::function<void(const std::string& key)> KeyUp;
  // The canvas became the first responder.
  std::function<void()> GotFocus;

  // The view's drawRect:, keyDown:, keyUp:, acceptsFirstResponder and
  // becomeFirstResponder.
  void HandlePaint(Cocoa::NSRect area);
  void HandleKeyDown(id event);
  void HandleKeyUp(id event);
  bool AcceptsFocus() const;
  bool HandleBecomeFocus();

protected:
  // Each raises the event of its name; a subclass may take the event over.
  void OnClose() override;
  virtual void OnPaint(Graphics& surface, const Bounds& area);
  virtual bool OnKeyDown(const std::string& key);
  virtual void OnKeyUp(const std::string& key);
  virtual void OnGotFocus();
};

// A thin line between groups of controls.
class Separator : public Control {
public:
  explicit Separator(std::string name);
};

// Pages of controls of which one is shown at a time. Each page is a view
// that fills the panel, so a control keeps its own visibility on its page.
class PagePanel : public Control {
public:
  PagePanel(std::string name, int pageCount);
  ~PagePanel() override;
  int PageCount() const { return int(mPages.size()); }
  int Value() const { return mValue; }
  void SetValue(int page);
  // Moves `control`, already added to the window, onto `page`; its bounds
  // count from the panel's top-left.
  void Add(int page, Control& control);

private:
  std::vector<id> mPages;
  int mValue = 0;
};

} // namespace fw
