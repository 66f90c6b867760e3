#include "app/MainWindowLayout.h"

#include "framework/Exceptions.h"
#include "gui/Controls.h"
#include "shell/MainMenubar.h"

namespace MainWindowLayout {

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

// In creation order. The tab order runs down the column of buttons, then
// down the right side: the log, then the bottom row from left to right. The
// progress wheel keeps beside Save however the window is sized.
const ControlLayout kControls[] = {
    {Kind::PushButton, "btnLoadCollection", "Load Collection or XML File", {20, 20, 248, 20}, {true, true, false, false}, 1, true},
    {Kind::ProgressWheel, "ProgressWheel1", "", {502, 360, 16, 16}, {false, false, true, true}, 11, false},
    {Kind::PushButton, "btnSaveDarerezodu", "Save Darerezodu", {530, 360, 150, 20}, {false, false, true, true}, 12, true},
    {Kind::CheckBox, "CheckBox1", "Text Formatting", {20, 356, 150, 20}, {true, false, false, true}, 8, false},
    {Kind::PushButton, "btnLoadCollectionAddition", "Add Collection or XML File to Loaded", {20, 52, 248, 20}, {true, true, false, false}, 2, true},
    {Kind::PushButton, "btnMergeItems", "Merge with Templates", {20, 84, 248, 20}, {true, true, false, false}, 3, true},
    {Kind::TextArea, "TextArea1", "", {280, 21, 400, 327}, {true, true, true, true}, 9, true},
    {Kind::PushButton, "btnLoadFolder", "Load Folder of XML Files", {20, 132, 248, 20}, {true, true, false, false}, 4, true},
    {Kind::PushButton, "btnLoadFolderAddition", "Add Folder of XML Files", {20, 164, 248, 20}, {true, true, false, false}, 5, true},
    {Kind::PushButton, "btnListSUbclasses", "List Subclasses", {20, 212, 248, 20}, {true, true, false, false}, 6, true},
    {Kind::PushButton, "btnListSUbclasses1", "Load Only Classes", {20, 244, 248, 20}, {true, true, false, false}, 7, true},
    {Kind::CheckBox, "chkRemove2024Tags", "Remove [2024] Tags", {303, 360, 187, 20}, {false, false, true, true}, 10, true},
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

} // namespace

void Apply(fw::WindowSettings& settings) {
  settings.Menus = MainMenubar::Shared();
  settings.Title = "Lorewright";
  settings.Width = 700;
  settings.Height = 400;
  // The bottom row below the column of buttons, and beside the column a log
  // wide enough to read.
  settings.MinWidth = 500;
  settings.MinHeight = 320;
  settings.MaxWidth = settings.MaxHeight = 32000;
  settings.Resizeable = true;
  settings.CloseButton = settings.MinimizeButton = settings.MaximizeButton = true;
  settings.Visible = true;
}

void CreateControls(fw::Window& window, const std::map<std::string, std::function<void()>>& handlers) {
  for (const auto& layout : kControls) {
    auto control = MakeControl(layout);
    window.Add(control);
    control->SetBounds(layout.bounds);
    control->SetAnchors(layout.anchors);
    control->TabIndex = layout.tabIndex;
    control->SetVisible(layout.shown);
    if (auto found = handlers.find(layout.name); found != handlers.end())
      std::dynamic_pointer_cast<fw::ActionControl>(control)->Action = found->second;
  }
  window.ControlNamed<fw::PushButton>("btnLoadCollection")->SetDefault(true);
  // The log stays editable by the user, and marks misspelt words as they type.
  auto log = window.ControlNamed<fw::TextArea>("TextArea1");
  log->SetText(kInitialText);
  log->SetSpellChecking(true);
}

} // namespace MainWindowLayout
