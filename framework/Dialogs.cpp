/*
 * Sends each dialog to whichever responder is installed for the process and returns its answer.
 * The ShowModal forms call their ShowModalWithin with a null parent, so a responder must accept a
 * null window. With nothing installed, a built-in responder reports the dialog on stderr and
 * answers as a cancel.
 */
#include "framework/Dialogs.h"

#include <iostream>

namespace fw {

namespace {

// Until the GUI installs its panels: say what would have been asked, and
// answer as the user cancelling would.
class CancellingResponder : public DialogResponder {
public:
  Ref<FolderItem> OpenFile(const OpenFileDialog& dialog, const Window*) override {
    Report("open-file", dialog.Title);
    return nullptr;
  }
  Ref<FolderItem> SelectFolder(const SelectFolderDialog& dialog, const Window*) override {
    Report("select-folder", dialog.Title);
    return nullptr;
  }
  Ref<FolderItem> SaveFile(const SaveFileDialog& dialog, const Window*) override {
    Report("save-file", dialog.Title);
    return nullptr;
  }
  int ShowMessage(const MessageDialog& dialog, const Window*) override {
    Report("message", dialog.Message);
    return -1;
  }

private:
  static void Report(const char* kind, const std::string& text) {
    std::cerr << "Lorewright: no dialogs without a GUI; cancelled the " << kind << " dialog \""
              << text << "\"\n";
  }
};

// Holds Nil until a responder is installed; the fallback is never stored here, so Nil keeps
// meaning the default.
Ref<DialogResponder>& Installed() {
  static Ref<DialogResponder> responder;
  return responder;
}

} // namespace

void SetDialogResponder(Ref<DialogResponder> responder) { Installed() = std::move(responder); }

DialogResponder& CurrentDialogResponder() {
  static CancellingResponder fallback;
  return Installed() ? *Installed() : fallback;
}

// The previous responder is saved in the initialiser, before the body replaces it.
ScopedDialogResponder::ScopedDialogResponder(Ref<DialogResponder> responder)
    : mPrevious(Installed()) {
  SetDialogResponder(std::move(responder));
}

// Puts back what was installed at construction, whatever is installed now, so nested scopes must
// end in reverse order of their creation.
ScopedDialogResponder::~ScopedDialogResponder() { SetDialogResponder(std::move(mPrevious)); }

Ref<FolderItem> OpenFileDialog::ShowModal() const { return ShowModalWithin(nullptr); }
Ref<FolderItem> OpenFileDialog::ShowModalWithin(const Window* parent) const {
  return CurrentDialogResponder().OpenFile(*this, parent);
}

Ref<FolderItem> SelectFolderDialog::ShowModal() const { return ShowModalWithin(nullptr); }
Ref<FolderItem> SelectFolderDialog::ShowModalWithin(const Window* parent) const {
  return CurrentDialogResponder().SelectFolder(*this, parent);
}

Ref<FolderItem> SaveFileDialog::ShowModal() const { return ShowModalWithin(nullptr); }
Ref<FolderItem> SaveFileDialog::ShowModalWithin(const Window* parent) const {
  return CurrentDialogResponder().SaveFile(*this, parent);
}

int MessageDialog::ShowModal() const { return ShowModalWithin(nullptr); }
int MessageDialog::ShowModalWithin(const Window* parent) const {
  return CurrentDialogResponder().ShowMessage(*this, parent);
}

} // namespace fw
