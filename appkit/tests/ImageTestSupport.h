#pragma once
// Fixtures of the image tests: the registered wrappers (and so the shims)
// and small pictures made in the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "appkit/AppKitWrappers.h"
#include "bridge/testing/PooledTest.h"
#include "gui/Picture.h"

namespace Cocoa {

class ImageTest : public PooledTest {
protected:
  void SetUp() override {
    RegisterAppKitWrappers();
    PooledTest::SetUp();
  }
};

// 2 × 2, every pixel different, one of them half transparent: shows
// orientation, channel order and the handling of alpha.
inline fw::Ref<fw::Picture> AsymmetricPicture() {
  auto picture = fw::New<fw::Picture>(2, 2);
  picture->SetPixel(0, 0, fw::Color::RGB(255, 0, 0));
  picture->SetPixel(1, 0, fw::Color::RGB(0, 255, 0));
  picture->SetPixel(0, 1, fw::Color::RGB(0, 0, 255));
  picture->SetPixel(1, 1, fw::Color::RGB(255, 255, 255, 128));
  return picture;
}

// Channels equal within the rounding that premultiplied alpha brings.
inline void ExpectSameColor(fw::Color expected, fw::Color actual) {
  EXPECT_NEAR(expected.Red, actual.Red, 2);
  EXPECT_NEAR(expected.Green, actual.Green, 2);
  EXPECT_NEAR(expected.Blue, actual.Blue, 2);
  EXPECT_NEAR(expected.Alpha, actual.Alpha, 2);
}

inline void ExpectSamePixels(const fw::Picture& expected, const fw::Picture& actual) {
  ASSERT_EQ(expected.Width(), actual.Width());
  ASSERT_EQ(expected.Height(), actual.Height());
  for (int64_t y = 0; y < expected.Height(); ++y)
    for (int64_t x = 0; x < expected.Width(); ++x) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
      ExpectSameColor(expected.Pixel(x, y), actual.Pixel(x, y));
    }
}

// Files of kinds the kit reads with representations other than bitmaps:
// an EPS of a 10-point square, and a PDF of one empty page that size.
inline constexpr const char* kSquareEPS =
    "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\nnewpath 0 0 moveto 10 10 lineto stroke\n%%EOF\n";
inline std::string OnePagePDF() {
  const char* objects[] = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>"};
  std::string pdf = "%PDF-1.4\n", table = "xref\n0 4\n0000000000 65535 f \n";
  for (int k = 0; k < 3; ++k) {
    const std::string offset = std::to_string(pdf.size());
    table += std::string(10 - offset.size(), '0') + offset + " 00000 n \n";
    pdf += std::to_string(k + 1) + " 0 obj\n" + objects[k] + "\nendobj\n";
  }
  const std::string start = std::to_string(pdf.size());
  return pdf + table + "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + start + "\n%%EOF\n";
}

} // namespace Cocoa
