#include <gtest/gtest.h>

#include <algorithm>

#include "appkit/AppKitWrappers.h"
#include "appkit/NSColorspace.h"
#include "appkit/NSPrinter.h"
#include "appkit/NSScreen.h"
#include "bridge/testing/PooledTest.h"
#include "corefoundation/CFDictionary.h"
#include "foundation/NSDictionary.h"

namespace Cocoa {
namespace {

class NSScreenTest : public PooledTest {
protected:
  void SetUp() override {
    // Runs before each test, so the registration has to bear being repeated in one process.
    RegisterAppKitWrappers();
    PooledTest::SetUp();
  }
};

TEST_F(NSScreenTest, TheOneScreenOfTheDisplay) {
  auto screens = NSScreen::Screens();
  auto main = NSScreen::MainScreen();
  // These two stop the test on failure, since the lines below index the list and dereference the
  // screen.
  ASSERT_EQ(screens.size(), 1u);
  ASSERT_TRUE(IsValid(main));
  EXPECT_EQ(screens[0]->Compare(main.get()), 0);
  EXPECT_EQ(main->Frame(), (NSRect{{0, 0}, {1280, 1024}}));
  EXPECT_EQ(main->VisibleFrame().size.width, 1280);
  EXPECT_EQ(main->Depth(), 520);
  const std::vector<int64_t> depths = main->SupportedWindowDepths();
  EXPECT_EQ(depths.size(), 6u);
  // The native list of depths ends with a zero, which must not reach the vector as a seventh
  // entry.
  EXPECT_EQ(std::count(depths.begin(), depths.end(), 0), 0);
  EXPECT_TRUE(IsValid(main->ColorSpace()));
  EXPECT_TRUE(IsValid(main->DeviceDescription()));
  EXPECT_EQ(main->BackingScaleFactor(), 1);
  // At a scale factor of 1 both conversions give the rectangle back, fractions included.
  EXPECT_EQ(main->ConvertRectToBacking({{1.5, 2}, {3, 4}}), (NSRect{{1.5, 2}, {3, 4}}));
  EXPECT_EQ(main->ConvertRectFromBacking({{1.5, 2}, {3, 4}}), (NSRect{{1.5, 2}, {3, 4}}));
  // The edges move outward to whole numbers: x runs from 1.5 to 4.5 and becomes 1 to 5, y runs
  // from 2.25 to 6.25 and becomes 2 to 7, hence the size of 4 by 5.
  EXPECT_EQ(main->BackingAlignedRect({{1.5, 2.25}, {3, 4}}, 0xF00), (NSRect{{1, 2}, {4, 5}}));
}

TEST_F(NSScreenTest, AWrapperWithoutAScreenAnswersZeros) {
  auto none = fw::New<NSScreen>(nullptr, false);
  // The arguments are not zero, so a conversion that handed its input back would fail here.
  for (const NSRect& rect :
       {none->Frame(), none->VisibleFrame(), none->ConvertRectToBacking({{1, 1}, {1, 1}}),
        none->ConvertRectFromBacking({{1, 1}, {1, 1}}), none->BackingAlignedRect({{1, 1}, {1, 1}}, 0)})
    EXPECT_EQ(rect, NSRect{});
  EXPECT_EQ(none->Depth(), 0);
  EXPECT_EQ(none->BackingScaleFactor(), 0);
  EXPECT_EQ(none->ColorSpace(), nullptr);
  EXPECT_EQ(none->DeviceDescription(), nullptr);
  EXPECT_TRUE(none->SupportedWindowDepths().empty());
}

// GNUstep's own stand-in printer, which the wrapper leaves out.
fw::Ref<NSPrinter> StandInPrinter() {
  return fw::New<NSPrinter>(Send<id>(NSPrinter::ClassRef(), "printerWithName:", std::string("GSCUPSDummyPrinter")),
                            false);
}

// The test machines have no print server: GNUstep's stand-in is no printer,
// and a name that names no printer gives none.
TEST_F(NSScreenTest, WithoutAPrintServerThereAreNoPrinters) {
  EXPECT_TRUE(NSPrinter::Names().empty());
  for (const char* name : {"GSCUPSDummyPrinter", "Lorewright unknown printer", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(NSPrinter::CreateWithName(name), nullptr);
    EXPECT_EQ(NSPrinter::Get(name), nullptr);
  }
}

TEST_F(NSScreenTest, TheStandInPrinter) {
  auto printer = StandInPrinter();
  ASSERT_TRUE(IsValid(printer));
  EXPECT_EQ(printer->Name(), "GSCUPSDummyPrinter");
  EXPECT_EQ(printer->LanguageLevel(), 3);
  EXPECT_EQ(printer->PageSize("A4"), (NSSize{595, 842}));
  EXPECT_TRUE(CoreFoundation::IsValid(printer->DeviceDescription()));
  EXPECT_EQ(printer->StringValue("LorewrightAbsent", "PPD"), "");
  EXPECT_TRUE(printer->StringListValue("LorewrightAbsent", "PPD").empty());

  auto none = fw::New<NSPrinter>(nullptr, false);
  // Unlike a screen without an object, such a printer gives a dictionary wrapper that is there but
  // holds nothing valid.
  ASSERT_NE(none->DeviceDescription(), nullptr);
  EXPECT_FALSE(CoreFoundation::IsValid(none->DeviceDescription()));
  EXPECT_EQ(none->NSRectValue("a", "b"), NSRect{});
}

// The stand-in describes itself from GNUstep's generic PostScript PPD.
TEST_F(NSScreenTest, ThePrintersTablesAnswerTheirEntriesInEachType) {
  auto printer = StandInPrinter();
  ASSERT_TRUE(IsValid(printer));
  EXPECT_EQ(printer->Status("PPD"), NSPrinter::TableStatus::TableOK);
  EXPECT_EQ(printer->Status("Lorewright absent"), NSPrinter::TableStatus::TableNotFound);
  EXPECT_TRUE(printer->IsKeyInTable("ModelName", "PPD"));
  EXPECT_FALSE(printer->IsKeyInTable("LorewrightAbsent", "PPD"));
  // A key looked up in a table that does not exist is simply absent and raises nothing.
  EXPECT_FALSE(printer->IsKeyInTable("ModelName", "Lorewright absent"));

  EXPECT_TRUE(printer->BooleanValue("ColorDevice", "PPD"));
  EXPECT_FALSE(printer->BooleanValue("FileSystem", "PPD"));
  EXPECT_EQ(printer->IntegerValue("LanguageLevel", "PPD"), 3);
  // 1.1 has no exact binary form, so the value is narrowed to float and compared with a small
  // tolerance.
  EXPECT_FLOAT_EQ(float(printer->SingleValue("FileVersion", "PPD")), 1.1f);
  EXPECT_EQ(printer->StringValue("ModelName", "PPD"), "Generic PostScript Printer");
  EXPECT_EQ(printer->StringValue("ModelName", "Lorewright absent"), "");
  EXPECT_EQ(printer->StringListValue("Duplex", "PPD"),
            (std::vector<std::string>{"DuplexNoTumble", "DuplexTumble", "None", "Notcapable"}));
  // A slash joins an entry to one of its options; A4 gives the same 595 by 842 that PageSize
  // reports above.
  EXPECT_EQ(printer->NSRectValue("ImageableArea/A4", "PPD"), (NSRect{{0, 0}, {595, 842}}));
  EXPECT_EQ(printer->NSSizeValue("PaperDimension/Letter", "PPD"), (NSSize{612, 792}));
}

} // namespace
} // namespace Cocoa
