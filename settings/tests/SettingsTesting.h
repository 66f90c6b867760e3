#pragma once
// Fixtures the settings tests share: a scratch folder, a fixed time zone and
// a capture of the log lines.
#include "framework/FolderItem.h"
#include "framework/System.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace settings_testing {

class TempFolder {
public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lorewright-settings.XXXXXX").string();
    mPath = mkdtemp(pattern.data());
  }
  ~TempFolder() { std::filesystem::remove_all(mPath); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return mPath; }
  fw::Ref<fw::FolderItem> Item() const { return fw::FolderItem::FromNativePath(mPath); }
  fw::Ref<fw::FolderItem> Child(const std::string& name) const { return Item()->Child(name); }

private:
  std::string mPath;
};

// Sets TZ for its lifetime.
class ScopedTimeZone {
public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* saved = std::getenv("TZ")) mSaved = saved, mHadZone = true;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (mHadZone) setenv("TZ", mSaved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
  std::string mSaved;
  bool mHadZone = false;
};

// Collects every line sent to the system log for its lifetime.
class LogCapture {
public:
  LogCapture() : mPrevious(fw::System::SetLogSink([this](const std::string& line) { Lines.push_back(line); })) {}
  ~LogCapture() { fw::System::SetLogSink(mPrevious); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines;

private:
  fw::System::LogSink mPrevious;
};

} // namespace settings_testing
