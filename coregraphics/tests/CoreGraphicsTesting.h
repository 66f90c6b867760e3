#pragma once
// Objects the CoreGraphics wrapper tests draw with and query: real ones made
// through the wrappers and the C layer, and the same kinds holding nothing.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/testing/PooledTest.h"
#include "corefoundation/CFData.h"
#include "coregraphics/CGBitmapContext.h"
#include "coregraphics/CGColorSpace.h"
#include "coregraphics/CGDataProvider.h"
#include "coregraphics/CGImage.h"
#include "coregraphics/CGPDFDocument.h"
#include "coregraphics/CGPDFPage.h"
#include "coregraphics/CGPath.h"
#include "gui/Picture.h"
#include "native/coregraphics/CoreGraphics.h"
#include "native/coregraphics/tests/PDFFixture.h"

namespace CoreGraphics::Testing {

// Host-order premultiplied ARGB32, the layout the layer draws straight into.
inline constexpr int64_t kHostARGB = 2 /* premultiplied first */ | 2 << 12 /* 32-bit little-endian */;

// A width × height RGB bitmap context, transparent.
inline fw::Ref<CGBitmapContext> RGBContext(int64_t width, int64_t height) {
  return fw::New<CGBitmapContext>(width, height, CGColorSpace::DeviceRGB(), 32, 8, kHostARGB);
}

// The context's pixels as a picture, counted from the top-left.
inline fw::Ref<fw::Picture> Pixels(const CGBitmapContext& context) { return context.CopyImage()->MakePicture(); }

// An image of the picture's pixels.
inline fw::Ref<CGImage> ImageOf(const fw::Ref<fw::Picture>& picture) { return CGImage::NewCGImage(picture); }
inline fw::Ref<CGImage> SolidImage(int64_t width, int64_t height, fw::Color color) {
  auto picture = fw::New<fw::Picture>(width, height);
  for (int64_t y = 0; y < height; y++)
    for (int64_t x = 0; x < width; x++) picture->SetPixel(x, y, color);
  return ImageOf(picture);
}

inline fw::Ref<CGDataProvider> ProviderOf(const std::string& bytes) {
  return fw::New<CGDataProvider>(fw::New<CoreFoundation::CFData>(fw::New<fw::MemoryBlock>(bytes)));
}
// A path of the rectangles, built with the layer's path builder.
inline fw::Ref<CGPath> RectanglesPath(const std::vector<CGRect>& rects) {
  CGMutablePathRef path = CGPathCreateMutable();
  for (const CGRect& rect : rects) CGPathAddRect(path, nullptr, std::bit_cast<::CGRect>(rect));
  return Owned<CGPath>(path);
}

// The fixture PDF of three pages, the second turned.
inline fw::Ref<CGPDFDocument> PDFDocument(const char* userPassword = nullptr) {
  return CGPDFDocument::Create(ProviderOf(PDFFixture(userPassword)));
}

template <class W> fw::Ref<W> Empty() { return fw::New<W>(CoreFoundation::CFTypeRef{}, false); }

} // namespace CoreGraphics::Testing
