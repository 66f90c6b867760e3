#include "darerezodu/Darerezodu.h"
#include "darerezodu/FileTypeMisc.h"
#include "darerezodu/tests/DarerezoduInternals.h"
#include "darerezodu/tests/TestSupport.h"
#include "framework/Dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

using Strings = std::vector<std::string>;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Answers the save dialog with a fixed file (Nil: cancel) and keeps what it was asked.
class SaveResponder : public fw::DialogResponder {
public:
  explicit SaveResponder(fw::Ref<fw::FolderItem> answer) : mAnswer(std::move(answer)) {}

  fw::Ref<fw::FolderItem> OpenFile(const fw::OpenFileDialog&, const fw::Window*) override {
    ADD_FAILURE() << "unexpected open dialog";
    return nullptr;
  }
  fw::Ref<fw::FolderItem> SelectFolder(const fw::SelectFolderDialog&, const fw::Window*) override {
    ADD_FAILURE() << "unexpected folder dialog";
    return nullptr;
  }
  fw::Ref<fw::FolderItem> SaveFile(const fw::SaveFileDialog& dialog, const fw::Window*) override {
    Asked.push_back(dialog);
    return mAnswer;
  }
  int ShowMessage(const fw::MessageDialog&, const fw::Window*) override {
    ADD_FAILURE() << "unexpected message";
    return -1;
  }

  std::vector<fw::SaveFileDialog> Asked;

private:
  fw::Ref<fw::FolderItem> mAnswer;
};

const std::filesystem::path kGolden = std::filesystem::path(DZ_TEST_DATA) / "golden";

} // namespace

TEST(DarerezoduCompile, EmptyModelGivesTheRootAlone) {
  LogCapture log;
  Darerezodu model;
  EXPECT_EQ(model.Compile()->ToString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n"
                                         "<darerezodu version=\"5\" auto_indent=\"NO\"/>");
  ASSERT_EQ(log.Messages().size(), 1u);
  EXPECT_EQ(log.Messages()[0].rfind("Darerezodu.Save() took ", 0), 0u);
}

// The main path: a collection with entries and inline content, merged
// classes and spells, " [2024]" names, a race and a species, saved through
// the save dialog with formatting off as the main window saves.
TEST(DarerezoduCompile, SavedCollectionMatchesTheGoldenFile) {
  FileTypeMisc::Initialize();
  TempFolder folder;
  LogCapture log;
  Darerezodu model;
  model.Remove2024Tags = true;
  model.LoadCollection(
      fw::FolderItem::FromNativePath((kGolden / "collections" / "main.xml").string()));
  model.Formatting = false;

  const auto target = folder.Item("out.xml");
  const auto responder = fw::New<SaveResponder>(target);
  {
    fw::ScopedDialogResponder scope(responder);
    EXPECT_EQ(model.Save(fw::FolderItem::FromNativePath(folder.Path().string())), target);
  }
  EXPECT_EQ(ReadFile(folder.Path() / "out.xml"), ReadFile(kGolden / "expected.xml"));

  ASSERT_EQ(responder->Asked.size(), 1u);
  const fw::SaveFileDialog& dialog = responder->Asked[0];
  EXPECT_EQ(dialog.Title, "Choose where you want to save the darerezodu file.");
  EXPECT_EQ(dialog.SuggestedFileName, "Fight Club 5e Darerezodu.xml");
  EXPECT_EQ(dialog.PromptText, "Prompt Text");
  EXPECT_EQ(dialog.InitialFolder->NativePath(), folder.Path().string());
  ASSERT_TRUE(dialog.Filter);
  EXPECT_EQ(dialog.Filter->Name(), "text/xml");

  const Strings messages = log.Messages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0], "Darerezodu.Append widget :: Failed");
  EXPECT_EQ(messages[1].rfind("LoadCollection( main.xml ) took ", 0), 0u);
  EXPECT_EQ(messages[2].rfind("Darerezodu.Save() took ", 0), 0u);

  // A written darerezodu loads again as content.
  Darerezodu reloaded;
  reloaded.Formatting = false;
  reloaded.LoadCollection(target);
  EXPECT_EQ(reloaded.Compile()->ToString(), model.Compile()->ToString());
  // Every entry is written as one element.
  const auto written = reloaded.Compile()->DocumentElement().Children();
  EXPECT_EQ(model.EntryCount(), size_t(std::count_if(written.begin(), written.end(), [](const fw::XmlNode& node) {
              return node.Type() == fw::XmlNodeType::Element;
            })));
}

TEST(DarerezoduCompile, CancelledSaveWritesAndLogsNothing) {
  LogCapture log;
  Darerezodu model;
  const auto responder = fw::New<SaveResponder>(nullptr);
  fw::ScopedDialogResponder scope(responder);
  EXPECT_EQ(model.Save(fw::SpecialFolder::UserHome()), nullptr);
  EXPECT_EQ(responder->Asked.size(), 1u);
  EXPECT_TRUE(log.Lines.empty());
}

TEST(DarerezoduCompile, FormattingChangesOnlyTheCompiledCopies) {
  LogCapture log;
  Darerezodu model;
  for (const char* xml : {"<spell><name>S</name><text>Range: 60</text></spell>",
                          "<item><name>I</name><text>Range: 60</text></item>"}) {
    DarerezoduInternals::Append(model, Element(xml));
  }
  const std::string compiled = model.Compile()->ToString();
  EXPECT_NE(compiled.find("<text>Range:\n60</text>"), std::string::npos);
  EXPECT_NE(compiled.find("<item>\n    <name>I</name>\n    <text>Range: 60</text>"), std::string::npos);
  EXPECT_EQ(model.Spells[0].ToString(), "<spell><name>S</name><text>Range: 60</text></spell>");
}

// The copies are formatted as the document is written: one written after
// its model is gone was formatted when the model went.
TEST(DarerezoduCompile, AFormattedDocumentOutlivesItsModel) {
  LogCapture log;
  fw::Ref<fw::XmlDocument> compiled;
  std::string expected;
  {
    Darerezodu model;
    DarerezoduInternals::Append(model, Element("<spell><name>S</name><text>Range: 60</text></spell>"));
    expected = model.Compile()->ToString();
    compiled = model.Compile();
  }
  EXPECT_NE(expected.find("<text>Range:\n60</text>"), std::string::npos);
  EXPECT_EQ(compiled->ToString(), expected);
}

// A model whose formatting reads a member of its own.
class Signing : public Darerezodu {
protected:
  std::string FormatText(const std::string& text) override { return Darerezodu::FormatText(text) + mSignature; }

private:
  std::string mSignature = " (signed)";
};

// A library caller's pattern (the window lets models go on a worker): one
// compiled document is read and another written on one thread while their
// model, on another, loads more (spell lists merged into the spells
// copied) and then ends. Every writing gives what the first gave, with the
// formatting of the model's own class.
TEST(DarerezoduCompile, AFormattedDocumentIsWrittenOnAnotherThreadWhileItsModelChangesAndEnds) {
  TempFolder folder;
  std::string spells;
  std::string lists;
  for (int i = 0; i < 300; ++i) {
    const std::string name = "<name>Spell " + std::to_string(i) + "</name>";
    spells += "<spell>" + name + "<classes>Wizard</classes><text>Range: 60 feet</text><text>\tAt Higher "
              "Levels: more</text></spell><monster><name>M" + std::to_string(i) +
              "</name><trait><name>T</name><text>Hit: 5 damage</text></trait></monster>";
    lists += "<spell>" + name + "<classes>Bard</classes></spell>";
  }
  const std::pair<std::function<std::unique_ptr<Darerezodu>()>, std::string> models[] = {
      {[] { return std::make_unique<Darerezodu>(); }, "<text>Range:\n60 feet\n\nAt Higher Levels:\nmore</text>"},
      {[] { return std::make_unique<Signing>(); }, "<text>Range:\n60 feet\n\nAt Higher Levels:\nmore (signed)</text>"},
  };
  for (const auto& [make, formatted] : models) {
    LogCapture log;
    std::unique_ptr<Darerezodu> model = make();
    model->LoadCollection(folder.Write("spells.xml", "<compendium>" + spells + "</compendium>"));
    const fw::Ref<fw::XmlDocument> compiled = model->Compile();
    const fw::Ref<fw::XmlDocument> read = model->Compile();
    const std::string expected = compiled->ToString();
    ASSERT_NE(expected.find(formatted), std::string::npos) << formatted;

    std::atomic<bool> started = false;
    std::atomic<bool> modelGone = false;
    size_t writings = 0;
    size_t differing = 0;
    std::thread writer([&] {
      started = true;
      read->DocumentElement(); // puts the copies in its tree
      for (bool last = false; !last; ++writings) {
        last = modelGone;
        if (compiled->ToString() != expected) ++differing;
      }
    });
    while (!started) std::this_thread::yield();
    model->LoadCollection(folder.Write("lists.xml", "<compendium>" + lists + "</compendium>"));
    EXPECT_EQ(ZoXMLExtensions::ValueOfNodeWithName(model->Spells[0], "classes"), "Wizard, Bard");
    model.reset();
    modelGone = true;
    writer.join();
    EXPECT_EQ(differing, 0u) << "of " << writings << " writings";
    EXPECT_EQ(read->ToString(), expected);
    // Put in its tree, the copies are as written.
    ASSERT_TRUE(compiled->DocumentElement());
    EXPECT_EQ(compiled->ToString(), expected);
  }
}

// A formatter may put another node in the reference it is given: that node
// is written in the copy's place.
TEST(DarerezoduCompile, ANodeTheFormatterPutsInItsPlaceIsWritten) {
  class Replacing : public Darerezodu {
  protected:
    void FormatSpells(fw::XmlNode& node) override {
      node = Element("<spell><name>Other</name></spell>");
    }
  };
  LogCapture log;
  Replacing model;
  DarerezoduInternals::Append(model, Element("<spell><name>S</name></spell>"));
  EXPECT_EQ(model.Compile()->ToString(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<darerezodu version=\"5\" "
            "auto_indent=\"NO\">\n  <spell>\n    <name>Other</name>\n  </spell>\n</darerezodu>");
  EXPECT_EQ(NamesOf(model.Spells), std::vector<std::string>{"S"});
}

TEST(FileTypeMisc, DescriptionsAfterStartUp) {
  FileTypeMisc::pAllFileTypes.clear();
  FileTypeMisc::Initialize();
  ASSERT_EQ(FileTypeMisc::pAllFileTypes.size(), 3u);
  EXPECT_EQ(FileTypeMisc::pAllFileTypes[2], FileTypeMisc::XML());
  EXPECT_EQ(FileTypeMisc::XML(), FileTypeMisc::XML());
  const fw::FileType& xml = *FileTypeMisc::XML();
  EXPECT_EQ(xml.Name(), "text/xml");
  EXPECT_EQ(xml.Extensions(), Strings{".xml"});
  EXPECT_EQ(xml.MacType(), "TEXT");
  EXPECT_EQ(xml.MIMEType(), "");
  EXPECT_TRUE(xml.IsImported());
  EXPECT_EQ(xml.ConformsTo(), "public.data, public.content");
  EXPECT_EQ(xml.UTI(), "public.text");
  EXPECT_EQ(FileTypeMisc::SpecialFolder()->Name(), "special/folder");
  EXPECT_EQ(FileTypeMisc::SpecialFolder()->MacCreator(), "MACS");
  EXPECT_EQ(FileTypeMisc::Any()->MacType(), "????");
}
