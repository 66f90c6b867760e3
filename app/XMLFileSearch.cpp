#include "app/XMLFileSearch.h"

#include "darerezodu/MacOSFolderItemExtension.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"

#include <sys/stat.h>

#include <cerrno>
#include <set>
#include <utility>

namespace XMLFileSearch {

namespace {

using FolderIdentity = std::pair<dev_t, ino_t>;

FolderIdentity IdentityOf(const fw::FolderItem& folder) {
  struct stat status {};
  if (::stat(folder.NativePath().c_str(), &status) != 0) {
    throw fw::IOException("Cannot examine " + folder.NativePath(), errno);
  }
  return {status.st_dev, status.st_ino};
}

bool Hidden(const fw::FolderItem& item) { return item.Name().front() == '.'; }

void SearchFolder(const fw::FolderItem& folder, std::vector<fw::Ref<fw::FolderItem>>& files,
                  std::set<FolderIdentity>& searched) {
  if (!searched.insert(IdentityOf(folder)).second) return;
  for (const fw::Ref<fw::FolderItem>& child : folder.Children()) {
    if (!child->Exists() || !child->IsReadable() || Hidden(*child)) continue;
    if (child->IsFolder()) SearchFolder(*child, files, searched);
    else if (fw::Equals(fw::Right(child->Name(), 3), "xml")) files.push_back(child);
  }
}

} // namespace

void FindXMLFiles(const fw::Ref<fw::FolderItem>& item, std::vector<fw::Ref<fw::FolderItem>>& files) {
  if (!item) throw fw::NilObjectException("No file or folder to search.");
  if (!item->IsFolder()) {
    if (fw::Equals(MacOSFolderItemExtension::Extension(item), "xml")) files.push_back(item);
    return;
  }
  std::set<FolderIdentity> searched;
  SearchFolder(*item, files, searched);
}

} // namespace XMLFileSearch
