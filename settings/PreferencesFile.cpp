// The files of the preferences store: its own "Preferences.plist" in the
// application's folder of the application-support folder (file mode), and
// the files of the system's domains, read before GNUstep's defaults are (and
// the defaults' lock an ended run left beside them removed).
#include "settings/KyrSmartPreferences.h"

#include "corefoundation/CFData.h"
#include "corefoundation/CFPreferences.h"
#include "framework/Exceptions.h"
#include "framework/MemoryBlock.h"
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

// The names a file is kept aside under: ".corrupt" added, or ".corrupt-1",
// ".corrupt-2" … when an earlier one is kept there (never replaced). `keep`
// makes one name hold the file, false with errno EEXIST where it is taken.
// The name it took; "" when it could not be kept.
std::string KeepUnderFreeName(const std::string& path, const std::function<bool(const std::string&)>& keep) {
  for (int number = 0; number < kMostKeptCopies; ++number) {
    const std::string kept = path + ".corrupt" + (number > 0 ? "-" + std::to_string(number) : "");
    if (keep(kept)) return kept;
    if (errno != EEXIST) return {};
  }
  return {};
}

// A file that could not be read still holds the user's other settings, which
// a save would replace by the few the store has: it is renamed first, with
// ".corrupt" added. False (logged) when it cannot be moved.
bool KeepAside(const fw::Ref<fw::FolderItem>& file) {
  if (!file->Exists()) return true;
  const std::string path = file->NativePath();
  const std::string kept = KeepUnderFreeName(path, [&](const std::string& to) { return MoveWithoutReplacing(path, to); });
  if (!kept.empty()) fw::System::Log("Kept unreadable prefs aside at: " + kept);
  return !kept.empty();
}

// Writes the bytes to a new file of the user's there, made durable; false
// with errno EEXIST where the name is taken, and nothing left behind.
bool WriteNewFile(const std::string& path, const fw::MemoryBlock& bytes) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file < 0) return false;
  const char* next = reinterpret_cast<const char*>(bytes.Data());
  size_t left = size_t(bytes.Size());
  bool written = true;
  while (written && left > 0) {
    const ssize_t count = ::write(file, next, left);
    if (count < 0 && errno == EINTR) continue;
    written = count > 0;
    if (written) next += count, left -= size_t(count);
  }
  written = written && ::fsync(file) == 0;
  written = ::close(file) == 0 && written;
  if (!written) {
    ::unlink(path.c_str());
    errno = EIO;
  }
  return written;
}

// A copy of a file about to be mended, kept as KeepAside keeps one while the
// file stays in its place: `contents`, the bytes read there and about to be
// replaced. A file in its own place gets a second name, which takes no room
// and stays the original, as the mend replaces the name and never writes
// into the file. A domain that is a link to a file elsewhere is copied byte
// for byte: a second name of the link would lead to what the mend writes.
// The copy's path, logged; "" when none could be made.
std::string KeepCopyAside(const fw::Ref<fw::FolderItem>& file, const fw::Ref<CoreFoundation::CFData>& contents) {
  const std::string path = file->NativePath();
  const fw::Ref<fw::MemoryBlock> bytes = contents->Data();
  const std::string kept = KeepUnderFreeName(path, [&](const std::string& to) {
    if (file->IsAlias()) return WriteNewFile(to, *bytes);
    if (::link(path.c_str(), to.c_str()) == 0) return true;
    return errno != EEXIST && WriteNewFile(to, *bytes);
  });
  if (!kept.empty()) fw::System::Log("Kept unreadable prefs aside at: " + kept);
  return kept;
}

// The keys, each in quotes, one after the other; past the first hundred,
// how many more (a domain may drop hundreds of thousands).
std::string QuotedList(const std::vector<std::string>& keys) {
  constexpr size_t kMostNamed = 100;
  std::string list;
  for (size_t index = 0; index < keys.size() && index < kMostNamed; ++index)
    list += (list.empty() ? "\"" : ", \"") + keys[index] + "\"";
  if (keys.size() > kMostNamed) list += " and " + std::to_string(keys.size() - kMostNamed) + " more";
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

namespace {

void LogDropped(const std::vector<std::string>& dropped, const std::string& path) {
  if (!dropped.empty()) fw::System::Log("Dropped unreadable prefs " + QuotedList(dropped) + " at: " + path);
}

} // namespace

// A domain GNUstep's defaults cannot read would cost the user every setting
// in it (they write what they kept over it), or every start. What they read
// whole stays as it is. First, before anything is parsed (a parse of XML has
// them read the files), nothing their reader may not be handed stays in its
// way: the entries it may replace the file (its copy kept aside), or the
// file is moved aside where none can be told apart. Then each file whose
// entries they would keep none of is replaced by the domain of its entries,
// its copy kept aside. A file is only ever replaced by one atomic write: a
// failed one leaves it in place, unless the defaults would crash on it. They
// read the files again after a change: they may have read them in the
// meantime. What a mend an ended run began left beside a file goes first.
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
    file->RemoveLeftTemporaryFiles();
    if (!file->Exists()) continue;
    DomainFile domain{file, CFPreferences::DomainFileContents(file->NativePath())};
    if (!CFPreferences::DomainMayBeRead(domain.contents)) {
      changed = true;
      const std::string path = file->NativePath();
      const CFPreferences::ReadableText readable = CFPreferences::DomainReadableText(domain.contents);
      if (!readable.text) {
        if (!KeepAside(file)) fw::System::Log("Can't read prefs at: " + path);
        continue;
      }
      const std::string copy = KeepCopyAside(file, domain.contents);
      if (copy.empty() || !CFPreferences::ReplaceDomainFile(readable.text, path)) {
        // Not mended (no room): left in place, the defaults read it as it
        // is, slowly. One they would crash on goes aside, where its copy, if
        // one was made, holds it already.
        fw::System::Log("Can't save prefs at: " + path);
        if (CFPreferences::DefaultsSurvive(domain.contents)) continue;
        const bool gone = copy.empty() ? KeepAside(file) : ::unlink(path.c_str()) == 0;
        if (!gone) fw::System::Log("Can't read prefs at: " + path);
        continue;
      }
      LogDropped(readable.dropped, path);
      domain.contents = readable.text;
      domain.keptAside = true;
    }
    domains.push_back(std::move(domain));
  }
  // Their first look below reads every file as it now is, once.
  CFPreferences::ReadDomainsAgain();
  for (DomainFile& domain : domains) {
    const std::string path = domain.file->NativePath();
    const CFPreferences::Domain read = CFPreferences::ReadDomain(domain.contents, path);
    if (read.state == CFPreferences::Domain::State::Whole) continue;
    if (read.state == CFPreferences::Domain::State::Unreadable) {
      // Nothing of it can be had; one replaced above has its copy kept.
      if (domain.keptAside) continue;
      if (KeepAside(domain.file)) changed = true;
      else fw::System::Log("Can't read prefs at: " + path);
      continue;
    }
    if (!domain.keptAside && KeepCopyAside(domain.file, domain.contents).empty()) {
      fw::System::Log("Can't read prefs at: " + path);
      continue;
    }
    changed = true;
    if (!CFPreferences::WriteDomainFile(read.mended, path)) fw::System::Log("Can't save prefs at: " + path);
    else LogDropped(read.dropped, path);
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
constexpr const char* kDefaultsLock = ".GNUstepDefaults.lck";

// GNUstep's lock is an empty folder of the user's (made by mkdir, removed by
// rmdir); what else lies there is neither its to break nor ours.
bool RemoveDefaultsLock(int lockFolder) {
  struct stat status;
  if (fstatat(lockFolder, kDefaultsLock, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(status.st_mode) ||
      status.st_uid != geteuid())
    return false;
  return unlinkat(lockFolder, kDefaultsLock, AT_REMOVEDIR) == 0;
}

// Everything is done inside the lock folder opened once, never through a
// link: one at ".lck" (to another folder) is left alone, and nothing is
// made or removed there.
void ClaimDefaultsFolder(const std::filesystem::path& folder) {
  static int held = -1; // open for the process's life
  if (held >= 0) return;
  const std::filesystem::path locks = folder / ".lck";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return;
  ::mkdir(locks.c_str(), 0755); // where nothing lies there
  const int lockFolder = open(locks.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (lockFolder < 0) return;
  const std::string runs = std::string(program_invocation_short_name) + ".running";
  const int file = openat(lockFolder, runs.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  struct stat status;
  if (file < 0 || fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    if (file >= 0) close(file);
    close(lockFolder);
    return;
  }
  if (flock(file, LOCK_EX | LOCK_NB) == 0 && RemoveDefaultsLock(lockFolder))
    fw::System::Log("Removed the defaults lock an ended run left at: " + locks.string());
  close(lockFolder);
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
