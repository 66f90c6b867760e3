// The files of the preferences store: its own "Preferences.plist" in the
// application's folder of the application-support folder (file mode), and
// the files of the system's domains, read before GNUstep's defaults are (and
// the defaults' lock an ended run left beside them removed).
#include "settings/KyrSmartPreferences.h"

#include "corefoundation/CFPreferences.h"
#include "framework/Exceptions.h"
#include "framework/System.h"
#include "settings/XMLDictionary.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

// The keys, each in quotes, one after the other.
std::string QuotedList(const std::vector<std::string>& keys) {
  std::string list;
  for (const std::string& key : keys) list += (list.empty() ? "\"" : ", \"") + key + "\"";
  return list;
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

// A domain GNUstep's defaults cannot read whole would cost the user every
// setting in it, or every start. What they may not read at all is kept aside
// before anything is parsed (a parse of XML has them read the files); then
// each file is read, and one they would not read whole kept aside, with the
// values they can keep written in its place. They read the files again after
// a change: they may have read them in the meantime.
void KyrSmartPreferences::ReadyDomainFiles(const std::vector<fw::Ref<fw::FolderItem>>& files) {
  using CoreFoundation::CFPreferences;
  struct DomainFile {
    fw::Ref<fw::FolderItem> file;
    fw::Ref<CoreFoundation::CFData> contents;
    bool keptAside = false;
  };
  std::vector<DomainFile> domains;
  bool changed = false;
  for (const auto& file : files) {
    if (!file) throw fw::NilObjectException();
    if (!file->Exists()) continue;
    DomainFile domain{file, CFPreferences::DomainFileContents(file->NativePath())};
    if (!CFPreferences::DomainMayBeRead(domain.contents)) {
      domain.keptAside = KeepAside(file);
      changed = changed || domain.keptAside;
    }
    domains.push_back(std::move(domain));
  }
  for (DomainFile& domain : domains) {
    const std::string path = domain.file->NativePath();
    const CFPreferences::Domain read = CFPreferences::ReadDomain(domain.contents);
    if (read.state == CFPreferences::Domain::State::Whole) continue;
    if (!domain.keptAside && !KeepAside(domain.file)) {
      fw::System::Log("Can't read prefs at: " + path);
      continue;
    }
    changed = true;
    if (read.state == CFPreferences::Domain::State::Unreadable) continue;
    if (!CFPreferences::WriteDomainFile(read.mended, path))
      fw::System::Log("Can't save prefs at: " + path);
    else if (!read.dropped.empty())
      fw::System::Log("Dropped unreadable prefs " + QuotedList(read.dropped) + " at: " + path);
  }
  if (changed) CFPreferences::ReadDomainsAgain();
}

namespace {

// GNUstep's defaults take a lock folder beside the domains' files for each
// read and write (".lck/.GNUstepDefaults.lck"), and wait for one they find
// until it is 20 s old before they break it: a run that ended while it held
// one (killed, crashed) held the next start that long. Every run holds a
// file of the lock folder shared for its life; a lock found where no other
// run holds that file was left by an ended one, and goes. One another run
// may hold stays GNUstep's to wait for.
void ClaimDefaultsFolder(const std::filesystem::path& folder) {
  static int held = -1; // open for the process's life
  if (held >= 0) return;
  const std::filesystem::path locks = folder / ".lck";
  std::error_code error;
  std::filesystem::create_directories(locks, error);
  if (error) return;
  const std::filesystem::path runs = locks / (std::string(program_invocation_short_name) + ".running");
  const int file = open(runs.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  struct stat status;
  if (file < 0 || fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    if (file >= 0) close(file);
    return;
  }
  if (flock(file, LOCK_EX | LOCK_NB) == 0) {
    const auto removed = std::filesystem::remove_all(locks / ".GNUstepDefaults.lck", error);
    if (!error && removed > 0) fw::System::Log("Removed the defaults lock an ended run left at: " + locks.string());
  }
  if (flock(file, LOCK_SH | LOCK_NB) != 0) {
    close(file);
    return;
  }
  held = file;
}

} // namespace

// GNUstep's defaults read the domain named after the process and the global
// one. The name is not asked of the kit: that would be its first message.
void KyrSmartPreferences::ReadyDomainFiles() {
  std::vector<fw::Ref<fw::FolderItem>> files;
  for (const std::string& domain : {std::string(program_invocation_short_name), std::string("NSGlobalDomain")}) {
    const std::string path = CoreFoundation::CFPreferences::DomainFilePath(domain);
    if (!path.empty()) files.push_back(fw::FolderItem::FromNativePath(path));
  }
  if (!files.empty()) ClaimDefaultsFolder(std::filesystem::path(files.front()->NativePath()).parent_path());
  ReadyDomainFiles(files);
}
