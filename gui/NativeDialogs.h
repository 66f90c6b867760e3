#pragma once
// The dialog responder of the running application: real GNUstep panels and
// alerts, run modally; a message within a parent window is its sheet. Once
// the program's end is asked, each answers as cancelled without showing.
// Installed by Application::Initialize.
#include "framework/Dialogs.h"

namespace fw {

class NativeDialogs : public DialogResponder {
public:
  Ref<FolderItem> OpenFile(const OpenFileDialog& dialog, const Window* parent) override;
  Ref<FolderItem> SelectFolder(const SelectFolderDialog& dialog, const Window* parent) override;
  Ref<FolderItem> SaveFile(const SaveFileDialog& dialog, const Window* parent) override;
  int ShowMessage(const MessageDialog& dialog, const Window* parent) override;
};

// The file-name extensions (without dot) a dialog filter of file-type names
// ("text/xml;image/png") allows: the type name's part after "/". Empty when
// the filter allows any file.
std::vector<std::string> FilterExtensions(const std::string& filter);

} // namespace fw
