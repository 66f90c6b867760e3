/*
 * Draws small pictures through CoreGraphics calls and compares the resulting pixels with exact
 * values or bounds. A test sets up graphics state, builds a path, image or pattern, paints, then
 * reads pixels back; state set earlier carries into later painting until it is changed or
 * restored, so the order of calls matters. Pixels are 32-bit premultiplied ARGB words, and
 * Canvas's At counts y from the bottom row. Where exact values would depend on the rasteriser,
 * helpers collect the alpha of a whole drawing so that two renderings can be compared. References
 * from Create and Copy calls sit in Owned, which drops them at scope end.
 */
#include "native/coregraphics/tests/CGTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The 2 × 1 rectangle covers (0, 0) and (1, 0). Painted upside down it would land in the top row
// and leave (0, 0) clear; with its axes swapped it would reach (0, 1). The two clear checks catch
// spill to the right and upwards.
TEST(CGDrawing, FillRectIsYUp) {
  Canvas canvas(4, 4);
  CGContextSetRGBFillColor(canvas.get(), 1, 0, 0, 1);
  CGContextFillRect(canvas.get(), {{0, 0}, {2, 1}});
  EXPECT_EQ(canvas.At(0, 0), kRed);
  EXPECT_EQ(canvas.At(1, 0), kRed);
  EXPECT_EQ(canvas.At(2, 0), kClear);
  EXPECT_EQ(canvas.At(0, 1), kClear);
}

// As the kit's CMYK colours convert: each ink and the black taken off white.
TEST(CGDrawing, CMYKColoursPaintTheirRGB) {
  Owned<CGColorSpaceRef> cmyk(CGColorSpaceCreateDeviceCMYK());
  ASSERT_EQ(CGColorSpaceGetNumberOfComponents(cmyk.get()), 4u);
  // Four inks come first, then alpha. In the third case each channel works out at 1 − 0.5 − 0.8 =
  // −0.3, which has to stop at 0 and give opaque black instead of wrapping to a bright value.
  const struct {
    CGFloat components[5];
    uint32_t painted;
  } cases[] = {{{0, 1, 1, 0, 1}, kRed}, {{1, 0, 1, 0, 1}, kGreen}, {{0.5, 0.5, 0.5, 0.8, 1}, 0xFF000000}};
  for (const auto& c : cases) {
    Canvas canvas(1, 1);
    // The temporary colour is released at the end of this statement, so the context must hold its
    // own reference for the fill that follows.
    CGContextSetFillColorWithColor(canvas.get(), Owned<CGColorRef>(CGColorCreate(cmyk.get(), c.components)).get());
    CGContextFillRect(canvas.get(), {{0, 0}, {1, 1}});
    EXPECT_EQ(canvas.At(0, 0), c.painted);
  }
}

// Both rectangles run the same way, so (4, 4) has winding number 2: nonzero, hence filled by the
// winding rule, but even, hence left clear by the other. (0, 7) lies in the outer rectangle alone
// and is blue under both rules.
TEST(CGDrawing, EvenOddLeavesTheInnerOfTwoNestedRectanglesWindingFillsIt) {
  struct Case {
    void (*fill)(CGContextRef);
    uint32_t centre;
  } cases[] = {{CGContextFillPath, kBlue}, {CGContextEOFillPath, kClear}};
  for (const Case& c : cases) {
    Canvas canvas(8, 8);
    CGContextSetRGBFillColor(canvas.get(), 0, 0, 1, 1);
    CGContextAddRect(canvas.get(), {{0, 0}, {8, 8}});
    CGContextAddRect(canvas.get(), {{2, 2}, {4, 4}});
    c.fill(canvas.get());
    EXPECT_EQ(canvas.At(4, 4), c.centre);
    EXPECT_EQ(canvas.At(0, 7), kBlue);
    EXPECT_TRUE(CGContextIsPathEmpty(canvas.get())); // painting consumes the path
  }
}

TEST(CGDrawing, ClipLimitsLaterPaintingUntilRestored) {
  Canvas canvas(4, 4);
  CGContextSetRGBFillColor(canvas.get(), 0, 1, 0, 1);
  // A clip can shrink but not grow again by clipping, so the state is saved first. Restoring also
  // brings back the fill colour, which was set before the save and therefore still is green for
  // the last fill.
  CGContextSaveGState(canvas.get());
  CGContextAddRect(canvas.get(), {{0, 0}, {2, 2}});
  CGContextClip(canvas.get());
  CGContextFillRect(canvas.get(), {{0, 0}, {4, 4}});
  EXPECT_EQ(canvas.At(1, 1), kGreen);
  EXPECT_EQ(canvas.At(2, 2), kClear);
  CGContextRestoreGState(canvas.get());
  CGContextFillRect(canvas.get(), {{0, 0}, {4, 4}});
  EXPECT_EQ(canvas.At(3, 3), kGreen);
}

// Maps the position along the axis to RGBA: 0 gives (0, 0, 1, 1), blue, and 1 gives (1, 0, 0, 1),
// red. The function must write all four outputs declared by its creator.
extern "C" void BlueToRed(void*, const CGFloat* in, CGFloat* out) {
  out[0] = in[0], out[1] = 0, out[2] = 1 - in[0], out[3] = 1;
}

TEST(CGDrawing, AxialShadingRunsFromTheFunctionsStartToItsEnd) {
  Canvas canvas(16, 2);
  // The domain holds one low and high pair for the single input, the range one pair for each of
  // the four outputs. The counts 1 and 4 passed to CGFunctionCreate have to match these arrays.
  CGFloat domain[] = {0, 1}, range[] = {0, 1, 0, 1, 0, 1, 0, 1};
  CGFunctionCallbacks callbacks = {0, BlueToRed, nullptr};
  Owned<CGFunctionRef> function(CGFunctionCreate(nullptr, 1, domain, 4, range, &callbacks));
  Owned<CGColorSpaceRef> rgb(CGColorSpaceCreateDeviceRGB());
  Owned<CGShadingRef> shading(CGShadingCreateAxial(rgb.get(), {0, 0}, {16, 0}, function.get(), true, true));
  CGContextDrawShading(canvas.get(), shading.get());
  // Pixel centres sit half a pixel in, so the ends are not quite pure. The leftmost is at 0.5 / 16
  // = 0.03, giving blue near 247 and red near 8; the rightmost mirrors that. The bounds of 230 and
  // 25 leave room for rounding.
  uint32_t left = canvas.At(0, 0), right = canvas.At(15, 0);
  EXPECT_GT(left & 0xFF, 230u);
  EXPECT_LT(left >> 16 & 0xFF, 25u);
  EXPECT_GT(right >> 16 & 0xFF, 230u);
  EXPECT_LT(right & 0xFF, 25u);
}

// Draws one pattern cell. It paints a single unit square and leaves the rest of the cell
// transparent, which is what makes the repeats visible.
extern "C" void RedCorner(void*, CGContextRef cell) {
  CGContextSetRGBFillColor(cell, 1, 0, 0, 1);
  CGContextFillRect(cell, {{0, 0}, {1, 1}});
}

TEST(CGDrawing, PatternsRepeatTheirCell) {
  CGPatternCallbacks callbacks = {0, RedCorner, nullptr};
  // The cell is 2 × 2 and the steps are also 2, so cells meet without gaps. Red then falls where x
  // and y are both even: (2, 2) is the corner of the fourth cell, while (3, 3) is in its empty
  // part.
  Owned<CGPatternRef> pattern(
      CGPatternCreate(nullptr, {{0, 0}, {2, 2}}, {1, 0, 0, 1, 0, 0}, 2, 2, kCGPatternTilingConstantSpacing, true, &callbacks));
  Canvas canvas(4, 4);
  // A coloured pattern brings its own colours, so the component array for the fill holds nothing
  // but an alpha.
  const CGFloat opaque = 1;
  CGContextSetFillPattern(canvas.get(), pattern.get(), &opaque);
  CGContextFillRect(canvas.get(), {{0, 0}, {4, 4}});
  struct Pixel {
    size_t x, y;
    uint32_t expected;
  } pixels[] = {{0, 0, kRed}, {2, 0, kRed}, {2, 2, kRed}, {1, 0, kClear}, {0, 1, kClear}, {3, 3, kClear}};
  for (const Pixel& p : pixels) EXPECT_EQ(canvas.At(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST(CGDrawing, AlphaLayersAndMasksFadeWhatIsPainted) {
  Canvas canvas(4, 1);
  CGContextSetRGBFillColor(canvas.get(), 0, 0, 1, 1);
  // Alpha must be set before the layer begins, because it is applied once to the finished group.
  // Applied to each fill instead, the overlap at (0, 0) would reach 1 − 0.5 × 0.5 = 0.75. Applied
  // once, both pixels get 0.5 × 255, rounded to 0x80, in alpha and in premultiplied blue.
  CGContextSetAlpha(canvas.get(), 0.5);
  CGContextBeginTransparencyLayer(canvas.get(), nullptr);
  CGContextFillRect(canvas.get(), {{0, 0}, {2, 1}});
  CGContextFillRect(canvas.get(), {{0, 0}, {1, 1}}); // overlaps inside the layer: still half in the end
  CGContextEndTransparencyLayer(canvas.get());
  EXPECT_EQ(canvas.At(0, 0), 0x80000080u);
  EXPECT_EQ(canvas.At(1, 0), 0x80000080u);
  // A grey mask lets through as much as it is white.
  const uint8_t grey[] = {255, 0};
  Owned<CFDataRef> bytes(CFDataCreate(nullptr, grey, 2));
  Owned<CGDataProviderRef> provider(CGDataProviderCreateWithCFData(bytes.get()));
  // One byte a pixel and no alpha, so a row of two pixels takes 2 bytes. The next fill whitens the
  // left pixel and the right one stays black.
  Owned<CGContextRef> maskContext(CGBitmapContextCreate(nullptr, 2, 1, 8, 2, Owned<CGColorSpaceRef>(CGColorSpaceCreateDeviceGray()).get(), 0));
  CGContextSetRGBFillColor(maskContext.get(), 1, 1, 1, 1);
  CGContextFillRect(maskContext.get(), {{0, 0}, {1, 1}});
  Owned<CGImageRef> mask(CGBitmapContextCreateImage(maskContext.get()));
  // The layer did not change the alpha of the surrounding state, so it is put back to 1 here;
  // otherwise the masked pixel would come out half blue.
  CGContextSetAlpha(canvas.get(), 1);
  // The mask's two pixels are stretched over x 2 to 4: the white one lands on x = 2 and lets the
  // fill through, the black one on x = 3 blocks it.
  CGContextClipToMask(canvas.get(), {{2, 0}, {2, 1}}, mask.get());
  CGContextFillRect(canvas.get(), {{0, 0}, {4, 1}});
  EXPECT_EQ(canvas.At(2, 0), kBlue);
  EXPECT_EQ(canvas.At(3, 0), kClear);
  EXPECT_EQ(canvas.At(0, 0), 0x80000080u); // outside the mask's rectangle nothing paints
}

// The caller's cairo_t arrives with a translation and a current point, both of which must survive
// the drawing done through the wrapping context.
TEST(CGDrawing, ABorrowedCairoContextIsLeftAsItWasFound) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  cairo_t* cr = cairo_create(surface);
  cairo_translate(cr, 1, 0);
  cairo_move_to(cr, 0, 0);
  // The matrix given here is the whole way from user space to the device: y becomes 4 − y, and the
  // cairo_t's own shift by 1 is not added. The first rectangle, moved by 2, therefore lands in
  // column 2 of row 3, not column 3. The second, one unit right and up, lands in column 3 of row
  // 2.
  Owned<CGContextRef> context(LWCGContextCreateWithCairo(cr, {1, 0, 0, -1, 0, 4}));
  CGContextSetRGBFillColor(context.get(), 0, 1, 0, 1);
  CGContextTranslateCTM(context.get(), 2, 0);
  CGContextFillRect(context.get(), {{0, 0}, {1, 1}});
  CGContextBeginTransparencyLayer(context.get(), nullptr); // a group under the cairo_t's own matrix
  CGContextSetRGBFillColor(context.get(), 0, 0, 1, 1);
  CGContextFillRect(context.get(), {{1, 1}, {1, 1}});
  CGContextEndTransparencyLayer(context.get());
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  EXPECT_EQ(m.x0, 1);
  EXPECT_TRUE(cairo_has_current_point(cr));
  EXPECT_EQ(CGContextGetCTM(context.get()).tx, 2); // the base stays out of the CTM
  // cairo may hold back drawing, so the surface is flushed before its memory is read directly.
  // Rows run from the top, and the index takes four pixels to a row.
  cairo_surface_flush(surface);
  auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
  EXPECT_EQ(pixels[3 * 4 + 2], kGreen); // device (2, bottom row)
  EXPECT_EQ(pixels[2 * 4 + 3], kBlue);
  EXPECT_EQ(pixels[2 * 4 + 2], kClear);
  // The context goes first, while the cairo_t it draws through still exists.
  context.reset();
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// A cairo_t that meets an invalid dash or matrix keeps its error status and ignores later drawing.
// One refused value passed straight on would silence the context for good, so the red fill at the
// end shows that neither reached it.
TEST(CGDrawing, ValuesCairoRefusesDoNotBreakTheContext) {
  Canvas canvas(2, 1);
  CGContextSetRGBFillColor(canvas.get(), 1, 0, 0, 1);
  const CGFloat zeros[] = {0, 0};
  CGContextSetLineDash(canvas.get(), 0, zeros, 2); // draws solid
  CGContextSaveGState(canvas.get());
  CGContextScaleCTM(canvas.get(), 0, 0); // draws nothing
  CGContextFillRect(canvas.get(), {{0, 0}, {1, 1}});
  CGContextRestoreGState(canvas.get());
  EXPECT_EQ(canvas.At(0, 0), kClear);
  CGContextFillRect(canvas.get(), {{0, 0}, {1, 1}});
  EXPECT_EQ(canvas.At(0, 0), kRed);
}

TEST(CGDrawing, AnAsymmetricImageIsDrawnUpright) {
  // Four different colours make a flip or a quarter turn visible. As y counts upwards, the first
  // row of the data must appear at y = 1.
  const uint32_t pixels[] = {kRed, kGreen, kBlue, kWhite}; // top row first
  Owned<CGImageRef> image(LWCGImageCreateWithARGB32(2, 2, pixels, 8));
  Canvas canvas(2, 2);
  CGContextDrawImage(canvas.get(), {{0, 0}, {2, 2}}, image.get());
  EXPECT_EQ(canvas.At(0, 1), kRed);
  EXPECT_EQ(canvas.At(1, 1), kGreen);
  EXPECT_EQ(canvas.At(0, 0), kBlue);
  EXPECT_EQ(canvas.At(1, 0), kWhite);
  uint32_t back[4];
  ASSERT_TRUE(LWCGImageCopyARGB32(image.get(), back, 8));
  EXPECT_EQ(0, memcmp(back, pixels, sizeof back));
  // A row needs 2 × 4 = 8 bytes, so a destination row of 7 is refused.
  EXPECT_FALSE(LWCGImageCopyARGB32(image.get(), back, 7));
}

TEST(CGDrawing, GreyContextGivesAByteAPixelImageThatMakesAMask) {
  Owned<CGColorSpaceRef> grey(CGColorSpaceCreateWithName(Owned<CFStringRef>(Str("kCGColorSpaceGenericGray")).get()));
  Owned<CGContextRef> context(CGBitmapContextCreate(nullptr, 10, 4, 8, 10, grey.get(), 0));
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(CGBitmapContextGetBitsPerPixel(context.get()), 8u);
  CGContextSetRGBFillColor(context.get(), 1, 1, 1, 1);
  CGContextFillRect(context.get(), {{0, 0}, {5, 4}}); // white on the left half
  Owned<CGImageRef> image(CGBitmapContextCreateImage(context.get()));
  EXPECT_EQ(CGImageGetBitsPerComponent(image.get()), 8u);
  EXPECT_EQ(CGImageGetBitsPerPixel(image.get()), 8u);
  EXPECT_EQ(CGImageGetBytesPerRow(image.get()), 10u);
  Owned<CFDataRef> bytes(CGDataProviderCopyData(CGImageGetDataProvider(image.get())));
  // Four rows of 10 bytes, with no padding. Bytes 4 and 5 stand on either side of the white half's
  // edge at x = 5; the rows are alike, so their order does not matter here.
  ASSERT_EQ(CFDataGetLength(bytes.get()), 40);
  EXPECT_EQ(CFDataGetBytePtr(bytes.get())[4], 255);
  EXPECT_EQ(CFDataGetBytePtr(bytes.get())[5], 0);

  // An image mask reads its samples the opposite way to a grey image used for clipping: 0 paints
  // the fill colour and 255 blocks it. The white left half thus leaves (1, 1) clear, while (8, 1)
  // turns red.
  Owned<CGImageRef> mask(CGImageMaskCreate(10, 4, 8, 8, 10, CGImageGetDataProvider(image.get()), nullptr, false));
  ASSERT_TRUE(CGImageIsMask(mask.get()));
  Canvas canvas(10, 4); // black paints, white masks out
  CGContextSetRGBFillColor(canvas.get(), 1, 0, 0, 1);
  CGContextDrawImage(canvas.get(), {{0, 0}, {10, 4}}, mask.get());
  EXPECT_EQ(canvas.At(1, 1), kClear);
  EXPECT_EQ(canvas.At(8, 1), kRed);
}

TEST(CGDrawing, OtherLayoutsAreConvertedIntoTheBufferOnFlush) {
  Owned<CGColorSpaceRef> rgb(CGColorSpaceCreateDeviceRGB());
  // The caller owns these bytes in R, G, B, A order, which differs from the ARGB words used
  // elsewhere, so they are checked after the flush that converts into them.
  uint8_t rgba[2 * 4] = {};
  Owned<CGContextRef> context(CGBitmapContextCreate(rgba, 2, 1, 8, 8, rgb.get(), kCGImageAlphaPremultipliedLast));
  ASSERT_NE(context, nullptr);
  CGContextSetRGBFillColor(context.get(), 1, 0, 0, 1);
  CGContextFillRect(context.get(), {{1, 0}, {1, 1}});
  CGContextFlush(context.get());
  const uint8_t expected[] = {0, 0, 0, 0, 255, 0, 0, 255};
  EXPECT_EQ(0, memcmp(rgba, expected, sizeof expected));
}

// Each case spoils one thing for a 4 × 4 bitmap, so a refusal can be put down to that. Colour rows
// need 16 bytes and grey rows 4, which makes 15 and 3 just too short. At the other end, cairo's
// stride is an int, so INT32_MAX + 1 does not fit, and four rows of SIZE_MAX / 2 bytes overflow
// size_t.
TEST(CGDrawing, UnsupportedLayoutsAndUnfitRowsGiveNoContext) {
  Owned<CGColorSpaceRef> rgb(CGColorSpaceCreateDeviceRGB()), grey(CGColorSpaceCreateDeviceGray());
  struct Case {
    const char* what;
    CGColorSpaceRef space;
    size_t bitsPerComponent, bytesPerRow;
    CGBitmapInfo info;
  } cases[] = {
      {"row shorter than 4 × width", rgb.get(), 8, 15, kHostARGB},
      {"grey row shorter than width", grey.get(), 8, 3, kCGImageAlphaNone},
      {"16 bits per component", rgb.get(), 16, 64, kHostARGB},
      {"RGB without alpha", rgb.get(), 8, 16, kCGImageAlphaNone},
      {"unpremultiplied alpha", rgb.get(), 8, 16, kCGImageAlphaFirst},
      {"grey with alpha", grey.get(), 8, 16, kCGImageAlphaPremultipliedLast},
      {"no space without alpha only", nullptr, 8, 16, kCGImageAlphaNone},
      {"row wider than cairo's stride", rgb.get(), 8, size_t(INT32_MAX) + 1, kHostARGB},
      {"rows overflowing the buffer size", rgb.get(), 8, SIZE_MAX / 2, kHostARGB},
  };
  for (const Case& c : cases) {
    CGContextRef context = CGBitmapContextCreate(nullptr, 4, 4, c.bitsPerComponent, c.bytesPerRow, c.space, c.info);
    EXPECT_EQ(context, nullptr) << c.what;
    CFRelease(context);
  }
}

// Alpha is the top byte of an ARGB word, so 0x55000000 gives 0x55.
uint8_t AlphaOf(uint32_t pixel) { return static_cast<uint8_t>(pixel >> 24); }

// Returns an opaque colour that the caller owns. The colour space is released on return and lives
// on through the colour's reference.
Owned<CGColorRef> RGBColor(CGFloat red, CGFloat green, CGFloat blue) {
  Owned<CGColorSpaceRef> rgb(CGColorSpaceCreateDeviceRGB());
  const CGFloat components[] = {red, green, blue, 1};
  return Owned<CGColorRef>(CGColorCreate(rgb.get(), components));
}

TEST(CGDrawing, AShadowLiesUnderTheShapeAtItsOffsetWhateverTheCTM) {
  Canvas canvas(40, 40);
  CGContextSetRGBFillColor(canvas.get(), 1, 0, 0, 1);
  // The shape covers (10, 20) to (20, 30), so its shadow covers (15, 15) to (25, 25). Were the
  // offset doubled by the CTM, the shadow would start at x = 20 and the pixel at (18, 17) would be
  // clear instead of blue.
  CGContextSetShadowWithColor(canvas.get(), {5, -5}, 0, RGBColor(0, 0, 1).get());
  CGContextScaleCTM(canvas.get(), 2, 2); // the offset stays in default user space
  CGContextFillRect(canvas.get(), {{5, 10}, {5, 5}}); // default user space (10, 20)–(20, 30)
  struct Pixel {
    size_t x, y;
    uint32_t expected;
  } pixels[] = {{12, 22, kRed}, {19, 29, kRed}, {18, 17, kBlue}, {22, 24, kBlue}, {12, 17, kClear}, {22, 27, kClear}};
  for (const Pixel& p : pixels) EXPECT_EQ(canvas.At(p.x, p.y), p.expected) << p.x << "," << p.y;
  // The one-colour form casts a third-black shadow; a null colour casts none.
  Canvas plain(20, 10);
  CGContextSetRGBFillColor(plain.get(), 1, 0, 0, 1);
  // A third of 255 is 85, or 0x55, with black as the colour. The shape spans x 0–5 and its shadow
  // 10–15; the later shape at 5–10 would cast onto 15–20, which is why (17, 5) is the place to
  // look.
  CGContextSetShadow(plain.get(), {10, 0}, 0);
  CGContextFillRect(plain.get(), {{0, 0}, {5, 10}});
  EXPECT_EQ(plain.At(12, 5), 0x55000000u);
  CGContextSetShadowWithColor(plain.get(), {10, 0}, 0, nullptr);
  CGContextFillRect(plain.get(), {{5, 0}, {5, 10}});
  EXPECT_EQ(plain.At(17, 5), kClear);
}

TEST(CGDrawing, ABlurredShadowHasSoftEdgesAndTheShapeStaysSharp) {
  Canvas canvas(60, 30);
  CGContextSetRGBFillColor(canvas.get(), 1, 0, 0, 1);
  CGContextSetShadowWithColor(canvas.get(), {20, 0}, 6, RGBColor(0, 0, 0).get());
  CGContextFillRect(canvas.get(), {{10, 5}, {10, 20}}); // its shadow at x 30–40
  EXPECT_EQ(canvas.At(10, 15), kRed);
  EXPECT_EQ(canvas.At(19, 15), kRed);
  // Row 15 is far from the shadow's top and bottom, so alpha changes here with x alone. The three
  // samples straddle the edge at x = 40 and must fall steadily from inside to outside, without
  // being solid inside or empty outside.
  const uint8_t inside = AlphaOf(canvas.At(38, 15)), edge = AlphaOf(canvas.At(40, 15)), outside = AlphaOf(canvas.At(42, 15));
  EXPECT_GT(inside, edge);
  EXPECT_GT(edge, outside);
  EXPECT_LT(inside, 255);
  EXPECT_GT(outside, 0);
  EXPECT_EQ(canvas.At(55, 15), kClear);
  EXPECT_GT(AlphaOf(canvas.At(35, 15)), 200);
}

// Alpha values of text drawn with smoothing on or off.
std::vector<uint8_t> TextCoverage(bool smooth) {
  Owned<CGFontRef> font(LWCGFontCreateWithFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0));
  Canvas canvas(40, 20);
  CGContextSetFont(canvas.get(), font.get());
  CGContextSetFontSize(canvas.get(), 16);
  CGContextSetShouldSmoothFonts(canvas.get(), smooth);
  CGContextSetTextPosition(canvas.get(), 2, 4);
  CGContextShowText(canvas.get(), "Ag", 2);
  std::vector<uint8_t> alphas;
  for (size_t y = 0; y < 20; y++)
    for (size_t x = 0; x < 40; x++) alphas.push_back(AlphaOf(canvas.At(x, y)));
  return alphas;
}

TEST(CGDrawing, UnsmoothedTextCoversWholePixelsOnly) {
  for (bool smooth : {true, false}) {
    std::vector<uint8_t> alphas = TextCoverage(smooth);
    auto count = [&](auto test) { return std::count_if(alphas.begin(), alphas.end(), test); };
    // Solid pixels are required in both modes; without that, a blank canvas would pass the check
    // that unsmoothed text has no partly covered pixels.
    EXPECT_GT(count([](uint8_t a) { return a == 255; }), 10) << smooth;
    EXPECT_EQ(smooth, count([](uint8_t a) { return a > 0 && a < 255; }) > 0) << smooth;
  }
}

// An empty dash list means a solid line.
struct StrokeStyle {
  CGLineJoin join;
  CGLineCap cap;
  std::vector<CGFloat> dash;
};

// Alpha values of a wide open polyline and a closed triangle, stroked or
// replaced by their stroked outline and filled.
std::vector<uint8_t> StrokeCoverage(const StrokeStyle& style, bool outline) {
  Canvas canvas(64, 64);
  CGContextSetRGBFillColor(canvas.get(), 0, 0, 0, 1);
  CGContextSetRGBStrokeColor(canvas.get(), 0, 0, 0, 1);
  CGContextSetLineWidth(canvas.get(), 7);
  CGContextSetLineJoin(canvas.get(), style.join);
  CGContextSetLineCap(canvas.get(), style.cap);
  // The phase of 3 starts the pattern part-way through a dash: with {9, 5} the first dash is 6
  // long. Stroking and outlining must agree on that too.
  CGContextSetLineDash(canvas.get(), 3, style.dash.data(), style.dash.size());
  const CGPoint open[] = {{8, 8}, {30, 14}, {12, 32}, {12, 33}};
  CGContextAddLines(canvas.get(), open, std::size(open));
  CGContextMoveToPoint(canvas.get(), 40, 40);
  CGContextAddLineToPoint(canvas.get(), 58, 44);
  // One side is curved, so that the outline is tried on more than straight segments.
  CGContextAddQuadCurveToPoint(canvas.get(), 50, 62, 42, 56);
  CGContextClosePath(canvas.get());
  if (outline) {
    // The outline is filled by the winding rule, since under even-odd any pieces overlapping at
    // joins or caps could cancel out.
    CGContextReplacePathWithStrokedPath(canvas.get());
    CGContextFillPath(canvas.get());
  } else {
    CGContextStrokePath(canvas.get());
  }
  std::vector<uint8_t> alphas;
  for (size_t y = 0; y < 64; y++)
    for (size_t x = 0; x < 64; x++) alphas.push_back(AlphaOf(canvas.At(x, y)));
  return alphas;
}

TEST(CGDrawing, FillingTheStrokedPathCoversWhatStrokingCovers) {
  const StrokeStyle styles[] = {{kCGLineJoinMiter, kCGLineCapButt, {}},
                                {kCGLineJoinRound, kCGLineCapRound, {}},
                                {kCGLineJoinBevel, kCGLineCapSquare, {}},
                                {kCGLineJoinMiter, kCGLineCapRound, {9, 5}}};
  for (const StrokeStyle& style : styles) {
    std::vector<uint8_t> stroked = StrokeCoverage(style, false), filled = StrokeCoverage(style, true);
    // The bytes are promoted to int before subtraction, so a difference may go negative before
    // abs. A pixel counts as apart beyond 96 of 255, over a third of full coverage. The floor of
    // 300 solid pixels keeps two empty drawings from passing as equal.
    size_t inked = 0, apart = 0;
    for (size_t i = 0; i < stroked.size(); i++) {
      inked += stroked[i] == 255;
      apart += std::abs(stroked[i] - filled[i]) > 96; // edges may differ by part of a pixel
    }
    EXPECT_GT(inked, 300u) << style.join << style.cap << style.dash.size();
    EXPECT_EQ(apart, 0u) << style.join << style.cap << style.dash.size();
  }
}

TEST(CGDrawing, TheStrokedPathOfARectangleGrowsByHalfTheWidth) {
  Canvas canvas(4, 4);
  CGContextSetLineWidth(canvas.get(), 4);
  // The path lies outside the 4 × 4 bitmap, which does no harm as geometry alone is queried. Half
  // of the width 4 goes to each side: the outer edge runs from 8 to 32 and the inner from 12 to
  // 28, so (11, 20) is in the band and (20, 20) in the hole.
  CGContextAddRect(canvas.get(), {{10, 10}, {20, 20}});
  CGContextReplacePathWithStrokedPath(canvas.get());
  CGRect box = CGContextGetPathBoundingBox(canvas.get());
  EXPECT_EQ(box.origin.x, 8);
  EXPECT_EQ(box.origin.y, 8);
  EXPECT_EQ(box.size.width, 24);
  EXPECT_EQ(box.size.height, 24);
  EXPECT_TRUE(CGContextPathContainsPoint(canvas.get(), {11, 20}, kCGPathFill));
  EXPECT_FALSE(CGContextPathContainsPoint(canvas.get(), {20, 20}, kCGPathFill)); // the middle is not stroked
  // Drops the outline, so that the path holds nothing but the lone move.
  CGContextBeginPath(canvas.get());
  CGContextMoveToPoint(canvas.get(), 5, 5); // a lone move strokes nothing
  CGContextReplacePathWithStrokedPath(canvas.get());
  EXPECT_TRUE(CGContextIsPathEmpty(canvas.get()));
}

TEST(CGDrawing, TextAdvancesThePositionAndPaints) {
  Owned<CGFontRef> font(LWCGFontCreateWithFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0));
  ASSERT_NE(font, nullptr);
  Canvas canvas(40, 20);
  CGContextSetFont(canvas.get(), font.get());
  CGContextSetFontSize(canvas.get(), 16);
  CGContextSetTextPosition(canvas.get(), 2, 4);
  CGContextShowText(canvas.get(), "II", 2);
  EXPECT_GT(CGContextGetTextPosition(canvas.get()).x, 2 + 2 * 0.25 * 16); // each I is wider than a quarter em
  EXPECT_EQ(CGContextGetTextPosition(canvas.get()).y, 4);
  bool painted = false;
  for (size_t y = 4; y < 16; y++) painted = painted || canvas.At(4, y) != kClear;
  EXPECT_TRUE(painted);
}

} // namespace
