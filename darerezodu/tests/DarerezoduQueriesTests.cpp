/*
 * Checks the queries that pick names or nodes out of a model's classes, items, creatures and
 * spells. The tests fill the model's arrays directly with nodes parsed from short XML strings, so
 * no file is loaded, and compare each result in order. Log lines are captured as well, since some
 * queries report through the log besides their return value.
 */
#include "darerezodu/Darerezodu.h"
#include "darerezodu/tests/DarerezoduInternals.h"
#include "darerezodu/tests/TestSupport.h"
#include "framework/Exceptions.h"

#include <gtest/gtest.h>

using Strings = std::vector<std::string>;

namespace {

// A class without "subclass" whose features carry the given names, one
// autolevel each.
std::string ClassWithFeatures(const std::string& name, const Strings& features,
                              const std::string& subclass = "") {
  // The texts go in unescaped, so a name holding & or < would break the markup.
  std::string xml = "<class><name>" + name + "</name>";
  // With an empty subclass the element is left out altogether, and the archetype has to come from
  // the feature names.
  if (!subclass.empty()) xml += "<subclass>" + subclass + "</subclass>";
  for (const std::string& feature : features) {
    xml += "<autolevel><feature><name>" + feature + "</name></feature></autolevel>";
  }
  return xml + "</class>";
}

} // namespace

TEST(ClassQueries, GetClassNamesListsClassesWithAHitDie) {
  LogCapture log;
  Darerezodu model;
  EXPECT_TRUE(model.GetClassNames().empty());
  // Commoner's hit die is present but empty, which drops the class. A class without a name keeps
  // its place as an empty string, and of two name elements the later one counts, hence "Second".
  model.Classes = {Element("<class><name>Fighter</name><hd>10</hd></class>"),
                   Element("<class><hd>d10</hd></class>"),
                   Element("<class><name>Commoner</name><hd/></class>"),
                   Element("<class><name>First</name><hd>8</hd><name>Second</name></class>")};
  EXPECT_EQ(model.GetClassNames(), (Strings{"Fighter", "", "Second"}));
}

TEST(ClassQueries, ArchetypeAndSubclassNames) {
  struct Case {
    const char* description;
    std::string xml;
    std::string archetype;
    Strings subclasses;
  };
  // Each class goes through both queries. With the subclass field "Order", "Order:Beta " gives
  // "Beta": the text after the colon, trimmed, while "Other: X" has another prefix and is passed
  // over. Without the field, "Order: Alpha" followed by "Alpha Strike" makes "Order" the
  // archetype, but a "Second Wind" between them leaves none. A bare "Order:" still yields an
  // entry, an empty one.
  const Case cases[] = {
      {"the subclass field decides",
       ClassWithFeatures("F", {"Order: Alpha", "Order:Beta ", "Other: X"}, "Order"),
       "Order",
       {"Alpha", "Beta"}},
      {"a title that the next feature begins with",
       ClassWithFeatures("F", {"Order: Alpha", "Alpha Strike"}),
       "Order",
       {"Alpha"}},
      {"the title's last word in parentheses",
       ClassWithFeatures("F", {"Order: Path of Stars", "Starlight (Stars)"}),
       "Order",
       {"Path of Stars"}},
      {"the whole title in parentheses",
       ClassWithFeatures("F", {"Order: Path of Stars", "Starlight (Path of Stars)"}),
       "Order",
       {"Path of Stars"}},
      {"only neighbours count",
       ClassWithFeatures("F", {"Order: Alpha", "Second Wind", "Alpha Strike"}),
       "",
       {}},
      {"a subclass: feature",
       ClassWithFeatures("F", {"Subclass: Alpha", "Subclass: Beta"}),
       "Subclass",
       {"Alpha", "Beta"}},
      {"subclass: wins over the neighbour test",
       ClassWithFeatures("F", {"Order: Alpha", "Subclass: Beta"}),
       "Subclass",
       {"Beta"}},
      {"case of the features",
       ClassWithFeatures("F", {"ORDER: Alpha", "order: Beta", "Order:"}, "Order"),
       "Order",
       {"Alpha", "Beta", ""}},
  };
  for (const Case& c : cases) {
    // A new capture and model for each case keep one case's log lines out of the next one's
    // comparison.
    LogCapture log;
    Darerezodu model;
    const fw::XmlNode classNode = Element(c.xml);
    EXPECT_EQ(model.GetClassArchetype(classNode), c.archetype) << c.description;
    EXPECT_EQ(model.GetSubclassNames(classNode), c.subclasses) << c.description;
    // Both queries have run by now, yet a class without an archetype may leave one line in total,
    // so only one of the two reports it. Where an archetype is found, nothing is logged.
    const Strings expectedLog =
        c.archetype.empty() ? Strings{"No archetype found for class: F"} : Strings{};
    EXPECT_EQ(log.Messages(), expectedLog) << c.description;
  }
}

TEST(ClassQueries, AbsentClassElement) {
  LogCapture log;
  Darerezodu model;
  // The two queries treat a null node differently: this one returns an empty list, the archetype
  // query throws. Neither logs.
  EXPECT_TRUE(model.GetSubclassNames(fw::XmlNode()).empty());
  EXPECT_THROW(model.GetClassArchetype(fw::XmlNode()), fw::NilObjectException);
  EXPECT_TRUE(log.Lines.empty());
}

TEST(ClassQueries, SubclassNamesOfTheWholeModel) {
  LogCapture log;
  Darerezodu model;
  // Wizard has no archetype, so it adds no entry to the result, only a log line.
  model.Classes = {Element(ClassWithFeatures("Fighter", {"Order: Alpha", "Order: Beta"}, "Order")),
                   Element(ClassWithFeatures("Wizard", {"Spellcasting"}))};
  EXPECT_EQ(DarerezoduInternals::GetSubclassNamesBCK(model),
            (Strings{"Fighter :: Alpha", "Fighter :: Beta"}));
  const Strings messages = log.Messages();
  // Stops the test here on a wrong count, since the next lines index into the messages.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "No Archetype found, Wizard");
  // The elapsed time differs from run to run, so only the start of the line is compared; rfind
  // from position 0 matches nowhere but there.
  EXPECT_EQ(messages[1].rfind("GetSubclassNames took ", 0), 0u);
}

TEST(ContentQueries, SelectByField) {
  LogCapture log;
  Darerezodu model;
  // Each item is named after its magic value, so the expected lists show directly which spellings
  // are accepted.
  for (const char* value : {"YES", "yes", "1", "True", "0", "", " YES"}) {
    model.Items.push_back(Element(std::string("<item><name>") + value + "</name><magic>" + value +
                                  "</magic></item>"));
  }
  model.Items.push_back(Element("<item><name>missing</name></item>"));
  // The same scheme for npc: "true" counts here, but with a trailing space it does not.
  for (const char* value : {"YES", "1", "true", "No", "true "}) {
    model.Creatures.push_back(Element(std::string("<monster><name>") + value + "</name><npc>" +
                                      value + "</npc></monster>"));
  }
  // A spell counts as full once it has a level, and 0 is one. The last spell's first level is
  // empty, but the filled one after it is enough.
  model.Spells = {Element("<spell><name>cantrip</name><level>0</level></spell>"),
                  Element("<spell><name>entry</name><classes>Bard</classes></spell>"),
                  Element("<spell><name>late</name><level/><level>3</level></spell>")};

  // The two item queries split the items between them: whatever is not magic is base, including
  // the item with no magic field. The creature queries divide theirs the same way.
  EXPECT_EQ(NamesOf(model.GetItemsMagic()), (Strings{"YES", "yes", "1"}));
  EXPECT_EQ(NamesOf(model.GetItemsBase()), (Strings{"True", "0", "", " YES", "missing"}));
  EXPECT_EQ(NamesOf(model.GetCreaturesNPC()), (Strings{"YES", "1", "true"}));
  EXPECT_EQ(NamesOf(model.GetCreaturesMonsters()), (Strings{"No", "true "}));
  EXPECT_EQ(NamesOf(model.GetFullSpells()), (Strings{"cantrip", "late"}));

  // The results hold the model's own nodes.
  ZoXMLExtensions::SetValueOfNodeWithName(model.GetItemsMagic()[0], "name", "Renamed");
  EXPECT_EQ(ZoXMLExtensions::ValueOfNodeWithName(model.Items[0], "name"), "Renamed");

  Darerezodu empty;
  EXPECT_TRUE(empty.GetFullSpells().empty());
  EXPECT_TRUE(empty.GetItemsMagic().empty());
  EXPECT_TRUE(empty.GetCreaturesNPC().empty());
}
