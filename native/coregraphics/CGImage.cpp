// Images: a pixel layout over a data provider's bytes, decoded once into
// premultiplied ARGB32 for drawing; masks, masking colours and the icon transform.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "native/coregraphics/CGInternal.h"

namespace lwcg {

namespace {

// Converts rows between the supported pixel layouts and premultiplied ARGB32, and builds images on
// top of that. An Image keeps its provider's bytes as they are; the first call of Surface()
// decodes them, applies masking colours and then the mask, and caches the result for later calls.
// The create-copy functions duplicate the Image struct, sharing the provider, and drop the cached
// surface when they change what it would show. The icon transform and the ARGB32 export work from
// the decoded surface, so masks are already applied in what they produce.
uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }
uint8_t Channel(uint32_t pixel, int shift) { return static_cast<uint8_t>(pixel >> shift & 0xFF); }

// How much of the source a mask lets through at a pixel of its own, 0…255:
// an image mask's coverage, or the inverse of a grey image's value.
uint8_t Coverage(Image& mask, uint32_t pixel) {
  // A decoded grey pixel has the same value in red, green and blue, so blue alone is enough to
  // read it.
  return IsImageMask(mask) ? Channel(pixel, 24) : static_cast<uint8_t>(255 - Channel(pixel, 0));
}

// Scales every channel of a premultiplied pixel by f/255.
uint32_t Scaled(uint32_t pixel, unsigned f) {
  // Adding 127 rounds to nearest: 200 at f = 128 gives (25600 + 127) / 255 = 100. An f of 255
  // returns the channel unchanged and 0 clears it. Alpha is scaled along with the colours, which
  // keeps the pixel premultiplied.
  auto scale = [&](int shift) { return (Channel(pixel, shift) * f + 127) / 255; };
  return Pack(scale(24), scale(16), scale(8), scale(0));
}

} // namespace

bool Layout::FromBitmapInfo(size_t spaceComponents, size_t bitsPerComponent, CGBitmapInfo info, Layout* layout) {
  CGBitmapInfo alpha = info & kCGBitmapAlphaInfoMask, order = info & kCGBitmapByteOrderMask;
  // The caller's layout is written only on success; each refusal leaves it untouched.
  if (bitsPerComponent != 8) return false;
  Layout result;
  // Tested first, so an alpha-only bitmap is accepted whatever its colour space.
  if (alpha == kCGImageAlphaOnly && order == 0) {
    result.kind = kAlpha8, result.bitsPerPixel = 8;
  } else if (spaceComponents == 1 && alpha == kCGImageAlphaNone && order == 0) {
    result.kind = kGrey8, result.bitsPerPixel = 8;
  } else if (spaceComponents == 3 &&
             (order == 0 || order == kCGBitmapByteOrder32Little || order == kCGBitmapByteOrder32Big)) {
    bool first = alpha == kCGImageAlphaPremultipliedFirst || alpha == kCGImageAlphaNoneSkipFirst;
    bool last = alpha == kCGImageAlphaPremultipliedLast || alpha == kCGImageAlphaNoneSkipLast;
    // Straight alpha and RGB without a fourth byte are refused: the row converters copy channels
    // as they stand and never multiply by alpha.
    if (!first && !last) return false;
    // Offsets in big-endian order; a little-endian word reverses them.
    int offsets[4] = {first ? 0 : 3, first ? 1 : 0, first ? 2 : 1, first ? 3 : 2}; // a, r, g, b
    // Premultiplied-first has a, r, g, b at 0, 1, 2, 3; in a little-endian word they move to 3, 2,
    // 1, 0, so the bytes in memory run b, g, r, a.
    if (order == kCGBitmapByteOrder32Little)
      for (int& offset : offsets) offset = 3 - offset;
    result.alphaByte = offsets[0], result.redByte = offsets[1], result.greenByte = offsets[2],
    result.blueByte = offsets[3];
    result.alphaSkipped = alpha == kCGImageAlphaNoneSkipFirst || alpha == kCGImageAlphaNoneSkipLast;
  } else {
    return false;
  }
  *layout = result;
  return true;
}

void Layout::ToARGB32(const uint8_t* row, uint32_t* out, size_t width, bool inverted) const {
  for (size_t x = 0; x < width; x++) {
    switch (kind) {
    case kRGB32: {
      const uint8_t* p = row + 4 * x;
      // A skipped alpha byte may hold anything, so the pixel is made opaque without reading it.
      out[x] = Pack(alphaSkipped ? 255 : p[alphaByte], p[redByte], p[greenByte], p[blueByte]);
      break;
    }
    case kGrey8: out[x] = Pack(255, row[x], row[x], row[x]); break;
    case kAlpha8: out[x] = Pack(row[x], 0, 0, 0); break;
    // By default a sample of 0 paints and 255 does not; an inverted decode array swaps them. The
    // one-bit case below follows the same rule.
    case kMask8: out[x] = Pack(inverted ? row[x] : 255 - row[x], 0, 0, 0); break;
    case kMask1: {
      // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
      bool set = row[x / 8] >> (7 - x % 8) & 1;
      out[x] = Pack(set == inverted ? 255 : 0, 0, 0, 0);
      break;
    }
    }
  }
}

void Layout::FromARGB32(const uint32_t* in, uint8_t* row, size_t width) const {
  for (size_t x = 0; x < width; x++) {
    uint32_t a = Channel(in[x], 24), r = Channel(in[x], 16), g = Channel(in[x], 8), b = Channel(in[x], 0);
    switch (kind) {
    case kRGB32: {
      uint8_t* p = row + 4 * x;
      // The skipped byte is written as 255 so that it does not keep stale contents.
      p[alphaByte] = static_cast<uint8_t>(alphaSkipped ? 255 : a);
      p[redByte] = static_cast<uint8_t>(r), p[greenByte] = static_cast<uint8_t>(g),
      p[blueByte] = static_cast<uint8_t>(b);
      break;
    }
    // The weights add up to 256, so white gives (65280 + 128) >> 8 = 255. Alpha is dropped, and
    // because the colours are premultiplied, a translucent pixel ends up as if it lay over black.
    case kGrey8: row[x] = static_cast<uint8_t>((77 * r + 150 * g + 29 * b + 128) >> 8); break;
    case kAlpha8: row[x] = static_cast<uint8_t>(a); break;
    case kMask1:
    case kMask8: break; // masks are never drawn into
    }
  }
}

bool IsImageMask(const Image& image) {
  return image.layout.kind == Layout::kMask1 || image.layout.kind == Layout::kMask8;
}

SharedSurface Image::Surface() {
  // The surface is shared with earlier callers, and with copies of the image that kept it, so a
  // caller that wants to alter pixels must copy them first, as HICreateTransformedCGImage does.
  if (mSurface) return mSurface;
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
  // Cairo asks for a flush before its pixels are touched directly and a mark_dirty afterwards;
  // otherwise it may draw from a stale copy.
  cairo_surface_flush(surface);
  auto* pixels = cairo_image_surface_get_data(surface);
  // Cairo chooses its own row length, which need not equal the source's bytesPerRow, so the two
  // are stepped separately.
  auto stride = static_cast<size_t>(cairo_image_surface_get_stride(surface));
  const uint8_t* bytes = CFDataGetBytePtr(Get<DataProvider>(provider.get())->data.get());
  Image* maskImage = Get<Image>(mask.get());
  // The mask decodes through its own Surface() and caches there, so several images with one mask
  // decode it once.
  SharedSurface maskSurface = maskImage != nullptr ? maskImage->Surface() : nullptr;
  size_t components = space.get() != nullptr ? Get<ColorSpace>(space.get())->components : 0;
  for (size_t y = 0; y < height; y++) {
    auto* row = reinterpret_cast<uint32_t*>(pixels + y * stride);
    layout.ToARGB32(bytes + y * bytesPerRow, row, width, invertedDecode);
    for (size_t x = 0; x < width; x++) {
      if (!maskingRanges.empty()) {
        // Compared before the mask fades the pixel, so the ranges meet the image's own values. A
        // grey image has one component and tests red alone, which holds its grey value.
        uint8_t values[3] = {Channel(row[x], 16), Channel(row[x], 8), Channel(row[x], 0)};
        bool masked = true;
        for (size_t i = 0; i < components && masked; i++)
          masked = values[i] >= maskingRanges[2 * i] && values[i] <= maskingRanges[2 * i + 1];
        // A pixel is cleared when each component lies in its range, ends included. With ranges 250
        // to 255 for all three, (252, 255, 250) vanishes but (252, 255, 249) stays. Alpha goes to
        // 0 with the colours, as premultiplied data needs.
        if (masked) row[x] = 0;
      }
      if (maskSurface) {
        // The mask stretches over the image.
        size_t mx = x * maskImage->width / width, my = y * maskImage->height / height;
        auto* maskRow = reinterpret_cast<const uint32_t*>(
            cairo_image_surface_get_data(maskSurface.get()) +
            my * static_cast<size_t>(cairo_image_surface_get_stride(maskSurface.get())));
        row[x] = Scaled(row[x], Coverage(*maskImage, maskRow[mx]));
      }
    }
  }
  cairo_surface_mark_dirty(surface);
  mSurface = AdoptSurface(surface);
  return mSurface;
}

CGImageRef NewImage(Image* image) { return Make<CGImageRef>(image); }

// A tightly packed image of premultiplied ARGB32 rows.
CGImageRef NewARGB32Image(size_t width, size_t height, const uint8_t* pixels, size_t bytesPerRow) {
  CFMutableDataRef data = CFDataCreateMutable(nullptr, static_cast<CFIndex>(width * height * 4));
  // Copying row by row leaves out the padding at the end of the source rows, which is why
  // bytesPerRow becomes width * 4 below.
  for (size_t y = 0; y < height; y++) CFDataAppendBytes(data, pixels + y * bytesPerRow, static_cast<CFIndex>(width * 4));
  auto* image = new Image;
  image->width = width, image->height = height, image->bytesPerRow = width * 4;
  // Names the byte order in which a host uint32_t of ARGB lies in memory, so Surface() reads these
  // bytes back as the same pixels.
  image->bitmapInfo = kCGImageAlphaPremultipliedFirst | kByteOrder32Host;
  Layout::FromBitmapInfo(3, 8, image->bitmapInfo, &image->layout);
  // The Create calls hand over a +1 reference, so it is adopted; retaining it again would leak it.
  image->space = Retained<CGColorSpaceRef>(CGColorSpaceCreateDeviceRGB(), true);
  image->provider = Retained<CGDataProviderRef>(CGDataProviderCreateWithCFData(data), true);
  CFRelease(data);
  return NewImage(image);
}

} // namespace lwcg

using namespace lwcg;

extern "C" {

CGImageRef CGImageRetain(CGImageRef image) { return (CGImageRef)CFRetain(image); }
void CGImageRelease(CGImageRef image) { CFRelease(image); }

CGImageRef CGImageCreateCopy(CGImageRef image) {
  auto* i = Get<Image>(image);
  // The copy shares the provider, the mask and any surface already decoded, so no pixels are
  // duplicated.
  return i != nullptr ? NewImage(new Image(*i)) : nullptr;
}

CGImageRef CGImageCreateCopyWithColorSpace(CGImageRef image, CGColorSpaceRef space) {
  auto* i = Get<Image>(image);
  auto* s = Get<ColorSpace>(space);
  // Image masks have no colour space, so they must be refused before the last test reads its
  // component count.
  if (i == nullptr || s == nullptr || IsImageMask(*i) || s->components != Get<ColorSpace>(i->space.get())->components)
    return nullptr;
  // The decoded surface can stay: Surface() takes nothing but the component count from the space,
  // and that is unchanged.
  auto* copy = new Image(*i);
  copy->space = Retained<CGColorSpaceRef>(space);
  return NewImage(copy);
}

CGImageRef CGImageCreateWithMaskingColors(CGImageRef image, const CGFloat* components) {
  auto* i = Get<Image>(image);
  if (i == nullptr || components == nullptr || IsImageMask(*i) || i->layout.kind == Layout::kAlpha8 ||
      (i->layout.kind == Layout::kRGB32 && !i->layout.alphaSkipped))
    return nullptr; // only images without alpha take masking colours
  size_t n = Get<ColorSpace>(i->space.get())->components;
  auto* copy = new Image(*i);
  // Two values per component, minimum then maximum: the caller passes 2 for grey and 6 for RGB.
  // They replace ranges set earlier.
  copy->maskingRanges.assign(components, components + 2 * n);
  // The struct copy brought along a surface decoded without these ranges.
  copy->ResetSurface();
  return NewImage(copy);
}

CGImageRef CGImageCreateWithMask(CGImageRef image, CGImageRef mask) {
  auto *i = Get<Image>(image), *m = Get<Image>(mask);
  if (i == nullptr || m == nullptr || IsImageMask(*i)) return nullptr;
  // A mask must give one coverage value per pixel, so it is either an image mask or a grey image.
  if (!IsImageMask(*m) && m->layout.kind != Layout::kGrey8) return nullptr;
  auto* copy = new Image(*i);
  // Replaces a mask the source already had; the two do not combine. Masking colours carry over and
  // still apply.
  copy->mask = Retained<CGImageRef>(mask);
  copy->ResetSurface();
  return NewImage(copy);
}

CGImageRef CGImageMaskCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel,
                             size_t bytesPerRow, CGDataProviderRef provider, const CGFloat* decode,
                             bool shouldInterpolate) {
  auto* p = Get<DataProvider>(provider);
  // A zero height must be refused here, before height - 1 would wrap round in the size check.
  if (p == nullptr || width == 0 || height == 0 || bitsPerPixel != bitsPerComponent ||
      (bitsPerComponent != 1 && bitsPerComponent != 8))
    return nullptr;
  // Rounds up to whole bytes: 10 one-bit pixels take (10 + 7) / 8 = 2 bytes.
  size_t rowBytes = (width * bitsPerComponent + 7) / 8;
  // The last row needs no padding: 3 such rows at 4 bytes per row fit in 4 * 2 + 2 = 10 bytes.
  if (bytesPerRow < rowBytes ||
      static_cast<size_t>(CFDataGetLength(p->data.get())) < bytesPerRow * (height - 1) + rowBytes)
    return nullptr;
  auto* image = new Image;
  image->width = width, image->height = height, image->bitsPerComponent = bitsPerComponent;
  image->bytesPerRow = bytesPerRow;
  image->layout.kind = bitsPerComponent == 1 ? Layout::kMask1 : Layout::kMask8;
  image->layout.bitsPerPixel = bitsPerPixel;
  image->provider = Retained<CGDataProviderRef>(provider);
  // Just the order of the two decode values counts; without an array the default 0, 1 applies.
  image->invertedDecode = decode != nullptr && decode[0] > decode[1];
  image->interpolate = shouldInterpolate;
  return NewImage(image);
}

size_t CGImageGetWidth(CGImageRef image) {
  auto* i = Get<Image>(image);
  return i != nullptr ? i->width : 0;
}

size_t CGImageGetHeight(CGImageRef image) {
  auto* i = Get<Image>(image);
  return i != nullptr ? i->height : 0;
}

size_t CGImageGetBitsPerComponent(CGImageRef image) {
  auto* i = Get<Image>(image);
  return i != nullptr ? i->bitsPerComponent : 0;
}

size_t CGImageGetBitsPerPixel(CGImageRef image) {
  auto* i = Get<Image>(image);
  return i != nullptr ? i->layout.bitsPerPixel : 0;
}

size_t CGImageGetBytesPerRow(CGImageRef image) {
  auto* i = Get<Image>(image);
  return i != nullptr ? i->bytesPerRow : 0;
}

bool CGImageIsMask(CGImageRef image) {
  auto* i = Get<Image>(image);
  return i != nullptr && IsImageMask(*i);
}

CGImageAlphaInfo CGImageGetAlphaInfo(CGImageRef image) {
  auto* i = Get<Image>(image);
  return i != nullptr ? i->bitmapInfo & kCGBitmapAlphaInfoMask : CGImageAlphaInfo{kCGImageAlphaNone};
}

CGColorSpaceRef CGImageGetColorSpace(CGImageRef image) {
  auto* i = Get<Image>(image);
  // The reference is borrowed: it is not retained for the caller and lasts while the image holds
  // it. An image mask gives NULL.
  return i != nullptr ? i->space.get() : nullptr;
}

CGDataProviderRef CGImageGetDataProvider(CGImageRef image) {
  auto* i = Get<Image>(image);
  return i != nullptr ? i->provider.get() : nullptr;
}

OSStatus HICreateTransformedCGImage(CGImageRef image, uint32_t transform, CGImageRef* outImage) {
  enum : uint32_t { kDisabled = 1, kSelected = 0x4000 };
  constexpr OSStatus kParameterError = -50;
  auto* i = Get<Image>(image);
  // On this error *outImage is left as it was.
  if (i == nullptr || outImage == nullptr) return kParameterError;
  SharedSurface surface = i->Surface();
  auto* pixels = cairo_image_surface_get_data(surface.get());
  auto stride = static_cast<size_t>(cairo_image_surface_get_stride(surface.get()));
  // Works on a copy, because the surface is the image's cache and later draws of the image would
  // show the change.
  std::vector<uint8_t> copy(pixels, pixels + stride * i->height);
  for (size_t y = 0; y < i->height; y++) {
    auto* row = reinterpret_cast<uint32_t*>(copy.data() + y * stride);
    for (size_t x = 0; x < i->width; x++) {
      uint32_t p = row[x];
      // Both flags may be set, and selection comes first: an opaque pixel with red 200 goes to
      // 100, then to 50 with alpha 128. Halved colours cannot exceed the unchanged alpha, so the
      // pixel stays validly premultiplied.
      if (transform & kSelected) // darker colour, same alpha
        p = Pack(Channel(p, 24), Channel(p, 16) / 2, Channel(p, 8) / 2, Channel(p, 0) / 2);
      if (transform & kDisabled) p = Scaled(p, 128);
      row[x] = p;
    }
  }
  *outImage = NewARGB32Image(i->width, i->height, copy.data(), stride);
  return 0;
}

CGImageRef LWCGImageCreateWithARGB32(size_t width, size_t height, const void* pixels, size_t bytesPerRow) {
  // The pixels must already be premultiplied ARGB32 in host order; they are copied, so the caller
  // may free them afterwards.
  if (pixels == nullptr || width == 0 || height == 0 || bytesPerRow < width * 4) return nullptr;
  return NewARGB32Image(width, height, static_cast<const uint8_t*>(pixels), bytesPerRow);
}

bool LWCGImageCopyARGB32(CGImageRef image, void* pixels, size_t bytesPerRow) {
  auto* i = Get<Image>(image);
  if (i == nullptr || pixels == nullptr || bytesPerRow < i->width * 4) return false;
  SharedSurface surface = i->Surface();
  const uint8_t* source = cairo_image_surface_get_data(surface.get());
  auto stride = static_cast<size_t>(cairo_image_surface_get_stride(surface.get()));
  for (size_t y = 0; y < i->height; y++)
    memcpy(static_cast<uint8_t*>(pixels) + y * bytesPerRow, source + y * stride, i->width * 4);
  return true;
}

} // extern "C"
