#include "app/XMLFileSearch.h"

#include "darerezodu/MacOSFolderItemExtension.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace XMLFileSearch {

namespace {

bool Hidden(std::string_view name) { return name.front() == '.'; }

// A folder being searched, held open: its entries are reached relative to
// it, so the search goes as deep as the tree does, whatever the length of
// the paths.
struct OpenFolder {
  OpenFolder(int descriptor, std::string path) : descriptor(descriptor), path(std::move(path)) {}
  ~OpenFolder() { ::close(descriptor); }
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;

  int descriptor;
  std::string path;
  std::vector<std::string> names; // sorted (bytes)
  size_t next = 0;
};

class Search {
public:
  Search(std::vector<fw::Ref<fw::FolderItem>>& files, std::vector<SkippedFile>* unlisted)
      : mFiles(files), mUnlisted(unlisted) {}

  // Depth first, in listing order, without recursion.
  void Walk(const std::string& top) {
    Enter(AT_FDCWD, top, top);
    while (!mOpen.empty()) {
      OpenFolder& folder = *mOpen.back();
      if (folder.next == folder.names.size()) {
        mOpen.pop_back();
        continue;
      }
      const std::string& name = folder.names[folder.next++];
      if (Hidden(name)) continue;
      const std::string path = (folder.path == "/" ? "" : folder.path) + "/" + name;
      struct stat info{};
      if (::fstatat(folder.descriptor, name.c_str(), &info, 0) == 0 && S_ISDIR(info.st_mode)) {
        Enter(folder.descriptor, name, path);
      } else if (fw::Equals(fw::Right(name, 3), "xml")) {
        mFiles.push_back(fw::FolderItem::FromNativePath(path));
      }
    }
  }

private:
  // Opens the folder `name` names in `parent` and lists it; a folder reached
  // before (a link back up the tree) is not searched again.
  void Enter(int parent, const std::string& name, const std::string& path) {
    const int descriptor = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return Unlisted(path, errno);
    auto folder = std::make_unique<OpenFolder>(descriptor, path);
    struct stat info{};
    if (::fstat(descriptor, &info) != 0) return Unlisted(path, errno);
    if (!mSearched.insert({uint64_t(info.st_dev), uint64_t(info.st_ino)}).second) return;
    if (const int error = List(*folder)) return Unlisted(path, error);
    mOpen.push_back(std::move(folder));
  }

  // The folder's entries, "." and ".." left out; answers errno on failure.
  static int List(OpenFolder& folder) {
    const int listing = ::dup(folder.descriptor);
    if (listing < 0) return errno;
    struct Closer {
      void operator()(DIR* stream) const { ::closedir(stream); }
    };
    const std::unique_ptr<DIR, Closer> stream(::fdopendir(listing));
    if (!stream) {
      const int error = errno;
      ::close(listing);
      return error;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(stream.get())) {
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") folder.names.emplace_back(name);
    }
    if (errno != 0) return errno;
    std::sort(folder.names.begin(), folder.names.end());
    return 0;
  }

  void Unlisted(const std::string& path, int error) {
    if (!mUnlisted) throw fw::IOException("Cannot list \"" + path + "\": " + std::strerror(error), error);
    mUnlisted->push_back({fw::FolderItem::FromNativePath(path), SkippedFile::ReasonFor(error)});
  }

  std::vector<fw::Ref<fw::FolderItem>>& mFiles;
  std::vector<SkippedFile>* mUnlisted;
  std::set<fw::FileIdentity> mSearched;
  // The folders from the top down to the one being searched.
  std::vector<std::unique_ptr<OpenFolder>> mOpen;
};

} // namespace

void FindXMLFiles(const fw::Ref<fw::FolderItem>& item, std::vector<fw::Ref<fw::FolderItem>>& files,
                  std::vector<SkippedFile>* unlisted) {
  if (!item) throw fw::NilObjectException("No file or folder to search.");
  if (!item->IsFolder()) {
    if (fw::Equals(MacOSFolderItemExtension::Extension(item), "xml")) files.push_back(item);
    return;
  }
  Search(files, unlisted).Walk(item->NativePath());
}

} // namespace XMLFileSearch
