/*
 * Merges small template and base item fragments and compares the result with literal lists. The
 * tests pass XML fields to the Merge overloads, which end in MergedItem::Build, and read the item
 * back through the shared fixtures. Whole lists are compared, so a doubled, missing or misplaced
 * field fails like a wrong text. Two tests also look at their inputs afterwards, because merging
 * must copy from them and leave them unchanged.
 */
#include "app/MergedItem.h"

#include "app/tests/MergeFixtures.h"
#include "darerezodu/ZoXMLExtensions.h"

#include <gtest/gtest.h>

namespace {

using namespace merge_fixtures;
using Strings = std::vector<std::string>;

// The output document is local to this function, so the tests rely on the returned node staying
// usable after the function has let go of it.
fw::XmlNode Merge(const ItemTemplate& itemTemplate, const BaseItem& base) {
  auto output = fw::New<fw::XmlDocument>();
  const fw::XmlNode root = output->AppendChild(output->CreateElement("darerezodu"));
  return MergedItem::Build(root, itemTemplate, base);
}

// Both parameters are bare fields without an enclosing element, the template first; swapped
// arguments would still compile.
fw::XmlNode Merge(const std::string& templateFields, const std::string& baseFields) {
  return Merge(Template(templateFields), Base(baseFields));
}

// The first %name%, in either letter case, becomes the base name without its suffix, and the
// suffix goes to the end: "Arrows (20) [2024]" under "%NAME% of Warning" gives "Arrows of Warning
// (20) [2024]". Without %name% the template's name stands, "[2024]" is still carried over, and the
// base name opens the detail in lower case.
TEST(MergedItem, NameAndDetail) {
  struct Case {
    const char* templateName;
    const char* baseName;
    const char* templateDetail;
    const char* baseDetail;
    const char* name;
    const char* detail;
  };
  // A rarity in the base detail gives way to the template's: "simple weapon, common" with "rare"
  // becomes "simple weapon, rare".
  const Case cases[] = {
      {"%name% +1", "Longsword [2024]", "rare", "martial weapon", "Longsword +1 [2024]", "martial weapon, rare"},
      {"%NAME% of Warning", "Arrows (20) [2024]", "rare", "", "Arrows of Warning (20) [2024]", "rare"},
      {"Adamantine Armor", "Chain Mail", "uncommon", "", "Adamantine Armor", "chain mail, uncommon"},
      {"Mithral Armor", "Chain Shirt [2024]", "uncommon", "medium armor", "Mithral Armor [2024]",
       "chain shirt, medium armor, uncommon"},
      {"%name% +1", "Club", "rare", "common", "Club +1", "rare"},
      {"%name% +1", "Club", "rare", "Uncommon", "Club +1", "rare"},
      {"%name% +1", "Club", "rare", "simple weapon, common", "Club +1", "simple weapon, rare"},
      {"%name% %name%", "Club", "rare", "", "Club %name%", "rare"},
      // Parts of the suffix out of the expected order are not repeated.
      {"%name% +1", "Dagger [2024] (Light)", "rare", "", "Dagger +1 (Light) [2024]", "rare"},
      {"%name% +2", "Arrows (20) of Slaying [2024]", "rare", "", "Arrows of Slaying +2 (20) [2024]", "rare"},
  };
  for (const Case& c : cases) {
    // An empty base detail leaves its element out, while the template's detail element is written
    // even when empty.
    const fw::XmlNode item =
        Merge(std::string("<name>") + c.templateName + "</name><detail>" + c.templateDetail + "</detail>",
              std::string("<name>") + c.baseName + "</name>" +
                  (*c.baseDetail ? std::string("<detail>") + c.baseDetail + "</detail>" : "") + "<value>1</value>");
    EXPECT_EQ(Values(item, "name"), Strings{c.name}) << c.templateName << " / " << c.baseName;
    EXPECT_EQ(Values(item, "detail"), Strings{c.detail}) << c.templateName << " / " << c.baseDetail;
  }
}

TEST(MergedItem, FieldsComeInOrderAndOnlyWhenTheyHoldSomething) {
  // The base fields are shuffled to show that the output order is fixed. The base's value, source
  // and modifier are not carried over, while detail and magic appear although neither side has
  // them.
  const fw::XmlNode weapon =
      Merge("<name>%name% +1</name>",
            "<value>15</value><roll>1d4</roll><text>Sharp.</text><dmgType>S</dmgType><dmg2>1d10</dmg2><dmg1>1d8</dmg1>"
            "<property>V, M</property><weight>3</weight><type>M</type><name>Longsword</name><modifier>x</modifier>"
            "<source>Core</source><stealth> </stealth>");
  EXPECT_EQ(ChildNames(weapon), (Strings{"name", "detail", "type", "magic", "weight", "property", "dmg1", "dmg2",
                                         "dmgType", "stealth", "text", "roll"}));
  EXPECT_EQ(Values(weapon, "magic"), Strings{"YES"});
  EXPECT_EQ(Values(weapon, "property"), Strings{"V, M"});
  EXPECT_EQ(Values(weapon, "stealth"), Strings{" "});

  // The sparse case: dmg2 is dropped without a dmg1, and type and weight are written though the
  // base lacks them. With no text on either side three text elements remain: the template's, the
  // separator and the base's.
  const fw::XmlNode bare = Merge("<name>%name% +1</name><magic>NO</magic>",
                                 "<name>Stone</name><property>  </property><dmg2>1d10</dmg2><range>20/60</range>");
  EXPECT_EQ(ChildNames(bare), (Strings{"name", "detail", "type", "weight", "property", "range", "text", "text", "text"}));
  EXPECT_EQ(Values(bare, "type"), Strings{""});
  EXPECT_EQ(Values(bare, "weight"), Strings{""}); // an empty text, not a missing one
  EXPECT_EQ(Values(bare, "property"), Strings{kNoText});
}

// An empty magic element counts like an absent one. For a template that says no, the merged item
// has no magic element at all, rather than one reading NO.
TEST(MergedItem, MagicUnlessTheTemplateSaysNo) {
  const std::pair<const char*, bool> cases[] = {
      {"", true}, {"<magic>Yes</magic>", true}, {"<magic/>", true}, {"<magic>no</magic>", false}, {"<magic>NO</magic>", false}};
  for (const auto& [field, magic] : cases) {
    EXPECT_EQ(Values(Merge(field, "<name>Club</name>"), "magic"), magic ? Strings{"YES"} : Strings{}) << field;
  }
}

// A base with a single text element gets the template's lines inside that text, in front;
// otherwise each line stays an element of its own. Template sources go ahead of the base's, and
// are dropped when the base text has no Source line.
TEST(MergedItem, TextTemplateLinesAndSources) {
  struct Case {
    const char* description;
    std::string baseTexts;
    std::string templateFields;
    Strings texts;
  };
  // The first line has the word without the colon, so taking it for the label would put the
  // template's lines in front of it.
  const std::string versatile =
      "<text>A versatile blade.</text><text/><text>Versatile: This weapon can be used with two hands.</text>"
      "<text>Source: Core Book p. 150</text>";
  // In the line form the template's lines and an empty separator go before a property label. With
  // Light ahead of Finesse in the base, "New." still lands before Finesse, so the position in the
  // text does not choose the label.
  const Case cases[] = {
      {"line form, before a property label", versatile,
       "<text>You gain a +1 bonus.</text><source>Magic Guide p. 12</source>",
       {"A versatile blade.", kNoText, "You gain a +1 bonus.", kNoText,
        "Versatile: This weapon can be used with two hands.", "Source: Magic Guide p. 12, Core Book p. 150"}},
      {"single-text form, in front", "<text>A light blade.\nSource: Core Book p. 150</text>",
       "<text>Grants +1.</text><text>Attuned only.</text><source>Magic Guide p. 12, Extra Book p. 3</source>",
       {"Grants +1.\n\t\tAttuned only.\n\nA light blade.\nSource:\tMagic Guide p. 12,\n\t\t Extra Book p. 3,\n\t\tCore "
        "Book p. 150"}},
      {"line form, sources without blanks", "<text>Blade.</text><text>Source: Core Book p. 150</text>",
       "<source>Magic Guide p. 12,Extra Book p. 3</source>",
       {kNoText, kNoText, "Blade.", "Source: Magic Guide p. 12, Extra Book p. 3, Core Book p. 150"}},
      {"line form, sources with blanks", "<text>Blade.</text><text>Source: Core Book p. 150</text>",
       "<source>Magic Guide p. 12, Extra Book p. 3</source>",
       {kNoText, kNoText, "Blade.", "Source: Magic Guide p. 12, Extra Book p. 3, Core Book p. 150"}},
      {"no Source line in the base text", "<text>Blade.</text><text/><text>More.</text>",
       "<text>New.</text><source>Magic Guide</source>", {"Blade.", kNoText, "New.", kNoText, "More."}},
      {"template without source", "<text>Blade.</text><text>Source: Core</text>", "<text>New.</text>",
       {"New.", kNoText, "Blade.", "Source: Core"}},
      {"the list order of labels decides", "<text>Light: easy.</text><text>Finesse: deft.</text>",
       "<text>New.</text>", {"Light: easy.", "New.", kNoText, "Finesse: deft."}},
      {"no text at all", "", "<text>One.</text><text>Two.</text>", {"One.", "\t\tTwo.", kNoText, kNoText}},
      {"no template text", "<text>Hurled blade.</text><text>Thrown: range 20/60.</text>", "",
       {"Hurled blade.", kNoText, kNoText, "Thrown: range 20/60."}},
  };
  for (const Case& c : cases) {
    const fw::XmlNode item = Merge(c.templateFields, "<name>Blade</name>" + c.baseTexts);
    EXPECT_EQ(Values(item, "text"), c.texts) << c.description;
  }
}

// Just the first "Weapon" is replaced, by "Melee" for type M without a range and by "Ranged" for
// R; a type m with a range keeps the word.
TEST(MergedItem, ModifiersTurnMeleeOrRangedByTheBaseType) {
  struct Case {
    const char* base;
    const char* modifier;
    const char* merged;
  };
  const Case cases[] = {
      {"<type>M</type>", "Weapon attack +1", "Melee attack +1"},
      {"<type>m</type><range>20/60</range>", "Weapon attack +1", "Weapon attack +1"},
      {"<type>R</type><range>80/320</range>", "Weapon attack +1", "Ranged attack +1"},
      {"<type>LA</type>", "Weapon attack +1", "Weapon attack +1"},
      {"<type>M</type>", "Weapon damage, Weapon attack", "Melee damage, Weapon attack"},
  };
  for (const Case& c : cases) {
    const ItemTemplate itemTemplate =
        Template(std::string("<modifier category=\"bonus\">") + c.modifier + "</modifier>");
    const fw::XmlNode item = Merge(itemTemplate, Base(std::string("<name>Blade</name>") + c.base));
    EXPECT_EQ(Values(item, "modifier"), Strings{c.merged}) << c.base;
    EXPECT_EQ(ZoXMLExtensions::NodesWithName(item, "modifier").front().GetAttribute("category"), "bonus");
    // The replacement belongs in the output's copy. Written into the template, "Melee" would stay
    // there for the next base item, and a ranged one would find no "Weapon" to replace.
    EXPECT_EQ(itemTemplate.Modifiers.front().FirstChild().Value(), c.modifier);
  }
}

TEST(MergedItem, BaseRollsThenTemplateRollsAreCopied) {
  const BaseItem base = Base("<name>Dagger</name><roll>1d4</roll>");
  const fw::XmlNode item = Merge(Template("<roll description=\"extra\">1d6</roll>"), base);
  EXPECT_EQ(Values(item, "roll"), (Strings{"1d4", "1d6"}));
  EXPECT_EQ(ZoXMLExtensions::NodesWithName(item, "roll").back().GetAttribute("description"), "extra");
  EXPECT_EQ(ChildNames(base.Element), (Strings{"name", "roll"})); // copied, not moved
}

} // namespace
