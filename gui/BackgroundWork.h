#pragma once
// Long work off the main thread. The work runs on a worker thread while the
// main thread keeps turning the event loop, so windows repaint, resize and
// animate meanwhile. Native objects belong to the main thread: the work must
// not touch them. A dialog the work shows is shown on the main thread while
// the work waits for its answer. A quit of the running event loop meanwhile
// (Ctrl+Q, closing the main window) asks for the program's end, as a
// termination signal does (ProgramEnd): work that looks for it (a load)
// stops at its next stop point, and the loop ends once the work has.
#include <functional>

namespace fw {

class BackgroundWork {
public:
  // Raised on the main thread after every turn of the event loop and once
  // more when the work has ended.
  std::function<void()> Turned;
  // Raised on the main thread before (true) and after (false) each dialog
  // that the work shows.
  std::function<void(bool shown)> DialogShown;
  // Whether the work asks for a dialog before anything else (a save asks
  // where): the keys pressed until that dialog shows wait for it, and its
  // modal session takes them, as it would had it come at once. Otherwise
  // keys reach the windows while the work runs (Ctrl+Q ends a load).
  bool AsksFirst = false;

  // Runs `work` on a worker thread and returns when it has ended, with the
  // exception it threw, if any. Events are handled meanwhile. Called on the
  // main thread.
  void Run(const std::function<void()>& work);

  // Whether work runs on a worker now (from any thread).
  static bool Running();
};

} // namespace fw
