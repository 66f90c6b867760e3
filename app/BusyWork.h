#pragma once
// Work that runs on a worker thread while its window keeps answering and
// shows that it is busy: the push buttons, which start work, are off until
// the work ends, however it ends, and the progress wheel, when the work has
// one, turns; then each is as it was.
#include <functional>

#include "gui/Controls.h"
#include "gui/Window.h"

namespace BusyWork {

// Returns when `work` has ended, passing on its exception. `turned` runs on
// the main thread meanwhile; the wheel (none: nullptr) gives way to a
// dialog the work shows (a save dialog).
void Run(fw::Window& window, fw::ProgressWheel* wheel, const std::function<void()>& work,
         const std::function<void()>& turned = {});
// Run, without a wheel, for work that asks for a dialog before anything
// else (a save asks where): the keys pressed until it shows are its own.
void RunAskingFirst(fw::Window& window, const std::function<void()>& work);

} // namespace BusyWork
