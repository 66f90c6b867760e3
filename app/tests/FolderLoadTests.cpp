#include "app/FolderLoad.h"

#include "darerezodu/tests/TestSupport.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The user's log text of a folder load.
std::string LogText(Darerezodu& model, const TempFolder& folder, FolderLoad::Which which) {
  std::string text;
  FolderLoad::Run(model, fw::FolderItem::FromNativePath(folder.Path().string()), which,
                  [&text](const std::string& piece) { text += piece; });
  return text;
}

// Nothing in the tree vanishes without a line that names it and says why.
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
  const std::string root = folder.Path().string();
  AsUnprivilegedUser([&] {
    LogCapture log;
    Darerezodu model;
    EXPECT_EQ(LogText(model, folder, FolderLoad::Which::AllXMLFiles),
              "# Could not load " + root + "/closed (permission denied)\n"
              "a.xml\n"
              "# Could not load " + root + "/dangling.xml (missing)\n"
              "# Could not load " + root + "/locked.xml (permission denied)\n"
              "b.xml\n"
              "# Skipped " + root + "/a.xml (an entry of a collection inside a collection is not followed)\n"
              "nested.xml\n");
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
            "class-a.xml\n# Could not load " + folder.Path().string() +
                "/class-broken.xml (not XML: Start-end tags mismatch at line 1)\n");
  EXPECT_EQ(NamesOf(model.Classes), Strings{"A"});
  EXPECT_TRUE(model.Spells.empty());
}

} // namespace
