/*
 * Checks that each dialog's ShowModal hands the question to the installed DialogResponder and
 * returns its answer, so no window is needed. ScriptedResponder notes what it was asked and
 * replies from a prepared value, while ScopedDialogResponder limits how long it is in place. A
 * last test covers FileType's matching by extension.
 */
#include "framework/Dialogs.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

// Writes one line per question into asked, built from the dialog's own fields, so a field lost on
// the way shows up in the comparison.
class ScriptedResponder : public DialogResponder {
public:
  Ref<FolderItem> OpenFile(const OpenFileDialog& dialog, const Window*) override {
    asked.push_back("open " + dialog.Filter);
    return answer;
  }
  Ref<FolderItem> SelectFolder(const SelectFolderDialog&, const Window*) override {
    asked.push_back("folder");
    return answer;
  }
  Ref<FolderItem> SaveFile(const SaveFileDialog& dialog, const Window*) override {
    asked.push_back("save " + dialog.SuggestedFileName + " " + dialog.Filter->Name());
    return answer;
  }
  int ShowMessage(const MessageDialog& dialog, const Window*) override {
    asked.push_back("message " + dialog.Message);
    // Answers with the index of the last button: two buttons give 1, none gives -1.
    return static_cast<int>(dialog.Buttons.size()) - 1;
  }

  // The three file dialogs all return this same item.
  Ref<FolderItem> answer;
  std::vector<std::string> asked;
};

TEST(DialogsTest, EveryDialogGoesThroughTheInstalledResponder) {
  auto responder = New<ScriptedResponder>();
  responder->answer = FolderItem::FromNativePath("/tmp/chosen.xml");
  auto xml = New<FileType>();
  xml->SetName("text/xml");
  {
    ScopedDialogResponder scope(responder);
    OpenFileDialog open;
    open.Filter = "text/xml";
    EXPECT_EQ(open.ShowModal(), responder->answer);
    EXPECT_EQ(SelectFolderDialog{}.ShowModal(), responder->answer);
    SaveFileDialog save;
    save.SuggestedFileName = "Fight Club 5e Darerezodu.xml";
    save.Filter = xml;
    EXPECT_EQ(save.ShowModalWithin(nullptr), responder->answer);
    MessageDialog message;
    message.Message = "Couldn't save darerezodu.";
    message.Buttons = {"OK", "Cancel"};
    EXPECT_EQ(message.ShowModal(), 1);
  }
  EXPECT_EQ(responder->asked,
            (std::vector<std::string>{"open text/xml", "folder",
                                      "save Fight Club 5e Darerezodu.xml text/xml",
                                      "message Couldn't save darerezodu."}));
  // Out of the scope the default answers cancel, without blocking.
  EXPECT_EQ(OpenFileDialog{}.ShowModal(), nullptr);
  EXPECT_EQ(MessageDialog{}.ShowModal(), -1);
}

// A bare "xml" has no dot, so it doesn't end in ".xml".
TEST(DialogsTest, FileTypeMatchesItsExtensionsIgnoringCase) {
  FileType xml;
  xml.SetExtensions({".xml"});
  EXPECT_TRUE(xml.Matches("Spells.XML"));
  EXPECT_FALSE(xml.Matches("xml"));
  EXPECT_FALSE(xml.Matches("notes.txt"));
}

} // namespace
} // namespace fw
