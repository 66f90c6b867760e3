#pragma once
// Cocoa::NSImage: a native image; its construction from files, data,
// pasteboards, URLs, CoreGraphics images and framework pictures, the
// conversions back, sizing, drawing and focus, representations, TIFF data,
// the readable types, its properties, and the named system images.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"
#include "framework/FolderItem.h"
#include "framework/Variant.h"

namespace CoreGraphics {
class CGImage;
}
namespace fw {
class Picture;
}

namespace Cocoa {

class NSColor;
class NSData;
class NSDictionary;
class NSGraphicsContext;
class NSImageRep;
class NSPasteboard;
class NSURL;

// The native TIFF compression schemes, passed through unchanged
// (NSBitmapImageRep::NSTIFFCompression).
enum class NSTIFFCompression : uint64_t {};

// Each named image with the exported name constant behind it.
#define LOREWRIGHT_NAMED_IMAGES(X)                                                                          \
  X(ActionTemplate, NSImageNameActionTemplate)                                                             \
  X(AddTemplate, NSImageNameAddTemplate)                                                                   \
  X(Advanced, NSImageNameAdvanced)                                                                         \
  X(ApplicationIcon, NSImageNameApplicationIcon)                                                           \
  X(BluetoothTemplate, NSImageNameBluetoothTemplate)                                                       \
  X(Bonjour, NSImageNameBonjour)                                                                           \
  X(BookmarksTemplate, NSImageNameBookmarksTemplate)                                                       \
  X(Caution, NSImageNameCaution)                                                                           \
  X(ColorPanel, NSImageNameColorPanel)                                                                     \
  X(ColumnViewTemplate, NSImageNameColumnViewTemplate)                                                     \
  X(Computer, NSImageNameComputer)                                                                         \
  X(DotMac, NSImageNameDotMac)                                                                             \
  X(EnterFullScreenTemplate, NSImageNameEnterFullScreenTemplate)                                           \
  X(Everyone, NSImageNameEveryone)                                                                         \
  X(ExitFullScreenTemplate, NSImageNameExitFullScreenTemplate)                                             \
  X(FlowViewTemplate, NSImageNameFlowViewTemplate)                                                         \
  X(Folder, NSImageNameFolder)                                                                             \
  X(FolderBurnable, NSImageNameFolderBurnable)                                                             \
  X(FolderSmart, NSImageNameFolderSmart)                                                                   \
  X(FollowLinkFreestandingTemplate, NSImageNameFollowLinkFreestandingTemplate)                             \
  X(FontPanel, NSImageNameFontPanel)                                                                       \
  X(GoLeftTemplate, NSImageNameGoLeftTemplate)                                                             \
  X(GoRightTemplate, NSImageNameGoRightTemplate)                                                           \
  X(HintCTM, NSImageHintCTM)                                                                               \
  X(HintInterpolation, NSImageHintInterpolation)                                                           \
  X(HomeTemplate, NSImageNameHomeTemplate)                                                                 \
  X(IChatTheaterTemplate, NSImageNameIChatTheaterTemplate)                                                 \
  X(IconViewTemplate, NSImageNameIconViewTemplate)                                                         \
  X(Info, NSImageNameInfo)                                                                                 \
  X(InvalidDataFreestandingTemplate, NSImageNameInvalidDataFreestandingTemplate)                           \
  X(LeftFacingTriangleTemplate, NSImageNameLeftFacingTriangleTemplate)                                     \
  X(ListViewTemplate, NSImageNameListViewTemplate)                                                         \
  X(LockLockedTemplate, NSImageNameLockLockedTemplate)                                                     \
  X(LockUnlockedTemplate, NSImageNameLockUnlockedTemplate)                                                 \
  X(MenuMixedStateTemplate, NSImageNameMenuMixedStateTemplate)                                             \
  X(MenuOnStateTemplate, NSImageNameMenuOnStateTemplate)                                                   \
  X(MobileMe, NSImageNameMobileMe)                                                                         \
  X(MultipleDocuments, NSImageNameMultipleDocuments)                                                       \
  X(Network, NSImageNameNetwork)                                                                           \
  X(PathTemplate, NSImageNamePathTemplate)                                                                 \
  X(PreferencesGeneral, NSImageNamePreferencesGeneral)                                                     \
  X(QuickLookTemplate, NSImageNameQuickLookTemplate)                                                       \
  X(RefreshFreestandingTemplate, NSImageNameRefreshFreestandingTemplate)                                   \
  X(RefreshTemplate, NSImageNameRefreshTemplate)                                                           \
  X(RemoveTemplate, NSImageNameRemoveTemplate)                                                             \
  X(RevealFreestandingTemplate, NSImageNameRevealFreestandingTemplate)                                     \
  X(RightFacingTriangleTemplate, NSImageNameRightFacingTriangleTemplate)                                   \
  X(ShareTemplate, NSImageNameShareTemplate)                                                               \
  X(SlideshowTemplate, NSImageNameSlideshowTemplate)                                                       \
  X(SmartBadgeTemplate, NSImageNameSmartBadgeTemplate)                                                     \
  X(StatusAvailable, NSImageNameStatusAvailable)                                                           \
  X(StatusNone, NSImageNameStatusNone)                                                                     \
  X(StatusPartiallyAvailable, NSImageNameStatusPartiallyAvailable)                                         \
  X(StatusUnavailable, NSImageNameStatusUnavailable)                                                       \
  X(StopProgressFreestandingTemplate, NSImageNameStopProgressFreestandingTemplate)                         \
  X(StopProgressTemplate, NSImageNameStopProgressTemplate)                                                 \
  X(TrashEmpty, NSImageNameTrashEmpty)                                                                     \
  X(TrashFull, NSImageNameTrashFull)                                                                       \
  X(User, NSImageNameUser)                                                                                 \
  X(UserAccounts, NSImageNameUserAccounts)                                                                 \
  X(UserGroup, NSImageNameUserGroup)                                                                       \
  X(UserGuest, NSImageNameUserGuest)

class NSImage : public NSObject {
public:
  // The native compositing operations and cache modes, passed through unchanged.
  enum class NSComposite : int64_t {};
  enum class NSCacheMode : int64_t {};

  using NSObject::NSObject;
  // The constructors allocate an image and adopt it; an initialiser that
  // answers nil (an unreadable file, data that is no image) leaves a wrapper
  // without an object. Absent arguments raise fw::NilObjectException with a
  // message before anything is allocated.
  // The image's pixels at `size`; (0, 0) takes the pixel size.
  NSImage(const fw::Ref<CoreGraphics::CGImage>& image, const NSSize& size);
  explicit NSImage(const NSSize& size);
  explicit NSImage(const fw::Ref<fw::FolderItem>& file);
  explicit NSImage(const fw::Ref<NSData>& data);
  explicit NSImage(const fw::Ref<NSPasteboard>& pasteboard);
  explicit NSImage(const fw::Ref<NSURL>& url);
  // The picture's pixels at their own size (also Picture's conversion).
  explicit NSImage(const fw::Ref<fw::Picture>& picture);
  // An icon reference; the platform has none, so no object.
  explicit NSImage(void* iconRef);

  // The picture's image, owned; Nil when the picture gives no CoreGraphics image.
  static fw::Ref<NSImage> CreateFromPicture(const fw::Ref<fw::Picture>& picture);
  // As the constructor from a picture (raises as it does).
  static fw::Ref<NSImage> CreateWithPicture(const fw::Ref<fw::Picture>& picture);

  // Always a wrapper, without an object when the copy answers nil.
  virtual fw::Ref<NSImage> Copy() const;
  // The image rendered at `width` × `height` (0, negative or NaN: the current
  // side); Nil when the native side answers nil. Needs an autorelease pool.
  virtual fw::Ref<CoreGraphics::CGImage> MakeCGImage(double width, double height) const;
  // The image at its current size as a new picture; Nil when it renders nothing.
  virtual fw::Ref<fw::Picture> MakePicture() const;
  // `rect` may be adjusted by the native side; Nil for a nil answer.
  virtual fw::Ref<CoreGraphics::CGImage> CGImageForProposedRect(NSRect& rect,
                                                                const fw::Ref<NSGraphicsContext>& context,
                                                                const fw::Ref<NSDictionary>& hints) const;
  // A Variant holding MakePicture.
  fw::Variant VariantValue() override;

  NSSize Size() const;
  void SetSize(const NSSize& size);
  // Sets the size keeping the aspect ratio where one side is 0 (both 0: the
  // size is set again unchanged). A computed side that is not finite (a
  // current side of 0) or negative leaves the size as it is.
  // Overloads: a subclass overriding one adds `using NSImage::SetSize;` to keep the others.
  virtual void SetSize(double width, double height);
  // Scales the image so that its larger side is `largest` when it is larger;
  // 0 does nothing. A side that would not be finite or would be negative
  // leaves the size as it is.
  virtual void SetMaxSize(double largest);
  // The platform draws no template images: the flag is only kept.
  bool Template() const;
  void SetTemplate(bool isTemplate);

  // Drawing into the current context. The two-rectangle forms take the
  // source first and the destination second.
  // Overloads: a subclass overriding one adds `using NSImage::Draw;` to keep the others.
  virtual void Draw(const NSPoint& point, NSComposite operation, double fraction) const;
  virtual void Draw(const NSPoint& point, const NSRect& source, NSComposite operation, double fraction) const;
  virtual void Draw(const NSRect& source, const NSRect& destination, NSComposite operation, double fraction,
                    bool respectFlipped, const fw::Ref<NSDictionary>& hints) const;
  virtual void Draw(const NSRect& source, const NSRect& destination, NSComposite operation, double fraction) const;
  // Whether the test rectangle covers a pixel, not fully transparent, of the
  // image drawn into the destination.
  virtual bool HitTest(const NSRect& test, const NSRect& destination, const fw::Ref<NSGraphicsContext>& context,
                       const fw::Ref<NSDictionary>& hints, bool flipped) const;
  virtual void LockFocus() const;
  virtual void LockFocusFlipped(bool flipped) const;
  virtual void UnlockFocus() const;
  virtual void Recache() const;
  // GNUstep's images load whole: nothing is sent.
  virtual void CancelIncrementalLoad() const;

  // Representations, always wrapped as the base class.
  virtual void AddRepresentation(const fw::Ref<NSImageRep>& representation) const;
  // fw::NilObjectException for an empty list or a Nil element; nothing is sent.
  virtual void AddRepresentations(const std::vector<fw::Ref<NSImageRep>>& representations) const;
  virtual void RemoveRepresentation(const fw::Ref<NSImageRep>& representation) const;
  virtual std::vector<fw::Ref<NSImageRep>> Representations() const;
  virtual fw::Ref<NSImageRep> BestRepresentation(const NSRect& rect, const fw::Ref<NSGraphicsContext>& context,
                                                 const fw::Ref<NSDictionary>& hints) const;
  // Overloads: a subclass overriding one adds `using NSImage::TIFFRepresentation;` to keep the others.
  // Nil for an image without width or height.
  virtual fw::Ref<NSData> TIFFRepresentation() const;
  // The factor travels as the native single-precision value.
  virtual fw::Ref<NSData> TIFFRepresentation(NSTIFFCompression compression, double factor) const;

  // Properties. The accessibility description is "" until set; the
  // alignment rectangle is the image's bounds until set.
  std::string AccessibilityDescription() const;
  void SetAccessibilityDescription(std::string_view description);
  NSRect AlignmentRect() const;
  void SetAlignmentRect(const NSRect& rect);
  fw::Ref<NSColor> BackgroundColor() const;
  void SetBackgroundColor(const fw::Ref<NSColor>& color);
  NSCacheMode CacheMode() const;
  void SetCacheMode(NSCacheMode mode);
  bool MatchesOnMultipleResolution() const;
  void SetMatchesOnMultipleResolution(bool matches);
  std::string Name() const;
  void SetName(std::string_view name);
  bool PrefersColorMatch() const;
  void SetPrefersColorMatch(bool prefers);
  bool UsesEPSOnResolutionMismatch() const;
  void SetUsesEPSOnResolutionMismatch(bool uses);
  bool Valid() const;

  static bool CanInitWithPasteboard(const fw::Ref<NSPasteboard>& pasteboard);
  // The readable types; empty where the native class answers nil. The
  // type-identifier lists are the file types' identifiers.
  static std::vector<std::string> ImageFileTypes();
  static std::vector<std::string> ImageTypes();
  static std::vector<std::string> ImageUnfilteredFileTypes();
  static std::vector<std::string> ImageUnfilteredPasteboardTypes();
  static std::vector<std::string> ImageUnfilteredTypes();
  static std::vector<std::string> PasteboardTypes();

  // The image the native class knows under `name`, retained; Nil when it
  // knows none (an empty name is not sent).
  static fw::Ref<NSImage> LoadByName(std::string_view name);
  // LoadByName of the text of the exported constant `symbol`.
  static fw::Ref<NSImage> LoadByNameWithSymbolResolution(const std::string& symbol);

  // The named system images (a new wrapper at every call; Nil where the
  // system has none) and the texts of their name constants ("" where none
  // is exported).
#define LOREWRIGHT_DECLARE_NAMED_IMAGE(image, constant) \
  static fw::Ref<NSImage> image();                      \
  static std::string constant();
  LOREWRIGHT_NAMED_IMAGES(LOREWRIGHT_DECLARE_NAMED_IMAGE)
#undef LOREWRIGHT_DECLARE_NAMED_IMAGE

private:
  static Class ClassRef();
  bool HasArea() const;
};

} // namespace Cocoa
