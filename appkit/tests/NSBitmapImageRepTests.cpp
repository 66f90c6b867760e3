/*
 * Checks the bitmap wrapper where it hands raw memory to the platform: plane lists, sample blocks
 * and pixel coordinates must fit the memory behind them before a native call is made. Bitmaps come
 * either over pixel memory kept by the fixture or with memory the platform allocates, and both
 * kinds must obey the same bounds. Samples travel as 64-bit numbers, one for each channel,
 * whatever the depth of the bitmap. Later tests cover encoding and decoding, colour space changes,
 * mapping grey levels to colours, and members that answer nothing on an older system version.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <vector>

#include "appkit/CIImage.h"
#include "appkit/NSBitmapImageRep.h"
#include "appkit/NSColorspace.h"
#include "coregraphics/CGImage.h"
#include "appkit/NSColor.h"
#include "appkit/NSImage.h"
#include "appkit/tests/ImageTestSupport.h"
#include "bridge/testing/ScopedSystemVersion.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

using FileType = NSBitmapImageRep::NSBitmapImageFileType;

// Owns the pixel memory of the bitmaps it makes. The native object is given just an address, so
// the memory has to last as long as any bitmap over it.
class NSBitmapImageRepTest : public ImageTest {
protected:
  // An RGBA bitmap over pixel memory of the fixture, which outlives it.
  fw::Ref<NSBitmapImageRep> RGBA(int64_t width = 4, int64_t height = 4) {
    auto& pixels = mPixels.emplace_back(size_t(width * height * 4));
    // A meshed bitmap has all channels in one plane, so the list is a single 64-bit address.
    auto planes = fw::New<fw::MemoryBlock>(8);
    planes->SetUInt64Value(0, reinterpret_cast<uint64_t>(pixels.data()));
    // Four channels of 8 bits make 32 bits a pixel and width times 4 bytes a row, with no padding.
    // This matches the size of the buffer above exactly.
    return fw::New<NSBitmapImageRep>(planes, width, height, 8, 4, true, false, "NSDeviceRGBColorSpace", width * 4, 32);
  }

private:
  // A list does not move its entries when it grows, so the addresses handed to earlier bitmaps
  // stay good when a test makes another one.
  std::list<std::vector<uint8_t>> mPixels;
};

TEST_F(NSBitmapImageRepTest, PixelsAndColoursRoundTrip) {
  auto bitmap = RGBA();
  ASSERT_NE(nullptr, bitmap->Id());
  EXPECT_EQ(4, bitmap->SamplesPerPixel());
  // 4 by 4 pixels of 4 bytes are 64 bytes.
  EXPECT_EQ(64, bitmap->BitmapData()->Size());
  auto samples = fw::New<fw::MemoryBlock>(4 * 8);
  // The samples 40, 80, 120 and 160 all differ, so channels read back in the wrong order would be
  // noticed. Each takes 8 bytes in the block, though it is one byte in the bitmap.
  for (int k = 0; k < 4; ++k) samples->SetValue<uint64_t>(k * 8, uint64_t(40 * (k + 1)));
  bitmap->SetPixel(samples, 2, 1);
  auto read = bitmap->GetPixel(2, 1);
  ASSERT_EQ(32, read->Size());
  EXPECT_EQ(samples->ToString(), read->ToString());
  // Compares the blocks themselves, not their contents: a second read must answer a new block, so
  // a caller may change one without affecting another.
  EXPECT_NE(read, bitmap->GetPixel(2, 1));

  bitmap->SetColor(NSColor::ColorWithRGB(1, 0, 0, 1), 3, 3);
  auto color = bitmap->GetColor(3, 3);
  ASSERT_TRUE(IsValid(color));
  EXPECT_DOUBLE_EQ(1.0, color->RedComponent());
  EXPECT_DOUBLE_EQ(0.0, color->GreenComponent());
}

TEST_F(NSBitmapImageRepTest, WithoutAFirstPlaneTheBitmapAllocatesItsOwn) {
  for (const uint32_t format : {0u, 2u}) {  // without and with a bitmap format
    SCOPED_TRACE(format);
    // A format of zero picks the constructor without a format argument, so both overloads are
    // covered. The one-address plane list is left unset, which asks the bitmap to make its own
    // memory of 4 × 2 × 4 = 32 bytes.
    auto bitmap = format ? fw::New<NSBitmapImageRep>(fw::New<fw::MemoryBlock>(8), 4, 2, 8, 4, true, false,
                                                     "NSDeviceRGBColorSpace", format, 0, 0)
                         : fw::New<NSBitmapImageRep>(fw::New<fw::MemoryBlock>(8), 4, 2, 8, 4, true, false,
                                                     "NSDeviceRGBColorSpace", 0, 0);
    ASSERT_NE(nullptr, bitmap->Id());
    EXPECT_EQ(32, bitmap->BitmapData()->Size());
  }
}

TEST_F(NSBitmapImageRepTest, CallerMemoryShorterThanTheNativeReadIsRefused) {
  auto bitmap = RGBA();
  // Four samples of 8 bytes need 32, so 31 is the longest block that is still too short. A nil
  // block in the next line is let through without an exception.
  EXPECT_THROW(bitmap->SetPixel(fw::New<fw::MemoryBlock>(31), 0, 0), fw::OutOfBoundsException);
  EXPECT_NO_THROW(bitmap->SetPixel(nullptr, 0, 0));
  // Seven bytes cannot hold even one 8-byte plane address.
  EXPECT_THROW(NSBitmapImageRep(fw::New<fw::MemoryBlock>(7), 4, 4, 8, 4, true, false, "NSDeviceRGBColorSpace", 16, 32),
               fw::OutOfBoundsException);
  // The bitmap is planar here, so its four channels need four addresses, or 32 bytes, and this
  // list has room for one.
  EXPECT_THROW(NSBitmapImageRep(fw::New<fw::MemoryBlock>(8), 4, 4, 8, 4, true, true, "NSDeviceRGBColorSpace", 4, 8),
               fw::OutOfBoundsException);
  EXPECT_THROW(NSBitmapImageRep(nullptr, 4, 4, 8, 4, true, false, "NSDeviceRGBColorSpace", 16, 32),
               fw::NilObjectException);
}

// GNUstep reads every plane of a planar bitmap from the list: one set and
// one missing would be read from address 0. None at all asks the bitmap to
// make its own.
TEST_F(NSBitmapImageRepTest, APlaneListWithSomePlanesMissingMakesNoBitmap) {
  std::vector<uint8_t> red(4), green(4);
  const struct {
    uint8_t *first, *second;
    bool made;
  } cases[] = {{red.data(), nullptr, false}, {nullptr, green.data(), false}, {nullptr, nullptr, true},
               {red.data(), green.data(), true}};
  for (const auto& c : cases) {
    // Two channels in separate planes need two addresses of 8 bytes, the second at offset 8.
    auto planes = fw::New<fw::MemoryBlock>(16);
    planes->SetUInt64Value(0, reinterpret_cast<uint64_t>(c.first));
    planes->SetUInt64Value(8, reinterpret_cast<uint64_t>(c.second));
    NSBitmapImageRep bitmap(planes, 2, 2, 8, 2, true, true, "NSDeviceWhiteColorSpace", 2, 8);
    ASSERT_EQ(c.made, bitmap.Id() != nullptr) << (c.first != nullptr) << (c.second != nullptr);
    if (c.made) {
      EXPECT_EQ(16, bitmap.GetPixel(1, 1)->Size());
    }
  }
}

// Meshed pixels hold all their samples: fewer bits than they need would have
// GNUstep read and write past the pixels.
TEST_F(NSBitmapImageRepTest, PixelsNarrowerThanTheirSamplesMakeNoBitmap) {
  // Meshed pixels need 4 samples × 8 bits = 32, so 8 and 24 are refused and 32 is accepted. In a
  // planar bitmap a pixel has one sample in each plane, so 8 is enough and 4 is not. Zero gives no
  // width to check and is accepted.
  const struct {
    bool planar;
    int64_t bitsPerPixel;
    bool made;
  } cases[] = {{false, 8, false}, {false, 24, false}, {false, 32, true}, {false, 0, true}, {true, 8, true},
               {true, 4, false}};
  for (const auto& c : cases) {
    // The 32 bytes have room for four plane addresses, so the list is long enough for both layouts
    // and only the pixel width decides the result.
    NSBitmapImageRep bitmap(fw::New<fw::MemoryBlock>(32), 2, 2, 8, 4, true, c.planar, "NSDeviceRGBColorSpace", 0,
                            c.bitsPerPixel);
    EXPECT_EQ(c.made, bitmap.Id() != nullptr) << c.planar << " " << c.bitsPerPixel;
  }
}

// A pixel size set larger than the bitmap was made with gives it no more
// memory: pixels beyond what it has are out of bounds, and its memory's view
// stays the size it is.
TEST_F(NSBitmapImageRepTest, APixelSizeSetLargerDoesNotReachPastTheMemory) {
  // The counterpart to the fixture's bitmap: the same size, but with memory of its own. The loop
  // below holds both to the same rules.
  auto own = fw::New<NSBitmapImageRep>(fw::New<fw::MemoryBlock>(8), 4, 4, 8, 4, true, false, "NSDeviceRGBColorSpace",
                                       0, 0);
  const auto grey = NSColor::ColorWithRGB(0.5, 0.5, 0.5, 1), red = NSColor::ColorWithRGB(1, 0, 0, 1);
  // All three target colours are red, so any grey level becomes red when the mapping runs. The red
  // sample it returns is therefore 255 after a real pass and unchanged after a skipped one.
  const auto colourise = [&](const fw::Ref<NSBitmapImageRep>& bitmap) {
    bitmap->ColorizeByMappingGray(0.5, red, red, red);
    return bitmap->GetPixel(0, 0)->UInt64Value(0);
  };
  for (const auto& bitmap : {RGBA(), own}) {
    bitmap->SetColor(grey, 0, 0);
    // Read before the size is changed, as the value to expect when the mapping is skipped.
    const uint64_t greyRed = bitmap->GetPixel(0, 0)->UInt64Value(0);
    // The claimed size becomes 400 by 500 while the memory remains 64 bytes. The getter reports
    // the new height, but the memory views and the last real pixel at (3,3) stay as they were.
    bitmap->SetPixelsWide(400);
    bitmap->SetPixelsHigh(500);
    EXPECT_EQ(500, bitmap->PixelsHigh());
    EXPECT_EQ(64, bitmap->BitmapData()->Size());
    EXPECT_EQ(64, bitmap->BitmapDataPlanes()->Size());
    EXPECT_EQ(32, bitmap->GetPixel(3, 3)->Size());
    // The first column past the memory, the first row past it, and the last pixel of the claimed
    // size. All three lie within 400 by 500, so checking against the claimed size alone would let
    // them through.
    for (auto [x, y] : {std::pair<int64_t, int64_t>{4, 0}, {0, 4}, {399, 499}}) {
      EXPECT_THROW(bitmap->GetPixel(x, y), fw::OutOfBoundsException) << x << ", " << y;
      EXPECT_THROW(bitmap->GetColor(x, y), fw::OutOfBoundsException) << x << ", " << y;
      EXPECT_THROW(bitmap->SetColor(NSColor::ColorWithRGB(1, 0, 0, 1), x, y), fw::OutOfBoundsException);
    }
    // The shims' passes over every pixel keep out of such a bitmap.
    EXPECT_EQ(nullptr, bitmap->CGImageValue());
    EXPECT_EQ(greyRed, colourise(bitmap));
    // A copy has the memory the bitmap has.
    auto copy = bitmap->RetagToColorSpace(NSColorspace::GenericRGBColorSpace());
    ASSERT_TRUE(IsValid(copy));
    EXPECT_EQ(64, copy->BitmapData()->Size());
    // The copy must not take over the claimed height as if it were real: row 4 is the first one it
    // has no memory for.
    EXPECT_THROW(copy->GetPixel(0, 4), fw::OutOfBoundsException);
    // Making the bitmap lower than its memory does count: two rows of 16 bytes leave a view of 32,
    // and row 2 is refused although its bytes exist. The width still claims 400 at this point.
    bitmap->SetPixelsHigh(2);
    EXPECT_EQ(32, bitmap->BitmapData()->Size());
    EXPECT_THROW(bitmap->GetPixel(0, 2), fw::OutOfBoundsException);
    // With the width back at 4 the claimed size fits the memory again, so the image can be made
    // and the mapping runs.
    bitmap->SetPixelsWide(4);
    EXPECT_NE(nullptr, bitmap->CGImageValue());
    EXPECT_EQ(255u, colourise(bitmap));
  }
}

TEST_F(NSBitmapImageRepTest, WithoutAnObjectThePixelMembersAnswerTheirDefaults) {
  NSBitmapImageRep none(static_cast<id>(nullptr), false);
  // Reading answers an empty block, not null, so a caller can ask for its size. Asking for a
  // colour answers null, and both setters do nothing.
  EXPECT_EQ(0, none.GetPixel(1, 1)->Size());
  EXPECT_EQ(nullptr, none.GetColor(1, 1));
  EXPECT_NO_THROW(none.SetPixel(fw::New<fw::MemoryBlock>(32), 1, 1));
  EXPECT_NO_THROW(none.SetColor(NSColor::ColorWithRGB(1, 0, 0, 1), 1, 1));
  EXPECT_EQ(0, none.BitmapData()->Size());
}

TEST_F(NSBitmapImageRepTest, CompressionFactorTravelsAsASingle) {
  auto bitmap = RGBA();
  // 0.5 is exact as a single, so it can be compared for equality after being narrowed and widened
  // again. A factor such as 0.3 could not.
  bitmap->SetCompression(NSTIFFCompression(5), 0.5);
  NSTIFFCompression compression{};
  double factor = 0;
  bitmap->GetCompression(compression, factor);
  EXPECT_EQ(NSTIFFCompression(5), compression);
  EXPECT_EQ(0.5, factor);
  EXPECT_TRUE(IsValid(bitmap->TIFFRepresentation(NSTIFFCompression(5), 0.5)));
}

TEST_F(NSBitmapImageRepTest, CompressionTypesIncludeNoneAndLZW) {
  auto types = NSBitmapImageRep::TIFFCompressionTypes();
  EXPECT_NE(types.end(), std::find(types.begin(), types.end(), NSTIFFCompression(1)));
  EXPECT_NE(types.end(), std::find(types.begin(), types.end(), NSTIFFCompression(5)));
}

TEST_F(NSBitmapImageRepTest, PNGAndTIFFDataReadBackAsBitmaps) {
  auto source = NSImage::CreateWithPicture(AsymmetricPicture())->Representations().at(0);
  // Wraps the native object of the image's first representation a second time, now as a bitmap, to
  // reach the members that encode it.
  auto bitmap = fw::New<NSBitmapImageRep>(source->Id(), false);
  for (auto data : {bitmap->Representation(FileType(4), nullptr), bitmap->TIFFRepresentation()}) {
    ASSERT_TRUE(IsValid(data));
    auto again = NSBitmapImageRep::CreateWithData(data);
    ASSERT_TRUE(IsValid(again));
    EXPECT_EQ(2, again->PixelsWide());
    EXPECT_EQ(2, again->PixelsHigh());
    // The decoded bitmap is put into an image so that its pixels can be compared as a picture.
    // Equal sizes alone would not reveal swapped rows or channels, which the asymmetric picture
    // does.
    auto image = fw::New<NSImage>(NSSize{2, 2});
    image->AddRepresentation(again);
    ExpectSamePixels(*AsymmetricPicture(), *image->MakePicture());
  }
}

TEST_F(NSBitmapImageRepTest, ATwoPageTIFFGivesTwoRepresentationsInOrder) {
  // The pages are 4 by 4 and 2 by 3, so their sizes tell which is which and show that the order is
  // kept, both in the list of bitmaps and in an image made from the same data.
  auto first = RGBA();
  auto second = RGBA(2, 3);
  auto pages = fw::New<NSArray>(std::vector<fw::Ref<NSObject>>{first, second});
  auto data = NSBitmapImageRep::TIFFRepresentation(pages);
  ASSERT_TRUE(IsValid(data));
  auto bitmaps = NSBitmapImageRep::CreatesWithData(data);
  ASSERT_EQ(2u, bitmaps.size());
  EXPECT_EQ(4, bitmaps[0]->PixelsWide());
  EXPECT_EQ(2, bitmaps[1]->PixelsWide());
  NSImage image(data);
  auto representations = image.Representations();
  ASSERT_EQ(2u, representations.size());
  EXPECT_EQ(4, representations[0]->PixelsWide());
  EXPECT_EQ(3, representations[1]->PixelsHigh());
}

TEST_F(NSBitmapImageRepTest, ShimmedMembersAnswer) {
  auto bitmap = RGBA();
  auto space = bitmap->ColorSpace();
  ASSERT_TRUE(IsValid(space));
  EXPECT_EQ(3, space->NumberOfColorComponents());
  auto image = bitmap->CGImageValue();
  ASSERT_TRUE(CoreFoundation::IsValid(image));
  NSBitmapImageRep again(image);
  EXPECT_EQ(4, again.PixelsWide());
  EXPECT_EQ(nullptr, NSBitmapImageRep(fw::Ref<CIImage>()).Id());
}

TEST_F(NSBitmapImageRepTest, ATypeIdentifierFindsTheClassThatReadsIt) {
  const std::pair<const char*, const char*> readable[] = {
      {"public.png", "png"}, {"public.tiff", "tiff"}, {"public.jpeg", "jpg"}};
  for (const auto& [type, extension] : readable) {
    SCOPED_TRACE(type);
    EXPECT_NE(nullptr, NSImageRep::ClassForType(type));
    // The type identifier and the file extension must lead to the same class, and in the next line
    // asking through the subclass must not change the answer.
    EXPECT_EQ(NSImageRep::ClassForFileType(extension), NSImageRep::ClassForType(type));
    EXPECT_EQ(NSImageRep::ClassForType(type), NSBitmapImageRep::ClassForType(type));
  }
  // Whatever types the platform itself lists as readable must each lead to a class, so this
  // follows the installed library and needs no fixed list.
  for (const std::string& type : NSImageRep::ImageUnfilteredTypes()) EXPECT_NE(nullptr, NSImageRep::ClassForType(type)) << type;
  EXPECT_EQ(nullptr, NSImageRep::ClassForType("public.folder"));
  EXPECT_EQ(nullptr, NSImageRep::ClassForType("org.example.no-such-type"));
  EXPECT_EQ(nullptr, NSImageRep::ClassForType(""));
}

TEST_F(NSBitmapImageRepTest, GatedMembersAnswerNothingBelowTheirVersion) {
  auto bitmap = RGBA();
  // Made before the version is lowered, because below it this member answers null. The constructor
  // is then refused for the version and not for a nil image.
  auto image = bitmap->CGImageValue();
  ScopedSystemVersion tiger("10.4");
  EXPECT_EQ(nullptr, NSBitmapImageRep(image).Id());
  EXPECT_EQ(nullptr, bitmap->CGImageValue());
  EXPECT_EQ(nullptr, bitmap->ColorSpace());
  EXPECT_EQ(nullptr, bitmap->RetagToColorSpace(nullptr));
}

TEST_F(NSBitmapImageRepTest, RetaggingCopiesThePixelsUnderTheSpacesName) {
  auto bitmap = RGBA();
  auto samples = fw::New<fw::MemoryBlock>(4 * 8);
  // Samples of 50, 100, 150 and 200 let the comparison below show that retagging changes the name
  // of the space and leaves the numbers alone, unlike a conversion.
  for (int k = 0; k < 4; ++k) samples->SetValue<uint64_t>(k * 8, uint64_t(50 * (k + 1)));
  bitmap->SetPixel(samples, 1, 2);
  auto retagged = bitmap->RetagToColorSpace(NSColorspace::GenericRGBColorSpace());
  ASSERT_TRUE(IsValid(retagged));
  EXPECT_NE(bitmap->Id(), retagged->Id());
  EXPECT_EQ("NSCalibratedRGBColorSpace", retagged->ColorSpaceName());
  EXPECT_EQ("NSDeviceRGBColorSpace", bitmap->ColorSpaceName());
  EXPECT_EQ(samples->ToString(), retagged->GetPixel(1, 2)->ToString());
  EXPECT_EQ(nullptr, bitmap->RetagToColorSpace(NSColorspace::DeviceGrayColorSpace()));  // other component count
  // A nil space is refused with null at the normal version, so the same answer on an older system
  // does not by itself show that the version was checked.
  EXPECT_EQ(nullptr, bitmap->RetagToColorSpace(nullptr));
}

TEST_F(NSBitmapImageRepTest, ConvertingToGreyAndBackReadsBackThePixels) {
  // Turns the expected samples into the text form of a block laid out as GetPixel lays it out, 8
  // bytes a sample, so blocks can be compared by contents.
  auto samples = [](std::vector<uint64_t> values) {
    auto block = fw::New<fw::MemoryBlock>(values.size() * 8);
    for (size_t k = 0; k < values.size(); ++k) block->SetValue<uint64_t>(k * 8, values[k]);
    return block->ToString();
  };
  auto bitmap = RGBA(2, 1);
  bitmap->SetColor(NSColor::ColorWithRGB(1, 0, 0, 1), 0, 0);
  bitmap->SetColor(NSColor::ColorWithRGB(1, 1, 1, 1), 1, 0);
  const NSGraphicsContext::NSColorRenderingIntent intent{};
  auto grey = bitmap->ConvertToColorSpace(NSColorspace::DeviceGrayColorSpace(), intent);
  ASSERT_TRUE(IsValid(grey));
  EXPECT_EQ("NSDeviceWhiteColorSpace", grey->ColorSpaceName());
  // One grey channel plus alpha: the conversion keeps the alpha, so the blocks below hold two
  // samples.
  EXPECT_EQ(2, grey->SamplesPerPixel());
  // Pure red gives (255 + 0 + 0) / 3 = 85, and the opaque alpha stays 255.
  EXPECT_EQ(samples({85, 255}), grey->GetPixel(0, 0)->ToString());  // the mean of the channels
  EXPECT_EQ(samples({255, 255}), grey->GetPixel(1, 0)->ToString());
  auto rgb = grey->ConvertToColorSpace(NSColorspace::GenericRGBColorSpace(), intent);
  ASSERT_TRUE(IsValid(rgb));
  EXPECT_EQ("NSCalibratedRGBColorSpace", rgb->ColorSpaceName());
  // Going back spreads the grey over three equal channels. The red is lost for good, so the round
  // trip restores the layout and not the colour.
  EXPECT_EQ(samples({85, 85, 85, 255}), rgb->GetPixel(0, 0)->ToString());
  EXPECT_EQ("NSDeviceRGBColorSpace", bitmap->ColorSpaceName());  // the original is unchanged
  EXPECT_EQ(nullptr, bitmap->ConvertToColorSpace(nullptr, intent));
}

// GNUstep's own method answers and changes no pixel.
TEST_F(NSBitmapImageRepTest, ColourisingMapsTheGreyLevelsThroughTheThreeColours) {
  using Pixels = std::vector<std::vector<uint64_t>>;
  // Builds a bitmap one row high with a column for each pixel. The number of channels is taken
  // from the first pixel, so the list must not be empty and all its pixels must have the same
  // number of samples.
  auto bitmapOf = [](const char* space, const Pixels& pixels, bool alpha, uint32_t format) {
    const auto samples = int64_t(pixels[0].size());
    auto bitmap = fw::New<NSBitmapImageRep>(fw::New<fw::MemoryBlock>(8), int64_t(pixels.size()), 1, 8, samples,
                                            alpha, false, space, format, 0, 0);
    for (size_t x = 0; x < pixels.size(); ++x) {
      auto block = fw::New<fw::MemoryBlock>(pixels[x].size() * 8);
      for (size_t k = 0; k < pixels[x].size(); ++k) block->SetValue<uint64_t>(k * 8, pixels[x][k]);
      bitmap->SetPixel(block, int64_t(x), 0);
    }
    return bitmap;
  };
  // The inverse of the builder: reads the single row back into nested lists, so a case can state
  // its result in the same form as its input.
  auto pixelsOf = [](const NSBitmapImageRep& bitmap) {
    Pixels pixels;
    for (int64_t x = 0; x < bitmap.PixelsWide(); ++x) {
      auto block = bitmap.GetPixel(x, 0);
      auto& pixel = pixels.emplace_back();
      for (int64_t k = 0; k < bitmap.SamplesPerPixel(); ++k) pixel.push_back(block->UInt64Value(k * 8));
    }
    return pixels;
  };
  auto black = NSColor::ColorWithRGB(0, 0, 0, 1), white = NSColor::ColorWithRGB(1, 1, 1, 1);
  auto red = NSColor::ColorWithRGB(1, 0, 0, 1), green = NSColor::ColorWithRGB(0, 1, 0, 1),
       blue = NSColor::ColorWithRGB(0, 0, 1, 1), lightGrey = NSColor::ColorWithRGB(0.9, 0.9, 0.9, 1);
  constexpr uint32_t kStraightAlpha = 2; // NSAlphaNonpremultipliedBitmapFormat
  // With premultiplied alpha the colour is recovered first: 100 of 128 is 0.78125, which lies
  // 0.5625 of the way from the mid point to white. Red becomes 0.5625 × 0.9 = 0.50625, times 128
  // is 64.8, stored as 65. Blue becomes 0.4375 + 0.50625 = 0.94375, stored as 121. A pixel with
  // zero alpha has no colour to recover and stays zero.
  const struct {
    const char* what;
    const char* space;
    Pixels before;
    fw::Ref<NSColor> mid, onBlack, onWhite;
    Pixels after;
    bool alpha = false;
    uint32_t format = 0;
  } cases[] = {
      // 25 % grey lies halfway between black and the mid point.
      {"RGB", "NSDeviceRGBColorSpace", {{0, 0, 0}, {64, 64, 64}, {255, 255, 255}}, blue, green, red,
       {{0, 255, 0}, {0, 127, 128}, {255, 0, 0}}},
      {"grey", "NSDeviceWhiteColorSpace", {{0}, {64}, {255}}, white, black, black, {{0}, {128}, {0}}},
      {"a Nil colour", "NSDeviceRGBColorSpace", {{0, 0, 0}, {64, 64, 64}}, nullptr, green, red,
       {{0, 0, 0}, {64, 64, 64}}},
      // A faint pixel keeps its colour's precision (blue 240.5 rounds up); the alpha stays.
      {"RGB, straight alpha", "NSDeviceRGBColorSpace", {{200, 200, 200, 3}, {64, 64, 64, 255}}, blue, green,
       lightGrey, {{131, 131, 241, 3}, {0, 127, 128, 255}}, true, kStraightAlpha},
      {"grey, straight alpha", "NSDeviceWhiteColorSpace", {{200, 3}}, white, black, black, {{110, 3}}, true,
       kStraightAlpha},
      // Premultiplied samples are mapped by their colour and stay premultiplied.
      {"RGB, premultiplied alpha", "NSDeviceRGBColorSpace", {{100, 100, 100, 128}, {0, 0, 0, 0}}, blue, green,
       lightGrey, {{65, 65, 121, 128}, {0, 0, 0, 0}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto bitmap = bitmapOf(c.space, c.before, c.alpha, c.format);
    // The mid point is 0.5. A level of 64 is 64 / 255 = 0.251, so it lies 0.502 of the way from
    // the black colour to the mid colour: green falls to 127 and blue rises to 128. Levels above
    // the mid point blend the mid colour with the white one in the same way.
    bitmap->ColorizeByMappingGray(0.5, c.mid, c.onBlack, c.onWhite);
    EXPECT_EQ(c.after, pixelsOf(*bitmap));
  }
}

TEST_F(NSBitmapImageRepTest, PropertyKeysAreReadOnce) {
  EXPECT_NE("", NSBitmapImageRep::NSImageCompressionFactor());
  EXPECT_EQ(NSBitmapImageRep::NSImageCompressionFactor(), NSBitmapImageRep::NSImageCompressionFactor());
  EXPECT_EQ("", NSBitmapImageRep::NSImageFallbackBackgroundColor());
}

TEST_F(NSBitmapImageRepTest, NilFilesSendNothing) {
  // A nil file must give null from the single form and an empty list from the plural form, without
  // an exception from either.
  EXPECT_EQ(nullptr, NSBitmapImageRep::CreateWithFile(nullptr));
  EXPECT_TRUE(NSBitmapImageRep::CreatesWithFile(nullptr).empty());
  EXPECT_EQ(nullptr, NSImageRep::CreateWithFile(nullptr));
  EXPECT_FALSE(NSImageRep::RegisteredImageRepClasses().empty());
}

} // namespace
} // namespace Cocoa
