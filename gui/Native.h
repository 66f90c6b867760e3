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
// An NSTextView on which Tab and Shift-Tab move the keyboard focus.
Class TabbingTextViewClass();

// The shared NSApplication (created on first use).
id NativeApplication();
// Posts an empty event: a run loop told to stop notices only with the next one.
void WakeEventLoop();
// Ends the modal session that runs now as one ended by no button of its own
// (NSModalResponseAbort), which its caller takes as Cancel; false when none runs.
bool CancelModalSession();

} // namespace fw::gui
