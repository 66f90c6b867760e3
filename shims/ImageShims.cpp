// NSImage, NSImageRep and NSBitmapImageRep: the CoreGraphics image bridges,
// and what GNUstep's images lack or get wrong: flipped focus, hit testing,
// the removal of a nil representation (a no-op), the template flag, the
// accessibility description and the alignment rectangle (kept in a side
// table keyed by the image, as the GNU runtime has no associated objects,
// carried into a copy and dropped in a replaced dealloc), the type-identifier
// lists, a bitmap's retagging, conversion to another colour space and
// colourising, and the memory a bitmap was made with (kept the same way); an
// image let go with its focus locked gives the focus back; the PDF, EPS
// and ImageMagick representations' answer for data they cannot read (a PDF
// none reads included); an EPS's size, from its bounding box; and NSBundle's
// image search, not started for a name no file has.
#include <limits.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bridge/ClassLookup.h"
#include "bridge/DelegateClass.h"
#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "bridge/NativeString.h"
#include "bridge/Structures.h"
#include "native/workspace/TypeIdentifiers.h"
#include "shims/BitmapJPEG.h"
#include "shims/ImagePixels.h"
#include "shims/ImageShims.h"
#include "shims/ObjectStates.h"
#include "shims/PrivateDetails.h"
#include "shims/ShimObjects.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

// Hands the caller a +0 image that the current autorelease pool keeps alive.
void* Autoreleased(CGImageRef image) {
  return image ? Send<id>(reinterpret_cast<id>(image), "autorelease") : nullptr;
}

// The pixels of a side, rounded; 0 for a side of less than one pixel or of
// more than an image can have, NaN and infinity included.
size_t PixelSide(double side) {
  return side >= 1 && side < kLargestImageSide + 0.5 ? size_t(std::lround(side)) : 0;
}

bool IsBitmap(id representation) { return InheritsFromClass(representation, "NSBitmapImageRep"); }

// The bitmap representation with the most pixels; nil when there is none.
id LargestBitmap(id image) {
  id best = nullptr;
  id representations = Send<id>(image, "representations");
  const auto count = Send<uint64_t>(representations, "count");
  for (uint64_t k = 0; k < count; ++k) {
    id representation = Send<id>(representations, "objectAtIndex:", k);
    if (IsBitmap(representation) &&
        (!best || Send<int64_t>(representation, "pixelsWide") > Send<int64_t>(best, "pixelsWide")))
      best = representation;
  }
  return best;
}

// A representation without pixels, drawn into an image of `size` under the
// display and read back from the focused image.
CGImageRef NewImageDrawingRepresentation(id representation, const NSSize& size) {
  id canvas = Send<id>(NSObject::Allocate("NSImage"), "initWithSize:", size);
  Send<void>(canvas, "lockFocus");
  Send<bool>(representation, "drawInRect:", NSRect{{0, 0}, size});
  id bitmap = Send<id>(NSObject::Allocate("NSBitmapImageRep"), "initWithFocusedViewRect:", NSRect{{0, 0}, size});
  Send<void>(canvas, "unlockFocus");
  CGImageRef image = bitmap ? NewImageOfBitmap(bitmap) : nullptr;
  ReleaseQuietly(bitmap);
  ReleaseQuietly(canvas);
  return image;
}

// The representation's pixels at the proposed size (its own size when none is proposed).
void* ImageOfRepresentationForRect(id representation, const NSRect* proposed, const NSSize& ownSize) {
  const NSSize size = proposed ? proposed->size : ownSize;
  const size_t width = PixelSide(size.width), height = PixelSide(size.height);
  if (width == 0 || height == 0) return nullptr;
  CGImageRef pixels = IsBitmap(representation) ? NewImageOfBitmap(representation)
                                               : NewImageDrawingRepresentation(representation, size);
  CGImageRef scaled = NewScaledImage(pixels, width, height);
  CGImageRelease(pixels);
  return Autoreleased(scaled);
}

struct ImageState {
  bool isTemplate = false;
  std::optional<std::string> accessibilityDescription;
  std::optional<NSRect> alignmentRect;
  int lockedFocus = 0; // lockFocus calls not yet unlocked
};

ObjectStates<ImageState>& States() {
  static auto* states = new ObjectStates<ImageState>;
  return *states;
}
ImageState StateOf(id image) { return States().Of(image); }
template <class F> void ChangeState(id image, F&& change) { States().Change(image, change); }

// GNUstep's context answers isFlipped, and lays text out, after its focus
// view; a flipped focus lends the image's cache view a run-time subclass of
// its class whose isFlipped answers YES, until unlockFocus gives the view its
// class back. Images are drawn into on the main thread only.
std::unordered_map<Class, Class>& FlippedClasses() {  // the view's class → the flipped one
  static auto* classes = new std::unordered_map<Class, Class>;
  return *classes;
}

unsigned char AnswerYes(id, SEL) { return true; }

Class FlippedClassOf(Class original) {
  Class& flipped = FlippedClasses()[original];
  if (!flipped)
    flipped = MakeDelegateClass("LorewrightFlipped" + std::string(class_getName(original)), class_getName(original),
                                {{"isFlipped", AsIMP(&AnswerYes), "C@:"}});
  return flipped;
}

// The view class a flipped class stands for; nullptr for any other class.
Class OriginalOf(Class cls) {
  for (const auto& [original, flipped] : FlippedClasses())
    if (cls == flipped) return original;
  return nullptr;
}

id FocusView() { return Send<id>(Send<id>(CachedClass<"NSGraphicsContext">(), "currentContext"), "focusView"); }

// The focus of lockFocus; flipped, y runs down from the image's top edge.
// unlockFocus restores the graphics state, the flip with it.
void ImageLockFocusFlipped(id self, SEL, unsigned char flipped) {
  Send<void>(self, "lockFocus");
  if (!flipped) return;
  id flip = Send<id>(CachedClass<"NSAffineTransform">(), "transform");
  Send<void>(flip, "translateXBy:yBy:", 0.0, Send<NSSize>(self, "size").height);
  Send<void>(flip, "scaleXBy:yBy:", 1.0, -1.0);
  Send<void>(flip, "concat");
  id view = FocusView();
  if (view && !OriginalOf(ObjectClass(view))) object_setClass(view, FlippedClassOf(ObjectClass(view)));
}

IMP gImageUnlockFocus = nullptr;

void ImageUnlockFocus(id self, SEL selector) {
  Guarded<void>([] {
    id view = FocusView();
    if (Class original = view ? OriginalOf(ObjectClass(view)) : nullptr) object_setClass(view, original);
  });
  AsFunction<void(id, SEL)>(gImageUnlockFocus)(self, selector);
  Guarded<void>([&] {
    ChangeState(self, [](ImageState& state) { state.lockedFocus = std::max(state.lockedFocus - 1, 0); });
  });
}

// Whether the test rectangle covers a pixel that is not fully transparent of
// the image drawn into the destination: the rectangles' intersection, refined
// by the pixels of the best representation for the destination.
// A rectangle's far edge; an infinite size reaches infinity from any origin
// (from an infinite one too, where the sum would be NaN).
double FarEdge(double origin, double size) { return size == INFINITY ? INFINITY : origin + size; }

// A pixel index for a position counted in pixels: clamped to 0…limit as a
// double before it becomes an integer; NaN counts as 0.
int64_t PixelIndex(double position, int64_t limit) {
  return std::isnan(position) ? 0 : int64_t(std::clamp(position, 0.0, double(limit)));
}

unsigned char ImageHitTestRect(id self, SEL, NSRect test, NSRect destination, id context, id hints,
                               unsigned char flipped) {
  const double left = std::max(test.origin.x, destination.origin.x),
               right = std::min(FarEdge(test.origin.x, test.size.width),
                                FarEdge(destination.origin.x, destination.size.width)),
               bottom = std::max(test.origin.y, destination.origin.y),
               top = std::min(FarEdge(test.origin.y, test.size.height),
                              FarEdge(destination.origin.y, destination.size.height));
  // Written so that NaN answers false as well.
  if (!(right > left) || !(top > bottom)) return false;
  id representation = Send<id>(self, "bestRepresentationForRect:context:hints:", destination, context, hints);
  const auto pixels = representation ? static_cast<CGImageRef>(ImageOfRepresentationForRect(
                                           representation, nullptr, Send<NSSize>(representation, "size")))
                                     : nullptr;
  if (!pixels) return false;
  const auto width = int64_t(CGImageGetWidth(pixels)), height = int64_t(CGImageGetHeight(pixels));
  std::vector<uint32_t> argb(size_t(width * height));
  LWCGImageCopyARGB32(pixels, argb.data(), size_t(width) * 4);
  // The image's columns and rows (row 0 on top) under the intersection.
  const double perX = double(width) / destination.size.width, perY = double(height) / destination.size.height;
  const double fromTop = flipped ? bottom - destination.origin.y : destination.origin.y + destination.size.height - top;
  const int64_t x0 = PixelIndex(std::floor((left - destination.origin.x) * perX), width),
                x1 = PixelIndex(std::ceil((right - destination.origin.x) * perX), width),
                y0 = PixelIndex(std::floor(fromTop * perY), height),
                y1 = PixelIndex(std::ceil((fromTop + top - bottom) * perY), height);
  for (int64_t y = y0; y < y1; ++y)
    for (int64_t x = x0; x < x1; ++x)
      if (argb[size_t(y * width + x)] >> 24) return true;
  return false;
}

id ImageInitWithCGImage(id self, SEL, void* image, NSSize size) {
  return Guarded<id>([&]() -> id {
    id bitmap = NewBitmapOfImage(static_cast<CGImageRef>(image));
    if (!bitmap) {
      ReleaseQuietly(self);
      return nullptr;
    }
    const auto cgImage = static_cast<CGImageRef>(image);
    if (size.width == 0 && size.height == 0)
      size = {double(CGImageGetWidth(cgImage)), double(CGImageGetHeight(cgImage))};
    self = Send<id>(self, "initWithSize:", size);
    Send<void>(self, "addRepresentation:", bitmap);
    ReleaseQuietly(bitmap);
    return self;
  });
}

void* ImageCGImageForProposedRect(id self, SEL, NSRect* proposed, id, id) {
  return Guarded<void*>([&]() -> void* {
    id bitmap = LargestBitmap(self);
    const NSSize size = Send<NSSize>(self, "size");
    if (bitmap) return ImageOfRepresentationForRect(bitmap, proposed, size);
    id representations = Send<id>(self, "representations");
    if (Send<uint64_t>(representations, "count") == 0) return nullptr;
    return ImageOfRepresentationForRect(Send<id>(representations, "objectAtIndex:", uint64_t(0)), proposed, size);
  });
}

void* RepresentationCGImageForProposedRect(id self, SEL, NSRect* proposed, id, id) {
  return Guarded<void*>([&] { return ImageOfRepresentationForRect(self, proposed, Send<NSSize>(self, "size")); });
}

IMP gImageDealloc = nullptr, gImageLockFocus = nullptr;

void ImageLockFocus(id self, SEL selector) {
  AsFunction<void(id, SEL)>(gImageLockFocus)(self, selector);
  Guarded<void>([&] { ChangeState(self, [](ImageState& state) { ++state.lockedFocus; }); });
}

// An image let go with its focus locked left its freed cache view the
// focus, which the next image's lockFocus drew on: the focus is given back.
void ImageDealloc(id self, SEL selector) {
  Guarded<void>([&] {
    for (int locked = StateOf(self).lockedFocus; locked > 0; --locked) Send<void>(self, "unlockFocus");
  });
  States().Forget(self);
  AsFunction<void(id, SEL)>(gImageDealloc)(self, selector);
}

IMP gImageCopyWithZone = nullptr;

id ImageCopyWithZone(id self, SEL selector, void* zone) {
  id copy = AsFunction<id(id, SEL, void*)>(gImageCopyWithZone)(self, selector, zone);
  if (copy) {
    const ImageState state = StateOf(self);
    ChangeState(copy, [&](ImageState& kept) {
      kept = state;
      kept.lockedFocus = 0; // the focus stays the original's
    });
  }
  return copy;
}

IMP gImageRemoveRepresentation = nullptr;

// GNUstep's removes, for nil, every representation that is not a cache of another.
void ImageRemoveRepresentation(id self, SEL selector, id representation) {
  if (representation) AsFunction<void(id, SEL, id)>(gImageRemoveRepresentation)(self, selector, representation);
}

// Whether the name is longer than any path, or a part of it between slashes
// longer than any file's name.
bool HoldsOverlongName(std::string_view name) {
  if (name.size() >= PATH_MAX) return true;
  for (size_t start = 0; start <= name.size();) {
    const size_t end = std::min(name.find('/', start), name.size());
    if (end - start > NAME_MAX) return true;
    start = end + 1;
  }
  return false;
}

IMP gBundlePathForImageResource = nullptr;

// No file has a name longer than NAME_MAX bytes, nor a path longer than
// PATH_MAX: GNUstep's search for one, with each image extension in each
// folder, took minutes for a megabyte (of one part, or of many short ones).
// Its images by name are searched for here too, after the names images were
// given.
id BundlePathForImageResource(id self, SEL selector, id name) {
  if (Guarded<bool>([&] { return HoldsOverlongName(StringFromNative(name)); })) return nullptr;
  return AsFunction<id(id, SEL, id)>(gBundlePathForImageResource)(self, selector, name);
}

// The representation classes GNUstep asks whether they read some data.
IMP gPDFCanInitWithData = nullptr, gEPSCanInitWithData = nullptr, gMagickCanInitWithData = nullptr;

// GNUstep's PDF and EPS representations take the first four bytes of any
// data, and raised for less: an image from three bytes raised instead of
// being none.
template <IMP* Original> unsigned char CanInitWithFourBytes(id self, SEL selector, id data) {
  if (Guarded<bool>([&] { return Send<uint64_t>(data, "length") < 4; })) return 0;
  return AsFunction<unsigned char(id, SEL, id)>(*Original)(self, selector, data);
}

IMP gPDFInitWithData = nullptr;

// GNUstep's PDF representation reads PDF only through a filter service that
// turns it into another type, and raised for any data where none does (and
// none is installed): a PDF it cannot read makes no representation, so an
// image of it holds no object, as one of data no class reads.
id PDFInitWithData(id self, SEL selector, id data) {
  return Initialized(gPDFInitWithData, self, selector, data).value_or(nullptr);
}

// The bytes of data, which may be nil.
std::string_view BytesOf(id data) {
  if (!data) return {};
  return {static_cast<const char*>(Send<const void*>(data, "bytes")), Send<uint64_t>(data, "length")};
}

// The box an EPS's "%%BoundingBox:" comment gives: the first that gives four
// numbers (one that says "(atend)" is given again at the end); none when no
// comment gives a box of some area.
std::optional<NSRect> EPSBoundingBox(std::string_view eps) {
  constexpr std::string_view kComment = "%%BoundingBox:";
  for (size_t at = eps.find(kComment); at != std::string_view::npos; at = eps.find(kComment, at + 1)) {
    if (at > 0 && eps[at - 1] != '\n' && eps[at - 1] != '\r') continue; // a comment starts its line
    const char* next = eps.data() + at + kComment.size();
    const char* const lineEnd = eps.data() + std::min(eps.find_first_of("\r\n", at), eps.size());
    double corners[4];
    int read = 0;
    for (; read < 4; ++read) {
      while (next < lineEnd && (*next == ' ' || *next == '\t')) ++next;
      const auto [end, error] = std::from_chars(next, lineEnd, corners[read]);
      if (error != std::errc()) break;
      next = end;
    }
    if (read < 4) continue;
    const NSRect box{{corners[0], corners[1]}, {corners[2] - corners[0], corners[3] - corners[1]}};
    if (box.size.width > 0 && box.size.height > 0 && std::isfinite(box.size.width) && std::isfinite(box.size.height))
      return box;
    return std::nullopt;
  }
  return std::nullopt;
}

const PrivateDetail kEPSBounds[] = {
    {PrivateDetail::Variable, "NSEPSImageRep", "_bounds",
     "{_NSRect=\"origin\"{_NSPoint=\"x\"d\"y\"d}\"size\"{_NSSize=\"width\"d\"height\"d}}"}};

IMP gEPSInitWithData = nullptr;

// GNUstep's EPS representation leaves the size unread (it answered whatever
// lay in its memory): the size and bounding box are the box the EPS's own
// comment gives, and an EPS that gives none is no image, as data no class
// reads makes none.
id EPSInitWithData(id self, SEL selector, id data) {
  const std::optional<NSRect> box = EPSBoundingBox(BytesOf(data));
  if (!box) {
    ReleaseQuietly(self);
    return nullptr;
  }
  id made = Initialized(gEPSInitWithData, self, selector, data).value_or(nullptr);
  if (!made) return nullptr;
  *InstanceVariable<NSRect>(made, "_bounds") = *box;
  Send<void>(made, "setSize:", box->size);
  return made;
}

bool StartsAsTIFF(id data) {
  const std::string_view head = BytesOf(data).substr(0, 4);
  using namespace std::string_view_literals;
  return head == "II*\0"sv || head == "MM\0*"sv || head == "II+\0"sv || head == "MM\0+"sv;
}

// GNUstep's ImageMagick representation reads the data to answer: a TIFF
// that libtiff refused left ImageMagick's TIFF reader a freed exception, and
// the next one ended the process. The bitmap representation reads TIFF on
// the same libtiff: ImageMagick is not asked for what it refused.
unsigned char MagickCanInitWithData(id self, SEL selector, id data) {
  if (Guarded<bool>([&] { return StartsAsTIFF(data); })) return 0;
  return AsFunction<unsigned char(id, SEL, id)>(gMagickCanInitWithData)(self, selector, data);
}

// GNUstep draws no template images; the flag is only kept.
unsigned char ImageIsTemplate(id self, SEL) { return StateOf(self).isTemplate; }
void ImageSetTemplate(id self, SEL, unsigned char isTemplate) {
  ChangeState(self, [&](ImageState& state) { state.isTemplate = isTemplate; });
}

id ImageAccessibilityDescription(id self, SEL) {
  const auto description = StateOf(self).accessibilityDescription;
  return description ? AutoreleasedString(*description) : nullptr;
}
void ImageSetAccessibilityDescription(id self, SEL, id description) {
  std::optional<std::string> text;
  if (description) text = Send<std::string>(description, "description");
  ChangeState(self, [&](ImageState& state) { state.accessibilityDescription = text; });
}

// The image's bounds until a rectangle is set.
NSRect ImageAlignmentRect(id self, SEL) {
  return StateOf(self).alignmentRect.value_or(NSRect{{0, 0}, Send<NSSize>(self, "size")});
}
void ImageSetAlignmentRect(id self, SEL, NSRect rect) {
  ChangeState(self, [&](ImageState& state) { state.alignmentRect = rect; });
}

// The type identifiers of the class's file types (extensions), in their
// order, each once; extensions the type database does not know are left out.
id TypeIdentifiersOf(id self, const char* fileTypesSelector) {
  id identifiers = Send<id>(CachedClass<"NSMutableArray">(), "array");
  std::unordered_set<std::string> seen;
  id extensions = Send<id>(self, fileTypesSelector);
  const auto count = extensions ? Send<uint64_t>(extensions, "count") : 0;
  for (uint64_t k = 0; k < count; ++k) {
    const auto extension = Send<std::string>(Send<id>(extensions, "objectAtIndex:", k), "description");
    const auto identifier = native::workspace::IdentifierForFileName("x." + extension);
    if (identifier != "public.data" && seen.insert(identifier).second)
      Send<void>(identifiers, "addObject:", AutoreleasedString(identifier));
  }
  return identifiers;
}
id ClassImageTypes(id self, SEL) { return TypeIdentifiersOf(self, "imageFileTypes"); }
id ClassImageUnfilteredTypes(id self, SEL) { return TypeIdentifiersOf(self, "imageUnfilteredFileTypes"); }

// The first registered representation class that reads the type, as
// imageRepClassForFileType: finds one for an extension.
Class ClassImageRepForType(id self, SEL, id type) {
  if (!type) return nullptr;
  id classes = Send<id>(self, "registeredImageRepClasses");
  const auto count = classes ? Send<uint64_t>(classes, "count") : 0;
  for (uint64_t k = 0; k < count; ++k) {
    id representation = Send<id>(classes, "objectAtIndex:", k);
    if (Send<bool>(ClassImageUnfilteredTypes(representation, nullptr), "containsObject:", type))
      return reinterpret_cast<Class>(representation);
  }
  return nullptr;
}

// The bytes of each plane that a bitmap's memory holds, as its initialiser
// laid it out: setPixelsWide: and setPixelsHigh: change the numbers GNUstep
// computes with, not the memory.
ObjectStates<std::optional<int64_t>>& PlaneBytes() {
  static auto* bytes = new ObjectStates<std::optional<int64_t>>;
  return *bytes;
}

void KeepPlaneBytes(id bitmap, int64_t bytes) {
  PlaneBytes().Change(bitmap, [&](std::optional<int64_t>& kept) { kept = bytes; });
}

IMP gBitmapInitWithPlanes = nullptr;

// Every other way GNUstep makes a bitmap's pixels comes through here.
id BitmapInitWithPlanes(id self, SEL selector, unsigned char** planes, int64_t width, int64_t height,
                        int64_t bitsPerSample, int64_t samplesPerPixel, unsigned char hasAlpha, unsigned char isPlanar,
                        id colorSpaceName, uint32_t format, int64_t bytesPerRow, int64_t bitsPerPixel) {
  id made = AsFunction<id(id, SEL, unsigned char**, int64_t, int64_t, int64_t, int64_t, unsigned char, unsigned char,
                          id, uint32_t, int64_t, int64_t)>(gBitmapInitWithPlanes)(
      self, selector, planes, width, height, bitsPerSample, samplesPerPixel, hasAlpha, isPlanar, colorSpaceName, format,
      bytesPerRow, bitsPerPixel);
  if (made) Guarded<void>([&] { KeepPlaneBytes(made, Send<int64_t>(made, "bytesPerPlane")); });
  return made;
}

IMP gBitmapCopyWithZone = nullptr;

id BitmapCopyWithZone(id self, SEL selector, void* zone) {
  id copy = AsFunction<id(id, SEL, void*)>(gBitmapCopyWithZone)(self, selector, zone);
  if (copy) KeepPlaneBytes(copy, BitmapPlaneBytes(self));
  return copy;
}

IMP gBitmapDealloc = nullptr;

void BitmapDealloc(id self, SEL selector) {
  PlaneBytes().Forget(self);
  AsFunction<void(id, SEL)>(gBitmapDealloc)(self, selector);
}

id BitmapInitWithCGImage(id self, SEL, void* image) {
  return Guarded<id>([&]() -> id {
    ReleaseQuietly(self);
    return NewBitmapOfImage(static_cast<CGImageRef>(image));
  });
}

void* BitmapCGImage(id self, SEL) {
  return Guarded<void*>([&] { return Autoreleased(NewImageOfBitmap(self)); });
}

// The colour space that the bitmap's colour space name stands for.
id BitmapColorSpace(id self, SEL) {
  return Guarded<id>([&]() -> id {
    const std::string name = Send<std::string>(self, "colorSpaceName");
    const bool calibrated = name.find("Calibrated") != std::string::npos;
    const char* factory = nullptr;
    if (name.find("RGB") != std::string::npos) factory = calibrated ? "genericRGBColorSpace" : "deviceRGBColorSpace";
    else if (name.find("White") != std::string::npos || name.find("Black") != std::string::npos)
      factory = calibrated ? "genericGrayColorSpace" : "deviceGrayColorSpace";
    else if (name.find("CMYK") != std::string::npos) factory = "deviceCMYKColorSpace";
    return factory ? Send<id>(NSClassFromString("NSColorSpace"), factory) : nullptr;
  });
}

// The colour space names of the spaces a bitmap can be retagged with.
constexpr struct {
  const char* factory;
  const char* name;
} kSpaceNames[] = {
    {"deviceRGBColorSpace", "NSDeviceRGBColorSpace"},     {"genericRGBColorSpace", "NSCalibratedRGBColorSpace"},
    {"deviceGrayColorSpace", "NSDeviceWhiteColorSpace"},  {"genericGrayColorSpace", "NSCalibratedWhiteColorSpace"},
    {"deviceCMYKColorSpace", "NSDeviceCMYKColorSpace"},
};

// The colour space name of the space; nullptr for nil or a space without one.
const char* NameOfSpace(id space) {
  id spaceClass = AsId(CachedClass<"NSColorSpace">());
  for (const auto& entry : kSpaceNames)
    if (space && Send<id>(spaceClass, entry.factory) == space) return entry.name;
  return nullptr;
}

// A copy of the bitmap's pixels under the space's name; nil for a space
// without a name or whose component count differs from the bitmap's.
id BitmapRetaggedWithColorSpace(id self, SEL, id space) {
  const char* name = NameOfSpace(space);
  if (!name) return nullptr;
  const int64_t colorSamples = Send<int64_t>(self, "samplesPerPixel") - (Send<bool>(self, "hasAlpha") ? 1 : 0);
  if (Send<int64_t>(space, "numberOfColorComponents") != colorSamples) return nullptr;
  id copy = Send<id>(Send<id>(self, "copy"), "autorelease");
  Send<void>(copy, "setColorSpaceName:", std::string(name));
  return copy;
}

// The bitmap's pixels converted by GNUstep's own (private) converter, which
// goes between RGB, grey and CMYK without colour management: the rendering
// intent has nothing to choose. The converter answers an autoreleased bitmap.
id BitmapConvertedToColorSpace(id self, SEL, id space, int64_t) {
  const char* name = NameOfSpace(space);
  if (!name) return nullptr;
  const bool alpha = Send<bool>(self, "hasAlpha");
  return SendIfResponds<id>(
      self,
      "_convertToFormatBitsPerSample:samplesPerPixel:hasAlpha:isPlanar:colorSpaceName:bitmapFormat:bytesPerRow:"
      "bitsPerPixel:",
      Send<int64_t>(self, "bitsPerSample"), Send<int64_t>(space, "numberOfColorComponents") + (alpha ? 1 : 0), alpha,
      false, std::string(name), Send<uint64_t>(self, "bitmapFormat"), int64_t(0), int64_t(0));
}

// The colour's red, green and blue; none for nil or a colour without them.
std::optional<RGB> RGBOf(id colour) {
  id rgb = colour ? Send<id>(colour, "colorUsingColorSpaceName:", std::string("NSCalibratedRGBColorSpace")) : nullptr;
  if (!rgb) return std::nullopt;
  return RGB{Send<double>(rgb, "redComponent"), Send<double>(rgb, "greenComponent"),
             Send<double>(rgb, "blueComponent")};
}

// GNUstep's answers the selector but changes no pixel. A nil colour maps to
// nothing: the bitmap stays as it is.
void BitmapColorizeByMappingGray(id self, SEL, double midPoint, id midColour, id blackColour, id whiteColour) {
  const auto mid = RGBOf(midColour), black = RGBOf(blackColour), white = RGBOf(whiteColour);
  if (mid && black && white) MapGreyLevels(self, midPoint, *mid, *black, *white);
}

// GNUstep's writer wrote past the end of its buffer whenever the JPEG came
// out larger than the bitmap's raw samples: JPEG is written by our own. The
// compression factor is the quality (0 to 1), 0.9 without one.
id BitmapJPEGRepresentation(id self, SEL, id properties, id* errorMessage) {
  if (errorMessage) *errorMessage = nullptr;
  id factor = properties ? Send<id>(properties, "objectForKey:", ExportedString("NSImageCompressionFactor")) : nullptr;
  const double quality = factor ? Send<double>(factor, "doubleValue") : 0.9;
  return JPEGOfBitmap(self, std::isnan(quality) ? 0.9 : std::clamp(quality, 0.0, 1.0));
}

// Where the flip cannot be lent, the focus is taken unflipped.
void ImageLockFocusUnflipped(id self, SEL, unsigned char) { Send<void>(self, "lockFocus"); }

// The flipped class lends the cache view an isFlipped of GNUstep's signature.
const PrivateDetail kViewFlip[] = {{PrivateDetail::InstanceMethod, "NSView", "isFlipped", "C@:"}};
const PrivateDetail kConverter[] = {
    {PrivateDetail::InstanceMethod, "NSBitmapImageRep",
     "_convertToFormatBitsPerSample:samplesPerPixel:hasAlpha:isPlanar:colorSpaceName:bitmapFormat:bytesPerRow:"
     "bitsPerPixel:",
     "@@:qqCC@Iqq"}};

const PrivateDetail kJPEGWriter[] = {
    {PrivateDetail::InstanceMethod, "NSBitmapImageRep", "_JPEGRepresentationWithProperties:errorMessage:", "@@:@^@"}};

const Shim kImageShims[] = {
    {"NSImage", "initWithCGImage:size:", "@@:^v{_NSSize=dd}", AsIMP(&ImageInitWithCGImage)},
    {"NSImage", "CGImageForProposedRect:context:hints:", "^v@:^" LW_RECT "@@",
     AsIMP(&ImageCGImageForProposedRect)},
    {"NSImage", "dealloc", "v@:", AsIMP(&ImageDealloc), false, true, &gImageDealloc},
    // Counted where unlockFocus counts back.
    {"NSImage", "lockFocus", "v@:", AsIMP(&ImageLockFocus), false, true, &gImageLockFocus, kViewFlip},
    {"NSImage", "copyWithZone:", "@@:" LW_ZONE, AsIMP(&ImageCopyWithZone), false, true, &gImageCopyWithZone},
    {"NSImage", "removeRepresentation:", "v@:@", AsIMP(&ImageRemoveRepresentation), false, true,
     &gImageRemoveRepresentation},
    {"NSImage", "lockFocusFlipped:", "v@:C", GuardedIMP<&ImageLockFocusFlipped>(), false, false, nullptr, kViewFlip,
     GuardedIMP<&ImageLockFocusUnflipped>()},
    {"NSImage", "unlockFocus", "v@:", AsIMP(&ImageUnlockFocus), false, true, &gImageUnlockFocus, kViewFlip},
    {"NSImage", "hitTestRect:withImageDestinationRect:context:hints:flipped:", "C@:" LW_RECT LW_RECT "@@C",
     GuardedIMP<&ImageHitTestRect>()},
    {"NSImage", "isTemplate", "C@:", GuardedIMP<&ImageIsTemplate>()},
    {"NSImage", "setTemplate:", "v@:C", GuardedIMP<&ImageSetTemplate>()},
    {"NSImage", "accessibilityDescription", "@@:", GuardedIMP<&ImageAccessibilityDescription>()},
    {"NSImage", "setAccessibilityDescription:", "v@:" LW_TEXT, GuardedIMP<&ImageSetAccessibilityDescription>()},
    {"NSImage", "alignmentRect", LW_RECT "@:", GuardedIMP<&ImageAlignmentRect>()},
    {"NSImage", "setAlignmentRect:", "v@:" LW_RECT, GuardedIMP<&ImageSetAlignmentRect>()},
    {"NSImage", "imageTypes", "@@:", GuardedIMP<&ClassImageTypes>(), true},
    {"NSImage", "imageUnfilteredTypes", "@@:", GuardedIMP<&ClassImageUnfilteredTypes>(), true},
    {"NSImageRep", "imageTypes", "@@:", GuardedIMP<&ClassImageTypes>(), true},
    {"NSImageRep", "imageUnfilteredTypes", "@@:", GuardedIMP<&ClassImageUnfilteredTypes>(), true},
    {"NSImageRep", "imageRepClassForType:", "#@:" LW_TEXT, GuardedIMP<&ClassImageRepForType>(), true},
    {"NSImageRep", "CGImageForProposedRect:context:hints:", "^v@:^" LW_RECT "@@",
     AsIMP(&RepresentationCGImageForProposedRect)},
    {"NSBundle", "pathForImageResource:", "@@:@", AsIMP(&BundlePathForImageResource), false, true,
     &gBundlePathForImageResource},
    {"NSPDFImageRep", "canInitWithData:", "C@:@", AsIMP(&CanInitWithFourBytes<&gPDFCanInitWithData>), true, true,
     &gPDFCanInitWithData},
    {"NSPDFImageRep", "initWithData:", "@@:@", GuardedIMP<&PDFInitWithData>(), false, true, &gPDFInitWithData},
    {"NSEPSImageRep", "canInitWithData:", "C@:@", AsIMP(&CanInitWithFourBytes<&gEPSCanInitWithData>), true, true,
     &gEPSCanInitWithData},
    {"NSEPSImageRep", "initWithData:", "@@:@", GuardedIMP<&EPSInitWithData>(), false, true, &gEPSInitWithData,
     kEPSBounds},
    {"GSImageMagickImageRep", "canInitWithData:", "C@:@", AsIMP(&MagickCanInitWithData), true, true,
     &gMagickCanInitWithData},
    {"NSBitmapImageRep",
     "initWithBitmapDataPlanes:pixelsWide:pixelsHigh:bitsPerSample:samplesPerPixel:hasAlpha:isPlanar:colorSpaceName:"
     "bitmapFormat:bytesPerRow:bitsPerPixel:",
     "@@:^*qqqqCC@Iqq", AsIMP(&BitmapInitWithPlanes), false, true, &gBitmapInitWithPlanes},
    {"NSBitmapImageRep", "copyWithZone:", "@@:" LW_ZONE, AsIMP(&BitmapCopyWithZone), false, true, &gBitmapCopyWithZone},
    {"NSBitmapImageRep", "dealloc", "v@:", AsIMP(&BitmapDealloc), false, true, &gBitmapDealloc},
    {"NSBitmapImageRep", "_JPEGRepresentationWithProperties:errorMessage:", "@@:@^@",
     GuardedIMP<&BitmapJPEGRepresentation>(), false, true, nullptr, kJPEGWriter},
    {"NSBitmapImageRep", "initWithCGImage:", "@@:^v", AsIMP(&BitmapInitWithCGImage)},
    {"NSBitmapImageRep", "CGImage", "^v@:", AsIMP(&BitmapCGImage)},
    {"NSBitmapImageRep", "colorSpace", "@@:", AsIMP(&BitmapColorSpace)},
    {"NSBitmapImageRep", "bitmapImageRepByRetaggingWithColorSpace:", "@@:@", GuardedIMP<&BitmapRetaggedWithColorSpace>()},
    {"NSBitmapImageRep", "bitmapImageRepByConvertingToColorSpace:renderingIntent:", "@@:@q",
     GuardedIMP<&BitmapConvertedToColorSpace>(), false, false, nullptr, kConverter},
    {"NSBitmapImageRep", "colorizeByMappingGray:toColor:blackMapping:whiteMapping:", "v@:d@@@",
     GuardedIMP<&BitmapColorizeByMappingGray>(), false, true},
};

} // namespace

int64_t BitmapPlaneBytes(id bitmap) {
  if (!bitmap) return 0;
  const std::optional<int64_t> kept = PlaneBytes().Of(bitmap);
  return kept ? *kept : Send<int64_t>(bitmap, "bytesPerPlane");
}

bool PixelInMemory(id bitmap, int64_t x, int64_t y) {
  if (!bitmap || x < 0 || y < 0 || x >= Send<int64_t>(bitmap, "pixelsWide") || y >= Send<int64_t>(bitmap, "pixelsHigh"))
    return false;
  const auto bytesPerRow = Send<int64_t>(bitmap, "bytesPerRow");
  int64_t endBit = 0, rowStart = 0;
  return !__builtin_mul_overflow(x + 1, Send<int64_t>(bitmap, "bitsPerPixel"), &endBit) &&
         endBit <= bytesPerRow * 8 && !__builtin_mul_overflow(y, bytesPerRow, &rowStart) &&
         rowStart + (endBit + 7) / 8 <= BitmapPlaneBytes(bitmap);
}

bool PixelSizeInMemory(id bitmap) {
  const auto width = Send<int64_t>(bitmap, "pixelsWide"), height = Send<int64_t>(bitmap, "pixelsHigh");
  return width < 1 || height < 1 || PixelInMemory(bitmap, width - 1, height - 1);
}

std::span<const Shim> ImageShims() { return kImageShims; }

} // namespace Cocoa::Shims
