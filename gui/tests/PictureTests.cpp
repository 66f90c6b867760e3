/*
 * Checks a Picture's pixels through its three ways in and out: Pixel and SetPixel, the CGImage
 * copied from it, and its Graphics. Pixel coordinates count from the top-left, while the CGContext
 * counts y from the bottom. Color's Alpha counts transparency: 0 is opaque and 255 is clear, as a
 * fresh pixel is.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/Exceptions.h"
#include "gui/Picture.h"
#include "native/coregraphics/CoreGraphics.h"

namespace fw {
namespace {

TEST(PictureTest, PixelsReadBackAsWritten) {
  Picture picture(3, 2);
  EXPECT_EQ(Color::RGB(0, 0, 0, 255), picture.Pixel(2, 1));
  const Color colors[] = {Color::RGB(10, 20, 30), Color::RGB(255, 0, 0, 0), Color::RGB(0, 0, 0, 255)};
  for (const Color& color : colors) {
    picture.SetPixel(2, 1, color);
    EXPECT_EQ(color, picture.Pixel(2, 1));
  }
  picture.SetPixel(0, 0, Color::RGB(200, 100, 50, 128));
  const Color translucent = picture.Pixel(0, 0);
  // Colour channels may be off by 2 at partial alpha, while alpha itself must come back exactly.
  EXPECT_NEAR(200, translucent.Red, 2);
  EXPECT_NEAR(50, translucent.Blue, 2);
  EXPECT_EQ(128, translucent.Alpha);
  EXPECT_THROW(picture.Pixel(3, 0), OutOfBoundsException);
  EXPECT_THROW(picture.SetPixel(0, -1, Color{}), OutOfBoundsException);
  EXPECT_THROW(Picture(0, 4), InvalidArgumentException);
}

TEST(PictureTest, TheCGImageHoldsThePixelsTopRowFirst) {
  Picture picture(2, 2);
  picture.SetPixel(0, 0, Color::RGB(255, 0, 0));
  picture.SetPixel(1, 1, Color::RGB(0, 0, 255));
  auto image = static_cast<CGImageRef>(picture.CopyOSHandle(Picture::CGImageHandle));
  ASSERT_NE(nullptr, image);
  std::vector<uint32_t> pixels(4);
  LWCGImageCopyARGB32(image, pixels.data(), 8);
  // Two pixels to a row: (0, 0) is entry 0 and (1, 1) is entry 3. The untouched ones, alpha 255 as
  // a Color, are 0 here.
  EXPECT_EQ((std::vector<uint32_t>{0xFFFF0000, 0, 0, 0xFF0000FF}), pixels);
  CGImageRelease(image);
  EXPECT_EQ(nullptr, picture.CopyOSHandle(1));
}

TEST(PictureTest, DrawingThroughTheGraphicsIsYUp) {
  Picture picture(2, 2);
  auto context = static_cast<CGContextRef>(picture.Graphics()->Handle(Graphics::CGContextHandle));
  ASSERT_NE(nullptr, context);
  EXPECT_EQ(picture.Graphics(), picture.Graphics());
  CGContextSetRGBFillColor(context, 0, 1, 0, 1);
  CGContextFillRect(context, CGRect{{0, 0}, {1, 1}});
  CGContextFlush(context);
  // The unit square at the context's origin is the bottom-left pixel, row 1 of 2 counted from the
  // top.
  EXPECT_EQ(Color::RGB(0, 255, 0), picture.Pixel(0, 1));
  EXPECT_EQ(Color::RGB(0, 0, 0, 255), picture.Pixel(0, 0));
}

TEST(PictureTest, DrawPictureScalesTheSourceIntoTheRectangle) {
  auto source = New<Picture>(2, 1);
  source->SetPixel(0, 0, Color::RGB(255, 0, 0));
  source->SetPixel(1, 0, Color::RGB(0, 0, 255));
  Picture target(6, 4);
  // Scales 2 by 1 pixels to 4 by 2, so red covers columns 1 and 2, blue columns 3 and 4, both in
  // rows 1 and 2.
  target.Graphics()->DrawPicture(source, 1, 1, 4, 2, 0, 0, 2, 1);
  EXPECT_EQ(Color::RGB(255, 0, 0), target.Pixel(1, 1));
  EXPECT_EQ(Color::RGB(0, 0, 255), target.Pixel(4, 2));
  // Outside the rectangle nothing is drawn.
  EXPECT_EQ(255, target.Pixel(0, 0).Alpha);
  EXPECT_EQ(255, target.Pixel(5, 3).Alpha);
  EXPECT_EQ(255, target.Pixel(1, 3).Alpha);
  // No picture, or a rectangle of no width, draws nothing and raises nothing.
  target.Graphics()->DrawPicture(nullptr, 0, 0, 6, 4, 0, 0, 2, 1);
  target.Graphics()->DrawPicture(source, 0, 0, 0, 4, 0, 0, 2, 1);
  EXPECT_EQ(255, target.Pixel(0, 0).Alpha);
}

} // namespace
} // namespace fw
