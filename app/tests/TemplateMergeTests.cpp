/*
 * Checks how templates and base items are read, which pairs of them merge, and what a whole run
 * outputs, reports and logs. The first tests call the reading and deciding functions directly on
 * small fragments. The TemplateMergeRun fixture then supplies a compendium of five items and
 * collects log lines, so that its tests can follow a run from the template document to the output
 * root, the skipped names and the saved file.
 */
#include "app/TemplateMerge.h"

#include "app/tests/MergeFixtures.h"
#include "framework/Exceptions.h"
#include "framework/System.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace merge_fixtures;
using Strings = std::vector<std::string>;

// Field names match in any letter case, and of repeated fields the last one holding something
// wins: "dagger," replaces "Club", but the later empty name does not clear "%name% +1". Text,
// modifier and roll elements are collected instead.
TEST(ItemTemplate, ReadsFieldsThatHoldSomethingLastOneWinning) {
  const fw::XmlNode element = Element(
      "<ItemTemplate kind=\"x\"><Name>%name% +1</Name><match>Club</match><match>dagger,</match>"
      "<type>M, R</type><!-- note --><text>One.</text><text/><text>Two.</text><name/><magic>NO</magic>"
      "<modifier category=\"bonus\">Weapon attack +1</modifier><roll>1d6</roll><unknown>u</unknown>"
      "<detail> rare </detail></ItemTemplate>");
  const ItemTemplate read = ItemTemplate::Read(element);
  EXPECT_EQ(read.Name, "%name% +1");
  // Lists are split at commas and kept as they are: the trailing comma leaves an empty entry, and
  // " R" below keeps its blank. Decide has to cope with both.
  EXPECT_EQ(read.Matches, (Strings{"dagger", ""}));
  EXPECT_EQ(read.Types, (Strings{"M", " R"}));
  EXPECT_EQ(read.TextLines, (Strings{"One.", "Two."}));
  EXPECT_EQ(read.Magic, "NO");
  EXPECT_EQ(read.Detail, " rare ");
  EXPECT_TRUE(read.Properties.empty() && read.Excludes.empty() && read.Source.empty());
  // Stops the test here on a wrong count, because front() needs an element.
  ASSERT_EQ(read.Modifiers.size(), 1u);
  EXPECT_EQ(read.Modifiers.front().GetAttribute("category"), "bonus");
  EXPECT_EQ(read.Rolls.size(), 1u);
}

TEST(ItemTemplate, WhichChildrenOfTheRootAreTemplates) {
  // The element name counts in any letter case, and the element must have a child; a comment is
  // enough, so a template may hold no field at all.
  const std::pair<const char*, bool> cases[] = {
      {"<itemtemplate><name>A</name></itemtemplate>", true}, {"<ITEMTEMPLATE><name>A</name></ITEMTEMPLATE>", true},
      {"<itemtemplate><!-- only a note --></itemtemplate>", true}, {"<itemtemplate/>", false},
      {"<template><name>A</name></template>", false}};
  for (const auto& [xml, isTemplate] : cases) EXPECT_EQ(ItemTemplate::IsTemplate(Element(xml)), isTemplate) << xml;
}

TEST(BaseItem, MagicItemsAreNeverBaseItems) {
  // An empty magic element means not magic here, the opposite of a template's, where it leaves the
  // merged item magic.
  const std::pair<const char*, bool> cases[] = {{"<magic>Yes</magic>", true}, {"<magic>true</magic>", true},
                                                {"<magic>1</magic>", true},   {"<magic>NO</magic>", false},
                                                {"<magic>0</magic>", false},  {"<magic>false</magic>", false},
                                                {"<magic/>", false},          {"", false}};
  for (const auto& [field, magic] : cases) EXPECT_EQ(BaseItem::IsMagic(Element("<item>" + std::string(field) + "</item>")), magic) << field;
}

TEST(BaseItem, ProficiencyIsTheLineAfterTheLabel) {
  // The value is what follows the category and its comma, up to the line feed that joins the next
  // text element. The same label in the last text element therefore gives an empty string.
  const std::pair<const char*, const char*> cases[] = {
      {"<text>Proficiency: martial, longsword</text><text>More.</text>", "longsword"},
      {"<text>A blade.</text><text>Proficiency: martial, longsword</text>", ""}, // no line feed follows
      {"<text>proficiency: simple, dagger</text><text/><text>More.</text>", "dagger"},
      {"<text>Blade.</text>", ""}};
  for (const auto& [texts, proficiency] : cases) EXPECT_EQ(Base(texts).Proficiency, proficiency) << texts;
}

// A hit in one of the match, type or property lists is enough, and an exclusion is decided before
// a missing value, so an excluded item is not reported as skipped.
TEST(TemplateMerge, DecidesEachPairByTheTemplateLists) {
  using Outcome = TemplateMerge::Outcome;
  struct Case {
    const char* templateFields;
    const char* baseFields;
    Outcome outcome;
  };
  // It has a value, so the rows using it cannot end in SkipWithoutValue.
  const char* const longsword = "<name>Longsword</name><type>M</type><property>V, M</property><value>15</value>";
  // The lists compare differently. A type entry must equal the base type, blanks included. A
  // property entry need only occur in the base's properties, so "F" hits "FIN" but not "V, M". A
  // match entry is trimmed and may also be part of the proficiency, as "sword" is of "longsword".
  // An exclude entry is trimmed and ignores letter case.
  const Case cases[] = {
      {"<match>Longsword </match>", longsword, Outcome::Merge},
      {"<match>Club</match>", longsword, Outcome::NoMatch},
      {"<type>M, R</type>", longsword, Outcome::Merge},
      {"<type>R, M</type>", longsword, Outcome::NoMatch}, // " M" is not "M"
      {"<property>M</property>", longsword, Outcome::Merge},
      {"<property>F</property>", longsword, Outcome::NoMatch},
      {"<property>F</property>", "<name>Rapier</name><property>FIN</property><value>1</value>", Outcome::Merge},
      {"<type>M</type><exclude>Club, longsword</exclude>", longsword, Outcome::Excluded},
      {"<type>M</type>", "<name>Longsword</name><type>M</type>", Outcome::SkipWithoutValue},
      {"<type>M</type><exclude>Longsword</exclude>", "<name>Longsword</name><type>M</type>", Outcome::Excluded},
      {"<match>Longsword</match>",
       "<name>Blade</name><text>Proficiency: martial, longsword</text><text>x</text><value>1</value>", Outcome::Merge},
      {"<match>sword</match>",
       "<name>Blade</name><text>Proficiency: martial, longsword</text><text>x</text><value>1</value>", Outcome::Merge},
      {"<type>M</type><exclude>Blade</exclude>", "<type>M</type><value>1</value>", Outcome::Merge},
      {"", longsword, Outcome::NoMatch},
      // A stray comma must not make a template apply to everything.
      {"<match>Dagger,</match>",
       "<name>Blade</name><text>Proficiency: martial, longsword</text><text>x</text><value>1</value>", Outcome::NoMatch},
      {"<match>Dagger, </match>",
       "<name>Bow</name><text>Proficiency: light crossbow</text><text>x</text><value>1</value>", Outcome::NoMatch},
      {"<property>2H,</property>", longsword, Outcome::NoMatch},
      {"<type>,</type>", longsword, Outcome::NoMatch},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TemplateMerge::Decide(Template(c.templateFields), Base(c.baseFields)), c.outcome)
        << c.templateFields << " / " << c.baseFields;
  }
}

// Of the five items Longsword and Dagger can merge; Club and the nameless item have no value, and
// Flame Tongue is magic.
class TemplateMergeRun : public ::testing::Test {
protected:
  void SetUp() override {
    // The sink captures this fixture, so the one it replaces is kept and put back in TearDown;
    // otherwise later log lines would go to a destroyed object.
    mPreviousSink = fw::System::SetLogSink([this](const std::string& line) { mLog.push_back(line); });
    mItems = fw::XmlDocument::FromText(
        "<compendium>"
        "<item><name>Longsword</name><type>M</type><value>15</value><text>Proficiency: martial, longsword</text>"
        "<text>Versatile: two hands.</text></item>"
        "<item><name>Club</name><type>M</type></item>"
        "<item><name>Flame Tongue</name><type>M</type><magic>YES</magic><value>5000</value></item>"
        "<item><type>M</type></item>"
        "<item><name>Dagger</name><type>M</type><value>2</value></item>"
        "</compendium>");
    // The magic and the nameless item are passed on too, which leaves the filtering to the merge.
    for (const fw::XmlNode& item : mItems->DocumentElement().Children()) mBaseItems.push_back(item);
  }
  void TearDown() override { fw::System::SetLogSink(mPreviousSink); }

  fw::Ref<fw::XmlDocument> mItems;
  std::vector<fw::XmlNode> mBaseItems;
  Strings mLog;
  fw::System::LogSink mPreviousSink;
};

// Templates form the outer loop and items the inner one, so both "+1" and "of Warning" results
// come before the first "+2". The first and last templates both hit Club by its type, yet its name
// is listed once.
TEST_F(TemplateMergeRun, MergesByTemplateThenByItemAndReportsEachSkippedNameOnce) {
  // The root's name does not matter. The note and the childless itemtemplate are passed over
  // without a log line.
  const auto templates = fw::XmlDocument::FromText(
      "<anything><itemtemplate><name>%name% +1</name><type>M</type><exclude>Dagger</exclude></itemtemplate>"
      "<note>not a template</note><itemtemplate/>"
      "<itemtemplate><name>%name% of Warning</name><match>Longsword,Dagger</match></itemtemplate>"
      "<itemtemplate><name>%name% +2</name><type>M</type></itemtemplate></anything>");
  // Both documents are kept as text to show afterwards that the run changed neither.
  const std::string itemsBefore = mItems->ToString();
  const std::string templatesBefore = templates->ToString();
  TemplateMerge merge;
  merge.MergeTemplates(templates, mBaseItems);

  Strings names;
  for (const fw::XmlNode& item : merge.OutputRoot().Children()) names.push_back(Values(item, "name").front());
  EXPECT_EQ(names, (Strings{"Longsword +1", "Longsword of Warning", "Dagger of Warning", "Longsword +2", "Dagger +2"}));
  // The nameless item is skipped under an empty name, so Club is the one name to be seen in the
  // report.
  EXPECT_EQ(merge.Skipped(), (Strings{"Club", ""}));
  EXPECT_EQ(merge.Report(), "Skipped matched items without value:\n\nClub\n\n");
  EXPECT_EQ(mItems->ToString(), itemsBefore);
  EXPECT_EQ(templates->ToString(), templatesBefore);
  EXPECT_TRUE(mLog.empty());
}

// Nothing inside a template is reported: match, type and property entries
// that hit no base item only match nothing.
TEST_F(TemplateMergeRun, ListEntriesThatMatchNoItemAreNotReported) {
  TemplateMerge merge;
  merge.MergeTemplates(
      fw::XmlDocument::FromText(
          "<t><itemtemplate><name>%name% +1</name><type>M, R</type><property>Z</property></itemtemplate>"
          "<itemtemplate><name>%name% +2</name><type> R,</type><match>Dagger, Halberd</match></itemtemplate>"
          "<itemtemplate><name>%name% +3</name><match>Halberd</match></itemtemplate></t>"),
      mBaseItems);
  // The first template hits Longsword and Dagger by type M, although neither has property Z. The
  // second hits Dagger by its match entry, and the third hits nothing: 2 + 1 + 0 = 3.
  EXPECT_EQ(merge.OutputRoot().ChildCount(), 3u);
  EXPECT_EQ(merge.Report(), "Skipped matched items without value:\n\nClub\n\n");
  EXPECT_TRUE(mLog.empty());
}

TEST_F(TemplateMergeRun, AFileWithoutTemplateRootLogsAndLeavesTheOutputEmpty) {
  for (const char* text : {"<!-- first --><root/>", "<root/>"}) {
    // Cleared on each turn, so that the size check below counts the lines of one run.
    mLog.clear();
    TemplateMerge merge;
    merge.MergeTemplates(fw::XmlDocument::FromText(text), mBaseItems);
    EXPECT_EQ(merge.OutputRoot().ChildCount(), 0u) << text;
    ASSERT_EQ(mLog.size(), 1u) << text;
    // The text before the bracket is left out of the comparison.
    EXPECT_NE(mLog.front().find("] no xroot"), std::string::npos) << mLog.front();
    EXPECT_EQ(merge.Report(), "Skipped matched items without value:\n\n");
  }
}

// The member is public: given no document it raises, nothing merged.
TEST_F(TemplateMergeRun, NoTemplateDocumentRaisesAndMergesNothing) {
  TemplateMerge merge;
  EXPECT_THROW(merge.MergeTemplates(nullptr, mBaseItems), fw::NilObjectException);
  EXPECT_EQ(merge.OutputRoot().ChildCount(), 0u);
  EXPECT_TRUE(merge.Skipped().empty());
}

// The proficiency and the sources are found by their fixed markers whatever
// the text's size: past 10 MiB a search that counts its steps gave up.
TEST(TemplateMergeLarge, AnItemOfAnySizeMergesByItsProficiencyWithItsSourcesMoved) {
  // The small size is the control. The large one is 11 << 20 = 11534336 bytes per run, above the
  // 10485760 bytes of 10 MiB.
  for (const size_t runBytes : {size_t(10), size_t(11) << 20}) {
    const std::string proficiencyRun(runBytes, 'p');
    const std::string sourceRun(runBytes, 's');
    TemplateMerge merge;
    // The name "Great Bow" does not contain "longbow", so the match can come from the proficiency
    // alone.
    merge.MergeTemplate(Template("<name>%name% +1</name><match>longbow</match><source>DMG</source><text>Magic.</text>"),
                        {Element("<item><name>Great Bow</name><type>R</type><value>50</value><text>"
                                 "Proficiency: martial, longbow " + proficiencyRun + "\nSource: PHB " + sourceRun +
                                 "\n</text></item>")});
    ASSERT_EQ(merge.OutputRoot().ChildCount(), 1u) << runBytes;
    const fw::XmlNode merged = merge.OutputRoot().FirstChild();
    EXPECT_EQ(Values(merged, "name"), Strings{"Great Bow +1"});
    // The base has one text element, so the result is one text too, with DMG put before PHB and
    // the final line feed gone. Comparing inside EXPECT_TRUE makes a failure print the size
    // instead of texts of more than 22 MiB.
    EXPECT_TRUE(Values(merged, "text") == Strings{"Magic.\n\nProficiency: martial, longbow " + proficiencyRun +
                                                  "\nSource:\tDMG,\n\t\tPHB " + sourceRun})
        << runBytes;
  }
}

TEST_F(TemplateMergeRun, SaveWritesAnIndentedItemsDarerezodu) {
  TemplateMerge merge;
  merge.MergeTemplate(Template("<name>%name% +1</name><match>Dagger</match>"), mBaseItems);
  // The process id keeps test processes running at the same time from writing to the same file.
  const auto file = std::filesystem::temp_directory_path() / ("merged-" + std::to_string(::getpid()) + ".xml");
  merge.Save(fw::FolderItem(file.string()));
  const std::string written = fw::FolderItem(file.string()).ReadAllText();
  // Removed before the comparison, so a mismatch leaves no file behind.
  std::filesystem::remove(file);
  // Elements holding an empty text are written as a pair of tags, and those without any text as a
  // single tag. The Dagger's value is not written, and no line feed follows the closing tag.
  EXPECT_EQ(written, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<darerezodu version=\"5\" auto_indent=\"NO\">\n"
                     "  <item>\n"
                     "    <name>Dagger +1</name>\n"
                     "    <detail></detail>\n"
                     "    <type>M</type>\n"
                     "    <magic>YES</magic>\n"
                     "    <weight></weight>\n"
                     "    <property/>\n"
                     "    <text/>\n"
                     "    <text/>\n"
                     "    <text/>\n"
                     "  </item>\n"
                     "</darerezodu>");
}

} // namespace
