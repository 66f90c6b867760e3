/*
 * Builds the framework's controls on native views and turns messages from those views back into
 * C++ handlers. Captions, check states, key equivalents and text are read from the native view on
 * demand, so little is stored twice; the page panel's current page is one exception. A click
 * reaches the shared target class as fire: and runs through HandleAction and OnAction to the
 * Action handler, while a canvas view passes painting, keys and focus through its Handle methods
 * to the matching On methods. Those links to C++ objects are made in the constructors and cut in
 * the destructors, before the base class releases the view.
 */
#include "gui/Controls.h"

#include "bridge/ClassLookup.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "gui/Picture.h"
#include "shims/ImagePixels.h"

#include <algorithm>
#include <cmath>

namespace fw {

using namespace gui;
using Cocoa::NSPoint;
using Cocoa::NSRect;
using Cocoa::NSSize;

namespace {

// NSButton types and bezel, NSBox and NSScrollView constants.
// These are C enumerations: 32 bits wide.
constexpr unsigned kSwitchButton = 3, kMomentaryPushInButton = 7, kRoundedBezel = 1;
constexpr unsigned kSeparatorBox = 2, kNoTitle = 0, kBezelBorder = 2;
constexpr unsigned kSpinningStyle = 1;

id NewButton(unsigned type, const std::string& caption) {
  id button = NewView("NSButton");
  Cocoa::Send<void>(button, "setButtonType:", type);
  if (type == kMomentaryPushInButton) Cocoa::Send<void>(button, "setBezelStyle:", kRoundedBezel);
  Cocoa::Send<void>(button, "setTitle:", caption);
  return button;
}

// An Objective-C class name can be registered only once in a process, so the class is kept in a
// function-local static and shared by the action controls.
Class ActionTargetClass() {
  static Cocoa::ClassOnce cls;
  return cls.Get([] {
    return Cocoa::MakeDelegateClass(
        "LWActionTarget", "NSObject", {Cocoa::EntryPoint<&ActionControl::HandleAction>::Method("fire:")});
  });
}

// Here the view itself receives the messages, with no separate target object; the Canvas
// constructor enters the pair of view and canvas in the DelegateMap. The view is flipped, which is
// why HandlePaint has to turn its image over.
Class PaintedViewClass() {
  static Cocoa::ClassOnce cls;
  return cls.Get([] {
    return Cocoa::MakeDelegateClass(
        "LWPaintedView", "NSView",
        {FlippedMethod(), Cocoa::EntryPoint<&Canvas::HandlePaint>::Method("drawRect:"),
         Cocoa::EntryPoint<&Canvas::HandleKeyDown>::Method("keyDown:"),
         Cocoa::EntryPoint<&Canvas::HandleKeyUp>::Method("keyUp:"),
         Cocoa::EntryPoint<&Canvas::AcceptsFocus>::Method("acceptsFirstResponder"),
         Cocoa::EntryPoint<&Canvas::HandleBecomeFocus>::Method("becomeFirstResponder")});
  });
}

// GNUstep's own panels draw their push buttons 24 px high; its rounded
// bezel is drawn 7 px inside the button's frame. The cell's own size (25 px)
// drew a button 18 px high whose Return mark touched its rounded end.
constexpr double kPushButtonHeight = 24 + 7;

// The Return mark GNUstep shows at a default button's right end, with room
// between it and the button's rounded end; made once, kept by its name.
id ReturnMarkWithRoom() {
  constexpr double kRoom = 6;
  constexpr unsigned long kSourceOver = 2; // NSCompositeSourceOver
  const std::string name = "LWReturnMarkWithRoom";
  Class images = Cocoa::CachedClass<"NSImage">();
  // Later calls end here, with the image that the first one registered under this name. SetDefault
  // relies on getting the same object back when it compares images.
  if (id made = Cocoa::Send<id>(images, "imageNamed:", name)) return made;
  id mark = Cocoa::Send<id>(images, "imageNamed:", std::string("common_ret"));
  if (!mark) return nullptr;
  const NSSize size = Cocoa::Send<NSSize>(mark, "size");
  id roomy = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSImage"), "initWithSize:", NSSize{size.width + kRoom, size.height});
  Cocoa::Send<void>(roomy, "lockFocus");
  // An empty source rectangle means the whole image. Drawn at x 0, the mark leaves the added width
  // free on its right: a mark 12 wide gives an image 18 wide with 6 clear.
  Cocoa::Send<void>(mark, "drawAtPoint:fromRect:operation:fraction:", NSPoint{0, 0}, NSRect{}, kSourceOver, 1.0);
  Cocoa::Send<void>(roomy, "unlockFocus");
  Cocoa::Send<bool>(roomy, "setName:", name); // the name keeps it for the process
  return roomy;
}

// GNUstep lays out only line feeds as line breaks, so CR and CR LF become LF.
std::string WithLineFeeds(const std::string& text) { return ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\r", "\n"); }

} // namespace

ActionControl::ActionControl(std::string name, id view)
    : Control(std::move(name), view), mTarget(ActionTargetClass(), this) {
  // The target must exist before the view is pointed at it; the initializer list has made it by
  // now. The selector below has to match the method name given in ActionTargetClass.
  Cocoa::Send<void>(view, "setTarget:", mTarget.Get());
  Cocoa::Send<void>(view, "setAction:", sel_registerName("fire:"));
}

// Targets are not retained: the control must not point at a freed one.
ActionControl::~ActionControl() {
  // The view and the target are both still alive here, as members and the base class are destroyed
  // after this body. An exception leaving a destructor would end the program, so it is swallowed.
  try {
    Cocoa::Send<void>(NativeView(), "setTarget:", nullptr);
  } catch (...) {
  }
}

void ActionControl::HandleAction(id) { OnAction(); }

void ActionControl::OnAction() {
  if (!Action) return;
  auto action = Action; // the handler may replace itself
  action();
}

// The click goes through the native view and comes back as fire:, so it takes the same path as a
// user's click instead of calling OnAction directly.
void ActionControl::Press() { Cocoa::Send<void>(NativeView(), "performClick:", nullptr); }

PushButton::PushButton(std::string name, const std::string& caption)
    : ActionControl(std::move(name), NewButton(kMomentaryPushInButton, caption)) {}

std::string PushButton::Caption() const { return Cocoa::Send<std::string>(NativeView(), "title"); }

void PushButton::SetCaption(const std::string& caption) {
  Cocoa::Send<void>(NativeView(), "setTitle:", caption);
}

// A button has one key equivalent, which Cancel reads too. It can therefore answer Return or
// Escape but not both, and the last setter called decides.
bool PushButton::Default() const { return Cocoa::Send<std::string>(NativeView(), "keyEquivalent") == "\r"; }

void PushButton::SetDefault(bool isDefault) {
  Cocoa::Send<void>(NativeView(), "setKeyEquivalent:", std::string(isDefault ? "\r" : ""));
  id mark = ReturnMarkWithRoom();
  // Turning the default off removes the image only if it is the Return mark, so another image on
  // the button stays.
  if (isDefault) Cocoa::Send<void>(NativeView(), "setImage:", mark);
  else if (mark && Cocoa::Send<id>(NativeView(), "image") == mark) Cocoa::Send<void>(NativeView(), "setImage:", nullptr);
}

bool PushButton::Cancel() const { return Cocoa::Send<std::string>(NativeView(), "keyEquivalent") == "\e"; }

void PushButton::SetCancel(bool isCancel) {
  Cocoa::Send<void>(NativeView(), "setKeyEquivalent:", std::string(isCancel ? "\e" : ""));
}

// Half of the height difference goes above the row, rounded down to whole pixels. With a height of
// 31, a row at top 100 and 22 high gives floor(4.5) = 4, so the button starts at 96. Bounds that
// already have the fitted height come back unchanged, so setting a button's own bounds again does
// not move it.
Bounds PushButton::Fitted(const Bounds& bounds) const {
  const double height =
      std::max(kPushButtonHeight, Cocoa::Send<Cocoa::NSSize>(Cocoa::Send<id>(NativeView(), "cell"), "cellSize").height);
  return {bounds.Left, bounds.Top - std::floor((height - bounds.Height) / 2), bounds.Width, height};
}

CheckBox::CheckBox(std::string name, const std::string& caption)
    : ActionControl(std::move(name), NewButton(kSwitchButton, caption)) {}

std::string CheckBox::Caption() const { return Cocoa::Send<std::string>(NativeView(), "title"); }

// A mixed state reads as checked in the button's text value, so ask its state.
bool CheckBox::Value() const { return Cocoa::Send<long>(NativeView(), "state") == 1; }

void CheckBox::SetValue(bool checked) {
  const long before = Cocoa::Send<long>(NativeView(), "state");
  Cocoa::Send<void>(NativeView(), "setState:", checked ? 1 : 0);
  // Setting the state natively sends no action, so it is raised here. The raw states are compared,
  // not Value: going from mixed (-1) to unchecked (0) raises Action although Value is false both
  // times. Setting the same state again is silent, which also lets a handler repeat the value
  // without looping.
  if (Cocoa::Send<long>(NativeView(), "state") != before) OnAction();
}

Label::Label(std::string name, const std::string& text) : Control(std::move(name), NewView("NSTextField")) {
  id field = NativeView();
  Cocoa::Send<void>(field, "setEditable:", 0);
  Cocoa::Send<void>(field, "setSelectable:", 0);
  Cocoa::Send<void>(field, "setBezeled:", 0);
  Cocoa::Send<void>(field, "setDrawsBackground:", 0);
  SetText(text);
}

std::string Label::Text() const { return Cocoa::Send<std::string>(NativeView(), "stringValue"); }

void Label::SetText(const std::string& text) {
  Cocoa::Send<void>(NativeView(), "setStringValue:", text);
}

void Label::SetFont(bool small, bool bold) {
  Class fonts = Cocoa::CachedClass<"NSFont">();
  // A size of 0 asks the font class for its default size.
  const double size = small ? Cocoa::Send<double>(fonts, "smallSystemFontSize") : 0.0;
  Cocoa::Send<void>(NativeView(), "setFont:",
                    Cocoa::Send<id>(fonts, bold ? "boldSystemFontOfSize:" : "systemFontOfSize:", size));
}

void Label::SetCentred(bool centred) {
  // The kit's text alignments: 2 centred, 4 natural.
  Cocoa::Send<void>(NativeView(), "setAlignment:", uint64_t(centred ? 2 : 4));
}

void Label::SetWraps(bool wraps) { Cocoa::Send<void>(Cocoa::Send<id>(NativeView(), "cell"), "setWraps:", wraps); }

// The scroll view is the control's native view, and the text view inside it is a second owned
// view, which takes the focus and holds the text.
TextArea::TextArea(std::string name)
    : Control(std::move(name), NewView("NSScrollView")), mTextView(NewView(TabbingTextViewClass())) {
  id scroll = NativeView();
  Cocoa::Send<void>(scroll, "setHasVerticalScroller:", 1);
  Cocoa::Send<void>(scroll, "setHasHorizontalScroller:", 0);
  Cocoa::Send<void>(scroll, "setBorderType:", kBezelBorder);
  Cocoa::Send<void>(mTextView, "setEditable:", 1);
  Cocoa::Send<void>(mTextView, "setRichText:", 1);
  // Edit > Find searches it.
  Cocoa::Send<void>(mTextView, "setUsesFindPanel:", 1);
  // The text view grows downwards with its text while its width follows the scroll view, and the
  // container follows that width. Lines therefore wrap instead of needing a horizontal scroller.
  Cocoa::Send<void>(mTextView, "setVerticallyResizable:", 1);
  Cocoa::Send<void>(mTextView, "setHorizontallyResizable:", 0);
  Cocoa::Send<void>(mTextView, "setMaxSize:", NSSize{1e7, 1e7});
  Cocoa::Send<void>(mTextView, "setAutoresizingMask:", kWidthSizable);
  Cocoa::Send<void>(Cocoa::Send<id>(mTextView, "textContainer"), "setWidthTracksTextView:", 1);
  Cocoa::Send<void>(scroll, "setDocumentView:", mTextView);
}

// This gives up only the control's own reference; the scroll view holds its document view until
// the base class releases it.
TextArea::~TextArea() { Cocoa::ReleaseQuietly(mTextView); }

std::string TextArea::Text() const { return Cocoa::Send<std::string>(mTextView, "string"); }

// Text can differ from what was set: "a\r\nb" is stored and read back as "a\nb".
void TextArea::SetText(const std::string& text) { Cocoa::Send<void>(mTextView, "setString:", WithLineFeeds(text)); }

bool TextArea::SpellChecking() const { return Cocoa::Send<bool>(mTextView, "isContinuousSpellCheckingEnabled"); }

void TextArea::SetSpellChecking(bool on) {
  Cocoa::Send<void>(mTextView, "setContinuousSpellCheckingEnabled:", on);
}

void TextArea::AppendText(const std::string& text) {
  // An empty range at the end of the text, worked out anew at each call because the insertion
  // moves it. Appending 5 units to 10 inserts at 10 and then scrolls to 15. The length comes from
  // the text storage, in UTF-16 units, not from the bytes of the string.
  const auto end = [this] {
    return Cocoa::NSMakeRange(Cocoa::Send<int64_t>(Cocoa::Send<id>(mTextView, "textStorage"), "length"), 0);
  };
  Cocoa::Send<void>(mTextView, "replaceCharactersInRange:withString:", end(), WithLineFeeds(text));
  Cocoa::Send<void>(mTextView, "scrollRangeToVisible:", end());
}

ProgressWheel::ProgressWheel(std::string name) : Control(std::move(name), NewView("NSProgressIndicator")) {
  Cocoa::Send<void>(NativeView(), "setStyle:", kSpinningStyle);
  Cocoa::Send<void>(NativeView(), "setIndeterminate:", 1);
}

void ProgressWheel::SetVisible(bool visible) {
  Control::SetVisible(visible);
  // The animation is tied to visibility, so a hidden wheel does no drawing work.
  Cocoa::Send<void>(NativeView(), visible ? "startAnimation:" : "stopAnimation:", nullptr);
}

Canvas::Canvas(std::string name) : Control(std::move(name), NewView(PaintedViewClass())) {
  Cocoa::DelegateMap<Canvas>::Add(NativeView(), this);
}

// The superview may keep the view alive after the canvas is gone, so the entry goes first and late
// messages cannot reach a destroyed canvas.
Canvas::~Canvas() { Cocoa::DelegateMap<Canvas>::Remove(NativeView()); }

void Canvas::HandlePaint(NSRect area) {
  const NSRect bounds = Cocoa::Send<NSRect>(NativeView(), "bounds");
  // Fractional sizes round up so that the surface covers the view's edge: 100.5 wide gives 101
  // pixels. An empty view is left before a picture is made.
  const auto width = int64_t(std::ceil(bounds.size.width)), height = int64_t(std::ceil(bounds.size.height));
  if (width < 1 || height < 1) return;
  auto picture = New<Picture>(width, height);
  // The surface has the size of the whole view even when only part needs drawing; the area is
  // passed on so that the handler can limit its work.
  OnPaint(*picture->Graphics(), {area.origin.x, area.origin.y, area.size.width, area.size.height});
  auto* image = static_cast<CGImageRef>(picture->CopyOSHandle(Picture::CGImageHandle));
  id bitmap = Cocoa::Shims::NewBitmapOfImage(image);
  CGImageRelease(image);
  // Images draw bottom-up: in the view, which counts from the top, they are
  // turned over first.
  id context = Cocoa::Send<id>(Cocoa::CachedClass<"NSGraphicsContext">(), "currentContext");
  // The turn-over changes the shared drawing context, so it is undone afterwards. It maps y to
  // height - y: at a height of 50, y 0 lands on 50 and y 50 on 0.
  Cocoa::Send<void>(context, "saveGraphicsState");
  id turnOver = Cocoa::Send<id>(Cocoa::CachedClass<"NSAffineTransform">(), "transform");
  Cocoa::Send<void>(turnOver, "translateXBy:yBy:", 0.0, double(height));
  Cocoa::Send<void>(turnOver, "scaleXBy:yBy:", 1.0, -1.0);
  Cocoa::Send<void>(turnOver, "concat");
  Cocoa::Send<bool>(bitmap, "drawInRect:", NSRect{{0, 0}, {double(width), double(height)}});
  Cocoa::Send<void>(context, "restoreGraphicsState");
  Cocoa::ReleaseQuietly(bitmap);
}

// Our keyDown: and keyUp: replace NSResponder's, which hand the event on.
void Canvas::HandleKeyDown(id event) {
  if (!OnKeyDown(Cocoa::Send<std::string>(event, "characters")))
    Cocoa::Send<void>(Cocoa::Send<id>(NativeView(), "nextResponder"), "keyDown:", event);
}

// Unlike a key press, a release goes on to the next responder whatever the handler does, since
// OnKeyUp returns nothing.
void Canvas::HandleKeyUp(id event) {
  OnKeyUp(Cocoa::Send<std::string>(event, "characters"));
  Cocoa::Send<void>(Cocoa::Send<id>(NativeView(), "nextResponder"), "keyUp:", event);
}

// TabIndex starts at -1, so a canvas refuses the focus until it is given a place in the order.
bool Canvas::AcceptsFocus() const { return TabStop && TabIndex >= 0; }

bool Canvas::HandleBecomeFocus() {
  OnGotFocus();
  return true;
}

void Canvas::OnClose() {
  if (Close) Close();
}

void Canvas::OnPaint(Graphics& surface, const Bounds& area) {
  if (Paint) Paint(surface, area);
}

// Without a handler the key counts as not consumed, and HandleKeyDown passes it on.
bool Canvas::OnKeyDown(const std::string& key) { return KeyDown && KeyDown(key); }

void Canvas::OnKeyUp(const std::string& key) {
  if (KeyUp) KeyUp(key);
}

void Canvas::OnGotFocus() {
  if (GotFocus) GotFocus();
}

Separator::Separator(std::string name) : Control(std::move(name), NewView("NSBox")) {
  Cocoa::Send<void>(NativeView(), "setBoxType:", kSeparatorBox);
  Cocoa::Send<void>(NativeView(), "setTitlePosition:", kNoTitle);
}

// There is at least one page, even for a count of 0 or less, so the initial value 0 names a real
// page. That first page is the one left visible.
PagePanel::PagePanel(std::string name, int pageCount)
    : Control(std::move(name), NewView(FlippedViewClass())), mPages(size_t(std::max(pageCount, 1))) {
  for (size_t index = 0; index < mPages.size(); ++index) {
    mPages[index] = NewView(FlippedViewClass());
    Cocoa::Send<void>(mPages[index], "setAutoresizingMask:", kWidthSizable | kHeightSizable);
    Cocoa::Send<void>(mPages[index], "setHidden:", index != 0);
    Cocoa::Send<void>(NativeView(), "addSubview:", mPages[index]);
  }
}

PagePanel::~PagePanel() {
  for (id page : mPages) Cocoa::ReleaseQuietly(page);
}

void PagePanel::SetValue(int page) {
  // Checked before anything changes, so a bad number leaves the current page showing.
  if (page < 0 || page >= PageCount()) throw OutOfBoundsException("No page " + std::to_string(page));
  mValue = page;
  for (int index = 0; index < PageCount(); ++index)
    Cocoa::Send<void>(mPages[size_t(index)], "setHidden:", index != page);
}

void PagePanel::Add(int page, Control& control) {
  if (page < 0 || page >= PageCount()) throw OutOfBoundsException("No page " + std::to_string(page));
  // Adding a view to a new superview takes it out of its old one. Only the native view moves: the
  // control's Parent is still the window, and its frame is now counted from the page.
  Cocoa::Send<void>(mPages[size_t(page)], "addSubview:", control.NativeView());
}

} // namespace fw
