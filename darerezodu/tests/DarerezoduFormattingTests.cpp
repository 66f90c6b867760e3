/*
 * Checks the text rules and the species, monster and spell formatting by comparing exact strings.
 * The element tests parse a small XML text, run one formatting method on the node and compare the
 * serialized result, so child order, whitespace and the form of empty elements all count. The
 * spell, species and monster rules build on the text rules, so a change to those can fail tests in
 * each group.
 */
#include "darerezodu/Darerezodu.h"
#include "darerezodu/RegExExtensions.h"
#include "darerezodu/tests/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The using declarations make the formatting methods public here, so tests can call them directly
// and take pointers to them.
class Formatter : public Darerezodu {
public:
  using Darerezodu::FormatMonster;
  using Darerezodu::FormatSpecies;
  using Darerezodu::FormatSpells;
  using Darerezodu::FormatText;
};

// Formats the element with one of the operations and gives it back as text.
std::string Formatted(void (Formatter::*format)(fw::XmlNode&), const std::string& xml) {
  Formatter formatter;
  fw::XmlNode node = Element(xml);
  // A second handle to the same node. The method gets node by reference and could put another one
  // in it, which the comparison below would catch.
  const fw::XmlNode original = node;
  (formatter.*format)(node);
  EXPECT_EQ(node, original) << "the element is changed in place, never replaced";
  return node.ToString();
}

} // namespace

TEST(FormatText, Rules) {
  // Two rules show here: a line feed and tab before a word become two line feeds, and a colon and
  // blank between two words become a colon and line feed. Text from the first "source:" on is
  // kept, whatever its case and even inside a word, so "Resource: Gold" stays whole. "Attack: +4"
  // stays too, as a plus sign is no word character.
  const std::pair<const char*, const char*> cases[] = {
      {"Fire Bolt.\n\tYou hurl a mote of fire. Source: PHB p. 242",
       "Fire Bolt.\n\nYou hurl a mote of fire. Source: PHB p. 242"},
      {"At Higher Levels: When you cast", "At Higher Levels:\nWhen you cast"},
      {"Range: 60 feet\nSource: PHB, Damage: 1d8", "Range:\n60 feet\nSource: PHB, Damage: 1d8"},
      {"Source: A: b", "Source: A: b"},
      {"x: y source: a: b", "x:\ny source: a: b"},
      {"Resource: Gold. Source: PHB", "Resource: Gold. Source: PHB"},
      {"Hit: 5 (1d6 + 2)", "Hit:\n5 (1d6 + 2)"},
      {"Melee Weapon Attack: +4 to hit", "Melee Weapon Attack: +4 to hit"},
      {"a: b c: d", "a:\nb c:\nd"},
      {"", ""},
  };
  Formatter formatter;
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(formatter.FormatText(text), expected) << text;
  }
}

// The word rule runs only on the stretches around each colon and blank:
// the texts come out as from the two rules run over the whole text, also
// where words run into each other, letters are past ASCII or a colon stands
// alone.
TEST(FormatText, GivesWhatTheRulesGiveOnTheWholeText) {
  // Matches do not overlap. In "a: b: c: d" the first takes "a: b", so b is used up and cannot
  // start another; the next is "c: d", giving "a:", "b: c:" and "d" on three lines. No sample may
  // hold "source:", because the reference below has no such exception and would break lines that
  // FormatText keeps.
  const char* texts[] = {
      "a: b: c: d",         "a:: b",         "a: : b",           ": x",              "x: ",
      "a:b: c",             "a: b:c: d",     "Caf\u00E9: cr\u00E8me",  "\u00AB: x\u00BB: y",
      "x\u2014y: z\u00A0w: v", "_a_: _b_",     "1: 2, 3: 4.",      "\n\tA: b\n\tc: d", "a:\tb: c",
      "\u6F22\u5B57: \u304B\u306A", "end:  two blanks: x",
  };
  Formatter formatter;
  for (const char* text : texts) {
    // The reference result is computed by plain replacement over the whole text, tab rule first,
    // so a new sample needs no expected string written by hand.
    const std::string whole = RegExExtensions::ReplaceAllRegEx(
        RegExExtensions::ReplaceAllRegEx(text, "\\n\\t(\\w+)", "\\n\\n$1"), "(\\w+): (\\w+)", "$1:\\n$2");
    EXPECT_EQ(formatter.FormatText(text), whole) << text;
  }
}

// A trait goes when its category is "description" in any case, unless its name is Description; one
// without a name goes as well. The kept Description trait is not formatted, so "Keep: as is" stays
// on one line. In the remaining traits each filled text field is formatted, TEXT included, while a
// text directly under the race is not touched.
TEST(FormatSpecies, DropsDescriptiveTraitsAndFormatsTheOthers) {
  EXPECT_EQ(
      Formatted(
          &Formatter::FormatSpecies,
          "<race><name>Elf</name>"
          "<trait category=\"description\"><name>Description</name><text>Keep: as is</text></trait>"
          "<trait category=\"DESCRIPTION\"><name>Age</name><text>x</text></trait>"
          "<trait category=\"description\"><text>nameless</text></trait>"
          "<trait><name>Darkvision</name><text>Range: 60</text><TEXT>Also: this</TEXT><text/></trait>"
          "<trait category=\"other\"><text>Other: too</text></trait>"
          "<text>Not: a trait</text></race>"),
      "<race><name>Elf</name>"
      "<trait category=\"description\"><name>Description</name><text>Keep: as is</text></trait>"
      "<trait><name>Darkvision</name><text>Range:\n60</text><TEXT>Also:\nthis</TEXT><text/></trait>"
      "<trait category=\"other\"><text>Other:\ntoo</text></trait>"
      "<text>Not: a trait</text></race>");
}

// In an action, trait or legendary entry only the first filled text is formatted, so "More: text"
// stays and Keen's empty text is passed over. A text that already starts with a line feed gets no
// second one. The description is formatted without a line feed in front, and the Armor Class
// action and the reaction keep their text.
TEST(FormatMonster, FirstFilledTextGetsALineEndInFront) {
  EXPECT_EQ(
      Formatted(
          &Formatter::FormatMonster,
          "<monster><description>Big: cat</description>"
          "<action><name>Armor Class</name><text>Plate: armor</text></action>"
          "<action><name>Multiattack</name><text>Attacks: two</text><text>More: text</text></action>"
          "<trait><name>Keen</name><text/><text>Smell: good</text></trait>"
          "<legendary><name>Move</name><text>\nAlready: broken</text></legendary>"
          "<reaction><name>Parry</name><text>Adds: 2</text></reaction></monster>"),
      "<monster><description>Big:\ncat</description>"
      "<action><name>Armor Class</name><text>Plate: armor</text></action>"
      "<action><name>Multiattack</name><text>\nAttacks:\ntwo</text><text>More: text</text></action>"
      "<trait><name>Keen</name><text/><text>\nSmell:\ngood</text></trait>"
      "<legendary><name>Move</name><text>\nAlready:\nbroken</text></legendary>"
      "<reaction><name>Parry</name><text>Adds: 2</text></reaction></monster>");
}

// The fields are joined by line feeds before formatting, empty ones included, so A, an empty field
// and B give A, a blank line and B. That join also lets the tab rule apply to a second field
// starting with a tab. A leading tab in the first field is dropped. A spell with other children
// but no text gains an empty field, while one without children stays as it is.
TEST(FormatSpells, JoinsTextFieldsIntoOneLastField) {
  const std::pair<const char*, const char*> cases[] = {
      {"<spell><text>A</text><name>S</name><text/><text>B</text><classes>C</classes></spell>",
       "<spell><name>S</name><classes>C</classes><text>A\n\nB</text></spell>"},
      {"<spell><name>S</name><text>\tIndented</text></spell>",
       "<spell><name>S</name><text>Indented</text></spell>"},
      {"<spell><name>S</name></spell>", "<spell><name>S</name><text></text></spell>"},
      {"<spell><text>Range: 60 feet</text><text>\tMore</text></spell>",
       "<spell><text>Range:\n60 feet\n\nMore</text></spell>"},
      {"<spell/>", "<spell/>"},
  };
  for (const auto& [xml, expected] : cases) {
    EXPECT_EQ(Formatted(&Formatter::FormatSpells, xml), expected) << xml;
  }
}

TEST(FormatSpells, UsesTheModelsOwnFormatText) {
  class Shouting : public Formatter {
  protected:
    // The input has no colon or tab, so the added mark can come only from this override, reached
    // through the inherited FormatSpells.
    std::string FormatText(const std::string& text) override { return text + "!"; }
  };
  Shouting model;
  fw::XmlNode spell = Element("<spell><text>a</text></spell>");
  model.FormatSpells(spell);
  EXPECT_EQ(spell.ToString(), "<spell><text>a!</text></spell>");
}

// A field's text is all its text and CDATA sections; a field holding
// anything else (an element, a comment) is left as it is.
TEST(FormatFields, ReadAndWriteTheWholeTextOrLeaveTheField) {
  struct Case {
    void (Formatter::*format)(fw::XmlNode&);
    const char* xml;
    const char* expected;
  };
  // Text split around a CDATA section is formatted as one string and becomes plain text, while a
  // lone CDATA section stays CDATA. A monster's first text holding a comment is left, and the next
  // one is not formatted in its stead. One spell field with an element inside keeps the whole
  // spell as it was: nothing is joined, and even "A: b" in the other field is not broken.
  const Case cases[] = {
      {&Formatter::FormatSpecies,
       "<race><trait><text>Range: <![CDATA[60]]> feet</text><text><![CDATA[Keep: kind]]></text>"
       "<text>Note: <!--c-->x</text></trait></race>",
       "<race><trait><text>Range:\n60 feet</text><text><![CDATA[Keep:\nkind]]></text>"
       "<text>Note: <!--c-->x</text></trait></race>"},
      {&Formatter::FormatMonster,
       "<monster><description>Big: <i>cat</i></description>"
       "<action><name>A</name><text><!--c-->Hit: 5</text><text>Also: this</text></action></monster>",
       "<monster><description>Big: <i>cat</i></description>"
       "<action><name>A</name><text><!--c-->Hit: 5</text><text>Also: this</text></action></monster>"},
      {&Formatter::FormatSpells, "<spell><text>A: <![CDATA[b]]></text><text>C</text></spell>",
       "<spell><text>A:\nb\nC</text></spell>"},
      {&Formatter::FormatSpells, "<spell><text>A: b</text><text>x<i>y</i></text></spell>",
       "<spell><text>A: b</text><text>x<i>y</i></text></spell>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Formatted(c.format, c.xml), c.expected) << c.xml;
  }
}
