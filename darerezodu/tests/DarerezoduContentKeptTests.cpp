// What a content file holds reaches the saved darerezodu, or the log says
// what was left out: one small file per way content used to get lost.
#include "darerezodu/Darerezodu.h"
#include "darerezodu/tests/StrictXml.h"
#include "darerezodu/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <unicode/utf8.h>

#include <algorithm>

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
