/*
 * Checks how a Darerezodu model joins classes and spells that share a name, and how it looks those
 * names up. Most tests build elements from XML text, pass them one at a time to Append and compare
 * the resulting Classes or Spells with expected text. Order is part of each expectation, since an
 * element already stored and one arriving later play different roles in a merge. The lookup tests
 * call MatchNodes directly and hold it to the answers a plain front-to-back walk would give, even
 * after the list or a name in it was changed from outside. A LogCapture stands beside the model
 * wherever log lines are counted or expected to be absent.
 */
#include "darerezodu/Darerezodu.h"
#include "darerezodu/tests/DarerezoduInternals.h"
#include "darerezodu/tests/TestSupport.h"
#include "framework/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using Strings = std::vector<std::string>;

namespace {

// Files the elements one after another into a new model.
void Load(Darerezodu& model, std::initializer_list<const char*> elements) {
  // Appends strictly in list order, so an earlier element is the stored side of a merge and a
  // later one with the same name is the incoming side. Reordering the arguments of a Load call
  // therefore changes what a test checks.
  for (const char* xml : elements) DarerezoduInternals::Append(model, Element(xml));
}

// Compares whole markup, so the order of children and the difference between a field that is
// missing and one that is empty both count in an expectation.
std::vector<std::string> Serialised(const std::vector<fw::XmlNode>& nodes) {
  std::vector<std::string> texts;
  for (const fw::XmlNode& node : nodes) texts.push_back(node.ToString());
  return texts;
}

} // namespace

// One class acts as base and the other as donor. The incoming class is the base unless only the
// stored one carries hd. Single values come from the base alone, while traits and autolevels are
// taken from both, the base's first. In the first case the stored armor "all" is therefore lost
// although the incoming class has no armor, yet trait s and level s1 survive behind n and n1.
TEST(ClassMerge, BaseAndDonor) {
  struct Case {
    const char* description;
    const char* stored;
    const char* incoming;
    const char* merged;
  };
  // The name in the merged text also comes from the base, which is why the spelling differs
  // between FIGHTER in the first case and Fighter in the second. In the last case the lookup
  // matches on the first name, Rogue, but the merged class is called Thief.
  const Case cases[] = {
      {"both carry hd: the new class's single values win",
       "<class><name>Fighter</name><hd>10</hd><armor>all</armor><trait>s</trait><autolevel>s1</autolevel></class>",
       "<class><name>FIGHTER</name><hd>8</hd><trait>n</trait><autolevel>n1</autolevel></class>",
       "<class><name>FIGHTER</name><hd>8</hd><trait>n</trait><trait>s</trait><autolevel>n1</autolevel><autolevel>s1</autolevel></class>"},
      {"only the stored class carries hd: it stays the base",
       "<class><name>Fighter</name><hd>10</hd><trait>s</trait><autolevel>s1</autolevel></class>",
       "<class><name>fighter</name><autolevel>n3</autolevel><trait>n</trait></class>",
       "<class><name>Fighter</name><hd>10</hd><trait>s</trait><trait>n</trait><autolevel>s1</autolevel><autolevel>n3</autolevel></class>"},
      {"neither carries hd: the new class is the base",
       "<class><name>Fighter</name><wealth>5d4</wealth></class>",
       "<class><name>Fighter</name><tools>none</tools></class>",
       "<class><name>Fighter</name><tools>none</tools></class>"},
      {"fixed order of single values, then traits, then levels; others dropped",
       "<class><name>Mage</name></class>",
       "<class><autolevel>1</autolevel><subclass>School</subclass><!--c--><slotsReset>L</slotsReset><trait>t</trait><hd>6</hd><spellAbility>Int</spellAbility><numSkills>2</numSkills><other>x</other><weapons>w</weapons><proficiency>p</proficiency><wealth>w</wealth><armor>a</armor><tools>t</tools><name>Mage</name></class>",
       "<class><name>Mage</name><hd>6</hd><proficiency>p</proficiency><spellAbility>Int</spellAbility><numSkills>2</numSkills><armor>a</armor><weapons>w</weapons><tools>t</tools><wealth>w</wealth><slotsReset>L</slotsReset><subclass>School</subclass><trait>t</trait><autolevel>1</autolevel></class>"},
      {"a base with two names keeps the last", "<class><name>Rogue</name></class>",
       "<class><name>Rogue</name><hd>8</hd><name>Thief</name></class>",
       "<class><name>Thief</name><hd>8</hd></class>"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    Darerezodu model;
    const fw::XmlNode stored = Element(c.stored);
    // An unrelated class takes index 0, so the checks on index 1 also prove that the merged class
    // keeps the position of the stored one.
    Load(model, {"<class><name>Other</name></class>"});
    DarerezoduInternals::Append(model, stored);
    DarerezoduInternals::Append(model, Element(c.incoming));
    // Stops the test here if the merge did not happen as expected, because the next lines index
    // element 1.
    ASSERT_EQ(model.Classes.size(), 2u) << c.description;
    EXPECT_EQ(model.Classes[1].ToString(), c.merged) << c.description;
    // The sources stay as they were; the merged class lives in its own document.
    EXPECT_EQ(stored.ToString(), c.stored) << c.description;
    // The merged node has to hang below a root of its own kind, not below the parent of either
    // source.
    EXPECT_EQ(model.Classes[1].Parent().Name(), "darerezodu");
    EXPECT_TRUE(log.Lines.empty());
  }
}

// Each donor is added to the class merged before as merging the two anew
// would; a class holding hd is the base again; a darerezodu compiled before
// keeps the class as it was then.
TEST(ClassMerge, LaterDonorsAddToTheMergedClassAsAFreshMergeWould) {
  LogCapture log;
  Darerezodu model;
  // The first class has hd and stays the base when the second arrives. Its other child is not
  // among the fields a merge carries over, so it is absent from the expected text.
  Load(model, {"<class><name>Bard</name><hd>8</hd><trait>a</trait><autolevel>1</autolevel><other/></class>",
               "<class><name>Bard</name><autolevel>2</autolevel><trait>b</trait></class>"});
  // Compiled between two rounds of merging on purpose. Its text is taken at once and compared
  // again after the next Load, which would show a difference if the compiled document shared nodes
  // with the class that later donors extend.
  const fw::Ref<fw::XmlDocument> early = model.Compile();
  const std::string compiled = early->ToString();
  // Neither class has hd, so both are donors: trait c and then d go behind a and b, and level 3
  // behind 1 and 2, although the children arrive in mixed order.
  Load(model, {"<class><name>bard</name><autolevel>3</autolevel><trait>c</trait><junk/></class>",
               "<class><name>Bard</name><trait>d</trait></class>"});
  ASSERT_EQ(model.Classes.size(), 1u);
  EXPECT_EQ(model.Classes[0].ToString(),
            "<class><name>Bard</name><hd>8</hd><trait>a</trait><trait>b</trait><trait>c</trait><trait>d</trait>"
            "<autolevel>1</autolevel><autolevel>2</autolevel><autolevel>3</autolevel></class>");
  EXPECT_EQ(early->ToString(), compiled);
  // The first class carries hd and becomes the base, so hd changes from 8 to 6 and trait e moves
  // ahead of a to d. The second has no hd and only adds level 4 at the end.
  Load(model, {"<class><name>Bard</name><hd>6</hd><trait>e</trait></class>",
               "<class><name>Bard</name><autolevel>4</autolevel></class>"});
  EXPECT_EQ(model.Classes[0].ToString(),
            "<class><name>Bard</name><hd>6</hd><trait>e</trait><trait>a</trait><trait>b</trait><trait>c</trait>"
            "<trait>d</trait><autolevel>1</autolevel><autolevel>2</autolevel><autolevel>3</autolevel>"
            "<autolevel>4</autolevel></class>");
}

// Case is ignored but blanks are not trimmed, so "Fighter " with its trailing space stays a
// separate class. The third element merges into index 0 and, being the incoming base, changes the
// name there to "fighter". The fourth still finds it and, lacking hd, only gives its trait.
TEST(ClassMerge, NamesMustMatchExactlyApartFromCase) {
  LogCapture log;
  Darerezodu model;
  Load(model, {"<class><name>Fighter</name></class>", "<class><name>Fighter </name></class>",
               "<class><name>fighter</name><hd>1</hd></class>",
               "<class><name>Fighter</name><trait>third</trait></class>"});
  ASSERT_EQ(NamesOf(model.Classes), (Strings{"fighter", "Fighter "}));
  EXPECT_EQ(model.Classes[0].ToString(),
            "<class><name>fighter</name><hd>1</hd><trait>third</trait></class>");
}

TEST(ClassMerge, NamelessClassesAreAppendedAndLogged) {
  LogCapture log;
  Darerezodu model;
  Load(model, {"<class/>", "<class><hd>1</hd></class>", "<class><hd>2</hd></class>",
               "<class><name>Bard</name></class>", "<class><name>Bard</name><hd>8</hd></class>",
               "<class><name>Cleric</name></class>"});
  // Three nameless classes stay separate because an empty name matches nothing, not even another
  // empty one. The two Bards become one, and Cleric makes five.
  EXPECT_EQ(model.Classes.size(), 5u);
  // Appending the three nameless classes yields only two lines. The first Bard then passes all
  // three and logs one line for each, while the second Bard and Cleric pass the same elements
  // without adding more.
  EXPECT_EQ(log.Messages(), (Strings{
                                "MatchNodes() :: Couldn't find ",
                                "MatchNodes() :: Couldn't find ",
                                // The first lookup that passes each nameless class.
                                "MatchNodes() :: Couldn't find xnode name. > Bard",
                                "MatchNodes() :: Couldn't find xnode name. > Bard",
                                "MatchNodes() :: Couldn't find xnode name. > Bard",
                            }));
}

// A spell with three or more child nodes acts as a full spell here, and one with fewer as a class
// list entry. Two full spells are both kept; in the other pairings one spell remains and receives
// the joined names, the stored spell's first. Only commas separate names, so "Druid;Ranger" stays
// one, and duplicates such as the second Wizard are not removed.
TEST(SpellMerge, FullSpellsAndClassListEntries) {
  struct Case {
    const char* description;
    // An initializer_list only refers to its array, which lives as long as the cases table here. A
    // copy of a Case that outlives the table would be left with dangling elements.
    std::initializer_list<const char*> spells;
    Strings expected;
  };
  const Case cases[] = {
      {"two full spells of one name are both kept",
       {"<spell><name>A</name><level>1</level><classes>Wizard</classes></spell>",
        "<spell><name>a</name><level>2</level><classes>Bard</classes></spell>"},
       {"<spell><name>A</name><level>1</level><classes>Wizard</classes></spell>",
        "<spell><name>a</name><level>2</level><classes>Bard</classes></spell>"}},
      {"an entry adds its classes to the stored full spell",
       {"<spell><name>A</name><level>1</level><classes>Wizard,Sorcerer </classes></spell>",
        "<spell><name>A</name><classes> Warlock, ,Wizard</classes></spell>"},
       {"<spell><name>A</name><level>1</level><classes>Wizard, Sorcerer, Warlock, Wizard</classes></spell>"}},
      {"a full spell takes a stored entry's place, the entry's names first",
       {"<spell><name>B</name></spell>", "<spell><name>A</name><classes>Bard</classes></spell>",
        "<spell><name>A</name><classes>Cleric</classes><level>0</level></spell>"},
       {"<spell><name>B</name></spell>",
        "<spell><name>A</name><classes>Bard, Cleric</classes><level>0</level></spell>"}},
      {"two entries: the stored one stays",
       {"<spell><name>A</name><classes>Bard</classes></spell>",
        "<spell><name>A</name><classes>Druid;Ranger</classes></spell>"},
       {"<spell><name>A</name><classes>Bard, Druid;Ranger</classes></spell>"}},
      {"an entry without classes still normalises the stored list",
       {"<spell><name>A</name><level>1</level><classes> ,Bard,,</classes></spell>",
        "<spell><name>A</name></spell>"},
       {"<spell><name>A</name><level>1</level><classes>Bard</classes></spell>"}},
      {"every classes field of the keeper is written",
       {"<spell><name>A</name><classes>X</classes><level>1</level><classes>Y</classes></spell>",
        "<spell><name>A</name><classes>Z</classes></spell>"},
       {"<spell><name>A</name><classes>X, Z</classes><level>1</level><classes>X, Z</classes></spell>"}},
      {"a comment counts towards the children",
       {"<spell><!--c--><name>A</name><classes>X</classes></spell>",
        "<spell><name>A</name><classes>Y</classes><level>1</level></spell>"},
       {"<spell><!--c--><name>A</name><classes>X</classes></spell>",
        "<spell><name>A</name><classes>Y</classes><level>1</level></spell>"}},
      {"a keeper with an empty classes element receives the names",
       {"<spell><name>A</name><level>1</level><classes/></spell>",
        "<spell><name>A</name><classes>Bard</classes></spell>"},
       {"<spell><name>A</name><level>1</level><classes>Bard</classes></spell>"}},
      {"a keeper without classes receives the field",
       {"<spell><name>A</name><level>1</level><text>t</text></spell>",
        "<spell><name>A</name><classes>Bard, Cleric</classes></spell>"},
       {"<spell><name>A</name><level>1</level><text>t</text><classes>Bard, Cleric</classes></spell>"}},
      {"only blanks and commas leave the classes text empty",
       {"<spell><name>A</name><level>1</level><classes> , </classes></spell>",
        "<spell><name>A</name><classes>,</classes></spell>"},
       {"<spell><name>A</name><level>1</level><classes></classes></spell>"}},
  };
  for (const Case& c : cases) {
    LogCapture log;
    Darerezodu model;
    Load(model, c.spells);
    EXPECT_EQ(Serialised(model.Spells), c.expected) << c.description;
  }
}

// The entry Z goes to the spell at the lower index alone; the second full spell keeps Y untouched.
TEST(SpellMerge, LaterEntriesMergeWithTheFirstOfTwoFullSpells) {
  LogCapture log;
  Darerezodu model;
  Load(model, {"<spell><name>A</name><level>1</level><classes>X</classes></spell>",
               "<spell><name>A</name><level>2</level><classes>Y</classes></spell>",
               "<spell><name>A</name><classes>Z</classes></spell>"});
  EXPECT_EQ(Serialised(model.Spells),
            (Strings{"<spell><name>A</name><level>1</level><classes>X, Z</classes></spell>",
                     "<spell><name>A</name><level>2</level><classes>Y</classes></spell>"}));
}

// Works in place on the given list: blanks around a name go, entries left empty are removed, and
// order and duplicates stay.
TEST(SpellMerge, TrimArrayEntries) {
  Darerezodu model;
  const std::pair<Strings, Strings> cases[] = {
      {{"Wizard", "Sorcerer ", " Warlock", " ", "Wizard"},
       {"Wizard", "Sorcerer", "Warlock", "Wizard"}},
      {{" ", "", "\t"}, {}},
      {{}, {}},
      {{" bard "}, {"bard"}},
  };
  // Binds by value, so each round has a modifiable copy of the const table row for the call to
  // change.
  for (auto [list, expected] : cases) {
    DarerezoduInternals::TrimArrayEntries(model, list);
    EXPECT_EQ(list, expected);
  }
}

// The name index must answer exactly what a walk of the list would, log lines
// included (one for each nameless element the first time a walk passes it),
// over a long mixed run of merges and renames.
TEST(MatchNodes, IndexAnswersLikeAListWalk) {
  const std::vector<std::string> names = {"Alpha", "ALPHA", "Beta", "beta",  "Gamma",
                                          "Ärger", "ärger", "",     "Delta "};
  // A fixed seed repeats the same run each time, so a step number in a failure message can be
  // reproduced. Adding or removing a draw shifts all that follow.
  std::mt19937 random(7);
  // The remainder needs a count above zero, hence the check for an empty list before an index is
  // drawn from it.
  const auto pick = [&](size_t count) { return size_t(random() % count); };

  LogCapture log;
  Darerezodu model;
  // Kept across all steps and shared by both lists, since a nameless element is logged only on the
  // first walk that passes it.
  std::vector<fw::XmlNode> passed;
  for (int step = 0; step < 600; ++step) {
    const bool isClass = pick(2) == 0;
    std::string xml = isClass ? "<class>" : "<spell>";
    const std::string& name = names[pick(names.size())];
    if (!name.empty()) xml += "<name>" + name + "</name>";
    if (pick(3) == 0) xml += "<hd>8</hd>";
    // Zero to two extra fields move the child count across the border between entry and full
    // spell, so both kinds of spell merge occur.
    for (size_t extra = pick(3); extra > 0; --extra)
      xml += "<classes>C" + std::to_string(step) + "</classes>";
    // Behind an existing name this is a second one, and a class that becomes the base of a merge
    // keeps the last. The merged element can thus end up under a different name from the one it
    // was found by.
    if (pick(4) == 0) xml += "<name>Renamed" + std::to_string(pick(3)) + "</name>";
    xml += isClass ? "</class>" : "</spell>";
    const fw::XmlNode node = Element(xml);
    const std::vector<fw::XmlNode>& list = isClass ? model.Classes : model.Spells;
    // Now and then an element of the list is renamed in place.
    if (!list.empty() && pick(8) == 0) {
      // The names include an empty one, so a rename can also make an element nameless, or give a
      // nameless one a name.
      ZoXMLExtensions::SetValueOfNodeWithName(list[pick(list.size())], "name", names[pick(names.size())]);
    }

    // The walk, and the lines it writes.
    const std::string sought = ZoXMLExtensions::ValueOfNodeWithName(node, "name");
    int64_t expected = -1;
    size_t namelessPassed = 0;
    // A node without children or without a name matches nothing, so no walk is made and the
    // expected answer stays -1.
    if (node.ChildCount() > 0 && !sought.empty()) {
      for (size_t i = 0; i < list.size(); ++i) {
        const std::string stored = ZoXMLExtensions::ValueOfNodeWithName(list[i], "name");
        if (fw::Equals(stored, sought)) {
          expected = int64_t(i);
          // The walk ends at the first match, so nameless elements behind it are not counted and
          // remain to be logged by a later lookup.
          break;
        }
        if (stored.empty() && std::find(passed.begin(), passed.end(), list[i]) == passed.end()) {
          passed.push_back(list[i]);
          ++namelessPassed;
        }
      }
    }
    // Taken right before the call, so that only the lines of this lookup are counted.
    const size_t before = log.Lines.size();
    EXPECT_EQ(DarerezoduInternals::MatchNodes(model, node, list), expected) << "step " << step;
    // A nameless node can bring a line about itself, which the walk above does not model, so the
    // count is compared for named nodes only.
    if (!sought.empty()) {
      EXPECT_EQ(log.Lines.size() - before, namelessPassed) << "step " << step;
    }
    // Must come after the lookup; otherwise the node could be found as its own match.
    DarerezoduInternals::Append(model, node);
  }
  // Guards against a run in which nearly everything merged away and the lookups had hardly any
  // list to search.
  EXPECT_GT(model.Classes.size(), 5u);
  EXPECT_GT(model.Spells.size(), 5u);
}

TEST(MatchNodes, FollowsAListThatShrinks) {
  LogCapture log;
  Darerezodu model;
  Load(model, {"<spell><name>A</name></spell>", "<spell><name>B</name></spell>"});
  // Changes the list without going through the model. B moves from index 1 to 0, so a remembered
  // position would be wrong for B, and A must no longer be found at all.
  model.Spells.erase(model.Spells.begin());
  EXPECT_EQ(DarerezoduInternals::MatchNodes(model, Element("<spell><name>b</name></spell>"),
                                            model.Spells),
            0);
  EXPECT_EQ(DarerezoduInternals::MatchNodes(model, Element("<spell><name>a</name></spell>"),
                                            model.Spells),
            -1);
  EXPECT_EQ(DarerezoduInternals::MatchNodes(model, Element("<spell/>"), model.Spells), -1);
}

// Query results are the model's own nodes: a spell renamed through one is
// found by its new name, and no longer by its old one, as a walk would.
TEST(MatchNodes, AnElementRenamedInPlaceIsFoundByItsNewName) {
  TempFolder folder;
  LogCapture log;
  Darerezodu model;
  model.LoadCollection(folder.Write(
      "spells.xml", "<compendium><spell><name>Alpha</name><level>1</level><classes>Bard</classes></spell>"
                    "<spell><name>Gamma</name><level>2</level><classes>Bard</classes></spell></compendium>"));
  // The rename reaches the stored spell itself, without any call that tells the model about it.
  ZoXMLExtensions::SetValueOfNodeWithName(model.GetFullSpells()[0], "name", "Beta");
  model.LoadCollection(folder.Write("lists.xml",
                                    "<compendium><spell><name>Beta</name><classes>Wizard</classes></spell>"
                                    "<spell><name>Alpha</name><classes>Cleric</classes></spell></compendium>"));
  Strings merged;
  for (const fw::XmlNode& spell : model.Spells) {
    merged.push_back(ZoXMLExtensions::ValueOfNodeWithName(spell, "name") + ": " +
                     ZoXMLExtensions::ValueOfNodeWithName(spell, "classes"));
  }
  // The Beta entry joins the renamed spell, giving "Bard, Wizard". The Alpha entry finds no spell
  // of that name any more and is added as a new element at the end.
  EXPECT_EQ(merged, (Strings{"Beta: Bard, Wizard", "Gamma: Bard", "Alpha: Cleric"}));
}
