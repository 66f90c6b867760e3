// Drawing through the context wrappers, read back as pixels (pictures count
// from the top-left; user space counts from the bottom-left).
#include <cmath>

#include "coregraphics/CGColor.h"
#include "coregraphics/CGFunction.h"
#include "coregraphics/CGShading.h"
#include "coregraphics/tests/CoreGraphicsTesting.h"

extern "C" {
// A gradient from blue at 0 to red at 1.
static void BlueToRed(void*, const double* in, double* out) {
  // The outputs are red, green, blue and alpha: an input of 0.25 gives (0.25, 0, 0.75, 1).
  out[0] = in[0], out[1] = 0, out[2] = 1 - in[0], out[3] = 1;
}
}

namespace CoreGraphics {
namespace {

using namespace Testing;

// The fourth argument counts transparency, so 255 is fully clear; this is what an unpainted pixel
// reads as.
const fw::Color kRed = fw::Color::RGB(255, 0, 0), kClear = fw::Color::RGB(0, 0, 0, 255);

// Gives each test a fresh, transparent 4 × 4 context that fills in red. The context is made with
// the fixture object, before SetUp runs.
class CGDrawingTest : public Cocoa::PooledTest {
protected:
  fw::Ref<CGBitmapContext> mContext = RGBContext(4, 4);

  void SetUp() override {
    PooledTest::SetUp();
    mContext->SetFillColor(kRed, 1);
  }
};

TEST_F(CGDrawingTest, FillRectAtTheOriginPaintsTheBottomLeftPixel) {
  mContext->FillRect(CGRectMake(0, 0, 1, 1));
  auto pixels = Pixels(*mContext);
  // User row 0 is the picture's last row: 4 - 1 - 0 = 3.
  EXPECT_EQ(kRed, pixels->Pixel(0, 3));
  EXPECT_EQ(kClear, pixels->Pixel(0, 0));
  EXPECT_EQ(kClear, pixels->Pixel(1, 3));
}

// The inner square lies within two rectangles drawn in the same direction. Its winding number is
// 2, which is not zero, so the winding rule fills it; 2 is even, so the even-odd rule leaves a
// hole. The point (0.5, 0.5) lies in the outer rectangle alone and is inside by both rules.
TEST_F(CGDrawingTest, NestedRectanglesFillByTheirRule) {
  struct Case {
    bool evenOdd;
    fw::Color inner;
  };
  for (const Case& c : {Case{false, kRed}, Case{true, kClear}}) {
    auto context = RGBContext(4, 4);
    context->SetFillColor(kRed, 1);
    context->AddRects({CGRectMake(0, 0, 4, 4), CGRectMake(1, 1, 2, 2)});
    EXPECT_FALSE(context->IsPathEmpty());
    EXPECT_TRUE(context->PathContainsPoint({0.5, 0.5}, CGPathDrawingMode::EOFill));
    EXPECT_EQ(!c.evenOdd, context->PathContainsPoint({2, 2}, c.evenOdd ? CGPathDrawingMode::EOFill : CGPathDrawingMode::Fill));
    if (c.evenOdd) context->EOFillPath();
    else context->FillPath();
    // Filling uses up the current path, so the queries on it have to come before.
    EXPECT_TRUE(context->IsPathEmpty());
    auto pixels = Pixels(*context);
    EXPECT_EQ(kRed, pixels->Pixel(0, 0)) << c.evenOdd;
    EXPECT_EQ(c.inner, pixels->Pixel(2, 2)) << c.evenOdd;
  }
}

TEST_F(CGDrawingTest, ClipKeepsPaintInsideThePath) {
  mContext->AddRect(CGRectMake(2, 0, 2, 4));
  // Read before Clip, which takes the current path as the clip and leaves none behind.
  EXPECT_EQ(CGRectMake(2, 0, 2, 4), mContext->PathBoundingBox());
  mContext->Clip();
  EXPECT_EQ(CGRectMake(2, 0, 2, 4), mContext->ClipBoundingBox());
  mContext->FillRect(CGRectMake(0, 0, 4, 4));
  auto pixels = Pixels(*mContext);
  EXPECT_EQ(kClear, pixels->Pixel(1, 1));
  EXPECT_EQ(kRed, pixels->Pixel(2, 1));
}

TEST_F(CGDrawingTest, StateAndTransformsTravelWithTheContext) {
  mContext->TranslateCTM(2, 1);
  EXPECT_EQ((CGAffineTransform{1, 0, 0, 1, 2, 1}), mContext->CTM());
  mContext->SaveGState();
  mContext->ScaleCTM(2, 2);
  mContext->RestoreGState();
  EXPECT_EQ((CGAffineTransform{1, 0, 0, 1, 2, 1}), mContext->CTM());
  mContext->SetInterpolationQuality(CGInterpolationQuality::High);
  EXPECT_EQ(CGInterpolationQuality::High, mContext->InterpolationQuality());
  mContext->FillRect(CGRectMake(0, 0, 1, 1)); // lands at user (2, 1)
  // The unit square at user (2, 1) is in column 2 and row 4 - 1 - 1 = 2.
  EXPECT_EQ(kRed, Pixels(*mContext)->Pixel(2, 2));
}

TEST_F(CGDrawingTest, AxialShadingRunsThroughTheCallback) {
  auto context = RGBContext(8, 1);
  // One input needs one pair of domain limits; the four outputs need four pairs of range limits.
  auto function = fw::New<CGFunction>(nullptr, std::vector<double>{0, 1}, std::vector<double>{0, 1, 0, 1, 0, 1, 0, 1},
                                      CGFunctionCallbacks{0, &BlueToRed, nullptr});
  auto shading = fw::New<CGShading>(CGColorSpace::DeviceRGB(), CGPointMake(0, 0), CGPointMake(8, 0), function, true, true);
  ASSERT_TRUE(IsValid(shading));
  context->DrawShading(shading);
  auto pixels = Pixels(*context);
  // Pixel centres lie at 0.5 and 7.5 on an axis of length 8, so the inputs are about 0.06 and
  // 0.94. That makes the strong component about 239 and the weak one about 16, well within the
  // limits of 200 and 40.
  const fw::Color left = pixels->Pixel(0, 0), right = pixels->Pixel(7, 0);
  EXPECT_GT(left.Blue, 200);
  EXPECT_LT(left.Red, 40);
  EXPECT_GT(right.Red, 200);
  EXPECT_LT(right.Blue, 40);
}

TEST_F(CGDrawingTest, AGreyMaskLetsThroughWhereItIsWhite) {
  auto grey = fw::New<CGBitmapContext>(2, 1, CGColorSpace::GenericGray(), 32, 8, 0);
  grey->SetFillColor(fw::Color::RGB(255, 255, 255), 1);
  grey->FillRect(CGRectMake(0, 0, 1, 1)); // white left, black right
  mContext->SetInterpolationQuality(CGInterpolationQuality::None); // each mask pixel covers 2 × 2 whole
  mContext->ClipToMask(CGRectMake(0, 0, 4, 2), grey->CopyImage());
  mContext->FillRect(CGRectMake(0, 0, 4, 4));
  auto pixels = Pixels(*mContext);
  // The white half covers columns 0 and 1 of rows 2 and 3, the black half columns 2 and 3; two
  // opposite corners of each are read.
  EXPECT_EQ(kRed, pixels->Pixel(0, 3));
  EXPECT_EQ(kRed, pixels->Pixel(1, 2));
  EXPECT_EQ(kClear, pixels->Pixel(2, 3));
  EXPECT_EQ(kClear, pixels->Pixel(3, 2));
  EXPECT_EQ(kClear, pixels->Pixel(0, 1)); // outside the mask's rectangle
}

TEST_F(CGDrawingTest, DeviceSpaceIsUserSpaceThroughTheCTM) {
  auto context = RGBContext(20, 20);
  context->SetFillColor(kRed, 1);
  context->TranslateCTM(2, 3);
  context->ScaleCTM(2, 3);
  const Cocoa::NSRect user{{1, 1}, {3, 2}};
  // The transforms combine to (2 + 2x, 3 + 3y): the corner (1, 1) lands at (4, 6) and the size 3 ×
  // 2 grows to 6 × 6.
  const Cocoa::NSRect device = context->ConvertToDeviceSpace(user);
  EXPECT_EQ((Cocoa::NSRect{{4, 6}, {6, 6}}), device);
  EXPECT_EQ(user, context->ConvertToUserSpace(device));
  context->FillRect(CGRectMake(1, 1, 3, 2)); // paints exactly the device rectangle
  auto pixels = Pixels(*context);
  // The device rectangle covers columns 4 to 9 and rows 6 to 11 from the bottom. The red pixels
  // are two opposite corners, the clear ones lie just outside.
  EXPECT_EQ(kRed, pixels->Pixel(4, 20 - 1 - 6));
  EXPECT_EQ(kRed, pixels->Pixel(9, 20 - 1 - 11));
  EXPECT_EQ(kClear, pixels->Pixel(3, 20 - 1 - 6));
  EXPECT_EQ(kClear, pixels->Pixel(10, 20 - 1 - 11));
  EXPECT_EQ(kClear, pixels->Pixel(4, 20 - 1 - 12));
  // After a quarter turn (x, y) lands at (2 − 2y, 3 + 3x): the bounds turn with it.
  context->RotateCTM(M_PI / 2);
  // The corners (0, 0) and (1, 1) land at (2, 3) and (0, 6), so the bounds start at (0, 3) and
  // measure 2 × 3. The comparison allows a tolerance because the cosine of M_PI / 2 is not exactly
  // zero in floating point.
  const Cocoa::NSRect turned = context->ConvertToDeviceSpace(Cocoa::NSRect{{0, 0}, {1, 1}});
  EXPECT_NEAR(0, turned.origin.x, 1e-9);
  EXPECT_NEAR(3, turned.origin.y, 1e-9);
  EXPECT_NEAR(2, turned.size.width, 1e-9);
  EXPECT_NEAR(3, turned.size.height, 1e-9);
}

TEST_F(CGDrawingTest, ATransparencyLayerFadesAndShadowsItsDrawingAsOne) {
  auto context = RGBContext(12, 4);
  context->SetFillColor(kRed, 1);
  // Alpha and shadow must be set before the layer begins: they then apply once to the finished
  // layer, while drawing inside it starts with full alpha and no shadow.
  context->SetAlpha(0.5);
  context->SetShadow(CGSizeMake(6, 0), 0, fw::New<CGColor>(CGColorSpace::DeviceRGB(), std::vector<double>{0, 0, 1, 1}));
  context->BeginTransparencyLayer();
  context->FillRect(CGRectMake(0, 0, 4, 4));
  context->FillRect(CGRectMake(2, 0, 2, 4)); // overlaps within the layer
  context->EndTransparencyLayer();
  auto pixels = Pixels(*context);
  // Column 0 is painted once and column 3 twice. Without the layer, column 3 would build up to
  // three quarters opaque and read about 64 instead of 128. The shadow lies 6 columns to the
  // right, in 6 to 9, so column 5 falls in the gap.
  for (int64_t x : {0, 3}) {
    const fw::Color shape = pixels->Pixel(x, 1), shadow = pixels->Pixel(x + 6, 1);
    EXPECT_NEAR(255, shape.Red, 2) << x;
    EXPECT_NEAR(128, shape.Alpha, 2) << x; // half transparent, however often painted
    EXPECT_NEAR(255, shadow.Blue, 2) << x;
    EXPECT_NEAR(128, shadow.Alpha, 2) << x;
  }
  EXPECT_EQ(kClear, pixels->Pixel(5, 1));
}

TEST_F(CGDrawingTest, ImagesComeOutOfMakePictureUpright) {
  auto picture = fw::New<fw::Picture>(2, 2);
  // Four different colours, indexed by row first, make a flip or a swap of the axes show: upside
  // down, blue would come out at the top left.
  const fw::Color corners[2][2] = {{kRed, fw::Color::RGB(0, 255, 0)}, {fw::Color::RGB(0, 0, 255), fw::Color::RGB(255, 255, 255)}};
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 2; x++) picture->SetPixel(x, y, corners[y][x]);
  auto drawn = ImageOf(picture)->MakePicture();
  ASSERT_EQ(2, drawn->Width());
  ASSERT_EQ(2, drawn->Height());
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 2; x++) EXPECT_EQ(corners[y][x], drawn->Pixel(x, y)) << x << "," << y;
}

TEST_F(CGDrawingTest, ImageMasksKeepTheImagesShape) {
  // Width and height differ so that exchanging them would be noticed.
  auto mask = SolidImage(10, 4, kRed)->CreateMask();
  ASSERT_TRUE(IsValid(mask));
  EXPECT_TRUE(mask->IsMask());
  EXPECT_EQ(10, mask->Width());
  EXPECT_EQ(4, mask->Height());
  EXPECT_EQ(nullptr, Empty<CGImage>()->CreateMask());
}

TEST_F(CGDrawingTest, PDFPagesDrawIntoTheContext) {
  auto context = RGBContext(200, 100);
  // No fill colour is set on this context, so the red can come only from the page.
  context->DrawPDFPage(PDFDocument()->Page(1)); // red all over
  EXPECT_EQ(kRed, Pixels(*context)->Pixel(100, 50));
}

} // namespace
} // namespace CoreGraphics
