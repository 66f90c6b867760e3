/*
 * Shows the open, folder, save and message dialogs as native modal panels and turns their answers
 * into framework values. The three file dialogs take one path: make the panel, Prepare it, limit
 * the file types where the dialog names some, then RunPanel. Each entry point opens an autorelease
 * pool, which the helpers count on for their temporary objects. Backing out gives a null
 * FolderItem, or -1 from a message.
 */
#include "framework/gui/NativeDialogs.h"

#include "framework/Text.h"
#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/NSObject.h"
#include "framework/gui/Native.h"

namespace fw {

using namespace gui;
using Cocoa::NSPoint;
using Cocoa::NSRect;
using Cocoa::NSSize;

namespace {

constexpr long kModalOK = 1;           // NSModalResponseOK of the panels
constexpr long kFirstAlertButton = 1000; // NSAlertFirstButtonReturn

id NativeArray(const std::vector<std::string>& texts) {
  id array = Cocoa::Send<id>(Cocoa::CachedClass<"NSMutableArray">(), "array");
  for (const auto& text : texts) Cocoa::Send<void>(array, "addObject:", text);
  return array;
}

// Title, prompt and first folder, which every panel shares.
void Prepare(id panel, const std::string& title, const std::string& prompt, const Ref<FolderItem>& folder) {
  // Empty texts and a null folder are skipped, so the panel keeps its own title, button text and
  // starting folder.
  if (!title.empty()) Cocoa::Send<void>(panel, "setTitle:", title);
  if (!prompt.empty()) Cocoa::Send<void>(panel, "setPrompt:", prompt);
  if (folder) {
    id url = Cocoa::Send<id>(Cocoa::CachedClass<"NSURL">(), "fileURLWithPath:isDirectory:",
                                         folder->NativePath(), true);
    Cocoa::Send<void>(panel, "setDirectoryURL:", url);
  }
}

Ref<FolderItem> RunPanel(id panel) {
  if (Cocoa::Send<long>(panel, "runModal") != kModalOK) return nullptr;
  // The path is copied into a std::string, so it no longer depends on the panel once the caller's
  // pool drains.
  auto path = Cocoa::Send<std::string>(Cocoa::Send<id>(panel, "URL"), "path");
  if (path.empty()) return nullptr;
  return FolderItem::FromNativePath(path);
}

id OpenPanel(bool folders) {
  id panel = Cocoa::Send<id>(Cocoa::CachedClass<"NSOpenPanel">(), "openPanel");
  Cocoa::Send<void>(panel, "setCanChooseFiles:", !folders);
  Cocoa::Send<void>(panel, "setCanChooseDirectories:", folders);
  // RunPanel reads a single URL, so further choices would be lost.
  Cocoa::Send<void>(panel, "setAllowsMultipleSelection:", false);
  return panel;
}

} // namespace

// Takes what follows the slash of each type as the extension: "text/xml; image/png" splits at the
// semicolon, loses the space and gives xml and png. A piece with no slash, or with nothing after
// it, adds nothing.
std::vector<std::string> FilterExtensions(const std::string& filter) {
  std::vector<std::string> extensions;
  for (const auto& name : Split(filter, ";")) {
    std::string type = Trim(name);
    auto slash = type.find('/');
    if (slash != std::string::npos && slash + 1 < type.size()) extensions.push_back(type.substr(slash + 1));
  }
  return extensions;
}

Ref<FolderItem> NativeDialogs::OpenFile(const OpenFileDialog& dialog, const Window*) {
  Cocoa::AutoreleasePool pool;
  id panel = OpenPanel(false);
  Prepare(panel, dialog.Title, dialog.PromptText, dialog.InitialFolder);
  auto extensions = FilterExtensions(dialog.Filter);
  if (!extensions.empty()) Cocoa::Send<void>(panel, "setAllowedFileTypes:", NativeArray(extensions));
  return RunPanel(panel);
}

Ref<FolderItem> NativeDialogs::SelectFolder(const SelectFolderDialog& dialog, const Window*) {
  Cocoa::AutoreleasePool pool;
  id panel = OpenPanel(true);
  Prepare(panel, dialog.Title, dialog.PromptText, dialog.InitialFolder);
  return RunPanel(panel);
}

Ref<FolderItem> NativeDialogs::SaveFile(const SaveFileDialog& dialog, const Window*) {
  Cocoa::AutoreleasePool pool;
  id panel = Cocoa::Send<id>(Cocoa::CachedClass<"NSSavePanel">(), "savePanel");
  Prepare(panel, dialog.Title, dialog.PromptText, dialog.InitialFolder);
  if (!dialog.SuggestedFileName.empty())
    Cocoa::Send<void>(panel, "setNameFieldStringValue:", dialog.SuggestedFileName);
  if (dialog.Filter && !dialog.Filter->Extensions().empty()) {
    std::vector<std::string> extensions;
    // The panel takes extensions without the dot, so ".xml" goes in as "xml".
    for (const auto& extension : dialog.Filter->Extensions())
      extensions.push_back(extension.starts_with(".") ? extension.substr(1) : extension);
    Cocoa::Send<void>(panel, "setAllowedFileTypes:", NativeArray(extensions));
  }
  return RunPanel(panel);
}

int NativeDialogs::ShowMessage(const MessageDialog& dialog, const Window*) {
  Cocoa::AutoreleasePool pool;
  // The alert is owned here, not autoreleased, so both ways out of runModal must release it.
  id alert = Cocoa::NSObject::Initialize(Cocoa::NSObject::Allocate("NSAlert"));
  Cocoa::Send<void>(alert, "setMessageText:", dialog.Message);
  Cocoa::Send<void>(alert, "setInformativeText:", dialog.Explanation);
  for (const auto& button : dialog.Buttons) Cocoa::Send<id>(alert, "addButtonWithTitle:", button);
  if (!dialog.Title.empty()) Cocoa::Send<void>(Cocoa::Send<id>(alert, "window"), "setTitle:", dialog.Title);
  long answer = -1;
  try {
    answer = Cocoa::Send<long>(alert, "runModal");
  } catch (...) {
    Cocoa::ReleaseQuietly(alert);
    throw;
  }
  Cocoa::ReleaseQuietly(alert);
  // Buttons answer 1000, 1001, 1002 in the order they were added, so 1001 becomes index 1. An
  // answer below 1000 or past the last button becomes -1, as does any answer when the dialog lists
  // no buttons.
  long index = answer - kFirstAlertButton;
  return index >= 0 && index < long(dialog.Buttons.size()) ? int(index) : -1;
}

} // namespace fw
