#pragma once
// The application object: reports errors that no handler caught and keeps
// the application running.
#include "framework/gui/Application.h"

class App : public fw::Application {
protected:
  // Starts the application's settings.
  void Event_Open() override;
  // Makes every pending preference change durable.
  void Event_Close() override;
  // Hands the error to a new error reporter and answers true. An error raised
  // while the report runs is only logged, so errors cannot cascade.
  bool Event_UnhandledException(const fw::RuntimeException& error) override;
};
