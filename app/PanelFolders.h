#pragma once
// Where the main window's panels open. An open or folder panel opens in the
// folder its command chose from last in this run while that folder is
// there, else in the home folder (so at a command's first use); never in
// the folder a panel showed last, as GNUstep would: that is often the one
// just loaded, and a save there is read back by the next folder load. The
// save panels open in the user's documents folder every time, in the home
// folder while there is none. Nothing of it outlives the run: the
// preferences hold no folders.
#include "framework/FolderItem.h"
#include "framework/Ref.h"

#include <map>
#include <string>

class PanelFolders {
public:
  // The panels that share a folder: loading and adding a file, the
  // template file, loading and adding a folder, the folder of class files.
  enum class Panel { CollectionFile, TemplateFile, XMLFolder, ClassFolder };

  fw::Ref<fw::FolderItem> Where(Panel panel) const;
  void Remember(Panel panel, const fw::FolderItem& folder);

  // Where both save panels (the darerezodu, the merged items) open.
  static fw::Ref<fw::FolderItem> SaveFolder();

private:
  std::map<Panel, std::string> mPaths;
};
