#pragma once
// Cocoa::NSWindow: a native window, made here or behind a framework window.
//
// Construction and class services are in NSWindow.cpp; frame and geometry in
// NSWindowFrame.cpp; ordering, state and related windows in
// NSWindowOrdering.cpp; appearance in NSWindowAppearance.cpp; spaces, level
// and mouse behaviour in NSWindowSpaces.cpp; display, drawing and responders
// in NSWindowDisplay.cpp.
//
// Selectors GNUstep's NSWindow lacks are sent only after a responds-to test;
// without one the getter answers its zero value and the setter sends nothing.
// Operations of several steps test every selector they need first, so they
// are never left half done.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "appkit/NSLayoutConstraint.h"
#include "appkit/NSRectEdge.h"
#include "appkit/NSResponder.h"
#include "bridge/Structures.h"
#include "framework/FolderItem.h"
#include "framework/Ref.h"

namespace fw {
class Window;
}

namespace CocoaToolbar {
class NSToolbar;
}

namespace Cocoa {

class NSArray;
class NSButtonCell;
class NSColor;
class NSColorspace;
class NSData;
class NSDictionary;
class NSDockTile;
class NSDrawer;
class NSEvent;
class NSGraphicsContext;
class NSImage;
class NSPasteboard;
class NSScreen;
class NSText;
class NSURL;
class NSView;
class NSWindowController;

class NSWindow : public NSResponder {
public:
  // The kit's numbers, passed through unchanged (GNUstep's where they differ
  // from Cocoa's: ordering modes and window levels).
  enum class NSBackingStoreType : uint32_t { Retained = 0, Nonretained = 1, Buffered = 2 };
  enum class NSWindowButton : uint32_t { Close = 0, Miniaturize = 1, Zoom = 2, Toolbar = 3, DocumentIcon = 4 };
  enum class NSWindowOrderingMode : int64_t { Above = 0, Below = 1, Out = 2 };
  enum class NSWindowLevel : int64_t {
    Desktop = -1000,
    Normal = 0,
    Floating = 2,
    Submenu = 3,
    TornOffMenu = 3,
    MainMenu = 20,
    Status = 21,
    ModalPanel = 100,
    PopUpMenu = 101,
    ScreenSaver = 1000,
  };
  enum class NSWindowAnimationBehavior : int64_t {
    Default = 0,
    None = 2,
    DocumentWindow = 3,
    UtilityWindow = 4,
    AlertPanel = 5,
  };
  enum class NSWindowBackingLocation : uint32_t { Default = 0, VideoMemory = 1, MainMemory = 2 };
  enum class NSWindowSharingType : uint32_t { None = 0, ReadOnly = 1, ReadWrite = 2 };
  enum class NSWindowTitleVisibility : int64_t { Visible = 0, Hidden = 1 };
  enum class NSWindowToolbarStyle : int64_t {
    Automatic = 0,
    Expanded = 1,
    Preference = 2,
    Unified = 3,
    UnifiedCompact = 4,
  };
  enum class NSSelectionDirection : uint32_t { Direct = 0, SelectingNext = 1, SelectingPrevious = 2 };

  // Style-mask bits this class sets or tests.
  static constexpr uint32_t TitledMask = 0x1, ClosableMask = 0x2, ResizableMask = 0x8, UtilityMask = 0x10,
                            HUDMask = 0x2000, FullScreenMask = 0x4000, FullSizeContentViewMask = 0x8000;

  using NSResponder::NSResponder;
  // A new native window, not released when it closes (the wrapper holds the
  // one reference). A nil screen is allowed.
  NSWindow(const NSRect& contentRect, uint32_t styleMask, NSBackingStoreType backing, bool defer);
  NSWindow(const NSRect& contentRect, uint32_t styleMask, NSBackingStoreType backing, bool defer,
           const fw::Ref<NSScreen>& screen);
  // The native window behind a framework window (none before it is built);
  // NilObjectException for Nil.
  explicit NSWindow(const fw::Ref<fw::Window>& window);

  // The first open framework window showing this native window, front to
  // back; Nil when none does.
  fw::Ref<fw::Window> ToWindow() const;

  // ---- Class services ----
  static Class ClassRef();
  // ContentRect, FrameRect and StandardWindowButton have virtual instance
  // forms as well: a subclass overriding one adds `using NSWindow::ContentRect;`
  // (and so on) to keep the class form.
  static NSRect ContentRect(const NSRect& frame, uint32_t styleMask);
  static NSRect FrameRect(const NSRect& content, uint32_t styleMask);
  static double MinFrameWidth(const std::string& title, uint32_t styleMask);
  static int64_t DefaultDepthLimit();
  static void RemoveFrame(const std::string& name);
  // Raw native buttons, neither wrapped nor retained.
  static id StandardWindowButton(NSWindowButton button, uint32_t styleMask);
  virtual id StandardWindowButton(NSWindowButton button) const;
  static int64_t WindowNumberAtPoint(const NSPoint& point, int64_t belowWindowNumber);
  // Never Nil; empty when the kit has no answer.
  static std::vector<int64_t> WindowNumbers(uint32_t options);
  // The keys of a device description, looked up once per process.
  static std::string NSDeviceBitsPerSample();
  static std::string NSDeviceColorSpaceName();
  static std::string NSDeviceIsPrinter();
  static std::string NSDeviceIsScreen();
  static std::string NSDeviceResolution();
  static std::string NSDeviceSize();

  // ---- Frame, size limits and coordinate conversion ----
  virtual NSRect Frame() const;
  // SetFrame's four forms (two here, two for named frames) are one overload
  // set: a subclass overriding one adds `using NSWindow::SetFrame;`.
  virtual void SetFrame(const NSRect& frame, bool display, bool animate);
  virtual void SetFrame(const NSRect& frame, bool display);
  virtual void FrameOrigin(const NSPoint& origin);
  virtual void FrameTopLeftPoint(const NSPoint& topLeft);
  virtual NSPoint CascadeTopLeftFromPoint(const NSPoint& topLeft);
  virtual void Center();
  virtual NSRect ConstrainFrameRect(const NSRect& frame, const fw::Ref<NSScreen>& screen) const;
  // Overloads of the class forms: a subclass overriding one adds
  // `using NSWindow::ContentRect;` or `using NSWindow::FrameRect;`.
  virtual NSRect ContentRect(const NSRect& frame) const;
  virtual NSRect FrameRect(const NSRect& content) const;
  virtual NSRect ConvertRectToScreen(const NSRect& rect) const;
  virtual NSRect ConvertRectFromScreen(const NSRect& rect) const;
  virtual NSRect ConvertRectToBacking(const NSRect& rect) const;
  virtual NSRect ConvertRectFromBacking(const NSRect& rect) const;
  virtual NSRect BackingAlignedRect(const NSRect& rect, uint64_t options) const;
  virtual double AnimationResizeTime(const NSRect& frame) const;
  virtual int64_t ResizeFlags() const;
  // Named frames, kept in the user defaults.
  virtual void SaveFrame(const std::string& name);
  // True when a frame saved under the name was applied. Overloads of the
  // SetFrame above: a subclass overriding one adds `using NSWindow::SetFrame;`.
  virtual bool SetFrame(const std::string& name);
  virtual bool SetFrame(const std::string& name, bool force);
  virtual std::string FrameString() const;
  void SetFrameString(const std::string& frame);
  std::string FrameAutosaveName() const;
  // The kit's answer (NO for a name another window uses) is dropped.
  void SetFrameAutosaveName(const std::string& name);

  NSSize AspectRatio() const;
  void SetAspectRatio(const NSSize& ratio);
  NSSize ContentAspectRatio() const;
  void SetContentAspectRatio(const NSSize& ratio);
  NSSize ContentMaxSize() const;
  void SetContentMaxSize(const NSSize& size);
  NSSize ContentMinSize() const;
  void SetContentMinSize(const NSSize& size);
  NSSize ContentResizeIncrements() const;
  void SetContentResizeIncrements(const NSSize& increments);
  NSSize MaxSize() const;
  void SetMaxSize(const NSSize& size);
  NSSize MinSize() const;
  void SetMinSize(const NSSize& size);
  NSSize ResizeIncrements() const;
  void SetResizeIncrements(const NSSize& increments);
  void SetContentSize(const NSSize& size);
  NSPoint MouseLocation() const;
  // 1.0 when the window cannot tell.
  double BackingScaleFactor() const;
  bool InLiveResize() const;
  bool PreservesContentDuringLiveResize() const;
  void SetPreservesContentDuringLiveResize(bool value);
  bool ShowsResizeIndicator() const;
  void SetShowsResizeIndicator(bool value);

  // ---- Ordering, state, closing, sheets and related windows ----
  // Actions: the window itself is the sender.
  virtual void MakeKeyAndOrderFront();
  virtual void OrderFront();
  virtual void OrderBack();
  virtual void OrderOut();
  virtual void Miniaturize();
  virtual void Deminiaturize();
  virtual void Zoom();
  virtual void PerformClose();
  virtual void PerformMiniaturize();
  virtual void PerformZoom();
  virtual void Print();
  virtual void RunToolbarCustomizationPalette();
  virtual void ToggleFullScreen();
  virtual void ToggleToolbar();

  virtual void Close();
  virtual void MakeKeyWindow();
  virtual void MakeMainWindow();
  virtual void OrderFrontRegardless();
  // A Nil child passes nil.
  virtual void AddChildWindow(const fw::Ref<NSWindow>& child, NSWindowOrderingMode mode);
  virtual void RemoveChildWindow(const fw::Ref<NSWindow>& child);
  virtual void OrderWindow(NSWindowOrderingMode mode, int64_t relativeToWindowNumber);
  // Never Nil: empty when there are none.
  virtual std::vector<fw::Ref<NSWindow>> ChildWindows() const;
  virtual std::vector<fw::Ref<NSDrawer>> Drawers() const;

  bool CanBecomeKeyWindow() const;
  bool CanBecomeMainWindow() const;
  bool CanBecomeVisibleWithoutLogin() const;
  void SetCanBecomeVisibleWithoutLogin(bool value);
  bool CanHide() const;
  void SetCanHide(bool value);
  bool HidesOnDeactivate() const;
  void SetHidesOnDeactivate(bool value);
  bool IsKeyWindow() const;
  bool IsMainWindow() const;
  bool IsMiniaturized() const;
  bool IsOnActiveSpace() const;
  bool IsReleasedWhenClosed() const;
  void SetIsReleasedWhenClosed(bool value);
  bool IsSheet() const;
  bool IsVisible() const;
  bool IsZoomed() const;
  bool OneShot() const;
  void SetOneShot(bool value);
  bool PreventsAppTerminationWhenModal() const;
  void SetPreventsAppTerminationWhenModal(bool value);
  bool WorksWhenModal() const;
  void SetWorksWhenModal(bool value);
  // The full-screen bit of the style mask (from 10.7).
  bool IsFullscreen() const;

  int64_t WindowNumber() const;
  fw::Ref<NSWindow> AttachedSheet() const;
  fw::Ref<NSWindow> ParentWindow() const;
  void SetParentWindow(const fw::Ref<NSWindow>& parent);
  fw::Ref<NSView> ContentView() const;
  void SetContentView(const fw::Ref<NSView>& view);
  // Always a wrapper, without an object when the window has no controller.
  fw::Ref<NSWindowController> WindowController() const;
  // NilObjectException for Nil; nothing is sent.
  void SetWindowController(const fw::Ref<NSWindowController>& controller);
  fw::Ref<NSDockTile> DockTile() const;
  fw::Ref<NSScreen> WindowScreen() const;
  fw::Ref<NSScreen> WindowDeepestScreen() const;

  // ---- Appearance ----
  uint32_t StyleMask() const;
  void SetStyleMask(uint32_t mask);
  // The full-size content-view bit of the style mask (from 10.10).
  bool FullSizeContentView() const;
  void SetFullSizeContentView(bool value);
  // The HUD panel look, keeping the framework window's resize and close
  // settings. GNUstep cannot change a window's style once it is made: there
  // nothing is sent. Where the style can change, NilObjectException when no
  // framework window shows this one.
  virtual void MakeHUDWindow();
  // The alpha goes into the background colour; the window's own alpha
  // becomes 1.0. NilObjectException when there is no background colour.
  virtual void SetTransparency(double alpha);
  double AlphaValue() const;
  void SetAlphaValue(double alpha);
  fw::Ref<NSColor> BackgroundColor() const;
  void SetBackgroundColor(const fw::Ref<NSColor>& color);
  bool IsOpaque() const;
  void SetIsOpaque(bool value);
  bool HasShadow() const;
  void SetHasShadow(bool value);
  virtual void InvalidateShadow();

  virtual double ContentBorderThickness(NSRectEdge edge) const;
  // Buffered backing, no recalculation along the edge, then the thickness.
  virtual void SetContentBorderThickness(NSRectEdge edge, double thickness);
  virtual double ContentBorderBottomThickness() const;
  virtual void SetContentBorderBottomThickness(double thickness);
  virtual double ContentBorderTopThickness() const;
  virtual void SetContentBorderTopThickness(double thickness);
  virtual bool AutorecalculatesContentBorderThickness(NSRectEdge edge) const;
  virtual void SetAutorecalculatesContentBorderThickness(NSRectEdge edge, bool value);

  std::string Title() const;
  void SetTitle(const std::string& title);
  std::string Subtitle() const;
  void SetSubtitle(const std::string& subtitle);
  bool TitlebarAppearsTransparent() const;
  void SetTitlebarAppearsTransparent(bool value);
  NSWindowTitleVisibility WindowTitleVisibility() const;
  void SetWindowTitleVisibility(NSWindowTitleVisibility visibility);
  fw::Ref<CocoaToolbar::NSToolbar> WindowToolbar() const;
  void SetWindowToolbar(const fw::Ref<CocoaToolbar::NSToolbar>& toolbar);
  bool ShowsToolbarButton() const;
  void SetShowsToolbarButton(bool value);
  NSWindowToolbarStyle WindowToolbarStyle() const;
  void SetWindowToolbarStyle(NSWindowToolbarStyle style);
  fw::Ref<NSImage> MiniwindowImage() const;
  void SetMiniwindowImage(const fw::Ref<NSImage>& image);
  std::string MiniwindowTitle() const;
  void SetMiniwindowTitle(const std::string& title);

  // Nil when there is none; Nil clears it.
  fw::Ref<fw::FolderItem> RepresentedFile() const;
  void SetRepresentedFile(const fw::Ref<fw::FolderItem>& file);
  std::string RepresentedFilename() const;
  // Also takes the title from the file's name.
  void SetRepresentedFilename(const std::string& path);
  fw::Ref<NSURL> RepresentedURL() const;
  void SetRepresentedURL(const fw::Ref<NSURL>& url);
  // Nothing happens for Nil.
  virtual void SetTitleWithRepresentedFile(const fw::Ref<fw::FolderItem>& file);
  // Two names for one property.
  bool DocumentEdited() const;
  void SetDocumentEdited(bool value);
  bool IsDocumentEdited() const { return DocumentEdited(); }
  void SetIsDocumentEdited(bool value) { SetDocumentEdited(value); }

  NSBackingStoreType BackingType() const;
  void SetBackingType(NSBackingStoreType type);
  NSWindowBackingLocation BackingLocation() const;
  NSWindowBackingLocation PreferredBackingLocation() const;
  void SetPreferredBackingLocation(NSWindowBackingLocation location);
  NSWindowSharingType SharingType() const;
  void SetSharingType(NSWindowSharingType type);
  // The window's screen's colour space until one is set on the window; Nil
  // gives the screen's back.
  fw::Ref<NSColorspace> ColorSpace() const;
  void SetColorSpace(const fw::Ref<NSColorspace>& space);
  bool CanStoreColor() const;
  int64_t DepthLimit() const;
  void SetDepthLimit(int64_t limit);
  bool DynamicDepthLimit() const;
  void SetDynamicDepthLimit(bool value);
  bool DisplaysWhenScreenProfileChanges() const;
  void SetDisplaysWhenScreenProfileChanges(bool value);
  // Whether the kit knows animation behaviours is asked of the first window
  // holding an object, once per process for the getter and the setter each.
  NSWindowAnimationBehavior AnimationBehavior() const;
  void SetAnimationBehavior(NSWindowAnimationBehavior behavior);

  // ---- Spaces, collection behaviour, level and mouse behaviour ----
  int64_t CollectionBehavior() const;
  void SetCollectionBehavior(int64_t behavior);
  // One bit of the collection behaviour each; the others keep their values.
  bool CanJoinAllSpaces() const;
  void SetCanJoinAllSpaces(bool value);
  bool MoveToActiveSpace() const;
  void SetMoveToActiveSpace(bool value);
  bool Managed() const;
  void SetManaged(bool value);
  bool Transient() const;
  void SetTransient(bool value);
  bool Stationary() const;
  void SetStationary(bool value);
  bool ParticipatesInCycle() const;
  void SetParticipatesInCycle(bool value);
  bool IgnoresCycle() const;
  void SetIgnoresCycle(bool value);
  bool FullscreenAllowed() const;
  void SetFullscreenAllowed(bool value);
  bool FullscreenAllowedAuxiliary() const;
  void SetFullscreenAllowedAuxiliary(bool value);
  NSWindowLevel WindowLevel() const;
  void SetWindowLevel(NSWindowLevel level);
  bool IsRestorable() const;
  void SetIsRestorable(bool value);
  Class RestorationClass() const;
  void SetRestorationClass(Class restorationClass);
  virtual void EnableSnapshotRestoration();
  virtual void DisableSnapshotRestoration();
  bool IsMovable() const;
  void SetIsMovable(bool value);
  bool MovableByBackground() const;
  void SetMovableByBackground(bool value);
  bool IgnoresMouseEvents() const;
  void SetIgnoresMouseEvents(bool value);
  bool AcceptsMouseMovedEvents() const;
  void SetAcceptsMouseMovedEvents(bool value);
  bool AllowsToolTipsWhenApplicationIsInactive() const;
  void SetAllowsToolTipsWhenApplicationIsInactive(bool value);
  bool IsExcludedFromWindowsMenu() const;
  void SetIsExcludedFromWindowsMenu(bool value);

  // ---- Display, drawing, drag and drop, cursor rects, responders ----
  virtual void Display();
  virtual void DisplayIfNeeded();
  virtual void Update();
  virtual void FlushWindow();
  virtual void FlushWindowIfNeeded();
  virtual void EnableFlushWindow();
  virtual void DisableFlushWindow();
  bool IsFlushWindowDisabled() const;
  virtual void DisableScreenUpdatesUntilFlush();
  bool Autodisplay() const;
  void SetAutodisplay(bool value);
  bool ViewsNeedDisplay() const;
  void SetViewsNeedDisplay(bool value);
  virtual void UseOptimizedDrawing(bool value);
  bool AllowsConcurrentViewDrawing() const;
  void SetAllowsConcurrentViewDrawing(bool value);

  virtual void CacheImageInRect(const NSRect& rect);
  virtual void RestoreCachedImage();
  virtual void DiscardCachedImage();

  fw::Ref<NSGraphicsContext> GraphicsContext() const;
  int64_t GState() const;
  fw::Ref<NSDictionary> DeviceDescription() const;
  virtual fw::Ref<NSData> DataWithEPS(const NSRect& rect) const;
  virtual fw::Ref<NSData> DataWithPDF(const NSRect& rect) const;

  // Nil objects pass nil.
  virtual void DragImage(const fw::Ref<NSImage>& image, const NSPoint& at, const NSSize& offset,
                         const fw::Ref<NSEvent>& event, const fw::Ref<NSPasteboard>& pasteboard,
                         const fw::Ref<NSObject>& source, bool slideBack);
  // An empty list unregisters; a type too long for the display to name
  // (DraggedTypes.h) is left out, and with none left nothing is registered.
  virtual void RegisterForDraggedTypes(const std::vector<std::string>& types);
  virtual void UnregisterDraggedTypes();

  virtual void EnableCursorRects();
  virtual void DisableCursorRects();
  bool AreCursorRectsEnabled() const;
  // Nil sends nothing (GNUstep's window would crash on nil).
  virtual void InvalidateCursorRects(const fw::Ref<NSView>& view);
  virtual void ResetCursorRects();

  // A plain responder wrapper, whatever the native responder is.
  fw::Ref<NSResponder> FirstResponder() const;
  virtual bool MakeFirstResponder(const fw::Ref<NSResponder>& responder);
  fw::Ref<NSView> InitialFirstResponder() const;
  void SetInitialFirstResponder(const fw::Ref<NSView>& view);
  virtual void SelectNextKeyView();
  virtual void SelectPreviousKeyView();
  virtual void SelectFollowingKeyView(const fw::Ref<NSView>& view);
  virtual void SelectPrecedingKeyView(const fw::Ref<NSView>& view);
  virtual void RecalculateKeyViewLoop();
  bool AutorecalculatesKeyViewLoop() const;
  void SetAutorecalculatesKeyViewLoop(bool value);
  NSSelectionDirection KeyViewSelectionDirection() const;

  fw::Ref<NSEvent> CurrentEvent() const;
  // NilObjectException for a Nil client; nothing is sent.
  virtual fw::Ref<NSText> FieldEditor(bool create, const fw::Ref<NSObject>& client);
  fw::Ref<NSButtonCell> DefaultButtonCell() const;
  void SetDefaultButtonCell(const fw::Ref<NSButtonCell>& cell);
  virtual void EnableKeyEquivalentForDefaultButtonCell();
  virtual void DisableKeyEquivalentForDefaultButtonCell();

  virtual NSLayoutConstraint::NSLayoutAttribute AnchorAttribute(
      NSLayoutConstraint::NSLayoutConstraintOrientation orientation) const;
  virtual void SetAnchorAttribute(NSLayoutConstraint::NSLayoutConstraintOrientation orientation,
                                  NSLayoutConstraint::NSLayoutAttribute attribute);
  virtual void UpdateConstraintsIfNeeded();
  virtual void LayoutIfNeeded();
  virtual void VisualizeConstraints(const fw::Ref<NSArray>& constraints);

private:
  // Whether the native window answers every one of the selectors.
  bool RespondsToAll(std::initializer_list<const char*> selectors) const;
  bool CollectionBit(int64_t bit, bool available) const;
  void SetCollectionBit(int64_t bit, bool available, bool value);
};

} // namespace Cocoa
