#pragma once
// Where the main window's file and folder panels open: each in the folder
// its command chose from last in this run while that folder is there, else
// in the home folder (so at a command's first use). Never in the folder a
// panel showed last, as GNUstep would: that is often the one just loaded,
// and a save there is read back by the next folder load. Nothing of it
// outlives the run: the preferences hold no folders.
#include "framework/FolderItem.h"
#include "framework/Ref.h"

#include <map>
#include <string>

class PanelFolders {
public:
  // The panels that share a folder: loading and adding a file, loading and
  // adding a folder, and the two saves (the darerezodu, the merged items).
  enum class Panel { CollectionFile, TemplateFile, XMLFolder, ClassFolder, Save };

  fw::Ref<fw::FolderItem> Where(Panel panel) const;
  void Remember(Panel panel, const fw::FolderItem& folder);

private:
  std::map<Panel, std::string> mPaths;
};
