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
#include "framework/gui/Application.h"
#include "settings/AppSettings.h"
#include "settings/KyrSmartPreferences.h"
#include "shell/MainMenubar.h"

#include <algorithm>
#include <functional>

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

std::string wndMain::LoadReport(const std::string& header, const fw::FolderItem& file, bool loaded) {
  std::string eol(fw::EndOfLine);
  return (loaded ? header + eol : std::string()) + FileLine(file, loaded) + eol;
}

void wndMain::btnLoadCollection_Action() {
  ProgressWheel1()->SetVisible(true);
  auto model = fw::New<Darerezodu>();
  model->Remove2024Tags = chkRemove2024Tags()->Value();
  if (auto file = ChooseXMLFile()) {
    const bool loaded = model->LoadCollection(file);
    TextArea1()->SetText(LoadReport("# Created blank darerezodu and added: ", *file, loaded));
  }
  ProgressWheel1()->SetVisible(false);
  CompiledDarerezodu = model;
}

void wndMain::btnLoadCollectionAddition_Action() {
  ProgressWheel1()->SetVisible(true);
  auto model = CompiledDarerezodu ? CompiledDarerezodu : fw::New<Darerezodu>();
  model->Remove2024Tags = chkRemove2024Tags()->Value();
  if (auto file = ChooseXMLFile()) {
    const bool loaded = model->LoadCollection(file);
    TextArea1()->AppendText(LoadReport(
        "# Added to the darerezodu: (Creating new darerezodu if none existed)", *file, loaded));
  }
  ProgressWheel1()->SetVisible(false);
  CompiledDarerezodu = model;
}

void wndMain::btnSaveDarerezodu_Action() {
  if (!CompiledDarerezodu) {
    fw::MessageDialog message;
    message.Message = "Couldn't save darerezodu.";
    message.ShowModal();
    return;
  }
  CompiledDarerezodu->Formatting = CheckBox1()->Value();
  CompiledDarerezodu->Save();
}

void wndMain::btnMergeItems_Action() {
  ProgressWheel1()->SetVisible(true);
  TextArea1()->SetText("");
  const auto source = CompiledDarerezodu ? CompiledDarerezodu : fw::New<Darerezodu>();
  const auto templates = ChooseXMLFile();
  if (!templates) {
    ProgressWheel1()->SetVisible(false);
    return;
  }
  TemplateMerge merge;
  merge.MergeTemplates(fw::XmlDocument::FromFile(*templates), source->Items);
  fw::SaveFileDialog dialog;
  dialog.InitialFolder = fw::SpecialFolder::Documents();
  dialog.SuggestedFileName = "Merged Items Darerezodu.xml";
  dialog.Title = "Choose where you want to save the darerezodu file.";
  dialog.Filter = FileTypeMisc::XML();
  if (const auto target = dialog.ShowModal()) merge.Save(*target);
  TextArea1()->SetText(merge.Report());
  ProgressWheel1()->SetVisible(false);
}

void wndMain::btnLoadFolder_Action() {
  TextArea1()->SetText("# Created blank darerezodu and added:" + std::string(fw::EndOfLine));
  LoadChosenFolderInto(fw::New<Darerezodu>());
}

void wndMain::btnLoadFolderAddition_Action() {
  TextArea1()->AppendText("# Added to the darerezodu: (Creating new darerezodu if none existed):" +
                          std::string(fw::EndOfLine));
  LoadChosenFolderInto(CompiledDarerezodu ? CompiledDarerezodu : fw::New<Darerezodu>());
}

void wndMain::LoadChosenFolderInto(const fw::Ref<Darerezodu>& model) {
  ProgressWheel1()->SetVisible(true);
  model->Remove2024Tags = chkRemove2024Tags()->Value();
  std::vector<fw::Ref<fw::FolderItem>> files;
  if (const auto folder = ChooseFolder()) FindXMLFiles(folder, files);
  LoadFiles(*model, files);
  ProgressWheel1()->SetVisible(false);
  CompiledDarerezodu = model;
}

void wndMain::btnListSUbclasses_Action() {
  TextArea1()->SetText("");
  if (!CompiledDarerezodu) throw fw::NilObjectException("No darerezodu is loaded.");
  const std::string eol(fw::EndOfLine);
  std::string listing;
  for (const fw::XmlNode& classNode : CompiledDarerezodu->Classes) {
    const std::string name = ZoXMLExtensions::ValueOfNodeWithName(classNode, "name");
    const std::vector<std::string> subclasses = CompiledDarerezodu->GetSubclassNames(classNode);
    if (subclasses.empty()) listing += eol + name + " :: (No subclasses found)";
    for (const std::string& subclass : subclasses) listing += eol + name + " :: " + subclass;
  }
  TextArea1()->SetText(listing);
}

// Names keep their " [2024]" tags here, whatever the check box says.
void wndMain::btnListSUbclasses1_Action() {
  ProgressWheel1()->SetVisible(true);
  TextArea1()->SetText("# Created blank darerezodu and added:" + std::string(fw::EndOfLine));
  auto model = fw::New<Darerezodu>();
  std::vector<fw::Ref<fw::FolderItem>> files;
  if (const auto folder = ChooseFolder()) {
    TimeFunction finding("Finding XML Files");
    FindXMLFiles(folder, files);
  }
  TimeFunction loading("Loading Classes");
  std::vector<fw::Ref<fw::FolderItem>> classFiles;
  std::copy_if(files.begin(), files.end(), std::back_inserter(classFiles),
               [](const auto& file) { return StringExtension::StartsWith(file->Name(), "class"); });
  LoadFiles(*model, classFiles);
  ProgressWheel1()->SetVisible(false);
  CompiledDarerezodu = model;
}

void wndMain::FindXMLFiles(const fw::Ref<fw::FolderItem>& item, std::vector<fw::Ref<fw::FolderItem>>& files) {
  XMLFileSearch::FindXMLFiles(item, files);
}

void wndMain::LoadFiles(Darerezodu& model, const std::vector<fw::Ref<fw::FolderItem>>& files) {
  for (const auto& file : files) {
    const bool loaded = model.LoadCollection(file);
    TextArea1()->AppendText(FileLine(*file, loaded));
  }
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
