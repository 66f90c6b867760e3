/*
 * Checks how pictures are scaled into a box and how file icons are fetched at a given size. The
 * scaling tests draw into a surface that records its calls, so the geometry is compared as numbers
 * and not as pixels. The icon tests use the real workspace and the home folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "appkit/NSImage.h"
#include "bridge/testing/PooledTest.h"
#include "darerezodu/MacOSFolderItemIcon.h"
#include "darerezodu/PictureExtensions.h"
#include "foundation/workspace/NSWorkspace.h"
#include "foundation/workspace/WorkspaceWrappers.h"
#include "gui/Picture.h"

namespace {

// The picture under a recording surface, made before the surface.
struct Backing {
  // Held in a base class because bases are built in the order listed and before any member, and
  // fw::Graphics needs this picture's surface in its constructor.
  fw::Picture backing{1, 1};
};

// A drawing surface that notes the rectangles it is asked to draw into.
class RecordingGraphics : private Backing, public fw::Graphics {
public:
  struct Drawn {
    double x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight;
    // Compares the doubles exactly, which suits the whole numbers used in these cases.
    bool operator==(const Drawn&) const = default;
  };

  RecordingGraphics() : fw::Graphics(backing.Surface()) {}

  // Only records the call and never passes it on, so nothing is painted.
  void DrawPicture(const fw::Ref<fw::Picture>&, double x, double y, double width, double height, double sourceX,
                   double sourceY, double sourceWidth, double sourceHeight) override {
    drawn.push_back({x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight});
  }

  std::vector<Drawn> drawn;
};

TEST(ScaleImageTest, FitsThePictureAtTheBoxCorner) {
  struct Case {
    int64_t pictureWidth, pictureHeight, boxWidth, boxHeight;
    bool allowEnlarging;
    double drawnWidth, drawnHeight;
  };
  // The smaller of the two side ratios decides. For 100 × 50 in 200 × 200 they are 2 and 4, so
  // enlarging gives 200 × 100; for 400 × 100 they are 0.5 and 2, which gives 200 × 50.
  const Case cases[] = {
      {100, 50, 200, 200, false, 100, 50},  // never larger than itself
      {100, 50, 200, 200, true, 200, 100},  // enlarged until it fits
      {400, 100, 200, 200, false, 200, 50}, // shrunk, proportions kept
      {400, 100, 200, 200, true, 200, 50},
      {100, 50, 0, 200, false, 0, 0},       // a zero box draws at 0 × 0
      {100, 50, -10, 200, false, 100, 50},  // negative: out of range, unscaled
      {100, 50, 200, -10, true, 100, 50},
  };
  for (const Case& c : cases) {
    RecordingGraphics surface;
    auto picture = fw::New<fw::Picture>(c.pictureWidth, c.pictureHeight);
    PictureExtensions::ScaleImage(surface, picture, c.boxWidth, c.boxHeight, 10, 20, c.allowEnlarging);
    const double w = double(c.pictureWidth), h = double(c.pictureHeight);
    // Expects exactly one draw, with its corner at the given 10, 20 rather than centred in the
    // box, and with the whole picture as its source.
    EXPECT_EQ(std::vector<RecordingGraphics::Drawn>({{10, 20, c.drawnWidth, c.drawnHeight, 0, 0, w, h}}),
              surface.drawn)
        << c.pictureWidth << "x" << c.pictureHeight << " into " << c.boxWidth << "x" << c.boxHeight;
  }
}

TEST(ScaleImageTest, NoPictureDrawsNothing) {
  RecordingGraphics surface;
  PictureExtensions::ScaleImage(surface, nullptr, 200, 200, 0, 0, true);
  EXPECT_TRUE(surface.drawn.empty());
}

class FolderItemIconTest : public Cocoa::PooledTest {
protected:
  // The wrappers are registered before each test, after the base class has done its own set-up.
  void SetUp() override {
    PooledTest::SetUp();
    Cocoa::RegisterWorkspaceWrappers();
  }
};

TEST_F(FolderItemIconTest, TheIconComesAtTheAskedSizeAndNoFileGivesNone) {
  auto icon = MacOSFolderItemExtension::Icon(fw::FolderItem::FromNativePath(std::getenv("HOME")), 64);
  // An assertion, since the lines below dereference the icon.
  ASSERT_NE(nullptr, icon);
  EXPECT_EQ(64, icon->Width());
  EXPECT_EQ(64, icon->Height());
  EXPECT_EQ(nullptr, MacOSFolderItemExtension::Icon(nullptr, 64));
}

// An icon of 20,000 points took minutes and gigabytes to render.
TEST_F(FolderItemIconTest, NoIconIsDrawnLargerThan4096Points) {
  const auto home = fw::FolderItem::FromNativePath(std::getenv("HOME"));
  // 4097 is the first size past the limit, and INT64_MAX is the largest a caller can pass.
  for (int64_t size : {int64_t(4097), int64_t(20000), INT64_MAX})
    EXPECT_EQ(nullptr, MacOSFolderItemExtension::Icon(home, size)) << size;
}

TEST_F(FolderItemIconTest, TheWorkspacesSharedImagesKeepTheirSize) {
  const auto home = fw::FolderItem::FromNativePath(std::getenv("HOME"));
  const std::vector<fw::Ref<Cocoa::NSImage>> shared{Cocoa::NSWorkspace::IconForFile(home),
                                                    Cocoa::NSImage::LoadByName("NSFolder")};
  // The sizes are noted before any icon is requested. Setting a size on one of these shared images
  // in place would show up as a difference at the end.
  std::vector<Cocoa::NSSize> before;
  for (const auto& image : shared) {
    ASSERT_TRUE(Cocoa::IsValid(image));
    before.push_back(image->Size());
  }
  // One request at 64 points and one at 20, so that a single size that happened to equal an
  // image's own could not hide a change.
  for (int64_t size : {64, 20}) ASSERT_NE(nullptr, MacOSFolderItemExtension::Icon(home, size));
  for (size_t k = 0; k < shared.size(); ++k) {
    EXPECT_EQ(before[k].width, shared[k]->Size().width) << k;
    EXPECT_EQ(before[k].height, shared[k]->Size().height) << k;
  }
}

} // namespace
