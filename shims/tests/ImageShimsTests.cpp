// Each image shim on its own, through raw sends to GNUstep's classes.
#include <gtest/gtest.h>

#include <cstdint>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"
#include "bridge/testing/PooledTest.h"
#include "native/coregraphics/CoreGraphics.h"

namespace Cocoa::Shims {
namespace {

// The pool's first message installs the shims.
class ImageShimsTest : public PooledTest {
protected:
  // 3 × 2, left to right red, green, blue on the top row, the bottom row transparent.
  static CGImageRef NewImage() {
    // Each pixel is one word with alpha in the top byte: 0xFFFF0000 is opaque red, 0 fully
    // transparent. The three colours and the two rows differ, so a swapped channel or a flipped
    // row changes the pixels.
    const uint32_t pixels[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0, 0, 0};
    // The last argument is the row length in bytes: 3 pixels of 4 bytes make 12. The caller owns
    // the returned image and releases it.
    return LWCGImageCreateWithARGB32(3, 2, pixels, 12);
  }
  static std::vector<uint32_t> PixelsOf(void* image) {
    auto cg = static_cast<CGImageRef>(image);
    std::vector<uint32_t> pixels(CGImageGetWidth(cg) * CGImageGetHeight(cg));
    LWCGImageCopyARGB32(cg, pixels.data(), CGImageGetWidth(cg) * 4);
    return pixels;
  }
};

TEST_F(ImageShimsTest, AnImageFromACGImageHoldsItsPixelsAtItsSize) {
  CGImageRef cg = NewImage();
  // A zero size stands for the image's own, so 3 × 2 pixels give a size of {3, 2}.
  id image = Send<id>(NSObject::Allocate("NSImage"), "initWithCGImage:size:", static_cast<void*>(cg), NSSize{});
  ASSERT_NE(nullptr, image);
  EXPECT_EQ((NSSize{3, 2}), Send<NSSize>(image, "size"));
  id representation = Send<id>(Send<id>(image, "representations"), "objectAtIndex:", uint64_t(0));
  EXPECT_EQ(3, Send<int64_t>(representation, "pixelsWide"));
  // A given size wins over the pixel dimensions: the same 3 × 2 pixels are shown at {6, 4}.
  id sized = Send<id>(NSObject::Allocate("NSImage"), "initWithCGImage:size:", static_cast<void*>(cg), NSSize{6, 4});
  EXPECT_EQ((NSSize{6, 4}), Send<NSSize>(sized, "size"));
  // Without a CGImage the initializer answers nil, which leaves nothing to release.
  EXPECT_EQ(nullptr, Send<id>(NSObject::Allocate("NSImage"), "initWithCGImage:size:", nullptr, NSSize{}));
  ReleaseQuietly(sized);
  ReleaseQuietly(image);
  CGImageRelease(cg);
}

TEST_F(ImageShimsTest, TheProposedRectScalesTheBestBitmap) {
  CGImageRef cg = NewImage();
  id image = Send<id>(NSObject::Allocate("NSImage"), "initWithCGImage:size:", static_cast<void*>(cg), NSSize{});
  NSRect whole{{0, 0}, {3, 2}};
  // The rectangle has the bitmap's own size, so the pixels must come back unaltered.
  void* same = Send<void*>(image, "CGImageForProposedRect:context:hints:", &whole, nullptr, nullptr);
  ASSERT_NE(nullptr, same);
  EXPECT_EQ(PixelsOf(cg), PixelsOf(same));
  NSRect doubled{{0, 0}, {6, 4}};
  void* larger = Send<void*>(image, "CGImageForProposedRect:context:hints:", &doubled, nullptr, nullptr);
  // Only the dimensions are checked for the scaled image, since the colours at 6 × 4 depend on how
  // the scaling blends neighbours.
  EXPECT_EQ(6u, CGImageGetWidth(static_cast<CGImageRef>(larger)));
  EXPECT_EQ(4u, CGImageGetHeight(static_cast<CGImageRef>(larger)));
  id representation = Send<id>(Send<id>(image, "representations"), "objectAtIndex:", uint64_t(0));
  // With no rectangle, the representation answers at its own pixel size.
  void* fromRepresentation = Send<void*>(representation, "CGImageForProposedRect:context:hints:", nullptr, nullptr, nullptr);
  EXPECT_EQ(PixelsOf(cg), PixelsOf(fromRepresentation));
  ReleaseQuietly(image);
  CGImageRelease(cg);
}

TEST_F(ImageShimsTest, KeptPropertiesBelongToTheImageAndGoWithIt) {
  id image = Send<id>(NSObject::Allocate("NSImage"), "initWithSize:", NSSize{2, 2});
  Send<void>(image, "setTemplate:", true);
  Send<void>(image, "setAccessibilityDescription:", std::string("Logo"));
  Send<void>(image, "setAlignmentRect:", NSRect{{1, 1}, {1, 1}});
  EXPECT_TRUE(Send<bool>(image, "isTemplate"));
  EXPECT_EQ("Logo", Send<std::string>(image, "accessibilityDescription"));
  EXPECT_EQ((NSRect{{1, 1}, {1, 1}}), Send<NSRect>(image, "alignmentRect"));
  // Setting nil clears the text. It is read back as an object, since nil has to be told from an
  // empty string.
  Send<void>(image, "setAccessibilityDescription:", nullptr);
  EXPECT_EQ(nullptr, Send<id>(image, "accessibilityDescription"));
  ReleaseQuietly(image);
  // A new image (often at the released one's address) starts from the defaults.
  id fresh = Send<id>(NSObject::Allocate("NSImage"), "initWithSize:", NSSize{2, 2});
  // Values that outlived their image would show here as a template flag still set and a rectangle
  // of {1, 1}, {1, 1}. The default rectangle covers the whole image, {0, 0}, {2, 2}.
  EXPECT_FALSE(Send<bool>(fresh, "isTemplate"));
  EXPECT_EQ((NSRect{{0, 0}, {2, 2}}), Send<NSRect>(fresh, "alignmentRect"));
  ReleaseQuietly(fresh);
}

TEST_F(ImageShimsTest, TypeIdentifierListsFollowEachClassesFileTypes) {
  id bitmapTypes = Send<id>(objc_getClass("NSBitmapImageRep"), "imageTypes");
  ASSERT_NE(nullptr, bitmapTypes);
  // containsObject: compares by equality, so a newly made string finds its match in the list.
  EXPECT_TRUE(Send<bool>(bitmapTypes, "containsObject:", std::string("public.png")));
  id unfiltered = Send<id>(objc_getClass("NSImage"), "imageUnfilteredTypes");
  EXPECT_TRUE(Send<bool>(unfiltered, "containsObject:", std::string("public.tiff")));
}

TEST_F(ImageShimsTest, BitmapsConvertBothWaysAndNameTheirColourSpace) {
  CGImageRef cg = NewImage();
  id bitmap = Send<id>(NSObject::Allocate("NSBitmapImageRep"), "initWithCGImage:", static_cast<void*>(cg));
  ASSERT_NE(nullptr, bitmap);
  EXPECT_EQ(2, Send<int64_t>(bitmap, "pixelsHigh"));
  EXPECT_EQ(PixelsOf(cg), PixelsOf(Send<void*>(bitmap, "CGImage")));
  id space = Send<id>(bitmap, "colorSpace");
  ASSERT_NE(nullptr, space);
  // Red, green and blue count as components; alpha does not, though each source pixel carries it.
  EXPECT_EQ(3, Send<int64_t>(space, "numberOfColorComponents"));
  ReleaseQuietly(bitmap);
  CGImageRelease(cg);
}

} // namespace
} // namespace Cocoa::Shims
