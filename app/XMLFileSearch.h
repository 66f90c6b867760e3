#pragma once
// The search behind the folder actions: every XML file of a folder tree.
#include "framework/FolderItem.h"
#include "framework/Ref.h"

#include <vector>

namespace XMLFileSearch {

// A plain file is appended when its extension is "xml". A folder is walked
// in listing order, depth first, following symbolic links; children that do
// not exist, cannot be read or are hidden are passed over, and a child file
// counts when its name ends in "xml". A folder reached a second time (a link
// back up the tree) is not searched again. A folder that cannot be listed
// is appended to `unlisted` and passed over; without that list its error
// is raised.
void FindXMLFiles(const fw::Ref<fw::FolderItem>& item, std::vector<fw::Ref<fw::FolderItem>>& files,
                  std::vector<fw::Ref<fw::FolderItem>>* unlisted = nullptr);

} // namespace XMLFileSearch
