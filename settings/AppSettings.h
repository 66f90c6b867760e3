#pragma once
// Application-wide settings of the running program.

namespace AppSettings {

// Set once when the application opens (Shift held at launch); read by the log
// routine on every call, so a change takes effect with its next line.
extern bool ExperimentalMode;

} // namespace AppSettings
