#pragma once
// The experimental-mode flag, apart from the rest of the settings: the log
// routine below them reads it.

namespace AppSettings {

// Set once when the application opens (Shift held at launch); read by the log
// routine on every call, so a change takes effect with its next line.
extern bool ExperimentalMode;

} // namespace AppSettings
