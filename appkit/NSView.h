#pragma once
// Cocoa::NSView: a native view, made here or wrapped from another wrapper's
// result.
//
// Construction, the view tree and geometry are in NSView.cpp; display,
// focus, the focus ring and live resize in NSViewDisplay.cpp; key views,
// menus, tool tips, tracking, drag and drop, scrolling and full screen in
// NSViewEvents.cpp; printing and pagination in NSViewPrinting.cpp.
//
// Object results are always wrappers, holding no object when the view
// answers nil (the EPS and PDF data excepted: Nil then). Selectors GNUstep's
// NSView lacks are sent only after a responds-to test; without one a getter
// answers its zero value and the rest sends nothing.
#include <array>
#include <cstdint>

#include "appkit/NSResponder.h"
#include "appkit/NSWindow.h"
#include "bridge/Structures.h"
#include "framework/Ref.h"

namespace Cocoa {

class NSArray;
class NSAttributedString;
class NSBitmapImageRep;
class NSData;
class NSDictionary;
class NSEvent;
class NSImage;
class NSMenu;
class NSMenuItem;
class NSPasteboard;
class NSScreen;
class NSString;

class NSView : public NSResponder {
public:
  // The kit's numbers, passed through unchanged.
  using NSWindowOrderingMode = NSWindow::NSWindowOrderingMode;
  enum class NSFocusRingType : int64_t { Default = 0, None = 1, Exterior = 2 };
  // How sibling subviews are ordered: called by the kit with two subviews and
  // the caller's context.
  using SubviewComparison = NSComparisonResult (*)(id, id, void*);

  using NSResponder::NSResponder;
  // A new native view with the frame, owned by the wrapper.
  explicit NSView(const NSRect& frame);
  NSView(int64_t x, int64_t y, int64_t width, int64_t height);

  static Class ClassRef();
  // The view whose focus is locked now; a wrapper without an object when
  // there is none.
  static fw::Ref<NSView> FocusView();

  // ---- The view tree ----
  virtual void AddSubview(const fw::Ref<NSView>& view);
  virtual void AddSubviewPositionedRelativeTo(const fw::Ref<NSView>& view, NSWindowOrderingMode mode,
                                              const fw::Ref<NSView>& other);
  virtual void RemoveFromSuperview();
  virtual void RemoveFromSuperviewWithoutNeedingDisplay();
  // ReplaceSubviewWith and SetSubviews refuse the view itself or a view
  // above it as a subview: InvalidArgumentException, the tree unchanged.
  virtual void ReplaceSubviewWith(const fw::Ref<NSView>& oldView, const fw::Ref<NSView>& newView);
  fw::Ref<NSArray> Subviews() const;
  void SetSubviews(const fw::Ref<NSArray>& views);
  fw::Ref<NSView> Superview() const;
  fw::Ref<NSWindow> Window() const;
  virtual bool IsDescendantOf(const fw::Ref<NSView>& view) const;
  virtual fw::Ref<NSView> AncestorSharedWithView(const fw::Ref<NSView>& view) const;
  fw::Ref<NSView> OpaqueAncestor() const;
  virtual void SortSubviewsUsingFunction(SubviewComparison compare, void* context);
  // The native view, neither wrapped nor retained; nil when none bears the tag.
  virtual id WithTag(int64_t tag) const;
  int64_t Tag() const;
  // The native scroll view, neither wrapped nor retained; nil when none.
  id EnclosingScrollView() const;
  fw::Ref<NSMenuItem> EnclosingMenuItem() const;

  // Hooks the kit sends as the tree, visibility or backing change.
  virtual void DidAddSubview(const fw::Ref<NSView>& view);
  virtual void WillRemoveSubview(const fw::Ref<NSView>& view);
  virtual void WillMoveToSuperView(const fw::Ref<NSView>& superview);
  virtual void DidMoveToSuperview();
  // A Nil window passes nil.
  virtual void WillMoveToWindow(const fw::Ref<NSWindow>& window);
  virtual void DidMoveToWindow();
  virtual void DidHide();
  virtual void DidUnhide();
  virtual void DidChangeBackingProperties();

  // ---- Frame, bounds and coordinate system ----
  NSRect Frame() const;
  void SetFrame(const NSRect& frame);
  virtual void FrameOrigin(const NSPoint& origin);
  virtual void FrameSize(const NSSize& size);
  double FrameRotation() const;
  void SetFrameRotation(double angle);
  NSRect Bounds() const;
  void SetBounds(const NSRect& bounds);
  virtual void BoundsOrigin(const NSPoint& origin);
  virtual void BoundsSize(const NSSize& size);
  // Overloads: a subclass overriding one adds `using NSView::BoundsRotation;` to keep the others.
  virtual void BoundsRotation(double angle);
  double BoundsRotation() const;
  virtual void TranslateOriginToPoint(const NSPoint& translation);
  virtual void ScaleUnitSquareToSize(const NSSize& scale);
  virtual void RotateByAngle(double angle);
  NSRect VisibleRect() const;
  bool IsFlipped() const;
  bool IsRotatedFromBase() const;
  bool IsRotatedOrScaledFromBase() const;
  virtual NSRect BackingAlignedRect(const NSRect& rect, uint64_t options) const;
  virtual NSPoint ConvertPointFromBacking(const NSPoint& point) const;
  bool PostsFrameChangedNotifications() const;
  void SetPostsFrameChangedNotifications(bool value);
  bool PostsBoundsChangedNotifications() const;
  void SetPostsBoundsChangedNotifications(bool value);

  // ---- Autoresizing and hiding ----
  bool AutoresizesSubviews() const;
  void SetAutoresizesSubviews(bool value);
  // The kit's bits, neither masked nor checked.
  uint64_t AutoresizingMask() const;
  void SetAutoresizingMask(uint64_t mask);
  virtual void ResizeSubviewsWithOldSize(const NSSize& oldSize);
  virtual void ResizeWithOldSuperviewSize(const NSSize& oldSuperviewSize);
  bool Hidden() const;
  void SetHidden(bool value);
  bool HiddenOrHasHiddenAncestor() const;

  // ---- Display ----
  virtual void Display();
  virtual void displayIfNeeded();
  virtual void DisplayIfNeededIgnoringOpacity();
  virtual void DisplayIfNeededInRect(const NSRect& rect);
  virtual void DisplayIfNeededInRectIgnoringOpacity(const NSRect& rect);
  virtual void DisplayRect(const NSRect& rect);
  virtual void DisplayRectIgnoringOpacity(const NSRect& rect);
  // Draws into the native graphics context given, passed unchanged.
  virtual void DisplayRectIgnoringOpacityInContext(const NSRect& rect, void* context);
  bool NeedsDisplay() const;
  void SetNeedsDisplay(bool value);
  virtual void NeedsDisplayInRect(const NSRect& rect);
  virtual bool NeedsToDrawRect(const NSRect& rect) const;
  virtual void DrawRect(const NSRect& dirtyRect);
  virtual void WillDraw();

  bool IsOpague() const;
  bool CanDraw() const;
  bool CanDrawConcurrently() const;
  void SetCanDrawConcurrently(bool value);
  bool WantsDefaultClipping() const;
  bool ShouldDrawColor() const;
  bool WantsLayer() const;
  void SetWantsLayer(bool value);

  // ---- Focus and cached drawing; the caller pairs locking and unlocking ----
  virtual void LockFocus();
  virtual bool LockFocusIfCanDraw();
  virtual bool LockFocusIfCanDrawInContext(void* context);
  virtual void UnlockFocus();
  virtual fw::Ref<NSBitmapImageRep> BitmapImageRepForCachingDisplayInRect(const NSRect& rect) const;
  // Nothing is cached when the bitmap's memory cannot hold the pixels that
  // cover the rectangle in the window (in a scaled view more than the
  // rectangle measures); NilObjectException for Nil.
  virtual void CacheDisplayInRectToBitmapImageRep(const NSRect& rect, const fw::Ref<NSBitmapImageRep>& bitmap);

  // ---- Focus ring ----
  NSFocusRingType FocusRingType() const;
  void SetFocusRingType(NSFocusRingType type);
  // The class's value, the same for every view.
  virtual NSFocusRingType DefaultFocusRingType() const;
  virtual void DrawFocusRingMask();
  virtual NSRect FocusRingMaskBounds() const;
  virtual void NoteFocusRingMaskChanged();
  virtual void setKeyboardFocusRingNeedsDisplayInRect(const NSRect& rect);

  // ---- Live resize ----
  bool InLiveResize() const;
  bool PreservesContentDuringLiveResize() const;
  virtual NSRect RectPreservedDuringLiveResize() const;
  // The kit writes up to four rectangles: the first comes back in `rect`,
  // all of them in `allRects` when given; `count` says how many it wrote.
  virtual void GetRectsExposedDuringLiveResizeCount(NSRect& rect, int64_t& count,
                                                    std::array<NSRect, 4>* allRects = nullptr) const;

  // ---- Key views ----
  fw::Ref<NSView> NextKeyView() const;
  void SetNextKeyView(const fw::Ref<NSView>& view);
  fw::Ref<NSView> PreviousKeyView() const;
  virtual fw::Ref<NSView> NextValidKeyView() const;
  virtual fw::Ref<NSView> PreviousValidKeyView() const;
  bool CanBecomeKeyView() const;
  virtual bool NeedsPanelToBecomeKey() const;

  // ---- Events and menus ----
  virtual fw::Ref<NSMenu> MenuForEvent(const fw::Ref<NSEvent>& event) const;
  // The class's menu.
  virtual fw::Ref<NSMenu> DefaultMenu() const;
  virtual bool ShouldDelayWindowOrderingForEvent(const fw::Ref<NSEvent>& event) const;
  virtual bool Autoscroll(const fw::Ref<NSEvent>& event);

  // ---- Tool tips and tracking rectangles; owners and user data are raw
  // pointers, passed unchanged; tags are the kit's ----
  virtual int64_t AddToolTipRectOwnerUserData(const NSRect& rect, void* owner, void* userData);
  virtual void RemoveToolTip(int64_t tag);
  virtual void RemoveAllToolTips();
  // A new native string of the tip's text on every call; empty when the view
  // has no tip.
  fw::Ref<NSString> Tooltip() const;
  void SetTooltip(const fw::Ref<NSString>& text);
  virtual int64_t AddTrackingRect(const NSRect& rect, void* owner, void* userData, bool assumeInside);
  virtual void RemoveTrackingRect(int64_t tag);

  // ---- Drag and drop; drag sources are raw pointers ----
  virtual void DragImage(const fw::Ref<NSImage>& image, const NSPoint& at, const NSSize& offset,
                         const fw::Ref<NSEvent>& event, const fw::Ref<NSPasteboard>& pasteboard, void* source,
                         bool slideBack);
  virtual bool DragFile(const fw::Ref<NSString>& path, const NSRect& fromRect, bool slideBack,
                        const fw::Ref<NSEvent>& event);
  virtual bool DragPromisedFilesOfTypes(const fw::Ref<NSArray>& types, const NSRect& fromRect, void* source,
                                        bool slideBack, const fw::Ref<NSEvent>& event);
  // A type too long for the display to name (DraggedTypes.h) is left out;
  // with none left, nothing is registered.
  virtual void RegisterForDraggedTypes(const fw::Ref<NSArray>& types);
  virtual void UnregisterDraggedTypes();
  virtual fw::Ref<NSArray> RegisteredDraggedTypes() const;

  // ---- Scrolling ----
  virtual void ScrollPoint(const NSPoint& point);
  virtual bool ScrollRectToVisible(const NSRect& rect);
  // The point's x and y are the offset's width and height.
  virtual void ScrollRectBy(const NSRect& rect, const NSPoint& offset);
  virtual void TranslateRectsNeedingDisplayInRectBy(const NSRect& rect, const NSSize& offset);
  virtual NSRect AdjustScroll(const NSRect& proposedVisibleRect);

  // ---- Full screen; Nil options pass nil ----
  virtual bool EnterFullScreenModeWithOptions(const fw::Ref<NSScreen>& screen,
                                              const fw::Ref<NSDictionary>& options);
  bool IsInFullScreenMode() const;

  // ---- Printing and the print operation's hooks ----
  // The sender is passed unchanged (nil stays nil).
  virtual void Print(void* sender);
  virtual void BeginDocument();
  virtual void EndDocument();
  virtual void BeginPageInRectAtPlacement(const NSRect& pageRect, const NSPoint& placement);
  virtual void EndPage();
  virtual void DrawPageBorderWithSize(const NSSize& size);
  virtual void DrawSheetBorderWithSize(const NSSize& size);
  virtual fw::Ref<NSString> PrintJobTitle() const;
  virtual fw::Ref<NSAttributedString> PageHeader() const;
  virtual fw::Ref<NSAttributedString> PageFooter() const;

  // ---- Pagination; `range` and the edges are never changed, the kit's
  // answers come back through the optional out-parameters ----
  virtual bool KnowsPageRange(NSRange range, NSRange* pageRange = nullptr) const;
  virtual NSRect RectForPage(int64_t page) const;
  virtual NSPoint LocationOfPrintRect(const NSRect& rect) const;
  virtual double HeightAdjustLimit() const;
  virtual double WidthAdjustLimit() const;
  virtual void AdjustPageHeightNewTopBottomLimit(double newBottom, double top, double bottom, double limit,
                                                 double* adjustedBottom = nullptr);
  virtual void AdjustPageWidthNewLeftRightLimit(double newRight, double left, double right, double limit,
                                                double* adjustedRight = nullptr);

  // ---- EPS and PDF: Nil when the view cannot make them ----
  virtual fw::Ref<NSData> DataWithEPSInsideRect(const NSRect& rect) const;
  virtual fw::Ref<NSData> DataWithPDFInsideRect(const NSRect& rect) const;
  virtual void WriteEPSInsideRectToPasteboard(const NSRect& rect, const fw::Ref<NSPasteboard>& pasteboard) const;
  virtual void WritePDFInsideRectToPasteboard(const NSRect& rect, const fw::Ref<NSPasteboard>& pasteboard) const;
};

} // namespace Cocoa
