/*
 * Checks windows, controls, menus, error handling and the dialog filter, mostly through the native
 * objects behind them. The WindowTest cases share one GuiTestApp, whose Errors list collects the
 * exceptions reported to it, so the fixture empties that list before each case. CanvasWindow gives
 * the window cases a known layout: one canvas at 10, 10, sized 50 by 40.
 */
#include "bridge/Messaging.h"
#include "bridge/testing/PooledTest.h"
#include "framework/gui/Controls.h"
#include "framework/gui/MenuBar.h"
#include "framework/gui/NativeDialogs.h"
#include "framework/gui/Window.h"
#include "framework/gui/tests/GuiTestApp.h"

#include <gtest/gtest.h>

namespace {

using fw::testing::GuiTestApp;

class CanvasWindow : public fw::Window {
public:
  int Closes = 0;
  // Made together with the window object, so it exists before CreateControls adds it.
  fw::Ref<fw::Canvas> Drawing = fw::New<fw::Canvas>("Drawing");

protected:
  void Layout(fw::WindowSettings& settings) override {
    settings.Title = "Canvas";
    settings.Width = 200;
    settings.Height = 100;
    settings.Resizeable = false;
  }
  void CreateControls() override {
    Add(Drawing);
    Drawing->SetBounds({10, 10, 50, 40});
  }
  void Event_Close() override { ++Closes; }
};

class WindowTest : public Cocoa::PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    GuiTestApp::Get().Errors.clear();
  }
};

TEST_F(WindowTest, ControlsAreFoundByNameAndKind) {
  auto window = fw::Window::Create<CanvasWindow>();
  EXPECT_EQ(window->ControlNamed<fw::Canvas>("Drawing"), window->Drawing);
  EXPECT_THROW(window->ControlNamed("Missing"), fw::NilObjectException);
  EXPECT_THROW(window->ControlNamed<fw::PushButton>("Drawing"), fw::TypeMismatchException);
  // The name alone decides: a Label is refused because a Canvas already bears it.
  EXPECT_THROW(window->Add(fw::New<fw::Label>("Drawing", "again")), fw::InvalidArgumentException);
  EXPECT_FALSE(window->Resizeable());
}

TEST_F(WindowTest, CanvasPaintsInTopLeftCoordinatesAndItsErrorsReachTheApplication) {
  auto window = fw::Window::Create<CanvasWindow>();
  std::vector<fw::Bounds> painted;
  window->Drawing->Paint = [&](const fw::Bounds& area) {
    painted.push_back(area);
    // Thrown in the middle of native drawing, this must end up in Errors and not escape from the
    // display call.
    throw fw::OutOfBoundsException("paint failed");
  };
  Cocoa::Send<void>(window->Handle(), "display");
  ASSERT_FALSE(painted.empty());
  // The area counts from the canvas's own top-left corner, so the offset of 10, 10 in the window
  // shows only in GetBounds.
  EXPECT_EQ(painted.front(), (fw::Bounds{0, 0, 50, 40}));
  EXPECT_EQ(window->Drawing->GetBounds(), (fw::Bounds{10, 10, 50, 40}));
  ASSERT_FALSE(GuiTestApp::Get().Errors.empty());
  EXPECT_EQ(GuiTestApp::Get().Errors.front(), "OutOfBoundsException: paint failed");
}

TEST_F(WindowTest, CloseRaisesCloseOnce) {
  auto window = fw::Window::Create<CanvasWindow>();
  window->Close();
  // Must not raise the event again, or Closes would read 2.
  window->Close();
  EXPECT_EQ(window->Closes, 1);
  EXPECT_FALSE(window->Visible());
}

TEST_F(WindowTest, AnErrorRaisedWhileOneIsHandledIsOnlyLogged) {
  auto& app = GuiTestApp::Get();
  app.WhileHandling = [&app] {
    app.WhileHandling = nullptr;
    app.HandleException(std::make_exception_ptr(fw::IOException("second")));
  };
  app.HandleException(std::make_exception_ptr(std::runtime_error("first")));
  // The second error, raised while the first is being handled, leaves no entry here.
  EXPECT_EQ(app.Errors, std::vector<std::string>{"RuntimeException: first"});
  EXPECT_FALSE(app.Quitting());
}

TEST_F(WindowTest, HiddenMenuItemsAreLeftOutOfTheNativeMenu) {
  auto bar = fw::New<fw::MenuBar>();
  auto help = fw::New<fw::MenuItem>("HelpMenu", "Help");
  auto debug = fw::New<fw::MenuItem>("HelpDebug", "Debug");
  bar->Append(help);
  help->Append(debug);
  help->Append(fw::New<fw::MenuItem>("HelpAbout", "About"));
  bar->Install();
  // The lookup ignores case and reaches below the top-level menus.
  EXPECT_EQ(bar->Child("helpdebug"), debug);
  id app = Cocoa::Send<id>(Cocoa::CachedClass<"NSApplication">(), "sharedApplication");
  // Starts from the main menu at each call: hiding an item builds a new native menu, and a kept
  // pointer would still show the old one.
  auto helpItems = [&] {
    id menu = Cocoa::Send<id>(Cocoa::Send<id>(Cocoa::Send<id>(app, "mainMenu"), "itemWithTitle:", "Help"), "submenu");
    return Cocoa::Send<long>(menu, "numberOfItems");
  };
  EXPECT_EQ(helpItems(), 2);
  debug->SetVisible(false);
  EXPECT_EQ(helpItems(), 1);
}

TEST(DialogFilter, NamesTheExtensionsOfTheFileTypes) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"text/xml", {"xml"}},
      {"text/xml; image/png", {"xml", "png"}},
      {"", {}},
      {"special/any;", {"any"}},
  };
  // The trailing semicolon of "special/any;" must add no empty extension. A failure prints the
  // filter, which tells the cases apart.
  for (const auto& [filter, extensions] : cases) EXPECT_EQ(fw::FilterExtensions(filter), extensions) << filter;
}

} // namespace
