/*
 * Converts pixels between the samples of an NSBitmapImageRep, 32-bit premultiplied ARGB and
 * CoreGraphics images, and scales images and recolours bitmaps by their grey level. Premultiplied
 * ARGB is the common form: samples are decoded into it through a Layout read from the bitmap, and
 * encoded back through the same Layout. Bitmaps that pass HasMeshedBytes are read and written
 * directly in memory, and others can only be read, a pixel at a time, through messages. The two
 * copying functions don't test this themselves, so a caller must do so first. Nothing is kept
 * between calls; the record of pixels already written back belongs to the caller.
 */
#include "shims/ImagePixels.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "shims/ImageShims.h"

namespace Cocoa::Shims {

namespace {

// NSBitmapFormat flags.
constexpr uint64_t AlphaFirst = 1;
constexpr uint64_t AlphaNonpremultiplied = 2;

// Scales by the largest value the sample's width can hold and truncates: a 4-bit 8 gives 8 * 255 /
// 15 = 136. Larger samples count as that maximum.
uint8_t Scaled(uint64_t sample, int64_t bitsPerSample) {
  // At 0 bits the maximum would be a zero divisor, and a shift by 64 is undefined.
  if (bitsPerSample <= 0 || bitsPerSample >= 64) return 0;
  const uint64_t maximum = (uint64_t(1) << bitsPerSample) - 1;
  return uint8_t(std::min(sample, maximum) * 255 / maximum);
}

// Adding 127 before the division rounds to nearest: channel 200 at alpha 128 gives 25727 / 255 =
// 100.
uint8_t Premultiplied(uint8_t channel, uint8_t alpha) { return uint8_t((channel * alpha + 127) / 255); }
// Rounding makes this only an approximate inverse: 100 at alpha 128 gives 25564 / 128 = 199, not
// the 200 it may have come from. The limit of 255 catches a channel larger than its alpha, and
// alpha 0 has no colour to recover, so it gives 0.
uint8_t Unpremultiplied(uint8_t channel, uint8_t alpha) {
  return alpha == 0 ? 0 : uint8_t(std::min(255, (channel * 255 + alpha / 2) / alpha));
}

// Where a pixel's samples lie.
struct Layout {
  int64_t samples, bitsPerSample;
  bool hasAlpha, alphaFirst, premultiplied;

  int64_t Colours() const { return samples - (hasAlpha ? 1 : 0); }
  int64_t FirstColour() const { return hasAlpha && alphaFirst ? 1 : 0; }
  // Means something only when hasAlpha is set; callers test that first.
  int64_t AlphaIndex() const { return alphaFirst ? 0 : samples - 1; }
};

// One pixel of the bitmap as premultiplied ARGB.
uint32_t ARGBOfSamples(const Layout& layout, const uint64_t* samples) {
  const int64_t colours = layout.Colours();
  // Skips a leading alpha, so colour[0] is red or grey in either order.
  const uint64_t* colour = samples + layout.FirstColour();
  uint8_t alpha = 255;
  if (layout.hasAlpha) alpha = Scaled(samples[layout.AlphaIndex()], layout.bitsPerSample);
  uint8_t red = Scaled(colour[0], layout.bitsPerSample);
  // With fewer than three colours the first is taken as grey and repeated in all three channels.
  uint8_t green = colours >= 3 ? Scaled(colour[1], layout.bitsPerSample) : red;
  uint8_t blue = colours >= 3 ? Scaled(colour[2], layout.bitsPerSample) : red;
  if (!layout.premultiplied) {
    red = Premultiplied(red, alpha);
    green = Premultiplied(green, alpha);
    blue = Premultiplied(blue, alpha);
  }
  // Alpha is in the top byte of a native-endian word, which is cairo's ARGB32 layout, so these
  // values can go straight into a surface's rows.
  return uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
}

// The inverse of ARGBOfSamples for 8-bit samples.
void SamplesOfARGB(const Layout& layout, uint32_t argb, uint8_t* samples) {
  const uint8_t alpha = uint8_t(argb >> 24);
  uint8_t red = uint8_t(argb >> 16), green = uint8_t(argb >> 8), blue = uint8_t(argb);
  if (!layout.premultiplied) {
    red = Unpremultiplied(red, alpha);
    green = Unpremultiplied(green, alpha);
    blue = Unpremultiplied(blue, alpha);
  }
  uint8_t* colour = samples + layout.FirstColour();
  if (layout.Colours() == 1) {
    // Adding 1 rounds the average to nearest: 10, 10 and 12 give 33 / 3 = 11.
    colour[0] = uint8_t((red + green + blue + 1) / 3);
  } else {
    colour[0] = red, colour[1] = green, colour[2] = blue;
  }
  if (layout.hasAlpha) samples[layout.AlphaIndex()] = alpha;
}

Layout LayoutOf(id bitmap) {
  const auto format = Send<uint64_t>(bitmap, "bitmapFormat");
  // Samples count as premultiplied unless the format flag says otherwise. Without alpha this makes
  // no difference, since multiplying by alpha 255 returns the channel unchanged.
  return {Send<int64_t>(bitmap, "samplesPerPixel"), Send<int64_t>(bitmap, "bitsPerSample"),
          Send<bool>(bitmap, "hasAlpha"), (format & AlphaFirst) != 0, (format & AlphaNonpremultiplied) == 0};
}

// The bytes of pixel (x, y) of a meshed 8-bit bitmap.
template <class Byte> Byte* PixelBytes(Byte* data, int64_t bytesPerRow, const Layout& layout, int64_t x, int64_t y) {
  // Steps one byte per sample, so it holds only for pixels without padding between them; rows may
  // be padded, as bytesPerRow accounts for that.
  return data + y * bytesPerRow + x * layout.samples;
}

RGB Between(const RGB& from, const RGB& to, double fraction) {
  return {from.red + (to.red - from.red) * fraction, from.green + (to.green - from.green) * fraction,
          from.blue + (to.blue - from.blue) * fraction};
}

// No division by zero: each side is taken only where it has width.
RGB ColourOfGrey(double grey, double midPoint, const RGB& mid, const RGB& black, const RGB& white) {
  // With midPoint 0.5, a grey of 0.25 lies halfway from black to mid. A midPoint of 0 never
  // reaches this division, and one of 1 never reaches the next, for greys from 0 to 1.
  if (grey < midPoint) return Between(black, mid, grey / midPoint);
  if (grey > midPoint) return Between(mid, white, (grey - midPoint) / (1 - midPoint));
  return mid;
}

uint8_t Byte(double component) { return uint8_t(std::lround(std::clamp(component, 0.0, 1.0) * 255)); }

cairo_surface_t* SurfaceOfImage(CGImageRef image) {
  const size_t width = CGImageGetWidth(image), height = CGImageGetHeight(image);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
  // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards, or
  // it may go on using stale contents. The caller destroys the surface returned.
  cairo_surface_flush(surface);
  LWCGImageCopyARGB32(image, cairo_image_surface_get_data(surface), size_t(cairo_image_surface_get_stride(surface)));
  cairo_surface_mark_dirty(surface);
  return surface;
}

CGImageRef ImageOfSurface(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  return LWCGImageCreateWithARGB32(size_t(cairo_image_surface_get_width(surface)),
                                   size_t(cairo_image_surface_get_height(surface)),
                                   cairo_image_surface_get_data(surface),
                                   size_t(cairo_image_surface_get_stride(surface)));
}

} // namespace

CGImageRef NewImageOfBitmap(id bitmap) {
  const auto width = Send<int64_t>(bitmap, "pixelsWide"), height = Send<int64_t>(bitmap, "pixelsHigh");
  const Layout layout = LayoutOf(bitmap);
  // The limit of five samples matches the array that getPixel:atX:y: fills below; more would write
  // past its end.
  if (width <= 0 || height <= 0 || layout.samples < 1 || layout.samples > 5 || !PixelSizeInMemory(bitmap))
    return nullptr;
  std::vector<uint32_t> pixels(size_t(width * height));
  if (HasMeshedBytes(bitmap)) {
    CopyBitmapToARGB32(bitmap, reinterpret_cast<uint8_t*>(pixels.data()), size_t(width) * 4);
  } else {
    uint64_t samples[5] = {};
    for (int64_t y = 0; y < height; ++y) {
      for (int64_t x = 0; x < width; ++x) {
        Send<void>(bitmap, "getPixel:atX:y:", static_cast<void*>(samples), x, y);
        pixels[size_t(y * width + x)] = ARGBOfSamples(layout, samples);
      }
    }
  }
  return LWCGImageCreateWithARGB32(size_t(width), size_t(height), pixels.data(), size_t(width) * 4);
}

id NewBitmapOfImage(CGImageRef image) {
  if (!image) return nullptr;
  const auto width = int64_t(CGImageGetWidth(image)), height = int64_t(CGImageGetHeight(image));
  std::vector<uint32_t> argb(size_t(width * height));
  LWCGImageCopyARGB32(image, argb.data(), size_t(width) * 4);
  // Straight alpha: GNUstep's encoders (PNG) write the samples as they are.
  id bitmap = Send<id>(NSObject::Allocate("NSBitmapImageRep"),
                       "initWithBitmapDataPlanes:pixelsWide:pixelsHigh:bitsPerSample:samplesPerPixel:hasAlpha:"
                       "isPlanar:colorSpaceName:bitmapFormat:bytesPerRow:bitsPerPixel:",
                       nullptr, width, height, int64_t(8), int64_t(4), true, false, "NSDeviceRGBColorSpace",
                       AlphaNonpremultiplied, width * 4, int64_t(32));
  // The rep allocated its own memory, as no planes were passed. Rows are exactly width * 4 bytes,
  // so the single index k below runs through all of them without a row offset.
  auto* rgba = static_cast<uint8_t*>(Send<void*>(bitmap, "bitmapData"));
  if (!rgba) return bitmap;
  for (size_t k = 0; k < argb.size(); ++k) {
    const uint8_t alpha = uint8_t(argb[k] >> 24);
    // Bytes go out as red, green, blue, alpha: 0x80640000 becomes 199, 0, 0, 128.
    rgba[4 * k] = Unpremultiplied(uint8_t(argb[k] >> 16), alpha);
    rgba[4 * k + 1] = Unpremultiplied(uint8_t(argb[k] >> 8), alpha);
    rgba[4 * k + 2] = Unpremultiplied(uint8_t(argb[k]), alpha);
    rgba[4 * k + 3] = alpha;
  }
  return bitmap;
}

CGImageRef NewScaledImage(CGImageRef image, size_t width, size_t height) {
  if (!image || width == 0 || height == 0) return nullptr;
  cairo_surface_t* source = SurfaceOfImage(image);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
  cairo_t* cr = cairo_create(target);
  // User space is now measured in source pixels: 200 wide into 50 scales by 0.25, so the source
  // placed at 0, 0 fills the target exactly.
  cairo_scale(cr, double(width) / double(CGImageGetWidth(image)), double(height) / double(CGImageGetHeight(image)));
  cairo_set_source_surface(cr, source, 0, 0);
  // Filter and extend belong to the pattern that cairo_set_source_surface has just made, so they
  // must be set after it. PAD repeats the edge pixels; without it the filter would mix in
  // transparency from outside the image and fade the borders.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  CGImageRef scaled = ImageOfSurface(target);
  cairo_surface_destroy(target);
  cairo_surface_destroy(source);
  return scaled;
}

// The bitsPerPixel test rejects padded pixels, such as three samples kept in 32 bits, which
// PixelBytes would step through wrongly. Passing also means at most four samples a pixel.
bool HasMeshedBytes(id bitmap) {
  const Layout layout = LayoutOf(bitmap);
  constexpr uint64_t FloatingPointSamples = 4;
  return layout.bitsPerSample == 8 && (layout.Colours() == 1 || layout.Colours() == 3) &&
         !Send<bool>(bitmap, "isPlanar") && Send<int64_t>(bitmap, "bitsPerPixel") == 8 * layout.samples &&
         !(Send<uint64_t>(bitmap, "bitmapFormat") & FloatingPointSamples) && Send<void*>(bitmap, "bitmapData") &&
         PixelSizeInMemory(bitmap);
}

// The stride is in bytes and may exceed width * 4, as a cairo surface's can; the bitmap's own row
// length is followed separately.
void CopyBitmapToARGB32(id bitmap, uint8_t* pixels, size_t stride) {
  const Layout layout = LayoutOf(bitmap);
  const auto width = Send<int64_t>(bitmap, "pixelsWide"), height = Send<int64_t>(bitmap, "pixelsHigh");
  const auto bytesPerRow = Send<int64_t>(bitmap, "bytesPerRow");
  const auto* data = static_cast<const uint8_t*>(Send<void*>(bitmap, "bitmapData"));
  uint64_t samples[5] = {};
  for (int64_t y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(pixels + size_t(y) * stride);
    for (int64_t x = 0; x < width; ++x) {
      const uint8_t* bytes = PixelBytes(data, bytesPerRow, layout, x, y);
      // Widens each byte to the 64-bit samples that ARGBOfSamples takes.
      std::copy(bytes, bytes + layout.samples, samples);
      row[x] = ARGBOfSamples(layout, samples);
    }
  }
}

// Compares with the pixels last written back, not with the bitmap, and encodes only those that
// differ. Untouched pixels thus keep their exact samples, where a round trip through premultiplied
// form could turn 200 into 199. The written array is packed at width pixels a row, whatever the
// stride.
void CopyChangedARGB32ToBitmap(const uint8_t* pixels, size_t stride, uint32_t* written, id bitmap) {
  const Layout layout = LayoutOf(bitmap);
  const auto width = Send<int64_t>(bitmap, "pixelsWide"), height = Send<int64_t>(bitmap, "pixelsHigh");
  const auto bytesPerRow = Send<int64_t>(bitmap, "bytesPerRow");
  auto* data = static_cast<uint8_t*>(Send<void*>(bitmap, "bitmapData"));
  for (int64_t y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(pixels + size_t(y) * stride);
    uint32_t* before = written + y * width;
    for (int64_t x = 0; x < width; ++x) {
      if (row[x] == before[x]) continue;
      // Recorded so that the next call skips this pixel unless it changes again.
      before[x] = row[x];
      SamplesOfARGB(layout, row[x], PixelBytes(data, bytesPerRow, layout, x, y));
    }
  }
}

// On the samples themselves: straight ones are mapped as they are, so a
// faint pixel keeps its colour's precision.
void MapGreyLevels(id bitmap, double midPoint, const RGB& mid, const RGB& black, const RGB& white) {
  if (!HasMeshedBytes(bitmap)) return;
  const Layout layout = LayoutOf(bitmap);
  const auto width = Send<int64_t>(bitmap, "pixelsWide"), height = Send<int64_t>(bitmap, "pixelsHigh");
  const auto bytesPerRow = Send<int64_t>(bitmap, "bytesPerRow");
  auto* data = static_cast<uint8_t*>(Send<void*>(bitmap, "bitmapData"));
  for (int64_t y = 0; y < height; ++y) {
    for (int64_t x = 0; x < width; ++x) {
      uint8_t* pixel = PixelBytes(data, bytesPerRow, layout, x, y);
      uint8_t* colour = pixel + layout.FirstColour();
      const uint8_t alpha = layout.hasAlpha ? pixel[layout.AlphaIndex()] : 255;
      // The mapping works on straight colours, so premultiplied samples are divided by alpha here
      // and multiplied again in stored. Alpha itself is never changed, and a premultiplied pixel
      // with alpha 0 stays 0.
      const auto straight = [&](uint8_t sample) { return layout.premultiplied ? Unpremultiplied(sample, alpha) : sample; };
      const auto stored = [&](double component) {
        return layout.premultiplied ? Premultiplied(Byte(component), alpha) : Byte(component);
      };
      // A single grey is tripled so that both cases share one divisor: 30, 60 and 90 sum to 180,
      // and 180 / 765 is a grey of about 0.235.
      const int sum = layout.Colours() == 1 ? 3 * straight(colour[0])
                                            : straight(colour[0]) + straight(colour[1]) + straight(colour[2]);
      const RGB mapped = ColourOfGrey(sum / (3.0 * 255), midPoint, mid, black, white);
      if (layout.Colours() == 1) {
        // A grey bitmap can't hold a tint, so it keeps the plain average of the mapped colour.
        colour[0] = stored((mapped.red + mapped.green + mapped.blue) / 3);
      } else {
        colour[0] = stored(mapped.red), colour[1] = stored(mapped.green), colour[2] = stored(mapped.blue);
      }
    }
  }
}

} // namespace Cocoa::Shims
