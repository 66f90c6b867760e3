// What a content file holds reaches the saved darerezodu, or the log says
// what was left out: one small file per way content used to get lost.
#include "darerezodu/Darerezodu.h"
#include "darerezodu/tests/StrictXml.h"
#include "darerezodu/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <unicode/utf8.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

struct Case {
  const char* name;
  std::string file; // the content file, loaded as a collection's entry
  bool formatting;  // of the first save
  std::vector<std::string> saved; // texts the first save holds
  std::string logged;             // in a line of the load's log or its skipped files, if any
};

const std::string kCp1252 = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";

std::string Spell(const std::string& fields) {
  return "<compendium><spell><name>S</name><level>1</level>" + fields + "</spell></compendium>";
}

const Case kCases[] = {
    {"windows-1252", kCp1252 + "<compendium><item><name>\x93Quoted\x94 \x80 5</name></item></compendium>",
     false, {"<name>\u201CQuoted\u201D \u20AC 5</name>"}, ""},
    {"not UTF-8 and undeclared", "<compendium><item><name>Caf\xE9</name></item></compendium>", false,
     {"<name>Caf\uFFFD</name>"}, "Read f.xml with 1 unreadable characters replaced by U+FFFD"},
    {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-klingon\"?><compendium><item/></compendium>",
     false, {"<darerezodu version=\"5\" auto_indent=\"NO\"/>"},
     "f.xml (the file declares the unknown encoding \"x-klingon\")"},
    {"mixed content", Spell("<text>Roll <i>twice</i> <b>and</b> keep the higher.</text>"), false,
     {"    <text>Roll <i>twice</i> <b>and</b> keep the higher.</text>\n"}, ""},
    {"formatted CDATA", Spell("<text>Damage: Deals 1d6 <![CDATA[< 2d6]]> and more.</text>"), true,
     {"<text>Damage:\nDeals 1d6 &lt; 2d6 and more.</text>"}, ""},
    {"formatted, leading comment",
     Spell("<text><!-- PHB -->Range: 60 feet</text><text>Second: part</text>"), true,
     {"<text><!-- PHB -->Range: 60 feet</text>\n    <text>Second: part</text>"}, ""},
    {"formatted, inline element", Spell("<text>Roll <i>twice</i> and keep: the higher.</text>"),
     true, {"<text>Roll <i>twice</i> and keep: the higher.</text>"}, ""},
    {"formatted species and spell",
     "<compendium><race><name>Elf</name><trait category=\"description\"><name>Age</name>"
     "<text>Long: lived</text></trait></race><spell><name>S</name><text>Range: 60</text></spell>"
     "</compendium>",
     true, {"<race>\n    <name>Elf</name>\n  </race>", "<text>Range:\n60</text>"}, ""},
};

bool IsUTF8(std::string_view text) {
  for (int32_t i = 0; i < int32_t(text.size());) {
    UChar32 c;
    U8_NEXT(text.data(), i, int32_t(text.size()), c);
    if (c < 0) return false;
  }
  return true;
}

} // namespace

TEST(DarerezoduContentKept, EachFileReachesTheSavedDarerezodu) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.Write("f.xml", c.file);
    const auto collection = folder.Write("c.xml", "<collection><doc href=\"f.xml\"/></collection>");
    LogCapture log;
    Darerezodu model;
    model.LoadCollection(collection);
    if (!c.logged.empty()) {
      std::vector<std::string> lines = log.Messages();
      for (const SkippedFile& skipped : model.TakeSkippedEntries()) lines.push_back(skipped.LogLine());
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                              [&](const std::string& line) { return line.find(c.logged) != std::string::npos; }))
          << ::testing::PrintToString(lines);
    }

    model.Formatting = c.formatting;
    const std::string saved = model.Compile()->ToString();
    for (const std::string& text : c.saved) EXPECT_NE(saved.find(text), std::string::npos) << saved;
    EXPECT_TRUE(IsUTF8(saved));
    EXPECT_EQ(StrictXmlError(saved), "");

    // A formatted save leaves the model as it was loaded.
    model.Formatting = false;
    EXPECT_EQ(model.Compile()->ToString(), Compiled(collection, false));

    // The saved file, loaded and saved again, twice: the same bytes.
    std::string resaved = saved;
    for (int cycle = 0; cycle < 2; ++cycle) {
      resaved = Compiled(folder.Write("saved.xml", resaved), false);
      EXPECT_EQ(resaved, saved) << cycle;
    }
  }
}

namespace {

// Small files of every kind of node a file may hold, spells and classes
// that merge into those of other files, year tags, encodings and a
// replaced character: file `n` of the folder.
std::string SmallFile(int n) {
  const std::string i = std::to_string(n);
  switch (n % 8) {
  case 0:
    return "<?xml version=\"1.0\"?>\n<!-- before the root -->\n<compendium>\n  <item id=\"i" + i +
           "\" b=\"2\" a=\"&amp;&quot;&#9;\"><name>Item " + i +
           " [2024]</name><text>Line one\n  &amp; &lt;two&gt; \"q\" 'a'</text><?note keep this?>"
           "<!-- inside --></item>\n</compendium>\n";
  case 1:
    return "<compendium><spell><name>Spell " + i +
           "</name><level>1</level><text>Roll <i>twice</i> <b>and</b>  keep.</text><text>   </text>"
           "<classes>Bard</classes></spell> text between <item><name>Mixed " + i + "</name></item></compendium>";
  case 2:
    return "<compendium>\r\n\t<monster><name>M" + i +
           "</name><action><name>A</name><text><![CDATA[<b>raw</b> & ]]>after</text></action></monster>"
           "<item><name>Empty</name><value/></item></compendium>";
  case 3:
    return "<?xml version=\"1.0\" encoding=\"windows-1252\"?><compendium><item><name>\x93" + i +
           "\x94 \x80 5</name></item><feat><name>Feat " + i + "</name></feat></compendium>";
  case 4:
    return "<compendium><item><name>Caf\xE9 " + i + "</name></item><spell><name>Spell " + std::to_string(n - 3) +
           "</name><classes>Wizard [2024]</classes></spell></compendium>";
  case 5:
    return "<compendium><class><name>Class " + std::to_string(n % 3) + "</name><hd>8</hd><autolevel level=\"1\">"
           "<feature><name>F" + i + "</name><text>T</text></feature></autolevel></class><item><name>I" + i +
           "</name></item></compendium>";
  case 6:
    return "<compendium><class><name>Class " + std::to_string(n % 3) + " [2024]</name><trait><name>Tr" + i +
           "</name></trait><autolevel level=\"3\"><feature optional=\"YES\"><name>Path: " + i +
           "</name></feature></autolevel></class><item q=\"x\" p=\"y\"><name>\u00DCn\u00EFc\u00F8d\u00E9 " + i +
           "</name></item></compendium>";
  default:
    return "<compendium><background><name>B" + i + "</name><trait><name>Gift</name><text>One</text>"
           "<text>  two  spaces  </text></trait></background><species><name>Elf " + i +
           "</name><trait category=\"description\"><name>Age</name><text>Long: lived</text></trait></species>"
           "<item><name>Last " + i + "</name></item></compendium>";
  }
}

// What a model shows once it has loaded the files, one load for all or a
// load for each: the darerezodu it saves, plain and formatted, and its
// log's messages (times left out).
std::vector<std::string> LoadedTogetherOrApart(const std::vector<fw::Ref<fw::FolderItem>>& files, unsigned threads,
                                               bool together, size_t& itemDocuments) {
  LogCapture log;
  Darerezodu model;
  model.LoadThreads = threads;
  model.Remove2024Tags = true;
  if (together) {
    model.LoadCollections(files, nullptr);
  } else {
    for (const fw::Ref<fw::FolderItem>& file : files) model.LoadCollection(file);
  }
  std::set<fw::Ref<fw::XmlDocument>> documents;
  for (const fw::XmlNode& item : model.Items) documents.insert(item.OwnerDocument());
  itemDocuments = documents.size();
  model.Formatting = false;
  std::vector<std::string> shown{model.Compile()->ToString()};
  model.Formatting = true;
  shown.push_back(model.Compile()->ToString());
  const std::regex seconds(" took [^ ]+ seconds$");
  for (const std::string& message : log.Messages()) shown.push_back(std::regex_replace(message, seconds, ""));
  return shown;
}

} // namespace

// The files of one load share a few documents rather than keeping one each
// (a document takes memory by pages, which a small file leaves mostly
// unused), and what arrives is what each file brings loaded alone: the
// same bytes saved, the same merges, the same log.
TEST(DarerezoduContentKept, SmallFilesOfOneLoadShareDocumentsAndArriveAsLoadedAlone) {
  constexpr int kFiles = 64;
  TempFolder folder;
  std::vector<fw::Ref<fw::FolderItem>> files;
  for (int n = 0; n < kFiles; ++n) files.push_back(folder.Write("f" + std::to_string(n) + ".xml", SmallFile(n)));
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    size_t together = 0, apart = 0;
    const std::vector<std::string> shown = LoadedTogetherOrApart(files, threads, true, together);
    EXPECT_EQ(shown, LoadedTogetherOrApart(files, threads, false, apart));
    EXPECT_EQ(apart, size_t(kFiles)); // a file loaded alone keeps its own document
    EXPECT_LE(together, size_t(kFiles / 8));
    // The files' own marks made it through.
    for (const char* part : {"<item id=\"i8\" b=\"2\" a=\"&amp;&quot;&#09;\">\n    <name>Item 8</name>",
                             "&lt;two&gt; \"q\" 'a'</text><?note keep this?><!-- inside -->",
                             "<![CDATA[<b>raw</b> & ]]>after", "<text>  two  spaces  </text>",
                             "<classes>Bard, Wizard</classes>",
                             "Read f4.xml with 1 unreadable characters replaced by U+FFFD"}) {
      EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                              [&](const std::string& text) { return text.find(part) != std::string::npos; }))
          << part;
    }
  }
}
