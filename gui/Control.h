#pragma once
// Base of the controls a window holds: one native view, a name, a place in
// the window counted from its top-left corner, anchoring to the window's
// edges and a place in the keyboard focus order.
#include "gui/Native.h"

#include <functional>
#include <string>

namespace fw {

class Window;

struct Bounds {
  double Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const Bounds&) const = default;
};

// The window edges from which a control keeps its distance when the window
// is resized; anchored to both edges of a direction, it stretches.
struct Anchors {
  bool Left = true, Top = true, Right = false, Bottom = false;
};

class Control {
public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return mName; }
  Window* Parent() const { return mParent; }

  Bounds GetBounds() const;
  // Places the control in the given bounds, or where the kind of control
  // fits itself within them.
  void SetBounds(const Bounds& bounds);
  void SetAnchors(const Anchors& anchors);

  bool Visible() const;
  virtual void SetVisible(bool visible);
  bool Enabled() const;
  void SetEnabled(bool enabled);

  // Position in the window's keyboard focus order; -1 keeps the control out.
  int TabIndex = -1;
  // Whether Tab stops at the control; false keeps it out of the focus order
  // while it keeps its TabIndex.
  bool TabStop = true;

  // Makes the focus view the first responder of the control's window.
  // NilObjectException for a control in no window.
  virtual void SetFocus();

  // The window has built its controls (raised in the order they were added,
  // before the window's own Open).
  std::function<void()> Open;

  // The view placed in the window, and the one that takes the keyboard
  // focus (they differ for controls inside a scroll view).
  id NativeView() const { return mView; }
  virtual id FocusView() const { return mView; }

protected:
  // Takes over the owned (+1) `view`.
  Control(std::string name, id view);

  // Raised by the window once it has its controls, and when it closes
  // (after its own Close). OnOpen raises Open; a subclass may take it over.
  virtual void OnOpen();
  virtual void OnClose() {}

  // The frame the control takes for the bounds it is given.
  virtual Bounds Fitted(const Bounds& bounds) const { return bounds; }

private:
  friend class Window;
  std::string mName;
  id mView;
  Window* mParent = nullptr;
  bool mEnabled = true;
};

} // namespace fw
