#pragma once
// The program's end, asked for from any thread (a termination signal, a
// quit). Long work that may stop halfway (a load) looks at its natural
// points (between two files, within a large file's parse) and ends there;
// work that must not be left halfway (a save) never looks, and finishes
// first.
namespace fw::ProgramEnd {

// From now on, for the rest of the process, Requested() answers true.
void Request() noexcept;
bool Requested() noexcept;
// Throws ThreadEndException once the end has been requested.
void StopPoint();
// Tests count work in the stop points it passes: `watch`, when set, is
// called at each stop point that finds the end not requested, on the
// thread passing it, which it may request then. nullptr: none.
void WatchStopPoints(void (*watch)()) noexcept;

} // namespace fw::ProgramEnd
