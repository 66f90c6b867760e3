#include "framework/ProgramEnd.h"

#include "framework/Exceptions.h"

#include <atomic>

namespace fw::ProgramEnd {

namespace {

std::atomic<bool> gRequested = false;

} // namespace

void Request() noexcept { gRequested = true; }

bool Requested() noexcept { return gRequested; }

void StopPoint() {
  if (gRequested) throw ThreadEndException("The program is ending.");
}

} // namespace fw::ProgramEnd
