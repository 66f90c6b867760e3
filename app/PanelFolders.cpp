/*
 * Keeps one native path per panel and tests it only on lookup, so a folder that has vanished stays
 * remembered and is offered again once it is back.
 */
#include "app/PanelFolders.h"

fw::Ref<fw::FolderItem> PanelFolders::Where(Panel panel) const {
  if (const auto remembered = mPaths.find(panel); remembered != mPaths.end()) {
    auto folder = fw::FolderItem::FromNativePath(remembered->second);
    if (folder->IsFolder()) return folder;
  }
  return fw::SpecialFolder::UserHome();
}

void PanelFolders::Remember(Panel panel, const fw::FolderItem& folder) { mPaths[panel] = folder.NativePath(); }

fw::Ref<fw::FolderItem> PanelFolders::SaveFolder() {
  auto documents = fw::SpecialFolder::Documents();
  return documents->IsFolder() ? documents : fw::SpecialFolder::UserHome();
}
