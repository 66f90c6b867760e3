#include "app/WindowPro.h"

#include "bridge/Messaging.h"
#include "framework/Text.h"

void WindowPro::Event_Open() {
  OnSettings();
  PrefFrameName = fw::Trim(PrefFrameName);
  PrefToolbarName = fw::Trim(PrefToolbarName);
  // The system's answer (NO for a name another window uses) changes nothing.
  if (!PrefFrameName.empty()) Cocoa::Send<bool>(Handle(), "setFrameAutosaveName:", PrefFrameName);
  OnOpen();
}

void WindowPro::Event_Close() { OnClose(); }
