#include "app/wndMain.h"

#include "app/TemplateMerge.h"
#include "app/XMLFileSearch.h"
#include "darerezodu/FileTypeMisc.h"
#include "darerezodu/StringExtension.h"
#include "darerezodu/TimeFunction.h"
#include "darerezodu/ZoXMLExtensions.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "framework/Xml.h"
#include "gui/Application.h"
#include "gui/BackgroundWork.h"
#include "settings/AppSettings.h"
#include "settings/KyrSmartPreferences.h"
#include "shell/MainMenubar.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <utility>

namespace {

enum class Kind { PushButton, ProgressWheel, CheckBox, TextArea };

struct ControlLayout {
  Kind kind;
  const char* name;
  const char* caption;
  fw::Bounds bounds;
  fw::Anchors anchors; // left, top, right, bottom
  int tabIndex;
  bool shown;
};

// In creation order.
const ControlLayout kControls[] = {
    {Kind::PushButton, "btnLoadCollection", "Load Collection or XML File", {20, 20, 248, 20}, {true, true, false, false}, 1, true},
    {Kind::ProgressWheel, "ProgressWheel1", "", {502, 360, 16, 16}, {false, true, true, false}, 2, false},
    {Kind::PushButton, "btnSaveDarerezodu", "Save Darerezodu", {530, 360, 150, 20}, {false, false, true, true}, 3, true},
    {Kind::CheckBox, "CheckBox1", "Text Formatting", {20, 356, 150, 20}, {true, false, false, true}, 4, false},
    {Kind::PushButton, "btnLoadCollectionAddition", "Add Collection or XML File to Loaded", {20, 52, 248, 20}, {true, true, false, false}, 5, true},
    {Kind::PushButton, "btnMergeItems", "Merge with Templates", {20, 84, 248, 20}, {true, true, false, false}, 6, true},
    {Kind::TextArea, "TextArea1", "", {280, 21, 400, 327}, {true, true, true, true}, 7, true},
    {Kind::PushButton, "btnLoadFolder", "Load Folder of XML Files", {20, 132, 248, 20}, {true, true, false, false}, 8, true},
    {Kind::PushButton, "btnLoadFolderAddition", "Add Folder of XML Files", {20, 164, 248, 20}, {true, true, false, false}, 9, true},
    {Kind::PushButton, "btnListSUbclasses", "List Subclasses", {20, 212, 248, 20}, {true, true, false, false}, 10, true},
    {Kind::PushButton, "btnListSUbclasses1", "Load Only Classes", {20, 244, 248, 20}, {true, true, false, false}, 11, true},
    {Kind::CheckBox, "chkRemove2024Tags", "Remove [2024] Tags", {303, 360, 187, 20}, {false, false, true, true}, 12, true},
};

// Five paragraphs separated by two carriage returns.
const char* const kInitialText =
    "Load a collection or xml file start a new darerezodu.\r\r"
    "Add additional collection or XML files to an already loaded darerezodu.\r\r"
    "Once you've added all the xml files you want to the darerezodu, save your darerezodu as a file and "
    "import it into FightClub.\r\r"
    "Use a template-item file to merge existing an items-base with the template versions to generate magic "
    "items.\r\r"
    "The option to 'Remove [2024] Tags' should be checked before loading the collection or XML files since it "
    "will merge and compile the files when loading them.";

fw::Ref<fw::Control> MakeControl(const ControlLayout& layout) {
  switch (layout.kind) {
  case Kind::PushButton: return fw::New<fw::PushButton>(layout.name, layout.caption);
  case Kind::CheckBox: return fw::New<fw::CheckBox>(layout.name, layout.caption);
  case Kind::ProgressWheel: return fw::New<fw::ProgressWheel>(layout.name);
  case Kind::TextArea: return fw::New<fw::TextArea>(layout.name);
  }
  throw fw::InvalidArgumentException("Unknown control kind");
}

fw::Ref<fw::FolderItem> ChooseXMLFile() {
  fw::OpenFileDialog dialog;
  dialog.Filter = FileTypeMisc::XML()->Name();
  return dialog.ShowModal();
}

fw::Ref<fw::FolderItem> ChooseFolder() { return fw::SelectFolderDialog().ShowModal(); }

// The log line of a file: its name, or that it could not be loaded.
std::string FileLine(const fw::FolderItem& file, bool loaded) {
  const std::string eol(fw::EndOfLine);
  if (!loaded) return "# Could not load " + file.Name() + " (missing, unreadable or not XML)" + eol;
  return file.Name() + eol;
}

std::string NotLoadedLines(const std::vector<fw::Ref<fw::FolderItem>>& files) {
  std::string lines;
  for (const auto& file : files) lines += FileLine(*file, false);
  return lines;
}

// Log text that the work writes, handed over to the main thread as it comes.
class PendingText {
public:
  void Append(const std::string& text) {
    std::lock_guard lock(mMutex);
    mText += text;
  }
  // Appends what has come so far to the text area.
  void MoveTo(fw::TextArea& area) {
    std::string text;
    {
      std::lock_guard lock(mMutex);
      text = std::exchange(mText, {});
    }
    if (!text.empty()) area.AppendText(text);
  }

private:
  std::mutex mMutex;
  std::string mText;
};

// Loads the files into the model in order, one log line each (and one for
// every collection entry that could not be loaded).
void LoadFiles(Darerezodu& model, const std::vector<fw::Ref<fw::FolderItem>>& files, PendingText& log) {
  for (const auto& file : files) {
    const bool loaded = model.LoadCollection(file);
    log.Append(FileLine(*file, loaded) + NotLoadedLines(model.TakeSkippedEntries()));
  }
}

// While work runs: the wheel shows and the buttons that start work are off.
class Busy {
public:
  explicit Busy(wndMain& window) : mWindow(window) { Show(true); }
  ~Busy() {
    try {
      Show(false);
    } catch (...) {
    }
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

private:
  void Show(bool busy) {
    mWindow.ProgressWheel1()->SetVisible(busy);
    for (const auto& control : mWindow.Controls())
      if (std::dynamic_pointer_cast<fw::PushButton>(control)) control->SetEnabled(!busy);
  }
  wndMain& mWindow;
};

} // namespace

void wndMain::Layout(fw::WindowSettings& settings) {
  settings.Menus = MainMenubar::Shared();
  settings.Title = "Lorewright";
  settings.Width = 700;
  settings.Height = 400;
  settings.MinWidth = settings.MinHeight = 64;
  settings.MaxWidth = settings.MaxHeight = 32000;
  settings.Resizeable = true;
  settings.CloseButton = settings.MinimizeButton = settings.MaximizeButton = true;
  settings.Visible = true;
}

void wndMain::CreateControls() {
  const std::map<std::string, std::function<void()>> handlers{
      {"btnLoadCollection", [this] { btnLoadCollection_Action(); }},
      {"btnLoadCollectionAddition", [this] { btnLoadCollectionAddition_Action(); }},
      {"btnSaveDarerezodu", [this] { btnSaveDarerezodu_Action(); }},
      {"btnMergeItems", [this] { btnMergeItems_Action(); }},
      {"btnLoadFolder", [this] { btnLoadFolder_Action(); }},
      {"btnLoadFolderAddition", [this] { btnLoadFolderAddition_Action(); }},
      {"btnListSUbclasses", [this] { btnListSUbclasses_Action(); }},
      {"btnListSUbclasses1", [this] { btnListSUbclasses1_Action(); }},
      {"CheckBox1", [this] { CheckBox1_Action(); }},
      {"chkRemove2024Tags", [this] { chkRemove2024Tags_Action(); }},
  };
  for (const auto& layout : kControls) {
    auto control = MakeControl(layout);
    Add(control);
    control->SetBounds(layout.bounds);
    control->SetAnchors(layout.anchors);
    control->TabIndex = layout.tabIndex;
    control->SetVisible(layout.shown);
    if (auto found = handlers.find(layout.name); found != handlers.end())
      std::dynamic_pointer_cast<fw::ActionControl>(control)->Action = found->second;
  }
  btnLoadCollection()->SetDefault(true);
  TextArea1()->SetText(kInitialText);
}

void wndMain::OnSettings() { PrefFrameName = "wndMain"; }

void wndMain::OnOpen() {
  if (AppSettings::Prefs()->Value("KUCheckForUpdatesAtStartUp", false).BooleanValue())
    AppSettings::CheckForUpdates(true);
}

void wndMain::OnClose() {
  if (auto* app = fw::Application::Current()) app->Quit(0);
}

void wndMain::RunWork(const std::function<void()>& work, const std::function<void()>& turned) {
  Busy busy(*this);
  fw::BackgroundWork background;
  background.Turned = turned;
  // The wheel gives way to a dialog the work shows (the save dialog).
  background.DialogShown = [this](bool shown) { ProgressWheel1()->SetVisible(!shown); };
  background.Run(work);
}

std::string wndMain::LoadChosenFile(Darerezodu& model, const fw::Ref<fw::FolderItem>& file,
                                    const std::string& header) {
  bool loaded = false;
  RunWork([&] { loaded = model.LoadCollection(file); });
  const std::string eol(fw::EndOfLine);
  return (loaded ? header + eol : std::string()) + FileLine(*file, loaded) +
         NotLoadedLines(model.TakeSkippedEntries()) + eol;
}

void wndMain::AppendOnNewLine(const std::string& text) {
  const std::string current = TextArea1()->Text();
  const bool onNewLine = current.empty() || current.back() == '\n';
  TextArea1()->AppendText((onNewLine ? "" : std::string(fw::EndOfLine)) + text);
}

void wndMain::btnLoadCollection_Action() {
  const auto file = ChooseXMLFile();
  // A cancelled load leaves the model and the log text as they were.
  if (!file) return;
  auto model = fw::New<Darerezodu>();
  model->Remove2024Tags = chkRemove2024Tags()->Value();
  TextArea1()->SetText(LoadChosenFile(*model, file, "# Created blank darerezodu and added: "));
  CompiledDarerezodu = model;
}

void wndMain::btnLoadCollectionAddition_Action() {
  auto model = CompiledDarerezodu ? CompiledDarerezodu : fw::New<Darerezodu>();
  model->Remove2024Tags = chkRemove2024Tags()->Value();
  if (const auto file = ChooseXMLFile()) {
    AppendOnNewLine(
        LoadChosenFile(*model, file, "# Added to the darerezodu: (Creating new darerezodu if none existed)"));
  }
  CompiledDarerezodu = model;
}

void wndMain::btnSaveDarerezodu_Action() {
  if (!CompiledDarerezodu) {
    fw::MessageDialog message;
    message.Message = "Couldn't save darerezodu.";
    message.ShowModal();
    return;
  }
  const auto model = CompiledDarerezodu;
  model->Formatting = CheckBox1()->Value();
  // Its save dialog comes back to the main thread.
  RunWork([&] { model->Save(); });
}

void wndMain::btnMergeItems_Action() {
  TextArea1()->SetText("");
  const auto source = CompiledDarerezodu ? CompiledDarerezodu : fw::New<Darerezodu>();
  const auto templates = ChooseXMLFile();
  if (!templates) return;
  TemplateMerge merge;
  RunWork([&] { merge.MergeTemplates(fw::XmlDocument::FromFile(*templates), source->Items); });
  fw::SaveFileDialog dialog;
  dialog.InitialFolder = fw::SpecialFolder::Documents();
  dialog.SuggestedFileName = "Merged Items Darerezodu.xml";
  dialog.Title = "Choose where you want to save the darerezodu file.";
  dialog.Filter = FileTypeMisc::XML();
  if (const auto target = dialog.ShowModal()) RunWork([&] { merge.Save(*target); });
  TextArea1()->SetText(merge.Report());
}

void wndMain::btnLoadFolder_Action() {
  TextArea1()->SetText("# Created blank darerezodu and added:" + std::string(fw::EndOfLine));
  LoadChosenFolderInto(fw::New<Darerezodu>());
}

void wndMain::btnLoadFolderAddition_Action() {
  AppendOnNewLine("# Added to the darerezodu: (Creating new darerezodu if none existed):" +
                  std::string(fw::EndOfLine));
  LoadChosenFolderInto(CompiledDarerezodu ? CompiledDarerezodu : fw::New<Darerezodu>());
}

void wndMain::LoadChosenFolderInto(const fw::Ref<Darerezodu>& model) {
  model->Remove2024Tags = chkRemove2024Tags()->Value();
  if (const auto folder = ChooseFolder()) {
    PendingText log;
    RunWork(
        [&] {
          std::vector<fw::Ref<fw::FolderItem>> files, unlisted;
          FindXMLFiles(folder, files, &unlisted);
          log.Append(NotLoadedLines(unlisted));
          LoadFiles(*model, files, log);
        },
        [&] { log.MoveTo(*TextArea1()); });
  }
  CompiledDarerezodu = model;
}

void wndMain::btnListSUbclasses_Action() {
  TextArea1()->SetText("");
  if (!CompiledDarerezodu) throw fw::NilObjectException("No darerezodu is loaded.");
  const auto model = CompiledDarerezodu;
  const std::string eol(fw::EndOfLine);
  std::string listing;
  RunWork([&] {
    for (const fw::XmlNode& classNode : model->Classes) {
      const std::string name = ZoXMLExtensions::ValueOfNodeWithName(classNode, "name");
      const std::vector<std::string> subclasses = model->GetSubclassNames(classNode);
      if (subclasses.empty()) listing += eol + name + " :: (No subclasses found)";
      for (const std::string& subclass : subclasses) listing += eol + name + " :: " + subclass;
    }
  });
  TextArea1()->SetText(listing);
}

// Names keep their " [2024]" tags here, whatever the check box says.
void wndMain::btnListSUbclasses1_Action() {
  TextArea1()->SetText("# Created blank darerezodu and added:" + std::string(fw::EndOfLine));
  auto model = fw::New<Darerezodu>();
  if (const auto folder = ChooseFolder()) {
    PendingText log;
    RunWork(
        [&] {
          std::vector<fw::Ref<fw::FolderItem>> files, unlisted;
          {
            TimeFunction finding("Finding XML Files");
            FindXMLFiles(folder, files, &unlisted);
          }
          TimeFunction loading("Loading Classes");
          log.Append(NotLoadedLines(unlisted));
          std::vector<fw::Ref<fw::FolderItem>> classFiles;
          std::copy_if(files.begin(), files.end(), std::back_inserter(classFiles),
                       [](const auto& file) { return StringExtension::StartsWith(file->Name(), "class"); });
          LoadFiles(*model, classFiles, log);
        },
        [&] { log.MoveTo(*TextArea1()); });
  } else {
    TimeFunction loading("Loading Classes"); // timed also when nothing was chosen
  }
  CompiledDarerezodu = model;
}

void wndMain::FindXMLFiles(const fw::Ref<fw::FolderItem>& item, std::vector<fw::Ref<fw::FolderItem>>& files,
                           std::vector<fw::Ref<fw::FolderItem>>* unlisted) {
  XMLFileSearch::FindXMLFiles(item, files, unlisted);
}

fw::Ref<fw::PushButton> wndMain::btnLoadCollection() const { return ControlNamed<fw::PushButton>("btnLoadCollection"); }
fw::Ref<fw::ProgressWheel> wndMain::ProgressWheel1() const { return ControlNamed<fw::ProgressWheel>("ProgressWheel1"); }
fw::Ref<fw::PushButton> wndMain::btnSaveDarerezodu() const { return ControlNamed<fw::PushButton>("btnSaveDarerezodu"); }
fw::Ref<fw::CheckBox> wndMain::CheckBox1() const { return ControlNamed<fw::CheckBox>("CheckBox1"); }
fw::Ref<fw::PushButton> wndMain::btnLoadCollectionAddition() const {
  return ControlNamed<fw::PushButton>("btnLoadCollectionAddition");
}
fw::Ref<fw::PushButton> wndMain::btnMergeItems() const { return ControlNamed<fw::PushButton>("btnMergeItems"); }
fw::Ref<fw::TextArea> wndMain::TextArea1() const { return ControlNamed<fw::TextArea>("TextArea1"); }
fw::Ref<fw::PushButton> wndMain::btnLoadFolder() const { return ControlNamed<fw::PushButton>("btnLoadFolder"); }
fw::Ref<fw::PushButton> wndMain::btnLoadFolderAddition() const {
  return ControlNamed<fw::PushButton>("btnLoadFolderAddition");
}
fw::Ref<fw::PushButton> wndMain::btnListSUbclasses() const { return ControlNamed<fw::PushButton>("btnListSUbclasses"); }
fw::Ref<fw::PushButton> wndMain::btnListSUbclasses1() const { return ControlNamed<fw::PushButton>("btnListSUbclasses1"); }
fw::Ref<fw::CheckBox> wndMain::chkRemove2024Tags() const { return ControlNamed<fw::CheckBox>("chkRemove2024Tags"); }
