/*
 * Checks the NSImage wrapper: conversion from and to pictures, CGImages and TIFF data, the sizing
 * rules, the list of representations, hit testing and the type lists. The tests build images from
 * pictures, from data or from a bare size, act through the wrapper and compare the outcome with a
 * table of cases or with what the native object answers when asked directly. Absent arguments
 * raise, while content that cannot be read gives a wrapper whose Id is null. Two tests need
 * special surroundings: the EPS conversion runs in a process of its own, and the focus test lowers
 * the reported system version for one call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "appkit/NSBitmapImageRep.h"
#include "appkit/NSImage.h"
#include "appkit/NSImageRep.h"
#include "appkit/NSPasteboard.h"
#include "appkit/tests/ImageTestSupport.h"
#include "bridge/testing/RecordingDouble.h"
#include "bridge/testing/ScopedSystemVersion.h"
#include "coregraphics/CGImage.h"
#include "foundation/NSData.h"
#include "foundation/NSURL.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

class NSImageTest : public ImageTest {};

TEST_F(NSImageTest, PictureBecomesAnImageAndComesBackWithItsPixels) {
  auto picture = AsymmetricPicture();
  auto image = NSImage::CreateWithPicture(picture);
  ASSERT_TRUE(IsValid(image));
  EXPECT_EQ((NSSize{2, 2}), image->Size());
  auto back = image->MakePicture();
  ASSERT_NE(nullptr, back);
  ExpectSamePixels(*picture, *back);
  // The two factories differ on a null picture, where CreateWithPicture raises and this one
  // returns null, but a real picture has to give the same pixels through both.
  auto fromFactory = NSImage::CreateFromPicture(picture);
  ASSERT_TRUE(IsValid(fromFactory));
  ExpectSamePixels(*picture, *fromFactory->MakePicture());
}

TEST_F(NSImageTest, AnIconSizedDownGivesAPictureOfThatSize) {
  auto image = NSImage::CreateWithPicture(fw::New<fw::Picture>(48, 48));
  // Changes the size of the image while the picture it was made from had 48 × 48 pixels; the
  // pictures read back have to follow the image's size, not the source's.
  image->SetSize(NSSize{16, 16});
  auto picture = image->MakePicture();
  ASSERT_NE(nullptr, picture);
  EXPECT_EQ(16, picture->Width());
  EXPECT_EQ(16, picture->Height());
  // The variant is a second way to a picture and has to apply the same size.
  auto held = image->VariantValue().ObjectValue<fw::Picture>();
  ASSERT_NE(nullptr, held);
  EXPECT_EQ(16, held->Width());
}

TEST_F(NSImageTest, MakeCGImageReplacesOnlyPositiveSides) {
  NSImage image(NSSize{100, 50});
  // The image made from a bare size has no representation of its own, so it borrows one of
  // matching size from another image.
  image.AddRepresentation(NSImage::CreateWithPicture(fw::New<fw::Picture>(100, 50))->Representations().at(0));
  // Each side is judged alone: a positive one replaces the image's side, while zero, a negative
  // number or NaN keeps it. The aspect is not preserved: (10, 0) on 100 × 50 gives 10 × 50, not 10
  // × 5.
  const struct {
    double width, height;
    size_t expectedWidth, expectedHeight;
  } cases[] = {{0, 40, 100, 40}, {-1, -1, 100, 50}, {std::nan(""), 20, 100, 20}, {10, 0, 10, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " × " << c.height);
    auto cgImage = image.MakeCGImage(c.width, c.height);
    ASSERT_TRUE(CoreFoundation::IsValid(cgImage));
    auto picture = cgImage->MakePicture();
    EXPECT_EQ(int64_t(c.expectedWidth), picture->Width());
    EXPECT_EQ(int64_t(c.expectedHeight), picture->Height());
  }
}

// Without an application object nothing can be drawn, so an EPS, which is
// converted by drawing it, is no image at any side (at 1e19 the drawing
// ended the process); a bitmap is scaled without drawing, to any side an
// image can have. The test runs in a fresh copy of this program, which gtest
// starts for this test alone: no application object is made there.
TEST_F(NSImageTest, WithoutAnApplicationAnEPSConvertsToNoImage) {
  // Has to be set before EXPECT_EXIT reads it. The "fast" style would run the body in a fork of
  // this process, together with an application object that earlier tests may have made.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The inner braces destroy the images before std::exit, which does not run the destructors of
  // local objects. A failed expectation in the child does not fail the parent by itself, so it is
  // turned into exit code 1, which ExitedWithCode(0) rejects. The side 1e19 is larger than a
  // signed 64-bit integer can hold, about 9.22e18.
  EXPECT_EXIT(
      {
        {
          const NSImage eps(fw::New<NSData>(std::string_view(kSquareEPS)));
          for (const double side : {20.0, 1e19, std::numeric_limits<double>::max()})
            EXPECT_FALSE(CoreFoundation::IsValid(eps.MakeCGImage(side, side))) << side;
          const NSImage bitmap(fw::New<fw::Picture>(10, 10));
          const auto scaled = bitmap.MakeCGImage(20, 20);
          EXPECT_TRUE(CoreFoundation::IsValid(scaled) && scaled->Width() == 20 && scaled->Height() == 20);
          EXPECT_FALSE(CoreFoundation::IsValid(bitmap.MakeCGImage(1e19, 1e19)));
        }
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(NSImageTest, AbsentArgumentsAreRefusedWithTheirMessage) {
  // The null arguments are typed because a bare nullptr would fit several constructors. One NSData
  // row passes a wrapper that exists but holds no native object, which has to be refused with the
  // same message as a null reference. The calls sit in functions so that they run inside the try
  // block below.
  const struct {
    const char* message;
    std::function<void()> construct;
  } cases[] = {
      {"NSImage.Constructor: CGImage argument cannot be nil.",
       [] { NSImage(fw::Ref<CoreGraphics::CGImage>(), NSSize{}); }},
      {"NSImage.Constructor: Folderitem argument cannot be nil.", [] { NSImage(fw::Ref<fw::FolderItem>()); }},
      {"NSImage.Constructor: NSData argument cannot be nil.", [] { NSImage(fw::Ref<NSData>()); }},
      {"NSImage.Constructor: NSData argument cannot be nil.",
       [] { NSImage(fw::New<NSData>(static_cast<id>(nullptr), false)); }},
      {"NSImage.Constructor: NSPasteboard argument cannot be nil.", [] { NSImage(fw::Ref<NSPasteboard>()); }},
      {"NSImage.Constructor: NSURL argument cannot be nil.", [] { NSImage(fw::Ref<NSURL>()); }},
      {"NSImage.Constructor: Picture argument cannot be nil.", [] { NSImage(fw::Ref<fw::Picture>()); }},
      {"NSImage.Constructor: Picture argument cannot be nil.",
       [] { NSImage::CreateWithPicture(fw::Ref<fw::Picture>()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      c.construct();
      // Reached when the constructor returns normally. An exception of another type is not caught
      // here and ends the test body as a failure.
      ADD_FAILURE() << "nothing raised";
    } catch (const fw::NilObjectException& error) {
      EXPECT_EQ(c.message, error.Message());
    }
  }
  // The one way in that passes null through instead of raising.
  EXPECT_EQ(nullptr, NSImage::CreateFromPicture(nullptr));
}

TEST_F(NSImageTest, WhatCannotBeReadGivesAWrapperWithoutAnObject) {
  // A file that is not there is no absent argument, so nothing is raised; the null Id tells the
  // caller, and MakePicture then answers null too.
  NSImage missing(fw::FolderItem::FromNativePath("/nonexistent/lorewright.png"));
  EXPECT_EQ(nullptr, missing.Id());
  EXPECT_EQ(nullptr, missing.MakePicture());
  NSImage notAnImage(fw::New<NSData>(std::string_view("no image")));
  EXPECT_EQ(nullptr, notAnImage.Id());
  NSImage icon(static_cast<void*>(nullptr));  // the platform has no icon references
  EXPECT_EQ(nullptr, icon.Id());
}

TEST_F(NSImageTest, SizeKeepsTheAspectWhereASideIsZero) {
  const double inf = std::numeric_limits<double>::infinity();
  // A zero side is derived from the other one by the aspect: 200 × 100 set to (0, 50) becomes 50 *
  // 200 / 100 = 100 wide. Two positive sides are taken as they are, even where that changes the
  // aspect. Two zeros, or a negative or infinite side beside a zero, leave the size alone. An
  // image of 0 × 0 has no aspect to derive from and stays as it is.
  const struct {
    NSSize start;
    double width, height;
    NSSize expected;
  } cases[] = {
      {{200, 100}, 0, 0, {200, 100}}, {{200, 100}, 0, 50, {100, 50}}, {{200, 100}, 50, 0, {50, 25}},
      {{200, 100}, 30, 40, {30, 40}}, {{0, 0}, 50, 0, {0, 0}},          {{0, 0}, 0, 50, {0, 0}},
      {{200, 100}, -50, 0, {200, 100}}, {{200, 100}, inf, 0, {200, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start.width << " × " << c.start.height << " to " << c.width << ", "
                                    << c.height);
    NSImage image(c.start);
    image.SetSize(c.width, c.height);
    EXPECT_EQ(c.expected, image.Size());
  }
}

TEST_F(NSImageTest, MaxSizeFitsTheLargerSide) {
  // The larger side is brought down to the limit and the other follows: 50 × 200 within 64 is
  // scaled by 64 / 200 = 0.32 to 16 × 64. An image that already fits, such as 32 × 32, is not
  // enlarged, and a limit of zero or less changes nothing. The 0 × 0 rows guard against a division
  // by the larger side.
  const struct {
    NSSize start;
    double largest;
    NSSize expected;
  } cases[] = {
      {{100, 200}, 64, {32, 64}}, {{200, 100}, 64, {64, 32}}, {{50, 200}, 64, {16, 64}},
      {{32, 32}, 64, {32, 32}},   {{100, 200}, 0, {100, 200}}, {{100, 200}, -64, {100, 200}},
      {{0, 0}, 64, {0, 0}},       {{0, 0}, -64, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start.width << " × " << c.start.height << " within " << c.largest);
    NSImage image(c.start);
    image.SetMaxSize(c.largest);
    EXPECT_EQ(c.expected, image.Size());
  }
}

TEST_F(NSImageTest, CopyOwnsTheNativeCopyAndIsNeverNil) {
  NSImage image(NSSize{4, 4});
  auto copy = image.Copy();
  ASSERT_TRUE(IsValid(copy));
  EXPECT_NE(image.Id(), copy->Id());
  // The wrapper has to hold the one reference to the native copy; a count of 2 would mean an extra
  // retain that keeps the copy alive after its wrapper is gone.
  EXPECT_EQ(1u, Send<uint64_t>(copy->Id(), "retainCount"));
  // Copying a wrapper without a native object still gives a wrapper, so callers can use the result
  // without testing the reference itself.
  auto emptyCopy = fw::New<NSImage>(static_cast<id>(nullptr), false)->Copy();
  ASSERT_NE(nullptr, emptyCopy);
  EXPECT_EQ(nullptr, emptyCopy->Id());
}

TEST_F(NSImageTest, KeptPropertiesReadBackPerImage) {
  // The second image is left untouched and shows whether a value set on the first one leaks into
  // others.
  NSImage image(NSSize{4, 3}), other(NSSize{4, 3});
  EXPECT_FALSE(image.Template());
  EXPECT_EQ("", image.AccessibilityDescription());
  // An alignment rectangle that was not set covers the whole image.
  EXPECT_EQ((NSRect{{0, 0}, {4, 3}}), image.AlignmentRect());
  image.SetTemplate(true);
  image.SetAccessibilityDescription("Zwei Äpfel");
  image.SetAlignmentRect(NSRect{{1, 0.5}, {2, 2}});
  // Asks the native object directly, so a value kept in the wrapper alone would not pass.
  EXPECT_TRUE(Send<bool>(image.Id(), "isTemplate"));
  EXPECT_EQ("Zwei Äpfel", Send<std::string>(image.Id(), "accessibilityDescription"));
  EXPECT_EQ((NSRect{{1, 0.5}, {2, 2}}), Send<NSRect>(image.Id(), "alignmentRect"));
  EXPECT_FALSE(other.Template());
  EXPECT_EQ("", other.AccessibilityDescription());
  // A copy keeps them, as its own: a change to one leaves the other.
  auto copy = image.Copy();
  EXPECT_TRUE(copy->Template());
  EXPECT_EQ("Zwei Äpfel", copy->AccessibilityDescription());
  EXPECT_EQ((NSRect{{1, 0.5}, {2, 2}}), copy->AlignmentRect());
  image.SetTemplate(false);
  EXPECT_FALSE(image.Template());
  EXPECT_TRUE(copy->Template());
  // Copying an image whose rectangle was not set has to give the default, not the value another
  // image holds.
  EXPECT_EQ((NSRect{{0, 0}, {4, 3}}), other.Copy()->AlignmentRect());
}

TEST_F(NSImageTest, RepresentationsAreBaseWrappersInOrderAndAddingNoneIsRefused) {
  NSImage image(NSSize{2, 2});
  EXPECT_TRUE(image.Representations().empty());
  auto first = NSImage::CreateWithPicture(AsymmetricPicture())->Representations().at(0);
  auto second = NSImage::CreateWithPicture(fw::New<fw::Picture>(3, 3))->Representations().at(0);
  image.AddRepresentations({first, second});
  auto representations = image.Representations();
  ASSERT_EQ(2u, representations.size());
  EXPECT_EQ(first->Id(), representations[0]->Id());
  EXPECT_EQ(second->Id(), representations[1]->Id());
  // The list gives plain NSImageRep wrappers, so a caller cannot get at the bitmap members by a
  // downcast.
  EXPECT_EQ(nullptr, std::dynamic_pointer_cast<NSBitmapImageRep>(representations[0]));
  EXPECT_THROW(image.AddRepresentations({}), fw::NilObjectException);
  // The refused list begins with a valid entry; the count checked next shows that nothing of it
  // was added.
  EXPECT_THROW(image.AddRepresentations({first, nullptr}), fw::NilObjectException);
  EXPECT_EQ(2u, image.Representations().size());
  EXPECT_TRUE(fw::New<NSImage>(static_cast<id>(nullptr), false)->Representations().empty());
}

TEST_F(NSImageTest, RemovingARepresentationLeavesTheOthers) {
  NSImage image(NSSize{2, 2});
  auto first = NSImage::CreateWithPicture(AsymmetricPicture())->Representations().at(0);
  auto second = NSImage::CreateWithPicture(fw::New<fw::Picture>(3, 3))->Representations().at(0);
  image.AddRepresentations({first, second});
  image.RemoveRepresentation(first);
  auto left = image.Representations();
  ASSERT_EQ(1u, left.size());
  EXPECT_EQ(second->Id(), left[0]->Id());
  image.RemoveRepresentation(first);  // no longer there
  EXPECT_EQ(1u, image.Representations().size());
  // Null is ignored on removal, whereas adding it raises.
  image.RemoveRepresentation(nullptr);
  EXPECT_EQ(1u, image.Representations().size());
}

TEST_F(NSImageTest, BestRepresentationIsABorrowedRepresentationOfTheImage) {
  NSImage image(NSSize{4, 4});
  // Without representations there is nothing to choose from, and the answer is null rather than an
  // empty wrapper.
  EXPECT_EQ(nullptr, image.BestRepresentation({{0, 0}, {4, 4}}, nullptr, nullptr));
  auto small = NSImage::CreateWithPicture(fw::New<fw::Picture>(4, 4))->Representations().at(0);
  auto large = NSImage::CreateWithPicture(fw::New<fw::Picture>(16, 16))->Representations().at(0);
  image.AddRepresentations({small, large});
  // the representation whose pixels match the rectangle's size
  const struct {
    double side;
    const fw::Ref<NSImageRep>& expected;
  } cases[] = {{4, small}, {16, large}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    // The choice follows the rectangle, not the image's own size: a side of 16 picks the 16 × 16
    // representation although the image is 4 × 4.
    auto best = image.BestRepresentation({{0, 0}, {c.side, c.side}}, nullptr, nullptr);
    ASSERT_TRUE(IsValid(best));
    EXPECT_EQ(c.expected->Id(), best->Id());
    EXPECT_EQ(nullptr, std::dynamic_pointer_cast<NSBitmapImageRep>(best));
  }
}

TEST_F(NSImageTest, TIFFDataReadsBackAsTheSameImage) {
  auto image = NSImage::CreateWithPicture(AsymmetricPicture());
  // Covers both overloads, with and without explicit compression. The pixels are compared exactly,
  // so neither may lose any.
  for (auto data : {image->TIFFRepresentation(), image->TIFFRepresentation(NSTIFFCompression(5), 0.5)}) {
    ASSERT_TRUE(IsValid(data));
    NSImage again(data);
    ASSERT_NE(nullptr, again.Id());
    ExpectSamePixels(*AsymmetricPicture(), *again.MakePicture());
  }
}

// An image without width or height has no pixels for the data; its twin
// with pixels gives data of its size.
TEST_F(NSImageTest, TIFFDataOfAnImageWithoutAreaIsNil) {
  // One zero side is enough to leave no pixels, so the rows try both sides and each side alone.
  const struct {
    fw::Ref<NSImage> image;
    bool hasData;
  } cases[] = {{NSImage::CreateWithPicture(fw::New<fw::Picture>(4, 3)), true},
               {fw::New<NSImage>(NSSize{0, 0}), false},
               {fw::New<NSImage>(NSSize{4, 0}), false},
               {fw::New<NSImage>(NSSize{0, 3}), false}};
  for (const auto& c : cases) {
    const NSSize size = c.image->Size();
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    for (auto data : {c.image->TIFFRepresentation(), c.image->TIFFRepresentation(NSTIFFCompression(5), 0.5)}) {
      EXPECT_EQ(IsValid(data), c.hasData);
      // Data is read back just where it exists, because the constructor raises on absent data.
      if (c.hasData) {
        EXPECT_EQ(NSImage(data).Size(), size);
      }
    }
  }
}

// A 2 × 2 image whose top-left pixel alone is opaque, drawn into the
// destination: a hit needs the test rectangle over that pixel.
TEST_F(NSImageTest, HitTestingFindsTheOpaquePixelsUnderTheRectangle) {
  // SetPixel counts rows from the top, while an unflipped test rectangle counts y from the bottom.
  // In a 2 × 2 destination the opaque pixel therefore covers y from 1 to 2, and from 0 to 1 when
  // flipped.
  auto picture = fw::New<fw::Picture>(2, 2);
  picture->SetPixel(0, 0, fw::Color::RGB(255, 0, 0));
  auto image = NSImage::CreateWithPicture(picture);
  // A destination of 4 × 4 at (10, 10) doubles the image, so the opaque pixel covers x 10 to 12
  // and y 12 to 14: the rectangle at (11, 13) hits, while the one starting at x = 12 merely
  // touches the edge and misses. An endless or huge test rectangle may hit, but a destination of
  // that kind gives no hit, and neither does a NaN in the rows that carry one.
  const struct {
    NSRect test, destination;
    bool flipped, hit;
  } cases[] = {
      {{{0, 1}, {1, 1}}, {{0, 0}, {2, 2}}, false, true},          // the top-left pixel
      {{{0, 0}, {1, 1}}, {{0, 0}, {2, 2}}, false, false},         // below it
      {{{0, 0}, {1, 1}}, {{0, 0}, {2, 2}}, true, true},           // flipped: y runs down
      {{{0, 1}, {1, 1}}, {{0, 0}, {2, 2}}, true, false},
      {{{1, 0}, {1, 2}}, {{0, 0}, {2, 2}}, false, false},         // the transparent right half
      {{{0.5, 1.5}, {2, 2}}, {{0, 0}, {2, 2}}, false, true},      // overlapping the pixel's corner
      {{{11, 13}, {0.5, 0.5}}, {{10, 10}, {4, 4}}, false, true},  // scaled twice
      {{{12, 12}, {2, 2}}, {{10, 10}, {4, 4}}, false, false},
      {{{0, 0}, {9, 9}}, {{10, 10}, {4, 4}}, false, false},       // beside the destination
      {{{0, 0}, {0, 0}}, {{0, 0}, {2, 2}}, false, false},         // empty
      // Without end, or past what a pixel index holds: no number is cut from infinity.
      {{{-INFINITY, -INFINITY}, {INFINITY, INFINITY}}, {{0, 0}, {2, 2}}, false, true},
      {{{-1e300, -1e300}, {2e300, 2e300}}, {{0, 0}, {2, 2}}, false, true},
      {{{0, 1}, {INFINITY, INFINITY}}, {{0, 0}, {2, 2}}, true, false},
      {{{0, 1}, {1, 1}}, {{-INFINITY, -INFINITY}, {INFINITY, INFINITY}}, false, false},
      {{{0, 1}, {1, 1}}, {{-1e300, -1e300}, {2e300, 2e300}}, false, false},
      {{{NAN, 1}, {1, 1}}, {{0, 0}, {2, 2}}, false, false},
      {{{0, 1}, {NAN, 1}}, {{0, 0}, {2, 2}}, false, false},
      {{{0, 1}, {1, 1}}, {{0, 0}, {2, NAN}}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "test " << c.test.origin.x << ", " << c.test.origin.y << " in "
                                    << c.destination.origin.x << (c.flipped ? ", flipped" : ""));
    EXPECT_EQ(c.hit, image->HitTest(c.test, c.destination, nullptr, nullptr, c.flipped));
  }
  // An image made from a bare size has no pixels, so even a rectangle that covers it finds
  // nothing.
  EXPECT_FALSE(NSImage(NSSize{2, 2}).HitTest({{0, 0}, {2, 2}}, {{0, 0}, {2, 2}}, nullptr, nullptr, false));
}

TEST_F(NSImageTest, FlippedFocusIsGatedAtSnowLeopard) {
  RecordingDouble native("LorewrightRecordingImage", {{"lockFocusFlipped:", "v@:C"}});
  auto image = fw::New<NSImage>(native.NewInstance(), true);
  {
    // Lives until the end of the block, so the second call below sees the real version again.
    ScopedSystemVersion leopard("10.5");
    image->LockFocusFlipped(true);
  }
  // Has to come before the second call, because the log keeps growing.
  EXPECT_TRUE(native.Sent().empty());
  image->LockFocusFlipped(true);
  EXPECT_EQ(std::vector<std::string>{"lockFocusFlipped:"}, native.Sent());
}

TEST_F(NSImageTest, TypeListsAreNeverNil) {
  EXPECT_FALSE(NSImage::ImageFileTypes().empty());
  EXPECT_FALSE(NSImage::ImageTypes().empty());
  // This list may be empty; the call merely has to return.
  EXPECT_NO_THROW(NSImage::PasteboardTypes());
}

TEST_F(NSImageTest, TypeIdentifierListsNameTheReadableFileTypesOnce) {
  for (const auto& types : {NSImage::ImageTypes(), NSImage::ImageUnfilteredTypes()}) {
    for (const char* expected : {"public.png", "public.jpeg", "public.tiff"})
      EXPECT_EQ(1, std::count(types.begin(), types.end(), expected)) << expected;
    EXPECT_EQ(0, std::count(types.begin(), types.end(), "public.data"));  // no extension left unknown
    // A set drops repeats, so equal sizes mean that no identifier occurs twice; the counts above
    // prove that for three names alone.
    EXPECT_EQ(types.size(), std::set<std::string>(types.begin(), types.end()).size());
  }
}

} // namespace
} // namespace Cocoa
