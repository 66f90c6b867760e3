#pragma once
// The main window: buttons that load, add and save darerezodus, a log text,
// and the model the user builds. Closing it quits the application. Its
// controls and settings are MainWindowLayout's; the buttons' actions are in
// wndMainActions.cpp. A cancelled choice of a load changes nothing, and
// neither does a load that brings nothing but its report.
#include "app/FolderLoad.h"
#include "app/LoadReport.h"
#include "app/PanelFolders.h"
#include "app/WindowPro.h"
#include "darerezodu/Darerezodu.h"
#include "framework/FolderItem.h"
#include "gui/Controls.h"
#include "gui/MenuBar.h"

#include <functional>
#include <string>
#include <vector>

class wndMain : public WindowPro {
public:
  // Nil until the first load or add of a chosen file or folder.
  fw::Ref<Darerezodu> CompiledDarerezodu;

  fw::Ref<fw::PushButton> btnLoadCollection() const;
  fw::Ref<fw::ProgressWheel> ProgressWheel1() const;
  fw::Ref<fw::PushButton> btnSaveDarerezodu() const;
  fw::Ref<fw::CheckBox> CheckBox1() const;
  fw::Ref<fw::PushButton> btnLoadCollectionAddition() const;
  fw::Ref<fw::PushButton> btnMergeItems() const;
  fw::Ref<fw::TextArea> TextArea1() const;
  fw::Ref<fw::PushButton> btnLoadFolder() const;
  fw::Ref<fw::PushButton> btnLoadFolderAddition() const;
  fw::Ref<fw::PushButton> btnListSUbclasses() const;
  fw::Ref<fw::PushButton> btnListSUbclasses1() const;
  fw::Ref<fw::CheckBox> chkRemove2024Tags() const;

  // The item of the window's menu bar named `name` ("FileMenu", "HelpDebug",
  // …) as a T; NilObjectException when there is none, TypeMismatchException
  // when it is not a T.
  template <class T = fw::MenuItem> fw::Ref<T> MenuItemNamed(const std::string& name) const {
    auto item = Menus() ? Menus()->Child(name) : nullptr;
    if (!item) throw fw::NilObjectException("The menu bar has no item " + name);
    auto typed = std::dynamic_pointer_cast<T>(item);
    if (!typed) throw fw::TypeMismatchException("The menu item " + name + " is not of the expected kind");
    return typed;
  }

  // Starts a new model from one chosen file.
  void btnLoadCollection_Action();
  // Loads one more chosen file into the model held (a new one when none).
  void btnLoadCollectionAddition_Action();
  // Writes the model where the user chooses; without a model it says only
  // that it cannot.
  void btnSaveDarerezodu_Action();
  // Crosses an item-template file with the loaded base items, offers the
  // merged items for saving and reports the matching items without value.
  void btnMergeItems_Action();
  // Starts a new model from every XML file of a chosen folder tree.
  void btnLoadFolder_Action();
  // Loads every XML file of a chosen folder tree into the model held.
  void btnLoadFolderAddition_Action();
  // Lists every loaded class with each of its subclasses.
  void btnListSUbclasses_Action();
  // Starts a new model from the class files of a chosen folder tree.
  void btnListSUbclasses1_Action();
  // The check boxes' own actions do nothing: the actions read them when they run.
  void CheckBox1_Action() {}
  void chkRemove2024Tags_Action() {}

  // Appends the XML files of a file or folder tree to `files`, and the
  // folders that could not be listed to `unlisted` when given.
  void FindXMLFiles(const fw::Ref<fw::FolderItem>& item, std::vector<fw::Ref<fw::FolderItem>>& files,
                    std::vector<SkippedFile>* unlisted = nullptr);

protected:
  void Layout(fw::WindowSettings& settings) override;
  void CreateControls() override;
  void OnSettings() override;
  // A customisable, self-saving toolbar of icons that allows only the
  // standard spaces, separator and customise items. The main window names
  // no toolbar, so this runs only for one that does.
  bool OnConstructToolbar(const fw::Ref<CocoaToolbar::NSToolbar>& toolbar) override;
  // Checks for updates when the user asked for it at start-up.
  void OnOpen() override;
  // Asked to close (its close box, File > Close), it ends the program as
  // File > Quit does, and goes with it.
  bool Event_CancelClose() override;
  void AddMenuHandlers() override;
  void OnClose() override;

private:
  // The model a load goes into: a new one, or to add, the one held when
  // there is one; with the "Remove [2024] Tags" choice of this moment.
  fw::Ref<Darerezodu> LoadTarget(bool add) const;
  // Makes `model` the one held. A model it replaces is let go of on a
  // worker thread, and the memory it held is handed back to the system.
  void Hold(const fw::Ref<Darerezodu>& model);

  // Runs `work` on a worker thread while the window keeps answering and
  // shows itself busy (BusyWork); `turned` runs on the main thread meanwhile.
  void RunWork(const std::function<void()>& work, const std::function<void()>& turned = {});
  // Loads a file chosen in the dialog into `model`; answers the report of
  // the load.
  LoadReport LoadChosenFile(Darerezodu& model, const fw::Ref<fw::FolderItem>& file);
  // Appends the report of a load that brought nothing to the log text with
  // an empty line before it, so that it stands apart from what came before.
  void AppendApart(const std::string& text);
  // The folder actions' common part: on a worker thread, the files of the
  // folder's tree that `which` names go into `model` (FolderLoad), their
  // names reaching the log text as they come, under the header of a load
  // (replacing the log text) or of an add (following it with nothing
  // between); the report ends it.
  // Answers whether content arrived.
  bool LoadTree(Darerezodu& model, const fw::Ref<fw::FolderItem>& folder, FolderLoad::Which which, bool add);

  PanelFolders mPanelFolders;
};
