#pragma once
// The search behind the folder actions: every XML file of a folder tree.
#include "darerezodu/SkippedFiles.h"
#include "framework/FolderItem.h"
#include "framework/Ref.h"

#include <vector>

namespace XMLFileSearch {

// A plain file is appended when its extension is "xml". A folder is walked
// in listing order, depth first, following symbolic links; hidden children
// are passed over, and any other child that is not a folder counts when its
// name ends in "xml", also when it cannot be read or its link leads nowhere:
// loading it says why. A folder reached a second time (a link back up the
// tree) is not searched again. Each folder is opened relative to the one
// above it, so the search goes as deep as the tree does, however long the
// paths grow. A folder that cannot be opened or listed (unreadable ones
// included, and those past the number of files a process may hold open) is
// appended to `unlisted` with the reason and passed over; without that list
// its error is raised.
void FindXMLFiles(const fw::Ref<fw::FolderItem>& item, std::vector<fw::Ref<fw::FolderItem>>& files,
                  std::vector<SkippedFile>* unlisted = nullptr);

} // namespace XMLFileSearch
