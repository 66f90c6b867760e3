// Files as users and other programs write them, one small fixture a row:
// what they hold arrives in the saved file, or the log names what was left
// out and why; what is saved is XML to any reader and saves again the same.
#include "app/TemplateMerge.h"
#include "darerezodu/Darerezodu.h"
#include "darerezodu/tests/StrictXml.h"
#include "darerezodu/tests/TestSupport.h"
#include "framework/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// One scenario of the table below. The test writes the files into a folder of their own, loads the
// named ones in order into one model, saves by compiling the model or by merging templates, then
// searches the saved text and the gathered log lines for the expected texts. The rows are filled
// by position, so a field added between two others shifts the values of every row, while one added
// at the end with a default leaves them as they are.
struct Row {
  const char* what;
  // Written first, by path relative to the row's folder ("/" in a text
  // stands for the folder).
  std::vector<std::pair<std::string, std::string>> files;
  // Loaded in turn into one model, each as the user picks a file.
  Strings loads;
  // Done after the first load, before the others.
  std::function<void(const TempFolder&)> between;
  // An item-template file merged with the model's items: then its output
  // is the file saved.
  std::string templates;
  // Copied to the model before its first load. With it on, "Fireball [2024]" is expected as
  // "Fireball", and a tag within a CDATA section has to go too.
  bool removeYearTags = false;
  // Each text is looked for by itself as an exact substring, so spacing and attribute order within
  // it count, but the order of the texts and how often each occurs do not.
  Strings arrives; // in the saved file
  // A match anywhere in the saved text fails the row, so a short text is a broad check: "&#" rules
  // out every numeric reference that might be left.
  Strings absent;  // not in it
  Strings logged;  // each within a line of the user's log or the debug log
};

// Two rows rest on arithmetic. The six replaced characters are 1, 1B, 110000, 2, FFFE and D800;
// the seventh reference, to 9, is a tab, which XML allows, and it arrives as one. In the row past
// U+10FFFF both numbers are 2^32 + 65 (4294967296 + 65 = 4294967361, or 0x100000041), so a reader
// that kept only the low 32 bits would produce "A" twice: hence "aAbAc" among the absent texts.
const Row kRows[] = {
    {"a collection inside a collection brings its own content",
     {{"outer.xml", R"(<c><doc href="inner.xml"/></c>)"},
      {"inner.xml", R"(<c><doc href="leaf.xml"/><item><name>InnerOwn</name></item></c>)"},
      {"leaf.xml", "<c><item><name>Leaf</name></item></c>"}},
     {"outer.xml"},
     nullptr,
     "",
     false,
     {"<name>InnerOwn</name>"},
     {"Leaf"},
     {"Darerezodu.Append doc :: Failed"}},
    {"a stray doc in a content file",
     {{"collection.xml", R"(<c><doc href="content.xml"/></c>)"},
      {"content.xml",
       R"(<compendium><item><name>Sword</name></item><doc href="notes.txt"/><item><name>Axe</name></item></compendium>)"}},
     {"collection.xml"},
     nullptr,
     "",
     false,
     {"<name>Sword</name>", "<name>Axe</name>"},
     {},
     {"Darerezodu.Append doc :: Failed"}},
    {"a collection loaded first as an entry brings its entries when loaded itself",
     {{"outer.xml", R"(<c><doc href="inner.xml"/></c>)"},
      {"inner.xml", R"(<c><doc href="leaf.xml"/><item><name>InnerOwn</name></item></c>)"},
      {"leaf.xml", "<c><item><name>Leaf</name></item></c>"}},
     {"outer.xml", "inner.xml"},
     nullptr,
     "",
     false,
     {"<name>InnerOwn</name>", "<name>Leaf</name>"},
     {},
     {}},
    {"a file written again since it was loaded loads again",
     {{"a.xml", "<c><item><name>First</name></item></c>"}},
     {"a.xml", "a.xml"},
     [](const TempFolder& folder) { folder.Write("a.xml", "<c><item><name>Second, longer</name></item></c>"); },
     "",
     false,
     {"<name>First</name>", "<name>Second, longer</name>"},
     {},
     {}},
    {"references to characters XML cannot hold",
     {{"f.xml",
       R"(<c><item><name>a&#1;b&#x1B;c&#x110000;</name><text kind="&#2;">x&#xFFFE;y&#xD800;z&#9;</text></item></c>)"}},
     {"f.xml"},
     nullptr,
     "",
     false,
     {"<name>a\uFFFDb\uFFFDc\uFFFD</name>", "<text kind=\"\uFFFD\">x\uFFFDy\uFFFDz\t</text>"},
     {"&#"},
     {"Read f.xml with 6 unreadable characters replaced by U+FFFD"}},
    {"spell classes behind a comment",
     {{"f.xml", "<c><spell><name>Bless</name><level>1</level><classes><!-- PHB -->Cleric, Paladin</classes></spell>"
                "<spell><name>Bless</name><classes>Bard</classes></spell></c>"}},
     {"f.xml"},
     nullptr,
     "",
     false,
     {"<classes><!-- PHB -->Cleric, Paladin, Bard</classes>"},
     {"<!--PHB"},
     {}},
    {"spell classes that hold an element",
     {{"f.xml", "<c><spell><name>Bless</name><level>1</level><classes><i>Cleric</i></classes></spell>"
                "<spell><name>Bless</name><classes>Bard</classes></spell></c>"}},
     {"f.xml"},
     nullptr,
     "",
     false,
     {"<classes>\n      <i>Cleric</i>\n    </classes>"},
     {"Bard"},
     {"MergeSpells() :: Couldn't merge the classes of Bless :: a classes field holds an element"}},
    {"a year tag behind a comment",
     {{"f.xml", "<c><spell><name><!--x-->Fireball [2024]</name><classes>Wizard [2024]<![CDATA[, Sorcerer [2024]]]>"
                "</classes></spell></c>"}},
     {"f.xml"},
     nullptr,
     "",
     true,
     {"<name><!--x-->Fireball</name>", "<classes>Wizard, Sorcerer</classes>"},
     {"[2024]"},
     {}},
    {"a template file that opens with a licence header",
     {{"items.xml", "<c><item><name>Dagger</name><type>M</type><value>2</value></item></c>"},
      {"templates.xml", "<?xml version=\"1.0\"?>\n<!-- Licence: CC-BY -->\n<?generator x?>\n"
                        "<templates><itemtemplate><name>%name% +1</name><type>M</type></itemtemplate></templates>"}},
     {"items.xml"},
     nullptr,
     "templates.xml",
     false,
     {"<name>Dagger +1</name>"},
     {},
     {}},
    {"files XML namespaces refuse, and references to entities no DTD is read for, are named",
     {{"collection.xml", R"(<c><doc href="good.xml"/><doc href="prefix.xml"/><doc href="colons.xml"/>)"
                         R"(<doc href="same.xml"/><doc href="nbsp.xml"/><doc href="dash.xml"/><doc href="last.xml"/></c>)"},
      {"good.xml", "<c><item><name>Good</name></item></c>"},
      {"prefix.xml", "<c><item><p:name>Prefixed</p:name></item></c>"},
      {"colons.xml", "<c>\n<item><name>Colons</name><a:b:c/></item></c>"},
      {"same.xml", R"(<c><item xmlns:p="u" xmlns:q="u" p:a="1" q:a="2"><name>Same</name></item></c>)"},
      {"nbsp.xml", "<c><item><name>A&nbsp;B</name></item></c>"},
      {"dash.xml", "<!DOCTYPE compendium [<!ENTITY dash \"\u2014\">]>\n"
                   "<compendium><item><name>A&dash;B</name></item></compendium>"},
      {"last.xml", "<c><item><name>Last</name></item></c>"}},
     {"collection.xml"},
     nullptr,
     "",
     false,
     {"<name>Good</name>", "<name>Last</name>"},
     {"Prefixed", "Colons", "Same", "A&"},
     {R"(# Could not load //prefix.xml (not XML: The namespace prefix "p" of "p:name" is not declared at line 1))",
      R"(# Could not load //colons.xml (not XML: "a:b:c" is not a name XML namespaces allow at line 2))",
      R"(# Could not load //same.xml (not XML: Attributes "p:a" and "q:a" are the same attribute at line 1))",
      R"(# Could not load //nbsp.xml (not XML: The entity "nbsp" is not defined at line 1))",
      R"(# Could not load //dash.xml (not XML: The entity "dash" is not defined (a DOCTYPE is not read) at line 2))"}},
    {"a namespace prefix declared on the root goes with the elements that use it, merged or not",
     {{"a.xml", "<c><class><name>Fighter</name><autolevel level=\"1\">a</autolevel></class></c>"},
      {"b.xml", R"(<c xmlns:x="urn:x"><class><name>Fighter</name><autolevel level="2"><x:feature>Extra</x:feature>)"
                R"(</autolevel></class><item x:id="7"><name>Noted</name></item></c>)"}},
     {"a.xml", "b.xml"},
     nullptr,
     "",
     false,
     {R"(<x:feature xmlns:x="urn:x">Extra</x:feature>)", R"(<item x:id="7" xmlns:x="urn:x">)"},
     {},
     {}},
    {"references to numbers past U+10FFFF",
     {{"f.xml", "<c><item><name>a&#4294967361;b&#x100000041;c</name></item></c>"}},
     {"f.xml"},
     nullptr,
     "",
     false,
     {"<name>a\uFFFDb\uFFFDc</name>"},
     {"aAbAc"},
     {"Read f.xml with 2 unreadable characters replaced by U+FFFD"}},
};

// Loaded as the user picks it, and compiled as the window saves.
std::string Resaved(const TempFolder& folder, const std::string& saved) {
  // Each call writes saved.xml anew. The result is held as a string, so a second pass can replace
  // the file the first one read without losing the text it is compared with.
  return Compiled(folder.Write("saved.xml", saved), false);
}

} // namespace

// All rows run in this one test with EXPECT checks, so a row that fails a check does not keep the
// later ones from running.
TEST(ContentArrives, EachFileArrivesOrIsNamedAndSavesAsXML) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    // A new folder and a new model for each row let rows reuse names such as f.xml without seeing
    // each other's content.
    TempFolder folder;
    for (const auto& [path, text] : row.files) folder.Write(path, text);
    // In place before the model loads anything, so that messages from loading are captured as well
    // as those from saving.
    LogCapture log;
    Strings lines;
    Darerezodu model;
    model.Remove2024Tags = row.removeYearTags;
    for (size_t i = 0; i < row.loads.size(); ++i) {
      // Runs only ahead of the second load: a row with a single load never reaches it, and nullptr
      // makes an empty function, which is skipped.
      if (i == 1 && row.between) row.between(folder);
      // Every file a row loads directly must load, even where entries under it are refused. A file
      // expected to be refused is therefore reached through a doc of a collection, as prefix.xml
      // is through collection.xml.
      EXPECT_TRUE(model.LoadCollection(folder.Item(row.loads[i])));
      // Gathered after each load, so that what an earlier load skipped is kept whatever the next
      // one does.
      for (const SkippedFile& skipped : model.TakeSkippedEntries()) lines.push_back(skipped.LogLine());
    }
    std::string saved;
    if (row.templates.empty()) {
      model.Formatting = false;
      saved = model.Compile()->ToString();
    } else {
      TemplateMerge merge;
      // Takes the model's items as loaded, without compiling the model: Dagger and the template
      // name "%name% +1" give "Dagger +1".
      merge.MergeTemplates(fw::XmlDocument::FromFile(*folder.Item(row.templates)), model.Items);
      merge.Save(*folder.Item("merged.xml"));
      // Read back from disk, so the checks below see what was written to the file.
      saved = folder.Item("merged.xml")->ReadAllText();
    }
    // Read only after the save, so that messages logged while compiling or merging count too.
    for (const std::string& message : log.Messages()) lines.push_back(message);

    for (const std::string& text : row.arrives) EXPECT_NE(saved.find(text), std::string::npos) << text << "\n" << saved;
    for (const std::string& text : row.absent) EXPECT_EQ(saved.find(text), std::string::npos) << text << "\n" << saved;
    // A copy, because the folder's path is put into it and the table is const.
    for (std::string line : row.logged) {
      // "//prefix.xml" becomes the full path of prefix.xml in this row's folder. Every "//" is
      // replaced, so an expected text cannot hold one for another purpose.
      line = fw::ReplaceAll(line, "//", folder.Path().string() + "/");
      // Any line that contains the text will do, whether it came from a skipped entry or the log.
      // Lines no row expects are not failures.
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(line) != l.npos; }))
          << line << "\n" << ::testing::PrintToString(lines);
    }
    // Comparing the error text rather than a flag makes a failure print what the strict reader
    // objected to.
    EXPECT_EQ(StrictXmlError(saved), "");
    // Loaded and saved again, twice: the same bytes (a darerezodu at once,
    // the merged items once laid out as a darerezodu).
    const std::string resaved = Resaved(folder, saved);
    EXPECT_EQ(Resaved(folder, resaved), resaved);
    // Together with the check above, this holds the saved text and both later saves equal for a
    // compiled model; for a merged file only the two later saves must agree.
    if (row.templates.empty()) {
      EXPECT_EQ(resaved, saved);
    }
  }
}
