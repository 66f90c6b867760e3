#include "darerezodu/Darerezodu.h"
#include "darerezodu/tests/DarerezoduInternals.h"
#include "darerezodu/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

using Strings = std::vector<std::string>;

namespace {

const char* kContent = R"(<?xml version="1.0"?>
<compendium>
  <ITEM><name>Rope</name></ITEM>
  <!-- ignored -->
  <Race><name>Elf</name></Race>
  <species><name>Dwarf</name></species>
  <feat><name>Alert</name></feat>
  <background><name>Sage</name></background>
  <monster><name>Goblin</name></monster>
  <spell><name>Light</name><classes>Cleric</classes></spell>
  <class><name>Fighter</name><hd>10</hd></class>
  <widget><name>Gizmo</name></widget>
</compendium>)";

std::string Repeated(const std::string& piece, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += piece;
  return text;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

} // namespace

TEST(DarerezoduLoading, NewModelIsEmpty) {
  Darerezodu model;
  for (const auto* list : {&model.Items, &model.Feats, &model.Backgrounds, &model.Species,
                           &model.Classes, &model.Creatures, &model.Spells}) {
    EXPECT_TRUE(list->empty());
  }
  EXPECT_TRUE(model.Formatting);
  EXPECT_FALSE(model.Remove2024Tags);
}

TEST(DarerezoduLoading, RoutesByElementNameIgnoringCase) {
  TempFolder folder;
  LogCapture log;
  Darerezodu model;
  model.LoadCollection(folder.Write("content.xml", kContent));

  EXPECT_EQ(NamesOf(model.Items), Strings{"Rope"});
  EXPECT_EQ(NamesOf(model.Species), (Strings{"Elf", "Dwarf"}));
  EXPECT_EQ(model.Species[0].Name(), "Race");
  EXPECT_EQ(NamesOf(model.Feats), Strings{"Alert"});
  EXPECT_EQ(NamesOf(model.Backgrounds), Strings{"Sage"});
  EXPECT_EQ(NamesOf(model.Creatures), Strings{"Goblin"});
  EXPECT_EQ(NamesOf(model.Spells), Strings{"Light"});
  EXPECT_EQ(NamesOf(model.Classes), Strings{"Fighter"});

  const Strings messages = log.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "Darerezodu.Append widget :: Failed");
  EXPECT_TRUE(StartsWith(messages[1], "LoadCollection( content.xml ) took ")) << messages[1];
}

TEST(DarerezoduLoading, LoadsAccumulate) {
  TempFolder folder;
  LogCapture log;
  Darerezodu model;
  model.LoadCollection(folder.Write("a.xml", "<c><item><name>A</name></item></c>"));
  model.LoadCollection(folder.Write("b.xml", "<c><item><name>B</name></item></c>"));
  EXPECT_EQ(NamesOf(model.Items), (Strings{"A", "B"}));
}

TEST(DarerezoduLoading, CollectionEntriesLoadAtTheirPositions) {
  TempFolder folder;
  LogCapture log;
  folder.Write("a/c/d.xml", "<c><item><name>FromEntry</name></item></c>");
  // An entry that is itself a collection is read as content: its own
  // entries are not followed.
  folder.Write("a/c/nested.xml",
               R"(<c><doc href="../c/d.xml"/><item><name>Nested</name></item></c>)");
  folder.Write("a/c/broken.xml", "<c><item>");
  folder.Write("a/c/empty.xml", "<c/>");
  const auto collection = folder.Write("a/b/collection.xml", R"(<collection>
    <item><name>Before</name></item>
    <DOC href="../c/d.xml"/>
    <doc href="../c/missing.xml"/>
    <doc href="../c/broken.xml"/>
    <doc href="../c/empty.xml"/>
    <doc href="../c"/>
    <doc href="../c/nested.xml"/>
    <doc/>
    <doc href=""/>
    <item><name>After</name></item>
  </collection>)");
  Darerezodu model;
  model.LoadCollection(collection);

  EXPECT_EQ(NamesOf(model.Items), (Strings{"Before", "FromEntry", "Nested", "After"}));
  const Strings messages = log.Messages();
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0], "Darerezodu.Append doc :: Failed"); // nested.xml's own entry
  EXPECT_EQ(messages[1], "Darerezodu.Append doc :: Failed");
  EXPECT_EQ(messages[2], "Darerezodu.Append doc :: Failed");
  EXPECT_TRUE(StartsWith(messages[3], "LoadCollection( collection.xml ) took "));
}

TEST(DarerezoduLoading, OnlyTheFirstClimbIsReplaced) {
  TempFolder folder;
  LogCapture log;
  folder.Write("e.xml", "<c><item><name>E</name></item></c>");
  Darerezodu model;
  // <tmp>/a/b/c.xml: "../../e.xml" becomes <tmp>/a/../e.xml, that is <tmp>/e.xml.
  model.LoadCollection(folder.Write("a/b/c.xml", R"(<c><doc href="../../e.xml"/></c>)"));
  EXPECT_EQ(NamesOf(model.Items), Strings{"E"});
}

TEST(DarerezoduLoading, MalformedFileLogsItsErrorAndTheTimerOnly) {
  TempFolder folder;
  LogCapture log;
  Darerezodu model;
  model.LoadCollection(folder.Write("bad.xml", "<c><item></c>"));
  const Strings messages = log.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(StartsWith(messages[0], "Error loading bad.xml :: ")) << messages[0];
  EXPECT_GT(messages[0].size(), std::string("Error loading bad.xml :: ").size());
  EXPECT_TRUE(StartsWith(messages[1], "LoadCollection( bad.xml ) took "));
  EXPECT_TRUE(model.Items.empty());
}

TEST(DarerezoduLoading, MissingOrFolderArgumentsLoadNothingSilently) {
  TempFolder folder;
  LogCapture log;
  Darerezodu model;
  model.LoadCollection(nullptr);
  model.LoadCollection(folder.Item("missing.xml"));
  model.LoadCollection(fw::FolderItem::FromNativePath(folder.Path().string()));
  model.LoadXMLFile(nullptr);
  model.LoadXMLFile(folder.Item("missing.xml"));
  model.LoadXMLFile(folder.Write("bad.xml", "<c"));
  EXPECT_TRUE(log.Lines.empty());
}

TEST(DarerezoduLoading, LoadersTellWhetherTheFileItselfWasLoaded) {
  TempFolder folder;
  LogCapture log;
  const struct {
    const char* what;
    fw::Ref<fw::FolderItem> file;
    bool loaded;
  } cases[] = {
      {"content", folder.Write("content.xml", kContent), true},
      {"root without children", folder.Write("bare.xml", "<c/>"), true},
      {"entry naming a missing file",
       folder.Write("a/dangling.xml", R"(<c><doc href="../missing.xml"/></c>)"), true},
      {"malformed", folder.Write("bad.xml", "<c><item></c>"), false},
      {"empty", folder.Write("empty.xml", ""), false},
      {"missing", folder.Item("missing.xml"), false},
      {"folder", folder.Item("a"), false},
      {"Nil", nullptr, false},
  };
  for (const auto& c : cases) {
    Darerezodu model;
    EXPECT_EQ(model.LoadCollection(c.file), c.loaded) << c.what;
    EXPECT_EQ(model.LoadXMLFile(c.file), c.loaded) << c.what;
  }
}

TEST(DarerezoduLoading, UnreadableFileLoadsNothingSilently) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempFolder folder;
  LogCapture log;
  const auto file = folder.Write("locked.xml", kContent);
  std::filesystem::permissions(folder.Path() / "locked.xml", std::filesystem::perms::none);
  Darerezodu model;
  EXPECT_FALSE(model.LoadCollection(file));
  EXPECT_TRUE(log.Lines.empty());
  EXPECT_TRUE(model.Items.empty());
}

TEST(DarerezoduLoading, RootAfterACommentOrProcessingInstructionStillLoads) {
  TempFolder folder;
  LogCapture log;
  Darerezodu model;
  model.LoadCollection(folder.Write(
      "lead.xml",
      "<?xml version=\"1.0\"?><!-- made by hand --><?app x?><c><item><name>A</name></item></c>"));
  model.LoadCollection(folder.Write("bare.xml", "<c/>"));
  EXPECT_EQ(NamesOf(model.Items), Strings{"A"});
  EXPECT_EQ(log.Messages().size(), 2u); // the two timer lines
}

TEST(DarerezoduLoading, CollectionAtTheTopOfTheFileSystemResolvesClimbingEntriesThere) {
  const std::string suffix = std::to_string(getpid()) + ".xml";
  const std::filesystem::path collection = "/dz-test-collection-" + suffix;
  const std::filesystem::path entry = "/dz-test-entry-" + suffix;
  {
    std::ofstream file(collection);
    if (!file) GTEST_SKIP() << "the root folder is not writable";
    file << "<c><doc href=\"../dz-test-entry-" + suffix + "\"/><item><name>Inline</name></item></c>";
  }
  std::ofstream(entry) << "<c><item><name>Entry</name></item></c>";
  LogCapture log;
  Darerezodu model;
  model.LoadCollection(fw::FolderItem::FromNativePath(collection.string()));
  std::filesystem::remove(collection);
  std::filesystem::remove(entry);
  // "/" has no folder above it: "../" stays at the top, as in any path.
  EXPECT_EQ(NamesOf(model.Items), (Strings{"Entry", "Inline"}));
  EXPECT_EQ(log.Messages().size(), 1u);
}

// Files from the internet or from other people: whatever an entry names, it
// is skipped like a missing file when it cannot be read as one, and loading
// goes on with the next entry.
TEST(DarerezoduLoading, HostileEntriesAreSkippedAndLoadingGoesOn) {
  TempFolder folder;
  folder.Write("good.xml", "<c><item><name>Good</name></item></c>");
  ASSERT_EQ(mkfifo((folder.Path() / "fifo.xml").c_str(), 0600), 0);
  const struct {
    const char* what;
    std::string href;
  } cases[] = {
      {"FIFO (would block for ever)", "fifo.xml"},
      {"device that never ends", "/dev/zero"},
      {"device of random bytes", "/dev/urandom"},
      {"file that fails to read", "/proc/self/mem"},
      {"vanished file", "gone.xml"},
      {"folder", "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    Darerezodu model;
    EXPECT_TRUE(model.LoadCollection(folder.Write(
        "collection.xml", "<c><doc href=\"" + c.href +
                              "\"/><doc href=\"good.xml\"/><item><name>Inline</name></item></c>")));
    EXPECT_EQ(NamesOf(model.Items), (Strings{"Good", "Inline"}));
    EXPECT_EQ(log.Messages().size(), 1u); // the timer line
    // Chosen directly, it is unreadable: nothing is logged or timed.
    if (c.href == ".") continue;
    const auto file = c.href.starts_with("/") ? fw::FolderItem::FromNativePath(c.href)
                                              : folder.Item(c.href);
    EXPECT_FALSE(model.LoadCollection(file));
    EXPECT_FALSE(model.LoadXMLFile(file));
    EXPECT_EQ(log.Messages().size(), 1u);
  }
}

// The parser would cut the href at the NUL and name good.xml; XML has no NUL
// character, so the collection is refused as malformed.
TEST(DarerezoduLoading, HrefHoldingANulIsRefusedAndLogged) {
  TempFolder folder;
  LogCapture log;
  folder.Write("good.xml", "<c><item><name>Good</name></item></c>");
  Darerezodu model;
  EXPECT_FALSE(model.LoadCollection(
      folder.Write("collection.xml", R"(<c><doc href="good.xml&#0;.evil"/></c>)")));
  EXPECT_TRUE(model.Items.empty());
  const Strings messages = log.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "Error loading collection.xml :: A character reference to NUL is not "
                         "allowed in XML.");
}

// No walk on the way from file to saved darerezodu may recurse as deep as
// the input nests.
TEST(DarerezoduLoading, DeepNestingLoadsCompilesAndSaves) {
  constexpr size_t kDepth = 100000;
  TempFolder folder;
  LogCapture log;
  Darerezodu model;
  model.LoadCollection(folder.Write("deep.xml", "<c><item><name>Deep</name>" +
                                                    Repeated("<a>", kDepth) +
                                                    Repeated("</a>", kDepth) + "</item></c>"));
  ASSERT_EQ(model.Items.size(), 1u);
  model.Compile()->SaveXml(*folder.Item("out.xml"));
  const std::string saved = folder.Item("out.xml")->ReadAllText();
  size_t opened = 0; // "<a>", and "<a/>" innermost
  for (size_t at = saved.find("<a"); at != std::string::npos; at = saved.find("<a", at + 2)) {
    ++opened;
  }
  EXPECT_EQ(opened, kDepth);
  // The indentation stops growing, so the layout stays linear in the depth.
  EXPECT_LT(saved.size(), kDepth * 300);
}

// A nameless spell is reported the first time a lookup passes it, not by
// every lookup: the lines grow with the spells, not with their square.
TEST(DarerezoduLoading, NamelessSpellsAreReportedOncePerSpell) {
  constexpr size_t kSpells = 2000;
  TempFolder folder;
  LogCapture log;
  std::string xml = "<c>" + Repeated("<spell><level>1</level></spell>", kSpells);
  for (size_t i = 0; i < kSpells; ++i) {
    xml += "<spell><name>S" + std::to_string(i) + "</name><level>1</level></spell>";
  }
  Darerezodu model;
  model.LoadCollection(folder.Write("spells.xml", xml + "</c>"));
  EXPECT_EQ(model.Spells.size(), 2 * kSpells);
  const Strings messages = log.Messages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(),
                       "MatchNodes() :: Couldn't find xnode name. > S0"),
            std::ptrdiff_t(kSpells));
  // Besides: "Couldn't find " for each nameless spell but the first (the list
  // was empty), and the timer line.
  EXPECT_EQ(messages.size(), 2 * kSpells);
}

// Changes the working folder for the life of the object.
class WorkingFolder {
public:
  explicit WorkingFolder(const std::filesystem::path& path)
      : mPrevious(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~WorkingFolder() { std::filesystem::current_path(mPrevious); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
  std::filesystem::path mPrevious;
};

TEST(DarerezoduLoading, RelativeEntriesResolveAgainstTheCollectionsFolder) {
  TempFolder folder;
  LogCapture log;
  folder.Write("a/x.xml", "<c><item><name>X</name></item></c>");
  folder.Write("a/sub/y.xml", "<c><item><name>Y</name></item></c>");
  folder.Write("c/d.xml", "<c><item><name>D</name></item></c>");
  // Decoys where the old reading, relative to the working folder, looked.
  folder.Write("w1/x.xml", "<c><item><name>Decoy</name></item></c>");
  folder.Write("w1/sub/y.xml", "<c><item><name>Decoy</name></item></c>");
  std::filesystem::create_directories(folder.Path() / "w2");
  const auto collection = folder.Write("a/collection.xml", R"(<c>
    <doc href="x.xml"/><doc href="sub/y.xml"/><doc href="sub/../x.xml"/><doc href="./sub/y.xml"/>
    <doc href="../c/d.xml"/></c>)");
  for (const char* working : {"w1", "w2"}) {
    SCOPED_TRACE(working);
    WorkingFolder cwd(folder.Path() / working);
    Darerezodu model;
    model.LoadCollection(collection);
    // "sub/../x.xml" and "./sub/y.xml" name files already loaded: once each.
    EXPECT_EQ(NamesOf(model.Items), (Strings{"X", "Y", "D"}));
  }
}

TEST(DarerezoduLoading, Remove2024TagsRewritesNameClassesAndSpells) {
  struct Case {
    const char* xml;
    const char* field;
    const char* expected;
  };
  const Case cases[] = {
      {"<item><name>Fireball [2024]</name></item>", "name", "Fireball"},
      {"<item><name>Shield [2024] [2024]</name></item>", "name", "Shield [2024]"},
      {"<item><name> Light </name></item>", "name", "Light"},
      {"<item><classes>Wizard [2024], Sorcerer [2024]</classes></item>", "classes",
       "Wizard, Sorcerer"},
      {"<feat><spells> Shield [2024], Light [2024] </spells></feat>", "spells", "Shield, Light"},
  };
  for (const Case& c : cases) {
    for (const bool remove : {true, false}) {
      LogCapture log;
      Darerezodu model;
      model.Remove2024Tags = remove;
      const fw::XmlNode node = Element(c.xml);
      DarerezoduInternals::Append(model, node);
      const std::string original = ZoXMLExtensions::ValueOfNodeWithName(Element(c.xml), c.field);
      EXPECT_EQ(ZoXMLExtensions::ValueOfNodeWithName(node, c.field), remove ? c.expected : original)
          << c.xml;
    }
  }
}

// Each field takes the tagless form of its first filled occurrence, written
// into every filled occurrence; empty ones and other fields stay untouched.
TEST(DarerezoduLoading, Remove2024TagsRewritesRepeatedFieldsFromTheFirstFilledOne) {
  LogCapture log;
  Darerezodu model;
  model.Remove2024Tags = true;
  const fw::XmlNode node = Element(
      "<spell><NAME/><Name>Fire [2024] [2024] </Name><classes>Wizard [2024]</classes>"
      "<name>Other [2024]</name><spells><x/></spells><text>Keep [2024]</text>"
      "<Classes> Bard [2024] </Classes><SPELLS> Light [2024] </SPELLS><spells>Dark</spells>"
      "</spell>");
  DarerezoduInternals::Append(model, node);
  EXPECT_EQ(node.ToString(),
            "<spell><NAME/><Name>Fire [2024]</Name><classes>Wizard</classes>"
            "<name>Fire [2024]</name><spells><x/></spells><text>Keep [2024]</text>"
            "<Classes>Wizard</Classes><SPELLS></SPELLS><spells></spells></spell>");
}

TEST(DarerezoduLoading, Remove2024TagsActsOnlyOnNodesFiledAfterwards) {
  LogCapture log;
  Darerezodu model;
  DarerezoduInternals::Append(model, Element("<item><name>A [2024]</name></item>"));
  model.Remove2024Tags = true;
  DarerezoduInternals::Append(model, Element("<item><name>B [2024]</name></item>"));
  DarerezoduInternals::Append(model, Element("<Gadget><name>C [2024]</name></Gadget>"));
  EXPECT_EQ(NamesOf(model.Items), (Strings{"A [2024]", "B"}));
  EXPECT_EQ(log.Messages(), Strings{"Darerezodu.Append Gadget :: Failed"});
}

TEST(DarerezoduLoading, AppendOfNilLogs) {
  LogCapture log;
  Darerezodu model;
  DarerezoduInternals::Append(model, fw::XmlNode());
  EXPECT_EQ(log.Messages(), Strings{"Darerezodu.Append :: xNode = Nil"});
}

TEST(DarerezoduLoading, AFileIsLoadedOnceHoweverItIsReached) {
  TempFolder folder;
  LogCapture log;
  folder.Write("c/d.xml", "<c><item><name>D</name></item></c>");
  folder.Write("c/e.xml", "<c><item><name>E</name></item></c>");
  ASSERT_EQ(::link((folder.Path() / "c/d.xml").c_str(), (folder.Path() / "c/hard.xml").c_str()), 0);
  ASSERT_EQ(::symlink("d.xml", (folder.Path() / "c/soft.xml").c_str()), 0);
  const auto collection = folder.Write("b/collection.xml", R"(<c>
    <doc href="../c/d.xml"/><doc href="../c/hard.xml"/><doc href="../c/soft.xml"/>
    <doc href="../c/d.xml"/><doc href="../b/collection.xml"/><doc href="../c/e.xml"/></c>)");
  Darerezodu model;
  EXPECT_TRUE(model.LoadCollection(collection));
  // A folder load finds the collection's files again; a second model reads them afresh.
  EXPECT_TRUE(model.LoadCollection(folder.Item("c/e.xml")));
  EXPECT_TRUE(model.LoadCollection(collection));
  EXPECT_EQ(NamesOf(model.Items), (Strings{"D", "E"}));
  Darerezodu other;
  other.LoadCollection(folder.Item("c/soft.xml"));
  EXPECT_EQ(NamesOf(other.Items), Strings{"D"});

  Strings skips;
  for (const std::string& message : log.Messages())
    if (!StartsWith(message, "LoadCollection(")) skips.push_back(message);
  EXPECT_EQ(skips, (Strings{"Skipped hard.xml :: already loaded", "Skipped soft.xml :: already loaded",
                            "Skipped d.xml :: already loaded", "Skipped collection.xml :: already loaded",
                            "Skipped e.xml :: already loaded", "Skipped collection.xml :: already loaded"}));
}

TEST(DarerezoduLoading, EntriesThatCouldNotBeLoadedAreKeptForTheCaller) {
  TempFolder folder;
  LogCapture log;
  folder.Write("c/good.xml", "<c><item><name>Good</name></item></c>");
  folder.Write("c/broken.xml", "<c><item>");
  const auto collection = folder.Write("b/collection.xml", R"(<c><doc href="../c/missing.xml"/>
    <doc href="../c/good.xml"/><doc href="../c/broken.xml"/><doc href="../c"/></c>)");
  Darerezodu model;
  model.LoadCollection(collection);
  Strings skipped;
  for (const auto& entry : model.TakeSkippedEntries()) skipped.push_back(entry->Name());
  EXPECT_EQ(skipped, (Strings{"missing.xml", "broken.xml", "c"}));
  EXPECT_TRUE(model.TakeSkippedEntries().empty());
  EXPECT_EQ(NamesOf(model.Items), Strings{"Good"});
}
