#include "gui/BackgroundWork.h"

#include "bridge/Messaging.h"
#include "bridge/testing/PooledTest.h"
#include "framework/Dialogs.h"
#include "framework/PostedCalls.h"
#include "framework/ProgramEnd.h"
#include "gui/Controls.h"
#include "gui/Window.h"
#include "gui/tests/GuiTestApp.h"
#include "gui/tests/Signal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

class PaintedWindow : public fw::Window {
public:
  fw::Ref<fw::Canvas> Drawing = fw::New<fw::Canvas>("Drawing");

protected:
  void Layout(fw::WindowSettings& settings) override {
    settings.Title = "Work";
    settings.Width = 120;
    settings.Height = 80;
  }
  void CreateControls() override {
    Add(Drawing);
    Drawing->SetBounds({0, 0, 120, 80});
  }
};

class RecordingDialogs : public fw::DialogResponder {
public:
  std::thread::id ShownOn;
  fw::Ref<fw::FolderItem> Answer = fw::FolderItem::FromNativePath("/tmp/answer.xml");

  fw::Ref<fw::FolderItem> OpenFile(const fw::OpenFileDialog&, const fw::Window*) override { return nullptr; }
  fw::Ref<fw::FolderItem> SelectFolder(const fw::SelectFolderDialog&, const fw::Window*) override { return nullptr; }
  fw::Ref<fw::FolderItem> SaveFile(const fw::SaveFileDialog&, const fw::Window*) override {
    ShownOn = std::this_thread::get_id();
    return Answer;
  }
  int ShowMessage(const fw::MessageDialog&, const fw::Window*) override { return 0; }
};

using BackgroundWorkTest = Cocoa::PooledTest;

TEST_F(BackgroundWorkTest, TheWindowRepaintsWhileTheWorkRuns) {
  auto window = fw::Window::Create<PaintedWindow>();
  fw::testing::Signal painted;
  window->Drawing->Paint = [&](fw::Graphics&, const fw::Bounds&) { painted.Raise(); };
  // A repaint that only a turning event loop performs.
  Cocoa::Send<void>(window->Drawing->NativeView(), "performSelector:withObject:afterDelay:",
                    sel_registerName("display"), nullptr, 0.05);
  const auto mainThread = std::this_thread::get_id();
  std::thread::id workThread;
  int turns = 0;
  bool paintedDuringWork = false;
  fw::BackgroundWork work;
  work.Turned = [&] {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    ++turns;
  };
  work.Run([&] {
    workThread = std::this_thread::get_id();
    paintedDuringWork = painted.Wait();
  });
  EXPECT_TRUE(paintedDuringWork);
  EXPECT_NE(workThread, mainThread);
  EXPECT_GE(turns, 2); // at least one turn, and the one at the end
  window->Close();
}

TEST_F(BackgroundWorkTest, TheWorksErrorReachesTheCaller) {
  fw::BackgroundWork work;
  EXPECT_THROW(work.Run([] { throw fw::IOException("disk gone"); }), fw::IOException);
}

TEST_F(BackgroundWorkTest, DialogsOfTheWorkAreShownOnTheMainThread) {
  auto dialogs = fw::New<RecordingDialogs>();
  fw::ScopedDialogResponder responder(dialogs);
  std::vector<bool> shown;
  fw::Ref<fw::FolderItem> chosen;
  fw::BackgroundWork work;
  work.DialogShown = [&](bool isShown) { shown.push_back(isShown); };
  work.Run([&] { chosen = fw::SaveFileDialog().ShowModal(); });
  EXPECT_EQ(chosen, dialogs->Answer);
  EXPECT_EQ(dialogs->ShownOn, std::this_thread::get_id());
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
  EXPECT_EQ(&fw::CurrentDialogResponder(), dialogs.get()); // put back afterwards
}

// Quits the running event loop while work runs on a worker, as a user does
// during a load; the work looks for the program's end as a load does. 0 when
// a quit with no work under way had asked for no end, the work heard of the
// one asked meanwhile, and the loop ended with its status.
int QuitWhileWorkRuns() {
  auto& app = fw::testing::GuiTestApp::Get();
  app.Quit(1); // before the loop: it starts afresh
  if (fw::ProgramEnd::Requested()) return 1;
  bool heard = false;
  fw::PostedCalls::Post([&app, &heard] {
    fw::BackgroundWork work;
    work.Turned = [&app] {
      if (!app.Quitting()) app.Quit(0);
    };
    work.Run([&heard] {
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      try {
        while (std::chrono::steady_clock::now() < limit) {
          fw::ProgramEnd::StopPoint();
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      } catch (const fw::ThreadEndException&) {
        heard = true;
      }
    });
  });
  return app.Run() == 0 && heard ? 0 : 2;
}

// In a process of its own: the end, once asked, holds for the rest of it.
TEST_F(BackgroundWorkTest, AQuitOfTheRunningEventLoopEndsTheWorkAsATerminationSignalDoes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(QuitWhileWorkRuns()), ::testing::ExitedWithCode(0), "");
}

} // namespace
