/*
 * Keeps one process-wide flag that, once set, is not cleared here, and turns it into an exception
 * on whichever thread passes a stop point.
 */
#include "framework/ProgramEnd.h"

#include "framework/Exceptions.h"

#include <atomic>

namespace fw::ProgramEnd {

namespace {

std::atomic<bool> gRequested = false;
std::atomic<void (*)()> gWatch = nullptr;

} // namespace

void Request() noexcept { gRequested = true; }

bool Requested() noexcept { return gRequested; }

void StopPoint() {
  if (gRequested) throw ThreadEndException("The program is ending.");
  // The pointer is loaded once, so the one tested is the one called even if another thread resets
  // it.
  if (const auto watch = gWatch.load(std::memory_order_relaxed)) watch();
}

void WatchStopPoints(void (*watch)()) noexcept { gWatch = watch; }

} // namespace fw::ProgramEnd
