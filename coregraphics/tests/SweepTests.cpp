// Every CoreGraphics member that takes an object, called with Nil, and every
// index, count or enumerated parameter called with -1 and a number past 32
// bits, on real objects of the layer.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "appkit/ATSFont.h"
#include "bridge/testing/Sweep.h"
#include "corefoundation/CFData.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFURL.h"
#include "coregraphics/CGColor.h"
#include "coregraphics/CGContextGraphicsPort.h"
#include "coregraphics/CGFont.h"
#include "coregraphics/CGFunction.h"
#include "coregraphics/CGPath.h"
#include "coregraphics/CGPattern.h"
#include "coregraphics/CGShading.h"
#include "coregraphics/tests/CoreGraphicsTesting.h"

namespace CoreGraphics {
namespace {

using namespace Testing;
using Cocoa::Sweep::Expect;

// Holds no state of its own, so each test builds its contexts, images and documents afresh and
// nothing carries over from one test to the next.
class CoreGraphicsSweepTest : public Cocoa::PooledTest {};

// One 8 by 8 context serves every row here, so a row that paints, clips or adds to the path has to
// undo that before it ends. A leftover would show up as a failure in a later, unrelated row.
TEST_F(CoreGraphicsSweepTest, ContextMembers) {
  auto context = RGBContext(8, 8);
  ASSERT_TRUE(*context);
  const CGRect all = CGRectMake(0, 0, 8, 8);
  // Taken before anything is drawn, so it is the baseline for "nothing was painted". Only the
  // centre pixel is sampled, which is why the rows that check it draw over the whole of `all`.
  const fw::Color clear = Pixels(*context)->Pixel(4, 4);
  auto transparent = [&] { return Pixels(*context)->Pixel(4, 4) == clear; };
  Cocoa::Sweep::Table table;
  table
      .Row("CGContext::AddPath", Expect::AnswersDefault,
           [&] {
             // The path is still empty at this point, so IsPathEmpty tells whether the null path
             // added anything.
             context->AddPath(nullptr);
             EXPECT_TRUE(context->IsPathEmpty());
           })
      .Row("CGContext::DrawImage", Expect::AnswersDefault,
           [&] {
             context->DrawImage(nullptr, all);
             EXPECT_TRUE(transparent());
           })
      .Row("CGContext::DrawPDFPage", Expect::AnswersDefault,
           [&] {
             context->DrawPDFPage(nullptr);
             EXPECT_TRUE(transparent());
           })
      .Row("CGContext::DrawShading", Expect::AnswersDefault,
           [&] {
             context->DrawShading(nullptr);
             EXPECT_TRUE(transparent());
           })
      .Row("CGContext::ClipToMask", Expect::AnswersDefault,
           [&] {
             // The clip belongs to the graphics state, so the save and restore keep this row's
             // clip from the rows after it. A mask that took effect would cut the bounding box
             // down to the 2 by 2 rectangle; a null one must leave the full 8 by 8.
             context->SaveGState();
             context->ClipToMask(CGRectMake(0, 0, 2, 2), nullptr);
             EXPECT_EQ(all, context->ClipBoundingBox());
             context->RestoreGState();
           })
      .Row("CGContext::SetShadow", Expect::AnswersDefault,
           [&] {
             context->SetShadow({1, 1}, 2, nullptr);
           })
      .Row("CGContext::SetFillColor", Expect::AnswersDefault,
           [&] {
             // The empty Ref is spelled with its type so that the overload taking a CGColor object
             // is the one called, not the one taking a plain colour.
             context->SetFillColor(fw::Ref<CGColor>());
             context->FillRect(all); // the default fill, black
             EXPECT_EQ(fw::Color::RGB(0, 0, 0), Pixels(*context)->Pixel(4, 4));
             // Puts the centre pixel back to the value held in `clear`. Without it the DrawPath
             // row further down would find black there and fail.
             context->Clear(all);
           })
      .Row("CGContext::SetStrokeColor", Expect::AnswersDefault, [&] { context->SetStrokeColor(fw::Ref<CGColor>()); })
      .Row("CGContext::SetFillPattern", Expect::NilObject,
           [&] {
             // A pattern is treated differently from a colour: null is expected to be reported as
             // NilObject, not answered by falling back to the default paint. The components are
             // ordinary ones, so the pattern alone is at fault.
             context->SetFillPattern(nullptr, {1, 0, 0, 1});
           })
      .Row("CGContext::SetStrokePattern", Expect::NilObject, [&] { context->SetStrokePattern(nullptr, {1}); })
      .Row("CGContext::SetFont", Expect::AnswersDefault, [&] { context->SetFont(nullptr); })
      .Index("CGContext::SetLineDash count", Expect::AnswersDefault,
             [&](int64_t count) {
               // The cast narrows the sweep's 64-bit number to the parameter's type, so -1 arrives
               // as 4294967295, far more than the two lengths in the array.
               context->SetLineDash(0, {2, 2}, uint32_t(count));
             })
      .Index("CGContext::DrawPath mode", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t mode) {
               // The rectangle covers the sampled pixel, so any mode that painted would change it.
               // An unknown mode has to leave it as it was.
               context->AddRect(all);
               context->DrawPath(CGPathDrawingMode(mode));
               EXPECT_TRUE(transparent());
               // Drops the rectangle whether or not DrawPath used it up, so the next number starts
               // from an empty path.
               context->BeginPath();
             })
      .Index("CGContext::PathContainsPoint mode", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t mode) {
               context->AddRect(all);
               // (4, 4) lies well inside the 8 by 8 rectangle, so a false answer can only come
               // from the mode and not from the geometry.
               EXPECT_FALSE(context->PathContainsPoint({4, 4}, CGPathDrawingMode(mode)));
               context->BeginPath();
             })
      .Index("CGContext::AddArc clockwise", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t clockwise) {
               context->AddArc(4, 4, 2, 0, 1, clockwise);
               // Unlike the drawing modes above, an odd direction does not void the call: the arc
               // must still be added.
               EXPECT_FALSE(context->IsPathEmpty());
               context->BeginPath();
             })
      .Index("CGContext::SetBlendMode", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t mode) {
               context->SaveGState();
               context->SetBlendMode(CGBlendMode(mode));
               // Setting the mode alone would not show whether it can be drawn with, so a single
               // unit square is filled under it. The restore then removes the mode and the Clear
               // removes the paint, in that order, so that the clearing is done in the normal
               // state.
               context->FillRect(CGRectMake(0, 0, 1, 1));
               context->RestoreGState();
               context->Clear(all);
             })
      .Index("CGContext::SetLineCap", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t cap) { context->SetLineCap(CGLineCap(cap)); })
      .Index("CGContext::SetLineJoin", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t join) { context->SetLineJoin(CGLineJoin(join)); })
      .Index("CGContext::SetRenderingIntent", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t intent) { context->SetRenderingIntent(CGColorRenderingIntent(intent)); })
      .Index("CGContext::SetInterpolationQuality", Expect::AnswersDefault, Expect::OutOfBounds, [&](int64_t quality) {
        // Gives the setting a known value first. The odd number must then be ignored, which shows
        // as High still being in force; without this call the check would depend on the default.
        context->SetInterpolationQuality(CGInterpolationQuality::High);
        context->SetInterpolationQuality(CGInterpolationQuality(quality));
        EXPECT_EQ(CGInterpolationQuality::High, context->InterpolationQuality());
      });
  // The rows capture the context, `all`, `clear` and `transparent` by reference, so the table has
  // to be run while these locals are still in scope.
  table.Run();
}

// An arc with a number that is no finite one adds nothing, at once; one with
// the type's extremes returns.
TEST_F(CoreGraphicsSweepTest, ArcsOfOddNumbers) {
  auto context = RGBContext(8, 8);
  ASSERT_TRUE(*context);
  Cocoa::Sweep::Table table;
  // Registers a row in which one argument is swept and the others stay at ordinary values, so that
  // a failing row names the argument responsible.
  const auto arc = [&](const std::string& member, const std::function<void(double)>& add) {
    // `add` is captured by copy because the parameter refers to a temporary std::function, which
    // is gone once the arc(...) statement ends. The context is a local of the test and can be
    // captured by reference.
    table.Numbers(member, Expect::AnswersDefault, [&context, add](double number) {
      // All numbers and rows share the context, so the path is started anew each time. MoveToPoint
      // then gives a known current point, and any segment added afterwards would normally move it
      // away from (1, 1).
      context->BeginPath();
      context->MoveToPoint(1, 1);
      add(number);
      if (!std::isfinite(number)) { EXPECT_EQ(context->PathCurrentPoint(), CGPointMake(1, 1)); }
    });
  };
  arc("CGContext::AddArc x", [&](double n) { context->AddArc(n, 4, 2, 0, 1, 0); });
  arc("CGContext::AddArc y", [&](double n) { context->AddArc(4, n, 2, 0, 1, 0); });
  arc("CGContext::AddArc radius", [&](double n) { context->AddArc(4, 4, n, 0, 1, 0); });
  arc("CGContext::AddArc startAngle", [&](double n) { context->AddArc(4, 4, 2, n, 1, 0); });
  arc("CGContext::AddArc endAngle", [&](double n) { context->AddArc(4, 4, 2, 0, n, 0); });
  // The angles are swept a second time with the direction reversed, since that changes which way
  // the arc has to run from start to end, and so how an extreme angle is handled.
  arc("CGContext::AddArc endAngle clockwise", [&](double n) { context->AddArc(4, 4, 2, 0, n, 1); });
  arc("CGContext::AddArc startAngle clockwise", [&](double n) { context->AddArc(4, 4, 2, n, 0, 1); });
  arc("CGContext::AddArcToPoint x1", [&](double n) { context->AddArcToPoint(n, 4, 4, 6, 1); });
  arc("CGContext::AddArcToPoint y1", [&](double n) { context->AddArcToPoint(4, n, 4, 6, 1); });
  arc("CGContext::AddArcToPoint x2", [&](double n) { context->AddArcToPoint(4, 1, n, 6, 1); });
  arc("CGContext::AddArcToPoint y2", [&](double n) { context->AddArcToPoint(4, 1, 6, n, 1); });
  // With an ordinary radius this is a plain right-angled corner: from (1, 1) along to (4, 1), then
  // up to (4, 6). A radius of 1 touches the two lines at (3, 1) and (4, 2).
  arc("CGContext::AddArcToPoint radius", [&](double n) { context->AddArcToPoint(4, 1, 4, 6, n); });
  table.Run();
}

TEST_F(CoreGraphicsSweepTest, ObjectMembers) {
  auto image = SolidImage(4, 4, fw::Color::RGB(255, 0, 0));
  auto red = fw::New<CGColor>(CGColorSpace::DeviceRGB(), std::vector<double>{1, 0, 0, 1});
  auto path = RectanglesPath({CGRectMake(0, 0, 2, 2)});
  auto font = CGFont::Create(ATSForFonts::ATSFont::FindFromName("DejaVu Sans"));
  // Two kinds of failure are caught here. The font comes from a factory and may be a null
  // reference, while the others are constructed objects that can exist and yet convert to false,
  // hence the dereference. Stopping here keeps a missing font from appearing as a fault of the
  // rows.
  ASSERT_TRUE(*image && *red && *path && font);
  Cocoa::Sweep::Table table;
  // A constructor cannot return null, so "no object" shows as one that converts to false. The rows
  // for the static Create functions and NewCGImage expect a null reference instead.
  table.Row("CGPath(copy)", Expect::AnswersDefault, [&] { EXPECT_FALSE(CGPath(nullptr)); })
      .Row("CGPath::Equals", Expect::AnswersDefault, [&] { EXPECT_FALSE(path->Equals(fw::Ref<CGPath>())); })
      .Row("CGImage(copy)", Expect::AnswersDefault, [&] { EXPECT_FALSE(CGImage(fw::Ref<CGImage>())); })
      .Row("CGImage(source, space)", Expect::AnswersDefault,
           [&] { EXPECT_EQ(4, CGImage(image, fw::Ref<CGColorSpace>()).Width()); })
      .Row("CGImage(source, mask)", Expect::AnswersDefault,
           [&] { EXPECT_EQ(4, CGImage(image, fw::Ref<CGImage>()).Width()); })
      .Row("CGImage(source, colours)", Expect::AnswersDefault,
           [&] { EXPECT_EQ(4, CGImage(image, nullptr, red).Width()); })
      .Row("CGImage(Nil source, space)", Expect::AnswersDefault,
           [&] { EXPECT_FALSE(CGImage(nullptr, CGColorSpace::DeviceRGB())); })
      .Row("CGImage::NewCGImage", Expect::AnswersDefault, [&] { EXPECT_EQ(nullptr, CGImage::NewCGImage(nullptr)); })
      .Row("CGColor(copy)", Expect::AnswersDefault, [&] { EXPECT_FALSE(CGColor(fw::Ref<CGColor>())); })
      .Row("CGColor(copy, alpha)", Expect::AnswersDefault, [&] { EXPECT_FALSE(CGColor(fw::Ref<CGColor>(), 0.5)); })
      .Row("CGColor(space, components)", Expect::NilObject,
           [&] {
             // The components would suit an RGB space with alpha, so the missing space is the only
             // thing wrong. Unlike the copy constructors above, this one is expected to report
             // NilObject and not to yield an empty colour.
             CGColor(fw::Ref<CGColorSpace>(), std::vector<double>{1, 0, 0, 1});
           })
      .Row("CGColor::Equals", Expect::AnswersDefault, [&] { EXPECT_FALSE(red->Equals(fw::Ref<CGColor>())); })
      .Row("CGDataProvider(data)", Expect::AnswersDefault,
           [&] { EXPECT_FALSE(CGDataProvider(fw::Ref<CoreFoundation::CFData>())); })
      .Row("CGDataProvider(url)", Expect::AnswersDefault,
           [&] { EXPECT_FALSE(CGDataProvider(fw::Ref<CoreFoundation::CFURL>())); })
      .Row("CGPDFDocument::Create(url)", Expect::AnswersDefault,
           [&] { EXPECT_EQ(nullptr, CGPDFDocument::Create(fw::Ref<CoreFoundation::CFURL>())); })
      .Row("CGPDFDocument::Create(provider)", Expect::AnswersDefault,
           [&] { EXPECT_EQ(nullptr, CGPDFDocument::Create(fw::Ref<CGDataProvider>())); })
      .Row("CGFont::Create", Expect::AnswersDefault, [&] { EXPECT_EQ(nullptr, CGFont::Create(nullptr)); })
      .Row("CGFont::Clone", Expect::NilObject, [&] { font->Clone(nullptr); })
      .Index("CGFont::CanCreatePostScriptSubset", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t format) { EXPECT_FALSE(font->CanCreatePostScriptSubset(CGFontPostScriptFormat(format))); })
      .Index("CGPattern tiling", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t tiling) {
               // The pattern must come out valid whatever the tiling number, and also with a null
               // info pointer and empty callbacks.
               EXPECT_TRUE(CGPattern(nullptr, CGRectMake(0, 0, 2, 2), CGAffineTransformIdentity(), 2, 2,
                                     CGPatternTiling(tiling), true, {}));
             })
      .Row("CGFunction(info)", Expect::AnswersDefault,
           [&] {
             // One input from 0 to 1 and one output from 0 to 1. The null info pointer and the
             // empty callbacks do not make the function invalid.
             EXPECT_TRUE(CGFunction(nullptr, {0, 1}, {0, 1}, {}));
           })
      .Row("CGShading(axial)", Expect::AnswersDefault,
           [&] {
             // Kept in a variable because two things are asked of it: that it counts as invalid,
             // and that an invalid shading can still be asked for its function.
             CGShading shading(nullptr, {0, 0}, {1, 1}, nullptr, false, false);
             EXPECT_FALSE(shading);
             EXPECT_EQ(nullptr, shading.ShadingFunction());
           })
      .Row("CGShading(radial)", Expect::AnswersDefault,
           [&] {
             // The colour space is valid here, unlike in the axial row, so this shows that a
             // missing function is enough by itself to make a shading invalid.
             EXPECT_FALSE(CGShading(CGColorSpace::DeviceRGB(), {0, 0}, 1, {1, 1}, 2, nullptr, false, false));
           })
      .Row("CGContextGraphicsPort", Expect::NilObject, [&] { CGContextGraphicsPort(fw::Ref<fw::Graphics>()); })
      .Row("CGBitmapContext space", Expect::AnswersDefault,
           [&] { EXPECT_EQ(3, CGBitmapContext(2, 2, nullptr, 32, 8, kHostARGB).ColorSpace()->ComponentCount()); })
      .Index(
          "CGBitmapContext width", Expect::AnswersDefault,
          [&](int64_t width) { EXPECT_FALSE(CGBitmapContext(width, 2, CGColorSpace::DeviceRGB(), 32, 8, kHostARGB)); })
      .Index("CGBitmapContext height", Expect::AnswersDefault,
             [&](int64_t height) {
               // Apart from the height and the space, the arguments match those of the space row
               // above, which does yield a usable context, so the refusal has to come from the
               // height.
               EXPECT_FALSE(CGBitmapContext(2, height, CGColorSpace::DeviceRGB(), 32, 8, kHostARGB));
             })
      .Index("CGBitmapContext bitsPerComponent", Expect::AnswersDefault, [&](int64_t bits) {
        EXPECT_FALSE(CGBitmapContext(2, 2, CGColorSpace::DeviceRGB(), 32, bits, kHostARGB));
      });
  table.Run();
}

TEST_F(CoreGraphicsSweepTest, PDFMembers) {
  auto document = PDFDocument();
  ASSERT_TRUE(document);
  // Fixes the range of valid page numbers at 1 to 3, so that the numbers swept below are certain
  // to lie outside it.
  ASSERT_EQ(3, document->PageCount());
  auto page = document->Page(1);
  ASSERT_TRUE(page);
  // A whole number of turns more or less is the same rotation.
  auto sameRotation = [&](int64_t quarters) {
    // The remainder in C++ keeps the sign of the dividend, so 4 is added before the second
    // remainder: -1 % 4 is -1, plus 4 is 3, and three quarters forward equal one back. Both sides
    // come from the same member, so this checks that the rotations agree, not that either
    // transform is right.
    EXPECT_EQ(page->DrawingTransform(CGPDFBox::MediaBox, CGRectMake(0, 0, 100, 100), (quarters % 4 + 4) % 4, true),
              page->DrawingTransform(CGPDFBox::MediaBox, CGRectMake(0, 0, 100, 100), quarters, true));
  };
  Cocoa::Sweep::Table table;
  // The extra rotation row uses a count that fits in 32 bits while its angle in degrees does not:
  // 2^25 times 90 is 3,019,898,880, above the signed limit of 2,147,483,647. As 2^25 is a multiple
  // of 4, the page must come out unrotated.
  table
      .Index("CGPDFDocument::Page", Expect::AnswersDefault,
             [&](int64_t number) { EXPECT_EQ(nullptr, document->Page(number)); })
      .Index("CGPDFPage::BoxRect", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t box) { EXPECT_EQ(CGRectNull(), page->BoxRect(CGPDFBox(box))); })
      .Index("CGPDFPage::DrawingTransform box", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t box) {
               // The identity is the answer for "no transform", here for an unknown box and in a
               // later test for a rectangle the page cannot be fitted into.
               EXPECT_EQ(CGAffineTransformIdentity(),
                         page->DrawingTransform(CGPDFBox(box), CGRectMake(0, 0, 100, 100), 0, true));
             })
      .Index("CGPDFPage::DrawingTransform rotation", Expect::AnswersDefault, sameRotation)
      .Row("CGPDFPage::DrawingTransform rotation(2^25)", Expect::AnswersDefault,
           [&] { sameRotation(int64_t{1} << 25); });
  table.Run();
}

// Every member that hands a number, point, size, rectangle, transform or
// text on to the layer, with the sweep's odd ones.

// The point, size and transform of the odd number in every field.
CGPoint PointOf(double v) { return {v, v}; }
CGSize SizeOf(double v) { return {v, v}; }
CGAffineTransform TransformOf(double v) { return {v, v, v, v, v, v}; }
// The sweep hands out Cocoa rectangles while the members take CGRect, so the four fields are
// carried over as they are.
CGRect RectOf(const Cocoa::NSRect& r) { return CGRectMake(r.origin.x, r.origin.y, r.size.width, r.size.height); }
// Looks at each field by itself. A rectangle with a negative size, or one whose origin and size
// add up to more than a double can hold, still counts as finite.
bool IsFinite(const CGRect& r) {
  return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
         std::isfinite(r.size.height);
}

// Copies the pixels row by row into a plain vector, so that two contexts of the same size can be
// compared with a single equality.
std::vector<fw::Color> AllPixels(const CGBitmapContext& context) {
  auto pixels = Pixels(context);
  std::vector<fw::Color> all;
  for (int64_t y = 0; y < pixels->Height(); y++)
    for (int64_t x = 0; x < pixels->Width(); x++) all.push_back(pixels->Pixel(x, y));
  return all;
}

// A member's row on fresh 8 × 8 contexts: the member's call, then `shown`,
// which paints what the call changed. A value that is no finite number
// changes nothing: the pixels are those `shown` paints alone. Whatever the
// value, once the state is restored the context fills as before (a value
// cairo refuses leaves its context in an error state that never draws again).
using Call = std::function<void(CGBitmapContext&)>;
// `shown` runs straight after the call and in the same graphics state, so that a changed width,
// clip or transform turns into pixels. Finite values are not compared with the untouched context,
// as they may well change the drawing.
void ExpectRow(bool finite, const Call& call, const Call& shown) {
  auto context = RGBContext(8, 8), untouched = RGBContext(8, 8);
  context->SaveGState();
  call(*context);
  shown(*context);
  // Has to come before the closing fill: a clip or transform set by a finite value would otherwise
  // keep the red from reaching (4, 4).
  context->RestoreGState();
  shown(*untouched);
  if (!finite) {
    EXPECT_EQ(AllPixels(*context), AllPixels(*untouched)) << "a value that is no number changed the drawing";
  }
  // The current path is not part of the saved graphics state, so whatever the call or `shown` left
  // of it is dropped separately.
  context->BeginPath();
  context->SetFillColor(fw::Color::RGB(255, 0, 0), 1);
  context->FillRect(CGRectMake(0, 0, 8, 8));
  EXPECT_EQ(fw::Color::RGB(255, 0, 0), Pixels(*context)->Pixel(4, 4)) << "the context no longer fills";
}
// Wraps a call on a context into a row, with ExpectRow supplying fresh contexts for each number,
// whereas table.Numbers passes on the bare value. `shown` may be left out when the member paints
// by itself or the call does its own checking.
void Numbers(Cocoa::Sweep::Table& table, const std::string& member,
             const std::function<void(CGBitmapContext&, double)>& call, const Call& shown = [](CGBitmapContext&) {}) {
  // Both functions are copied into the row, since the parameters may refer to temporaries, the
  // default `shown` among them. The inner lambda can use references because ExpectRow finishes
  // with it before returning.
  table.Numbers(member, Expect::AnswersDefault, [call, shown](const double& v) {
    ExpectRow(std::isfinite(v), [&](CGBitmapContext& c) { call(c, v); }, shown);
  });
}
void Rects(Cocoa::Sweep::Table& table, const std::string& member,
           const std::function<void(CGBitmapContext&, const CGRect&)>& call,
           const Call& shown = [](CGBitmapContext&) {}) {
  table.Rects(member, Expect::AnswersDefault, [call, shown](const Cocoa::NSRect& r) {
    // Finiteness is judged on the converted rectangle, the same value the member receives.
    ExpectRow(IsFinite(RectOf(r)), [&](CGBitmapContext& c) { call(c, RectOf(r)); }, shown);
  });
}

TEST_F(CoreGraphicsSweepTest, ContextNumbers) {
  auto mask = SolidImage(2, 2, fw::Color::RGB(255, 255, 255));
  auto image = SolidImage(2, 2, fw::Color::RGB(0, 0, 255));
  auto font = CGFont::Create(ATSForFonts::ATSFont::FindFromName("DejaVu Sans"));
  ASSERT_TRUE(*mask && *image && font);
  const CGRect all = CGRectMake(0, 0, 8, 8), inner = CGRectMake(2, 2, 4, 4);
  // This and the next few lambdas are the `shown` steps. Each makes one kind of change visible:
  // paint, clip and transform through a fill, line settings through a stroke, and path changes by
  // painting the current path.
  const Call fill = [&](CGBitmapContext& c) { c.FillRect(all); };
  const Call stroke = [&](CGBitmapContext& c) { c.StrokeRect(inner); };
  const Call fillPath = [](CGBitmapContext& c) { c.FillPath(); };
  const Call strokePath = [](CGBitmapContext& c) { c.StrokePath(); };
  // Sets no font size, because the size is what the row using it has swept. Setting one here would
  // hide the effect of the call.
  const Call text = [&](CGBitmapContext& c) {
    c.SetFont(font);
    c.SetTextPosition(1, 1);
    c.ShowText("Wy");
  };
  // The counterpart for the text matrix and text position rows: it fixes the size but must not set
  // a position, which would overwrite the value under test.
  const Call sixPointText = [&](CGBitmapContext& c) {
    c.SetFont(font);
    c.SetFontSize(6);
    c.ShowText("Wy");
  };
  // A point that is no point joins no path: the current point stays.
  auto fromOneOne = [](CGBitmapContext& c, double v, const std::function<void()>& add) {
    c.MoveToPoint(1, 1);
    add();
    if (!std::isfinite(v)) {
      EXPECT_EQ(c.PathCurrentPoint(), CGPointMake(1, 1));
    }
  };
  Cocoa::Sweep::Table table;
  Numbers(table, "CGContext::MoveToPoint", [](CGBitmapContext& c, double v) {
    c.MoveToPoint(v, v);
    // The context is fresh, so the path starts out empty, and a single accepted move is enough for
    // it to count as not empty.
    EXPECT_EQ(c.IsPathEmpty(), !std::isfinite(v));
  }, fillPath);
  Numbers(table, "CGContext::AddLineToPoint", [&](CGBitmapContext& c, double v) {
    fromOneOne(c, v, [&] { c.AddLineToPoint(v, v); });
  }, strokePath);
  Numbers(table, "CGContext::AddCurveToPoint", [&](CGBitmapContext& c, double v) {
    fromOneOne(c, v, [&] { c.AddCurveToPoint(v, v, v, v, v, v); });
  }, strokePath);
  Numbers(table, "CGContext::AddQuadCurveToPoint", [&](CGBitmapContext& c, double v) {
    fromOneOne(c, v, [&] { c.AddQuadCurveToPoint(v, v, v, v); });
  }, strokePath);
  Numbers(table, "CGContext::AddLines", [](CGBitmapContext& c, double v) {
    // The odd point sits between two good ones. If it is not finite the whole call is refused: the
    // path stays empty, and (1, 1) is not joined to (1, 7).
    c.AddLines({{1, 1}, PointOf(v), {1, 7}});
    EXPECT_EQ(c.IsPathEmpty(), !std::isfinite(v));
  }, strokePath);
  // The first segment is sound and only the end of the second is odd. Since nothing else is
  // painted, a number that is not finite must leave the context blank, so the first segment may
  // not be drawn either.
  Numbers(table, "CGContext::StrokeLineSegments",
          [](CGBitmapContext& c, double v) { c.StrokeLineSegments({{1, 1}, {7, 7}, {1, 7}, PointOf(v)}); });
  Numbers(table, "CGContext::PathContainsPoint", [&](CGBitmapContext& c, double v) {
    c.AddRect(all);
    // False is expected for finite numbers too, so this relies on the sweep's numbers lying off
    // the rectangle. A value such as 4 would be inside and break the row.
    EXPECT_FALSE(c.PathContainsPoint(PointOf(v), CGPathDrawingMode::FillStroke));
    c.BeginPath();
  });
  Numbers(table, "CGContext::StrokeRect(width)", [&](CGBitmapContext& c, double width) { c.StrokeRect(inner, width); });
  Numbers(table, "CGContext::SetAlpha", [](CGBitmapContext& c, double alpha) { c.SetAlpha(alpha); }, fill);
  // Flatness only matters for curves, so an ellipse is filled here and not a rectangle.
  Numbers(table, "CGContext::SetFlatness", [](CGBitmapContext& c, double flatness) { c.SetFlatness(flatness); },
          [&](CGBitmapContext& c) { c.FillEllipseInRect(all); });
  Numbers(table, "CGContext::SetLineWidth", [](CGBitmapContext& c, double width) { c.SetLineWidth(width); }, stroke);
  // The corners of the stroked rectangle bring the limit into play: at 90 degrees the miter is
  // about 1.414 line widths long, so a smaller limit bevels the corners.
  Numbers(table, "CGContext::SetMiterLimit", [](CGBitmapContext& c, double limit) { c.SetMiterLimit(limit); },
          stroke);
  Numbers(table, "CGContext::SetLineDash(phase)", [](CGBitmapContext& c, double phase) {
    c.SetLineDash(phase, {2, 2}, 2);
  }, stroke);
  Numbers(table, "CGContext::SetLineDash(lengths)", [](CGBitmapContext& c, double length) {
    // Only the first length is odd. If it is not finite the whole dash is refused and the stroke
    // stays solid, as in the untouched context.
    c.SetLineDash(0, {length, 2}, 2);
  }, stroke);
  // Fills the inner 4 by 4 square and not the whole context, which leaves a margin of 2 on each
  // side where a shadow can be seen.
  Numbers(table, "CGContext::SetShadow", [](CGBitmapContext& c, double v) { c.SetShadow(SizeOf(v), v); },
          [&](CGBitmapContext& c) { c.FillRect(inner); });
  Numbers(table, "CGContext::SetShadow(colour)", [](CGBitmapContext& c, double v) {
    c.SetShadow(SizeOf(v), v, fw::New<CGColor>(CGColorSpace::DeviceRGB(), std::vector<double>{0, 0, 1, 1}));
  }, [&](CGBitmapContext& c) { c.FillRect(inner); });
  // All six fields are equal, so the determinant is v * v - v * v = 0 and the matrix cannot be
  // inverted for any finite number. cairo does not accept such a matrix, which makes the closing
  // fill in ExpectRow the important check.
  Numbers(table, "CGContext::ConcatCTM", [](CGBitmapContext& c, double v) { c.ConcatCTM(TransformOf(v)); }, fill);
  Numbers(table, "CGContext::RotateCTM", [](CGBitmapContext& c, double angle) { c.RotateCTM(angle); }, fill);
  Numbers(table, "CGContext::ScaleCTM", [](CGBitmapContext& c, double v) { c.ScaleCTM(v, v); }, fill);
  Numbers(table, "CGContext::TranslateCTM", [](CGBitmapContext& c, double v) { c.TranslateCTM(v, v); }, fill);
  Numbers(table, "CGContext::SetFillColor(colour, alpha)", [](CGBitmapContext& c, double alpha) {
    c.SetFillColor(fw::Color::RGB(0, 0, 255), alpha);
  }, fill);
  Numbers(table, "CGContext::SetStrokeColor(colour, alpha)", [](CGBitmapContext& c, double alpha) {
    c.SetStrokeColor(fw::Color::RGB(0, 0, 255), alpha);
  }, stroke);
  Numbers(table, "CGContext::SetPatternPhase", [](CGBitmapContext& c, double v) { c.SetPatternPhase(SizeOf(v)); },
          fill);
  Numbers(table, "CGContext::SetFontSize", [](CGBitmapContext& c, double size) { c.SetFontSize(size); }, text);
  Numbers(table, "CGContext::SetTextMatrix", [](CGBitmapContext& c, double v) { c.SetTextMatrix(TransformOf(v)); },
          sixPointText);
  Numbers(table, "CGContext::SetTextPosition", [](CGBitmapContext& c, double v) { c.SetTextPosition(v, v); },
          sixPointText);
  Rects(table, "CGContext::AddRect", [](CGBitmapContext& c, const CGRect& r) { c.AddRect(r); }, fillPath);
  Rects(table, "CGContext::AddRects", [](CGBitmapContext& c, const CGRect& r) {
    // A good unit square comes first. With a rectangle that is not finite the fill must still
    // paint nothing, so the good one is not added either.
    c.AddRects({CGRectMake(0, 0, 1, 1), r});
  }, fillPath);
  Rects(table, "CGContext::AddEllipseInRect", [](CGBitmapContext& c, const CGRect& r) { c.AddEllipseInRect(r); },
        fillPath);
  Rects(table, "CGContext::Clear", [](CGBitmapContext& c, const CGRect& r) { c.Clear(r); }, fill);
  Rects(table, "CGContext::FillRect", [](CGBitmapContext& c, const CGRect& r) { c.FillRect(r); });
  Rects(table, "CGContext::FillRects", [](CGBitmapContext& c, const CGRect& r) { c.FillRects({r}); });
  Rects(table, "CGContext::FillEllipseInRect", [](CGBitmapContext& c, const CGRect& r) { c.FillEllipseInRect(r); });
  Rects(table, "CGContext::StrokeEllipseInRect",
        [](CGBitmapContext& c, const CGRect& r) { c.StrokeEllipseInRect(r); });
  Rects(table, "CGContext::StrokeRect", [](CGBitmapContext& c, const CGRect& r) { c.StrokeRect(r); });
  Rects(table, "CGContext::StrokeRect(rect, width)", [](CGBitmapContext& c, const CGRect& r) { c.StrokeRect(r, 2); });
  Rects(table, "CGContext::DrawImage", [&](CGBitmapContext& c, const CGRect& r) { c.DrawImage(image, r); });
  Rects(table, "CGContext::ClipToMask", [&](CGBitmapContext& c, const CGRect& r) { c.ClipToMask(r, mask); }, fill);
  // A refused rectangle has to leave the clip as it was. Clipping to nothing instead would stop
  // the following fill and differ from the untouched context.
  Rects(table, "CGContext::ClipToRect", [](CGBitmapContext& c, const CGRect& r) { c.ClipToRect(r); }, fill);
  Rects(table, "CGContext::ClipToRects", [](CGBitmapContext& c, const CGRect& r) { c.ClipToRects({r}); }, fill);
  // Conversions are arithmetic on the context's transform; nothing is drawn.
  Rects(table, "CGContext::ConvertToDeviceSpace", [](CGBitmapContext& c, const CGRect& r) {
    const Cocoa::NSRect rect{{r.origin.x, r.origin.y}, {r.size.width, r.size.height}};
    if (IsFinite(r)) {
      // The round trip returns the rectangle with its size made positive: an x of 5 with a width
      // of -3 comes back as an x of 2 with a width of 3. The origin is therefore the smaller of
      // the two edges, and the size its absolute value.
      EXPECT_EQ(RectOf(c.ConvertToUserSpace(c.ConvertToDeviceSpace(rect))),
                CGRectMake(std::fmin(r.origin.x, r.origin.x + r.size.width),
                           std::fmin(r.origin.y, r.origin.y + r.size.height), std::fabs(r.size.width),
                           std::fabs(r.size.height)));
    }
  });
  table.Texts("CGContext::ShowText", Expect::AnswersDefault, [&](const std::string& bytes) {
    // Text is neither finite nor infinite, so `true` is passed to skip the pixel comparison. What
    // remains is that the context still fills after showing the bytes.
    ExpectRow(true, [&](CGBitmapContext& c) {
      c.SetFont(font);
      c.SetFontSize(6);
      c.SetTextPosition(1, 1);
      c.ShowText(bytes);
    }, [](CGBitmapContext&) {});
  });
  table.Run();
}

// Red rising with the input, for the shadings.
void RedRamp(void*, const double* in, double* out) {
  // Writes red, green, blue and alpha, so an input of 0.25 gives (0.25, 0, 0, 1). The info pointer
  // is not used, which is why the functions built on this pass null.
  out[0] = in[0], out[1] = 0, out[2] = 0, out[3] = 1;
}
// A pattern cell: its lower-left unit square.
void UnitSquare(void*, void* cell) {
  // The `::` picks the global CGRect that the C function takes. In the 2 by 2 cells used below,
  // the unit square covers a quarter of the cell.
  CGContextFillRect(static_cast<CGContextRef>(cell), ::CGRect{{0, 0}, {1, 1}});
}

TEST_F(CoreGraphicsSweepTest, ObjectNumbersAndTexts) {
  // The domain has one pair, for the single input, and the range has four, one for each value
  // RedRamp writes.
  auto ramp = fw::New<CGFunction>(nullptr, std::vector<double>{0, 1}, std::vector<double>{0, 1, 0, 1, 0, 1, 0, 1},
                                  CGFunctionCallbacks{0, &RedRamp, nullptr});
  auto square = RectanglesPath({CGRectMake(0, 0, 4, 4)});
  auto locked = PDFDocument("secret");
  // The document is a temporary, so the page is used after this reference to its document has
  // gone.
  auto page = PDFDocument()->Page(1);
  ASSERT_TRUE(IsValid(ramp) && *square && locked && page);
  Cocoa::Sweep::Table table;
  // A colour of a value that is no number is none.
  table.Numbers("CGColor(space, components)", Expect::AnswersDefault, [](const double& v) {
    // Finiteness is the only condition: a finite component outside 0 to 1 still has to give a
    // colour.
    EXPECT_EQ(bool(CGColor(CGColorSpace::DeviceRGB(), std::vector<double>{v, 0, 0, 1})), std::isfinite(v));
  });
  table.Numbers("CGColor(colour, alpha)", Expect::AnswersDefault, [](const double& alpha) {
    auto red = fw::New<CGColor>(CGColorSpace::DeviceRGB(), std::vector<double>{1, 0, 0, 1});
    EXPECT_EQ(bool(CGColor(red, alpha)), std::isfinite(alpha));
  });
  // Functions, shadings and patterns of values that are no numbers are
  // none; those of extreme ones draw what they draw.
  const Call fill = [](CGBitmapContext& c) { c.FillRect(CGRectMake(0, 0, 8, 8)); };
  Numbers(table, "CGFunction(domain, range)", [](CGBitmapContext& c, double v) {
    // The number is both the start of the domain and the end of the first range. Order is not
    // required, so 2 gives a domain of {2, 1} and the function still counts as valid.
    auto function = fw::New<CGFunction>(nullptr, std::vector<double>{v, 1}, std::vector<double>{0, v, 0, 1, 0, 1, 0, 1},
                                        CGFunctionCallbacks{0, &RedRamp, nullptr});
    EXPECT_EQ(bool(*function), std::isfinite(v));
    // Drawn even when the function is invalid. The shading must then paint nothing, as the pixels
    // are compared with those of a blank context.
    c.DrawShading(
        fw::New<CGShading>(CGColorSpace::DeviceRGB(), CGPointMake(0, 0), CGPointMake(8, 0), function, true, true));
  });
  Numbers(table, "CGShading(axial)", [&](CGBitmapContext& c, double v) {
    auto shading = fw::New<CGShading>(CGColorSpace::DeviceRGB(), CGPointMake(0, 0), PointOf(v), ramp, true, true);
    EXPECT_EQ(bool(*shading), std::isfinite(v));
    c.DrawShading(shading);
  });
  Numbers(table, "CGShading(radial)", [&](CGBitmapContext& c, double v) {
    // The number is the centre and the radius of the second circle. A negative radius is finite,
    // so the shading is still expected to be valid.
    auto shading = fw::New<CGShading>(CGColorSpace::DeviceRGB(), CGPointMake(4, 4), 1, PointOf(v), v, ramp, true, true);
    EXPECT_EQ(bool(*shading), std::isfinite(v));
    c.DrawShading(shading);
  });
  Numbers(table, "CGPattern(matrix, steps)", [](CGBitmapContext& c, double v) {
    auto pattern = fw::New<CGPattern>(nullptr, CGRectMake(0, 0, 2, 2), TransformOf(v), v, v,
                                      CGPatternTiling::NoDistortion, true, CGPatternCallbacks{0, &UnitSquare, nullptr});
    EXPECT_EQ(bool(*pattern), std::isfinite(v));
    // An invalid pattern, unlike a null one, must be ignored and leave the default fill in force.
    // The fill that follows then matches the one in the untouched context.
    c.SetFillPattern(pattern, {1});
  }, fill);
  Rects(table, "CGPattern(bounds)", [](CGBitmapContext& c, const CGRect& bounds) {
    auto pattern = fw::New<CGPattern>(nullptr, bounds, CGAffineTransformIdentity(), 2, 2,
                                      CGPatternTiling::NoDistortion, true, CGPatternCallbacks{0, &UnitSquare, nullptr});
    // Only finiteness counts, so bounds with a zero or negative size still make a valid pattern.
    EXPECT_EQ(bool(*pattern), IsFinite(bounds));
    c.SetFillPattern(pattern, {1});
  }, fill);
  table.Numbers("CGPath::ContainsPoint", Expect::AnswersDefault, [&](const double& v) {
    EXPECT_FALSE(square->ContainsPoint(PointOf(v), false));
    // With v in every field the point (1, 1) maps to (3v, 3v): 2 gives (6, 6), outside the 4 by 4
    // square, but 1 would give (3, 3), inside. Like the line above, this relies on the sweep's
    // numbers missing the square.
    EXPECT_FALSE(square->ContainsPoint(CGPointMake(1, 1), TransformOf(v), false));
  });
  // No rectangle to fit the page into: no transform.
  table.Rects("CGPDFPage::DrawingTransform", Expect::AnswersDefault, [&](const Cocoa::NSRect& r) {
    // Goes through table.Rects directly, without asking for finiteness: every rectangle the sweep
    // supplies, finite or not, has to give the identity.
    EXPECT_EQ(page->DrawingTransform(CGPDFBox::MediaBox, RectOf(r), 0, true), CGAffineTransformIdentity());
  });
  table.Texts("CGColorSpace::CreateWithName", Expect::AnswersDefault,
              [](const std::string& name) { EXPECT_EQ(CGColorSpace::CreateWithName(name), nullptr); });
  table.Texts("CGPDFDocument::Unlock", Expect::AnswersDefault, [&](const std::string& password) {
    // The document is shared by all the texts, so if one of them opened it, the check would fail
    // for those after it as well. The result of Unlock is not used; the state of the document is
    // what counts.
    locked->Unlock(password);
    EXPECT_FALSE(locked->IsUnlocked());
  });
  table.Run();
}

} // namespace
} // namespace CoreGraphics
