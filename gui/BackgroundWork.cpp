#include "gui/BackgroundWork.h"

#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "framework/Dialogs.h"
#include "framework/ProgramEnd.h"
#include "gui/Application.h"
#include "gui/Native.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace fw {

namespace {

// How long the main thread waits for an event before it looks at the work.
constexpr double kTurnSeconds = 0.02;
constexpr unsigned long kAnyEvent = ~0ul;
constexpr unsigned long kKeyEvents = (1ul << 10) | (1ul << 11); // NSKeyDownMask, NSKeyUpMask

// How many Runs are under way (a dialog of one may start another).
std::atomic<int> gRunning = 0;

// Calls from the worker that must run on the main thread, one at a time.
class MainThreadCalls {
public:
  MainThreadCalls() : mMainThread(std::this_thread::get_id()) {}

  // Runs `call` on the main thread and waits for it; on the main thread
  // itself (an alert shown while the work runs) at once.
  void Run(const std::function<void()>& call) {
    if (std::this_thread::get_id() == mMainThread) {
      call();
      return;
    }
    std::exception_ptr error;
    std::unique_lock lock(mMutex);
    mPending = [&] {
      try {
        call();
      } catch (...) {
        error = std::current_exception();
      }
    };
    mDone.wait(lock, [this] { return !mPending; });
    lock.unlock();
    if (error) std::rethrow_exception(error);
  }

  // On the main thread: runs the call the worker waits for, if any.
  void Serve() {
    std::function<void()> pending;
    {
      std::lock_guard lock(mMutex);
      pending = mPending;
    }
    if (!pending) return;
    pending();
    {
      std::lock_guard lock(mMutex);
      mPending = nullptr;
    }
    mDone.notify_all();
  }

private:
  const std::thread::id mMainThread;
  std::mutex mMutex;
  std::condition_variable mDone;
  std::function<void()> mPending;
};

// Hands the work's dialogs to the responder in place before the work began,
// on the main thread.
class MainThreadDialogs : public DialogResponder {
public:
  // `keysWait` is cleared as the first dialog shows.
  MainThreadDialogs(DialogResponder& responder, MainThreadCalls& calls, const std::function<void(bool)>& shown,
                    bool& keysWait)
      : mResponder(responder), mCalls(calls), mShown(shown), mKeysWait(keysWait) {}

  Ref<FolderItem> OpenFile(const OpenFileDialog& dialog, const Window* parent) override {
    Ref<FolderItem> answer;
    Show([&] { answer = mResponder.OpenFile(dialog, parent); });
    return answer;
  }
  Ref<FolderItem> SelectFolder(const SelectFolderDialog& dialog, const Window* parent) override {
    Ref<FolderItem> answer;
    Show([&] { answer = mResponder.SelectFolder(dialog, parent); });
    return answer;
  }
  Ref<FolderItem> SaveFile(const SaveFileDialog& dialog, const Window* parent) override {
    Ref<FolderItem> answer;
    Show([&] { answer = mResponder.SaveFile(dialog, parent); });
    return answer;
  }
  int ShowMessage(const MessageDialog& dialog, const Window* parent) override {
    int answer = -1;
    Show([&] { answer = mResponder.ShowMessage(dialog, parent); });
    return answer;
  }

private:
  void Show(const std::function<void()>& dialog) {
    mCalls.Run([&] {
      mKeysWait = false;
      if (mShown) mShown(true);
      try {
        dialog();
      } catch (...) {
        if (mShown) mShown(false);
        throw;
      }
      if (mShown) mShown(false);
    });
  }

  DialogResponder& mResponder;
  MainThreadCalls& mCalls;
  const std::function<void(bool)>& mShown;
  bool& mKeysWait;
};

// One turn of the event loop: the next event, if one comes soon, is
// handled; keys wait in the queue while `keysWait`.
void TurnEventLoop(bool keysWait) {
  Cocoa::AutoreleasePool pool;
  id app = gui::NativeApplication();
  id until = Cocoa::Send<id>(Cocoa::CachedClass<"NSDate">(), "dateWithTimeIntervalSinceNow:", kTurnSeconds);
  id event = Cocoa::Send<id>(app, "nextEventMatchingMask:untilDate:inMode:dequeue:",
                             keysWait ? kAnyEvent & ~kKeyEvents : kAnyEvent, until,
                             std::string("NSDefaultRunLoopMode"), true);
  if (event) Cocoa::Send<void>(app, "sendEvent:", event);
}

} // namespace

bool BackgroundWork::Running() { return gRunning > 0; }

void BackgroundWork::Run(const std::function<void()>& work) {
  ++gRunning;
  struct Ended {
    ~Ended() { --gRunning; }
  } ended;
  MainThreadCalls calls;
  bool keysWait = AsksFirst;
  ScopedDialogResponder dialogs(New<MainThreadDialogs>(CurrentDialogResponder(), calls, DialogShown, keysWait));
  std::atomic<bool> finished = false;
  std::exception_ptr workError;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      workError = std::current_exception();
    }
    finished = true;
  });
  // The worker is joined on every way out; an error here waits for it.
  std::exception_ptr loopError;
  while (!finished) {
    try {
      TurnEventLoop(keysWait);
      if (Turned && !loopError) Turned();
    } catch (...) {
      if (!loopError) loopError = std::current_exception();
    }
    calls.Serve();
    if (const Application* app = Application::Current(); app && app->Running() && app->Quitting())
      ProgramEnd::Request();
  }
  worker.join();
  if (Turned && !loopError) Turned();
  if (workError) std::rethrow_exception(workError);
  if (loopError) std::rethrow_exception(loopError);
}

} // namespace fw
