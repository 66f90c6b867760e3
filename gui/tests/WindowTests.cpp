/*
 * Drives windows, controls, menus and dialogs through the native event loop and checks both the
 * framework's own state and the native objects behind it. Small window classes add their controls
 * in CreateControls, which runs inside Window::Create, and count or log events for the tests to
 * compare. Errors raised in events end up in the one GuiTestApp of the process, so the fixture
 * clears its list before a test. A modal loop blocks the test that starts it, so whatever acts
 * inside is set up beforehand as a DuringModal, whose timer fires within that loop.
 */
#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RecordingDouble.h"
#include "bridge/testing/RunLoopUntil.h"
#include "framework/Dialogs.h"
#include "framework/PostedCalls.h"
#include "framework/ProgramEnd.h"
#include "framework/System.h"
#include "framework/tests/RecordedMessages.h"
#include "gui/Controls.h"
#include "gui/MenuBar.h"
#include "gui/Native.h"
#include "gui/Picture.h"
#include "gui/NativeDialogs.h"
#include "gui/Window.h"
#include "gui/tests/Bells.h"
#include "gui/tests/CloseRequest.h"
#include "gui/tests/DuringModal.h"
#include "gui/tests/GuiTestApp.h"
#include "gui/tests/ShownPicture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace {

using fw::testing::GuiTestApp;

// A window of fixed size with one canvas, the base of several windows below. Closes counts
// Event_Close, which tells a window that was closed from one that was merely hidden.
class CanvasWindow : public fw::Window {
public:
  int Closes = 0;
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

// A window that answers a close request itself.
class KeptWindow : public CanvasWindow {
public:
  // True refuses the close. Asked counts the questions, so a test can tell a refused close from
  // one that never reached the window.
  bool Keep = true;
  int Asked = 0;

protected:
  bool Event_CancelClose() override {
    ++Asked;
    return Keep;
  }
};

// Empties the error list, as the application object outlives the single test. Its other fields are
// not reset here: a test that sets WhileHandling has to clear it itself, or later errors run it
// too.
class WindowTest : public Cocoa::PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    GuiTestApp::Get().Errors.clear();
  }
};

// The name is the key: an unknown one raises NilObjectException, a known one asked for as another
// kind TypeMismatchException, and adding a second control of the same name is refused even when
// its kind differs.
TEST_F(WindowTest, ControlsAreFoundByNameAndKind) {
  auto window = fw::Window::Create<CanvasWindow>();
  EXPECT_EQ(window->ControlNamed<fw::Canvas>("Drawing"), window->Drawing);
  EXPECT_THROW(window->ControlNamed("Missing"), fw::NilObjectException);
  EXPECT_THROW(window->ControlNamed<fw::PushButton>("Drawing"), fw::TypeMismatchException);
  EXPECT_THROW(window->Add(fw::New<fw::Label>("Drawing", "again")), fw::InvalidArgumentException);
  EXPECT_FALSE(window->Resizeable());
  window->Close();
}

// A legal Linux file name need not be UTF-8; the batch of log lines holding
// one keeps every line, the name's bad bytes shown as replacement characters.
TEST_F(WindowTest, TextAreaShowsEveryLineOfABatchWithANameThatIsNotUTF8) {
  auto area = fw::New<fw::TextArea>("Log");
  // Neither \xFF nor \xFE can occur in UTF-8, and the two become two replacement characters, not
  // one. SetText then replaces the appended text, so the same single batch is expected after both
  // calls.
  const std::string batch = "Could not load:\nbad\xFF\xFE.xml\ngood.xml\n";
  const std::string shown = "Could not load:\nbad\uFFFD\uFFFD.xml\ngood.xml\n";
  area->AppendText(batch);
  EXPECT_EQ(area->Text(), shown);
  area->SetText(batch);
  EXPECT_EQ(area->Text(), shown);
}

TEST_F(WindowTest, CanvasPaintsInTopLeftCoordinatesAndItsErrorsReachTheApplication) {
  auto window = fw::Window::Create<CanvasWindow>();
  std::vector<fw::Bounds> painted;
  // Notes the area before it throws, so the test sees both the painting and its error. The
  // exception must not come out of "display"; it is handed to the application, where Errors holds
  // it.
  window->Drawing->Paint = [&](fw::Graphics&, const fw::Bounds& area) {
    painted.push_back(area);
    throw fw::OutOfBoundsException("paint failed");
  };
  Cocoa::Send<void>(window->Handle(), "display");
  ASSERT_FALSE(painted.empty());
  // Painting uses the canvas's own coordinates, starting at (0, 0), while GetBounds below gives
  // its place in the window, (10, 10). The first entry is taken because a window may be painted
  // more than once.
  EXPECT_EQ(painted.front(), (fw::Bounds{0, 0, 50, 40}));
  EXPECT_EQ(window->Drawing->GetBounds(), (fw::Bounds{10, 10, 50, 40}));
  window->Close();
  ASSERT_FALSE(GuiTestApp::Get().Errors.empty());
  EXPECT_EQ(GuiTestApp::Get().Errors.front(), "OutOfBoundsException: paint failed");
}

TEST_F(WindowTest, WhatTheCanvasDrawsOnItsSurfaceIsShownFromItsTopLeft) {
  auto window = fw::Window::Create<CanvasWindow>();
  auto red = fw::New<fw::Picture>(1, 1);
  red->SetPixel(0, 0, fw::Color::RGB(255, 0, 0));
  std::vector<double> sizes;
  window->Drawing->Paint = [&](fw::Graphics& surface, const fw::Bounds&) {
    sizes = {surface.Width(), surface.Height()};
    // Stretches one red pixel over the top-left 10 by 10. In a canvas 40 high, a drawing turned
    // upside down would fill rows 30 to 39 instead, which is why (3, 30) is checked below besides
    // (3, 3).
    surface.DrawPicture(red, 0, 0, 10, 10, 0, 0, 1, 1);
  };
  const auto shown = fw::testing::ShownPicture(window->Drawing->NativeView());
  window->Close();
  EXPECT_EQ(shown->Pixel(3, 3), fw::Color::RGB(255, 0, 0));
  EXPECT_NE(shown->Pixel(3, 30), fw::Color::RGB(255, 0, 0));
  EXPECT_EQ(sizes, (std::vector<double>{50, 40}));
}

TEST_F(WindowTest, AModalWindowReturnsWhenHiddenOrClosed) {
  for (bool close : {false, true}) {
    auto window = fw::Window::Create<CanvasWindow>();
    bool wasModal = false;
    // Made before ShowModal, which does not return until the window is hidden or closed. The
    // action notes that the window really is the modal one, then ends it in the way this pass
    // tests.
    fw::testing::DuringModal user([&] {
      wasModal = Cocoa::Send<id>(fw::gui::NativeApplication(), "modalWindow") == window->Handle();
      if (close)
        Cocoa::Send<void>(window->Handle(), "performClose:", nullptr);
      else
        window->Hide();
    });
    window->ShowModal();
    EXPECT_TRUE(wasModal) << close;
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(window->Closed(), close);
    EXPECT_EQ(window->Closes, close ? 1 : 0);
    // After the hiding pass this does the actual closing; after the other pass the window is
    // closed already and the call changes nothing.
    window->Close();
  }
}

TEST_F(WindowTest, CloseRaisesCloseOnce) {
  auto window = fw::Window::Create<CanvasWindow>();
  window->Close();
  window->Close();
  EXPECT_EQ(window->Closes, 1);
  EXPECT_FALSE(window->Visible());
}

TEST_F(WindowTest, AnErrorRaisedWhileOneIsHandledIsOnlyLogged) {
  auto& app = GuiTestApp::Get();
  app.WhileHandling = [&app] {
    app.WhileHandling = nullptr;
    // Raised while the first error is still being handled, so it must not reach
    // Event_UnhandledException a second time: Errors ends up with the first alone. The first, a
    // plain std::runtime_error, is listed under the name RuntimeException.
    app.HandleException(std::make_exception_ptr(fw::IOException("second")));
  };
  app.HandleException(std::make_exception_ptr(std::runtime_error("first")));
  EXPECT_EQ(app.Errors, std::vector<std::string>{"RuntimeException: first"});
  EXPECT_FALSE(app.Quitting());
}

TEST_F(WindowTest, AFailingErrorHandlerIsShownAndTheApplicationGoesOn) {
  auto& app = GuiTestApp::Get();
  auto messages = fw::New<fw::RecordedMessages>();
  // Takes the dialogs shown in this scope, so that the message about the failed report is recorded
  // and no alert waits for an answer.
  fw::ScopedDialogResponder responder(messages);
  app.WhileHandling = [] { throw fw::IOException("the report could not be sent"); };
  ::testing::internal::CaptureStderr();
  // Event_UnhandledException throws out of WhileHandling. The original error must not be lost by
  // that: both the dialog and the line on stderr name it first, then the one raised while
  // reporting it.
  app.HandleException(std::make_exception_ptr(fw::NilObjectException("first")));
  const std::string logged = ::testing::internal::GetCapturedStderr();
  // The application object is shared with the tests that follow; left set, this would make their
  // errors fail in the handler too.
  app.WhileHandling = nullptr;
  EXPECT_FALSE(app.Quitting());
  EXPECT_EQ(messages->Shown,
            std::vector<std::string>{"An error occurred, and reporting it failed. / NilObjectException: first\n"
                                     "While reporting it: IOException: the report could not be sent\n\n"
                                     "Save your work before you go on."});
  EXPECT_EQ(logged, "Lorewright: the error handler failed: NilObjectException: first; While reporting it: "
                    "IOException: the report could not be sent\n");
}

TEST_F(WindowTest, CallsPostedFromAWorkerRunInTheEventLoopAlsoDuringAModalWindow) {
  std::vector<std::string> ran;
  // The thread is joined before the event loop turns, so Post must return without waiting for its
  // call to run: a waiting Post would block the worker, and the join with it, for good. The call
  // itself runs in RunLoopUntil below, on this thread.
  std::thread([&] { fw::PostedCalls::Post([&] { ran.push_back("idle"); }); }).join();
  ASSERT_TRUE(Cocoa::RunLoopUntil([&] { return ran.size() == 1; }));
  // A posted call's error reaches the application.
  std::thread([] { fw::PostedCalls::Post([] { throw fw::IOException("posted"); }); }).join();
  ASSERT_TRUE(Cocoa::RunLoopUntil([&] { return !GuiTestApp::Get().Errors.empty(); }));
  EXPECT_EQ(GuiTestApp::Get().Errors, std::vector<std::string>{"IOException: posted"});

  auto window = fw::Window::Create<CanvasWindow>();
  fw::testing::DuringModal user([&] {
    // Hiding the window from the posted call is what ends ShowModal. A call held back until the
    // modal loop was over would leave the window up until DuringModal's patience ran out and
    // failed the test.
    std::thread([&] { fw::PostedCalls::Post([&] { ran.push_back("modal"); window->Hide(); }); }).join();
  });
  window->ShowModal();
  EXPECT_EQ(ran, (std::vector<std::string>{"idle", "modal"}));
  window->Close();
}

// The close box asks the window first: one that keeps itself open stays,
// quietly (GNUstep beeps at a refused close, as Cocoa's Close command does,
// and still does for that command); one that lets it go closes, once.
TEST_F(WindowTest, TheCloseBoxAsksTheWindowWhichMayStayOpenQuietly) {
  fw::testing::Bells bells;
  auto window = fw::Window::Create<KeptWindow>();
  window->Show();
  ASSERT_TRUE(fw::testing::HandleEventsUntilQuiet());
  // Reading the count also starts it anew, so bells rung while the window was being shown do not
  // count in the checks below.
  bells.Rung();
  fw::testing::RequestClose(window->Handle());
  ASSERT_TRUE(fw::testing::HandleEventsUntilQuiet());
  EXPECT_EQ(window->Asked, 1);
  EXPECT_EQ(window->Closes, 0);
  EXPECT_TRUE(window->Visible());
  EXPECT_EQ(bells.Rung(), 0);

  id close = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSMenuItem"), "initWithTitle:action:keyEquivalent:",
                             std::string("Close"), sel_registerName("performClose:"), std::string("w"));
  // The menu item as sender makes this the Close command and not the close box. The window is
  // asked in the same way and refuses again, but this time one bell is expected.
  Cocoa::Send<void>(window->Handle(), "performClose:", close);
  Cocoa::ReleaseQuietly(close);
  ASSERT_TRUE(fw::testing::HandleEventsUntilQuiet());
  EXPECT_EQ(window->Asked, 2);
  EXPECT_EQ(window->Closes, 0);
  EXPECT_EQ(bells.Rung(), 1);

  // From here the window lets a close through. Asked has shown that the earlier requests arrived,
  // so a single Closes means that the refused ones were dropped and not kept for later.
  window->Keep = false;
  fw::testing::RequestClose(window->Handle());
  ASSERT_TRUE(fw::testing::HandleEventsUntilQuiet());
  EXPECT_EQ(window->Closes, 1);
  EXPECT_FALSE(window->Visible());
  EXPECT_EQ(bells.Rung(), 0);
}

// A panel and an alert have no close box of their own, yet a window manager
// offers one, and Alt+F4: they take its request, which ends them as Escape
// does, cancelled. (Without it the window manager ended the program's
// connection to the X server.)
TEST_F(WindowTest, APanelOrAnAlertTakesTheWindowManagersCloseRequestAndEndsCancelled) {
  const struct {
    const char* name;
    std::function<bool()> showCancelled;
  } dialogs[] = {
      {"open panel", [] { return !fw::NativeDialogs().OpenFile(fw::OpenFileDialog(), nullptr); }},
      {"alert",
       [] {
         fw::MessageDialog box;
         box.Message = "Asked";
         // An alert answers -1 when cancelled, while the file dialogs answer with a null result.
         // Both are turned into one bool here, so the loop below can treat the dialogs alike.
         return fw::NativeDialogs().ShowMessage(box, nullptr) == -1;
       }},
  };
  for (const auto& dialog : dialogs) {
    SCOPED_TRACE(dialog.name);
    id shown = nullptr;
    bool takes = false;
    fw::testing::DuringModal user([&] {
      // Retained because the checks after the dialog still ask the panel whether it is visible,
      // when its modal session is over and nothing else need hold it. Released at the end of the
      // pass.
      shown = Cocoa::Send<id>(Cocoa::Send<id>(fw::gui::NativeApplication(), "modalWindow"), "retain");
      takes = fw::testing::TakesCloseRequests(shown);
      fw::testing::RequestClose(shown);
    });
    EXPECT_TRUE(dialog.showCancelled());
    // Shown stays null if the timer's action never ran. Stopping here keeps the checks below from
    // passing on messages to nil, which answer zero or false.
    ASSERT_NE(shown, nullptr) << "it never showed";
    EXPECT_TRUE(takes);
    EXPECT_FALSE(Cocoa::Send<bool>(shown, "isVisible"));
    Cocoa::ReleaseQuietly(shown);
  }
}

// Once the program's end is asked, each dialog asked for answers as
// cancelled without showing. 0 when so.
int DialogsOnceTheEndIsAsked() {
  fw::ProgramEnd::Request();
  int shown = 0;
  fw::testing::DuringModal user(
      [&] {
        // Runs if some dialog shows after all: it is counted, which makes the result 1, and
        // cancelled so that the process goes on to its end. Repeating, so that it covers whichever
        // of the four dialogs shows.
        ++shown;
        fw::gui::CancelModalSession();
      },
      true);
  fw::NativeDialogs dialogs;
  fw::MessageDialog box;
  box.Message = "Asked";
  const bool cancelled = !dialogs.OpenFile(fw::OpenFileDialog(), nullptr) &&
                         !dialogs.SelectFolder(fw::SelectFolderDialog(), nullptr) &&
                         !dialogs.SaveFile(fw::SaveFileDialog(), nullptr) && dialogs.ShowMessage(box, nullptr) == -1;
  return cancelled && shown == 0 ? 0 : 1;
}

// In a process of its own: the end, once asked, holds for the rest of it.
TEST_F(WindowTest, OnceTheProgramsEndIsAskedADialogAnswersCancelledUnshown) {
  // In this style the child process starts the test binary afresh and runs just this test, with
  // its own application and X connection, and does not go on from a fork of this process. The
  // requested end therefore stays out of the other tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(DialogsOnceTheEndIsAsked()), ::testing::ExitedWithCode(0), "");
}

// The event loop, about to wait, finds X events that Xlib read while the
// application waited for a reply of its own (here the held keys, which the
// menus ask for as they update): the close asked for meanwhile is taken at
// once, in the one wait the loop makes, not when some later X event comes.
std::function<void()> gWhileBusy;
// The Objective-C method behind "busy:". A plain function cannot capture, so the test hands its
// work over in gWhileBusy, which must be set before the timer fires.
void Busy(id, SEL, id) { gWhileBusy(); }

TEST_F(WindowTest, ACloseAskedForWhileTheApplicationReadItsConnectionClosesTheWindowAtOnce) {
  auto window = fw::Window::Create<CanvasWindow>();
  window->Show();
  ASSERT_TRUE(fw::testing::HandleEventsUntilQuiet());
  gWhileBusy = [&] {
    fw::testing::RequestClose(window->Handle());
    // The answer is of no interest. Asking the server means waiting for its reply, and Xlib puts
    // the close request that arrives meanwhile into its own queue, after which the connection has
    // nothing left to read and cannot wake a waiting loop.
    fw::System::IsKeyDown(fw::System::ModifierKey::Shift);
  };
  static Cocoa::RecordingDouble busy("LWTestBusyApplication",
                                     {{"busy:", "v@:@", Cocoa::RecordingDouble::Implementation(&Busy)}});
  id target = busy.NewInstance();
  // Due already: fires as the loop turns, before it waits.
  id past = Cocoa::Send<id>(Cocoa::CachedClass<"NSDate">(), "distantPast");
  id timer = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSTimer"),
                             "initWithFireDate:interval:target:selector:userInfo:repeats:", past, 0.0, target,
                             sel_registerName("busy:"), nullptr, false);
  Cocoa::Send<void>(Cocoa::Send<id>(Cocoa::CachedClass<"NSRunLoop">(), "currentRunLoop"), "addTimer:forMode:", timer,
                    std::string("NSDefaultRunLoopMode"));
  id app = fw::gui::NativeApplication();
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (window->Closes == 0 && std::chrono::steady_clock::now() < limit) {
    const double left = std::chrono::duration<double>(limit - std::chrono::steady_clock::now()).count();
    // Waits for the whole time left instead of in short slices. Slices would find the queued close
    // at the next turn and hide the very delay that this test looks for.
    id event = Cocoa::Send<id>(app, "nextEventMatchingMask:untilDate:inMode:dequeue:", ~0ull,
                               Cocoa::Send<id>(Cocoa::CachedClass<"NSDate">(), "dateWithTimeIntervalSinceNow:", left),
                               std::string("NSDefaultRunLoopMode"), true);
    if (event) Cocoa::Send<void>(app, "sendEvent:", event);
  }
  Cocoa::Send<void>(timer, "invalidate");
  Cocoa::ReleaseQuietly(timer);
  Cocoa::ReleaseQuietly(target);
  EXPECT_EQ(window->Closes, 1);
  // Closes alone does not settle it: a close found when the long wait ran out would count as well.
  // The time shows that it was taken before the limit.
  EXPECT_LT(std::chrono::steady_clock::now(), limit) << "the close waited in the event queue until the wait ran out";
}

// A page panel of two pages: a check box on the first, a hidden label on the second.
class PagedWindow : public fw::Window {
public:
  std::vector<std::string> Events;
  fw::Ref<fw::PagePanel> Pages = fw::New<fw::PagePanel>("Pages", 2);
  fw::Ref<fw::CheckBox> Box = fw::New<fw::CheckBox>("Box", "Box");
  fw::Ref<fw::Label> Note = fw::New<fw::Label>("Note", "Note");

protected:
  void Layout(fw::WindowSettings& settings) override { settings.Title = "Pages"; }
  void CreateControls() override {
    // The order of this list is the order of the Open events that a test expects. The handlers are
    // set here, in CreateControls, because the controls open before Create returns the window.
    for (const auto& control : std::vector<fw::Ref<fw::Control>>{Pages, Box, Note}) {
      Add(control);
      control->Open = [this, control] { Events.push_back("Open " + control->Name()); };
    }
    Pages->SetBounds({0, 0, 300, 300});
    // The window has the controls already; this places them on the pages, 0 and 1. Box's bounds
    // then count from its page, and showing the other page hides it without touching its own
    // visibility.
    Pages->Add(0, *Box);
    Pages->Add(1, *Note);
    Box->SetBounds({10, 20, 100, 20});
    Note->SetVisible(false);
    Box->Action = [this] { Events.push_back("Action " + std::to_string(Box->Value())); };
  }
  void Event_Open() override { Events.push_back("Open window"); }
};

TEST_F(WindowTest, ControlsOpenInTheOrderTheyWereAddedBeforeTheWindow) {
  auto window = fw::Window::Create<PagedWindow>();
  EXPECT_EQ(window->Events, (std::vector<std::string>{"Open Pages", "Open Box", "Open Note", "Open window"}));
  window->Close();
}

TEST_F(WindowTest, CheckBoxRaisesActionWhenItsValueChangesInCodeOrByAClick) {
  auto window = fw::Window::Create<PagedWindow>();
  // Drops the Open entries logged while the window was created, leaving those of the check box.
  window->Events.clear();
  window->Box->SetValue(true);
  window->Box->SetValue(true);
  window->Box->Press();
  Cocoa::Send<void>(window->Box->NativeView(), "setAllowsMixedState:", true);
  // Set on the native button, past SetValue. Of the calls in this test, SetValue(true) gives
  // "Action 1", its repetition nothing, and Press "Action 0". The last "Action 0" belongs to the
  // way through the mixed state back to unchecked, though Value() is false before and after
  // SetValue(false).
  Cocoa::Send<void>(window->Box->NativeView(), "setState:", -1L); // mixed reads as unchecked
  EXPECT_FALSE(window->Box->Value());
  window->Box->SetValue(false);
  EXPECT_EQ(window->Events, (std::vector<std::string>{"Action 1", "Action 0", "Action 0"}));
  window->Close();
}

// A window with one default button, which therefore carries the Return mark. The button gets no
// bounds here; a test that needs its place sets them.
class ButtonWindow : public fw::Window {
public:
  fw::Ref<fw::PushButton> Button = fw::New<fw::PushButton>("Save", "Save as File");

protected:
  void Layout(fw::WindowSettings& settings) override {
    settings.Title = "Button";
    settings.Width = 200;
    settings.Height = 100;
  }
  void CreateControls() override {
    Add(Button);
    Button->SetDefault(true);
  }
};

// A row of any height gets a button of GNUstep's standard height (24 px, as
// its own panels' buttons), centred on it; the Return mark of the default
// button keeps clear of the rounded end.
TEST_F(WindowTest, APushButtonIsOfTheStandardHeightCentredOnItsRowWithRoomForTheReturnMark) {
  auto window = fw::Window::Create<ButtonWindow>();
  const auto& button = window->Button;
  // Both rows have their middle at 50: 30 + 40 / 2 and 40 + 20 / 2. A button 24 high therefore
  // reaches from 38 to 62 in either, within the first row and beyond the second. Left and width
  // are taken over as given; half a pixel is allowed for rounding.
  for (const fw::Bounds row : {fw::Bounds{20, 30, 140, 40}, fw::Bounds{20, 40, 140, 20}}) {
    button->SetBounds(row);
    const fw::Bounds placed = button->GetBounds();
    EXPECT_EQ(placed.Left, row.Left);
    EXPECT_EQ(placed.Width, row.Width);
    EXPECT_LE(std::abs((placed.Top + placed.Height / 2) - (row.Top + row.Height / 2)), 0.5);
  }
  const auto shown = fw::testing::ShownPicture(button->NativeView());
  window->Close();
  // The corner lies outside the rounded end, so it shows what is behind the button.
  const fw::Color background = shown->Pixel(0, 0);
  // A pixel counts as drawn when its red and green together differ from the background by more
  // than 60: 31 in both is enough, 30 in both is not. Faint shading is thus passed over.
  const auto drawn = [&](int64_t x, int64_t y) {
    const fw::Color pixel = shown->Pixel(x, y);
    return std::abs(int(pixel.Red) - int(background.Red)) + std::abs(int(pixel.Green) - int(background.Green)) > 60;
  };
  // Top to bottom beside the rounded left end, where the border is straight.
  int64_t top = -1, bottom = -1;
  // The first drawn row goes to top, and later ones overwrite bottom, which so ends at the last.
  // Both rows belong to the button, hence the + 1 in the height below.
  for (int64_t y = 0; y < shown->Height(); ++y)
    if (drawn(14, y)) (top < 0 ? top : bottom) = y;
  EXPECT_NEAR(double(bottom - top + 1), 24, 1);
  // Along the middle, from the right end: the border, then room, then the mark.
  const int64_t middle = (top + bottom) / 2;
  // Walks left in three steps: over the background to the border, across the border, then over the
  // gap, whose pixels are counted in room until something drawn is met again. The x > 0 stops a
  // walk that meets nothing.
  int64_t x = shown->Width() - 1;
  while (x > 0 && !drawn(x, middle)) --x;
  while (x > 0 && drawn(x, middle)) --x;
  int64_t room = 0;
  while (x > 0 && !drawn(x, middle)) --x, ++room;
  EXPECT_GE(room, 8);
}

TEST_F(WindowTest, PagePanelShowsOnePageAndItsControlsKeepTheirOwnVisibility) {
  auto window = fw::Window::Create<PagedWindow>();
  // Also asks the views above the control, as a page is hidden as a whole. Visible() tells the
  // control's own setting instead, so Box is still visible by it on a page that is not shown.
  const auto shown = [](const fw::Ref<fw::Control>& control) {
    return !Cocoa::Send<bool>(control->NativeView(), "isHiddenOrHasHiddenAncestor");
  };
  EXPECT_EQ(window->Pages->Value(), 0);
  EXPECT_TRUE(shown(window->Box));
  EXPECT_EQ(window->Box->GetBounds(), (fw::Bounds{10, 20, 100, 20}));
  window->Pages->SetValue(1);
  EXPECT_FALSE(shown(window->Box));
  EXPECT_TRUE(window->Box->Visible());
  // Its page is up now, but Note was hidden in CreateControls, and turning the page must not undo
  // that.
  EXPECT_FALSE(shown(window->Note));
  window->Note->SetVisible(true);
  EXPECT_TRUE(shown(window->Note));
  // The pages follow the panel's size.
  window->Pages->SetBounds({0, 0, 200, 150});
  // Note sits directly on its page, so the superview is the page's view, and its height must have
  // followed the panel from 300 to 150.
  id page = Cocoa::Send<id>(window->Note->NativeView(), "superview");
  EXPECT_EQ(Cocoa::Send<Cocoa::NSRect>(page, "frame").size.height, 150);
  EXPECT_THROW(window->Pages->SetValue(2), fw::OutOfBoundsException);
  window->Close();
}

TEST_F(WindowTest, HiddenMenuItemsAreLeftOutOfTheNativeMenu) {
  auto bar = fw::New<fw::MenuBar>();
  auto help = fw::New<fw::MenuItem>("HelpMenu", "Help");
  auto debug = fw::New<fw::MenuItem>("HelpDebug", "Debug");
  bar->Append(help);
  help->Append(debug);
  help->Append(fw::New<fw::MenuItem>("HelpAbout", "About"));
  bar->Install();
  // Finds an item below a menu of the bar, by a name in other letter case than the "HelpDebug" it
  // was made with.
  EXPECT_EQ(bar->Child("helpdebug"), debug);
  id app = Cocoa::Send<id>(Cocoa::CachedClass<"NSApplication">(), "sharedApplication");
  auto helpItems = [&] {
    // Goes through the application's main menu and not through the bar, so it counts what the user
    // is offered. It looks the menu up again at each call, as the native items may have been
    // rearranged in between.
    id menu = Cocoa::Send<id>(Cocoa::Send<id>(Cocoa::Send<id>(app, "mainMenu"), "itemWithTitle:", "Help"), "submenu");
    return Cocoa::Send<long>(menu, "numberOfItems");
  };
  EXPECT_EQ(helpItems(), 2);
  debug->SetVisible(false);
  EXPECT_EQ(helpItems(), 1);
}

TEST_F(WindowTest, MenuItemsMirrorTheirStateOntoTheirNativeItems) {
  auto bar = fw::New<fw::MenuBar>();
  auto edit = fw::New<fw::MenuItem>("EditMenu", "&Edit");
  auto first = fw::New<fw::MenuItem>("First", "First");
  auto second = fw::New<fw::MenuItem>("Second", "Sec&ond");
  bar->Append(edit);
  edit->Append(first);
  edit->Append(fw::New<fw::MenuItem>("Line", "-"));
  edit->Append(second);
  bar->Install();
  id menu = Cocoa::Send<id>(edit->NativeItem(), "submenu");
  EXPECT_EQ(Cocoa::Send<std::string>(edit->NativeItem(), "title"), "Edit");
  // With automatic enabling on, AppKit would decide by target and action whether an item is
  // enabled, and would override SetEnabled.
  EXPECT_FALSE(Cocoa::Send<bool>(menu, "autoenablesItems"));
  EXPECT_TRUE(Cocoa::Send<bool>(Cocoa::Send<id>(menu, "itemAtIndex:", int64_t(1)), "isSeparatorItem"));
  id native = second->NativeItem();
  EXPECT_EQ(Cocoa::Send<std::string>(native, "title"), "Second");

  // The "&" before a letter is left out of the native title, as in "Sec&ond" above. These changes
  // must survive the hiding and showing below, on the same native item, together with a tag that
  // the framework did not write.
  second->SetText("&Other");
  second->SetEnabled(false);
  second->SetChecked(true);
  Cocoa::Send<void>(native, "setTag:", int64_t(42)); // written by others, kept
  second->SetVisible(false);
  EXPECT_EQ(Cocoa::Send<long>(menu, "numberOfItems"), 1); // the separator would end the menu
  // Brings the items back in the other order, second before first. The places must still follow
  // the order of appending: first at 0, the separator at 1, second at 2.
  first->SetVisible(false);
  second->SetVisible(true);
  first->SetVisible(true);
  EXPECT_EQ(Cocoa::Send<id>(menu, "itemAtIndex:", int64_t(0)), first->NativeItem());
  EXPECT_EQ(Cocoa::Send<id>(menu, "itemAtIndex:", int64_t(2)), native);
  EXPECT_EQ(Cocoa::Send<std::string>(native, "title"), "Other");
  EXPECT_FALSE(Cocoa::Send<bool>(native, "isEnabled"));
  EXPECT_EQ(Cocoa::Send<int64_t>(native, "state"), 1);
  EXPECT_EQ(Cocoa::Send<int64_t>(native, "tag"), 42);
  // Child counts the appended items from 0, separators included, so second is 2, and 3 is past the
  // end.
  EXPECT_EQ(edit->Child(int64_t(2)), second);
  EXPECT_THROW(edit->Child(int64_t(3)), fw::OutOfBoundsException);
}

// The native menu's items: titles, "-" for a separator, joined by "|".
std::string NativeItems(id menu) {
  // Stays empty for a menu without items, which is what the case with A, B and C hidden expects.
  std::string items;
  for (int64_t i = 0, n = Cocoa::Send<int64_t>(menu, "numberOfItems"); i < n; ++i) {
    id item = Cocoa::Send<id>(menu, "itemAtIndex:", i);
    items += (i ? "|" : "") + (Cocoa::Send<bool>(item, "isSeparatorItem") ? "-" : Cocoa::Send<std::string>(item, "title"));
  }
  return items;
}

TEST_F(WindowTest, SeparatorsShowOnlyBetweenShownItems) {
  auto bar = fw::New<fw::MenuBar>();
  auto menu = fw::New<fw::MenuItem>("Menu", "Menu");
  bar->Append(menu);
  std::map<std::string, fw::Ref<fw::MenuItem>> items;
  // Has a separator at either end and two in a row. Shown, the ends go and the pair becomes one,
  // which leaves A|-|B|-|C of the eight items.
  for (const char* text : {"-", "A", "-", "-", "B", "-", "C", "-"}) {
    auto item = fw::New<fw::MenuItem>(text, text);
    menu->Append(item);
    // The separators share the name "-" and are not hidden by the cases, so the map keeps the
    // lettered items alone.
    if (std::string(text) != "-") items[text] = item;
  }
  bar->Install();
  id native = Cocoa::Send<id>(menu->NativeItem(), "submenu");
  EXPECT_EQ(NativeItems(native), "A|-|B|-|C");
  const struct {
    const char* hidden;
    const char* shown;
  } cases[] = {{"B", "A|-|C"}, {"A", "B|-|C"}, {"C", "A|-|B"}, {"AB", "C"}, {"ABC", ""}, {"", "A|-|B|-|C"}};
  for (const auto& c : cases) {
    // Sets the visibility of A, B and C anew for each case, so nothing carries over from the one
    // before. With B hidden, the separators on both sides of it meet and become one: A|-|C.
    for (auto& [name, item] : items) item->SetVisible(std::string(c.hidden).find(name) == std::string::npos);
    EXPECT_EQ(NativeItems(native), c.shown) << "hidden: " << c.hidden;
  }
  // Items the kit adds after ours (the Window menu's windows) keep the last separator.
  Cocoa::Send<id>(native, "addItemWithTitle:action:keyEquivalent:", std::string("Window"), nullptr, std::string());
  // The new item went straight into the native menu, past the bar, so the separators are worked
  // out again here. The last one now has an item on both sides and comes back.
  bar->Update();
  EXPECT_EQ(NativeItems(native), "A|-|B|-|C|-|Window");
}

TEST_F(WindowTest, TheMainMenuHoldsOnlyTheBarsMenus) {
  auto bar = fw::New<fw::MenuBar>();
  auto file = fw::New<fw::MenuItem>("FileMenu", "File");
  file->Append(fw::New<fw::MenuItem>("FileQuit", "Quit"));
  bar->Append(file);
  bar->Install();
  // NativeItems lists one level, so Quit does not appear; anything else on the top level, such as
  // a menu added by the toolkit, would.
  EXPECT_EQ(NativeItems(bar->NativeMenu()), "File");
}

// The types are separated by semicolons, and in these cases the part after the slash is the
// extension. The blank after a semicolon is dropped, and a semicolon at the end adds no empty
// entry. No window is needed, hence no fixture.
TEST(DialogFilter, NamesTheExtensionsOfTheFileTypes) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"text/xml", {"xml"}},
      {"text/xml; image/png", {"xml", "png"}},
      {"", {}},
      {"special/any;", {"any"}},
  };
  for (const auto& [filter, extensions] : cases) EXPECT_EQ(fw::FilterExtensions(filter), extensions) << filter;
}

} // namespace

namespace {

// Runs `inside` while the next modal panel is up, then cancels it.
std::unique_ptr<fw::testing::DuringModal> WhileModal(std::function<void(id panel)> inside) {
  // The action runs after this function has returned, so it holds its own copy of `inside`. The
  // caller must keep the result until the dialog is over, because the destructor takes the timers
  // away.
  return std::make_unique<fw::testing::DuringModal>([inside] {
    id panel = Cocoa::Send<id>(fw::gui::NativeApplication(), "modalWindow");
    inside(panel);
    Cocoa::Send<void>(panel, "cancel:", nullptr);
    // A cancelled modal loop ends at its next turn; waking it brings that turn at once.
    fw::gui::WakeEventLoop();
  });
}

TEST_F(WindowTest, TheSavePanelShowsTheSuggestedNameItsLabelAndTheWholeHeading) {
  // An earlier dialog's name stays with it.
  id shared = Cocoa::Send<id>(Cocoa::CachedClass<"NSSavePanel">(), "savePanel");
  // A name left over on purpose: the dialog has to replace it by its SuggestedFileName.
  Cocoa::Send<void>(shared, "setNameFieldStringValue:", std::string("previous.xml"));
  fw::SaveFileDialog dialog;
  dialog.Title = "Choose where you want to save the darerezodu file.";
  dialog.PromptText = "Prompt Text";
  dialog.SuggestedFileName = "Merged Items Darerezodu.xml";
  std::string name, label;
  double headingEnd = 0, width = 0;
  auto trigger = WhileModal([&](id panel) {
    name = Cocoa::Send<std::string>(panel, "nameFieldStringValue");
    label = Cocoa::Send<std::string>(panel, "nameFieldLabel");
    id content = Cocoa::Send<id>(panel, "contentView");
    width = Cocoa::Send<Cocoa::NSRect>(content, "frame").size.width;
    // Searches the panel's views from the content view down for the text field that holds the
    // title. It is a std::function so that it can call itself by name. If no field has the exact
    // text, headingEnd stays 0, which the check after the dialog catches.
    std::function<void(id)> find = [&](id view) {
      if (Cocoa::Send<bool>(view, "isKindOfClass:", Cocoa::CachedClass<"NSTextField">()) &&
          Cocoa::Send<std::string>(view, "stringValue") == dialog.Title) {
        // A view's frame counts from its own superview, so the bounds are converted to the content
        // view before the right edge is compared with the content's width. An edge beyond that
        // width would mean a heading cut off.
        const auto place = Cocoa::Send<Cocoa::NSRect>(view, "convertRect:toView:",
                                                      Cocoa::Send<Cocoa::NSRect>(view, "bounds"), content);
        headingEnd = place.origin.x + place.size.width;
      }
      id views = Cocoa::Send<id>(view, "subviews");
      for (long index = 0; index < Cocoa::Send<long>(views, "count"); ++index)
        find(Cocoa::Send<id>(views, "objectAtIndex:", index));
    };
    find(content);
  });
  EXPECT_EQ(fw::NativeDialogs().SaveFile(dialog, nullptr), nullptr);
  EXPECT_EQ(name, "Merged Items Darerezodu.xml");
  // The label next to the name is the panel's own, although the dialog sets a PromptText.
  EXPECT_EQ(label, "Name:");
  EXPECT_GT(headingEnd, 0);
  EXPECT_LE(headingEnd, width);
}

// A key event as the window server would deliver it (NSKeyDown 10, NSKeyUp 11).
id KeyEvent(unsigned type, const std::string& characters) {
  // The event has no modifiers, and it names no window (number 0), so the tests hand it to the
  // view itself instead of posting it to the application.
  return Cocoa::Send<id>(Cocoa::CachedClass<"NSEvent">(),
                         "keyEventWithType:location:modifierFlags:timestamp:windowNumber:context:characters:"
                         "charactersIgnoringModifiers:isARepeat:keyCode:",
                         type, Cocoa::NSPoint{}, 0ul, 0.0, 0l, nullptr, characters, characters, false,
                         (unsigned short)0);
}

TEST_F(WindowTest, CanvasOpensWithItsWindowAndClosesAfterIt) {
  std::vector<std::string> events;
  struct Window : CanvasWindow {
    std::vector<std::string>* Events = nullptr;
    void CreateControls() override {
      CanvasWindow::CreateControls();
      Drawing->Open = [this] { Events->push_back("canvas open"); };
      // Closes is counted in Event_Close, so the text logged tells whether the window's event came
      // before the canvas's: 1 by then means that it did.
      Drawing->Close = [this] { Events->push_back(Closes == 1 ? "canvas close after window" : "canvas close"); };
    }
  };
  struct Opening : Window {
    // Set in the constructor, as the canvas and the window open inside Create, before the test has
    // the window in hand.
    explicit Opening(std::vector<std::string>* events) { Events = events; }
    void Event_Open() override { Events->push_back("window open"); }
  };
  auto window = fw::Window::Create<Opening>(&events);
  window->Close();
  EXPECT_EQ(events, (std::vector<std::string>{"canvas open", "window open", "canvas close after window"}));
}

TEST_F(WindowTest, ACanvasInTheFocusOrderTakesTheFocusAndItsKeys) {
  auto window = fw::Window::Create<CanvasWindow>();
  auto& canvas = *window->Drawing;
  int focused = 0;
  std::vector<std::string> keys;
  canvas.GotFocus = [&] { ++focused; };
  canvas.KeyDown = [&](const std::string& key) {
    // The handler returns true for a key it has dealt with, and the test expects the matching
    // key-up to arrive as well.
    keys.push_back("down " + key);
    return true;
  };
  canvas.KeyUp = [&](const std::string& key) { keys.push_back("up " + key); };

  canvas.SetFocus(); // not in the focus order: refused
  EXPECT_EQ(focused, 0);
  EXPECT_NE(Cocoa::Send<id>(window->Handle(), "firstResponder"), canvas.NativeView());

  // A tab index of 0 puts the canvas in the focus order; the same SetFocus that was refused above
  // now takes effect and raises GotFocus once.
  canvas.TabIndex = 0;
  canvas.SetFocus();
  EXPECT_EQ(focused, 1);
  EXPECT_EQ(Cocoa::Send<id>(window->Handle(), "firstResponder"), canvas.NativeView());
  Cocoa::Send<void>(canvas.NativeView(), "keyDown:", KeyEvent(10, "a"));
  Cocoa::Send<void>(canvas.NativeView(), "keyUp:", KeyEvent(11, "a"));
  EXPECT_EQ(keys, (std::vector<std::string>{"down a", "up a"}));
  // This canvas has no tab index either, yet the call raises an error instead of being refused
  // quietly: a missing window counts first.
  EXPECT_THROW(fw::New<fw::Canvas>("Loose")->SetFocus(), fw::NilObjectException);
  window->Close();
}

// Return typed into an editable text area is the text's; the default button
// answers it when the keyboard is elsewhere, or in text that takes no line
// break (read-only, or a field's editor).
TEST_F(WindowTest, TheDefaultButtonLeavesReturnToAnEditableTextAreaThatHasTheKeyboard) {
  struct TypingWindow : ButtonWindow {
    fw::Ref<fw::TextArea> Text = fw::New<fw::TextArea>("Text");
    void CreateControls() override {
      ButtonWindow::CreateControls();
      Add(Text);
      Text->SetBounds({10, 40, 180, 50});
    }
  };
  auto window = fw::Window::Create<TypingWindow>();
  int presses = 0;
  window->Button->Action = [&] { ++presses; };
  // The view that takes the keyboard for the text area, and the one that is made editable or a
  // field editor below.
  id text = window->Text->FocusView();
  // In the first case alone Return belongs to the text. The others differ from it in one thing
  // each: the text is read-only, it is a field's editor, or the button has the keyboard.
  const struct {
    const char* keyboard;
    bool editable, fieldEditor, pressed;
  } cases[] = {{"text", true, false, false},
               {"text", false, false, true},
               {"text", true, true, true},
               {"button", true, false, true}};
  for (const auto& c : cases) {
    presses = 0;
    Cocoa::Send<void>(text, "setEditable:", c.editable);
    Cocoa::Send<void>(text, "setFieldEditor:", c.fieldEditor);
    id keyboard = std::string(c.keyboard) == "text" ? text : window->Button->NativeView();
    ASSERT_TRUE(Cocoa::Send<bool>(window->Handle(), "makeFirstResponder:", keyboard));
    ASSERT_EQ(Cocoa::Send<id>(window->Handle(), "firstResponder"), keyboard);
    // The answer tells whether some view took the key. False leaves Return to the text, so it must
    // agree with the number of presses: a button that answered true without its action, or the
    // reverse, fails one of the two checks.
    EXPECT_EQ(Cocoa::Send<bool>(window->ContentView(), "performKeyEquivalent:", KeyEvent(10, "\r")), c.pressed)
        << c.keyboard << " " << c.editable << " " << c.fieldEditor;
    EXPECT_EQ(presses, c.pressed ? 1 : 0);
  }
  window->Close();
}

TEST_F(WindowTest, AControlThatIsNoTabStopLeavesTheFocusOrderAndKeepsItsIndex) {
  auto window = fw::Window::Create<CanvasWindow>();
  window->Drawing->TabIndex = 0;
  EXPECT_EQ(window->FocusOrder().size(), 1u);
  // Leaves the order without losing its place: TabStop and TabIndex are separate settings, and the
  // index still reads 0 afterwards.
  window->Drawing->TabStop = false;
  EXPECT_TRUE(window->FocusOrder().empty());
  EXPECT_EQ(window->Drawing->TabIndex, 0);
  window->Close();
}

} // namespace
