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
  Search(std::vector<fw::Ref<fw::FolderItem>>& files, std::vector<SkippedFile>* unlisted)
      : mFiles(files), mUnlisted(unlisted) {}

  void Folder(const fw::Ref<fw::FolderItem>& folder) {
    std::vector<fw::Ref<fw::FolderItem>> children;
    try {
      if (!mSearched.insert(folder->Identity()).second) return;
      children = folder->Children();
    } catch (const fw::IOException& error) {
      if (!mUnlisted) throw;
      mUnlisted->push_back({folder, SkippedFile::ReasonFor(error.ErrorNumber())});
      return;
    }
    for (const fw::Ref<fw::FolderItem>& child : children) {
      if (Hidden(*child)) continue;
      if (child->IsFolder()) Folder(child);
      else if (fw::Equals(fw::Right(child->Name(), 3), "xml")) mFiles.push_back(child);
    }
  }

private:
  std::vector<fw::Ref<fw::FolderItem>>& mFiles;
  std::vector<SkippedFile>* mUnlisted;
  std::set<fw::FileIdentity> mSearched;
};

} // namespace

void FindXMLFiles(const fw::Ref<fw::FolderItem>& item, std::vector<fw::Ref<fw::FolderItem>>& files,
                  std::vector<SkippedFile>* unlisted) {
  if (!item) throw fw::NilObjectException("No file or folder to search.");
  if (!item->IsFolder()) {
    if (fw::Equals(MacOSFolderItemExtension::Extension(item), "xml")) files.push_back(item);
    return;
  }
  Search(files, unlisted).Folder(item);
}

} // namespace XMLFileSearch
