#pragma once
// A scoped operation timer: hold one in a local variable, and when it is
// destroyed it logs "<Name> took <seconds> seconds".
#include <cstdint>
#include <string>

class TimeFunction {
public:
  explicit TimeFunction(std::string name);
  ~TimeFunction();
  TimeFunction(const TimeFunction&) = delete;
  TimeFunction& operator=(const TimeFunction&) = delete;

  // Ticks are sixtieths of a second.
  int64_t StartTicks = 0;
  int64_t EndTicks = 0;
  std::string Name;
};
