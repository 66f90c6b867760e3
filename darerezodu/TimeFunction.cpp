#include "darerezodu/TimeFunction.h"

#include "darerezodu/Helpers.h"
#include "framework/Date.h"
#include "framework/Text.h"

TimeFunction::TimeFunction(std::string name) : Name(std::move(name)) { StartTicks = fw::Ticks(); }

TimeFunction::~TimeFunction() {
  EndTicks = fw::Ticks();
  const double seconds = static_cast<double>(EndTicks - StartTicks) / 60.0;
  Helpers::Log(Name + " took " + fw::Str(seconds) + " seconds", 0);
}
