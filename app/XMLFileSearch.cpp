#include "app/XMLFileSearch.h"

#include "darerezodu/MacOSFolderItemExtension.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"

#include <set>

namespace XMLFileSearch {

namespace {

bool Hidden(const fw::FolderItem& item) { return item.Name().front() == '.'; }

class Search {
public:
  Search(std::vector<fw::Ref<fw::FolderItem>>& files, std::vector<fw::Ref<fw::FolderItem>>* unlisted)
      : mFiles(files), mUnlisted(unlisted) {}

  void Folder(const fw::Ref<fw::FolderItem>& folder) {
    std::vector<fw::Ref<fw::FolderItem>> children;
    try {
      if (!mSearched.insert(folder->Identity()).second) return;
      children = folder->Children();
    } catch (const fw::IOException&) {
      if (!mUnlisted) throw;
      mUnlisted->push_back(folder);
      return;
    }
    for (const fw::Ref<fw::FolderItem>& child : children) {
      if (!child->Exists() || !child->IsReadable() || Hidden(*child)) continue;
      if (child->IsFolder()) Folder(child);
      else if (fw::Equals(fw::Right(child->Name(), 3), "xml")) mFiles.push_back(child);
    }
  }

private:
  std::vector<fw::Ref<fw::FolderItem>>& mFiles;
  std::vector<fw::Ref<fw::FolderItem>>* mUnlisted;
  std::set<fw::FileIdentity> mSearched;
};

} // namespace

void FindXMLFiles(const fw::Ref<fw::FolderItem>& item, std::vector<fw::Ref<fw::FolderItem>>& files,
                  std::vector<fw::Ref<fw::FolderItem>>* unlisted) {
  if (!item) throw fw::NilObjectException("No file or folder to search.");
  if (!item->IsFolder()) {
    if (fw::Equals(MacOSFolderItemExtension::Extension(item), "xml")) files.push_back(item);
    return;
  }
  Search(files, unlisted).Folder(item);
}

} // namespace XMLFileSearch
