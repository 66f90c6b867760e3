// Geometry, colours and colour spaces, paths, providers, images and bitmap
// contexts: what the wrappers answer, and the counts they hold.
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "corefoundation/CFURL.h"
#include "corefoundation/tests/ScopedTemporaryFolder.h"

#include "coregraphics/CGColor.h"
#include "coregraphics/CGContextGraphicsPort.h"
#include "coregraphics/CGFunction.h"
#include "coregraphics/CGPattern.h"
#include "coregraphics/CGShading.h"
#include "coregraphics/tests/CoreGraphicsTesting.h"

namespace CoreGraphics {
namespace {

using namespace Testing;

// Checks the wrappers against small values worked out by hand, and judges drawing by the pixels
// read back. Much of it turns on which of three answers a member gives to bad input: a null
// reference, a wrapper that holds nothing, or an exception. Ownership is tested by putting several
// wrappers on one native object, dropping some of them and checking that the rest still work or
// that the count has moved by the right amount.
class CGObjectTest : public Cocoa::PooledTest {};

TEST_F(CGObjectTest, Geometry) {
  EXPECT_EQ((CGRect{{1, 2}, {-3, -4}}), CGRectMake(1, 2, -3, -4));
  auto rects = CArray(std::vector<CGRect>{CGRectMake(1, 2, 3, 4), CGRectMake(5, 6, 7, 8)});
  // Two rectangles of four 8-byte doubles make 2 x 4 x 8 = 64 bytes.
  ASSERT_EQ(64, rects->Size());
  // The doubles lie packed as x, y, width, height, so the second rectangle starts at byte 32 with
  // the value 5.
  for (int i = 0; i < 8; i++) EXPECT_EQ(i + 1, rects->Value<double>(8 * i));
  EXPECT_EQ(0, CArray(std::vector<CGPoint>{})->Size());
  // An empty list of numbers gives null, unlike the empty list of points above, which gives a
  // block of size 0.
  EXPECT_EQ(nullptr, CFloatArray({}));
  EXPECT_EQ(2.5, CFloatArray({1.5, 2.5})->Value<double>(8));
  // The Carbon bundle's exported constants.
  const CGRect null = CGRectNull();
  EXPECT_TRUE(std::isinf(null.origin.x) && std::isinf(null.origin.y));
  EXPECT_EQ(CGSizeMake(0, 0), null.size);
  EXPECT_EQ((CGAffineTransform{1, 0, 0, 1, 0, 0}), CGAffineTransformIdentity());
}

TEST_F(CGObjectTest, AReferenceOfAnotherKindIsRefused) {
  auto context = RGBContext(1, 1);
  // The reference is a live native object, but a context and not an image, so the constructor has
  // to check the kind before it wraps it.
  EXPECT_THROW(CGImage(CoreFoundation::CFTypeRef{context->Reference()}, false), fw::TypeMismatchException);
}

TEST_F(CGObjectTest, ColourSpaces) {
  EXPECT_EQ(1, CGColorSpace::GenericGray()->ComponentCount());
  EXPECT_EQ(3, CGColorSpace::GenericRGB()->ComponentCount());
  // Two calls give two native objects, so equal references cannot be used to tell whether two
  // spaces are the same.
  EXPECT_NE(CGColorSpace::GenericRGB()->Reference(), CGColorSpace::GenericRGB()->Reference());
  EXPECT_EQ(3, CGColorSpace::DeviceRGB()->ComponentCount());
  EXPECT_EQ(nullptr, CGColorSpace::CreateWithName("kLorewrightNoSuchSpace"));
}

TEST_F(CGObjectTest, ColoursFromComponents) {
  auto space = CGColorSpace::GenericRGB();
  auto color = fw::New<CGColor>(space, std::vector<double>{1, 0, 0, 0.5});
  // The colour counts its alpha, giving 4, while its space counts only the 3 colour components.
  EXPECT_EQ(4, color->ComponentCount());
  EXPECT_EQ(0.5, color->Alpha());
  EXPECT_EQ((std::vector<double>{1, 0, 0, 0.5}), color->Components());
  EXPECT_EQ(3, color->ColorSpace()->ComponentCount());

  // Only the last component changes, from 0.5 to 0.25; the red, green and blue values are carried
  // over.
  auto faded = fw::New<CGColor>(color, 0.25);
  EXPECT_EQ((std::vector<double>{1, 0, 0, 0.25}), faded->Components());
  EXPECT_TRUE(fw::New<CGColor>(color)->Equals(color));
  // Equality goes by value: this colour is built separately from the same space and components.
  EXPECT_TRUE(fw::New<CGColor>(space, std::vector<double>{1, 0, 0, 0.5})->Equals(color));
  EXPECT_FALSE(faded->Equals(color));
  EXPECT_FALSE(color->Equals(fw::Ref<CGColor>()));

  // Not a pattern colour: a pattern wrapper that holds nothing.
  auto pattern = color->Pattern();
  ASSERT_NE(nullptr, pattern);
  EXPECT_FALSE(IsValid(pattern));

  // The layer reads the space's components and alpha: fewer are refused.
  EXPECT_FALSE(IsValid(fw::New<CGColor>(space, std::vector<double>{1, 0, 0})));
  // A nil space throws, whereas too few components for a real space only make a wrapper that holds
  // nothing.
  EXPECT_THROW(CGColor(fw::Ref<CGColorSpace>(), {1, 0, 0, 1}), fw::NilObjectException);
  auto empty = Empty<CGColor>();
  EXPECT_TRUE(empty->Components().empty());
  EXPECT_EQ(0, empty->Alpha());
  // Copying a colour that holds nothing does not throw; the copy holds nothing either.
  EXPECT_FALSE(IsValid(fw::New<CGColor>(empty)));
}

TEST_F(CGObjectTest, Paths) {
  auto rectangle = RectanglesPath({CGRectMake(10, 20, 30, 40)});
  CGRect rect;
  EXPECT_TRUE(rectangle->IsRect(rect));
  EXPECT_EQ(CGRectMake(10, 20, 30, 40), rect);
  EXPECT_EQ(CGRectMake(10, 20, 30, 40), rectangle->BoundingBox());
  EXPECT_FALSE(rectangle->IsEmpty());
  EXPECT_FALSE(RectanglesPath({CGRectMake(0, 0, 1, 1), CGRectMake(2, 2, 1, 1)})->IsRect(rect));

  auto nested = RectanglesPath({CGRectMake(0, 0, 10, 10), CGRectMake(2, 2, 4, 4)});
  // The last argument picks the even-odd rule. The point (3,3) lies in both rectangles, so it is
  // wound twice: inside by the winding rule, since 2 is not 0, and outside by even-odd, since 2 is
  // even.
  EXPECT_TRUE(nested->ContainsPoint({3, 3}, false));
  EXPECT_FALSE(nested->ContainsPoint({3, 3}, true));
  EXPECT_TRUE(nested->ContainsPoint({3, 3}, {1, 0, 0, 1, 100, 0}, false) == false);
  // The transform moves the path, not the point: the outer rectangle now spans x from 100 to 110,
  // which takes in 103. Moving the point instead would put it at 203, outside.
  EXPECT_TRUE(nested->ContainsPoint({103, 3}, {1, 0, 0, 1, 100, 0}, false));

  auto copy = fw::New<CGPath>(rectangle);
  // The copy is a native path of its own, so the equality on the next line must come from
  // comparing the contents.
  EXPECT_NE(copy->Reference(), rectangle->Reference());
  EXPECT_TRUE(copy->Equals(rectangle));
  EXPECT_FALSE(copy->Equals(nested));
  auto empty = fw::New<CGPath>(fw::Ref<CGPath>());
  EXPECT_FALSE(IsValid(empty));
  // A path that holds nothing equals another such path and a null reference, but not a real path,
  // whichever side is asked.
  EXPECT_TRUE(empty->Equals(Empty<CGPath>()));
  EXPECT_TRUE(empty->Equals(fw::Ref<CGPath>()));
  EXPECT_FALSE(empty->Equals(rectangle));
  EXPECT_FALSE(rectangle->Equals(empty));
}

TEST_F(CGObjectTest, DataProvidersCopyTheirBytes) {
  auto provider = ProviderOf(std::string("\x01\x02\x03", 3));
  EXPECT_EQ(std::string("\x01\x02\x03", 3), provider->CopyData()->Data()->StringValue(0, 3));
  auto none = Empty<CGDataProvider>()->CopyData();
  // CopyData answers a wrapper even when there are no bytes to copy, so a caller has to test
  // IsValid and not just compare with null.
  ASSERT_NE(nullptr, none);
  EXPECT_FALSE(IsValid(none));
  EXPECT_FALSE(IsValid(fw::New<CGDataProvider>(fw::Ref<CoreFoundation::CFData>())));
}

// Only a file URL is read, and only a regular file: a fifo without a writer
// would block the read for good.
TEST_F(CGObjectTest, DataProvidersFromURLsReadRegularFilesOnly) {
  CoreFoundation::testing::ScopedTemporaryFolder folder;
  folder.WriteFile("notes.txt", "abc");
  ASSERT_EQ(0, mkfifo(folder.Path("fifo").c_str(), 0600));
  const auto provider = [](const std::string& text) {
    return fw::New<CGDataProvider>(fw::New<CoreFoundation::CFURL>(text));
  };
  auto file = provider("file://" + folder.Path("notes.txt"));
  ASSERT_TRUE(IsValid(file));
  EXPECT_EQ("abc", file->CopyData()->Data()->StringValue(0, 3));
  // The http, https and ftp URLs name the path of a file that does exist, so their refusal must
  // come from the scheme. The other three are file URLs to a fifo, a folder and a missing file.
  for (const std::string& text :
       {"http://localhost" + folder.Path("notes.txt"), "https://localhost" + folder.Path("notes.txt"),
        "ftp://localhost" + folder.Path("notes.txt"), "file://" + folder.Path("fifo"), "file://" + folder.Path(),
        "file://" + folder.Path("absent")})
    EXPECT_FALSE(IsValid(provider(text))) << text;
}

TEST_F(CGObjectTest, BitmapContexts) {
  struct Case {
    fw::Ref<CGColorSpace> space;
    int64_t bitmapInfo, components, bytesPerRow;
  };
  // Both contexts are given 32 bits per pixel, yet the grey one uses one byte a pixel, 10 x 1 = 10
  // a row, against 10 x 4 = 40 for the colour one. A null space gives three components, so it
  // stands for RGB.
  for (const Case& c : {Case{CGColorSpace::GenericGray(), 0, 1, 10}, Case{nullptr, kHostARGB, 3, 40}}) {
    CGBitmapContext context(10, 4, c.space, 32, 8, c.bitmapInfo);
    ASSERT_TRUE(context) << c.components;
    EXPECT_EQ(8, context.BitsPerComponent());
    EXPECT_EQ(10, context.Width());
    EXPECT_EQ(4, context.Height());
    EXPECT_EQ(c.bytesPerRow, context.BytesPerRow());
    EXPECT_EQ(c.bitmapInfo, context.BitmapInfo());
    EXPECT_EQ(c.components, context.ColorSpace()->ComponentCount());
    auto image = context.CopyImage();
    EXPECT_EQ(10, image->Width());
    EXPECT_EQ(4, image->Height());
  }
  // A layout the layer does not draw: a wrapper that holds nothing.
  CGBitmapContext unsupported(10, 4, CGColorSpace::GenericRGB(), 48, 16, kHostARGB);
  EXPECT_FALSE(unsupported);
  EXPECT_EQ(0, unsupported.Width());
  EXPECT_EQ(nullptr, unsupported.ColorSpace());
  EXPECT_EQ(nullptr, unsupported.CopyImage());
  // Sizes that are not positive, beyond the layer or overflowing a row.
  const int64_t refused[][3] = {{-1, 4, 8},           {4, -1, 8}, {0, 4, 8},           {32768, 8192, 8},
                                {INT64_MAX / 4, 1, 8}, {4, 4, -8}, {4, 4, INT64_MAX / 2}};
  // 32768 x 8192 has two positive sides but comes to 2^28 pixels, or 2^30 bytes at four a pixel. A
  // width of INT64_MAX / 4, close to 2^61, no longer fits 64 bits once multiplied by 32 bits a
  // pixel.
  for (const auto& [width, height, bitsPerComponent] : refused) {
    CGBitmapContext context(width, height, nullptr, 32, bitsPerComponent, kHostARGB);
    EXPECT_FALSE(context) << width << " x " << height << " x " << bitsPerComponent;
  }
}

TEST_F(CGObjectTest, ABitmapContextsPixelsLiveAsLongAsItsNativeContext) {
  auto first = RGBContext(2, 2);
  auto other = fw::New<CGContext>(CoreFoundation::CFTypeRef{first->Reference()}, false);
  // The wrapper that made the context goes away before anything is drawn. The pixels must
  // therefore belong to the native context, which the second wrapper keeps alive with its own
  // count.
  first.reset();
  other->SetFillColor(fw::Color::RGB(255, 0, 0), 1);
  other->FillRect(CGRectMake(0, 0, 2, 2));
  CGBitmapContext again(CoreFoundation::CFTypeRef{other->Reference()}, false);
  EXPECT_EQ(fw::Color::RGB(255, 0, 0), Pixels(again)->Pixel(1, 1));
}

TEST_F(CGObjectTest, BorrowedAnswersHoldACountOfTheirOwn) {
  auto context = RGBContext(2, 2);
  // The temporary wrapper is alive while the count is read, so this number already includes one
  // wrapper. With a base count of 1 it reads 2; two wrappers then give 3, which is before + 1, and
  // dropping one gives 2 again.
  const int64_t before = context->ColorSpace()->RefCount();
  auto first = context->ColorSpace(), second = context->ColorSpace();
  EXPECT_NE(first, second);
  EXPECT_EQ(before + 1, second->RefCount());
  first.reset();
  EXPECT_EQ(before, second->RefCount());

  // A graphics-port context retains the surface's context and gives back exactly that count.
  auto picture = fw::New<fw::Picture>(2, 2);
  auto graphics = picture->Graphics();
  const auto bare = Borrowed<CGContext>(graphics->Handle(fw::Graphics::CGContextHandle));
  const int64_t count = bare->RefCount();
  {
    // The inner braces destroy the port before the count is read again. The borrowed wrapper lives
    // through all of it, so its own count is in both readings and cancels out.
    CGContextGraphicsPort port(graphics);
    EXPECT_EQ(count + 1, port.RefCount());
  }
  EXPECT_EQ(count, bare->RefCount());
  EXPECT_THROW(CGContextGraphicsPort(fw::Ref<fw::Graphics>()), fw::NilObjectException);
}

TEST_F(CGObjectTest, ImageCopies) {
  auto image = SolidImage(3, 2, fw::Color::RGB(0, 0, 255));
  EXPECT_EQ(3, fw::New<CGImage>(image)->Width());
  // The null arguments are typed because the overloads differ only by that type; a bare nullptr
  // would not pick one. A null space, mask or pair of colours still gives a usable copy.
  EXPECT_EQ(3, fw::New<CGImage>(image, fw::Ref<CGColorSpace>())->Width());
  EXPECT_EQ(3, fw::New<CGImage>(image, fw::Ref<CGImage>())->Width());
  EXPECT_EQ(3, fw::New<CGImage>(image, fw::Ref<CGColor>(), fw::Ref<CGColor>())->Width());
  EXPECT_FALSE(IsValid(fw::New<CGImage>(fw::Ref<CGImage>())));
  EXPECT_FALSE(IsValid(fw::New<CGImage>(Empty<CGImage>(), CGColorSpace::GenericRGB())));

  // Masking colours of different lengths, or fewer than the image's space has, make nothing.
  auto rgb = fw::New<CGColor>(CGColorSpace::GenericRGB(), std::vector<double>{0, 0, 0, 1});
  auto grey = fw::New<CGColor>(CGColorSpace::GenericGray(), std::vector<double>{1, 1});
  // The lengths here are 4 and 2, so the pair does not match. The next pair matches at 2 and 2,
  // but that is too short for an RGB image.
  EXPECT_FALSE(IsValid(fw::New<CGImage>(image, rgb, grey)));
  EXPECT_FALSE(IsValid(fw::New<CGImage>(image, grey, grey)));

  EXPECT_EQ(3, image->TransformSelected()->Width());
  EXPECT_EQ(nullptr, Empty<CGImage>()->TransformNone()); // the layer's failure
  EXPECT_EQ(0, Empty<CGImage>()->GetAlphaInfo());
  EXPECT_EQ(nullptr, CGImage::NewCGImage(nullptr));
}

TEST_F(CGObjectTest, ShadingsKeepTheirFunction) {
  auto function = fw::New<CGFunction>(nullptr, std::vector<double>{0, 1}, std::vector<double>{0, 1, 0, 1, 0, 1, 0, 1},
                                      CGFunctionCallbacks{});
  // A weak pointer adds no owner, so once the local reference is reset only the shading can be
  // keeping the function alive.
  std::weak_ptr<CGFunction> watch = function;
  auto shading = fw::New<CGShading>(CGColorSpace::DeviceRGB(), CGPointMake(0, 0), 1, CGPointMake(0, 0), 4, function,
                                    false, false);
  function.reset();
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(watch.lock(), shading->ShadingFunction());

  auto none = fw::New<CGShading>(CGColorSpace::DeviceRGB(), CGPointMake(0, 0), CGPointMake(1, 0), Empty<CGFunction>(),
                                 false, false);
  EXPECT_FALSE(IsValid(none));
  EXPECT_EQ(nullptr, none->ShadingFunction());
  // The empty range list is what throws: the function built above has empty callbacks too, and is
  // accepted.
  EXPECT_THROW(CGFunction(nullptr, {0, 1}, {}, {}), fw::NilObjectException);
}

// Draws one cell as a blue 1 x 1 square. The layer calls it with the plain native context, so it
// uses the C functions and no wrapper.
extern "C" void DrawCell(void*, void* context) {
  CGContextSetRGBFillColor(static_cast<CGContextRef>(context), 0, 0, 1, 1);
  CGContextFillRect(static_cast<CGContextRef>(context), ::CGRect{{0, 0}, {1, 1}});
}

TEST_F(CGObjectTest, PatternsTileTheirCell) {
  // The cell is 1 x 1 but the steps are 2 x 2, so each painted pixel is followed by a clear one in
  // both directions.
  auto pattern = fw::New<CGPattern>(nullptr, CGRectMake(0, 0, 1, 1), CGAffineTransform{1, 0, 0, 1, 0, 0}, 2, 2,
                                    CGPatternTiling::ConstantSpacing, true, CGPatternCallbacks{0, &DrawCell, nullptr});
  ASSERT_TRUE(IsValid(pattern));
  auto context = RGBContext(4, 4);
  // The pattern brings its own colours, so the single component is just the alpha.
  context->SetFillPattern(pattern, {1});
  context->FillRect(CGRectMake(0, 0, 4, 4));
  auto pixels = Pixels(*context);
  // Picture rows run downwards while the context's origin is at the bottom left, so the first cell
  // lands in row 3 of the 4. Its right neighbour falls in the gap and stays clear, which an alpha
  // of 255 means here.
  EXPECT_EQ(fw::Color::RGB(0, 0, 255), pixels->Pixel(0, 3));
  EXPECT_EQ(fw::Color::RGB(0, 0, 0, 255), pixels->Pixel(1, 3));
  EXPECT_THROW(context->SetFillPattern(nullptr, {1}), fw::NilObjectException);
  context->SetStrokePattern(nullptr, {}); // no components: nothing at all
}

} // namespace
} // namespace CoreGraphics
