/*
 * Checks the objects themselves rather than what they paint: reference counts and type ids,
 * answers to null, colours, image copies, paths, exported constants and fonts. Create and Copy
 * results are owned and go into Owned or are released by hand, while Get results are borrowed and
 * stay valid as long as their holder does. Failed creation is expected to show as a null result,
 * which the tests compare directly because there is nothing to release.
 */
#include "native/coregraphics/tests/CGTestSupport.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

std::string Text(CFStringRef text) {
  if (text == nullptr) return "<null>";
  char buffer[256];
  return CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8) ? buffer : "<unconvertible>";
}

TEST(CGObjects, AreCFObjectsWithOneTypeIdPerKind) {
  const uint32_t pixel = kRed;
  Owned<CGImageRef> image(LWCGImageCreateWithARGB32(1, 1, &pixel, 4));
  EXPECT_EQ(CFGetTypeID(image.get()), CGImageGetTypeID());
  EXPECT_EQ(Text(Owned<CFStringRef>(CFCopyTypeIDDescription(CGImageGetTypeID())).get()), "CGImage");
  EXPECT_EQ(CFGetRetainCount(image.get()), 1);
  // Retain returns its argument and takes the count from 1 to 2. The release below brings it back
  // to 1, leaving the last reference for Owned to drop.
  EXPECT_EQ(CGImageRetain(image.get()), image.get());
  EXPECT_EQ(CFGetRetainCount(image.get()), 2);
  CGImageRelease(image.get());
  // A Get result is borrowed; what a context holds stays alive with it.
  CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
  Owned<CGContextRef> context(CGBitmapContextCreate(nullptr, 1, 1, 8, 4, rgb, kHostARGB));
  // Gives up the creator's reference while the raw pointer stays in use. That is valid because the
  // context holds the one remaining reference, and the count of 1 after the Get call shows that
  // Get adds none.
  CFRelease(rgb);
  EXPECT_EQ(CGBitmapContextGetColorSpace(context.get()), rgb);
  EXPECT_EQ(CFGetRetainCount(rgb), 1);
  EXPECT_EQ(CGColorSpaceGetNumberOfComponents(rgb), 3u);
  EXPECT_NE(CGContextGetTypeID(), CGImageGetTypeID());
  EXPECT_EQ(CFGetTypeID(context.get()), CGContextGetTypeID());
}

TEST(CGObjects, NullIsANoOpWithNeutralAnswers) {
  CGContextFillRect(nullptr, {{0, 0}, {1, 1}});
  CGContextDrawImage(nullptr, {{0, 0}, {1, 1}}, nullptr);
  // The count claims three dash lengths but the array is null, so the call has to give up before
  // reading it.
  CGContextSetLineDash(nullptr, 0, nullptr, 3);
  EXPECT_TRUE(CGContextIsPathEmpty(nullptr));
  // With no context the clip box is the null rectangle, which is marked by an infinite origin and
  // differs from an empty rectangle at zero.
  EXPECT_TRUE(std::isinf(CGContextGetClipBoundingBox(nullptr).origin.x));
  EXPECT_EQ(CGImageGetWidth(nullptr), 0u);
  EXPECT_EQ(CGBitmapContextCreateImage(nullptr), nullptr);
  EXPECT_EQ(CGColorGetComponents(nullptr), nullptr);
  EXPECT_EQ(CGPDFDocumentGetPage(nullptr, 1), nullptr);
  EXPECT_EQ(CGFontCopyPostScriptName(nullptr), nullptr);
  CGImageRef out = nullptr;
  // A non-zero status reports the failure, and the output stays null so that a caller has nothing
  // to release.
  EXPECT_NE(HICreateTransformedCGImage(nullptr, 0, &out), 0);
  EXPECT_EQ(out, nullptr);
}

TEST(CGObjects, ColoursHoldTheSpacesComponentsThenAlpha) {
  Owned<CGColorSpaceRef> rgb(CGColorSpaceCreateWithName(Owned<CFStringRef>(Str("kCGColorSpaceGenericRGB")).get()));
  // An unknown name gives null instead of falling back to some default space.
  EXPECT_EQ(CGColorSpaceCreateWithName(Owned<CFStringRef>(Str("kCGColorSpaceSepia")).get()), nullptr);
  Owned<CGColorSpaceRef> cmyk(CGColorSpaceCreateWithName(Owned<CFStringRef>(Str("kCGColorSpaceGenericCMYK")).get()));
  EXPECT_EQ(CGColorSpaceGetNumberOfComponents(cmyk.get()), 4u);
  // Three components and then alpha, which is why the count for an RGB colour is 4. Halves and
  // quarters are exact in binary, so alpha can be compared without a tolerance.
  const CGFloat values[] = {1, 0, 0, 0.5};
  Owned<CGColorRef> red(CGColorCreate(rgb.get(), values));
  EXPECT_EQ(CGColorGetNumberOfComponents(red.get()), 4u);
  EXPECT_EQ(CGColorGetAlpha(red.get()), 0.5);
  EXPECT_EQ(0, memcmp(CGColorGetComponents(red.get()), values, sizeof values));
  Owned<CGColorRef> faint(CGColorCreateCopyWithAlpha(red.get(), 0.25));
  EXPECT_EQ(CGColorGetAlpha(faint.get()), 0.25);
  EXPECT_FALSE(CGColorEqualToColor(red.get(), faint.get()));
  // Two separately created objects are equal by their contents, whereas the copy above differs in
  // alpha alone and is not.
  EXPECT_TRUE(CGColorEqualToColor(red.get(), Owned<CGColorRef>(CGColorCreate(rgb.get(), values)).get()));
  EXPECT_EQ(CGColorCreate(nullptr, values), nullptr);
  EXPECT_EQ(CGColorGetPattern(red.get()), nullptr);
}

TEST(CGObjects, ImageCopiesRefuseWhatTheImageCannotTake) {
  const uint32_t pixel = kRed;
  Owned<CGImageRef> image(LWCGImageCreateWithARGB32(1, 1, &pixel, 4));
  Owned<CGColorSpaceRef> grey(CGColorSpaceCreateDeviceGray()), rgb(CGColorSpaceCreateDeviceRGB());
  EXPECT_EQ(CGImageCreateCopyWithColorSpace(image.get(), grey.get()), nullptr); // 1 component for 3
  Owned<CGImageRef> copy(CGImageCreateCopyWithColorSpace(image.get(), rgb.get()));
  // The copy reports the very space object it was given, so pointers are compared.
  EXPECT_EQ(CGImageGetColorSpace(copy.get()), rgb.get());
  // One low and high pair for each of the three colour components.
  const CGFloat ranges[] = {0, 255, 0, 255, 0, 255};
  EXPECT_EQ(CGImageCreateWithMaskingColors(image.get(), ranges), nullptr); // it has alpha
  EXPECT_EQ(CGImageCreateWithMask(image.get(), image.get()), nullptr);    // an RGB mask
  // Two pixels need 8 bytes a row and the call offers 4.
  EXPECT_EQ(LWCGImageCreateWithARGB32(2, 1, &pixel, 4), nullptr);          // short row
}

TEST(CGObjects, IconTransformsCopyDimAndDarken) {
  const uint32_t pixel = kWhite;
  Owned<CGImageRef> image(LWCGImageCreateWithARGB32(1, 1, &pixel, 4));
  // Pixels are premultiplied, so dimming white halves all four bytes, 255 / 2 rounding to 0x80.
  // Darkening leaves alpha at 0xFF and lowers the colours to 0x7F.
  struct Case {
    uint32_t transform, expected;
  } cases[] = {{0, kWhite}, {1, 0x80808080}, {0x4000, 0xFF7F7F7F}};
  for (const Case& c : cases) {
    CGImageRef out = nullptr;
    // ASSERT leaves the test on failure, so the image is not read unless the call succeeded. Each
    // success hands over a reference, released at the end of the pass.
    ASSERT_EQ(HICreateTransformedCGImage(image.get(), c.transform, &out), 0);
    uint32_t result;
    LWCGImageCopyARGB32(out, &result, 4);
    EXPECT_EQ(result, c.expected) << c.transform;
    CGImageRelease(out);
  }
}

TEST(CGObjects, PathsAnswerRectanglesContainmentAndEquality) {
  Owned<CGMutablePathRef> rect(CGPathCreateMutable()), triangle(CGPathCreateMutable());
  CGPathAddRect(rect.get(), nullptr, {{10, 20}, {30, 40}});
  CGRect found{};
  EXPECT_TRUE(CGPathIsRect(rect.get(), &found));
  EXPECT_EQ(found.origin.x, 10);
  EXPECT_EQ(found.size.height, 40);
  CGPathMoveToPoint(triangle.get(), nullptr, 0, 0);
  CGPathAddLineToPoint(triangle.get(), nullptr, 4, 0);
  CGPathAddLineToPoint(triangle.get(), nullptr, 0, 4);
  CGPathCloseSubpath(triangle.get());
  EXPECT_FALSE(CGPathIsRect(triangle.get(), &found));
  // The copy is taken and compared before the second rectangle is added to the original below;
  // after that the two paths would differ.
  Owned<CGPathRef> copy(CGPathCreateCopy(rect.get()));
  EXPECT_TRUE(CGPathEqualToPath(copy.get(), rect.get()));
  EXPECT_FALSE(CGPathEqualToPath(copy.get(), triangle.get()));

  // The point (20, 30) is inside both rectangles, so its winding number is 2: inside by the
  // winding rule, outside by even-odd.
  CGPathAddRect(rect.get(), nullptr, {{15, 25}, {10, 10}}); // nested, same direction
  EXPECT_TRUE(CGPathContainsPoint(rect.get(), nullptr, {20, 30}, false));
  EXPECT_FALSE(CGPathContainsPoint(rect.get(), nullptr, {20, 30}, true));
  // Shifted by 100, the outer rectangle spans x 110–140, well clear of the point's x of 20.
  CGAffineTransform away = {1, 0, 0, 1, 100, 0}; // moves the path, not the point
  EXPECT_FALSE(CGPathContainsPoint(rect.get(), &away, {20, 30}, false));
}

TEST(CGObjects, CarbonServesTheConstantsAndTheFunctionTable) {
  Owned<CFStringRef> carbon(Str("com.apple.Carbon")), nullName(Str("CGRectNull")), identityName(Str("CGAffineTransformIdentity"));
  CFBundleRef bundle = CFBundleGetBundleWithIdentifier(carbon.get());
  // The bundle returns the address of the constant itself, so the pointer is cast to the
  // constant's type and read in place. Both the bundle and the data are borrowed and are not
  // released.
  auto* null = static_cast<const CGRect*>(CFBundleGetDataPointerForName(bundle, nullName.get()));
  auto* identity = static_cast<const CGAffineTransform*>(CFBundleGetDataPointerForName(bundle, identityName.get()));
  ASSERT_NE(null, nullptr);
  ASSERT_NE(identity, nullptr);
  EXPECT_TRUE(std::isinf(null->origin.x) && std::isinf(null->origin.y) && null->size.width == 0);
  EXPECT_EQ(identity->a, 1);
  EXPECT_EQ(identity->d, 1);
  EXPECT_EQ(identity->tx, 0);
  size_t count = 0;
  const LWCGFunctionEntry* table = LWCGFunctionTable(&count);
  // An entry counts when name and address both match, so a right name bound to another function
  // does not pass.
  bool found = false;
  for (size_t i = 0; i < count; i++)
    found = found || (strcmp(table[i].name, "HICreateTransformedCGImage") == 0 &&
                      table[i].address == reinterpret_cast<void*>(&HICreateTransformedCGImage));
  EXPECT_TRUE(found);
}

TEST(CGObjects, FontsComeFromAFileAndFace) {
  Owned<CGFontRef> font(LWCGFontCreateWithFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(Text(Owned<CFStringRef>(CGFontCopyPostScriptName(font.get())).get()), "DejaVuSans");
  EXPECT_EQ(CGFontCopyVariationAxes(font.get()), nullptr); // not a variable font
  // Type 42 wraps TrueType outlines, which this font file has, while Type 1 needs PostScript
  // outlines.
  EXPECT_TRUE(CGFontCanCreatePostScriptSubset(font.get(), kCGFontPostScriptFormatType42));
  EXPECT_FALSE(CGFontCanCreatePostScriptSubset(font.get(), kCGFontPostScriptFormatType1));
  EXPECT_EQ(LWCGFontCreateWithFile("/nonexistent.ttf", 0), nullptr);
  // A valid pointer is passed, so the null result does not come from a null argument.
  uint32_t reference = 1;
  EXPECT_EQ(CGFontCreateWithPlatformFont(&reference), nullptr); // no font service resolver yet
}

} // namespace
