#pragma once
// A dialog responder for tests: records each message box as "message /
// explanation" and answers with its first button; file dialogs are cancelled.
#include "framework/Dialogs.h"

#include <string>
#include <vector>

namespace fw {

class RecordedMessages : public DialogResponder {
public:
  std::vector<std::string> Shown;

  Ref<FolderItem> OpenFile(const OpenFileDialog&, const Window*) override { return nullptr; }
  Ref<FolderItem> SelectFolder(const SelectFolderDialog&, const Window*) override { return nullptr; }
  Ref<FolderItem> SaveFile(const SaveFileDialog&, const Window*) override { return nullptr; }
  int ShowMessage(const MessageDialog& dialog, const Window*) override {
    Shown.push_back(dialog.Message + " / " + dialog.Explanation);
    return 0;
  }
};

} // namespace fw
