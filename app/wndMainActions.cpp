#include "app/wndMain.h"

#include "app/BusyWork.h"
#include "app/FolderLoad.h"
#include "app/PendingText.h"
#include "app/TemplateMerge.h"
#include "app/XMLFileSearch.h"
#include "darerezodu/FileTypeMisc.h"
#include "darerezodu/TimeFunction.h"
#include "darerezodu/ZoXMLExtensions.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "framework/Xml.h"

#include <vector>

namespace {

fw::Ref<fw::FolderItem> ChooseXMLFile() {
  fw::OpenFileDialog dialog;
  dialog.Filter = FileTypeMisc::XML()->Name();
  return dialog.ShowModal();
}

fw::Ref<fw::FolderItem> ChooseFolder() { return fw::SelectFolderDialog().ShowModal(); }

} // namespace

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
  if (const auto folder = ChooseFolder()) LoadTree(*model, folder, FolderLoad::Which::AllXMLFiles);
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
    LoadTree(*model, folder, FolderLoad::Which::ClassFilesTimed);
  } else {
    TimeFunction loading("Loading Classes"); // timed also when nothing was chosen
  }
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
