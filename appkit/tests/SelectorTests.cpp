// Every selector the window, application, window-controller, toolbar, menu
// and view wrappers send, checked against GNUstep's classes with our shims: each is implemented
// there, or on the list of selectors GNUstep lacks (which the wrappers send only after a
// responds-to test). A typo fails here, and so does a newer GNUstep that
// gains one of the missing selectors.
#include <set>
#include <string>
#include <vector>

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/testing/PooledTest.h"

#include <gtest/gtest.h>

namespace {

// Instance methods of NSWindow, spelled exactly as the runtime knows them. Colons are part of a
// selector, so "setFrame:display:" and "setFrame:display:animate:" are separate entries and each
// is looked up by itself. Initializers belong here too, since they are sent to an instance. A
// selector newly sent to a window is added here, and also to MissingOnWindows if GNUstep has no
// such method. The order of entries has no effect, and a repeated one is just checked twice.
const std::vector<std::string> WindowSelectors{
    "acceptsMouseMovedEvents", "addChildWindow:ordered:", "allowsConcurrentViewDrawing",
    "allowsToolTipsWhenApplicationIsInactive", "alphaValue", "anchorAttributeForOrientation:",
    "animationBehavior", "animationResizeTime:", "areCursorRectsEnabled", "aspectRatio", "attachedSheet",
    "autorecalculatesContentBorderThicknessForEdge:", "autorecalculatesKeyViewLoop", "backgroundColor",
    "backingAlignedRect:options:", "backingLocation", "backingScaleFactor", "backingType",
    "cacheImageInRect:", "canBecomeKeyWindow", "canBecomeMainWindow", "canBecomeVisibleWithoutLogin",
    "canHide", "canStoreColor", "cascadeTopLeftFromPoint:", "center", "childWindows", "close",
    "collectionBehavior", "colorSpace", "constrainFrameRect:toScreen:", "contentAspectRatio",
    "contentBorderThicknessForEdge:", "contentMaxSize", "contentMinSize", "contentRectForFrameRect:",
    "contentResizeIncrements", "contentView", "convertRectFromBacking:", "convertRectFromScreen:",
    "convertRectToBacking:", "convertRectToScreen:", "currentEvent", "dataWithEPSInsideRect:",
    "dataWithPDFInsideRect:", "deepestScreen", "defaultButtonCell", "deminiaturize:", "depthLimit",
    "deviceDescription", "disableCursorRects", "disableFlushWindow",
    "disableKeyEquivalentForDefaultButtonCell", "disableScreenUpdatesUntilFlush",
    "disableSnapshotRestoration", "discardCachedImage", "display", "displayIfNeeded",
    "displaysWhenScreenProfileChanges", "dockTile", "dragImage:at:offset:event:pasteboard:source:slideBack:",
    "drawers", "enableCursorRects", "enableFlushWindow", "enableKeyEquivalentForDefaultButtonCell",
    "enableSnapshotRestoration", "fieldEditor:forObject:", "firstResponder", "flushWindow",
    "flushWindowIfNeeded", "frame", "frameAutosaveName", "frameRectForContentRect:", "gState",
    "graphicsContext", "hasDynamicDepthLimit", "hasShadow", "hidesOnDeactivate", "ignoresMouseEvents",
    "inLiveResize", "initWithContentRect:styleMask:backing:defer:",
    "initWithContentRect:styleMask:backing:defer:screen:", "initialFirstResponder",
    "invalidateCursorRectsForView:", "invalidateShadow", "isAutodisplay", "isDocumentEdited",
    "isExcludedFromWindowsMenu", "isFlushWindowDisabled", "isKeyWindow", "isMainWindow", "isMiniaturized",
    "isMovable", "isMovableByWindowBackground", "isOnActiveSpace", "isOneShot", "isOpaque",
    "isReleasedWhenClosed", "isRestorable", "isSheet", "isVisible", "isZoomed", "keyViewSelectionDirection",
    "layoutIfNeeded", "level", "makeFirstResponder:", "makeKeyAndOrderFront:", "makeKeyWindow",
    "makeMainWindow", "maxSize", "minSize", "miniaturize:", "miniwindowImage", "miniwindowTitle",
    "mouseLocationOutsideOfEventStream", "orderBack:", "orderFront:", "orderFrontRegardless", "orderOut:",
    "orderWindow:relativeTo:", "parentWindow", "performClose:", "performMiniaturize:", "performZoom:",
    "preferredBackingLocation", "preservesContentDuringLiveResize", "preventsApplicationTerminationWhenModal",
    "print:", "recalculateKeyViewLoop", "registerForDraggedTypes:", "removeChildWindow:",
    "representedFilename", "representedURL", "resetCursorRects", "resizeFlags", "resizeIncrements",
    "restorationClass", "restoreCachedImage", "runToolbarCustomizationPalette:", "saveFrameUsingName:",
    "screen", "selectKeyViewFollowingView:", "selectKeyViewPrecedingView:", "selectNextKeyView:",
    "selectPreviousKeyView:", "setAcceptsMouseMovedEvents:", "setAllowsConcurrentViewDrawing:",
    "setAllowsToolTipsWhenApplicationIsInactive:", "setAlphaValue:", "setAnchorAttribute:forOrientation:",
    "setAnimationBehavior:", "setAspectRatio:", "setAutodisplay:",
    "setAutorecalculatesContentBorderThickness:forEdge:", "setAutorecalculatesKeyViewLoop:",
    "setBackgroundColor:", "setBackingType:", "setCanBecomeVisibleWithoutLogin:", "setCanHide:",
    "setCollectionBehavior:", "setColorSpace:", "setContentAspectRatio:",
    "setContentBorderThickness:forEdge:", "setContentMaxSize:", "setContentMinSize:",
    "setContentResizeIncrements:", "setContentSize:", "setContentView:", "setDefaultButtonCell:",
    "setDepthLimit:", "setDisplaysWhenScreenProfileChanges:", "setDocumentEdited:", "setDynamicDepthLimit:",
    "setExcludedFromWindowsMenu:", "setFrame:display:", "setFrame:display:animate:", "setFrameAutosaveName:",
    "setFrameFromString:", "setFrameOrigin:", "setFrameTopLeftPoint:", "setFrameUsingName:",
    "setFrameUsingName:force:", "setHasShadow:", "setHidesOnDeactivate:", "setIgnoresMouseEvents:",
    "setInitialFirstResponder:", "setLevel:", "setMaxSize:", "setMinSize:", "setMiniwindowImage:",
    "setMiniwindowTitle:", "setMovable:", "setMovableByWindowBackground:", "setOneShot:", "setOpaque:",
    "setParentWindow:", "setPreferredBackingLocation:", "setPreservesContentDuringLiveResize:",
    "setPreventsApplicationTerminationWhenModal:", "setReleasedWhenClosed:", "setRepresentedFilename:",
    "setRepresentedURL:", "setResizeIncrements:", "setRestorable:", "setRestorationClass:", "setSharingType:",
    "setShowsResizeIndicator:", "setShowsToolbarButton:", "setStyleMask:", "setSubtitle:", "setTitle:",
    "setTitleVisibility:", "setTitleWithRepresentedFilename:", "setTitlebarAppearsTransparent:",
    "setToolbar:", "setToolbarStyle:", "setViewsNeedDisplay:", "setWindowController:", "setWorksWhenModal:",
    "sharingType", "showsResizeIndicator", "showsToolbarButton", "standardWindowButton:",
    "stringWithSavedFrame", "styleMask", "subtitle", "title", "titleVisibility", "titlebarAppearsTransparent",
    "toggleFullScreen:", "toggleToolbarShown:", "toolbar", "toolbarStyle", "unregisterDraggedTypes", "update",
    "updateConstraintsIfNeeded", "useOptimizedDrawing:", "viewsNeedDisplay", "visualizeConstraints:",
    "windowController", "windowNumber", "worksWhenModal", "zoom:",
};
// Methods sent to the NSWindow class itself. Some differ from an instance method by one argument:
// "contentRectForFrameRect:styleMask:" belongs here, while "contentRectForFrameRect:" is in
// WindowSelectors. An entry put in the wrong list is asked of the wrong side and can fail although
// the method exists.
const std::vector<std::string> WindowClassSelectors{
    "contentRectForFrameRect:styleMask:", "defaultDepthLimit", "frameRectForContentRect:styleMask:",
    "minFrameWidthWithTitle:styleMask:", "removeFrameUsingName:", "standardWindowButton:forStyleMask:",
    "windowNumberAtPoint:belowWindowWithWindowNumber:", "windowNumbersWithOptions:",
};
// Instance methods of NSApplication. Names shared with windows, such as "currentEvent" and
// "dockTile", are repeated because each class is asked separately. Forms that differ by an
// argument also need their own entries: having "endSheet:" proves nothing about
// "endSheet:returnCode:", nor "stopModal" about "stopModalWithCode:".
const std::vector<std::string> ApplicationSelectors{
    "abortModal", "activateContextHelpMode:", "activateIgnoringOtherApps:", "activationPolicy",
    "addWindowsItem:title:filename:", "applicationIconImage", "arrangeInFront:",
    "beginSheet:modalForWindow:modalDelegate:didEndSelector:contextInfo:", "cancelUserAttentionRequest:",
    "changeWindowsItem:title:filename:", "completeStateRestoration", "context", "currentEvent",
    "currentSystemPresentationOptions", "deactivate", "disableRelaunchOnLogin",
    "discardEventsMatchingMask:beforeEvent:", "dockTile", "enableRelaunchOnLogin", "endSheet:",
    "endSheet:returnCode:", "extendStateRestoration", "helpMenu", "hide:", "hideOtherApplications:",
    "isActive", "isFullKeyboardAccessEnabled", "isHidden", "isRunning", "keyWindow", "mainMenu", "mainWindow",
    "miniaturizeAll:", "modalWindow", "nextEventMatchingMask:untilDate:inMode:dequeue:",
    "orderFrontCharacterPalette:", "orderFrontColorPanel:", "orderFrontStandardAboutPanel:",
    "orderFrontStandardAboutPanelWithOptions:", "orderedDocuments", "orderedWindows", "postEvent:atStart:",
    "presentationOptions", "preventWindowOrdering", "registerForRemoteNotificationTypes:",
    "removeWindowsItem:", "replyToApplicationShouldTerminate:", "requestUserAttention:", "runModalForWindow:",
    "runPageLayout:", "sendEvent:", "servicesMenu", "servicesProvider", "setActivationPolicy:",
    "setApplicationIconImage:", "setHelpMenu:", "setMainMenu:", "setPresentationOptions:", "setServicesMenu:",
    "setServicesProvider:", "setWindowsMenu:", "setWindowsNeedUpdate:", "showHelp:", "stopModal",
    "stopModalWithCode:", "terminate:", "unhide:", "unhideAllApplications:", "unhideWithoutActivation",
    "unregisterForRemoteNotifications", "updateWindows", "updateWindowsItem:", "userInterfaceLayoutDirection",
    "validRequestorForSendType:returnType:", "windowWithWindowNumber:", "windows", "windowsMenu",
};
// The test asks whether the class answers this selector and doesn't send it, so the check itself
// creates no application object.
const std::vector<std::string> ApplicationClassSelectors{
    "sharedApplication",
};
// Instance methods of NSWindowController. This list is checked against an empty set, so GNUstep
// must answer every entry, setters and getters alike. A selector it lacks can't simply be added
// here: the call in the test would first need a set of missing names.
const std::vector<std::string> WindowControllerSelectors{
    "close", "document", "initWithWindow:", "isWindowLoaded", "setDocument:", "setDocumentEdited:",
    "setShouldCascadeWindows:", "setShouldCloseDocument:", "setWindow:", "setWindowFrameAutosaveName:",
    "shouldCascadeWindows", "shouldCloseDocument", "showWindow:", "synchronizeWindowTitleWithDocumentName",
    "window", "windowFrameAutosaveName", "windowTitleForDocumentDisplayName:",
};
// Instance methods of NSToolbar, which must all be present. A getter's name can't be worked out
// from its setter: "setVisible:" pairs with "isVisible", but "setSizeMode:" with "sizeMode". Both
// halves are therefore written out.
const std::vector<std::string> ToolbarSelectors{
    "allowsUserCustomization", "autosavesConfiguration", "configurationDictionary",
    "customizationPaletteIsRunning", "delegate", "displayMode", "identifier", "initWithIdentifier:",
    "insertItemWithItemIdentifier:atIndex:", "isVisible", "items", "removeItemAtIndex:",
    "runCustomizationPalette:", "selectedItemIdentifier", "setAllowsUserCustomization:",
    "setAutosavesConfiguration:", "setConfigurationFromDictionary:", "setDelegate:", "setDisplayMode:",
    "setSelectedItemIdentifier:", "setShowsBaselineSeparator:", "setSizeMode:", "setVisible:",
    "showsBaselineSeparator", "sizeMode", "validateVisibleItems", "visibleItems",
};
// Instance methods of NSToolbarItem, also with no exceptions allowed. The accessors come as single
// selectors, so "setMinSize:" and "minSize" can pass or fail independently of each other.
const std::vector<std::string> ToolbarItemSelectors{
    "action", "autovalidates", "image", "initWithItemIdentifier:", "itemIdentifier", "label", "maxSize",
    "menuFormRepresentation", "minSize", "paletteLabel", "setAction:", "setAutovalidates:", "setImage:",
    "setLabel:", "setMaxSize:", "setMenuFormRepresentation:", "setMinSize:", "setPaletteLabel:", "setTag:",
    "setTarget:", "setToolTip:", "setView:", "setVisibilityPriority:", "tag", "target", "toolTip", "toolbar",
    "validate", "view", "visibilityPriority",
};
// Instance methods of NSMenu. Two entries look alike but are different selectors:
// "popUpMenuPositionItem:atLocation:inView:" has to be answered, while
// "popUpMenuPositioningItem:atLocation:inView:" is in MissingOnMenus and has to be absent. Merging
// them as a supposed duplicate would lose one of the two checks.
const std::vector<std::string> MenuSelectors{
    "addItem:", "addItemWithTitle:action:keyEquivalent:", "allowsContextMenuPlugIns", "autoenablesItems",
    "cancelTracking", "cancelTrackingWithoutAnimation", "delegate", "font", "highlightedItem", "indexOfItem:",
    "indexOfItemWithRepresentedObject:", "indexOfItemWithSubmenu:", "indexOfItemWithTag:",
    "indexOfItemWithTarget:andAction:", "indexOfItemWithTitle:", "initWithTitle:", "insertItem:atIndex:",
    "insertItemWithTitle:action:keyEquivalent:atIndex:", "isTornOff", "itemArray", "itemAtIndex:",
    "itemWithTag:", "itemWithTitle:", "menuBarHeight", "minimumWidth", "numberOfItems",
    "performActionForItemAtIndex:", "performKeyEquivalent:", "popUpMenuPositionItem:atLocation:inView:",
    "popUpMenuPositioningItem:atLocation:inView:", "removeAllItems", "removeItem:", "removeItemAtIndex:",
    "setAllowsContextMenuPlugIns:", "setAutoenablesItems:", "setDelegate:", "setFont:", "setMinimumWidth:",
    "setShowsStateColumn:", "setSubmenu:forItem:", "setSupermenu:", "setTitle:", "showsStateColumn", "size",
    "supermenu", "title", "update",
};
// These two are sent to the NSMenu class, so they are kept out of MenuSelectors, whose entries are
// asked of instances.
const std::vector<std::string> MenuClassSelectors{"menuBarVisible", "setMenuBarVisible:"};
// Instance methods of NSMenuItem. Its exceptions share MissingOnMenus with NSMenu. The two lists
// have "title" and "setTitle:" in common, and neither of those is in the set, so no exception made
// for one class loosens the check of the other.
const std::vector<std::string> MenuItemSelectors{
    "action", "hasSubmenu", "image", "indentationLevel", "initWithTitle:action:keyEquivalent:", "isAlternate",
    "isEnabled", "isHidden", "isHiddenOrHasHiddenAncestor", "isHighlighted", "isSeparatorItem",
    "keyEquivalent", "keyEquivalentModifierMask", "menu", "mixedStateImage", "offStateImage", "onStateImage",
    "parentItem", "representedObject", "setAction:", "setAlternate:", "setEnabled:", "setHidden:",
    "setImage:", "setIndentationLevel:", "setKeyEquivalent:", "setKeyEquivalentModifierMask:",
    "setMixedStateImage:", "setOffStateImage:", "setOnStateImage:", "setRepresentedObject:", "setState:",
    "setSubmenu:", "setTag:", "setTarget:", "setTitle:", "setToolTip:", "setView:", "state", "submenu", "tag",
    "target", "title", "toolTip", "view",
};
// The class method that makes a separator; "isSeparatorItem", which asks an existing item, is
// among the instance methods above.
const std::vector<std::string> MenuItemClassSelectors{"separatorItem"};

// Selectors that NSMenu or NSMenuItem must not answer. One set serves both classes, so a name that
// both lists came to use would be expected missing from both. If only one class had it, the set
// would have to be split. "removeAllItems" is an exception for menus, for example, and
// "setHidden:" one for items.
const std::set<std::string> MissingOnMenus{
    "allowsContextMenuPlugIns", "minimumWidth",
    "popUpMenuPositioningItem:atLocation:inView:", "removeAllItems", "setAllowsContextMenuPlugIns:",
    "setMinimumWidth:", "setShowsStateColumn:", "showsStateColumn", "isHidden", "isHiddenOrHasHiddenAncestor",
    "parentItem", "setHidden:", "setView:", "view",
};

// Instance methods of NSView. Besides ordinary requests, the list holds methods that views
// commonly override, such as "drawRect:" and "viewWillMoveToWindow:". For these the test needs a
// base version to be found on NSView or a class above it. "isHidden" and "setHidden:" must be
// answered here although menu items lack them, which is why each family of classes has its own set
// of exceptions.
const std::vector<std::string> ViewSelectors{
    "addSubview:", "addSubview:positioned:relativeTo:", "addToolTipRect:owner:userData:",
    "addTrackingRect:owner:userData:assumeInside:", "adjustPageHeightNew:top:bottom:limit:",
    "adjustPageWidthNew:left:right:limit:", "adjustScroll:", "ancestorSharedWithView:", "autoresizesSubviews",
    "autoresizingMask", "autoscroll:", "backingAlignedRect:options:", "beginDocument",
    "beginPageInRect:atPlacement:", "bitmapImageRepForCachingDisplayInRect:", "bounds", "boundsRotation",
    "cacheDisplayInRect:toBitmapImageRep:", "canBecomeKeyView", "canDraw", "canDrawConcurrently",
    "convertPointFromBacking:", "dataWithEPSInsideRect:", "dataWithPDFInsideRect:", "didAddSubview:",
    "display", "displayIfNeeded", "displayIfNeededIgnoringOpacity", "displayIfNeededInRect:",
    "displayIfNeededInRectIgnoringOpacity:", "displayRect:", "displayRectIgnoringOpacity:",
    "displayRectIgnoringOpacity:inContext:", "dragFile:fromRect:slideBack:event:",
    "dragImage:at:offset:event:pasteboard:source:slideBack:",
    "dragPromisedFilesOfTypes:fromRect:source:slideBack:event:", "drawFocusRingMask",
    "drawPageBorderWithSize:", "drawRect:", "drawSheetBorderWithSize:", "enclosingMenuItem",
    "enclosingScrollView", "endDocument", "endPage", "enterFullScreenMode:withOptions:",
    "focusRingMaskBounds", "focusRingType", "frame", "frameRotation",
    "getRectsExposedDuringLiveResize:count:", "heightAdjustLimit", "inLiveResize", "initWithFrame:",
    "isDescendantOf:", "isFlipped", "isHidden", "isHiddenOrHasHiddenAncestor", "isInFullScreenMode",
    "isOpaque", "isRotatedFromBase", "isRotatedOrScaledFromBase", "knowsPageRange:", "locationOfPrintRect:",
    "lockFocus", "lockFocusIfCanDraw", "lockFocusIfCanDrawInContext:", "menuForEvent:", "needsDisplay",
    "needsPanelToBecomeKey", "needsToDrawRect:", "nextKeyView", "nextValidKeyView",
    "noteFocusRingMaskChanged", "opaqueAncestor", "pageFooter", "pageHeader",
    "postsBoundsChangedNotifications", "postsFrameChangedNotifications", "preservesContentDuringLiveResize",
    "previousKeyView", "previousValidKeyView", "print:", "printJobTitle", "rectForPage:",
    "rectPreservedDuringLiveResize", "registerForDraggedTypes:", "registeredDraggedTypes",
    "removeAllToolTips", "removeFromSuperview", "removeFromSuperviewWithoutNeedingDisplay", "removeToolTip:",
    "removeTrackingRect:", "replaceSubview:with:", "resizeSubviewsWithOldSize:",
    "resizeWithOldSuperviewSize:", "rotateByAngle:", "scaleUnitSquareToSize:", "scrollPoint:",
    "scrollRect:by:", "scrollRectToVisible:", "setAutoresizesSubviews:", "setAutoresizingMask:", "setBounds:",
    "setBoundsOrigin:", "setBoundsRotation:", "setBoundsSize:", "setCanDrawConcurrently:",
    "setFocusRingType:", "setFrame:", "setFrameOrigin:", "setFrameRotation:", "setFrameSize:", "setHidden:",
    "setKeyboardFocusRingNeedsDisplayInRect:", "setNeedsDisplay:", "setNeedsDisplayInRect:",
    "setNextKeyView:", "setPostsBoundsChangedNotifications:", "setPostsFrameChangedNotifications:",
    "setSubviews:", "setToolTip:", "setWantsLayer:", "shouldDelayWindowOrderingForEvent:", "shouldDrawColor",
    "sortSubviewsUsingFunction:context:", "subviews", "superview", "tag", "toolTip",
    "translateOriginToPoint:", "translateRectsNeedingDisplayInRect:by:", "unlockFocus",
    "unregisterDraggedTypes", "viewDidChangeBackingProperties", "viewDidHide", "viewDidMoveToSuperview",
    "viewDidMoveToWindow", "viewDidUnhide", "viewWillDraw", "viewWillMoveToSuperview:",
    "viewWillMoveToWindow:", "viewWithTag:", "visibleRect", "wantsDefaultClipping", "wantsLayer",
    "widthAdjustLimit", "willRemoveSubview:", "window", "writeEPSInsideRect:toPasteboard:",
    "writePDFInsideRect:toPasteboard:",
};
// Sent to the NSView class. They are checked with an empty set, so the exceptions in
// MissingOnViews don't reach them.
const std::vector<std::string> ViewClassSelectors{
    "defaultFocusRingType", "defaultMenu", "focusView",
};

// Selectors NSWindow must not answer. Getter and setter are judged apart: "setStyleMask:" and
// "setWorksWhenModal:" are here, but "styleMask" and "worksWhenModal" are not and so must exist.
// The check walks the selector lists and not this set, so an entry has an effect only while a list
// checked against it has the same spelling. When a selector is no longer sent, take it out of both
// places.
const std::set<std::string> MissingOnWindows{
    "backingLocation", "preferredBackingLocation", "setPreferredBackingLocation:",
    "isSheet", "dockTile", "canBecomeVisibleWithoutLogin", "setCanBecomeVisibleWithoutLogin:",
    "preventsApplicationTerminationWhenModal", "setPreventsApplicationTerminationWhenModal:", "setWorksWhenModal:",
    "toggleFullScreen:", "animationBehavior", "setAnimationBehavior:", "contentBorderThicknessForEdge:",
    "setContentBorderThickness:forEdge:", "autorecalculatesContentBorderThicknessForEdge:",
    "setAutorecalculatesContentBorderThickness:forEdge:", "sharingType", "setSharingType:", "setStyleMask:", "subtitle", "setSubtitle:",
    "titleVisibility", "setTitleVisibility:", "titlebarAppearsTransparent", "setTitlebarAppearsTransparent:",
    "toolbarStyle", "setToolbarStyle:", "enableSnapshotRestoration", "disableSnapshotRestoration", "isMovable",
    "setMovable:", "isRestorable", "setRestorable:", "restorationClass", "setRestorationClass:",
    "allowsConcurrentViewDrawing", "setAllowsConcurrentViewDrawing:", "anchorAttributeForOrientation:",
    "setAnchorAttribute:forOrientation:", "disableScreenUpdatesUntilFlush", "layoutIfNeeded",
    "updateConstraintsIfNeeded", "visualizeConstraints:"};

// Selectors NSApplication must not answer. "currentSystemPresentationOptions" is missing, yet
// "presentationOptions" and its setter are expected, so a related name is no guide to what belongs
// here. "dockTile" is repeated from MissingOnWindows because the sets aren't combined.
const std::set<std::string> MissingOnTheApplication{
    "dockTile", "helpMenu", "setHelpMenu:", "activationPolicy", "setActivationPolicy:",
    "currentSystemPresentationOptions", "completeStateRestoration", "enableRelaunchOnLogin", "disableRelaunchOnLogin", "extendStateRestoration",
    "isFullKeyboardAccessEnabled", "registerForRemoteNotificationTypes:", "unregisterForRemoteNotifications",
    "userInterfaceLayoutDirection"};

// Selectors NSView must not answer. Only some of the notification methods are absent:
// "viewDidHide" and "viewDidUnhide" are listed, whereas "viewDidMoveToWindow" and
// "viewDidMoveToSuperview" are left out and so must be implemented.
const std::set<std::string> MissingOnViews{
    "enclosingMenuItem",
    "viewDidChangeBackingProperties", "viewDidHide", "viewDidUnhide", "viewWillDraw", "canDrawConcurrently",
    "setCanDrawConcurrently:", "wantsLayer", "setWantsLayer:", "drawFocusRingMask", "focusRingMaskBounds",
    "noteFocusRingMaskChanged", "enterFullScreenMode:withOptions:", "isInFullScreenMode",
    "translateRectsNeedingDisplayInRect:by:"};

// Looks up the class once, then asks it about each selector and compares the answer with the set
// of missing names. With classMethods true the class object is asked about itself, otherwise about
// its instances. No instance is made and none of the listed selectors is sent, so even
// "terminate:" and "runModalForWindow:" can be checked. A positive answer shows that a method
// exists, not that its arguments, result or behaviour are what a wrapper expects. The function
// must return void, because ASSERT_NE leaves it with a plain return.
void ExpectImplementedOrKnownMissing(const char* className, bool classMethods, const std::vector<std::string>& selectors,
                                     const std::set<std::string>& missing) {
  Class cls = Cocoa::NSClassFromString(className);
  // Without the class, every selector would be judged on a meaningless answer. The assertion ends
  // only this call of the helper, so the test goes on to the remaining classes and reports them as
  // well.
  ASSERT_NE(cls, nullptr) << className;
  for (const std::string& selector : selectors) {
    // Registers the name if the runtime doesn't know it yet. A misspelt name therefore still gives
    // a usable selector, and the mistake shows up below as a method that nobody implements.
    SEL sel = sel_registerName(selector.c_str());
    // Both questions count inherited methods, so a selector may be implemented by a superclass of
    // the class named. The second is also put to the class, but it concerns the instances, which
    // spares the test from creating a window or a view.
    const bool implemented = classMethods ? Cocoa::Send<bool>(cls, "respondsToSelector:", sel)
                                          : Cocoa::Send<bool>(cls, "instancesRespondToSelector:", sel);
    // Exactly one of the two must be true. For "title" that is true against false, and for
    // "toolbarStyle" false against true; both pass. If GNUstep gained "toolbarStyle" the pair
    // would be true and true, and a misspelt "titel" would give false and false; both fail. The
    // values printed on failure thus tell the two cases apart. An EXPECT rather than an ASSERT
    // lets one run list all the mismatches of a class.
    EXPECT_NE(implemented, missing.count(selector) == 1) << className << " " << selector;
  }
}

using SelectorTest = Cocoa::PooledTest;

// Each call pairs a class and a kind of method with its list and its exceptions. The calls don't
// depend on one another, so their order is free. A new list does nothing until it has a call here.
TEST_F(SelectorTest, EverySelectorIsImplementedByGNUstepOrKnownToBeMissing) {
  ExpectImplementedOrKnownMissing("NSWindow", false, WindowSelectors, MissingOnWindows);
  // None of the class selectors is in MissingOnWindows, so all of them must be implemented.
  ExpectImplementedOrKnownMissing("NSWindow", true, WindowClassSelectors, MissingOnWindows);
  ExpectImplementedOrKnownMissing("NSApplication", false, ApplicationSelectors, MissingOnTheApplication);
  // The empty braces make an empty set: count gives 0 for each selector, and so each must be
  // implemented.
  ExpectImplementedOrKnownMissing("NSApplication", true, ApplicationClassSelectors, {});
  ExpectImplementedOrKnownMissing("NSWindowController", false, WindowControllerSelectors, {});
  ExpectImplementedOrKnownMissing("NSToolbar", false, ToolbarSelectors, {});
  ExpectImplementedOrKnownMissing("NSToolbarItem", false, ToolbarItemSelectors, {});
  ExpectImplementedOrKnownMissing("NSMenu", false, MenuSelectors, MissingOnMenus);
  ExpectImplementedOrKnownMissing("NSMenu", true, MenuClassSelectors, {});
  // The same set as for NSMenu; the entries that belong to menus match nothing in this list and
  // have no effect.
  ExpectImplementedOrKnownMissing("NSMenuItem", false, MenuItemSelectors, MissingOnMenus);
  ExpectImplementedOrKnownMissing("NSMenuItem", true, MenuItemClassSelectors, {});
  ExpectImplementedOrKnownMissing("NSView", false, ViewSelectors, MissingOnViews);
  ExpectImplementedOrKnownMissing("NSView", true, ViewClassSelectors, {});
}

} // namespace
