// Drawing needs the display: into an image between LockFocus and
// UnlockFocus, read back from the focused image.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "appkit/NSAffineTransform.h"
#include "appkit/NSAttributedString.h"
#include "appkit/NSBezierPath.h"
#include "appkit/NSBitmapImageRep.h"
#include "appkit/NSColor.h"
#include "appkit/NSGraphicsContext.h"
#include "appkit/NSImage.h"
#include "appkit/NSTextTable.h"
#include "appkit/NSWindow.h"
#include "appkit/tests/DrawingEntries.h"
#include "appkit/tests/ImageTestSupport.h"
#include "bridge/NativeException.h"
#include "coregraphics/CGContext.h"
#include "framework/Exceptions.h"
#include "gui/Window.h"

namespace Cocoa {
namespace {

// Draws small shapes off the screen and then checks single pixels. The drawing goes into an
// NSImage between LockFocus and UnlockFocus, into a fw::Picture through its Graphics, or into the
// pixels of an NSBitmapImageRep whose context is made current; Drawn wraps the first way and hands
// back a bitmap for IsRed to probe. The current context is shared by the whole process, so a test
// that swaps it here puts the former one back before it reads results. Unflipped drawing has y
// running up while pixel rows run down: in an image of height h, drawing row y is read at pixel
// row h - 1 - y.
class DrawingTest : public ImageTest {
protected:
  // Draws into an 8 × 8 image with red filling and answers what it holds.
  // The read-back goes through the current transform, so the drawing's own
  // state is restored first.
  template <class F> static fw::Ref<NSBitmapImageRep> Drawn(F&& draw) {
    NSImage image(NSSize{8, 8});
    image.LockFocus();
    // The save comes after LockFocus, so it applies to the image's own context, and before the
    // colour and the drawing, so the restore undoes whatever transform the callable leaves behind.
    NSGraphicsContext::SaveCurrentState();
    NSColor::ColorWithRGB(1, 0, 0, 1)->SetFillColor();
    draw();
    NSGraphicsContext::RestoreCurrentState();
    // This constructor reads from whatever has the focus, so it has to run before UnlockFocus. The
    // rectangle covers the whole image, which makes bitmap columns match the x of the drawing.
    auto bitmap = fw::New<NSBitmapImageRep>(NSRect{{0, 0}, {8, 8}});
    image.UnlockFocus();
    return bitmap;
  }
  // The transform is only built here. It affects no drawing until the caller applies it with
  // Concat, which adds to the current transform, or Set, which replaces it.
  static fw::Ref<NSAffineTransform> Translation(double x, double y) {
    auto transform = NSAffineTransform::Create();
    transform->Translate(x, y);
    return transform;
  }
  // Row 0 is the top row. A pixel that gives no valid colour counts as not red, and the thresholds
  // leave room for rounding in colour conversion while still refusing a half-covered or half-clear
  // pixel.
  static bool IsRed(const fw::Ref<NSBitmapImageRep>& bitmap, int64_t x, int64_t y) {
    auto color = bitmap->GetColor(x, y);
    return IsValid(color) && color->AlphaComponent() > 0.9 && color->RedComponent() > 0.9 &&
           color->GreenComponent() < 0.1;
  }
};

TEST_F(DrawingTest, AFilledPathColoursItsPixels) {
  auto bitmap = Drawn([] { NSBezierPath::bezierPathWithRect({{0, 0}, {4, 8}})->fill(); });
  // The probes below take one pixel for one point. A bitmap of another scale would put them in
  // other columns, so the width is settled first. The path covers x from 0 to 4 at full height:
  // column 1 is inside, column 6 outside.
  ASSERT_EQ(8, bitmap->PixelsWide());
  EXPECT_TRUE(IsRed(bitmap, 1, 3));
  EXPECT_FALSE(IsRed(bitmap, 6, 3));
}

// A block's frame holds its margins: the border and background lie inside
// them, drawn by the block itself or, for a cell, by its table.
TEST_F(DrawingTest, ATextBlockDrawsItsBackgroundAndBordersInsideItsMargins) {
  using Layer = NSTextBlock::NSTextBlockLayer;
  using ValueType = NSTextBlock::NSTextBlockValueType;
  // Gives the lone block and the table cell the same measures and colours, so one set of expected
  // pixels serves both. On each side the widths add up to 3 + 1 + 2 = 6 points between the frame
  // and the content.
  const auto dress = [](NSTextBlock& block) {
    block.SetWidth(ValueType::Absolute, Layer::Margin, 3);
    block.SetWidth(ValueType::Absolute, Layer::Border, 1);
    block.SetWidth(ValueType::Absolute, Layer::Padding, 2);
    block.SetBackgroundColor(NSColor::ColorWithRGB(1, 0, 0, 1));
    block.SetBorderColor(NSColor::ColorWithRGB(0, 0, 1, 1));
  };
  auto block = fw::New<NSTextBlock>();
  dress(*block);
  auto table = fw::New<NSTextTable>();
  table->SetNumberOfColumns(1);
  auto cell = fw::New<NSTextTableBlock>(table, 0, 1, 0, 1);
  dress(*cell);
  // The frame spans x 5 to 35 and y 5 to 25. From the left come the margin at 5 to 8, the border
  // at 8 to 9 and the padding at 9 to 11; from the right the margin at 32 to 35 and the border at
  // 31 to 32. The margins also take y 5 to 8 and 22 to 25. The pixels probed below lie one in each
  // band.
  const NSRect frame{{5, 5}, {30, 20}};
  // Three roads to the same picture: a block drawing itself, a table drawing its cell, and a cell
  // asked directly. A cell that left out its table, or drew a second time with other insets, would
  // differ from the first.
  const std::function<void()> draws[] = {
      [&] { block->DrawBackground(frame, nullptr, {0, 1}, nullptr); },
      [&] { table->DrawBlockBackground(cell, frame, nullptr, {0, 1}, nullptr); },
      [&] { cell->DrawBackground(frame, nullptr, {0, 1}, nullptr); },
  };
  for (size_t index = 0; index < std::size(draws); ++index) {
    SCOPED_TRACE(index);
    // A new image for each road, so that pixels left by one cannot make the next one pass.
    NSImage image(NSSize{40, 40});
    image.LockFocus();
    // The ground is opaque white, so an untouched margin can be told from the red background and
    // the blue border, and a block that painted its margins would show.
    NSColor::ColorWithRGB(1, 1, 1, 1)->SetFillColor();
    NSBezierPath::bezierPathWithRect({{0, 0}, {40, 40}})->fill();
    draws[index]();
    auto bitmap = fw::New<NSBitmapImageRep>(NSRect{{0, 0}, {40, 40}});
    image.UnlockFocus();
    // Rows count from the top; the image's y from the bottom.
    const auto at = [&](int64_t x, int64_t y) {
      // The image is 40 high, so y = 15 is read at row 39 - 15 = 24 and y = 6 at row 33.
      auto color = bitmap->GetColor(x, 39 - y);
      // Adding 0.5 before the cut to int rounds each component to 0 or 1: 0.98 becomes 1 and 0.02
      // becomes 0. The comparisons below are then exact in spite of small conversion errors.
      return std::array<int, 3>{int(color->RedComponent() + 0.5), int(color->GreenComponent() + 0.5),
                                int(color->BlueComponent() + 0.5)};
    };
    using RGB = std::array<int, 3>;
    EXPECT_EQ(at(20, 15), (RGB{1, 0, 0}));  // background
    EXPECT_EQ(at(9, 15), (RGB{1, 0, 0}));   // padding
    EXPECT_EQ(at(8, 15), (RGB{0, 0, 1}));   // border
    EXPECT_EQ(at(31, 15), (RGB{0, 0, 1}));
    EXPECT_EQ(at(6, 15), (RGB{1, 1, 1}));   // margins
    EXPECT_EQ(at(33, 15), (RGB{1, 1, 1}));
    EXPECT_EQ(at(20, 6), (RGB{1, 1, 1}));
    EXPECT_EQ(at(20, 24), (RGB{1, 1, 1}));
  }
}

// Both absent, or both over the same native context.
bool SameContext(const fw::Ref<NSGraphicsContext>& a, const fw::Ref<NSGraphicsContext>& b) {
  // The references themselves cannot be compared, because each reading of the current context
  // makes a new wrapper; Compare answers 0 when both wrap the same native context. One present and
  // one absent count as different.
  return a && b ? a->Compare(b.get()) == 0 : !a && !b;
}

TEST_F(DrawingTest, FlippedFocusDrawsFromTheTopAndUnlocksBalanced) {
  for (const bool flipped : {false, true}) {
    SCOPED_TRACE(flipped ? "flipped" : "not flipped");
    auto before = NSGraphicsContext::CurrentContext();
    NSImage image(NSSize{4, 4});
    image.LockFocusFlipped(flipped);
    // Without this, a focus that failed to install its own context would still pass the balance
    // check after UnlockFocus, since nothing would have changed.
    EXPECT_FALSE(SameContext(before, NSGraphicsContext::CurrentContext()));
    EXPECT_EQ(flipped, NSGraphicsContext::CurrentContext()->Flipped());
    NSColor::ColorWithRGB(1, 0, 0, 1)->SetFillColor();
    // A strip one point high at y = 0. Unflipped, that is the bottom of the image, pixel row 3;
    // flipped, y runs down and the same strip is row 0. The opposite row is checked too, so
    // filling everything would fail.
    NSBezierPath::fillRect({{0, 0}, {4, 1}});
    image.UnlockFocus();
    EXPECT_TRUE(SameContext(before, NSGraphicsContext::CurrentContext()));
    auto picture = image.MakePicture();
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(fw::Color::RGB(255, 0, 0), picture->Pixel(1, flipped ? 0 : 3));
    EXPECT_NE(fw::Color::RGB(255, 0, 0), picture->Pixel(1, flipped ? 3 : 0));
    image.LockFocus();  // the plain focus after a flipped one is not flipped
    EXPECT_FALSE(NSGraphicsContext::CurrentContext()->Flipped());
    image.UnlockFocus();
  }
}

// A "T" drawn into an image stands upright, its bar above its stem, whether
// the focus is flipped or not.
TEST_F(DrawingTest, TextStandsUprightInAFlippedFocus) {
  for (const bool flipped : {false, true}) {
    SCOPED_TRACE(flipped ? "flipped" : "not flipped");
    NSImage image(NSSize{24, 24});
    image.LockFocusFlipped(flipped);
    NSAttributedString("T").Draw(NSPoint{4, 4});
    image.UnlockFocus();
    auto picture = image.MakePicture();
    ASSERT_NE(nullptr, picture);
    std::vector<int> inkPerRow;  // of the rows with ink, top down
    for (int64_t y = 0; y < picture->Height(); ++y) {
      int ink = 0;
      // Alpha in fw::Color counts transparency, 0 for opaque and 255 for clear, so a value below
      // 128 means a pixel more than half covered. Light antialiasing at the edges of the glyph is
      // left out.
      for (int64_t x = 0; x < picture->Width(); ++x) ink += picture->Pixel(x, y).Alpha < 128;
      if (ink) inkPerRow.push_back(ink);
    }
    // With fewer than four inked rows, the first and the last might belong to the same stroke and
    // the comparison would say nothing about which way up the letter stands.
    ASSERT_GE(inkPerRow.size(), 4u);
    // The bar is wider than the stem, so an upright letter has more ink in its first row than in
    // its last. Upside down, the order would be reversed.
    EXPECT_GT(inkPerRow.front(), inkPerRow.back());
  }
}

TEST_F(DrawingTest, TheCurrentContextReadTwiceIsTheSame) {
  NSImage image(NSSize{4, 4});
  image.LockFocus();
  auto first = NSGraphicsContext::CurrentContext();
  auto second = NSGraphicsContext::CurrentContext();
  image.UnlockFocus();
  ASSERT_TRUE(IsValid(first));
  // Two readings give two wrappers, so comparing references says nothing about the context. Code
  // that needs to know whether it is the same one has to use Compare, as the next line does.
  EXPECT_NE(first, second);
  EXPECT_EQ(0, first->Compare(second.get()));
}

TEST_F(DrawingTest, APicturesGraphicsGetsAContext) {
  auto picture = fw::New<fw::Picture>(4, 4);
  NSGraphicsContext context(picture->Graphics());
  EXPECT_NE(nullptr, context.Id());
  EXPECT_TRUE(IsValid(NSGraphicsContext::CreateWithGraphicsPort(picture->Graphics(), true)));
  // With no Graphics the constructor still gives a wrapper, one with a null Id, while the
  // factories below answer no object at all. The cast picks the overload that takes a raw port
  // pointer.
  EXPECT_EQ(nullptr, NSGraphicsContext(fw::Ref<fw::Graphics>()).Id());
  EXPECT_EQ(nullptr, NSGraphicsContext::CreateWithGraphicsPort(fw::Ref<fw::Graphics>(), false));
  EXPECT_EQ(nullptr, NSGraphicsContext::CreateWithGraphicsPort(static_cast<void*>(nullptr), false));
}

TEST_F(DrawingTest, CoreGraphicsDrawsIntoTheFocusedImage) {
  auto bitmap = Drawn([] {
    // The shift is made through AppKit and the fill through CGContext on the same port. The pixel
    // lands in column 2 only if both share one transform.
    Translation(2, 0)->Concat();
    CoreGraphics::CGContext port(CoreFoundation::CFTypeRef{NSGraphicsContext::CurrentContext()->GraphicsPort()}, false);
    // A failed ASSERT leaves just this lambda. Drawn still restores the state and unlocks the
    // image, and the red checks after it then fail as well.
    ASSERT_TRUE(port);
    port.SetFillColor(fw::Color::RGB(255, 0, 0), 1);
    port.FillRect(CoreGraphics::CGRectMake(0, 0, 1, 1));
  });
  EXPECT_TRUE(IsRed(bitmap, 2, 7)); // user (0, 0) after the translation: the bottom row
  EXPECT_FALSE(IsRed(bitmap, 0, 7));
  EXPECT_FALSE(IsRed(bitmap, 2, 6));
}

TEST_F(DrawingTest, AppKitDrawsIntoAPicture) {
  auto picture = fw::New<fw::Picture>(4, 4);
  // Kept so that the picture's context does not stay current for later tests. It may be absent,
  // and then absence is what gets restored.
  auto previous = NSGraphicsContext::CurrentContext();
  NSGraphicsContext::SetCurrentContext(NSGraphicsContext::CreateWithGraphicsPort(picture->Graphics(), false));
  NSColor::ColorWithRGB(1, 0, 0, 1)->SetFillColor();
  NSBezierPath::bezierPathWithRect({{0, 0}, {1, 1}})->fill();
  NSGraphicsContext::CurrentContext()->Flush(); // no display to flush: nothing happens
  NSGraphicsContext::SetCurrentContext(previous);
  EXPECT_EQ(fw::Color::RGB(255, 0, 0), picture->Pixel(0, 3)); // the bottom-left pixel
  // The fourth argument is transparency, so this is the value of a pixel nothing was drawn on:
  // black and wholly clear.
  EXPECT_EQ(fw::Color::RGB(0, 0, 0, 255), picture->Pixel(1, 3));
  EXPECT_EQ(fw::Color::RGB(0, 0, 0, 255), picture->Pixel(0, 2));
}

TEST_F(DrawingTest, AFlippedPortContextDrawsFromTheTop) {
  for (const bool flipped : {false, true}) {
    SCOPED_TRACE(flipped ? "flipped" : "not flipped");
    auto picture = fw::New<fw::Picture>(4, 4);
    auto context = NSGraphicsContext::CreateWithGraphicsPort(picture->Graphics(), flipped);
    ASSERT_TRUE(IsValid(context));
    EXPECT_EQ(flipped, context->Flipped());
    auto previous = NSGraphicsContext::CurrentContext();
    NSGraphicsContext::SetCurrentContext(context);
    NSColor::ColorWithRGB(1, 0, 0, 1)->SetFillColor();
    NSBezierPath::fillRect({{0, 0}, {1, 1}});
    NSGraphicsContext::SetCurrentContext(previous);
    // The unit square at the origin lands in the first row when flipped, and in row 3 of this
    // picture 4 high when not.
    EXPECT_EQ(fw::Color::RGB(255, 0, 0), picture->Pixel(0, flipped ? 0 : 3));
    EXPECT_EQ(fw::Color::RGB(0, 0, 0, 255), picture->Pixel(0, flipped ? 3 : 0));
  }
}

// Contexts over pictures and bitmaps draw off the screen, and say so, also
// as the current context.
TEST_F(DrawingTest, PictureAndBitmapContextsDoNotDrawToTheScreen) {
  auto picture = fw::New<fw::Picture>(4, 4);
  // The 8-byte block is not the pixel storage: 4 × 4 pixels of 4 one-byte samples would take 64
  // bytes.
  auto bitmap = fw::New<NSBitmapImageRep>(fw::New<fw::MemoryBlock>(8), 4, 4, 8, 4, true, false,
                                          "NSDeviceRGBColorSpace", 0, 0);
  auto previous = NSGraphicsContext::CurrentContext();
  for (const auto& context : {NSGraphicsContext::CreateWithGraphicsPort(picture->Graphics(), false),
                              NSGraphicsContext::CreateWithBitmapImageRep(bitmap)}) {
    ASSERT_TRUE(IsValid(context));
    EXPECT_FALSE(context->DrawingToScreen());
    // The class-wide question is about whichever context is current, so the context has to be
    // installed before asking and taken out again before the next round.
    NSGraphicsContext::SetCurrentContext(context);
    EXPECT_FALSE(NSGraphicsContext::CurrentContextDrawingToScreen());
    NSGraphicsContext::SetCurrentContext(previous);
  }
}

// Bitmap rows run down from the top; the context's y runs up from the bottom.
TEST_F(DrawingTest, ABitmapContextDrawsIntoTheBitmapsPixels) {
  constexpr uint32_t AlphaFirstNonpremultiplied = 1 | 2;
  const struct {
    const char* layout;
    int64_t samples;
    bool alpha;
    const char* space;
    uint32_t format;
  } cases[] = {
      {"RGBA", 4, true, "NSDeviceRGBColorSpace", 0},
      {"ARGB, straight alpha", 4, true, "NSDeviceRGBColorSpace", AlphaFirstNonpremultiplied},
      {"RGB", 3, false, "NSCalibratedRGBColorSpace", 0},
      {"grey with alpha", 2, true, "NSDeviceWhiteColorSpace", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    auto bitmap = fw::New<NSBitmapImageRep>(fw::New<fw::MemoryBlock>(8), 4, 4, 8, c.samples, c.alpha, false, c.space,
                                            c.format, 0, 0);
    auto context = NSGraphicsContext::CreateWithBitmapImageRep(bitmap);
    ASSERT_TRUE(IsValid(context));
    EXPECT_FALSE(context->Flipped());
    auto previous = NSGraphicsContext::CurrentContext();
    NSGraphicsContext::SetCurrentContext(context);
    NSColor::ColorWithRGB(1, 1, 1, 1)->SetFillColor();
    // Covers columns 0 and 1 of the bottom row, which is bitmap row 3. The later square at (2, 2)
    // lies at row 3 - 2 = 1.
    NSBezierPath::fillRect({{0, 0}, {2, 1}});
    bitmap->SetColor(NSColor::ColorWithRGB(1, 1, 1, 1), 3, 0);  // a pixel set meanwhile stays
    // A second fill after the pixel was set from outside: a context that drew into a copy of its
    // own and then wrote it back whole would wipe that pixel out here.
    NSBezierPath::fillRect({{2, 2}, {1, 1}});
    NSGraphicsContext::SetCurrentContext(previous);
    // A colour from the grey layout is read by its white component, since it has no red one;
    // layouts with three or more samples are read by red. White is drawn because it has a
    // counterpart in each of these layouts.
    auto white = [&](int64_t x, int64_t y) {
      auto color = bitmap->GetColor(x, y);
      if (!IsValid(color) || color->AlphaComponent() < 0.9) return false;
      return (c.samples >= 3 ? color->RedComponent() : color->WhiteComponent()) > 0.9;
    };
    EXPECT_TRUE(white(0, 3));
    EXPECT_TRUE(white(1, 3));
    EXPECT_FALSE(white(2, 3));
    EXPECT_FALSE(white(0, 2));
    EXPECT_FALSE(white(0, 0));
    EXPECT_TRUE(white(3, 0));
    EXPECT_TRUE(white(2, 1));
  }
  auto planar = fw::New<NSBitmapImageRep>(fw::New<fw::MemoryBlock>(4 * 8), 4, 4, 8, 4, true, true,
                                          "NSDeviceRGBColorSpace", 0, 0);
  EXPECT_EQ(nullptr, NSGraphicsContext::CreateWithBitmapImageRep(planar));  // no meshed samples to draw into
}

// A 4 × 4 image whose top-left quarter alone is red, drawn into an 8 × 8
// canvas by each form of Draw; the canvas's rows run down from the top.
TEST_F(DrawingTest, TheFourDrawFormsPlaceThePartOfTheImageTheyAreGiven) {
  auto source = fw::New<fw::Picture>(4, 4);
  for (int64_t y = 0; y < 2; ++y)
    for (int64_t x = 0; x < 2; ++x) source->SetPixel(x, y, fw::Color::RGB(255, 0, 0));
  auto image = NSImage::CreateWithPicture(source);
  const auto over = NSImage::NSComposite(2);
  // Parts are given in the image's own coordinates with y running up, so the top two pixel rows of
  // the source are y 2 to 4.
  const NSRect redQuarter{{0, 2}, {2, 2}}, topHalf{{0, 2}, {4, 2}};
  using Pixels = std::vector<std::pair<int64_t, int64_t>>;
  // The expected pixels follow from the placement. The whole image at (2, 2) covers x and y 2 to
  // 6, and its red quarter x 2 to 4, y 4 to 6, which is columns 2 and 3 of rows 2 and 3. The top
  // half put at (4, 0) fills rows 6 and 7, red in columns 4 and 5. Scaled by two, the red quarter
  // takes columns and rows 0 to 3.
  const struct {
    const char* form;
    std::function<void()> draw;
    Pixels red, clear;
    // Expected fw::Color transparency of the red pixels. Drawing at 0.5 over a clear canvas gives
    // 255 × 0.5 = 127.5, hence 128 with a tolerance of 3 for rounding.
    int transparency;
  } cases[] = {
      {"the whole image at a point", [&] { image->Draw(NSPoint{2, 2}, over, 1.0); }, {{2, 2}, {3, 3}},
       {{4, 2}, {2, 4}, {5, 5}, {1, 1}}, 0},
      {"a part at a point", [&] { image->Draw(NSPoint{4, 0}, topHalf, over, 1.0); }, {{4, 6}, {5, 7}},
       {{6, 6}, {7, 7}, {4, 5}, {1, 7}}, 0},
      {"scaled into a rectangle, with hints", [&] { image->Draw({{0, 0}, {4, 4}}, {{0, 0}, {8, 8}}, over, 1.0, false, nullptr); },
       {{1, 1}, {2, 2}}, {{5, 1}, {1, 5}, {6, 6}}, 0},
      {"a part into a rectangle, half opaque", [&] { image->Draw(redQuarter, {{4, 0}, {4, 4}}, over, 0.5); },
       {{5, 5}, {6, 6}}, {{2, 2}, {1, 6}, {5, 2}}, 128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    NSImage canvas(NSSize{8, 8});
    canvas.LockFocus();
    c.draw();
    canvas.UnlockFocus();
    auto picture = canvas.MakePicture();
    ASSERT_NE(nullptr, picture);
    for (const auto& [x, y] : c.red) {
      const fw::Color pixel = picture->Pixel(x, y);
      EXPECT_EQ(255, pixel.Red) << x << ", " << y;
      EXPECT_NEAR(c.transparency, pixel.Alpha, 3) << x << ", " << y;
    }
    for (const auto& [x, y] : c.clear) EXPECT_EQ(255, picture->Pixel(x, y).Alpha) << x << ", " << y;
  }
}

TEST_F(DrawingTest, SetReplacesTheTransformThatConcatAddsTo) {
  auto bitmap = Drawn([] {
    Translation(2, 0)->Concat();
    // Had Set added to the first shift, the strip would cover columns 6 and 7; had it done
    // nothing, columns 2 and 3. Red at 4 and 5 rules out both.
    Translation(4, 0)->Set();
    NSBezierPath::bezierPathWithRect({{0, 0}, {2, 8}})->fill();
  });
  EXPECT_TRUE(IsRed(bitmap, 4, 3));
  EXPECT_TRUE(IsRed(bitmap, 5, 3));
  EXPECT_FALSE(IsRed(bitmap, 6, 3));  // not 2 + 4
  EXPECT_FALSE(IsRed(bitmap, 1, 3));
}

// A context's own saved state, and the current context with its state
// saved by the class: each comes back as it was.
TEST_F(DrawingTest, SavedStatesComeBackAndFlushingKeepsTheDrawing) {
  auto bitmap = fw::New<NSBitmapImageRep>(fw::New<fw::MemoryBlock>(8), 8, 8, 8, 4, true, false,
                                          "NSDeviceRGBColorSpace", 0, 0);
  auto context = NSGraphicsContext::CreateWithBitmapImageRep(bitmap);
  ASSERT_TRUE(IsValid(context));
  auto previous = NSGraphicsContext::CurrentContext();
  NSGraphicsContext::SetCurrentContext(context);
  NSColor::ColorWithRGB(1, 0, 0, 1)->SetFillColor();
  auto shift = Translation(4, 0);
  // The first pair saves and restores on the context object itself, the second below through the
  // class. A shift surviving either pair would move the strip away from column 1.
  context->SaveState();
  shift->Concat();
  context->RestoreState();
  NSGraphicsContext::SaveCurrentState();
  shift->Concat();
  // The context is swapped out between the save and the restore, so RestoreCurrentState has to
  // bring back which context was current as well as its transform.
  NSGraphicsContext::SetCurrentContext(previous);
  NSGraphicsContext::RestoreCurrentState();
  EXPECT_TRUE(SameContext(context, NSGraphicsContext::CurrentContext()));
  NSBezierPath::fillRect({{0, 0}, {2, 8}});
  context->Flush();
  NSGraphicsContext::SetCurrentContext(previous);
  EXPECT_TRUE(IsRed(bitmap, 1, 3));  // neither shift is left
  EXPECT_FALSE(IsRed(bitmap, 5, 3));
}

// Each call answers, or raises a framework exception before GNUstep sees
// the argument.
// A numbered graphics state of the context (GNUstep's GSDefineGState gives
// them, as a view's or window's gState does) comes back whole; a number that
// names none changes nothing, and the context draws on.
TEST_F(DrawingTest, SettingAGraphicsStateNumberBringsThatStateBack) {
  // Reads the horizontal offset of the current transform. Focus may bring an offset of its own, so
  // the test compares differences from a base reading and never the raw value.
  auto shift = [] {
    return NSAffineTransform(Send<id>(NSGraphicsContext::CurrentContext()->Id(), "GSCurrentCTM"), false).Matrix().tX;
  };
  std::vector<double> shifts;
  auto bitmap = Drawn([&] {
    id context = NSGraphicsContext::CurrentContext()->Id();
    const double base = shift();
    // The state is recorded before any shift. Setting its number later therefore has to take the
    // offset from 3 back to 0.
    const auto state = Send<int64_t>(context, "GSDefineGState");
    Translation(3, 0)->Concat();
    shifts.push_back(shift() - base);
    NSGraphicsContext::SetGraphicsState(state);
    shifts.push_back(shift() - base);
    Translation(4, 0)->Concat();
    // None of these numbers names a state, so the shift of 4 has to survive all three calls. The
    // strip drawn next lands in columns 4 and 5.
    for (const int64_t unknown : {state + 1000, int64_t(0), int64_t(-1)}) NSGraphicsContext::SetGraphicsState(unknown);
    shifts.push_back(shift() - base);
    NSBezierPath::bezierPathWithRect({{0, 0}, {2, 8}})->fill();
    Send<void>(context, "GSUndefineGState:", state);
  });
  EXPECT_EQ(shifts, (std::vector<double>{3, 0, 4}));
  EXPECT_TRUE(IsRed(bitmap, 5, 3));
  EXPECT_FALSE(IsRed(bitmap, 1, 3));
}

TEST_F(DrawingTest, TheColourRenderingIntentReadsBackPerContext) {
  using Intent = NSGraphicsContext::NSColorRenderingIntent;
  auto first = NSGraphicsContext::CreateWithGraphicsPort(fw::New<fw::Picture>(2, 2)->Graphics(), false);
  auto second = NSGraphicsContext::CreateWithGraphicsPort(fw::New<fw::Picture>(2, 2)->Graphics(), false);
  ASSERT_TRUE(IsValid(first) && IsValid(second));
  // Set on the first context alone: the second has to keep 0, which shows that the value is held
  // for each context and not once for all.
  first->SetColorRenderingIntent(Intent(3));
  EXPECT_EQ(Intent(3), first->ColorRenderingIntent());
  EXPECT_EQ(Intent(0), second->ColorRenderingIntent());
}

TEST_F(DrawingTest, AbsentOrUnsuitableArgumentsAreRefusedOrAnswered) {
  auto picture = fw::New<fw::Picture>(2, 2);
  auto transform = Translation(3, 4);
  // Turns any answer into the same text, so a row can compare outcomes as strings. Flush gives no
  // value to pass on, which is why its rows add a comma and 0.
  auto done = [](auto&&) { return std::string("done"); };
  const struct {
    const char* member;
    std::function<std::string()> call;
    const char* outcome;
  } cases[] = {
      {"InitWithTransform(Nil)", [&] { return done(transform->InitWithTransform(nullptr)); }, "NilObjectException"},
      {"InitWithTransform(no object)",
       [&] { return done(transform->InitWithTransform(fw::New<NSAffineTransform>(nullptr, false))); },
       "NilObjectException"},
      {"CreateWithWindow(NSWindow Nil)",
       [&] { return done(NSGraphicsContext::CreateWithWindow(fw::Ref<NSWindow>())); }, "NilObjectException"},
      {"CreateWithWindow(fw::Window Nil)",
       [&] { return done(NSGraphicsContext::CreateWithWindow(fw::Ref<fw::Window>())); }, "NilObjectException"},
      {"CreateWithBitmapImageRep(Nil)", [&] { return done(NSGraphicsContext::CreateWithBitmapImageRep(nullptr)); },
       "NilObjectException"},
      {"Flush, over a picture", [&] { return done((NSGraphicsContext(picture->Graphics()).Flush(), 0)); }, "done"},
      {"Flush, over a port",
       [&] { return done((NSGraphicsContext::CreateWithGraphicsPort(picture->Graphics(), true)->Flush(), 0)); },
       "done"},
      {"BitmapData without pixels", [&] { return std::to_string(NSBitmapImageRep().BitmapData()->Size()); }, "0"},
      {"BitmapDataPlanes without pixels",
       [&] { return std::to_string(NSBitmapImageRep().BitmapDataPlanes()->Size()); }, "0"},
  };
  for (const auto& c : cases) {
    std::string outcome;
    // Just the one exception type is turned into an outcome. Any other leaves the test and is
    // reported by gtest as a failure.
    try {
      outcome = c.call();
    } catch (const fw::NilObjectException&) {
      outcome = "NilObjectException";
    }
    EXPECT_EQ(c.outcome, outcome) << c.member;
  }
  EXPECT_EQ(3, transform->Matrix().tX); // the refused calls left it as it was
}

TEST_F(DrawingTest, AConcatenatedTransformMovesTheDrawing) {
  auto bitmap = Drawn([] {
    Translation(4, 0)->Concat();
    NSBezierPath::bezierPathWithRect({{0, 0}, {2, 8}})->fill();
  });
  EXPECT_FALSE(IsRed(bitmap, 1, 3));
  EXPECT_TRUE(IsRed(bitmap, 5, 3));
}

TEST_F(DrawingTest, ARepresentationWithoutPixelsIsDrawnForItsImage) {
  NSImage image(NSSize{6, 6});
  image.LockFocus();
  NSColor::ColorWithRGB(1, 0, 0, 1)->SetFillColor();
  NSBezierPath::fillRect({{0, 0}, {6, 6}});
  image.UnlockFocus();
  // The image was handed no bitmap, just what was drawn under focus, and MakePicture still has to
  // answer pixels at the image's full size.
  auto picture = image.MakePicture();
  ASSERT_NE(nullptr, picture);
  EXPECT_EQ(6, picture->Width());
  EXPECT_EQ(fw::Color::RGB(255, 0, 0), picture->Pixel(2, 2));
}

// Each drawing member, into an 8 × 8 bitmap whose context is made current
// (the twin of the drawing with no context below), read back from its pixels.
TEST_F(DrawingTest, EveryDrawingMemberDrawsIntoABitmapContextMadeCurrent) {
  for (const auto& entry : DrawingEntries::All()) {
    SCOPED_TRACE(entry.name);
    auto bitmap = fw::New<NSBitmapImageRep>(fw::New<fw::MemoryBlock>(8), 8, 8, 8, 4, true, false,
                                            "NSDeviceRGBColorSpace", 0, 0, 0);
    auto context = NSGraphicsContext::CreateWithBitmapImageRep(bitmap);
    ASSERT_TRUE(IsValid(context));
    // Saved before the bitmap's context is made current, so the restore after the drawing brings
    // back the former context too. The colours come after the switch because they belong to the
    // current context's state.
    NSGraphicsContext::SaveCurrentState();
    NSGraphicsContext::SetCurrentContext(context);
    NSColor::ColorWithRGB(1, 0, 0, 1)->SetFillColor();
    NSColor::ColorWithRGB(1, 0, 0, 1)->SetStrokeColor();
    entry.draw();
    NSGraphicsContext::RestoreCurrentState();
    // Bitmap rows run down from the top.
    const auto color = [&](int64_t x, int64_t y) { return bitmap->GetColor(x, 7 - y); };
    // What an entry may ask of the result: whether a pixel has ink, and whether that ink is red.
    // The alpha limit of 0.4 accepts a line that covers about half a pixel. Entries count y from
    // the bottom, and the lambda above turns it over with 7 - y.
    const DrawingEntries::Pixels pixels{
        [&](int64_t x, int64_t y) { return color(x, y)->AlphaComponent() > 0.4; },
        [&](int64_t x, int64_t y) {
          auto c = color(x, y);
          return c->AlphaComponent() > 0.4 && c->RedComponent() > 0.9 && c->BlueComponent() < 0.1;
        }};
    EXPECT_TRUE(entry.drawn(pixels));
  }
}

// With the application object, once the current context is taken away
// (which a caller may do), each drawing member raises, a second time too,
// where GNUstep read through a null pointer. Each runs in a fresh copy of
// this program, which gtest starts for it alone.
TEST_F(DrawingTest, EveryDrawingMemberRaisesAfterTheCurrentContextIsTakenAway) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const auto& entry : DrawingEntries::All()) {
    SCOPED_TRACE(entry.name);
    // Failures inside the statement are recorded in the child process, where the parent cannot see
    // them. The child therefore reports them through its exit code, 1 for a failure, and the
    // parent asks for 0. The context taken away there needs no putting back.
    EXPECT_EXIT(
        {
          NSGraphicsContext::SetCurrentContext(nullptr);
          for (int round = 0; round < 2; ++round) EXPECT_THROW(entry.draw(), NativeException);
          EXPECT_FALSE(NSGraphicsContext::CurrentContext());
          std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

} // namespace
} // namespace Cocoa
