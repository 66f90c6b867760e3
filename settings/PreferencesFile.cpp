// The file side of the preferences store's file mode: "Preferences.plist" in
// the application's folder of the application-support folder.
#include "settings/KyrSmartPreferences.h"

#include "framework/Exceptions.h"
#include "framework/System.h"
#include "settings/XMLDictionary.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr const char* kPrefsFileName = "Preferences.plist";
// Unreadable files kept aside before the store gives up keeping another.
constexpr int kMostKeptCopies = 1000;

// A file that cannot be read or written is a failed step to log, like one
// that does not parse; the writer replaces the file atomically, so a failed
// save leaves the old one whole.
bool Attempt(const std::function<bool()>& step) {
  try {
    return step();
  } catch (const fw::IOException&) {
    return false;
  }
}

// Renames without replacing what is there (errno EEXIST then); where the
// file system cannot rename so, a second link and the old name's removal do.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL) return false;
  return ::link(from.c_str(), to.c_str()) == 0 && ::unlink(from.c_str()) == 0;
}

// A file that could not be read still holds the user's other settings, which
// a save would replace by the few the store has: it is renamed first, with
// ".corrupt" added, or ".corrupt-1", ".corrupt-2" … when an earlier one is
// kept there (never replaced). False (logged) when it cannot be moved.
bool KeepAside(const fw::Ref<fw::FolderItem>& file) {
  if (!file->Exists()) return true;
  const std::string path = file->NativePath();
  for (int number = 0; number < kMostKeptCopies; ++number) {
    const std::string kept = path + ".corrupt" + (number > 0 ? "-" + std::to_string(number) : "");
    if (MoveWithoutReplacing(path, kept)) {
      fw::System::Log("Kept unreadable prefs aside at: " + kept);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

} // namespace

void KyrSmartPreferences::SyncPrefsFile() {
  const bool dirty = IsDirty();
  auto folder = AppSupportFolder(mAppName, dirty);
  if (!folder || !folder->Exists()) return;
  auto file = folder->Child(kPrefsFileName);
  if (dirty) {
    if (mPrefsFileUnreadable) mPrefsFileUnreadable = !KeepAside(file);
    if (!mPrefsFileUnreadable && Attempt([&] { return XMLDictionary::SaveXML(mPrefsDict, file, true, true); }))
      mIsDirty = false;
    else fw::System::Log("Can't save prefs at: " + file->NativePath());
  } else if (file->Exists()) {
    mPrefsFileUnreadable = !Attempt([&] { return XMLDictionary::LoadXML(mPrefsDict, file); });
    if (mPrefsFileUnreadable) fw::System::Log("Can't read prefs at: " + file->NativePath());
  }
}

fw::Ref<fw::FolderItem> KyrSmartPreferences::AppSupportFolder(const std::string& name, bool create) {
  if (name.empty()) throw fw::RuntimeException();
  auto base = fw::SpecialFolder::ApplicationData();
  if (!base || !base->Exists()) {
    fw::System::Log("Can't locate app data folder");
    return nullptr;
  }
  auto folder = base->Child(name);
  if (!folder->Exists()) {
    if (!create) return folder;
    try {
      folder->CreateFolder();
    } catch (const fw::IOException&) {
    }
    if (!folder->Exists()) {
      fw::System::Log("Can't create App data folder at: " + folder->NativePath());
      return nullptr;
    }
  }
  if (!folder->IsFolder()) {
    fw::System::Log("App data folder not a dir at: " + folder->NativePath());
    return nullptr;
  }
  return folder;
}
