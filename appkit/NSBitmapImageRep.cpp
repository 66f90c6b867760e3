/*
 * Wraps a native bitmap object: constructors make one from raw planes, an image, encoded data or a
 * view's pixels, and the methods turn into messages to it. Raw-plane construction goes through two
 * filters, InitWithPlanes for the address list and GeometryFits for the numbers, before anything
 * native is allocated; a refusal leaves the wrapper without an object. Pixel access passes
 * RequirePixel first, and views of the pixel memory are cut to the bytes the bitmap really has.
 * Data crossing the border is resized on the way: samples as 8-byte integers, factors as floats,
 * compression schemes in the width the native signature declares. Calls that came with later
 * system releases are gated by version or by asking whether the selector is answered.
 */
#include "appkit/NSBitmapImageRep.h"

#include <algorithm>
#include <functional>
#include <string>

#include "appkit/CIImage.h"
#include "appkit/NSColor.h"
#include "appkit/NSColorspace.h"
#include "bridge/MethodSignature.h"
#include "bridge/VersionGates.h"
#include "coregraphics/CGImage.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/ObjCTypeSize.h"
#include "framework/Exceptions.h"
#include "shims/ImageShims.h"

namespace Cocoa {

namespace {

// Native samples are unsigned integers of 8 bytes.
constexpr int64_t SampleSize = sizeof(uint64_t);
// The plane addresses the native initialisers read.
constexpr int64_t PlaneAddressSize = sizeof(void*);
// getBitmapDataPlanes: fills up to this many plane addresses.
constexpr size_t MaximumPlanes = 5;

// Must be followed at once by an init message, whose answer replaces this pointer: an initialiser
// may return another object or nil.
id AllocateBitmap() { return NSObject::Allocate("NSBitmapImageRep"); }

// The caller's memory must hold what the native side reads from it.
void RequireBytes(const fw::MemoryBlock& block, int64_t needed, const char* what) {
  // Only a block with a size of zero or more is compared; one reporting a negative size passes
  // whatever is needed. A size equal to the need is enough.
  if (block.Size() >= 0 && block.Size() < needed)
    throw fw::OutOfBoundsException(std::string(what) + " needs " + std::to_string(needed) + " bytes, not " +
                                   std::to_string(block.Size()));
}

// Decides what the initialiser gets as its plane list and calls it at most once. With isPlanar and
// 3 samples the list must hold 3 addresses, 24 bytes where pointers take 8. Three addresses set
// pass the list itself, none set passes null, and one or two set return nil without calling
// initialize.
id InitWithPlanes(const fw::Ref<fw::MemoryBlock>& planes, bool isPlanar, int64_t samplesPerPixel,
                  const std::function<id(void*)>& initialize) {
  // A missing list raises, unlike a list of null addresses, which is a valid request for the
  // bitmap's own memory.
  if (!planes) throw fw::NilObjectException();
  // Samples kept together share one plane, so a single address is read whatever samplesPerPixel
  // says.
  const int64_t count = isPlanar ? samplesPerPixel : 1;
  RequireBytes(*planes, count * PlaneAddressSize, "The plane list");
  // No first plane asks the bitmap to allocate its own memory; GNUstep's
  // initialiser with a bitmap format reads through a null plane address but
  // takes a null list. A later plane missing beside a first one would be
  // read from address 0: such a list makes no bitmap.
  int64_t set = 0;
  // Stops after five addresses even for a larger count; GeometryFits later refuses more than five
  // samples anyway, so the rest need no look.
  for (int64_t plane = 0; plane < count && plane < int64_t(MaximumPlanes); ++plane)
    set += planes->UInt64Value(plane * PlaneAddressSize) != 0;
  // Has to come before the comparison below: with a count of 0 both sides there would be 0, and
  // the list would be passed on instead of null.
  if (set == 0) return initialize(nullptr);
  return set == std::min(count, int64_t(MaximumPlanes)) ? initialize(planes->Data()) : nullptr;
}

// The byte width of one compression scheme in the native list.
int64_t NativeCompressionWidth(Class cls) {
  // Reads the width from the method's own type encoding, because the scheme type is not the same
  // size on every native side. The list argument is a pointer to a pointer to schemes, so "^r^I"
  // is stripped to "I", 4 bytes, and "^r^Q" to "Q", 8 bytes. 0 means unknown, and
  // TIFFCompressionTypes then answers an empty list.
  const std::string encoding = MethodTypeEncoding(AsId(cls), "getTIFFCompressionTypes:count:");
  if (encoding.empty()) return 0;
  std::string element = detail::ParseSignature(encoding)->arguments.at(0).encoding;
  // Drops leading qualifiers, pointer marks and offset digits, leaving the element type in front.
  // If nothing else is present the search gives npos and the whole string is erased.
  element.erase(0, element.find_first_not_of("rnNoORV^0123456789"));
  return SizeOfObjCType(element).value_or(0);
}

// Whether the native initialiser can take the geometry: positive sizes, at
// most five samples of at most 32 bits, pixels wide enough for their samples
// (all of them where they are kept together), rows wide enough for their
// pixels, and planes of fewer than 2^31 bytes. GNUstep computes with them
// unchecked (a negative or 33-bit width crashes it, narrow pixels make it
// read past them), where the kit answers nil.
bool GeometryFits(int64_t width, int64_t height, int64_t bitsPerSample, int64_t samplesPerPixel, bool isPlanar,
                  int64_t bytesPerRow, int64_t bitsPerPixel) {
  // These limits come first because the arithmetic below relies on them: with at most 32 bits and
  // five samples, sampleBits cannot exceed 160. Zero is let through for bytesPerRow and
  // bitsPerPixel, where it means "work it out".
  if (width < 1 || height < 1 || bitsPerSample < 1 || bitsPerSample > 32 || samplesPerPixel < 1 ||
      samplesPerPixel > int64_t(MaximumPlanes) || bytesPerRow < 0 || bitsPerPixel < 0)
    return false;
  // In a planar bitmap a pixel takes up one sample in each plane. Four samples of 8 bits therefore
  // need 32 bits when kept together, but 8 when planar.
  const int64_t sampleBits = bitsPerSample * (isPlanar ? 1 : samplesPerPixel);
  // A given bitsPerPixel may be larger than the samples need, as with 24 bits of colour stored in
  // 32; the next check refuses a smaller one.
  const int64_t pixelBits = bitsPerPixel ? bitsPerPixel : sampleBits;
  int64_t rowBits = 0, planeBytes = 0;
  // The width has no upper limit of its own, so the product is checked for overflow instead of
  // being trusted to fit 64 bits.
  if (pixelBits < sampleBits || __builtin_mul_overflow(width, pixelBits, &rowBits)) return false;
  // Rounds up to whole bytes: 10 pixels of 1 bit are 10 bits, and (10 + 7) / 8 gives 2 bytes.
  const int64_t rowBytes = bytesPerRow ? bytesPerRow : (rowBits + 7) / 8;
  // A given row length may include padding but not fall short: in the 10-pixel case 2 or 4 bytes
  // pass and 1 fails. The size limit applies to one plane, not to the sum of a planar bitmap's
  // planes.
  return rowBytes >= (rowBits + 7) / 8 && !__builtin_mul_overflow(rowBytes, height, &planeBytes) &&
         planeBytes <= INT32_MAX;
}

// False for a wrapper without a native object, which answers its default and
// sends nothing; raises for a pixel outside the bitmap.
bool RequirePixel(const NSBitmapImageRep& bitmap, int64_t x, int64_t y) {
  // Tested before the shim is asked, so that an empty wrapper leads to a default answer and not to
  // an exception.
  if (!bitmap.Id()) return false;
  if (!Shims::PixelInMemory(bitmap.Id(), x, y))
    throw fw::OutOfBoundsException("The pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                   ") lies outside the bitmap");
  return true;
}

} // namespace

// Starts a bitmap without an image, to be fed through IncrementalLoad.
NSBitmapImageRep::NSBitmapImageRep() : NSImageRep(Cocoa::Send<id>(AllocateBitmap(), "initForIncrementalLoad"), true) {}

// The plane list is examined before the geometry, so a missing or short list raises even when the
// sizes are wrong too. Wrong sizes alone raise nothing and leave the wrapper without a native
// object.
NSBitmapImageRep::NSBitmapImageRep(const fw::Ref<fw::MemoryBlock>& planes, int64_t width, int64_t height,
                                   int64_t bitsPerSample, int64_t samplesPerPixel, bool hasAlpha, bool isPlanar,
                                   std::string_view colorSpaceName, int64_t bytesPerRow, int64_t bitsPerPixel)
    : NSImageRep(InitWithPlanes(planes, isPlanar, samplesPerPixel,
                                [&](void* addresses) -> id {
                                  // Checked ahead of AllocateBitmap, so a refused geometry leaves
                                  // no half-made object to release. The lambda captures by
                                  // reference, which holds because InitWithPlanes calls it before
                                  // returning and does not keep it.
                                  if (!GeometryFits(width, height, bitsPerSample, samplesPerPixel, isPlanar,
                                                    bytesPerRow, bitsPerPixel))
                                    return nullptr;
                                  return Cocoa::Send<id>(
                                      AllocateBitmap(),
                                      "initWithBitmapDataPlanes:pixelsWide:pixelsHigh:bitsPerSample:samplesPerPixel:"
                                      "hasAlpha:isPlanar:colorSpaceName:bytesPerRow:bitsPerPixel:",
                                      addresses, width, height, bitsPerSample, samplesPerPixel, hasAlpha, isPlanar,
                                      colorSpaceName, bytesPerRow, bitsPerPixel);
                                }),
                 true) {}

// Same filters and same order as the constructor above; the difference is the bitmap format, which
// selects another native initialiser.
NSBitmapImageRep::NSBitmapImageRep(const fw::Ref<fw::MemoryBlock>& planes, int64_t width, int64_t height,
                                   int64_t bitsPerSample, int64_t samplesPerPixel, bool hasAlpha, bool isPlanar,
                                   std::string_view colorSpaceName, uint32_t bitmapFormat, int64_t bytesPerRow,
                                   int64_t bitsPerPixel)
    : NSImageRep(InitWithPlanes(planes, isPlanar, samplesPerPixel,
                                [&](void* addresses) -> id {
                                  if (!GeometryFits(width, height, bitsPerSample, samplesPerPixel, isPlanar,
                                                    bytesPerRow, bitsPerPixel))
                                    return nullptr;
                                  // The arguments must follow the selector's order, with
                                  // bitmapFormat between the colour space name and bytesPerRow.
                                  // The format is widened to 64 bits for the native unsigned
                                  // integer; BitmapFormat() narrows it again.
                                  return Cocoa::Send<id>(
                                      AllocateBitmap(),
                                      "initWithBitmapDataPlanes:pixelsWide:pixelsHigh:bitsPerSample:samplesPerPixel:"
                                      "hasAlpha:isPlanar:colorSpaceName:bitmapFormat:bytesPerRow:bitsPerPixel:",
                                      addresses, width, height, bitsPerSample, samplesPerPixel, hasAlpha, isPlanar,
                                      colorSpaceName, uint64_t(bitmapFormat), bytesPerRow, bitsPerPixel);
                                }),
                 true) {}

// Before Leopard nothing is allocated and the wrapper stays without an object. An invalid image is
// sent as null, so its Reference() is not asked for.
NSBitmapImageRep::NSBitmapImageRep(const fw::Ref<CoreGraphics::CGImage>& image)
    : NSImageRep(Carbon::IsLeopard() ? Cocoa::Send<id>(AllocateBitmap(), "initWithCGImage:",
                                                       CoreFoundation::IsValid(image)
                                                           ? const_cast<void*>(image->Reference())
                                                           : nullptr)
                                     : nullptr,
                 true) {}

// Needs both the system version and an initialiser that is really answered, since a native side
// may lack Core Image support.
NSBitmapImageRep::NSBitmapImageRep(const fw::Ref<CIImage>& image)
    : NSImageRep(Carbon::IsLeopard()
                     ? AllocateAndInitIfResponds("NSBitmapImageRep", "initWithCIImage:", IdOf(image))
                     : nullptr,
                 true) {}

// Copies pixels from the view that has the focus, so the caller must have locked focus on a view
// beforehand; rect is in that view's coordinates.
NSBitmapImageRep::NSBitmapImageRep(const NSRect& rect)
    : NSImageRep(Cocoa::Send<id>(AllocateBitmap(), "initWithFocusedViewRect:", rect), true) {}

// Data that holds no readable bitmap makes the native initialiser answer nil.
NSBitmapImageRep::NSBitmapImageRep(const fw::Ref<NSData>& data)
    : NSImageRep(Cocoa::Send<id>(AllocateBitmap(), "initWithData:", IdOf(data)), true) {}

Class NSBitmapImageRep::ClassRef() { return CachedClass<"NSBitmapImageRep">(); }

// The factory method's result is not owned by the caller under Cocoa's naming rule, hence
// WrapBorrowed, where the constructors take over what an init message returned.
fw::Ref<NSBitmapImageRep> NSBitmapImageRep::CreateWithData(const fw::Ref<NSData>& data) {
  return WrapBorrowed<NSBitmapImageRep>(Cocoa::Send<id>(ClassRef(), "imageRepWithData:", IdOf(data)));
}
// One data object can hold several images, as a multi-page TIFF does; this answers a wrapper for
// each, where CreateWithData gives a single one.
std::vector<fw::Ref<NSBitmapImageRep>> NSBitmapImageRep::CreatesWithData(const fw::Ref<NSData>& data) {
  return WrappedElementsOf<NSBitmapImageRep>(Cocoa::Send<id>(ClassRef(), "imageRepsWithData:", IdOf(data)));
}

namespace {

// A view of one plane, no larger than the memory the bitmap really has; an
// empty block for a bitmap without pixel memory.
fw::Ref<fw::MemoryBlock> ViewOf(void* pixels, const NSBitmapImageRep& bitmap) {
  if (!pixels) return fw::New<fw::MemoryBlock>();
  // The smaller number wins: if bytesPerPlane says 400 but the shim finds 300, the view covers 300
  // bytes. The memory belongs to the native bitmap, so the view must not be used after the bitmap
  // is gone.
  return fw::MemoryBlock::OnAddress(pixels, std::min(bitmap.BytesPerPlane(), Shims::BitmapPlaneBytes(bitmap.Id())));
}

} // namespace

fw::Ref<fw::MemoryBlock> NSBitmapImageRep::BitmapData() const {
  return ViewOf(Send<void*>("bitmapData"), *this);
}

// Answers the first plane alone, which is the entire picture when samples are kept together and
// the first component when planar.
fw::Ref<fw::MemoryBlock> NSBitmapImageRep::BitmapDataPlanes() const {
  // The native method writes up to five addresses without being told the array's length, so the
  // array must not be smaller. Starting from nulls makes an unfilled first entry end as an empty
  // block in ViewOf.
  void* planes[MaximumPlanes] = {};
  Send<void>("getBitmapDataPlanes:", static_cast<void*>(planes));
  return ViewOf(planes[0], *this);
}

// The image stays owned by the native side, so it is taken as borrowed.
fw::Ref<CoreGraphics::CGImage> NSBitmapImageRep::CGImageValue() const {
  if (!Carbon::IsLeopard()) return nullptr;
  return CoreGraphics::CGImage::Borrowed(Send<void*>("CGImage"));
}

void NSBitmapImageRep::ColorizeByMappingGray(double midPoint, const fw::Ref<NSColor>& midPointColor,
                                             const fw::Ref<NSColor>& blackColor,
                                             const fw::Ref<NSColor>& whiteColor) const {
  Send<void>("colorizeByMappingGray:toColor:blackMapping:whiteMapping:", midPoint, IdOf(midPointColor),
             IdOf(blackColor), IdOf(whiteColor));
}

// Asks for the selector itself instead of a system version. Conversion recalculates the samples so
// that the colours look the same in the new space.
fw::Ref<NSBitmapImageRep> NSBitmapImageRep::ConvertToColorSpace(const fw::Ref<NSColorspace>& space,
                                                                NSGraphicsContext::NSColorRenderingIntent intent) const {
  return WrapBorrowed<NSBitmapImageRep>(
      SendIfResponds<id>("bitmapImageRepByConvertingToColorSpace:renderingIntent:", IdOf(space), intent));
}

// Unlike ConvertToColorSpace this keeps the sample values and changes what they mean, so the
// visible colours may shift.
fw::Ref<NSBitmapImageRep> NSBitmapImageRep::RetagToColorSpace(const fw::Ref<NSColorspace>& space) const {
  if (!Carbon::IsSnowLeopard()) return nullptr;
  return WrapBorrowed<NSBitmapImageRep>(Send<id>("bitmapImageRepByRetaggingWithColorSpace:", IdOf(space)));
}

// Nil for a wrapper without an object, but an exception for coordinates outside the bitmap.
fw::Ref<NSColor> NSBitmapImageRep::GetColor(int64_t x, int64_t y) const {
  if (!RequirePixel(*this, x, y)) return nullptr;
  return WrapBorrowed<NSColor>(Send<id>("colorAtX:y:", x, y));
}
void NSBitmapImageRep::SetColor(const fw::Ref<NSColor>& color, int64_t x, int64_t y) const {
  if (RequirePixel(*this, x, y)) Send<void>("setColor:atX:y:", IdOf(color), x, y);
}

// The native method writes one 8-byte integer per sample, whatever the bitmap's bits per sample:
// four samples fill 32 bytes, even at 8 bits each. An empty wrapper gives an empty block.
fw::Ref<fw::MemoryBlock> NSBitmapImageRep::GetPixel(int64_t x, int64_t y) const {
  if (!RequirePixel(*this, x, y)) return fw::New<fw::MemoryBlock>();
  auto samples = fw::New<fw::MemoryBlock>(SamplesPerPixel() * SampleSize);
  Send<void>("getPixel:atX:y:", static_cast<void*>(samples->Data()), x, y);
  return samples;
}

// Takes the layout GetPixel answers, so a block from there can be changed and written back.
void NSBitmapImageRep::SetPixel(const fw::Ref<fw::MemoryBlock>& samples, int64_t x, int64_t y) const {
  // Must precede the size check, which asks the native object for its number of samples. Missing
  // samples are ignored here, not raised.
  if (!samples || !Id()) return;
  // The native side reads this many bytes unasked. The check runs before the one for coordinates,
  // so a short block is the error reported when both are wrong.
  RequireBytes(*samples, SamplesPerPixel() * SampleSize, "A pixel");
  if (RequirePixel(*this, x, y)) Send<void>("setPixel:atX:y:", static_cast<void*>(samples->Data()), x, y);
}

NSBitmapImageRep::NSImageRepLoadStatus NSBitmapImageRep::IncrementalLoad(const fw::Ref<NSData>& data,
                                                                         bool complete) const {
  // GNUstep re-initialises the bitmap for a complete load and releases it
  // when that fails (no data, data of no image): a count of ours keeps it
  // alive, given back only where the kit kept its own.
  const auto before = Send<uint64_t>("retainCount");
  // With a count of 1 before, this makes 2. If the load leaves the count alone, 2 > 1 and the
  // extra one is released below; if the native side gave up its own, 1 > 1 is false and ours stays
  // as the wrapper's count.
  Send<id>("retain");
  const auto status = Send<NSImageRepLoadStatus>("incrementalLoadFromData:complete:", IdOf(data), complete);
  // Has to follow the load and compare with the count taken before the retain; releasing
  // unconditionally would free the bitmap after a failed complete load while the wrapper still
  // points to it.
  if (Send<uint64_t>("retainCount") > before) Send<void>("release");
  return status;
}

fw::Ref<NSData> NSBitmapImageRep::Representation(NSBitmapImageFileType type,
                                                 const fw::Ref<NSDictionary>& properties) const {
  return WrapBorrowed<NSData>(Send<id>("representationUsingType:properties:", uint64_t(type), IdOf(properties)));
}
// Sent to the class, not to a bitmap: the pictures come from the array, and a format that can hold
// several may take them all.
fw::Ref<NSData> NSBitmapImageRep::Representation(const fw::Ref<NSArray>& representations, NSBitmapImageFileType type,
                                                 const fw::Ref<NSDictionary>& properties) {
  return WrapBorrowed<NSData>(Cocoa::Send<id>(ClassRef(), "representationOfImageRepsInArray:usingType:properties:",
                                              IdOf(representations), uint64_t(type), IdOf(properties)));
}
fw::Ref<NSData> NSBitmapImageRep::TIFFRepresentation() const {
  return WrapBorrowed<NSData>(Send<id>("TIFFRepresentation"));
}
// The native factor is a float, so the double is narrowed explicitly to match the argument the
// method reads.
fw::Ref<NSData> NSBitmapImageRep::TIFFRepresentation(NSTIFFCompression compression, double factor) const {
  return WrapBorrowed<NSData>(
      Send<id>("TIFFRepresentationUsingCompression:factor:", compression, static_cast<float>(factor)));
}
fw::Ref<NSData> NSBitmapImageRep::TIFFRepresentation(const fw::Ref<NSArray>& representations) {
  return WrapBorrowed<NSData>(
      Cocoa::Send<id>(ClassRef(), "TIFFRepresentationOfImageRepsInArray:", IdOf(representations)));
}
fw::Ref<NSData> NSBitmapImageRep::TIFFRepresentation(const fw::Ref<NSArray>& representations,
                                                     NSTIFFCompression compression, double factor) {
  return WrapBorrowed<NSData>(Cocoa::Send<id>(ClassRef(), "TIFFRepresentationOfImageRepsInArray:usingCompression:factor:",
                                              IdOf(representations), compression, static_cast<float>(factor)));
}

bool NSBitmapImageRep::CanBeCompressed(NSTIFFCompression compression) const {
  return Send<bool>("canBeCompressedUsing:", compression);
}
// The native method writes through pointers, so it gets locals of its own widths and the caller's
// double is filled afterwards. Both start at zero, so that a scheme written in only 4 bytes still
// reads correctly from the 8-byte local on a little-endian machine.
void NSBitmapImageRep::GetCompression(NSTIFFCompression& compression, double& factor) const {
  uint64_t scheme = 0;
  float nativeFactor = 0;
  Send<void>("getCompression:factor:", static_cast<void*>(&scheme), static_cast<void*>(&nativeFactor));
  compression = NSTIFFCompression(scheme);
  factor = nativeFactor;
}
void NSBitmapImageRep::SetCompression(NSTIFFCompression compression, double factor) const {
  Send<void>("setCompression:factor:", compression, static_cast<float>(factor));
}

// The native class keeps ownership of the list it points to; the entries are copied out, and the
// returned vector does not depend on it.
std::vector<NSTIFFCompression> NSBitmapImageRep::TIFFCompressionTypes() {
  const void* list = nullptr;
  int64_t count = 0;
  Cocoa::Send<void>(ClassRef(), "getTIFFCompressionTypes:count:", static_cast<void*>(&list),
                    static_cast<void*>(&count));
  const int64_t width = NativeCompressionWidth(ClassRef());
  std::vector<NSTIFFCompression> types;
  // Without a known width the entries cannot be told apart, so the answer is empty, as it is for a
  // missing list.
  if (!list || width <= 0) return types;
  auto entries = fw::MemoryBlock::OnAddress(const_cast<void*>(list), count * width);
  // Steps by the native width: three 4-byte schemes are read at offsets 0, 4 and 8, three 8-byte
  // ones at 0, 8 and 16. The wrong width would merge or split neighbouring schemes.
  for (int64_t k = 0; k < count; ++k)
    types.push_back(NSTIFFCompression(width == 4 ? entries->Value<uint32_t>(k * 4) : entries->Value<uint64_t>(k * 8)));
  return types;
}

std::string NSBitmapImageRep::TIFFCompressionTypeLocalizedName(NSTIFFCompression compression) {
  return Cocoa::Send<std::string>(ClassRef(), "localizedNameForTIFFCompressionType:", compression);
}

fw::Ref<NSObject> NSBitmapImageRep::GetProperty(std::string_view name) const {
  return WrapBorrowed<NSObject>(Send<id>("valueForProperty:", name));
}
void NSBitmapImageRep::SetProperty(std::string_view name, const fw::Ref<NSObject>& value) const {
  Send<void>("setProperty:withValue:", name, IdOf(value));
}

// These names serve as keys for GetProperty and SetProperty and in the properties dictionaries of
// Representation. They are fetched as native constants because a constant's text need not equal
// its symbol name.
std::string NSBitmapImageRep::NSImageColorSyncProfileData() { return CachedStringConstant<"NSImageColorSyncProfileData">(); }
std::string NSBitmapImageRep::NSImageCompressionFactor() { return CachedStringConstant<"NSImageCompressionFactor">(); }
std::string NSBitmapImageRep::NSImageCompressionMethod() { return CachedStringConstant<"NSImageCompressionMethod">(); }
std::string NSBitmapImageRep::NSImageCurrentFrame() { return CachedStringConstant<"NSImageCurrentFrame">(); }
std::string NSBitmapImageRep::NSImageCurrentFrameDuration() { return CachedStringConstant<"NSImageCurrentFrameDuration">(); }
std::string NSBitmapImageRep::NSImageDitherTransparency() { return CachedStringConstant<"NSImageDitherTransparency">(); }
std::string NSBitmapImageRep::NSImageEXIFData() { return CachedStringConstant<"NSImageEXIFData">(); }
std::string NSBitmapImageRep::NSImageFallbackBackgroundColor() { return CachedStringConstant<"NSImageFallbackBackgroundColor">(); }
std::string NSBitmapImageRep::NSImageFrameCount() { return CachedStringConstant<"NSImageFrameCount">(); }
std::string NSBitmapImageRep::NSImageGamma() { return CachedStringConstant<"NSImageGamma">(); }
std::string NSBitmapImageRep::NSImageInterlaced() { return CachedStringConstant<"NSImageInterlaced">(); }
std::string NSBitmapImageRep::NSImageLoopCount() { return CachedStringConstant<"NSImageLoopCount">(); }
std::string NSBitmapImageRep::NSImageProgressive() { return CachedStringConstant<"NSImageProgressive">(); }
std::string NSBitmapImageRep::NSImageRGBColorTable() { return CachedStringConstant<"NSImageRGBColorTable">(); }

uint32_t NSBitmapImageRep::BitmapFormat() const { return uint32_t(Send<uint64_t>("bitmapFormat")); }
int64_t NSBitmapImageRep::BitsPerPixel() const { return Send<int64_t>("bitsPerPixel"); }
// The size the bitmap claims for a plane; ViewOf treats it as an upper limit, not as proof that
// the memory exists.
int64_t NSBitmapImageRep::BytesPerPlane() const { return Send<int64_t>("bytesPerPlane"); }
int64_t NSBitmapImageRep::BytesPerRow() const { return Send<int64_t>("bytesPerRow"); }
// Gated like RetagToColorSpace: Nil on systems before Snow Leopard, with nothing sent.
fw::Ref<NSColorspace> NSBitmapImageRep::ColorSpace() const {
  if (!Carbon::IsSnowLeopard()) return nullptr;
  return WrapBorrowed<NSColorspace>(Send<id>("colorSpace"));
}
bool NSBitmapImageRep::IsPlanar() const { return Send<bool>("isPlanar"); }
int64_t NSBitmapImageRep::NumberOfPlanes() const { return Send<int64_t>("numberOfPlanes"); }
// GetPixel and SetPixel size their sample blocks by this number, so it must come from the native
// object and not from a constructor argument.
int64_t NSBitmapImageRep::SamplesPerPixel() const { return Send<int64_t>("samplesPerPixel"); }

} // namespace Cocoa
