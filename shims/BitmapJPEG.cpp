#include "shims/BitmapJPEG.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <memory>
#include <vector>

#include "bridge/Messaging.h"
#include "shims/ImagePixels.h"

namespace Cocoa::Shims {

namespace {

// libjpeg ends the process on an error unless its handler jumps out.
struct JumpingErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void JumpOut(j_common_ptr info) { std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->jump, 1); }
void Quiet(j_common_ptr) {}

// Rows of `components` samples (one grey or three RGB) compressed into a
// buffer libjpeg allocates (the caller frees *out, also after a failure);
// false where libjpeg refuses. No object with a destructor lives here: the
// error handler jumps over the frame.
bool Compress(const uint8_t* samples, JDIMENSION width, JDIMENSION height, int components, int quality,
              unsigned char** out, unsigned long* size) {
  jpeg_compress_struct info{};
  JumpingErrors errors{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JumpOut;
  errors.manager.output_message = Quiet;
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, out, size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples + size_t(info.next_scanline) * width * size_t(components));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

} // namespace

id JPEGOfBitmap(id bitmap, double quality) {
  const std::unique_ptr<CGImage, decltype(&CGImageRelease)> image(NewImageOfBitmap(bitmap), &CGImageRelease);
  if (!image) return nullptr;
  const size_t width = CGImageGetWidth(image.get()), height = CGImageGetHeight(image.get());
  std::vector<uint32_t> argb(width * height);
  LWCGImageCopyARGB32(image.get(), argb.data(), width * 4);
  const int64_t colourSamples = Send<int64_t>(bitmap, "samplesPerPixel") - (Send<bool>(bitmap, "hasAlpha") ? 1 : 0);
  const int components = colourSamples == 1 ? 1 : 3;
  std::vector<uint8_t> samples;
  samples.reserve(argb.size() * size_t(components));
  for (const uint32_t pixel : argb) {
    samples.push_back(uint8_t(pixel >> 16));
    if (components == 3) {
      samples.push_back(uint8_t(pixel >> 8));
      samples.push_back(uint8_t(pixel));
    }
  }
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const bool written = width <= JPEG_MAX_DIMENSION && height <= JPEG_MAX_DIMENSION &&
                       Compress(samples.data(), JDIMENSION(width), JDIMENSION(height), components,
                                int(std::lround(quality * 100)), &out, &size);
  const std::unique_ptr<unsigned char, decltype(&std::free)> owned(out, &std::free);
  return written ? Send<id>(objc_getClass("NSData"), "dataWithBytes:length:", static_cast<const void*>(out),
                            uint64_t(size))
                 : nullptr;
}

} // namespace Cocoa::Shims
