#include "app/FolderLoad.h"

#include "darerezodu/tests/TestSupport.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The user's log text of a folder load: the names as they came, then the report.
std::string LogText(Darerezodu& model, const TempFolder& folder, FolderLoad::Which which) {
  std::string text;
  const LoadReport report = FolderLoad::Run(model, fw::FolderItem::FromNativePath(folder.Path().string()), which,
                                            [&text](const std::string& piece) { text += piece; });
  return text + report.Lines();
}

// Nothing in the tree vanishes without a line that names it and says why;
// those lines come together at the end, told from the folder chosen.
TEST(FolderLoad, FilesAndFoldersThatCannotBeLoadedAreNamedWithTheReason) {
  TempFolder folder;
  folder.Write("a.xml", "<c><item><name>A</name></item></c>");
  folder.Write("locked.xml", "<c><item><name>Locked</name></item></c>");
  folder.Write("closed/inner.xml", "<c><item><name>Inner</name></item></c>");
  folder.Write("open/b.xml", R"(<c><doc href="../a.xml"/><doc href="../z/nested.xml"/></c>)");
  folder.Write("z/nested.xml", R"(<c><doc href="../a.xml"/></c>)");
  fs::create_symlink(folder.Path() / "gone.xml", folder.Path() / "dangling.xml");
  fs::permissions(folder.Path() / "locked.xml", fs::perms::none);
  fs::permissions(folder.Path() / "closed", fs::perms::none);
  AsUnprivilegedUser([&] {
    LogCapture log;
    Darerezodu model;
    EXPECT_EQ(LogText(model, folder, FolderLoad::Which::AllXMLFiles),
              "a.xml\n"
              "b.xml\n"
              "2 files were loaded before and were not added again.\n"
              "3 files could not be loaded:\n"
              "closed (permission denied)\n"
              "dangling.xml (missing)\n"
              "locked.xml (permission denied)\n"
              "1 file was left out:\n"
              "a.xml (an entry of a collection inside a collection is not followed)\n"
              "Loaded 3 files: 1 entry (4 skipped).\n");
    EXPECT_EQ(NamesOf(model.Items), Strings{"A"});
  });
  fs::permissions(folder.Path() / "closed", fs::perms::owner_all);
}

TEST(FolderLoad, LoadOnlyClassesTakesTheClassFilesAndNamesThoseThatCannotBeLoaded) {
  TempFolder folder;
  folder.Write("class-a.xml", "<c><class><name>A</name><hd>8</hd></class></c>");
  folder.Write("class-broken.xml", "<c><class>");
  folder.Write("spells.xml", "<c><spell><name>Light</name></spell></c>");
  LogCapture log;
  Darerezodu model;
  EXPECT_EQ(LogText(model, folder, FolderLoad::Which::ClassFilesTimed),
            "class-a.xml\n"
            "1 file could not be loaded:\n"
            "class-broken.xml (not XML: Start-end tags mismatch at line 1)\n"
            "Loaded 1 file: 1 entry (1 skipped).\n");
  EXPECT_EQ(NamesOf(model.Classes), Strings{"A"});
  EXPECT_TRUE(model.Spells.empty());
}

// A name is one line of the log, whatever it holds: no name can make the
// log show a line of its own making.
TEST(FolderLoad, ControlCharactersInNamesAreShownEscaped) {
  TempFolder folder;
  const char* const content = "<c><item><name>A</name></item></c>";
  folder.Write("evil.xml\n# Saved 6,738 entries to fake.xml\nx.xml", content);
  folder.Write("tab\t\r\x1b\x7f.xml", content);
  folder.Write("separators\u0085\u2028\u2029.xml", content);
  folder.Write("broken\n# Loaded 9 files.xml", "<c>");
  LogCapture log;
  Darerezodu model;
  const std::string text = LogText(model, folder, FolderLoad::Which::AllXMLFiles);
  EXPECT_EQ(text, "evil.xml\u2424# Saved 6,738 entries to fake.xml\u2424x.xml\n"
                  "separators\\u0085\\u2028\\u2029.xml\n"
                  "tab\u2409\u240d\u241b\u2421.xml\n"
                  "1 file could not be loaded:\n"
                  "broken\u2424# Loaded 9 files.xml (not XML: Start-end tags mismatch at line 1)\n"
                  "Loaded 3 files: 3 entries (1 skipped).\n");
}

// A file named many times is one line with its count, and one record in
// the model.
TEST(FolderLoad, AFileNamedAgainAndAgainIsOneLineWithItsCount) {
  TempFolder folder;
  std::string entries;
  for (int entry = 0; entry < 1000; ++entry) entries += R"(<doc href="gone.xml"/>)";
  folder.Write("collection.xml", "<c>" + entries + R"(<doc href="sub/../a.xml"/></c>)");
  folder.Write("a.xml", "<c><item><name>A</name></item></c>");
  LogCapture log;
  Darerezodu model;
  const auto collection = folder.Item("collection.xml");
  LoadReport report(model, *collection);
  model.LoadCollection(collection);
  model.LoadCollection(collection);
  const std::vector<SkippedFile> skipped = model.TakeSkippedEntries();
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped[0].Times, 1000u);
  report.Add(skipped);
  report.Take(model);
  EXPECT_EQ(report.Lines(), "1 file was loaded before and was not added again.\n"
                            "1 file could not be loaded:\n"
                            "gone.xml (missing) (named 1,000 times)\n"
                            "Loaded 2 files: 1 entry (1 skipped).\n");
}

} // namespace
