#pragma once
// What the GUI classes share on the native side: views made from a class,
// their autoresizing mask bits, and the run-time view classes that count
// from the top-left.
#include "bridge/DelegateClass.h"
#include "bridge/Messaging.h"
#include "bridge/Structures.h"

namespace fw::gui {

// NSView's autoresizing mask bits.
constexpr unsigned long kMinXMargin = 1, kWidthSizable = 2, kMaxXMargin = 4;
constexpr unsigned long kMinYMargin = 8, kHeightSizable = 16, kMaxYMargin = 32;

// alloc + initWithFrame: (+1).
id NewView(Class cls, const Cocoa::NSRect& frame = {});
id NewView(const char* className, const Cocoa::NSRect& frame = {});

// The `isFlipped` method answering YES, for run-time view classes.
Cocoa::MethodDescription FlippedMethod();
// An NSView with top-left coordinates: page panels.
Class FlippedViewClass();
// A window's content: a flipped view whose controls leave Return to an
// editable text view that has the keyboard; elsewhere the default button
// answers it.
Class ContentViewClass();
// An NSTextView on which Tab and Shift-Tab move the keyboard focus, and
// which a click gives the keyboard also on a window that is not key yet.
Class TabbingTextViewClass();

// The shared NSApplication (created on first use).
id NativeApplication();
// Posts an empty event: a run loop told to stop notices only with the next one.
void WakeEventLoop();
// Ends the modal session that runs now as one ended by no button of its own
// (NSModalResponseAbort), which its caller takes as Cancel; false when none runs.
bool CancelModalSession();

// The window the commands act on: the window of the modal session that runs,
// from the moment it begins (the window manager may give it the keyboard
// much later), else the key window; nil for none.
id CommandWindow();
// The first object along the window's responder chain, from its first
// responder to the window itself, then its delegate, that takes the action;
// nil for none. The kit's own search goes on past the window, to the main
// window and the application.
id TakerOfAction(id window, SEL action);
// Whether `target` may act while `modal` is the window of the modal
// session: it is that window, on its responder chain or its delegate, or
// works when modal (the kit's worksWhenModal, as a panel may).
bool WorksWhenModal(id target, id modal);

} // namespace fw::gui
