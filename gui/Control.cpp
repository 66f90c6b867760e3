#include "gui/Control.h"

#include "framework/Exceptions.h"
#include "gui/Window.h"

namespace fw {

using namespace gui;
using Cocoa::NSPoint;
using Cocoa::NSRect;
using Cocoa::NSSize;

namespace {

// GNUstep keeps the unflipped meaning of the vertical margins even in the
// window's flipped content view: the maximum-Y margin is the top one.
unsigned long AutoresizingMask(const Anchors& anchors) {
  unsigned long mask = 0;
  if (anchors.Left && anchors.Right) mask |= kWidthSizable;
  else if (anchors.Left) mask |= kMaxXMargin;
  else if (anchors.Right) mask |= kMinXMargin;
  else mask |= kMinXMargin | kMaxXMargin;
  if (anchors.Top && anchors.Bottom) mask |= kHeightSizable;
  else if (anchors.Top) mask |= kMinYMargin;
  else if (anchors.Bottom) mask |= kMaxYMargin;
  else mask |= kMinYMargin | kMaxYMargin;
  return mask;
}

} // namespace

Control::Control(std::string name, id view) : mName(std::move(name)), mView(view) {
  SetAnchors({});
}

Control::~Control() { Cocoa::ReleaseQuietly(mView); }

Bounds Control::GetBounds() const {
  NSRect frame = Cocoa::Send<NSRect>(mView, "frame");
  return {frame.origin.x, frame.origin.y, frame.size.width, frame.size.height};
}

void Control::SetBounds(const Bounds& given) {
  const Bounds bounds = Fitted(given);
  Cocoa::Send<void>(mView, "setFrame:", NSRect{{bounds.Left, bounds.Top}, {bounds.Width, bounds.Height}});
}

void Control::SetAnchors(const Anchors& anchors) {
  Cocoa::Send<void>(mView, "setAutoresizingMask:", AutoresizingMask(anchors));
}

bool Control::Visible() const { return !Cocoa::Send<bool>(mView, "isHidden"); }

void Control::SetVisible(bool visible) { Cocoa::Send<void>(mView, "setHidden:", !visible); }

// Views that are not native controls (canvases, scroll views, boxes) keep
// the state here, and are redrawn to show it.
bool Control::Enabled() const {
  return Cocoa::detail::Responds(mView, "isEnabled") ? Cocoa::Send<bool>(mView, "isEnabled") : mEnabled;
}

void Control::SetEnabled(bool enabled) {
  mEnabled = enabled;
  if (Cocoa::detail::Responds(mView, "setEnabled:")) Cocoa::Send<void>(mView, "setEnabled:", enabled);
  else Cocoa::Send<void>(mView, "setNeedsDisplay:", true);
}

void Control::OnOpen() {
  if (Open) Open();
}

void Control::SetFocus() {
  if (!mParent) throw NilObjectException("The control " + mName + " is in no window");
  Cocoa::Send<bool>(mParent->Handle(), "makeFirstResponder:", FocusView());
}

} // namespace fw
