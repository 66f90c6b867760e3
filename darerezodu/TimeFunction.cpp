#include "darerezodu/TimeFunction.h"

#include "darerezodu/Helpers.h"
#include "framework/Date.h"
#include "framework/Text.h"

#include <new>

TimeFunction::TimeFunction(std::string name) : Name(std::move(name)) { StartTicks = fw::Ticks(); }

// Out of memory, the line is left out: a timer ends as an operation unwinds
// from that very failure, and a second one here would end the program.
TimeFunction::~TimeFunction() {
  EndTicks = fw::Ticks();
  const double seconds = static_cast<double>(EndTicks - StartTicks) / 60.0;
  try {
    Helpers::Log(Name + " took " + fw::Str(seconds) + " seconds", 0);
  } catch (const std::bad_alloc&) {
  }
}
