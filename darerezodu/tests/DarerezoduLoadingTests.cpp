#include "darerezodu/Darerezodu.h"
#include "darerezodu/LoadedFiles.h"
#include "darerezodu/tests/DarerezoduInternals.h"
#include "darerezodu/tests/TestSupport.h"
#include "framework/Exceptions.h"
#include "framework/ProgramEnd.h"
#include "framework/tests/ProcessLimits.h"
#include "framework/tests/WorkingFolder.h"
#include "framework/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <regex>
#include <string_view>
#include <thread>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The user's log lines of the files the model skipped since the last call.
Strings SkippedLines(Darerezodu& model) {
  Strings lines;
  for (const SkippedFile& skipped : model.TakeSkippedEntries()) lines.push_back(skipped.LogLine());
  return lines;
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
  // An entry that is itself a collection brings its own elements; its own
  // entries are not followed but logged as failed, each on a line.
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
  EXPECT_EQ(messages[0], "Darerezodu.Append doc :: Failed"); // nested.xml's entry
  EXPECT_EQ(messages[1], "Darerezodu.Append doc :: Failed");
  EXPECT_EQ(messages[2], "Darerezodu.Append doc :: Failed");
  EXPECT_TRUE(StartsWith(messages[3], "LoadCollection( collection.xml ) took "));
  const std::string c = (folder.Path() / "a/c").string();
  EXPECT_EQ(SkippedLines(model), (Strings{"# Could not load " + c + "/missing.xml (missing)",
                                          "# Could not load " + c + "/broken.xml (not XML: Start-end tags mismatch at line 1)",
                                          "# Could not load " + c + " (a folder)"}));
}

// Loads two collections, the program's end asked after the first; 0 when
// the load stopped there, with the first one's item alone.
int LoadUntilTheProgramsEnd() {
  TempFolder folder;
  folder.Write("two.xml", "<c><item><name>Two</name></item></c>");
  const auto first = folder.Write("first.xml", "<c><item><name>One</name></item></c>");
  const auto second = folder.Write("second.xml", R"(<c><doc href="two.xml"/></c>)");
  Darerezodu model;
  try {
    model.LoadCollections({first, second}, [](const auto&, auto) { fw::ProgramEnd::Request(); });
    return 2;
  } catch (const fw::ThreadEndException&) {
  }
  return NamesOf(model.Items) == Strings{"One"} ? 0 : 1;
}

// At the program's end (a termination signal) a load stops at its next
// file: what was filed stays, nothing after it is read. The end, once asked,
// holds for the rest of a process: the load runs in a fresh copy of this
// program (gtest starts it again for this test alone).
TEST(DarerezoduLoading, ALoadStopsAtItsNextFileOnceTheProgramsEndIsAsked) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(LoadUntilTheProgramsEnd()), ::testing::ExitedWithCode(0), "");
}

// Asks for the program's end once its first entry is loaded.
class EndingDarerezodu : public Darerezodu {
public:
  bool LoadXMLFile(const fw::Ref<fw::FolderItem>& file) override {
    const bool loaded = Darerezodu::LoadXMLFile(file);
    fw::ProgramEnd::Request();
    return loaded;
  }
};

// Loads a collection of many elements, the program's end asked as its
// first entry loads; 0 when the load stopped within a few thousand elements.
int WalkUntilTheProgramsEnd() {
  constexpr size_t kFeats = 20000;
  TempFolder folder;
  folder.Write("first.xml", "<c><item><name>First</name></item></c>");
  const auto collection =
      folder.Write("big.xml", "<c><doc href=\"first.xml\"/>" + Repeated("<feat><name>F</name></feat>", kFeats) + "</c>");
  EndingDarerezodu model;
  try {
    model.LoadCollection(collection);
    return 2;
  } catch (const fw::ThreadEndException&) {
  }
  return NamesOf(model.Items) == Strings{"First"} && model.Feats.size() < kFeats ? 0 : 1;
}

// Within a file as well: the walk of a large collection looks for the end
// every few thousand elements.
TEST(DarerezoduLoading, ALoadStopsWithinALargeCollectionOnceTheProgramsEndIsAsked) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(WalkUntilTheProgramsEnd()), ::testing::ExitedWithCode(0), "");
}

// When the watch asks for the program's end: as the load passes its stop
// point `point` (counted from 1), or the first one it passes with
// `elements` filed; 0: not so.
struct EndAsked {
  size_t point = 0;
  size_t elements = 0;
};

// Counts the stop points the loading thread passes, with what the model had
// filed as it passed each, and asks for the program's end where `ask` says,
// as a termination signal arriving just after that point looked would.
struct StopPointWatch {
  static inline std::thread::id loader;
  static inline const Darerezodu* model = nullptr;
  static inline EndAsked ask;
  static inline size_t askedAt = 0; // the point it asked at; 0: none
  static inline std::vector<size_t> filed;

  static void Passed() {
    if (std::this_thread::get_id() != loader) return;
    filed.push_back(model->ElementsFiled());
    if (askedAt == 0 && (filed.size() == ask.point || (ask.elements > 0 && filed.back() >= ask.elements))) {
      askedAt = filed.size();
      fw::ProgramEnd::Request();
    }
  }
  // Loads the file into `into` on this thread alone (its read and parse
  // too); answers whether it ended whole.
  static bool Load(Darerezodu& into, const fw::Ref<fw::FolderItem>& file, EndAsked where) {
    loader = std::this_thread::get_id();
    model = &into;
    ask = where;
    askedAt = 0;
    filed.clear();
    into.LoadThreads = 1;
    fw::ProgramEnd::WatchStopPoints(&Passed);
    bool whole = true;
    try {
      into.LoadCollection(file);
    } catch (const fw::ThreadEndException&) {
      whole = false;
    }
    fw::ProgramEnd::WatchStopPoints(nullptr);
    return whole;
  }
};

// The stop points within the elements a load files come at most this many
// elements apart.
constexpr size_t kElementsBetweenStopPoints = 4096;

// Loads the file with the program's end asked where `ask` says: 0 when the
// load ended at the next stop point, having filed at most the elements
// between two; the counts on standard error otherwise.
int StopAtAStopPoint(const fw::Ref<fw::FolderItem>& file, EndAsked ask) {
  Darerezodu model;
  if (StopPointWatch::Load(model, file, ask)) {
    std::fprintf(stderr, "the load ended whole, %zu stop points\n", StopPointWatch::filed.size());
    return 3;
  }
  const std::vector<size_t>& filed = StopPointWatch::filed;
  const size_t askedAt = StopPointWatch::askedAt;
  if (askedAt == 0 || filed.size() != askedAt) {
    std::fprintf(stderr, "asked at stop point %zu, it passed %zu\n", askedAt, filed.size());
    return 1;
  }
  const size_t after = model.ElementsFiled() - filed.back();
  if (after > kElementsBetweenStopPoints) {
    std::fprintf(stderr, "asked at stop point %zu, it filed %zu elements more\n", askedAt, after);
    return 1;
  }
  return 0;
}

// At the program's end a large file's load stops within a small part of its
// work wherever it is: reading the file, taking its digest, parsing it or
// walking what the parse made (with no stop point there it went on for
// seconds). Its work is counted in the stop points it passes and in the
// elements it walks and files: the end asked as it passes one (its first,
// its hundredth, within its parse, and the first with half the elements
// filed) ends it at the next, each in a fresh process; and a whole load's
// stop points come a few thousand elements apart.
TEST(DarerezoduLoading, ALargeFilesLoadStopsWithinASmallPartOfItsWorkOnceTheProgramsEndIsAsked) {
  constexpr size_t kItems = 50000; // about 4 MB
  TempFolder folder;
  const auto file = folder.Write(
      "large.xml", "<compendium>\n" +
                       Repeated("<item><name>Sword</name><type>M</type><text>A plain blade.</text></item>\n", kItems) +
                       "</compendium>\n");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const EndAsked ask : {EndAsked{.point = 1}, EndAsked{.point = 100}, EndAsked{.elements = kItems / 2}}) {
    SCOPED_TRACE(testing::Message() << "asked at stop point " << ask.point << ", at " << ask.elements << " elements");
    EXPECT_EXIT(std::exit(StopAtAStopPoint(file, ask)), ::testing::ExitedWithCode(0), "");
  }

  Darerezodu whole;
  ASSERT_TRUE(StopPointWatch::Load(whole, file, {}));
  ASSERT_EQ(whole.Items.size(), kItems);
  const std::vector<size_t>& filed = StopPointWatch::filed;
  // The hundredth lies within the parse, before the first element is filed.
  ASSERT_GT(filed.size(), 100u);
  EXPECT_EQ(filed[99], 0u);
  for (size_t at = 1; at < filed.size(); ++at)
    ASSERT_LE(filed[at] - filed[at - 1], kElementsBetweenStopPoints) << "between stop points " << at << " and " << at + 1;
  EXPECT_LE(kItems - filed.back(), kElementsBetweenStopPoints) << "after the last stop point";

  // The walk of the parsed file's elements, before they are filed.
  const auto parsed = fw::XmlDocument::FromFile(*file);
  static size_t walked;
  walked = 0;
  fw::ProgramEnd::WatchStopPoints([] { ++walked; });
  EXPECT_EQ(DarerezoduInternals::GetXMLDocChildren(parsed).size(), kItems);
  fw::ProgramEnd::WatchStopPoints(nullptr);
  EXPECT_GE(walked, kItems / kElementsBetweenStopPoints) << "in the walk of the parsed elements";
}

// A file's digest looks at its stop point before each few megabytes of the
// bytes and ends where it throws; taken a piece at a time, it is the
// SHA-256 of the whole.
TEST(DarerezoduLoading, AFilesDigestLooksAtItsStopPointEveryFewMegabytes) {
  struct Stopped {};
  const std::string zeros(size_t{10} << 20, '\0');
  size_t points = 0;
  const ContentDigest digest = ContentDigest::Of(zeros, [&points] { ++points; });
  EXPECT_GE(points, 3u);
  std::string hex;
  for (const unsigned char byte : digest.sha256) hex += "0123456789abcdef"[byte >> 4], hex += "0123456789abcdef"[byte & 15];
  EXPECT_EQ(hex, "e5b844cc57f57094ea4585e235f36c78c1cd222262bb89d53c94dcb4d6b3e55d"); // as sha256sum has it
  EXPECT_EQ(digest.size, zeros.size());
  size_t calls = 0;
  EXPECT_THROW(ContentDigest::Of(zeros,
                                 [&calls] {
                                   if (++calls == 2) throw Stopped();
                                 }),
               Stopped);
}

// A model of its own: every entry whose file could be read reaches its
// LoadXMLFile, which decides what the entry brings.
class ChoosingDarerezodu : public Darerezodu {
public:
  Strings Offered;
  bool LoadXMLFile(const fw::Ref<fw::FolderItem>& file) override {
    Offered.push_back(file->Name());
    if (file->Name() == "refused.xml") return false;
    if (file->Name() == "swapped.xml") return Darerezodu::LoadXMLFile(file->Parent()->Child("instead.xml"));
    return Darerezodu::LoadXMLFile(file);
  }
};

TEST(DarerezoduLoading, CollectionEntriesGoThroughTheModelsOwnLoadXMLFile) {
  TempFolder folder;
  LogCapture log;
  folder.Write("taken.xml", "<c><item><name>Taken</name></item></c>");
  folder.Write("refused.xml", "<c><item><name>Refused</name></item></c>");
  folder.Write("swapped.xml", "<c><item><name>Swapped</name></item></c>");
  folder.Write("instead.xml", "<c><item><name>Instead</name></item></c>");
  folder.Write("broken.xml", "<c><item>");
  const auto collection = folder.Write("collection.xml", R"(<c>
    <doc href="taken.xml"/><doc href="missing.xml"/><doc href="refused.xml"/>
    <doc href="swapped.xml"/><doc href="broken.xml"/><item><name>Own</name></item>
  </c>)");
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    ChoosingDarerezodu model;
    model.LoadThreads = threads;
    EXPECT_TRUE(model.LoadCollection(collection));
    EXPECT_EQ(model.Offered, (Strings{"taken.xml", "refused.xml", "swapped.xml", "broken.xml"}));
    EXPECT_EQ(NamesOf(model.Items), (Strings{"Taken", "Instead", "Own"}));
    const Strings skipped = SkippedLines(model);
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_TRUE(StartsWith(skipped[0], "# Could not load " + (folder.Path() / "missing.xml").string()));
    EXPECT_TRUE(StartsWith(skipped[1], "# Could not load " + (folder.Path() / "broken.xml").string()));
  }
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

// The system log stays quiet; the user's log names the file and the reason.
TEST(DarerezoduLoading, AnUnreadableFileIsNamedWithItsReason) {
  TempFolder folder;
  const auto file = folder.Write("locked.xml", kContent);
  std::filesystem::permissions(folder.Path() / "locked.xml", std::filesystem::perms::none);
  const auto collection = folder.Write("collection.xml", R"(<c><doc href="locked.xml"/></c>)");
  AsUnprivilegedUser([&] {
    LogCapture log;
    Darerezodu model;
    EXPECT_FALSE(model.LoadCollection(file));
    EXPECT_FALSE(model.LoadXMLFile(file));
    EXPECT_TRUE(model.LoadCollection(collection));
    EXPECT_TRUE(model.Items.empty());
    const std::string line = "# Could not load " + file->NativePath() + " (permission denied)";
    EXPECT_EQ(SkippedLines(model), (Strings{line, line, line}));
    EXPECT_EQ(log.Messages().size(), 1u); // the collection's timer
  });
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
    const char* reason;
  } cases[] = {
      {"FIFO (would block for ever)", "fifo.xml", "not a regular file"},
      {"device that never ends", "/dev/zero", "not a regular file"},
      {"device of random bytes", "/dev/urandom", "not a regular file"},
      {"file that fails to read", "/proc/self/mem", "input/output error"},
      {"vanished file", "gone.xml", "missing"},
      {"folder", ".", "a folder"},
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
    const std::vector<SkippedFile> skipped = model.TakeSkippedEntries();
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].Reason, c.reason);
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
                         "allowed in XML at line 1");
}

// No walk on the way from file to saved darerezodu may recurse as deep as
// the input nests: on the calling thread, which reads a file loaded alone,
// nor on the pool's threads, whose stacks are smaller, which read the files
// of a larger load and write the formatted copies.
TEST(DarerezoduLoading, DeepNestingLoadsCompilesAndSaves) {
  constexpr size_t kDepth = 100000;
  for (const bool pooled : {false, true}) {
    SCOPED_TRACE(pooled ? "read and formatted on the pool" : "read alone");
    TempFolder folder;
    LogCapture log;
    Darerezodu model;
    model.LoadThreads = 4;
    model.Formatting = pooled;
    std::vector<fw::Ref<fw::FolderItem>> files = {folder.Write(
        "deep.xml", "<c><monster><name>Deep</name><trait><name>Bite</name><text>Reach: 5 ft.</text>" +
                        Repeated("<a>", kDepth) + Repeated("</a>", kDepth) + "</trait></monster></c>")};
    for (int i = 0; pooled && i < 40; ++i) {
      files.push_back(folder.Write("f" + std::to_string(i) + ".xml",
                                   "<c><monster><name>M" + std::to_string(i) + "</name></monster></c>"));
    }
    model.LoadCollections(files, nullptr);
    ASSERT_EQ(model.Creatures.size(), files.size());
    model.Compile()->SaveXml(*folder.Item("out.xml"));
    const std::string saved = folder.Item("out.xml")->ReadAllText();
    size_t opened = 0; // "<a>", and "<a/>" innermost
    for (size_t at = saved.find("<a"); at != std::string::npos; at = saved.find("<a", at + 2)) {
      ++opened;
    }
    EXPECT_EQ(opened, kDepth);
    EXPECT_NE(saved.find(pooled ? "Reach:\n5 ft." : "Reach: 5 ft."), std::string::npos);
    // The indentation stops growing, so the layout stays linear in the depth.
    EXPECT_LT(saved.size(), kDepth * 300);
  }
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

using fw::testing_support::WorkingFolder;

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

// Each field takes the tagless form of its first occurrence that holds
// text, written into every one that holds text; empty ones, those that hold
// an element and other fields stay untouched.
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
            "<Classes>Wizard</Classes><SPELLS>Light</SPELLS><spells>Light</spells></spell>");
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
  // Named again within its own load, a file is no file loaded before; under
  // a second name (hard.xml, soft.xml) it is, as a copy of it would be.
  EXPECT_EQ(model.TakeLoadedBeforeCount(), 2u);
  // A folder load finds the collection's files again; a second model reads them afresh.
  EXPECT_TRUE(model.LoadCollection(folder.Item("c/e.xml")));
  EXPECT_EQ(model.TakeLoadedBeforeCount(), 1u);
  EXPECT_TRUE(model.LoadCollection(collection));
  EXPECT_EQ(model.TakeLoadedBeforeCount(), 1u);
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
  for (const SkippedFile& entry : model.TakeSkippedEntries()) skipped.push_back(entry.File->Name() + ": " + entry.Reason);
  EXPECT_EQ(skipped, (Strings{"missing.xml: missing", "broken.xml: not XML: Start-end tags mismatch at line 1",
                              "c: a folder"}));
  EXPECT_TRUE(model.TakeSkippedEntries().empty());
  EXPECT_EQ(NamesOf(model.Items), Strings{"Good"});
  // A file chosen itself that cannot be loaded is kept too.
  EXPECT_FALSE(model.LoadCollection(folder.Item("c/broken.xml")));
  EXPECT_EQ(SkippedLines(model), Strings{"# Could not load " + (folder.Path() / "c/broken.xml").string() +
                                         " (not XML: Start-end tags mismatch at line 1)"});
}

// Entries that go wrong, one per row, each before a good one: the bad entry
// is named with its reason, the good one loads, and nothing escapes.
TEST(DarerezoduLoading, AnEntryThatCannotBeLoadedIsSkippedAndTheNextLoads) {
  constexpr uint64_t kLimit = 100;
  TempFolder folder;
  folder.Write("good.xml", "<c><item><name>Good</name></item></c>");
  folder.Write("gone.xml", kContent);
  std::filesystem::remove(folder.Path() / "gone.xml");
  folder.Write("big.xml", "<c><item><name>Big</name></item>" + Repeated(" ", kLimit) + "</c>");
  folder.Write("exact.xml", "<c><item><name>Exact</name></item>" +
                                Repeated(" ", kLimit - std::string("<c><item><name>Exact</name></item></c>").size()) +
                                "</c>");
  folder.Write("c2.xml", R"(<c><doc href="leaf.xml"/><item><name>Inline</name></item></c>)");
  folder.Write("leaf.xml", "<c><item><name>Leaf</name></item></c>");
  const std::string root = folder.Path().string();
  const struct {
    const char* href;
    const char* line; // empty when the entry loads
    Strings items;
    Strings messages = {}; // before the timer line
  } cases[] = {
      {"gone.xml", "# Could not load /gone.xml (missing)", {"Good"}},
      {"big.xml", "# Could not load /big.xml (larger than the limit of 100 bytes)", {"Good"}},
      {"exact.xml", "", {"Exact", "Good"}},
      {"c2.xml", "", {"Inline", "Good"}, {"Darerezodu.Append doc :: Failed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.href);
    LogCapture log;
    Darerezodu model;
    DarerezoduInternals::SetFileSizeLimit(model, kLimit);
    EXPECT_TRUE(model.LoadCollection(folder.Write(
        "collection.xml", std::string("<c><doc href=\"") + c.href + "\"/><doc href=\"good.xml\"/></c>")));
    EXPECT_EQ(NamesOf(model.Items), c.items);
    Strings expected;
    if (*c.line) expected.push_back(fw::Replace(c.line, "/", root + "/"));
    EXPECT_EQ(SkippedLines(model), expected);
    Strings messages = log.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(StartsWith(messages.back(), "LoadCollection( collection.xml ) took "));
    messages.pop_back();
    EXPECT_EQ(messages, c.messages);
  }
  // Chosen itself, an oversized file is skipped unread as well.
  Darerezodu model;
  DarerezoduInternals::SetFileSizeLimit(model, kLimit);
  EXPECT_FALSE(model.LoadCollection(folder.Item("big.xml")));
  EXPECT_EQ(SkippedLines(model), Strings{"# Could not load " + root + "/big.xml (larger than the limit of 100 bytes)"});
}

// What a file is comes from the file opened, before anything is read: a
// file loaded before is recognised even when it is now past what would be
// read.
TEST(DarerezoduLoading, AFileLoadedBeforeIsRecognisedBeforeItIsRead) {
  TempFolder folder;
  LogCapture log;
  const auto entry = folder.Write("entry.xml", "<c><item><name>Entry</name></item>" + Repeated(" ", 100) + "</c>");
  Darerezodu model;
  ASSERT_TRUE(model.LoadCollection(entry));
  DarerezoduInternals::SetFileSizeLimit(model, 100);
  EXPECT_TRUE(model.LoadCollection(
      folder.Write("collection.xml", R"(<c><doc href="entry.xml"/><doc href="./entry.xml"/></c>)")));
  EXPECT_EQ(NamesOf(model.Items), Strings{"Entry"});
  EXPECT_TRUE(model.TakeSkippedEntries().empty());
  Strings skips;
  for (const std::string& message : log.Messages())
    if (!StartsWith(message, "LoadCollection(")) skips.push_back(message);
  EXPECT_EQ(skips, (Strings{"Skipped entry.xml :: already loaded", "Skipped entry.xml :: already loaded"}));
}

// Scripts and exporters regenerate files by removing and writing them, and
// the file system often gives the new file the inode of the one removed: a
// file counts as loaded only while it is the same file, unchanged.
TEST(DarerezoduLoading, AFileTakingALoadedFilesInodeLoads) {
  TempFolder folder;
  LogCapture log;
  Darerezodu model;
  const auto a = folder.Write("a.xml", "<c><item><name>A</name></item></c>");
  ASSERT_TRUE(model.LoadCollection(a));
  const fw::FileIdentity loaded = a->Identity();
  std::filesystem::remove(folder.Path() / "a.xml");
  const auto b = folder.Write("b.xml", "<c><item><name>B</name><weight>1</weight></item></c>");
  if (b->Identity() != loaded) GTEST_SKIP() << "this file system gave the new file another inode";
  EXPECT_TRUE(model.LoadCollection(b));
  EXPECT_EQ(NamesOf(model.Items), (Strings{"A", "B"}));
  // Unchanged, it is loaded once.
  EXPECT_TRUE(model.LoadCollection(b));
  EXPECT_EQ(NamesOf(model.Items), (Strings{"A", "B"}));
}

// Two files of one length written so that the standard library's string
// hash, seeded alike in every process, takes their bytes for the same: as
// one load's files and in two loads, neither passes for the other.
TEST(DarerezoduLoading, FilesWrittenToShareAStringHashBothLoad) {
  const auto fixture = [](const char* name) {
    return fw::FolderItem::FromNativePath((std::filesystem::path(DZ_TEST_DATA) / "colliding" / name).string());
  };
  const auto alpha = fixture("alpha.xml"), bravo = fixture("bravo.xml");
  const std::string alphaBytes = alpha->ReadAllText(), bravoBytes = bravo->ReadAllText();
  ASSERT_EQ(alphaBytes.size(), bravoBytes.size());
  ASSERT_EQ(std::hash<std::string_view>{}(alphaBytes), std::hash<std::string_view>{}(bravoBytes))
      << "the fixtures no longer collide";
  LogCapture log;
  Darerezodu together, apart;
  together.LoadCollections({alpha, bravo}, nullptr);
  apart.LoadCollection(alpha);
  apart.LoadCollection(bravo);
  for (Darerezodu* model : {&together, &apart}) {
    EXPECT_EQ(NamesOf(model->Items), (Strings{"Alpha Sword", "Bravo Sword"}));
    EXPECT_EQ(model->TakeLoadedBeforeCount(), 0u);
  }
}

// A collection loaded before is read again and its entries tried: one that
// was missing arrives once written; the entries loaded are passed over, and
// the collection counts as loaded before only when nothing new came.
TEST(DarerezoduLoading, ACollectionAddedAgainBringsTheEntriesThatWereMissing) {
  TempFolder folder;
  LogCapture log;
  folder.Write("a.xml", "<c><item><name>A</name></item></c>");
  const auto collection =
      folder.Write("c.xml", R"(<c><doc href="a.xml"/><doc href="b.xml"/><item><name>Own</name></item></c>)");
  Darerezodu model;
  ASSERT_TRUE(model.LoadCollection(collection));
  const std::string missing = "# Could not load " + (folder.Path() / "b.xml").string() + " (missing)";
  EXPECT_EQ(SkippedLines(model), Strings{missing});
  EXPECT_TRUE(model.LoadCollection(collection));
  EXPECT_EQ(SkippedLines(model), Strings{missing});
  EXPECT_EQ(model.TakeLoadedBeforeCount(), 1u);
  folder.Write("b.xml", "<c><item><name>B</name></item></c>");
  EXPECT_TRUE(model.LoadCollection(collection));
  EXPECT_EQ(NamesOf(model.Items), (Strings{"A", "Own", "B"}));
  EXPECT_TRUE(SkippedLines(model).empty());
  EXPECT_EQ(model.TakeLoadedBeforeCount(), 0u);
  EXPECT_TRUE(model.LoadCollection(collection));
  EXPECT_EQ(NamesOf(model.Items), (Strings{"A", "Own", "B"}));
  EXPECT_EQ(model.TakeLoadedBeforeCount(), 1u);
}

// A container's pids limit, or `ulimit -v`: the load goes on with the
// threads that start (with none, on the calling thread), and a file that
// memory does not suffice for is named with that reason. Nothing ends the
// program.
TEST(DarerezoduLoading, LoadsUnderProcessAndMemoryLimits) {
  constexpr size_t kFiles = 40;
  TempFolder folder;
  std::string entries;
  for (size_t i = 0; i < kFiles; ++i) {
    const std::string n = std::to_string(i);
    folder.Write("f" + n + ".xml", "<c><item><name>I" + n + "</name></item></c>");
    entries += "<doc href=\"f" + n + ".xml\"/>";
  }
  const auto small = folder.Write("small.xml", "<c>" + entries + "</c>");
  // Within the size limit, far past what the memory limit leaves; sparse,
  // so it takes no room on the disk.
  const auto big = folder.Write("big.xml", "<c/>");
  std::filesystem::resize_file(folder.Path() / "big.xml", uint64_t{200} << 20);
  const auto withBig = folder.Write("with-big.xml", "<c>" + entries + "<doc href=\"big.xml\"/></c>");

  for (const unsigned left : {0u, 3u}) {
    SCOPED_TRACE(std::to_string(left) + " threads left");
    fw::testing_support::WithThreadsLeft(left, [&] {
      LogCapture log;
      Darerezodu model;
      model.LoadThreads = 8;
      EXPECT_TRUE(model.LoadCollection(small));
      EXPECT_EQ(model.Items.size(), kFiles);
      EXPECT_TRUE(model.TakeSkippedEntries().empty());
    });
  }
  // With little memory left, some of the small files may fail as well, or
  // the load may run out on this thread and be undone whole; it never ends
  // the program.
  for (const size_t left : {size_t{64} << 20, size_t{16} << 20, size_t{4} << 20}) {
    SCOPED_TRACE(std::to_string(left >> 20) + " MB left");
    fw::testing_support::WithAddressSpaceLeft(left, [&] {
      LogCapture log;
      Darerezodu model;
      model.LoadThreads = 8;
      const bool loaded = model.LoadCollection(withBig);
      const std::vector<SkippedFile> skipped = model.TakeSkippedEntries();
      const std::vector<fw::Ref<fw::FolderItem>> undone = model.TakeUndoneLoads();
      if (!loaded) {
        EXPECT_LT(left, size_t{64} << 20) << "with this much left the load itself should not run out";
        EXPECT_EQ(model.EntryCount(), 0u);
        for (const SkippedFile& file : skipped) EXPECT_EQ(file.Reason, SkippedFile::kNotEnoughMemory);
        // Undone on the way, or the collection itself could not be read.
        if (undone.empty()) {
          ASSERT_EQ(skipped.size(), 1u);
          EXPECT_EQ(skipped[0].File, withBig);
        } else {
          EXPECT_EQ(undone, std::vector{withBig});
        }
        return;
      }
      EXPECT_TRUE(undone.empty());
      ASSERT_FALSE(skipped.empty());
      EXPECT_EQ(model.Items.size() + skipped.size(), kFiles + 1);
      EXPECT_EQ(skipped.back().LogLine(), "# Could not load " + big->NativePath() + " (not enough memory to load it)");
      if (left >= (size_t{64} << 20)) {
        EXPECT_EQ(model.Items.size(), kFiles);
      }
    });
  }
}

namespace {

// A model whose LoadXMLFile runs out of memory at one file, while `Fails`.
class FailingDarerezodu : public Darerezodu {
public:
  bool Fails = true;
  bool LoadXMLFile(const fw::Ref<fw::FolderItem>& file) override {
    if (Fails && file->Name() == "last.xml") throw std::bad_alloc();
    return Darerezodu::LoadXMLFile(file);
  }
};

// What a model answers: what it compiles to, and its counts.
std::string Answers(Darerezodu& model) {
  return model.Compile()->ToString() + std::to_string(model.LoadedFileCount()) + "/" +
         std::to_string(model.ElementsFiled());
}

} // namespace

// Out of memory on the loading thread, the load is undone whole: what it
// merged into classes and spells held before, what the entries of a
// collection loaded before brought when tried again, the files it counted
// as loaded. It is told as a load undone at the file it was on, the files
// that brought nothing before it still named, and the same load then gives
// what it gives to a model that never failed.
TEST(DarerezoduLoading, ALoadThatRunsOutOfMemoryIsUndoneWhole) {
  TempFolder folder;
  LogCapture log;
  const auto first = folder.Write("first.xml", R"(<c>
    <spell><name>Light</name><level>0</level><classes>Wizard</classes></spell>
    <class><name>Fighter</name><hd>10</hd><autolevel level="1"><feature><name>F1</name></feature></autolevel></class>
    <class><name>Fighter</name><autolevel level="3"><feature><name>Champion</name></feature></autolevel></class>
    <item><name>Rope</name></item><doc href="outer.xml"/></c>)");
  folder.Write("outer.xml", R"(<c><doc href="leaf.xml"/><item><name>Outer</name></item></c>)");
  folder.Write("leaf.xml", "<c><item><name>Leaf</name></item></c>");
  folder.Write("last.xml", "<c><item><name>Last</name></item></c>");
  const std::vector<fw::Ref<fw::FolderItem>> second = {
      folder.Write("more.xml", R"(<c>
        <spell><name>Light</name><classes>Cleric</classes></spell>
        <class><name>Fighter</name><autolevel level="5"><feature><name>Extra</name></feature></autolevel></class>
        <item><name>More</name></item></c>)"),
      folder.Item("outer.xml"), folder.Write("then.xml", R"(<c><doc href="gone.xml"/><doc href="last.xml"/></c>)")};

  FailingDarerezodu model, never;
  for (Darerezodu* each : {static_cast<Darerezodu*>(&model), static_cast<Darerezodu*>(&never)}) {
    ASSERT_TRUE(each->LoadCollection(first));
    each->TakeSkippedEntries();
  }
  never.Fails = false;
  const std::string before = Answers(model);
  const std::string heldSpell = model.Spells[0].ToString(), heldClass = model.Classes[0].ToString();

  std::vector<std::string> heard;
  model.LoadCollections(second, [&](const fw::Ref<fw::FolderItem>& file, auto) { heard.push_back(file->Name()); });
  EXPECT_EQ(heard, (Strings{"more.xml", "outer.xml"}));
  EXPECT_EQ(Answers(model), before);
  EXPECT_EQ(model.Spells[0].ToString(), heldSpell);
  EXPECT_EQ(model.Classes[0].ToString(), heldClass);
  EXPECT_EQ(model.TakeUndoneLoads(), std::vector<fw::Ref<fw::FolderItem>>{second[2]});
  EXPECT_EQ(SkippedLines(model), Strings{"# Could not load " + folder.Item("gone.xml")->NativePath() + " (missing)"});
  EXPECT_EQ(model.TakeLoadedBeforeCount(), 0u);

  model.Fails = false;
  model.LoadCollections(second, nullptr);
  never.LoadCollections(second, nullptr);
  EXPECT_EQ(Answers(model), Answers(never));
  EXPECT_NE(Answers(model), before);
  EXPECT_EQ(NamesOf(model.Items), (Strings{"Rope", "Outer", "More", "Leaf", "Last"}));
  EXPECT_EQ(SkippedLines(model), SkippedLines(never));
  // outer.xml, loaded before, brought leaf.xml this time.
  EXPECT_EQ(model.TakeLoadedBeforeCount(), 0u);
  // Merged anew by the later load, the class is what one load merging all
  // three in place makes.
  Darerezodu once;
  once.LoadCollections({first, second[0]}, nullptr);
  EXPECT_EQ(model.Classes[0].ToString(), once.Classes[0].ToString());
  EXPECT_EQ(model.Spells[0].ToString(), once.Spells[0].ToString());
}

namespace {

// Holds this process to `left` bytes of memory more, whatever the
// allocator keeps freed (it reuses that before it maps more): what it has
// is taken into `hoard` first. Large blocks are mapped each apart.
bool HoldTo(size_t left, std::vector<std::unique_ptr<char[]>>& hoard) {
  hoard.reserve(size_t{1} << 22);
  if (::mallopt(M_MMAP_THRESHOLD, 128 << 10) != 1 || !fw::testing_support::LimitAddressSpace(0)) return false;
  fw::testing_support::TakeEveryBlockLeft(hoard);
  // Not a byte to spare now: the limit moves without reading it anew.
  rlimit limit{};
  ::getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur += left;
  return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

} // namespace

// `ulimit -v` at several limits, down to one where the collection itself
// cannot be read: each load into a model holding a large class ends whole,
// or is undone (the merge into the class held does not fit) and the model
// answers what it held before. Each child says by its exit status how its
// load ended; none ends by a signal.
TEST(DarerezoduLoading, ALoadOutOfMemoryLeavesTheModelAnsweringWhatItHeld) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
#endif
  enum Ended { kFailed = 1, kNoLimit = 2, kWhole = 10, kWithoutSome, kAsBefore };
  TempFolder folder;
  std::string levels;
  for (int level = 0; level < 20000; ++level) {
    levels += "<autolevel level=\"" + std::to_string(level % 20 + 1) + "\"><feature><name>Feature " +
              std::to_string(level) + "</name><text>" + Repeated("A long text. ", 60) + "</text></feature></autolevel>";
  }
  const auto held = folder.Write("held.xml", "<c><class><name>Fighter</name><hd>10</hd>" + levels +
                                                 "</class><item><name>Rope</name></item></c>");
  folder.Write("donor.xml", R"(<c><class><name>Fighter</name><autolevel level="20"><feature><name>Capstone</name>
    </feature></autolevel></class><item><name>Torch</name></item></c>)");
  const auto collection =
      folder.Write("collection.xml", R"(<c><doc href="donor.xml"/>)" + Repeated(" ", size_t{8} << 20) + "</c>");
  std::string before;
  {
    LogCapture log;
    Darerezodu model;
    ASSERT_TRUE(model.LoadCollection(held));
    before = Answers(model);
  }

  const auto loadUnder = [&](size_t left) {
    LogCapture log;
    Darerezodu model;
    model.LoadThreads = 2;
    if (!model.LoadCollection(held)) return kFailed;
    std::vector<std::unique_ptr<char[]>> hoard;
    if (!HoldTo(left, hoard)) return kNoLimit;
    const bool loaded = model.LoadCollection(collection);
    const std::vector<SkippedFile> skipped = model.TakeSkippedEntries();
    const std::vector<fw::Ref<fw::FolderItem>> undone = model.TakeUndoneLoads();
    fw::testing_support::LiftAddressSpaceLimit();
    hoard.clear();
    const std::string after = Answers(model);
    if (!loaded) {
      const bool undoneThere = undone == std::vector{collection} && skipped.empty();
      const bool unread = undone.empty() && skipped.size() == 1 &&
                          skipped[0].LogLine() ==
                              "# Could not load " + collection->NativePath() + " (not enough memory to load it)";
      return (undoneThere || unread) && after == before ? kAsBefore : kFailed;
    }
    if (skipped.empty()) return NamesOf(model.Items) == Strings{"Rope", "Torch"} ? kWhole : kFailed;
    for (const SkippedFile& file : skipped) {
      if (file.Reason != SkippedFile::kNotEnoughMemory) return kFailed;
    }
    return kWithoutSome;
  };
  std::vector<int> ended;
  // Whole; undone as the class merges (which copies the class held); the
  // collection itself too large to read.
  for (const size_t left : {size_t{512} << 20, size_t{24} << 20, size_t{16} << 20, size_t{4} << 20}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(loadUnder(left));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << (left >> 20) << " MB left: the child ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == kNoLimit) GTEST_SKIP() << "the limit could not be set here";
    EXPECT_NE(WEXITSTATUS(status), kFailed) << (left >> 20) << " MB left";
    ended.push_back(WEXITSTATUS(status));
  }
  EXPECT_EQ(ended, (std::vector<int>{kWhole, kAsBefore, kAsBefore, kAsBefore}));
}

// Under `ulimit -v` the collection's large entry finds no memory and is
// skipped; added again with memory enough, the collection brings it.
TEST(DarerezoduLoading, ACollectionAddedAgainBringsTheEntriesThatFoundNoMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
#endif
  TempFolder folder;
  folder.Write("a.xml", "<c><item><name>A</name></item></c>");
  const auto big =
      folder.Write("big.xml", "<c><item><name>Big</name></item>" + Repeated(" ", size_t{8} << 20) + "</c>");
  const auto collection = folder.Write("c.xml", R"(<c><doc href="a.xml"/><doc href="big.xml"/></c>)");
  std::vector<std::unique_ptr<char[]>> hoard;
  LogCapture log;
  Darerezodu model;
  model.LoadThreads = 1;
  fw::testing_support::InChild([&] { return HoldTo(size_t{4} << 20, hoard); },
                               [&] {
                                 const bool loaded = model.LoadCollection(collection);
                                 const std::vector<SkippedFile> skipped = model.TakeSkippedEntries();
                                 fw::testing_support::LiftAddressSpaceLimit();
                                 hoard.clear();
                                 ASSERT_TRUE(loaded);
                                 ASSERT_EQ(skipped.size(), 1u);
                                 EXPECT_EQ(skipped[0].LogLine(), "# Could not load " + big->NativePath() +
                                                                     " (not enough memory to load it)");
                                 EXPECT_EQ(NamesOf(model.Items), Strings{"A"});
                                 EXPECT_TRUE(model.LoadCollection(collection));
                                 EXPECT_EQ(NamesOf(model.Items), (Strings{"A", "Big"}));
                                 EXPECT_TRUE(model.TakeSkippedEntries().empty());
                                 EXPECT_EQ(model.TakeLoadedBeforeCount(), 0u);
                               });
}

namespace {

// All that a load shows: what the model compiles to, unformatted and
// formatted, the log's messages (times left out), the user's lines of
// skipped files and what each loaded file reported.
struct LoadOutcome {
  std::string plain;
  std::string formatted;
  Strings messages;
  Strings skipped;
  Strings reported;
  bool operator==(const LoadOutcome&) const = default;
};

LoadOutcome LoadWith(unsigned threads, const std::vector<fw::Ref<fw::FolderItem>>& files) {
  LoadOutcome outcome;
  LogCapture log;
  Darerezodu model;
  model.LoadThreads = threads;
  model.Remove2024Tags = true;
  model.LoadCollections(files, [&](const fw::Ref<fw::FolderItem>& file, Darerezodu::FileLoaded loaded) {
    static const char* const kWhat[] = {" not loaded", " loaded", " loaded before"};
    outcome.reported.push_back(file->Name() + kWhat[int(loaded)]);
  });
  outcome.skipped = SkippedLines(model);
  model.Formatting = false;
  outcome.plain = model.Compile()->ToString();
  model.Formatting = true;
  outcome.formatted = model.Compile()->ToString();
  const std::regex seconds(" took [^ ]+ seconds$");
  for (const std::string& message : log.Messages()) {
    outcome.messages.push_back(std::regex_replace(message, seconds, " took _ seconds"));
  }
  return outcome;
}

// Many files that merge into each other, name each other, repeat, fail and
// log, so that any change of order would show.
std::vector<fw::Ref<fw::FolderItem>> ManyFiles(const TempFolder& folder) {
  constexpr int kFiles = 400;
  for (int i = 0; i < kFiles; ++i) {
    const std::string n = std::to_string(i);
    std::string body = "<item><name>Item " + n + " [2024]</name></item>"
                       "<spell><name>Spell " + std::to_string(i % 50) + "</name><classes>Class " + n +
                       "</classes></spell>"
                       "<spell><name>Spell " + std::to_string(i % 30) + "</name><level>1</level><text>Text " + n +
                       "</text></spell>"
                       "<class><name>Class " + std::to_string(i % 7) + "</name>" + (i % 2 ? "<hd>8</hd>" : "") +
                       "<autolevel level=\"" + n + "\"><feature><name>Feature " + n + "</name></feature></autolevel>"
                       "</class><spell><level>" + n + "</level></spell><widget/>";
    if (i % 40 == 3) {
      folder.Write("f" + n + ".xml", "<c><item>broken</c>");
    } else if (i % 25 == 4) {
      // A collection naming files before and after it, one of them a collection.
      folder.Write("f" + n + ".xml", "<c><doc href=\"f" + std::to_string((i + 7) % kFiles) + ".xml\"/>" + body +
                                         "<doc href=\"f" + std::to_string((i + 300) % kFiles) + ".xml\"/>"
                                         "<doc href=\"f" + std::to_string(i + 25) + ".xml\"/>"
                                         "<doc href=\"missing-" + n + ".xml\"/></c>");
    } else {
      folder.Write("f" + n + ".xml", "<c>" + body + "</c>");
    }
    if (i % 60 == 5) {
      std::filesystem::create_hard_link(folder.Path() / ("f" + n + ".xml"), folder.Path() / ("g" + n + ".xml"));
    }
  }
  std::vector<fw::Ref<fw::FolderItem>> files = fw::FolderItem(folder.Path().string()).Children();
  files.push_back(folder.Item("f17.xml")); // named twice
  return files;
}

} // namespace

// However many threads read ahead, the model fills in the collection's order:
// the same output, log and report as when each file is read as it is filed.
TEST(DarerezoduLoading, ParallelLoadingGivesWhatOneThreadGives) {
  const auto golden = fw::FolderItem::FromNativePath(
      (std::filesystem::path(DZ_TEST_DATA) / "golden" / "collections" / "main.xml").string());
  TempFolder folder;
  const std::vector<fw::Ref<fw::FolderItem>> many = ManyFiles(folder);
  for (const auto& [what, files] : {std::pair{"golden collection", std::vector{golden}}, std::pair{"many files", many}}) {
    SCOPED_TRACE(what);
    const LoadOutcome alone = LoadWith(1, files);
    EXPECT_FALSE(alone.plain.empty());
    for (const unsigned threads : {2u, 8u, Darerezodu().LoadThreads}) {
      EXPECT_TRUE(LoadWith(threads, files) == alone) << threads << " threads";
    }
  }
  // The many files did what they were made for.
  const LoadOutcome outcome = LoadWith(8, many);
  const auto has = [](const Strings& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has(outcome.messages, "Skipped f17.xml :: already loaded"));
  EXPECT_TRUE(has(outcome.messages, "Skipped g5.xml :: already loaded"));
  EXPECT_TRUE(has(outcome.messages, "Error loading f3.xml :: "));
  EXPECT_TRUE(has(outcome.messages, "Darerezodu.Append doc :: Failed")); // an entry's own entry
  EXPECT_TRUE(has(outcome.skipped, "missing-4.xml (missing)"));
  EXPECT_TRUE(has(outcome.reported, "f3.xml not loaded"));
}
