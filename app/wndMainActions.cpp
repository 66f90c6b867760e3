#include "app/wndMain.h"

#include "app/BusyWork.h"
#include "app/FolderLoad.h"
#include "app/PendingText.h"
#include "app/TemplateMerge.h"
#include "app/XMLFileSearch.h"
#include "darerezodu/FileTypeMisc.h"
#include "darerezodu/ZoXMLExtensions.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "framework/Xml.h"
#include "settings/AppSettings.h"
#include "settings/KyrSmartPreferences.h"

#include <vector>

namespace {

fw::Ref<fw::FolderItem> ChooseXMLFile() {
  fw::OpenFileDialog dialog;
  dialog.Filter = FileTypeMisc::XML()->Name();
  return dialog.ShowModal();
}

fw::Ref<fw::FolderItem> ChooseFolder() { return fw::SelectFolderDialog().ShowModal(); }

// A plain message for a failure the user can mend: what did not finish and why.
void ShowFailure(const fw::Window& window, const std::string& caption, const fw::RuntimeException& failure) {
  fw::MessageDialog message;
  message.Icon = fw::MessageDialog::CautionIcon;
  message.Message = "Could not complete \"" + caption + "\".";
  message.Explanation = failure.Message();
  message.ShowModalWithin(&window);
}

// "6,738".
std::string Grouped(size_t number) {
  std::string digits = std::to_string(number);
  for (size_t end = digits.size(); end > 3; end -= 3) digits.insert(end - 3, ",");
  return digits;
}

// "Saved 6,738 entries to /home/me/x.xml", on a line of its own.
std::string SavedLine(size_t count, const std::string& one, const std::string& many, const fw::FolderItem& file) {
  return "Saved " + Grouped(count) + " " + (count == 1 ? one : many) + " to " + file.NativePath() +
         std::string(fw::EndOfLine);
}

constexpr const char* kSaveFolderKey = "LastSaveFolder";

// Where the save panels open: the folder saved to last while it is there,
// else the home folder. Never the folder a panel showed last, as GNUstep
// would: that is often the one just loaded, and a save there is read back
// by the next folder load.
fw::Ref<fw::FolderItem> SaveFolder() {
  const std::string path = AppSettings::Prefs()->Value(kSaveFolderKey, "").StringValue();
  if (!path.empty()) {
    auto folder = fw::FolderItem::FromNativePath(path);
    if (folder->IsFolder()) return folder;
  }
  return fw::SpecialFolder::UserHome();
}

void RememberSaveFolder(const fw::FolderItem& saved) {
  if (const auto folder = saved.Parent()) AppSettings::Prefs()->SetValue(kSaveFolderKey, folder->NativePath());
}

} // namespace

void wndMain::Act(const std::string& button, void (wndMain::*action)()) {
  try {
    (this->*action)();
  } catch (const fw::IOException& failure) {
    ShowFailure(*this, ControlNamed<fw::PushButton>(button)->Caption(), failure);
  } catch (const fw::XmlException& failure) {
    ShowFailure(*this, ControlNamed<fw::PushButton>(button)->Caption(), failure);
  } catch (...) {
    OfferSave();
    throw;
  }
  OfferSave();
}

void wndMain::OfferSave() {
  btnSaveDarerezodu()->SetEnabled(CompiledDarerezodu && CompiledDarerezodu->EntryCount() > 0);
}

fw::Ref<Darerezodu> wndMain::LoadTarget(bool add) const {
  auto model = add && CompiledDarerezodu ? CompiledDarerezodu : fw::New<Darerezodu>();
  model->Remove2024Tags = chkRemove2024Tags()->Value();
  return model;
}

void wndMain::RunWork(const std::function<void()>& work, const std::function<void()>& turned) {
  BusyWork::Run(*this, *ProgressWheel1(), work, turned);
}

std::string wndMain::LoadChosenFile(Darerezodu& model, const fw::Ref<fw::FolderItem>& file,
                                    const std::string& header) {
  bool loaded = false;
  RunWork([&] { loaded = model.LoadCollection(file); });
  const std::string eol(fw::EndOfLine);
  return (loaded ? header + eol + file->Name() + eol : std::string()) +
         FolderLoad::SkippedLines(model.TakeSkippedEntries()) + eol;
}

void wndMain::AppendOnNewLine(const std::string& text) {
  const std::string current = TextArea1()->Text();
  const bool onNewLine = current.empty() || current.back() == '\n';
  TextArea1()->AppendText((onNewLine ? "" : std::string(fw::EndOfLine)) + text);
}

// Every action below returns at once on a cancelled choice: the model and
// the log text stay as they were.

void wndMain::btnLoadCollection_Action() {
  const auto file = ChooseXMLFile();
  if (!file) return;
  const auto model = LoadTarget(false);
  TextArea1()->SetText(LoadChosenFile(*model, file, "# Created blank darerezodu and added: "));
  CompiledDarerezodu = model;
}

void wndMain::btnLoadCollectionAddition_Action() {
  const auto file = ChooseXMLFile();
  if (!file) return;
  const auto model = LoadTarget(true);
  AppendOnNewLine(LoadChosenFile(*model, file, "# Added to the darerezodu: (Creating new darerezodu if none existed)"));
  CompiledDarerezodu = model;
}

void wndMain::btnSaveDarerezodu_Action() {
  const auto model = CompiledDarerezodu;
  if (!model || model->EntryCount() == 0) {
    fw::MessageDialog message;
    message.Message = "Couldn't save darerezodu.";
    message.Explanation = "Nothing is loaded.";
    message.ShowModalWithin(this);
    return;
  }
  model->Formatting = CheckBox1()->Value();
  const auto folder = SaveFolder();
  fw::Ref<fw::FolderItem> saved;
  // Its save dialog comes back to the main thread.
  RunWork([&] { saved = model->Save(folder); });
  if (!saved) return;
  RememberSaveFolder(*saved);
  AppendOnNewLine(SavedLine(model->EntryCount(), "entry", "entries", *saved));
}

void wndMain::btnMergeItems_Action() {
  const auto source = CompiledDarerezodu;
  if (!source || source->Items.empty()) {
    AppendOnNewLine("No items loaded" + std::string(fw::EndOfLine));
    return;
  }
  const auto templates = ChooseXMLFile();
  if (!templates) return;
  TemplateMerge merge;
  RunWork([&] { merge.MergeTemplates(fw::XmlDocument::FromFile(*templates), source->Items); });
  std::string report = merge.Report();
  fw::SaveFileDialog dialog;
  dialog.InitialFolder = SaveFolder();
  dialog.SuggestedFileName = "Merged Items Darerezodu.xml";
  dialog.Title = "Choose where you want to save the darerezodu file.";
  dialog.Filter = FileTypeMisc::XML();
  if (const auto target = dialog.ShowModalWithin(this)) {
    RunWork([&] { merge.Save(*target); });
    RememberSaveFolder(*target);
    report += SavedLine(merge.MergedCount(), "merged item", "merged items", *target);
  }
  TextArea1()->SetText(report);
}

void wndMain::btnLoadFolder_Action() {
  const auto folder = ChooseFolder();
  if (!folder) return;
  const auto model = LoadTarget(false);
  TextArea1()->SetText("# Created blank darerezodu and added:" + std::string(fw::EndOfLine));
  LoadTree(*model, folder, FolderLoad::Which::AllXMLFiles);
  CompiledDarerezodu = model;
}

void wndMain::btnLoadFolderAddition_Action() {
  const auto folder = ChooseFolder();
  if (!folder) return;
  const auto model = LoadTarget(true);
  AppendOnNewLine("# Added to the darerezodu: (Creating new darerezodu if none existed):" +
                  std::string(fw::EndOfLine));
  LoadTree(*model, folder, FolderLoad::Which::AllXMLFiles);
  CompiledDarerezodu = model;
}

void wndMain::btnListSUbclasses_Action() {
  const auto model = CompiledDarerezodu;
  const std::string eol(fw::EndOfLine);
  if (!model || model->Classes.empty()) {
    AppendOnNewLine("No classes loaded" + eol);
    return;
  }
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
  const auto folder = ChooseFolder();
  if (!folder) return;
  const auto model = fw::New<Darerezodu>();
  TextArea1()->SetText("# Created blank darerezodu and added:" + std::string(fw::EndOfLine));
  LoadTree(*model, folder, FolderLoad::Which::ClassFilesTimed);
  CompiledDarerezodu = model;
}

void wndMain::LoadTree(Darerezodu& model, const fw::Ref<fw::FolderItem>& folder, FolderLoad::Which which) {
  PendingText log;
  RunWork([&] { FolderLoad::Run(model, folder, which, [&](const std::string& text) { log.Append(text); }); },
          [&] { log.MoveTo(*TextArea1()); });
}

void wndMain::FindXMLFiles(const fw::Ref<fw::FolderItem>& item, std::vector<fw::Ref<fw::FolderItem>>& files,
                           std::vector<SkippedFile>* unlisted) {
  XMLFileSearch::FindXMLFiles(item, files, unlisted);
}
