#pragma once
// The modal dialogs the application shows. Each is a small value object; its
// ShowModal hands it to the one process-wide DialogResponder, which the GUI
// replaces with real panels and tests replace with scripted answers. Until
// then the default responder logs the dialog to stderr and answers cancel,
// so nothing ever blocks.
#include "framework/FileType.h"
#include "framework/FolderItem.h"
#include "framework/Ref.h"

#include <string>
#include <vector>

namespace fw {

class Window; // the GUI's window; dialogs may be shown as its sheets

struct OpenFileDialog {
  std::string Title;
  std::string PromptText;
  Ref<FolderItem> InitialFolder;
  // File-type names separated by ";" ("text/xml"); empty accepts any file.
  std::string Filter;

  // The chosen file, Nil on cancel.
  Ref<FolderItem> ShowModal() const;
  Ref<FolderItem> ShowModalWithin(const Window* parent) const;
};

struct SelectFolderDialog {
  std::string Title;
  std::string PromptText;
  Ref<FolderItem> InitialFolder;

  Ref<FolderItem> ShowModal() const;
  Ref<FolderItem> ShowModalWithin(const Window* parent) const;
};

struct SaveFileDialog {
  std::string Title;
  std::string PromptText;
  Ref<FolderItem> InitialFolder;
  std::string SuggestedFileName;
  Ref<FileType> Filter;

  Ref<FolderItem> ShowModal() const;
  Ref<FolderItem> ShowModalWithin(const Window* parent) const;
};

struct MessageDialog {
  static constexpr int NoteIcon = 0, CautionIcon = 1;
  int Icon = NoteIcon;
  std::string Title;
  std::string Message;
  std::string Explanation;
  std::vector<std::string> Buttons{"OK"};

  // The index of the button pressed, -1 when dismissed without one.
  int ShowModal() const;
  int ShowModalWithin(const Window* parent) const;
};

class DialogResponder {
public:
  virtual ~DialogResponder() = default;
  virtual Ref<FolderItem> OpenFile(const OpenFileDialog& dialog, const Window* parent) = 0;
  virtual Ref<FolderItem> SelectFolder(const SelectFolderDialog& dialog, const Window* parent) = 0;
  virtual Ref<FolderItem> SaveFile(const SaveFileDialog& dialog, const Window* parent) = 0;
  virtual int ShowMessage(const MessageDialog& dialog, const Window* parent) = 0;
};

// Installs a responder for the whole process; Nil restores the default.
void SetDialogResponder(Ref<DialogResponder> responder);
DialogResponder& CurrentDialogResponder();

// Installs a responder for its own lifetime, then restores the previous one.
class ScopedDialogResponder {
public:
  explicit ScopedDialogResponder(Ref<DialogResponder> responder);
  ~ScopedDialogResponder();
  ScopedDialogResponder(const ScopedDialogResponder&) = delete;
  ScopedDialogResponder& operator=(const ScopedDialogResponder&) = delete;

private:
  Ref<DialogResponder> mPrevious;
};

} // namespace fw
