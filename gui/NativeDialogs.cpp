#include "gui/NativeDialogs.h"

#include "framework/ProgramEnd.h"
#include "framework/Text.h"
#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/DelegateClass.h"
#include "bridge/NSObject.h"
#include "gui/Application.h"
#include "gui/Native.h"
#include "gui/Window.h"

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

// The text field inside `view` that shows `text`; nil when none does.
id FieldShowing(id view, const std::string& text) {
  if (Cocoa::Send<bool>(view, "isKindOfClass:", Cocoa::CachedClass<"NSTextField">()) &&
      Cocoa::Send<std::string>(view, "stringValue") == text)
    return view;
  id views = Cocoa::Send<id>(view, "subviews");
  for (long index = 0; index < Cocoa::Send<long>(views, "count"); ++index)
    if (id found = FieldShowing(Cocoa::Send<id>(views, "objectAtIndex:", index), text)) return found;
  return nullptr;
}

// GNUstep shows the title as a heading as wide as its text: the panel is
// widened to it rather than cut it off.
void FitHeading(id panel, const std::string& title) {
  id content = Cocoa::Send<id>(panel, "contentView");
  id heading = FieldShowing(content, title);
  if (!heading) return;
  const NSRect place =
      Cocoa::Send<NSRect>(heading, "convertRect:toView:", Cocoa::Send<NSRect>(heading, "bounds"), content);
  const NSSize size = Cocoa::Send<NSRect>(content, "frame").size;
  const double width = place.origin.x * 2 + place.size.width;
  if (width > size.width) Cocoa::Send<void>(panel, "setContentSize:", NSSize{width, size.height});
}

// Title and prompt, which every panel shares. GNUstep's "prompt" is the
// name field's label: the prompt text is the message.
void Prepare(id panel, const std::string& title, const std::string& prompt) {
  if (!title.empty()) {
    Cocoa::Send<void>(panel, "setTitle:", title);
    FitHeading(panel, title);
  }
  Cocoa::Send<void>(panel, "setMessage:", prompt);
}

// GNUstep's file panels note the folder they showed last in the
// application's preferences, which hold only the application's own keys.
void ForgetPanelNote() {
  Cocoa::Send<void>(Cocoa::Send<id>(Cocoa::CachedClass<"NSUserDefaults">(), "standardUserDefaults"),
                    "removeObjectForKey:", std::string("NSDefaultOpenDirectory"));
}

// The choice of a panel that has ended.
Ref<FolderItem> Answer(id panel, long response) {
  ForgetPanelNote();
  if (response != kModalOK) return nullptr;
  auto path = Cocoa::Send<std::string>(Cocoa::Send<id>(panel, "URL"), "path");
  if (path.empty()) return nullptr;
  return FolderItem::FromNativePath(path);
}

// Hears the end of an alert shown as a window's sheet: GNUstep's sheets
// block until they end, and only the did-end method learns the button.
class SheetEnd {
public:
  long Answer = -1;
  void HandleEnded(id, int64_t code, void*) { Answer = long(code); }
  id Delegate() const { return mDelegate.Get(); }

private:
  static Class DelegateClassID() {
    static Cocoa::ClassOnce cls;
    return cls.Get([] {
      return Cocoa::MakeDelegateClass(
          "LWSheetEnd", "NSObject",
          {Cocoa::EntryPoint<&SheetEnd::HandleEnded>::Method("alertDidEnd:returnCode:contextInfo:")});
    });
  }
  Cocoa::DelegateObject<SheetEnd> mDelegate{DelegateClassID(), this};
};

// Within an open parent the alert is its sheet, else application-modal.
long RunAlert(id alert, const Window* parent) {
  if (!parent || !parent->Handle() || parent->Closed()) return Cocoa::Send<long>(alert, "runModal");
  SheetEnd end;
  Cocoa::Send<void>(alert, "beginSheetModalForWindow:modalDelegate:didEndSelector:contextInfo:", parent->Handle(),
                    end.Delegate(), sel_registerName("alertDidEnd:returnCode:contextInfo:"), nullptr);
  return end.Answer;
}

// Runs the panel in the folder (where none is given, the one it shows),
// with the name in its name field. The panel reads the folder as it opens,
// once: every change of its folder or its file types before would read the
// folder it showed then.
Ref<FolderItem> RunPanel(id panel, const Ref<FolderItem>& folder, const std::string& name = "") {
  const std::string path = folder ? folder->NativePath() : Cocoa::Send<std::string>(panel, "directory");
  return Answer(panel, Cocoa::Send<long>(panel, "runModalForDirectory:file:", path, name));
}

// A panel of its own for every showing: GNUstep's shared panels came back
// from their second showing with the window manager's title bar counted
// into their height, a black strip under the title.
id NewPanel(const char* className) {
  return Cocoa::Send<id>(Cocoa::NSObject::Initialize(Cocoa::NSObject::Allocate(className)), "autorelease");
}

// GNUstep's open panel has no title of its own: a window manager would
// show "Unnamed Window" where the caller gives none.
constexpr const char* kFilePanelTitle = "Choose a File";
constexpr const char* kFolderPanelTitle = "Choose a Folder";

std::string TitleOr(const std::string& title, const char* fallback) {
  return title.empty() ? std::string(fallback) : title;
}

id OpenPanel(bool folders) {
  id panel = NewPanel("NSOpenPanel");
  Cocoa::Send<void>(panel, "setCanChooseFiles:", !folders);
  Cocoa::Send<void>(panel, "setCanChooseDirectories:", folders);
  Cocoa::Send<void>(panel, "setAllowsMultipleSelection:", false);
  return panel;
}

// Once the program's end is asked (a termination signal, a quit of the
// running event loop), a dialog asked for answers as cancelled, unshown:
// the end would cancel it at once, after a file panel had perhaps read a
// folder of thousands of files for seconds.
bool EndAsked() {
  const Application* app = Application::Current();
  return ProgramEnd::Requested() || (app && app->Running() && app->Quitting());
}

} // namespace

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
  if (EndAsked()) return nullptr;
  Cocoa::AutoreleasePool pool;
  id panel = OpenPanel(false);
  Prepare(panel, TitleOr(dialog.Title, kFilePanelTitle), dialog.PromptText);
  auto extensions = FilterExtensions(dialog.Filter);
  if (!extensions.empty()) Cocoa::Send<void>(panel, "setAllowedFileTypes:", NativeArray(extensions));
  // The file chosen as it is named: GNUstep adds the first type to a name
  // whose extension is written in another case ("Spells.XML.xml").
  Cocoa::Send<void>(panel, "setAllowsOtherFileTypes:", true);
  return RunPanel(panel, dialog.InitialFolder);
}

Ref<FolderItem> NativeDialogs::SelectFolder(const SelectFolderDialog& dialog, const Window*) {
  if (EndAsked()) return nullptr;
  Cocoa::AutoreleasePool pool;
  id panel = OpenPanel(true);
  Prepare(panel, TitleOr(dialog.Title, kFolderPanelTitle), dialog.PromptText);
  return RunPanel(panel, dialog.InitialFolder);
}

Ref<FolderItem> NativeDialogs::SaveFile(const SaveFileDialog& dialog, const Window*) {
  if (EndAsked()) return nullptr;
  Cocoa::AutoreleasePool pool;
  id panel = NewPanel("NSSavePanel");
  Prepare(panel, dialog.Title, dialog.PromptText);
  Cocoa::Send<void>(panel, "setNameFieldLabel:", std::string("Name:"));
  if (dialog.Filter && !dialog.Filter->Extensions().empty()) {
    std::vector<std::string> extensions;
    for (const auto& extension : dialog.Filter->Extensions())
      extensions.push_back(extension.starts_with(".") ? extension.substr(1) : extension);
    Cocoa::Send<void>(panel, "setAllowedFileTypes:", NativeArray(extensions));
  }
  return RunPanel(panel, dialog.InitialFolder, dialog.SuggestedFileName);
}

int NativeDialogs::ShowMessage(const MessageDialog& dialog, const Window* parent) {
  if (EndAsked()) return -1;
  Cocoa::AutoreleasePool pool;
  id alert = Cocoa::NSObject::Initialize(Cocoa::NSObject::Allocate("NSAlert"));
  Cocoa::Send<void>(alert, "setMessageText:", dialog.Message);
  Cocoa::Send<void>(alert, "setInformativeText:", dialog.Explanation);
  for (const auto& button : dialog.Buttons) Cocoa::Send<id>(alert, "addButtonWithTitle:", button);
  if (dialog.Icon == MessageDialog::CautionIcon)
    Cocoa::Send<void>(alert, "setIcon:", Cocoa::Send<id>(Cocoa::CachedClass<"NSImage">(), "imageNamed:", "NSCaution"));
  if (!dialog.Title.empty()) Cocoa::Send<void>(Cocoa::Send<id>(alert, "window"), "setTitle:", dialog.Title);
  long answer = -1;
  try {
    answer = RunAlert(alert, parent);
  } catch (...) {
    Cocoa::ReleaseQuietly(alert);
    throw;
  }
  Cocoa::ReleaseQuietly(alert);
  long index = answer - kFirstAlertButton;
  return index >= 0 && index < long(dialog.Buttons.size()) ? int(index) : -1;
}

} // namespace fw
