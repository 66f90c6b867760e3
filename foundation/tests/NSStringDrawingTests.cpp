#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <vector>

#include "bridge/AutoreleasePool.h"
#include "bridge/NativeException.h"
#include "bridge/testing/GraphRows.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/Sweep.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "foundation/NSStringDrawing.h"

namespace Cocoa {
namespace {

// String drawing needs the application object, and so an X display.
class NSStringDrawingTest : public PooledTest {
protected:
  static void SetUpTestSuite() { Cocoa::Send<id>(NSClassFromString("NSApplication"), "sharedApplication"); }
  static fw::Ref<NSDictionary> FontOfSize(double size) {
    id font = Cocoa::Send<id>(NSClassFromString("NSFont"), "systemFontOfSize:", size);
    id key = *static_cast<id*>(dlsym(RTLD_DEFAULT, "NSFontAttributeName"));
    return NSDictionary::CreateFromObject(key, font);
  }
  // The pixels of the focused area that are not wholly transparent.
  static int InkedPixels(const NSRect& area) {
    id bitmap = Cocoa::Send<id>(NSObject::Allocate("NSBitmapImageRep"), "initWithFocusedViewRect:", area);
    int inked = 0;
    for (int64_t x = 0; x < int64_t(area.size.width); ++x)
      for (int64_t y = 0; y < int64_t(area.size.height); ++y)
        if (Cocoa::Send<double>(Cocoa::Send<id>(bitmap, "colorAtX:y:", x, y), "alphaComponent") > 0) ++inked;
    Cocoa::Send<void>(bitmap, "release");
    return inked;
  }
};

TEST_F(NSStringDrawingTest, MeasuringWithAndWithoutAttributes) {
  NSString text("abc");
  NSSize plain = BoundingSize(text, nullptr);
  EXPECT_GT(plain.width, 0);
  EXPECT_GT(plain.height, 0);
  NSSize large = BoundingSize(text, FontOfSize(48));
  EXPECT_GT(large.width, plain.width);
  EXPECT_GT(large.height, plain.height);
  NSRect bounds = BoundingRect(text, NSSize{1000, 1000}, 0, FontOfSize(48));
  EXPECT_GT(bounds.size.width, plain.width);
}

// Each form of drawing leaves ink in the image where there was none.
TEST_F(NSStringDrawingTest, DrawingIntoAnImage) {
  const NSRect area{{0, 0}, {100, 40}};
  const std::function<void(const NSString&)> forms[] = {
      [](const NSString& text) { Draw(text, NSPoint{2, 2}, nullptr); },
      [&](const NSString& text) { Draw(text, area, FontOfSize(12)); },
      [&](const NSString& text) { Draw(text, area, 1, nullptr); },
  };
  for (size_t form = 0; form < std::size(forms); ++form) {
    SCOPED_TRACE(form);
    id image = Cocoa::Send<id>(NSObject::Allocate("NSImage"), "initWithSize:", area.size);
    Cocoa::Send<void>(image, "lockFocus");
    EXPECT_EQ(InkedPixels(area), 0);
    forms[form](NSString("abc"));
    EXPECT_GT(InkedPixels(area), 0);
    Cocoa::Send<void>(image, "unlockFocus");
    Cocoa::Send<void>(image, "release");
  }
}

// The sweep of the drawing members' geometry: each odd point, rectangle and
// size is drawn into or measured in an image of its own, whose context must
// then draw as before (cairo stops drawing on a context it was handed a
// number it refuses).
TEST_F(NSStringDrawingTest, OddGeometrySweep) {
  const NSRect area{{0, 0}, {100, 40}};
  const NSString text("abc");
  auto inImage = [&](const std::function<void()>& call) {
    id image = Cocoa::Send<id>(NSObject::Allocate("NSImage"), "initWithSize:", area.size);
    Cocoa::Send<void>(image, "lockFocus");
    call();
    Draw(text, NSPoint{2, 2}, nullptr);
    EXPECT_GT(InkedPixels(area), 0) << "the image no longer takes ink";
    Cocoa::Send<void>(image, "unlockFocus");
    Cocoa::Send<void>(image, "release");
  };
  Sweep::Table table;
  table.Rects("Draw(point)", Sweep::Expect::AnswersDefault,
              [&](const NSRect& r) { inImage([&] { Draw(text, r.origin, nullptr); }); });
  table.Rects("Draw(rect)", Sweep::Expect::AnswersDefault,
              [&](const NSRect& r) { inImage([&] { Draw(text, r, FontOfSize(12)); }); });
  table.Rects("Draw(rect, options)", Sweep::Expect::AnswersDefault,
              [&](const NSRect& r) { inImage([&] { Draw(text, r, 1, nullptr); }); });
  // The measure is the native answer, whatever it makes of the size.
  table.Rects("BoundingRect(size)", Sweep::Expect::AnswersDefault,
              [&](const NSRect& r) { inImage([&] { BoundingRect(text, r.size, 0, nullptr); }); });
  table.Run();
}

// Each of the three ways of drawing a text.
const std::function<void(const NSString&)> kDrawings[] = {
    [](const NSString& text) { Draw(text, NSPoint{2, 2}, nullptr); },
    [](const NSString& text) { Draw(text, NSRect{{0, 0}, {60, 30}}, nullptr); },
    [](const NSString& text) { Draw(text, NSRect{{0, 0}, {60, 30}}, 1, nullptr); },
};

// A new 60 × 30 RGBA bitmap, all transparent, owned.
id NewBitmap() {
  return Cocoa::Send<id>(
      NSObject::Allocate("NSBitmapImageRep"),
      "initWithBitmapDataPlanes:pixelsWide:pixelsHigh:bitsPerSample:samplesPerPixel:hasAlpha:isPlanar:colorSpaceName:"
      "bytesPerRow:bitsPerPixel:",
      static_cast<void*>(nullptr), int64_t(60), int64_t(30), int64_t(8), int64_t(4), true, false,
      NSString("NSDeviceRGBColorSpace").Id(), int64_t(0), int64_t(0));
}

id BitmapContext(id bitmap) {
  return Cocoa::Send<id>(NSClassFromString("NSGraphicsContext"), "graphicsContextWithBitmapImageRep:", bitmap);
}

// Each way of drawing leaves ink in a bitmap whose context is made current.
TEST_F(NSStringDrawingTest, DrawingIntoABitmapContextMadeCurrent) {
  Class contextClass = NSClassFromString("NSGraphicsContext");
  for (size_t way = 0; way < std::size(kDrawings); ++way) {
    SCOPED_TRACE(way);
    id bitmap = NewBitmap();
    id context = BitmapContext(bitmap);
    ASSERT_TRUE(context);
    Cocoa::Send<void>(contextClass, "saveGraphicsState");
    Cocoa::Send<void>(contextClass, "setCurrentContext:", context);
    kDrawings[way](NSString("abc"));
    Cocoa::Send<void>(contextClass, "restoreGraphicsState");
    int inked = 0;
    for (int64_t x = 0; x < 60; ++x)
      for (int64_t y = 0; y < 30; ++y)
        if (Cocoa::Send<double>(Cocoa::Send<id>(bitmap, "colorAtX:y:", x, y), "alphaComponent") > 0) ++inked;
    EXPECT_GT(inked, 0);
    Cocoa::Send<void>(bitmap, "release");
  }
}

// Without the application object there is no back end to draw with: every
// draw raises, however often (the second read through a null pointer), and
// no context is made over a bitmap (its making never returned), so a draw
// after that raises as well. The test runs in a fresh copy of this program,
// which gtest starts for this test alone: no application object is made there.
TEST(NSStringDrawingWithoutApplicationTest, EveryDrawRaisesHoweverOften) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        {
          AutoreleasePool pool;
          for (int round = 0; round < 3; ++round)
            for (const auto& draw : kDrawings) EXPECT_THROW(draw(NSString("abc")), NativeException);
          id bitmap = NewBitmap();
          EXPECT_THROW(BitmapContext(bitmap), NativeException);
          EXPECT_FALSE(Cocoa::Send<id>(NSClassFromString("NSGraphicsContext"), "currentContext"));
          for (const auto& draw : kDrawings) EXPECT_THROW(draw(NSString("abc")), NativeException);
          Cocoa::Send<void>(bitmap, "release");
        }
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// String drawing lays the text out in a text storage of its own, which
// keeps one copy of equal attribute dictionaries and compares a new one with
// those it keeps: drawing or measuring with an attribute value that held
// itself, then with another, ended the process. Each member is handed
// attributes holding one of two such graphs and refuses the first; flat,
// 3-deep and 511-deep graphs (the attributes add a level) are drawn and
// measured as the kit does.
TEST_F(NSStringDrawingTest, AttributesHoldingGraphs) {
  NestedCollections natives;
  const NSString text("abc"), key(std::string_view("LWSweepKey"));
  const NSRect area{{0, 0}, {100, 40}};
  const auto attributes = [&](id value) { return NSDictionary::CreateFromObject(key.Id(), value); };
  // Drawn into an image, which then holds ink.
  const auto drawn = [&](const std::function<void(id)>& draw) {
    return [&, draw](id one, id other) {
      id image = Cocoa::Send<id>(NSObject::Allocate("NSImage"), "initWithSize:", area.size);
      Cocoa::Send<void>(image, "lockFocus");
      try {
        draw(one);
        draw(other);
      } catch (...) {
        Cocoa::Send<void>(image, "unlockFocus");
        Cocoa::Send<void>(image, "release");
        throw;
      }
      EXPECT_GT(InkedPixels(area), 0);
      Cocoa::Send<void>(image, "unlockFocus");
      Cocoa::Send<void>(image, "release");
    };
  };
  const std::vector<Sweep::GraphSend> members = {
      {"BoundingSize",
       [&](id one, id other) {
         for (id value : {one, other}) EXPECT_GT(BoundingSize(text, attributes(value)).width, 0);
       },
       1},
      {"BoundingRect",
       [&](id one, id other) {
         for (id value : {one, other}) EXPECT_GT(BoundingRect(text, area.size, 0, attributes(value)).size.width, 0);
       },
       1},
      {"Draw(point)", drawn([&](id value) { Draw(text, NSPoint{2, 2}, attributes(value)); }), 1},
      {"Draw(rect)", drawn([&](id value) { Draw(text, area, attributes(value)); }), 1},
      {"Draw(rect, options)", drawn([&](id value) { Draw(text, area, 1, attributes(value)); }), 1},
  };
  Sweep::Table table;
  Sweep::AddRefusedAndAnswered(table, natives, members);
  table.Run();
}

} // namespace
} // namespace Cocoa
