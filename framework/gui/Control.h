#pragma once
// Base of the controls a window holds: one native view, a name, a place in
// the window counted from its top-left corner, anchoring to the window's
// edges and a place in the keyboard focus order.
#include "framework/gui/Native.h"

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
  void SetBounds(const Bounds& bounds);
  void SetAnchors(const Anchors& anchors);

  bool Visible() const;
  virtual void SetVisible(bool visible);
  bool Enabled() const;
  void SetEnabled(bool enabled);

  // Position in the window's keyboard focus order; -1 keeps the control out.
  int TabIndex = -1;

  // Raised once per control, in the order the window added them, after the
  // window has made all its controls and before the window's own Open. By
  // default runs the Open handler, when one is attached.
  virtual void Event_Open();
  std::function<void()> Open;

  // The view placed in the window, and the one that takes the keyboard
  // focus (they differ for controls inside a scroll view).
  id NativeView() const { return mView; }
  virtual id FocusView() const { return mView; }

protected:
  // Takes over the owned (+1) `view`.
  Control(std::string name, id view);

private:
  friend class Window;
  std::string mName;
  id mView;
  Window* mParent = nullptr;
};

} // namespace fw
