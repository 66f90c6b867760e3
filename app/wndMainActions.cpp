#include "app/wndMain.h"

#include "app/BusyWork.h"
#include "app/FolderLoad.h"
#include "app/LoadReport.h"
#include "app/PendingText.h"
#include "app/TemplateMerge.h"
#include "app/XMLFileSearch.h"
#include "darerezodu/FileTypeMisc.h"
#include "darerezodu/LogText.h"
#include "darerezodu/ZoXMLExtensions.h"
#include "framework/Dialogs.h"
#include "framework/Text.h"
#include "framework/Xml.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include <malloc.h>

namespace {

const std::string kEndOfLine(fw::EndOfLine);
// The first line of each Add, also of one that brings nothing: two Adds in
// a row stay apart in the log.
const std::string kFileAddHeader = "# Added to the darerezodu: (Creating new darerezodu if none existed)" + kEndOfLine;
const std::string kFolderAddHeader = "# Added to the darerezodu: (Creating new darerezodu if none existed):" + kEndOfLine;

// Under a limit on the address space (`ulimit -v`), the room a folder load
// leaves the window: GNUstep ends the program where an allocation of the
// main thread fails, as one does once a load has taken all there is. A load
// of 20,000 files stopped with 4 MB left kept the window drawing and
// logging in every trial; this is eight times that.
constexpr size_t kWindowAddressSpace = size_t{32} << 20;

fw::Ref<fw::FolderItem> ChooseXMLFile(PanelFolders::Panel panel, PanelFolders& folders) {
  fw::OpenFileDialog dialog;
  dialog.InitialFolder = folders.Where(panel);
  dialog.Filter = FileTypeMisc::XML()->Name();
  auto file = dialog.ShowModal();
  if (const auto folder = file ? file->Parent() : nullptr) folders.Remember(panel, *folder);
  return file;
}

// The folder panel opens on the folder chosen last, selected: OK chooses
// it again.
fw::Ref<fw::FolderItem> ChooseFolder(PanelFolders::Panel panel, PanelFolders& folders) {
  fw::SelectFolderDialog dialog;
  dialog.InitialFolder = folders.Where(panel);
  auto folder = dialog.ShowModal();
  if (folder) folders.Remember(panel, *folder);
  return folder;
}

} // namespace

fw::Ref<Darerezodu> wndMain::LoadTarget(bool add) const {
  auto model = add && CompiledDarerezodu ? CompiledDarerezodu : fw::New<Darerezodu>();
  model->Remove2024Tags = chkRemove2024Tags()->Value();
  return model;
}

// Freed on the thread that frees it, the replaced model's memory would go
// back to the arenas of the loader's threads, where the allocator keeps
// it: each reload of a big folder would leave the process larger.
void wndMain::Hold(const fw::Ref<Darerezodu>& model) {
  fw::Ref<Darerezodu> replaced = std::exchange(CompiledDarerezodu, model);
  if (!replaced || replaced == model) return;
  RunWork([&replaced] {
    replaced.reset();
    malloc_trim(0);
  });
}

void wndMain::RunWork(const std::function<void()>& work, const std::function<void()>& turned) {
  BusyWork::Run(*this, ProgressWheel1().get(), work, turned);
}

LoadReport wndMain::LoadChosenFile(Darerezodu& model, const fw::Ref<fw::FolderItem>& file) {
  LoadReport report(model, *file);
  RunWork([&] {
    model.LoadCollection(file);
    report.Take(model);
  });
  return report;
}

void wndMain::AppendApart(const std::string& text) {
  const std::string current = TextArea1()->Text();
  std::string gap;
  if (!current.empty() && !current.ends_with("\n\n"))
    gap = current.back() == '\n' ? kEndOfLine : kEndOfLine + kEndOfLine;
  TextArea1()->AppendText(gap + text);
}

// Every load below returns at once on a cancelled choice: the model and
// the log text stay as they were. A load that brings nothing keeps them
// too: its report goes below the log text, apart from the lines before it;
// an Add's goes below its header.
// A file that cannot be read, parsed or written raises to the error
// reporter, the wheel hidden again.

void wndMain::btnLoadCollection_Action() {
  const auto file = ChooseXMLFile(PanelFolders::Panel::CollectionFile, mPanelFolders);
  if (!file) return;
  const auto model = LoadTarget(false);
  const LoadReport report = LoadChosenFile(*model, file);
  if (!report.Arrived()) {
    AppendApart(report.Lines());
    return;
  }
  TextArea1()->SetText("# Created blank darerezodu and added: " + kEndOfLine + LogText::Shown(file->Name()) +
                       kEndOfLine + report.Lines() + kEndOfLine);
  Hold(model);
}

void wndMain::btnLoadCollectionAddition_Action() {
  const auto file = ChooseXMLFile(PanelFolders::Panel::CollectionFile, mPanelFolders);
  if (!file) return;
  const auto model = LoadTarget(true);
  const LoadReport report = LoadChosenFile(*model, file);
  if (!report.Arrived()) {
    TextArea1()->AppendText(kFileAddHeader + report.Lines() + kEndOfLine);
    return;
  }
  TextArea1()->AppendText(kFileAddHeader + LogText::Shown(file->Name()) + kEndOfLine + report.Lines() + kEndOfLine);
  Hold(model);
}

// An empty model is saved too: a darerezodu without content.
void wndMain::btnSaveDarerezodu_Action() {
  const auto model = CompiledDarerezodu;
  if (!model) {
    fw::MessageDialog message;
    message.Message = "Couldn't save darerezodu.";
    message.ShowModalWithin(this);
    return;
  }
  model->Formatting = CheckBox1()->Value();
  const auto folder = PanelFolders::SaveFolder();
  // No wheel: saving shows nothing. Its save dialog, which it asks for
  // first, comes back to the main thread; the buttons are off while it writes.
  BusyWork::RunAskingFirst(*this, [&] { model->Save(folder); });
}

// With nothing loaded the templates meet no items: the empty output is
// still offered, and the report is its heading alone.
void wndMain::btnMergeItems_Action() {
  TextArea1()->SetText("");
  const auto source = CompiledDarerezodu ? CompiledDarerezodu : fw::New<Darerezodu>();
  const auto templates = ChooseXMLFile(PanelFolders::Panel::TemplateFile, mPanelFolders);
  if (!templates) return;
  TemplateMerge merge;
  RunWork([&] { merge.MergeTemplates(fw::XmlDocument::FromFile(*templates), source->Items); });
  fw::SaveFileDialog dialog;
  dialog.InitialFolder = PanelFolders::SaveFolder();
  dialog.SuggestedFileName = "Merged Items Darerezodu.xml";
  dialog.Title = "Choose where you want to save the darerezodu file.";
  dialog.Filter = FileTypeMisc::XML();
  if (const auto target = dialog.ShowModalWithin(this)) RunWork([&] { merge.Save(*target); });
  TextArea1()->SetText(merge.Report());
}

void wndMain::btnLoadFolder_Action() {
  const auto folder = ChooseFolder(PanelFolders::Panel::XMLFolder, mPanelFolders);
  if (!folder) return;
  const auto model = LoadTarget(false);
  if (LoadTree(*model, folder, FolderLoad::Which::AllXMLFiles, false)) Hold(model);
}

void wndMain::btnLoadFolderAddition_Action() {
  const auto folder = ChooseFolder(PanelFolders::Panel::XMLFolder, mPanelFolders);
  if (!folder) return;
  const auto model = LoadTarget(true);
  if (LoadTree(*model, folder, FolderLoad::Which::AllXMLFiles, true)) Hold(model);
}

void wndMain::btnListSUbclasses_Action() {
  const auto model = CompiledDarerezodu;
  const std::string& eol = kEndOfLine;
  if (!model) {
    TextArea1()->SetText("No classes loaded" + eol);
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
  const auto folder = ChooseFolder(PanelFolders::Panel::ClassFolder, mPanelFolders);
  if (!folder) return;
  const auto model = fw::New<Darerezodu>();
  if (LoadTree(*model, folder, FolderLoad::Which::ClassFilesTimed, false)) Hold(model);
}

// The header goes in with the first file that arrives: a load that brings
// nothing leaves the log text as it was and says so below it (an Add below
// its header). So does one undone on the way (out of memory), whatever names
// it showed meanwhile.
bool wndMain::LoadTree(Darerezodu& model, const fw::Ref<fw::FolderItem>& folder, FolderLoad::Which which, bool add) {
  const std::string before = TextArea1()->Text();
  PendingText pending;
  bool started = false;
  const auto show = [&] {
    const std::string text = pending.Take();
    if (text.empty()) return;
    if (started) {
      TextArea1()->AppendText(text);
    } else if (add) {
      TextArea1()->AppendText(kFolderAddHeader + text);
    } else {
      TextArea1()->SetText("# Created blank darerezodu and added:" + kEndOfLine + text);
    }
    started = true;
  };
  std::optional<LoadReport> report;
  RunWork(
      [&] {
        report = FolderLoad::Run(model, folder, which, kWindowAddressSpace,
                                 [&](const std::string& text) { pending.Append(text); });
      },
      show);
  if (report->Arrived()) {
    TextArea1()->AppendText(report->Lines());
    return true;
  }
  if (started) TextArea1()->SetText(before);
  if (add) TextArea1()->AppendText(kFolderAddHeader + report->Lines());
  else AppendApart(report->Lines());
  return false;
}

void wndMain::FindXMLFiles(const fw::Ref<fw::FolderItem>& item, std::vector<fw::Ref<fw::FolderItem>>& files,
                           std::vector<SkippedFile>* unlisted) {
  XMLFileSearch::FindXMLFiles(item, files, unlisted);
}
