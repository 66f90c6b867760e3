/*
 * Wraps the native image class by sending it messages. Constructors go through helpers that refuse
 * bad arguments, allocate, send an initialiser and hand the result to the NSObject base to adopt.
 * Files and URLs are read into bytes first and join the data path, while pictures pass through a
 * CGImage in both directions: MakePicture calls MakeCGImage, which calls CGImageForProposedRect.
 * Sizes and properties are not cached on this side, so each read asks the native object. Results
 * that the native side still owns are wrapped as borrowed, and those from initialisers and copies
 * as owned.
 */
#include "appkit/NSImage.h"

#include <algorithm>
#include <cmath>

#include "appkit/ImageLists.h"
#include "appkit/NSColor.h"
#include "appkit/NSGraphicsContext.h"
#include "appkit/NSImageRep.h"
#include "appkit/NSPasteboard.h"
#include "bridge/FileManager.h"
#include "bridge/FileRoad.h"
#include "bridge/VersionGates.h"
#include "coregraphics/CGImage.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSURL.h"
#include "framework/Exceptions.h"
#include "gui/Picture.h"

namespace Cocoa {

namespace {

// Being noreturn, it lets the helpers dereference the argument right after their check.
// RefuseNil("CGImage") gives "NSImage.Constructor: CGImage argument cannot be nil."
[[noreturn]] void RefuseNil(const char* argument) {
  throw fw::NilObjectException(std::string("NSImage.Constructor: ") + argument + " argument cannot be nil.");
}

// The allocated object goes straight into an initialiser, which may answer nil or another object,
// so callers keep the initialiser's answer and not this one. They check arguments first, so that a
// refusal leaves no allocation behind.
id AllocateImage() { return NSObject::Allocate("NSImage"); }

id InitWithCGImage(const fw::Ref<CoreGraphics::CGImage>& image, const NSSize& size) {
  if (!CoreFoundation::IsValid(image)) RefuseNil("CGImage");
  return Cocoa::Send<id>(AllocateImage(), "initWithCGImage:size:", const_cast<void*>(image->Reference()), size);
}

// The check is made on the converted image, so a picture that yields no image is also reported as
// a nil Picture. Without it InitWithCGImage would throw with the name CGImage instead. The zero
// size asks for the pixel size, and the local reference keeps the CGImage alive until the
// initialiser has run.
id InitWithPicture(const fw::Ref<fw::Picture>& picture) {
  fw::Ref<CoreGraphics::CGImage> image = CoreGraphics::CGImage::NewCGImage(picture);
  if (!CoreFoundation::IsValid(image)) RefuseNil("Picture");
  return InitWithCGImage(image, NSSize{});
}

// An image is read from the bytes the road reads of the regular file:
// GNUstep would read the file before a NUL or %00, and its reading would
// open the name again and block on a fifo put in the file's place meanwhile.
// A file is an image only when its type names a representation class, as
// the kit reads one.
id InitWithContents(const fw::Ref<NSObject>& bytes) {
  // Missing bytes give nil before anything is allocated, which becomes a wrapper without an object
  // and not an exception.
  return bytes ? Cocoa::Send<id>(AllocateImage(), "initWithData:", bytes->Id()) : nullptr;
}

id InitWithFile(const fw::Ref<fw::FolderItem>& file) {
  if (!file) RefuseNil("Folderitem");
  const std::string path = FileManager::POSIXPath(file);
  // The type is tested before the contents are read, so a file whose type names no representation
  // class is not read at all.
  return NSImageRep::ClassForFileType(FileTypeOf(path)) ? InitWithContents(FileRoad::Contents(path)) : nullptr;
}

// Native-object arguments are refused when Nil or without an object.
template <class W> id InitWithObject(const fw::Ref<W>& object, const char* argument, const char* initializer) {
  // IsValid covers both a Nil reference and a wrapper without an object, either of which would
  // make the Id() below useless. The initialiser named must take exactly one object argument.
  if (!IsValid(object)) RefuseNil(argument);
  return Cocoa::Send<id>(AllocateImage(), initializer, object->Id());
}

// Unlike InitWithFile, no file type is tested here: the bytes themselves decide whether there is
// an image.
id InitWithURL(const fw::Ref<NSURL>& url) {
  if (!IsValid(url)) RefuseNil("NSURL");
  return InitWithContents(FileRoad::Contents(url->Id()));
}

// Rejects NaN and infinity, which a ratio with a zero side produces, as well as negatives. Zero
// passes.
bool UsableSide(double side) { return std::isfinite(side) && side >= 0; }

} // namespace

// In these constructors the helper runs before the base is built, so an exception from it leaves
// no wrapper. The `true` hands over the ownership that the initialiser's answer carries, with no
// further retain.
NSImage::NSImage(const fw::Ref<CoreGraphics::CGImage>& image, const NSSize& size)
    : NSObject(InitWithCGImage(image, size), true) {}
NSImage::NSImage(const NSSize& size) : NSObject(Cocoa::Send<id>(AllocateImage(), "initWithSize:", size), true) {}
NSImage::NSImage(const fw::Ref<fw::FolderItem>& file) : NSObject(InitWithFile(file), true) {}
NSImage::NSImage(const fw::Ref<NSData>& data) : NSObject(InitWithObject(data, "NSData", "initWithData:"), true) {}
NSImage::NSImage(const fw::Ref<NSPasteboard>& pasteboard)
    : NSObject(InitWithObject(pasteboard, "NSPasteboard", "initWithPasteboard:"), true) {}
NSImage::NSImage(const fw::Ref<NSURL>& url) : NSObject(InitWithURL(url), true) {}
NSImage::NSImage(const fw::Ref<fw::Picture>& picture) : NSObject(InitWithPicture(picture), true) {}
NSImage::NSImage(void* iconRef) : NSObject(AllocateAndInitIfResponds("NSImage", "initWithIconRef:", iconRef), true) {}

Class NSImage::ClassRef() { return NSClassFromString("NSImage"); }

// Differs from CreateWithPicture in failure: a picture without a CGImage gives Nil here, where the
// constructor throws.
fw::Ref<NSImage> NSImage::CreateFromPicture(const fw::Ref<fw::Picture>& picture) {
  fw::Ref<CoreGraphics::CGImage> image = CoreGraphics::CGImage::NewCGImage(picture);
  return CoreFoundation::IsValid(image) ? image->MakeNSImage() : nullptr;
}

fw::Ref<NSImage> NSImage::CreateWithPicture(const fw::Ref<fw::Picture>& picture) {
  return fw::New<NSImage>(picture);
}

// A native copy belongs to the caller, hence the `true`; wrapping it as borrowed would leak it.
// The null zone means the default one.
fw::Ref<NSImage> NSImage::Copy() const {
  return fw::New<NSImage>(Send<id>("copyWithZone:", nullptr), true);
}

// Each side is replaced independently and the aspect ratio is not kept: for a 32 × 20 image,
// MakeCGImage(64, 0) proposes 64 × 20. NaN fails the `> 0` test and so keeps the current side.
// Whatever the native side writes into the rectangle is dropped with the local.
fw::Ref<CoreGraphics::CGImage> NSImage::MakeCGImage(double width, double height) const {
  NSRect proposed{{0, 0}, Size()};
  if (width > 0) proposed.size.width = width;
  if (height > 0) proposed.size.height = height;
  return CGImageForProposedRect(proposed, nullptr, nullptr);
}

fw::Ref<fw::Picture> NSImage::MakePicture() const {
  fw::Ref<CoreGraphics::CGImage> image = MakeCGImage(0, 0);
  return CoreFoundation::IsValid(image) ? image->MakePicture() : nullptr;
}

// The address of the caller's rectangle is passed on, so an adjustment by the native side shows up
// in `rect` after the call. The answer is not owned by the caller, hence Borrowed.
fw::Ref<CoreGraphics::CGImage> NSImage::CGImageForProposedRect(NSRect& rect,
                                                               const fw::Ref<NSGraphicsContext>& context,
                                                               const fw::Ref<NSDictionary>& hints) const {
  return CoreGraphics::CGImage::Borrowed(
      Send<void*>("CGImageForProposedRect:context:hints:", &rect, IdOf(context), IdOf(hints)));
}

fw::Variant NSImage::VariantValue() { return MakePicture(); }

NSSize NSImage::Size() const { return Send<NSSize>("size"); }
void NSImage::SetSize(const NSSize& size) { Send<void>("setSize:", size); }

void NSImage::SetSize(double width, double height) {
  if (width == 0 && height == 0) {
    SetSize(Size());
    return;
  }
  const NSSize current = Size();
  // For a 200 × 100 image the ratio is 2: SetSize(0, 50) computes a width of 100 and SetSize(50,
  // 0) a height of 25. With a current height of 0 the ratio is infinite or NaN, and a width
  // computed from it is refused below.
  const double ratio = current.width / current.height;
  if (width == 0) {
    width = ratio * height;
    if (!UsableSide(width)) return;
  } else if (height == 0) {
    height = width / ratio;
    if (!UsableSide(height)) return;
  }
  // Only a computed side has been tested; two nonzero sides arrive here as the caller gave them.
  SetSize(NSSize{width, height});
}

void NSImage::SetMaxSize(double largest) {
  const NSSize current = Size();
  if (largest == 0) return;
  const double ratio = current.width / current.height;
  NSSize size = current;
  // The larger side becomes exactly `largest` and the other follows from the ratio. With a limit
  // of 100, 400 × 200 becomes 100 × 50 and 200 × 400 becomes 50 × 100. A negative limit also
  // enters this branch, but its negative sides are refused. An image below the limit skips the
  // branch, and its current size is set again.
  if (std::max(current.width, current.height) >= largest) {
    size = current.width >= current.height ? NSSize{largest, largest / ratio} : NSSize{largest * ratio, largest};
    if (!UsableSide(size.width) || !UsableSide(size.height)) return;
  }
  SetSize(size);
}

bool NSImage::Template() const { return Send<bool>("isTemplate"); }
void NSImage::SetTemplate(bool isTemplate) { Send<void>("setTemplate:", isTemplate); }

// An all-zero source rectangle is the native convention for the whole image. The call is virtual,
// so a subclass that overrides the form with a source rectangle receives these draws too.
void NSImage::Draw(const NSPoint& point, NSComposite operation, double fraction) const {
  Draw(point, NSRect{}, operation, fraction);
}
void NSImage::Draw(const NSPoint& point, const NSRect& source, NSComposite operation, double fraction) const {
  Send<void>("drawAtPoint:fromRect:operation:fraction:", point, source, operation, fraction);
}
// The native message takes the destination first, so the two rectangles are swapped here and in
// the next overload. Both have the same type, so the compiler would not notice a wrong order.
void NSImage::Draw(const NSRect& source, const NSRect& destination, NSComposite operation, double fraction,
                   bool respectFlipped, const fw::Ref<NSDictionary>& hints) const {
  Send<void>("drawInRect:fromRect:operation:fraction:respectFlipped:hints:", destination, source, operation,
             fraction, respectFlipped, IdOf(hints));
}
void NSImage::Draw(const NSRect& source, const NSRect& destination, NSComposite operation, double fraction) const {
  Send<void>("drawInRect:fromRect:operation:fraction:", destination, source, operation, fraction);
}

bool NSImage::HitTest(const NSRect& test, const NSRect& destination, const fw::Ref<NSGraphicsContext>& context,
                      const fw::Ref<NSDictionary>& hints, bool flipped) const {
  return SendIfResponds<bool>("hitTestRect:withImageDestinationRect:context:hints:flipped:", test, destination,
                              IdOf(context), IdOf(hints), flipped);
}

// Each successful lock needs one matching UnlockFocus, because locking redirects drawing into the
// image until it is undone.
void NSImage::LockFocus() const { Send<void>("lockFocus"); }
// Two conditions must hold, the version gate and the object answering the selector; otherwise
// nothing is sent and no focus is locked.
void NSImage::LockFocusFlipped(bool flipped) const {
  if (Carbon::IsSnowLeopard()) SendIfResponds<void>("lockFocusFlipped:", flipped);
}
void NSImage::UnlockFocus() const { Send<void>("unlockFocus"); }
void NSImage::Recache() const { Send<void>("recache"); }
void NSImage::CancelIncrementalLoad() const { SendIfResponds<void>("cancelIncrementalLoad"); }

void NSImage::AddRepresentation(const fw::Ref<NSImageRep>& representation) const {
  Send<void>("addRepresentation:", IdOf(representation));
}

void NSImage::AddRepresentations(const std::vector<fw::Ref<NSImageRep>>& representations) const {
  // A vector of NSImageRep references does not convert to one of NSObject references, so a new
  // vector is built element by element.
  fw::Ref<NSArray> array =
      NSArray::CreateWithObjects(std::vector<fw::Ref<NSObject>>(representations.begin(), representations.end()));
  if (!array) throw fw::NilObjectException();
  Send<void>("addRepresentations:", array->Id());
}

void NSImage::RemoveRepresentation(const fw::Ref<NSImageRep>& representation) const {
  Send<void>("removeRepresentation:", IdOf(representation));
}

std::vector<fw::Ref<NSImageRep>> NSImage::Representations() const {
  return WrappedElementsOf<NSImageRep>(Send<id>("representations"));
}

fw::Ref<NSImageRep> NSImage::BestRepresentation(const NSRect& rect, const fw::Ref<NSGraphicsContext>& context,
                                                const fw::Ref<NSDictionary>& hints) const {
  return WrapBorrowed<NSImageRep>(
      Send<id>("bestRepresentationForRect:context:hints:", rect, IdOf(context), IdOf(hints)));
}

// GNUstep draws the image to make its data, and raises for an image of no
// area, which has no pixels to give: Nil, with nothing sent.
bool NSImage::HasArea() const {
  // Both sides must be positive: 32 × 0 has no area, and a NaN side fails the comparison too.
  const NSSize size = Size();
  return size.width > 0 && size.height > 0;
}

fw::Ref<NSData> NSImage::TIFFRepresentation() const {
  if (!HasArea()) return nullptr;
  return WrapBorrowed<NSData>(Send<id>("TIFFRepresentation"));
}
// The native factor parameter is a float, so the cast must stay for the argument to have that
// type.
fw::Ref<NSData> NSImage::TIFFRepresentation(NSTIFFCompression compression, double factor) const {
  if (!HasArea()) return nullptr;
  return WrapBorrowed<NSData>(
      Send<id>("TIFFRepresentationUsingCompression:factor:", compression, static_cast<float>(factor)));
}

std::string NSImage::AccessibilityDescription() const { return Send<std::string>("accessibilityDescription"); }
void NSImage::SetAccessibilityDescription(std::string_view description) {
  Send<void>("setAccessibilityDescription:", description);
}
NSRect NSImage::AlignmentRect() const { return Send<NSRect>("alignmentRect"); }
void NSImage::SetAlignmentRect(const NSRect& rect) { Send<void>("setAlignmentRect:", rect); }
fw::Ref<NSColor> NSImage::BackgroundColor() const { return WrapBorrowed<NSColor>(Send<id>("backgroundColor")); }
void NSImage::SetBackgroundColor(const fw::Ref<NSColor>& color) { Send<void>("setBackgroundColor:", IdOf(color)); }
NSImage::NSCacheMode NSImage::CacheMode() const { return Send<NSCacheMode>("cacheMode"); }
void NSImage::SetCacheMode(NSCacheMode mode) { Send<void>("setCacheMode:", mode); }
bool NSImage::MatchesOnMultipleResolution() const { return Send<bool>("matchesOnMultipleResolution"); }
void NSImage::SetMatchesOnMultipleResolution(bool matches) { Send<void>("setMatchesOnMultipleResolution:", matches); }
std::string NSImage::Name() const { return Send<std::string>("name"); }
// The native setter answers whether the name was accepted. That answer is dropped, so a caller who
// needs to know must read Name() back.
void NSImage::SetName(std::string_view name) { Send<bool>("setName:", name); }
bool NSImage::PrefersColorMatch() const { return Send<bool>("prefersColorMatch"); }
void NSImage::SetPrefersColorMatch(bool prefers) { Send<void>("setPrefersColorMatch:", prefers); }
bool NSImage::UsesEPSOnResolutionMismatch() const { return Send<bool>("usesEPSOnResolutionMismatch"); }
void NSImage::SetUsesEPSOnResolutionMismatch(bool uses) { Send<void>("setUsesEPSOnResolutionMismatch:", uses); }
bool NSImage::Valid() const { return Send<bool>("isValid"); }

// No nil check is made here, unlike in the constructor from a pasteboard, which throws.
bool NSImage::CanInitWithPasteboard(const fw::Ref<NSPasteboard>& pasteboard) {
  return Cocoa::Send<bool>(ClassRef(), "canInitWithPasteboard:", IdOf(pasteboard));
}
std::vector<std::string> NSImage::ImageFileTypes() { return TypeList(ClassRef(), "imageFileTypes"); }
std::vector<std::string> NSImage::ImageTypes() { return TypeList(ClassRef(), "imageTypes"); }
std::vector<std::string> NSImage::ImageUnfilteredFileTypes() { return TypeList(ClassRef(), "imageUnfilteredFileTypes"); }
std::vector<std::string> NSImage::ImageUnfilteredPasteboardTypes() {
  return TypeList(ClassRef(), "imageUnfilteredPasteboardTypes");
}
std::vector<std::string> NSImage::ImageUnfilteredTypes() { return TypeList(ClassRef(), "imageUnfilteredTypes"); }
// The selector is imagePasteboardTypes, which differs from the method's name.
std::vector<std::string> NSImage::PasteboardTypes() { return TypeList(ClassRef(), "imagePasteboardTypes"); }

fw::Ref<NSImage> NSImage::LoadByName(std::string_view name) {
  // The native class logs a page of warnings for the empty name, and finds nothing.
  if (name.empty()) return nullptr;
  // Named images are shared by the native class, so changing the size or flags through this
  // wrapper affects other users of the same name; take a Copy first to avoid that.
  return WrapBorrowed<NSImage>(Cocoa::Send<id>(ClassRef(), "imageNamed:", name));
}

// Takes the name of a constant, not of an image. A constant that is not exported gives an empty
// text, which LoadByName answers with Nil.
fw::Ref<NSImage> NSImage::LoadByNameWithSymbolResolution(const std::string& symbol) {
  return LoadByName(StringConstant(symbol));
}

// Each list entry becomes two methods. X(Folder, NSImageNameFolder) defines NSImageNameFolder(),
// which looks up the constant of that name, and Folder(), which loads the image named by its text.
// The header declares from the same list, so a new entry there is enough for both.
#define LOREWRIGHT_DEFINE_NAMED_IMAGE(image, constant)                           \
  fw::Ref<NSImage> NSImage::image() { return LoadByName(constant()); }          \
  std::string NSImage::constant() { return StringConstant(#constant); }
LOREWRIGHT_NAMED_IMAGES(LOREWRIGHT_DEFINE_NAMED_IMAGE)
#undef LOREWRIGHT_DEFINE_NAMED_IMAGE

} // namespace Cocoa
