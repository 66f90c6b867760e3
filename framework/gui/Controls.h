#pragma once
// The framework's controls on native views.
#include "framework/gui/Control.h"

#include <functional>
#include <string>
#include <vector>

namespace fw {

// A control whose native action (a click) raises Action. An exception
// thrown by the handler goes to the application's unhandled-exception event.
class ActionControl : public Control {
public:
  ~ActionControl() override;
  std::function<void()> Action;
  // Raised by a click (and by what the subclass says); by default runs the
  // Action handler, when one is attached.
  virtual void Event_Action();

  // Clicks the control, as the user would.
  void Press();
  // The native target's callback.
  void HandleAction(id sender);

protected:
  ActionControl(std::string name, id view);

private:
  Cocoa::DelegateObject<ActionControl> mTarget;
};

class PushButton : public ActionControl {
public:
  PushButton(std::string name, const std::string& caption);
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  // The default button answers the Return key.
  bool Default() const;
  void SetDefault(bool isDefault);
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
};

// Several lines of editable text with a vertical scroll bar; Tab moves the
// keyboard focus instead of typing a tab. Line ends are kept as line feeds.
class TextArea : public Control {
public:
  explicit TextArea(std::string name);
  ~TextArea() override;
  std::string Text() const;
  void SetText(const std::string& text);
  // Adds `text` at the end and scrolls the end into view.
  void AppendText(const std::string& text);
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

// A view whose drawing is done by its Paint handler, given the area to draw.
class Canvas : public Control {
public:
  explicit Canvas(std::string name);
  ~Canvas() override;
  std::function<void(const Bounds& area)> Paint;
  // The view's drawRect:.
  void HandlePaint(Cocoa::NSRect area);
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
