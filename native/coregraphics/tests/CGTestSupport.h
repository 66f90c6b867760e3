#pragma once
// Helpers for the tests of our CoreGraphics layer: an owner for +1
// references and an RGB bitmap context whose pixels the test reads back.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "native/coregraphics/CoreGraphics.h"

struct CFReleaser {
  void operator()(const void* ref) const { CFRelease(ref); }
};
template <class T> using Owned = std::unique_ptr<std::remove_pointer_t<T>, CFReleaser>;

inline constexpr CGBitmapInfo kHostARGB = kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little;
inline constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                          kClear = 0;

// A width × height premultiplied ARGB32 bitmap context over a buffer of ours.
class Canvas {
public:
  Canvas(size_t width, size_t height) : mWidth(width), mHeight(height), mPixels(width * height) {
    Owned<CGColorSpaceRef> rgb(CGColorSpaceCreateDeviceRGB());
    mContext.reset(CGBitmapContextCreate(mPixels.data(), width, height, 8, width * 4, rgb.get(), kHostARGB));
  }
  CGContextRef get() const { return mContext.get(); }
  // The pixel at user (x, y): y counts up from the bottom row.
  uint32_t At(size_t x, size_t y) {
    CGContextFlush(get());
    return mPixels[(mHeight - 1 - y) * mWidth + x];
  }

private:
  size_t mWidth, mHeight;
  std::vector<uint32_t> mPixels;
  Owned<CGContextRef> mContext;
};

inline CFStringRef Str(const char* text) { return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8); }
