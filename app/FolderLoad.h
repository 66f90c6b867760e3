#pragma once
// The folder actions' work, apart from the window: the XML files of a folder
// tree go into a model, and the user's log lines say what came in and what
// could not.
#include "app/LoadReport.h"
#include "darerezodu/Darerezodu.h"
#include "framework/FolderItem.h"

#include <cstddef>
#include <functional>
#include <string>

namespace FolderLoad {

// Which files of the tree: every XML file, or (Load Only Classes) those
// whose names begin with "class", with the search and the loading timed.
enum class Which { AllXMLFiles, ClassFilesTimed };

// Loads the files of the folder's tree that `which` names into `model`, in
// the search's order, handing `append` the name of each file whose content
// is in the model by this load (also one a collection of the load brought
// before the search met it), on a line of its own, as it comes (none
// before content has arrived).
// Answers the report of the whole load, the folders that could not be
// listed among the files that brought nothing. Runs on the calling thread
// (a worker).
//
// Under a limit on the address space the load leaves `kept` bytes of it to
// the rest of the program (the window that draws and logs meanwhile): once
// less is left as a file comes in, the load ends as one that ran out of
// memory, undone whole, and the report names the file it was on.
LoadReport Run(Darerezodu& model, const fw::Ref<fw::FolderItem>& folder, Which which, size_t kept,
               const std::function<void(const std::string& text)>& append);

} // namespace FolderLoad
