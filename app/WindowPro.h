#pragma once
// Base of the application's windows: a frame the system remembers under a
// name the subclass chooses in OnSettings. The subclass's own events are
// OnSettings (first), OnOpen (last step of opening) and OnClose.
#include "framework/gui/Window.h"

#include <string>

class WindowPro : public fw::Window {
public:
  // Name under which the frame is saved and restored; empty for none.
  std::string PrefFrameName;
  // Identifier of the window's toolbar; empty for none.
  std::string PrefToolbarName;

protected:
  virtual void OnSettings() {}
  virtual void OnOpen() {}
  virtual void OnClose() {}

private:
  void Event_Open() final;
  void Event_Close() final;
};
