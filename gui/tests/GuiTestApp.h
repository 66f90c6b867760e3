#pragma once
// The application object of the GUI test binaries: records what reaches its
// events instead of showing anything.
#include "gui/Application.h"

#include <string>
#include <vector>

namespace fw::testing {

class GuiTestApp : public Application {
public:
  std::vector<std::string> Errors;
  int Closes = 0;
  bool HandleErrors = true;
  // Run inside Event_UnhandledException, e.g. to raise another error.
  std::function<void()> WhileHandling;

  static GuiTestApp& Get() { return static_cast<GuiTestApp&>(*Current()); }

protected:
  void Event_Close() override { ++Closes; }
  bool Event_UnhandledException(const RuntimeException& error) override {
    Errors.push_back(error.TypeName() + ": " + error.Message());
    if (WhileHandling) WhileHandling();
    return HandleErrors;
  }
};

} // namespace fw::testing
