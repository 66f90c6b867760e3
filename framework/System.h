#pragma once
// Services of the host system: the log line sink, the keyboard's modifier
// state, the application's version fields and opening URLs. Each service is
// reached through a replaceable function so tests and the GUI layer can
// install their own.
#include <cstdint>
#include <functional>
#include <string>

namespace fw::System {

// One finished log line. The default sink sends it to syslog at LOG_DEBUG.
// Any thread may log: the sink receives one line at a time.
using LogSink = std::function<void(const std::string &line)>;
void Log(const std::string &line);
// Installs a sink (an empty one restores the default); returns the previous one.
LogSink SetLogSink(LogSink sink);

enum class ModifierKey { Shift, Control, Option, Command };
// Whether the key is held down right now. Without an installed provider
// (no GUI) every key reads as up.
using ModifierKeyProvider = std::function<bool(ModifierKey key)>;
bool IsKeyDown(ModifierKey key);
ModifierKeyProvider SetModifierKeyProvider(ModifierKeyProvider provider);

// The framework's stage codes.
enum class Stage : int32_t { Development = 0, Alpha = 1, Beta = 2, Final = 3 };
struct AppVersion {
  int32_t Major = 0;
  int32_t Minor = 0;
  int32_t Bug = 0;
  Stage StageCode = Stage::Development;
  int32_t NonRelease = 0;
  std::string ShortVersion;
  std::string LongVersion;
  std::string PackageInfo;
};
const AppVersion &Version();
void SetVersion(AppVersion version);

// Why the desktop's opener could not open a URL, in words.
using OpenFailed = std::function<void(const std::string &reason)>;
// Hands the URL (web or mailto link) to the desktop's opener and returns at
// once. The default runs xdg-open with the URL as its one argument and its
// output discarded. When `failed` is given, every failure goes to it: one to
// start the opener at once, on this thread; an opener that ends in failure
// later, on the main thread (PostedCalls). `failed` is copied and may be
// destroyed on another thread: it holds values, not windows. Without
// `failed`, a failure to start raises IOException and a later one is logged.
void ShowURL(const std::string &url, const OpenFailed &failed = {});
// The opener itself: a failure to start raises IOException; a later one
// goes to `failed`, or to the log without one.
using URLOpener = std::function<void(const std::string &url, const OpenFailed &failed)>;
URLOpener SetURLOpener(URLOpener opener);

} // namespace fw::System
