#pragma once
// Cocoa::NSBitmapImageRep: a native bitmap representation; construction from
// pixel memory, data, CoreGraphics images and the focused view, its memory
// layout, pixels and colours, colour-space conversion, encodings (TIFF and
// other file types) with compression, and its properties by name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "appkit/ImageRepClassMembers.h"
#include "appkit/NSGraphicsContext.h"
#include "appkit/NSImageRep.h"
#include "framework/MemoryBlock.h"

namespace Cocoa {

class CIImage;
class NSArray;
class NSColor;
class NSColorspace;

class NSBitmapImageRep : public NSImageRep, public ImageRepClassMembers<NSBitmapImageRep> {
public:
  using NSTIFFCompression = Cocoa::NSTIFFCompression;
  // Encoded file types (4 bytes natively) and incremental load states,
  // passed through unchanged.
  enum class NSBitmapImageFileType : uint32_t {};
  enum class NSImageRepLoadStatus : int64_t {};

  // The shared members of this class, sent to the native bitmap class.
  using ImageRepClassMembers<NSBitmapImageRep>::CanInitWithData;
  using ImageRepClassMembers<NSBitmapImageRep>::CanInitWithPasteboard;
  using ImageRepClassMembers<NSBitmapImageRep>::ClassForData;
  using ImageRepClassMembers<NSBitmapImageRep>::ClassForFileType;
  using ImageRepClassMembers<NSBitmapImageRep>::ClassForPasteboardType;
  using ImageRepClassMembers<NSBitmapImageRep>::ClassForType;
  using ImageRepClassMembers<NSBitmapImageRep>::RegisteredImageRepClasses;
  using ImageRepClassMembers<NSBitmapImageRep>::RegisterImageRepClass;
  using ImageRepClassMembers<NSBitmapImageRep>::UnregisterImageRepClass;
  using ImageRepClassMembers<NSBitmapImageRep>::ImageFileTypes;
  using ImageRepClassMembers<NSBitmapImageRep>::ImagePasteboardTypes;
  using ImageRepClassMembers<NSBitmapImageRep>::ImageTypes;
  using ImageRepClassMembers<NSBitmapImageRep>::ImageUnfilteredFileTypes;
  using ImageRepClassMembers<NSBitmapImageRep>::ImageUnfilteredPasteboardTypes;
  using ImageRepClassMembers<NSBitmapImageRep>::ImageUnfilteredTypes;
  using ImageRepClassMembers<NSBitmapImageRep>::CreateWithFile;
  using ImageRepClassMembers<NSBitmapImageRep>::CreateWithPasteboard;
  using ImageRepClassMembers<NSBitmapImageRep>::CreateWithURL;
  using ImageRepClassMembers<NSBitmapImageRep>::CreatesWithFile;
  using ImageRepClassMembers<NSBitmapImageRep>::CreatesWithPasteboard;
  using ImageRepClassMembers<NSBitmapImageRep>::CreatesWithURL;

  using NSImageRep::NSImageRep;
  // The constructors allocate a bitmap and adopt it; a nil answer leaves a
  // wrapper without an object.
  // A bitmap filled by IncrementalLoad.
  NSBitmapImageRep();
  // Over caller memory: `planes` holds one 8-byte plane address per plane
  // (samples per pixel when planar, else 1), which the native side reads;
  // fw::NilObjectException for a Nil block, fw::OutOfBoundsException for a
  // shorter one. The pixel memory must outlive the bitmap. A geometry the
  // native side cannot take (sizes below 1, more than five samples or 32
  // bits each, pixels narrower than their samples, rows too narrow, a plane
  // of 2^31 bytes or more) gives no object, and so does a plane list with
  // some planes and not others (none at all: the bitmap makes its own).
  NSBitmapImageRep(const fw::Ref<fw::MemoryBlock>& planes, int64_t width, int64_t height, int64_t bitsPerSample,
                   int64_t samplesPerPixel, bool hasAlpha, bool isPlanar, std::string_view colorSpaceName,
                   int64_t bytesPerRow, int64_t bitsPerPixel);
  NSBitmapImageRep(const fw::Ref<fw::MemoryBlock>& planes, int64_t width, int64_t height, int64_t bitsPerSample,
                   int64_t samplesPerPixel, bool hasAlpha, bool isPlanar, std::string_view colorSpaceName,
                   uint32_t bitmapFormat, int64_t bytesPerRow, int64_t bitsPerPixel);
  // Below 10.5, and for Core Image images (none here), no object.
  explicit NSBitmapImageRep(const fw::Ref<CoreGraphics::CGImage>& image);
  explicit NSBitmapImageRep(const fw::Ref<CIImage>& image);
  // The pixels of that part of the focused view.
  explicit NSBitmapImageRep(const NSRect& rect);
  explicit NSBitmapImageRep(const fw::Ref<NSData>& data);

  // The single and array factories for data (the others are the shared ones).
  static fw::Ref<NSBitmapImageRep> CreateWithData(const fw::Ref<NSData>& data);
  static std::vector<fw::Ref<NSBitmapImageRep>> CreatesWithData(const fw::Ref<NSData>& data);

  // Views of the bitmap's own pixel memory (the first plane), sized
  // BytesPerPlane but never beyond the memory the bitmap was made with (a
  // pixel size set larger since does not grow it), never Nil (empty for a
  // bitmap without pixel memory), valid while the bitmap lives; they do not
  // own the memory.
  virtual fw::Ref<fw::MemoryBlock> BitmapData() const;
  virtual fw::Ref<fw::MemoryBlock> BitmapDataPlanes() const;
  // Nil where the pixel size was set beyond the memory (and so is a
  // graphics context over such a bitmap).
  virtual fw::Ref<CoreGraphics::CGImage> CGImageValue() const;
  // Maps each pixel's grey level to a colour: black to `blackColor`, the mid
  // point to `midPointColor`, white to `whiteColor`, linear between. Only
  // 8-bit grey or RGB samples kept together, all within the memory; a Nil
  // colour changes nothing.
  virtual void ColorizeByMappingGray(double midPoint, const fw::Ref<NSColor>& midPointColor,
                                     const fw::Ref<NSColor>& blackColor, const fw::Ref<NSColor>& whiteColor) const;
  virtual fw::Ref<NSBitmapImageRep> ConvertToColorSpace(const fw::Ref<NSColorspace>& space,
                                                        NSGraphicsContext::NSColorRenderingIntent intent) const;
  virtual fw::Ref<NSBitmapImageRep> RetagToColorSpace(const fw::Ref<NSColorspace>& space) const;
  // A position outside the bitmap, or outside the memory it was made with,
  // raises fw::OutOfBoundsException here and in the pixel members (GNUstep
  // would read or write past the pixels). A wrapper without an object
  // answers Nil, an empty block or nothing, and sends nothing.
  virtual fw::Ref<NSColor> GetColor(int64_t x, int64_t y) const;
  virtual void SetColor(const fw::Ref<NSColor>& color, int64_t x, int64_t y) const;
  // One native unsigned integer (8 bytes) per sample; a new block each time.
  virtual fw::Ref<fw::MemoryBlock> GetPixel(int64_t x, int64_t y) const;
  // Nothing is sent for a Nil block; fw::OutOfBoundsException for a block
  // shorter than SamplesPerPixel × 8 bytes.
  virtual void SetPixel(const fw::Ref<fw::MemoryBlock>& samples, int64_t x, int64_t y) const;
  // A complete load that fails leaves the bitmap as it was.
  virtual NSImageRepLoadStatus IncrementalLoad(const fw::Ref<NSData>& data, bool complete) const;

  // Encodings: Nil for a nil answer. Factors travel as single precision.
  // Overloads: a subclass overriding one adds `using NSBitmapImageRep::Representation;` to keep the others.
  virtual fw::Ref<NSData> Representation(NSBitmapImageFileType type, const fw::Ref<NSDictionary>& properties) const;
  static fw::Ref<NSData> Representation(const fw::Ref<NSArray>& representations, NSBitmapImageFileType type,
                                        const fw::Ref<NSDictionary>& properties);
  // Overloads: a subclass overriding one adds `using NSBitmapImageRep::TIFFRepresentation;` to keep the others.
  virtual fw::Ref<NSData> TIFFRepresentation() const;
  virtual fw::Ref<NSData> TIFFRepresentation(NSTIFFCompression compression, double factor) const;
  static fw::Ref<NSData> TIFFRepresentation(const fw::Ref<NSArray>& representations);
  static fw::Ref<NSData> TIFFRepresentation(const fw::Ref<NSArray>& representations, NSTIFFCompression compression,
                                            double factor);
  virtual bool CanBeCompressed(NSTIFFCompression compression) const;
  virtual void GetCompression(NSTIFFCompression& compression, double& factor) const;
  virtual void SetCompression(NSTIFFCompression compression, double factor) const;
  static std::vector<NSTIFFCompression> TIFFCompressionTypes();
  static std::string TIFFCompressionTypeLocalizedName(NSTIFFCompression compression);

  // Properties by name; values come back as plain NSObject wrappers.
  virtual fw::Ref<NSObject> GetProperty(std::string_view name) const;
  virtual void SetProperty(std::string_view name, const fw::Ref<NSObject>& value) const;
  // The property keys ("" where the system exports none), looked up once.
  static std::string NSImageColorSyncProfileData();
  static std::string NSImageCompressionFactor();
  static std::string NSImageCompressionMethod();
  static std::string NSImageCurrentFrame();
  static std::string NSImageCurrentFrameDuration();
  static std::string NSImageDitherTransparency();
  static std::string NSImageEXIFData();
  static std::string NSImageFallbackBackgroundColor();
  static std::string NSImageFrameCount();
  static std::string NSImageGamma();
  static std::string NSImageInterlaced();
  static std::string NSImageLoopCount();
  static std::string NSImageProgressive();
  static std::string NSImageRGBColorTable();

  uint32_t BitmapFormat() const;
  int64_t BitsPerPixel() const;
  int64_t BytesPerPlane() const;
  int64_t BytesPerRow() const;
  // Nil below 10.6.
  fw::Ref<NSColorspace> ColorSpace() const;
  bool IsPlanar() const;
  int64_t NumberOfPlanes() const;
  int64_t SamplesPerPixel() const;

private:
  friend class ImageRepClassMembers<NSBitmapImageRep>;
  // The native class, looked up once per process.
  static Class ClassRef();
};

} // namespace Cocoa
