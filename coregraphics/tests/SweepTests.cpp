// Every CoreGraphics member that takes an object, called with Nil, and every
// index, count or enumerated parameter called with -1 and a number past 32
// bits, on real objects of the layer.
#include <cmath>
#include <functional>
#include <string>

#include "appkit/ATSFont.h"
#include "bridge/testing/Sweep.h"
#include "corefoundation/CFData.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFURL.h"
#include "coregraphics/CGColor.h"
#include "coregraphics/CGContextGraphicsPort.h"
#include "coregraphics/CGFont.h"
#include "coregraphics/CGFunction.h"
#include "coregraphics/CGPattern.h"
#include "coregraphics/CGShading.h"
#include "coregraphics/tests/CoreGraphicsTesting.h"

namespace CoreGraphics {
namespace {

using namespace Testing;
using Cocoa::Sweep::Expect;

class CoreGraphicsSweepTest : public Cocoa::PooledTest {};

TEST_F(CoreGraphicsSweepTest, ContextMembers) {
  auto context = RGBContext(8, 8);
  ASSERT_TRUE(*context);
  const CGRect all = CGRectMake(0, 0, 8, 8);
  const fw::Color clear = Pixels(*context)->Pixel(4, 4);
  auto transparent = [&] { return Pixels(*context)->Pixel(4, 4) == clear; };
  Cocoa::Sweep::Table table;
  table
      .Row("CGContext::AddPath", Expect::AnswersDefault,
           [&] {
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
             context->SetFillColor(fw::Ref<CGColor>());
             context->FillRect(all); // the default fill, black
             EXPECT_EQ(fw::Color::RGB(0, 0, 0), Pixels(*context)->Pixel(4, 4));
             context->Clear(all);
           })
      .Row("CGContext::SetStrokeColor", Expect::AnswersDefault, [&] { context->SetStrokeColor(fw::Ref<CGColor>()); })
      .Row("CGContext::SetFillPattern", Expect::NilObject,
           [&] {
             context->SetFillPattern(nullptr, {1, 0, 0, 1});
           })
      .Row("CGContext::SetStrokePattern", Expect::NilObject, [&] { context->SetStrokePattern(nullptr, {1}); })
      .Row("CGContext::SetFont", Expect::AnswersDefault, [&] { context->SetFont(nullptr); })
      .Index("CGContext::SetLineDash count", Expect::AnswersDefault,
             [&](int64_t count) {
               context->SetLineDash(0, {2, 2}, uint32_t(count));
             })
      .Index("CGContext::DrawPath mode", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t mode) {
               context->AddRect(all);
               context->DrawPath(CGPathDrawingMode(mode));
               EXPECT_TRUE(transparent());
               context->BeginPath();
             })
      .Index("CGContext::PathContainsPoint mode", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t mode) {
               context->AddRect(all);
               EXPECT_FALSE(context->PathContainsPoint({4, 4}, CGPathDrawingMode(mode)));
               context->BeginPath();
             })
      .Index("CGContext::AddArc clockwise", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t clockwise) {
               context->AddArc(4, 4, 2, 0, 1, clockwise);
               EXPECT_FALSE(context->IsPathEmpty());
               context->BeginPath();
             })
      .Index("CGContext::SetBlendMode", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t mode) {
               context->SaveGState();
               context->SetBlendMode(CGBlendMode(mode));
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
        context->SetInterpolationQuality(CGInterpolationQuality::High);
        context->SetInterpolationQuality(CGInterpolationQuality(quality));
        EXPECT_EQ(CGInterpolationQuality::High, context->InterpolationQuality());
      });
  table.Run();
}

// An arc with a number that is no finite one adds nothing, at once; one with
// the type's extremes returns.
TEST_F(CoreGraphicsSweepTest, ArcsOfOddNumbers) {
  auto context = RGBContext(8, 8);
  ASSERT_TRUE(*context);
  Cocoa::Sweep::Table table;
  const auto arc = [&](const std::string& member, const std::function<void(double)>& add) {
    table.Numbers(member, Expect::AnswersDefault, [&context, add](double number) {
      context->BeginPath();
      context->MoveToPoint(1, 1);
      add(number);
      if (!std::isfinite(number)) EXPECT_EQ(context->PathCurrentPoint(), CGPointMake(1, 1));
    });
  };
  arc("CGContext::AddArc x", [&](double n) { context->AddArc(n, 4, 2, 0, 1, 0); });
  arc("CGContext::AddArc y", [&](double n) { context->AddArc(4, n, 2, 0, 1, 0); });
  arc("CGContext::AddArc radius", [&](double n) { context->AddArc(4, 4, n, 0, 1, 0); });
  arc("CGContext::AddArc startAngle", [&](double n) { context->AddArc(4, 4, 2, n, 1, 0); });
  arc("CGContext::AddArc endAngle", [&](double n) { context->AddArc(4, 4, 2, 0, n, 0); });
  arc("CGContext::AddArc endAngle clockwise", [&](double n) { context->AddArc(4, 4, 2, 0, n, 1); });
  arc("CGContext::AddArc startAngle clockwise", [&](double n) { context->AddArc(4, 4, 2, n, 0, 1); });
  arc("CGContext::AddArcToPoint x1", [&](double n) { context->AddArcToPoint(n, 4, 4, 6, 1); });
  arc("CGContext::AddArcToPoint y1", [&](double n) { context->AddArcToPoint(4, n, 4, 6, 1); });
  arc("CGContext::AddArcToPoint x2", [&](double n) { context->AddArcToPoint(4, 1, n, 6, 1); });
  arc("CGContext::AddArcToPoint y2", [&](double n) { context->AddArcToPoint(4, 1, 6, n, 1); });
  arc("CGContext::AddArcToPoint radius", [&](double n) { context->AddArcToPoint(4, 1, 4, 6, n); });
  table.Run();
}

TEST_F(CoreGraphicsSweepTest, ObjectMembers) {
  auto image = SolidImage(4, 4, fw::Color::RGB(255, 0, 0));
  auto red = fw::New<CGColor>(CGColorSpace::DeviceRGB(), std::vector<double>{1, 0, 0, 1});
  auto path = RectanglesPath({CGRectMake(0, 0, 2, 2)});
  auto font = CGFont::Create(ATSForFonts::ATSFont::FindFromName("DejaVu Sans"));
  ASSERT_TRUE(*image && *red && *path && font);
  Cocoa::Sweep::Table table;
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
               EXPECT_TRUE(CGPattern(nullptr, CGRectMake(0, 0, 2, 2), CGAffineTransformIdentity(), 2, 2,
                                     CGPatternTiling(tiling), true, {}));
             })
      .Row("CGFunction(info)", Expect::AnswersDefault,
           [&] {
             EXPECT_TRUE(CGFunction(nullptr, {0, 1}, {0, 1}, {}));
           })
      .Row("CGShading(axial)", Expect::AnswersDefault,
           [&] {
             CGShading shading(nullptr, {0, 0}, {1, 1}, nullptr, false, false);
             EXPECT_FALSE(shading);
             EXPECT_EQ(nullptr, shading.ShadingFunction());
           })
      .Row("CGShading(radial)", Expect::AnswersDefault,
           [&] {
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
  ASSERT_EQ(3, document->PageCount());
  auto page = document->Page(1);
  ASSERT_TRUE(page);
  // A whole number of turns more or less is the same rotation.
  auto sameRotation = [&](int64_t quarters) {
    EXPECT_EQ(page->DrawingTransform(CGPDFBox::MediaBox, CGRectMake(0, 0, 100, 100), (quarters % 4 + 4) % 4, true),
              page->DrawingTransform(CGPDFBox::MediaBox, CGRectMake(0, 0, 100, 100), quarters, true));
  };
  Cocoa::Sweep::Table table;
  table
      .Index("CGPDFDocument::Page", Expect::AnswersDefault,
             [&](int64_t number) { EXPECT_EQ(nullptr, document->Page(number)); })
      .Index("CGPDFPage::BoxRect", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t box) { EXPECT_EQ(CGRectNull(), page->BoxRect(CGPDFBox(box))); })
      .Index("CGPDFPage::DrawingTransform box", Expect::AnswersDefault, Expect::OutOfBounds,
             [&](int64_t box) {
               EXPECT_EQ(CGAffineTransformIdentity(),
                         page->DrawingTransform(CGPDFBox(box), CGRectMake(0, 0, 100, 100), 0, true));
             })
      .Index("CGPDFPage::DrawingTransform rotation", Expect::AnswersDefault, sameRotation)
      .Row("CGPDFPage::DrawingTransform rotation(2^25)", Expect::AnswersDefault,
           [&] { sameRotation(int64_t{1} << 25); });
  table.Run();
}

} // namespace
} // namespace CoreGraphics
