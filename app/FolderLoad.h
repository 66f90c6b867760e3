#pragma once
// The folder actions' work, apart from the window: the XML files of a folder
// tree go into a model, and the user's log lines say what came in and what
// could not.
#include "darerezodu/Darerezodu.h"
#include "framework/FolderItem.h"

#include <functional>
#include <string>
#include <vector>

namespace FolderLoad {

// Which files of the tree: every XML file, or (Load Only Classes) those
// whose names begin with "class", with the search and the loading timed.
enum class Which { AllXMLFiles, ClassFilesTimed };

// The user's log lines of the files that brought nothing, each with its line end.
std::string SkippedLines(const std::vector<SkippedFile>& skipped);

// Loads the files of the folder's tree that `which` names into `model`, in
// the search's order, and hands the log text to `append` as it comes: first
// a line for each folder that could not be listed, then for each file its
// name when it loaded and a line for it or any of its entries that brought
// nothing. Runs on the calling thread (a worker).
void Run(Darerezodu& model, const fw::Ref<fw::FolderItem>& folder, Which which,
         const std::function<void(const std::string& text)>& append);

} // namespace FolderLoad
