/*
 * Checks how CanvasLogo sizes and places its icon, and that its Paint event fires with or without
 * one. A probe subclass supplies the icon and notes the sizes asked for, while a recording surface
 * notes the rectangles drawn, so the layout is checked without a window. The last test shows a
 * real window with a two-coloured application icon and compares its pixels.
 */
#include "shell/CanvasLogo.h"

#include "appkit/NSApplication.h"
#include "appkit/NSImage.h"

#include "bridge/testing/PooledTest.h"
#include "bridge/Messaging.h"
#include "foundation/FoundationWrappers.h"
#include "gui/Application.h"
#include "gui/Window.h"
#include "gui/tests/GuiTestApp.h"
#include "gui/tests/RecordingSurface.h"
#include "gui/tests/ShownPicture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using fw::testing::RecordingSurface;

// A logo whose icon is a given picture (or none), noting the sizes asked for.
class ProbeLogo : public CanvasLogo {
public:
  ProbeLogo(fw::Ref<fw::Picture> icon) : CanvasLogo("cvsLogo"), mIcon(std::move(icon)) {}
  std::vector<int64_t> Requested;
  void PaintOn(fw::Graphics& surface) { OnPaint(surface, GetBounds()); }

protected:
  fw::Ref<fw::Picture> Icon(int64_t size) const override {
    // Icon is const, so the log is reached by casting that away; the tests create their probes
    // non-const, which keeps the write well defined.
    const_cast<ProbeLogo*>(this)->Requested.push_back(size);
    return mIcon;
  }

private:
  fw::Ref<fw::Picture> mIcon;
};

class LogoWindow : public fw::Window {
public:
  fw::Ref<CanvasLogo> Logo = fw::New<CanvasLogo>("cvsLogo");

protected:
  void Layout(fw::WindowSettings& settings) override {
    settings.Width = 100;
    settings.Height = 100;
  }
  void CreateControls() override {
    Add(Logo);
    Logo->SetBounds({20, 20, 64, 64});
  }
};

class CanvasLogoTest : public Cocoa::PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    Cocoa::RegisterFoundationWrappers(); // the image shims the icon needs
    // The error list belongs to an application object shared between tests, so entries left by an
    // earlier one would fail the check in the last test.
    fw::testing::GuiTestApp::Get().Errors.clear();
  }
};

TEST_F(CanvasLogoTest, TheIconFillsTheSmallerSideCentredAlongTheLarger) {
  struct Case {
    double width, height;
    int64_t requested;
    fw::Bounds drawn;
  };
  // The size asked for is twice the larger side, while the square drawn has the smaller one: 100 ×
  // 64 asks for 200 and draws 64 wide at x = (100 - 64) / 2 = 18.
  for (const Case& c : {Case{64, 64, 128, {0, 0, 64, 64}}, Case{100, 64, 200, {18, 0, 64, 64}},
                        Case{64, 63, 128, {0, 0, 63, 63}}, Case{64, 100, 200, {0, 18, 64, 64}}}) {
    // A picture of another size than asked for is scaled all the same.
    ProbeLogo logo(fw::New<fw::Picture>(48, 48));
    logo.SetBounds({20, 20, c.width, c.height});
    RecordingSurface surface(fw::New<fw::Picture>(int64_t(c.width), int64_t(c.height)));
    int painted = 0;
    logo.Paint = [&](fw::Graphics& g, const fw::Bounds&) {
      EXPECT_EQ(&g, &surface);
      ++painted;
    };
    logo.PaintOn(surface);
    EXPECT_EQ(logo.Requested, std::vector<int64_t>{c.requested}) << c.width << "x" << c.height;
    EXPECT_EQ(surface.Drawn, std::vector<fw::Bounds>{c.drawn}) << c.width << "x" << c.height;
    EXPECT_EQ(painted, 1);
  }
}

TEST_F(CanvasLogoTest, WithoutAnIconNothingIsDrawnAndPaintStillFires) {
  ProbeLogo logo(nullptr);
  logo.SetBounds({0, 0, 64, 64});
  RecordingSurface surface(fw::New<fw::Picture>(64, 64));
  bool painted = false;
  logo.Paint = [&](fw::Graphics&, const fw::Bounds&) { painted = true; };
  logo.PaintOn(surface);
  EXPECT_TRUE(surface.Drawn.empty());
  EXPECT_TRUE(painted);
}

TEST_F(CanvasLogoTest, TheRealIconIsTheApplicationsIcon) {
  // An icon of two halves, left red and right blue, as the application's
  // for the test; GNUstep's own comes back afterwards.
  auto picture = fw::New<fw::Picture>(32, 32);
  for (int64_t y = 0; y < 32; ++y)
    for (int64_t x = 0; x < 32; ++x) picture->SetPixel(x, y, x < 16 ? fw::Color::RGB(220, 0, 0) : fw::Color::RGB(0, 0, 220));
  const auto app = Cocoa::NSApplication::App();
  const fw::Ref<Cocoa::NSImage> previous = app->IconImage();
  app->SetIconImage(fw::New<Cocoa::NSImage>(picture));
  auto window = fw::Window::Create<LogoWindow>();
  int painted = 0;
  window->Logo->Paint = [&](fw::Graphics&, const fw::Bounds&) { ++painted; };
  const auto shown = fw::testing::ShownPicture(window->Logo->NativeView());
  window->Close();
  // Put back before the first check, so that an ASSERT ending the test early can't leave the red
  // and blue icon in place.
  app->SetIconImage(previous);
  EXPECT_GE(painted, 1);
  // The message after << is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(fw::testing::GuiTestApp::Get().Errors.empty()) << fw::testing::GuiTestApp::Get().Errors.front();

  // The icon fills the 64-point square: red left, blue right, give or take
  // rounding; the column at the seam may blend.
  ASSERT_EQ(shown->Width(), 64);
  ASSERT_EQ(shown->Height(), 64);
  int differing = 0;
  for (int64_t y = 0; y < 64; ++y)
    for (int64_t x = 0; x < 64; ++x) {
      // The 32-pixel icon is doubled, which moves its seam from 16 to 32. Leaving out the columns
      // on both sides of it gives the 62 × 64 = 3968 pixels compared.
      if (x == 31 || x == 32) continue;
      const fw::Color want = x < 32 ? fw::Color::RGB(220, 0, 0) : fw::Color::RGB(0, 0, 220), got = shown->Pixel(x, y);
      // A channel may be off by 8: against 220, a value of 212 passes and 211 counts as differing.
      const auto near = [](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= 8; };
      if (!near(want.Red, got.Red) || !near(want.Green, got.Green) || !near(want.Blue, got.Blue)) ++differing;
    }
  EXPECT_EQ(differing, 0) << "of " << 62 * 64 << " pixels";
}

} // namespace
