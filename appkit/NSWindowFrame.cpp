// Cocoa::NSWindow: frame, size limits and coordinate conversion.
#include "appkit/NSScreen.h"
#include "appkit/NSWindow.h"

namespace Cocoa {

// Frame rectangles are in screen coordinates, with the origin at the bottom left, and cover the
// title bar and borders as well as the content.
NSRect NSWindow::Frame() const { return Send<NSRect>("frame"); }

void NSWindow::SetFrame(const NSRect& frame, bool display, bool animate) {
  Send<void>("setFrame:display:animate:", frame, display, animate);
}

void NSWindow::SetFrame(const NSRect& frame, bool display) { Send<void>("setFrame:display:", frame, display); }

// A setter despite the bare name: it moves the bottom-left corner of the frame and keeps the size.
// FrameTopLeftPoint does the same by the top-left corner.
void NSWindow::FrameOrigin(const NSPoint& origin) { Send<void>("setFrameOrigin:", origin); }

void NSWindow::FrameTopLeftPoint(const NSPoint& topLeft) { Send<void>("setFrameTopLeftPoint:", topLeft); }

// The result is the top-left point for the next window, so a cascade is made by feeding each
// result into the call on the following window.
NSPoint NSWindow::CascadeTopLeftFromPoint(const NSPoint& topLeft) {
  return Send<NSPoint>("cascadeTopLeftFromPoint:", topLeft);
}

void NSWindow::Center() { Send<void>("center"); }

// Only computes: the adjusted rectangle is returned and the window stays where it is until the
// caller passes the result to SetFrame.
NSRect NSWindow::ConstrainFrameRect(const NSRect& frame, const fw::Ref<NSScreen>& screen) const {
  return Send<NSRect>("constrainFrameRect:toScreen:", frame, IdOf(screen));
}

// ContentRect and FrameRect are inverses that work on the argument, not on the window's present
// frame. If the title bar takes 22 points and there are no side borders, a frame of 400 by 322
// gives a content of 400 by 300, and back.
NSRect NSWindow::ContentRect(const NSRect& frame) const { return Send<NSRect>("contentRectForFrameRect:", frame); }

NSRect NSWindow::FrameRect(const NSRect& content) const { return Send<NSRect>("frameRectForContentRect:", content); }

// Shifts from window to screen coordinates: in a window whose frame origin is (100, 50), a
// rectangle at (10, 20) comes out at (110, 70). The size is kept.
NSRect NSWindow::ConvertRectToScreen(const NSRect& rect) const { return Send<NSRect>("convertRectToScreen:", rect); }

NSRect NSWindow::ConvertRectFromScreen(const NSRect& rect) const {
  return Send<NSRect>("convertRectFromScreen:", rect);
}

// Backing coordinates count pixels, not points. The three backing calls go through SendIfResponds
// because a kit may lack these selectors.
NSRect NSWindow::ConvertRectToBacking(const NSRect& rect) const {
  return SendIfResponds<NSRect>("convertRectToBacking:", rect);
}

NSRect NSWindow::ConvertRectFromBacking(const NSRect& rect) const {
  return SendIfResponds<NSRect>("convertRectFromBacking:", rect);
}

NSRect NSWindow::BackingAlignedRect(const NSRect& rect, uint64_t options) const {
  return SendIfResponds<NSRect>("backingAlignedRect:options:", rect, options);
}

// The answer is a duration in seconds for an animated change to this frame; asking does not start
// one.
double NSWindow::AnimationResizeTime(const NSRect& frame) const { return Send<double>("animationResizeTime:", frame); }

int64_t NSWindow::ResizeFlags() const { return Send<int64_t>("resizeFlags"); }

// Writes the frame to the user defaults under the name; the SetFrame overloads that take a string
// read it back.
void NSWindow::SaveFrame(const std::string& name) { Send<void>("saveFrameUsingName:", name); }

// Restores a saved frame, unlike the overloads that take a rectangle. False means that no frame
// could be read under that name.
bool NSWindow::SetFrame(const std::string& name) { return Send<bool>("setFrameUsingName:", name); }

// With force the saved size is applied even to a window that the user cannot resize.
bool NSWindow::SetFrame(const std::string& name, bool force) {
  return Send<bool>("setFrameUsingName:force:", name, force);
}

// The same text form as a saved frame, but handed to the caller, who can store it anywhere and
// give it to SetFrameString.
std::string NSWindow::FrameString() const { return Send<std::string>("stringWithSavedFrame"); }

void NSWindow::SetFrameString(const std::string& frame) { Send<void>("setFrameFromString:", frame); }

std::string NSWindow::FrameAutosaveName() const { return Send<std::string>("frameAutosaveName"); }

// Sent as bool because the kit's method returns one: NO when another window already uses the name.
// That answer is dropped here, so reading FrameAutosaveName back shows whether the name was taken.
void NSWindow::SetFrameAutosaveName(const std::string& name) { Send<bool>("setFrameAutosaveName:", name); }

NSSize NSWindow::AspectRatio() const { return Send<NSSize>("aspectRatio"); }
// In AppKit an aspect ratio and resize increments replace each other: setting one cancels the
// other.
void NSWindow::SetAspectRatio(const NSSize& ratio) { Send<void>("setAspectRatio:", ratio); }
NSSize NSWindow::ContentAspectRatio() const { return Send<NSSize>("contentAspectRatio"); }
void NSWindow::SetContentAspectRatio(const NSSize& ratio) { Send<void>("setContentAspectRatio:", ratio); }
NSSize NSWindow::ContentMaxSize() const { return Send<NSSize>("contentMaxSize"); }
// Content limits measure the area inside the frame and, in AppKit, take precedence over MinSize
// and MaxSize, which include the title bar.
void NSWindow::SetContentMaxSize(const NSSize& size) { Send<void>("setContentMaxSize:", size); }
NSSize NSWindow::ContentMinSize() const { return Send<NSSize>("contentMinSize"); }
void NSWindow::SetContentMinSize(const NSSize& size) { Send<void>("setContentMinSize:", size); }
NSSize NSWindow::ContentResizeIncrements() const { return Send<NSSize>("contentResizeIncrements"); }
void NSWindow::SetContentResizeIncrements(const NSSize& increments) {
  Send<void>("setContentResizeIncrements:", increments);
}
NSSize NSWindow::MaxSize() const { return Send<NSSize>("maxSize"); }
void NSWindow::SetMaxSize(const NSSize& size) { Send<void>("setMaxSize:", size); }
NSSize NSWindow::MinSize() const { return Send<NSSize>("minSize"); }
void NSWindow::SetMinSize(const NSSize& size) { Send<void>("setMinSize:", size); }
NSSize NSWindow::ResizeIncrements() const { return Send<NSSize>("resizeIncrements"); }
void NSWindow::SetResizeIncrements(const NSSize& increments) { Send<void>("setResizeIncrements:", increments); }
void NSWindow::SetContentSize(const NSSize& size) { Send<void>("setContentSize:", size); }

// In window coordinates and read at the moment of the call, not from the current event, so the
// point may lie outside the window.
NSPoint NSWindow::MouseLocation() const { return Send<NSPoint>("mouseLocationOutsideOfEventStream"); }

double NSWindow::BackingScaleFactor() const {
  // The fallback is 1.0, one pixel per point, so that callers can multiply by it: 100 points stay
  // 100 pixels there and become 200 at a factor of 2.0.
  return RespondsToSelector("backingScaleFactor") ? Send<double>("backingScaleFactor") : 1.0;
}

bool NSWindow::InLiveResize() const { return SendIfResponds<bool>("inLiveResize"); }

bool NSWindow::PreservesContentDuringLiveResize() const { return Send<bool>("preservesContentDuringLiveResize"); }
void NSWindow::SetPreservesContentDuringLiveResize(bool value) {
  Send<void>("setPreservesContentDuringLiveResize:", value);
}
bool NSWindow::ShowsResizeIndicator() const { return Send<bool>("showsResizeIndicator"); }
void NSWindow::SetShowsResizeIndicator(bool value) { Send<void>("setShowsResizeIndicator:", value); }

} // namespace Cocoa
