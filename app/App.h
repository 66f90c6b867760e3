#pragma once
// The application object: shows errors that no handler caught and keeps the
// application running.
#include "framework/gui/Application.h"

class App : public fw::Application {
protected:
  // Starts the application's settings.
  void Event_Open() override;
  // Makes every pending preference change durable.
  void Event_Close() override;
  // Shows the error in an alert and answers true. An error raised while the
  // alert is up is only logged (by the framework), so errors cannot cascade.
  bool Event_UnhandledException(const fw::RuntimeException& error) override;
};
