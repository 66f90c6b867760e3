#include "app/FolderLoad.h"

#include "darerezodu/tests/TestSupport.h"
#include "framework/AddressSpace.h"
#include "framework/tests/FileSystemClock.h"
#include "framework/tests/ProcessLimits.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The user's log text of a folder load: the names as they came, then the report.
std::string LogText(Darerezodu& model, const TempFolder& folder, FolderLoad::Which which) {
  std::string text;
  const LoadReport report = FolderLoad::Run(model, fw::FolderItem::FromNativePath(folder.Path().string()), which, 0,
                                            [&text](const std::string& piece) { text += piece; });
  return text + report.Lines();
}

// Nothing in the tree vanishes without a line that names it and says why;
// those lines come together at the end, told from the folder chosen. A
// file named again within the load is no file loaded before: one a
// collection brought is named where the search meets it. The entries of
// a collection met first as another's entry are not followed, and are no
// failure; loaded itself, it brings them, and one missing has its line.
TEST(FolderLoad, FilesAndFoldersThatCannotBeLoadedAreNamedWithTheReason) {
  TempFolder folder;
  folder.Write("a.xml", "<c><item><name>A</name></item></c>");
  folder.Write("locked.xml", "<c><item><name>Locked</name></item></c>");
  folder.Write("closed/inner.xml", "<c><item><name>Inner</name></item></c>");
  folder.Write("open/b.xml", R"(<c><doc href="../a.xml"/><doc href="../z/nested.xml"/></c>)");
  folder.Write("q/collection.xml", R"(<c><doc href="content.xml"/></c>)");
  folder.Write("q/content.xml", R"(<c><doc href="gone.xml"/><item><name>Inner</name></item></c>)");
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
              "collection.xml\n"
              "content.xml\n"
              "nested.xml\n"
              "4 files could not be loaded:\n"
              "closed (permission denied)\n"
              "dangling.xml (missing)\n"
              "locked.xml (permission denied)\n"
              "q/gone.xml (missing)\n");
    EXPECT_EQ(NamesOf(model.Items), (Strings{"A", "Inner"}));
  });
  fs::permissions(folder.Path() / "closed", fs::perms::owner_all);
}

// A copy of a file in the same folder, or the file itself under a second
// name, brings nothing of its own, and the report counts it with the files
// loaded before: every file is accounted for. (The second name comes first.)
TEST(FolderLoad, ACopyOrASecondNameOfAFileInTheSameLoadIsCountedWithTheFilesLoadedBefore) {
  const struct {
    const char* what;
    std::function<void(const fs::path& file, const fs::path& second)> make;
  } rows[] = {
      {"a copy", [](const fs::path& file, const fs::path& second) { fs::copy_file(file, second); }},
      {"a hard link", [](const fs::path& file, const fs::path& second) { fs::create_hard_link(file, second); }},
      {"a symbolic link",
       [](const fs::path& file, const fs::path& second) { fs::create_symlink(file.filename(), second); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TempFolder folder;
    folder.Write("items.xml", "<c><item><name>Sword</name></item></c>");
    row.make(folder.Path() / "items.xml", folder.Path() / "items-2.xml");
    LogCapture log;
    Darerezodu model;
    EXPECT_EQ(LogText(model, folder, FolderLoad::Which::AllXMLFiles),
              "items-2.xml\n"
              "1 file was loaded before and was not added again.\n");
    EXPECT_EQ(NamesOf(model.Items), Strings{"Sword"});
  }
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
            "class-broken.xml (not XML: Start-end tags mismatch at line 1)\n");
  EXPECT_EQ(NamesOf(model.Classes), Strings{"A"});
  EXPECT_TRUE(model.Spells.empty());
}

// A name is one line of the log, whatever it holds: no name can make the
// log show a line of its own making.
TEST(FolderLoad, ControlCharactersInNamesAreShownEscaped) {
  TempFolder folder;
  const auto content = [](const std::string& name) { return "<c><item><name>" + name + "</name></item></c>"; };
  folder.Write("evil.xml\n# Saved 6,738 entries to fake.xml\nx.xml", content("A"));
  folder.Write("tab\t\r\x1b\x7f.xml", content("B"));
  folder.Write("separators\u0085\u2028\u2029.xml", content("C"));
  folder.Write("broken\n# Loaded 9 files.xml", "<c>");
  LogCapture log;
  Darerezodu model;
  const std::string text = LogText(model, folder, FolderLoad::Which::AllXMLFiles);
  EXPECT_EQ(text, "evil.xml\u2424# Saved 6,738 entries to fake.xml\u2424x.xml\n"
                  "separators\\u0085\\u2028\\u2029.xml\n"
                  "tab\u2409\u240d\u241b\u2421.xml\n"
                  "1 file could not be loaded:\n"
                  "broken\u2424# Loaded 9 files.xml (not XML: Start-end tags mismatch at line 1)\n");
}

// A file named many times is one line with its count, and one record of
// each load in the model. The collection added again tries its entries
// again.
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
  for (int load = 0; load < 2; ++load) {
    model.LoadCollection(collection);
    const std::vector<SkippedFile> skipped = model.TakeSkippedEntries();
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].Times, 1000u);
    report.Add(skipped);
  }
  report.Take(model);
  EXPECT_EQ(report.Lines(), "1 file was loaded before and was not added again.\n"
                            "1 file could not be loaded:\n"
                            "gone.xml (missing) (named 2,000 times)\n");
}

// Load Folder, then Add Folder of the same folder into the same model, as
// the window does it: whatever touched only the files' metadata in between,
// or put a file of the same bytes in one's place, nothing is added, the
// report says so, and the model saves the same bytes. A file written again
// since with other bytes loads its new content.
TEST(FolderLoad, AFolderAddedAgainAfterItsFilesMetadataChangedAddsNothing) {
  const struct {
    const char* what;
    std::function<void(const TempFolder& tree, const TempFolder& elsewhere)> change;
    std::string lines;
    size_t arriving = 0; // entries
  } rows[] = {
      {"nothing", [](const TempFolder&, const TempFolder&) {},
       "4 files were loaded before and were not added again.\n"},
      {"chmod g+w",
       [](const TempFolder& tree, const TempFolder&) {
         for (const char* name : {"a.xml", "b.xml", "c.xml", "d.xml"})
           fs::permissions(tree.Path() / name, fs::perms::group_write, fs::perm_options::add);
       },
       "4 files were loaded before and were not added again.\n"},
      {"hard link elsewhere",
       [](const TempFolder& tree, const TempFolder& elsewhere) {
         fs::create_hard_link(tree.Path() / "a.xml", elsewhere.Path() / "a.xml");
       },
       "4 files were loaded before and were not added again.\n"},
      {"touch -r",
       [](const TempFolder& tree, const TempFolder&) {
         for (const char* name : {"a.xml", "b.xml", "c.xml", "d.xml"})
           fs::last_write_time(tree.Path() / name, fs::last_write_time(tree.Path() / name));
       },
       "4 files were loaded before and were not added again.\n"},
      {"rename",
       [](const TempFolder& tree, const TempFolder&) { fs::rename(tree.Path() / "a.xml", tree.Path() / "e.xml"); },
       "4 files were loaded before and were not added again.\n"},
      {"cp && mv",
       [](const TempFolder& tree, const TempFolder&) {
         fs::copy_file(tree.Path() / "b.xml", tree.Path() / "b.tmp");
         fs::rename(tree.Path() / "b.tmp", tree.Path() / "b.xml");
       },
       "4 files were loaded before and were not added again.\n"},
      {"cp -p && mv",
       [](const TempFolder& tree, const TempFolder&) {
         fs::copy_file(tree.Path() / "b.xml", tree.Path() / "b.tmp");
         fs::last_write_time(tree.Path() / "b.tmp", fs::last_write_time(tree.Path() / "b.xml"));
         fs::rename(tree.Path() / "b.tmp", tree.Path() / "b.xml");
       },
       "4 files were loaded before and were not added again.\n"},
      {"deleted, then written with the same bytes",
       [](const TempFolder& tree, const TempFolder&) {
         const std::string bytes = tree.Item("b.xml")->ReadAllText();
         fs::remove(tree.Path() / "b.xml");
         tree.Write("b.xml", bytes);
       },
       "4 files were loaded before and were not added again.\n"},
      {"touch",
       [](const TempFolder& tree, const TempFolder&) {
         fs::last_write_time(tree.Path() / "b.xml", fs::file_time_type::clock::now());
       },
       "4 files were loaded before and were not added again.\n"},
      {"touch -r OTHER",
       [](const TempFolder& tree, const TempFolder& elsewhere) {
         elsewhere.Write("other.xml", "");
         fs::last_write_time(tree.Path() / "b.xml", fs::last_write_time(elsewhere.Path() / "other.xml"));
       },
       "4 files were loaded before and were not added again.\n"},
      {"written again",
       [](const TempFolder& tree, const TempFolder&) {
         tree.Write("b.xml", "<c><item><name>Item b, again</name></item></c>");
       },
       "3 files were loaded before and were not added again.\n", 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TempFolder tree, elsewhere;
    for (const char* name : {"a", "b", "c", "d"}) {
      tree.Write(std::string(name) + ".xml", std::string("<c><item><name>Item ") + name +
                                                 "</name></item><spell><name>Spell " + name +
                                                 "</name><classes>Wizard</classes></spell></c>");
    }
    LogCapture log;
    Darerezodu model;
    const auto folder = fw::FolderItem::FromNativePath(tree.Path().string());
    const auto run = [&] {
      return FolderLoad::Run(model, folder, FolderLoad::Which::AllXMLFiles, 0, [](const std::string&) {});
    };
    ASSERT_TRUE(run().Arrived());
    const std::string saved = model.Compile()->ToString();
    const size_t entries = model.EntryCount();
    fw::testing_support::WaitForTheFileSystemClock(tree.Path() / "d.xml");
    row.change(tree, elsewhere);
    const LoadReport report = run();
    EXPECT_EQ(model.EntryCount(), entries + row.arriving);
    if (row.arriving) {
      EXPECT_EQ(report.Lines(), row.lines);
      EXPECT_EQ(NamesOf(model.Items).back(), "Item b, again");
      continue;
    }
    EXPECT_EQ(report.Lines(),
              row.lines + "Nothing was loaded from " + folder->Name() + "; the darerezodu is unchanged.\n");
    EXPECT_EQ(model.Compile()->ToString(), saved);
  }
}

// Under a limit on the address space a load leaves what it is told to keep:
// one that would leave less ends as out of memory, undone whole, saying so
// and where it was, and the model answers what it held; kept less, the same
// load goes through. Without a limit nothing is kept.
TEST(FolderLoad, ALoadLeavesTheAddressSpaceItIsToldToKeep) {
  TempFolder held, tree;
  held.Write("held.xml", "<c><item><name>Held</name></item></c>");
  tree.Write("a.xml", "<c><item><name>A</name></item></c>");
  tree.Write("b.xml", "<c><spell><name>B</name></spell></c>");
  const auto folder = fw::FolderItem::FromNativePath(tree.Path().string());
  const auto load = [&folder](Darerezodu& model, size_t kept) {
    std::string text;
    const LoadReport report = FolderLoad::Run(model, folder, FolderLoad::Which::AllXMLFiles, kept,
                                              [&text](const std::string& piece) { text += piece; });
    return text + report.Lines();
  };
  LogCapture log;
  fw::testing_support::WithAddressSpaceLeft(size_t{256} << 20, [&] {
    Darerezodu model;
    ASSERT_TRUE(model.LoadCollection(held.Item("held.xml")));
    const std::string before = model.Compile()->ToString();
    EXPECT_EQ(load(model, size_t{512} << 20),
              "The load ran out of memory at a.xml and was undone.\n"
              "Nothing was loaded from " + folder->Name() + "; the darerezodu is unchanged.\n");
    EXPECT_EQ(model.Compile()->ToString(), before);
    EXPECT_EQ(load(model, size_t{16} << 20), "a.xml\nb.xml\n");
    EXPECT_EQ(NamesOf(model.Items), (Strings{"Held", "A"}));
  });
  if (fw::AddressSpace::Limit()) GTEST_SKIP() << "this run has a limit on the address space";
  Darerezodu model;
  EXPECT_EQ(load(model, SIZE_MAX), "a.xml\nb.xml\n");
}

} // namespace
