// Read-only queries on the model's classes, spells, items and creatures.
#include "darerezodu/Darerezodu.h"

#include "darerezodu/Helpers.h"
#include "darerezodu/StringExtension.h"
#include "darerezodu/TimeFunction.h"
#include "darerezodu/ZoXMLExtensions.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"

#include <functional>

namespace {

// The names of a class's features, autolevel by autolevel, in document order.
std::vector<std::string> FeatureNames(const fw::XmlNode& classNode) {
  std::vector<std::string> names;
  for (const fw::XmlNode& level : ZoXMLExtensions::NodesWithName(classNode, "autolevel")) {
    for (const fw::XmlNode& feature : ZoXMLExtensions::NodesWithName(level, "feature")) {
      names.push_back(ZoXMLExtensions::ValueOfNodeWithName(feature, "name"));
    }
  }
  return names;
}

// Before the first colon (the whole text without one), and between the first
// and second colon ("" without one).
std::string Field1(const std::string& text) { return text.substr(0, text.find(':')); }
std::string Field2(const std::string& text) {
  const size_t first = text.find(':');
  if (first == std::string::npos) return {};
  const size_t second = text.find(':', first + 1);
  // In "Path: Rage: 3" the colons are at 4 and 10, so five characters from position 5 come back: "
  // Rage", blank included. ArchetypeFromFeatures trims it.
  return text.substr(first + 1,
                     second == std::string::npos ? std::string::npos : second - first - 1);
}

// A trailing blank would give an empty word; the caller passes a trimmed title.
std::string LastWord(const std::string& text) {
  const size_t blank = text.rfind(' ');
  return blank == std::string::npos ? text : text.substr(blank + 1);
}

// The archetype as the feature names reveal it: a "…subclass:…" feature
// names it before its colon; otherwise a "Label: Title" feature followed
// directly by one that starts with the title, or names it (or its last word)
// in parentheses, makes the label the archetype.
std::string ArchetypeFromFeatures(const std::vector<std::string>& names) {
  // These two hold the fields of the name just before the current one, which is what limits the
  // pair rule to direct neighbours.
  std::string label;
  std::string title;
  for (const std::string& name : names) {
    if (fw::InStr(name, "subclass:") > 0) return fw::Trim(Field1(name));
    // After "Primal Path: Path of the Bear", the name "Rage (Bear)" matches through the title's
    // last word, and "Primal Path" is returned. The checks for empty come first because every name
    // starts with an empty title.
    if (!label.empty() && !title.empty() &&
        (StringExtension::StartsWith(name, title) || fw::InStr(name, "(" + title + ")") > 0 ||
         fw::InStr(name, "(" + LastWord(title) + ")") > 0)) {
      return label;
    }
    // Set only after the test, or a name would be compared with its own title. A name without a
    // colon leaves the title empty, so the name after it cannot complete a pair.
    label = fw::Trim(Field1(name));
    title = fw::Trim(Field2(name));
  }
  return {};
}

// The names that begin with archetype + ":", without that prefix, trimmed.
std::vector<std::string> SubclassesOf(const std::vector<std::string>& names,
                                      const std::string& archetype) {
  // The colon belongs to the prefix so that the archetype "Path" does not also take in
  // "Pathfinder: Scout".
  const std::string prefix = archetype + ":";
  std::vector<std::string> subclasses;
  for (const std::string& name : names) {
    if (StringExtension::StartsWith(name, prefix)) {
      subclasses.push_back(fw::Trim(fw::Replace(name, prefix, "")));
    }
  }
  return subclasses;
}

// Keeps the order of the list. A Nil element ends the whole query with an exception, so the caller
// never receives a partial selection.
std::vector<fw::XmlNode> Select(const std::vector<fw::XmlNode>& list, const char* field,
                                const std::function<bool(const std::string&)>& passes) {
  std::vector<fw::XmlNode> selected;
  for (const fw::XmlNode& node : list) {
    if (node.IsNil()) throw fw::NilObjectException("The list holds a Nil element.");
    if (passes(ZoXMLExtensions::ValueOfNodeWithName(node, field))) selected.push_back(node);
  }
  return selected;
}

bool IsMagic(const std::string& value) {
  return fw::Equals(value, "YES") || fw::Equals(value, "1");
}

// Accepts "True" besides the two values IsMagic knows, so the two tests are not interchangeable.
bool IsNPC(const std::string& value) {
  return fw::Equals(value, "YES") || fw::Equals(value, "1") || fw::Equals(value, "True");
}

} // namespace

std::vector<std::string> Darerezodu::GetClassNames() const {
  std::vector<std::string> names;
  for (const fw::XmlNode& classNode : Classes) {
    // The last filled "name" and "hd" count here.
    std::string name;
    std::string hitDie;
    for (fw::XmlNode child = classNode.FirstChild(); child; child = child.NextSibling()) {
      const fw::XmlNode content = child.FirstChild();
      // An empty element is passed over, so it cannot wipe out a value found earlier in the class.
      if (content.IsNil()) continue;
      if (ZoXMLExtensions::IsNamed(child, "name")) {
        name = content.Value();
      } else if (ZoXMLExtensions::IsNamed(child, "hd")) {
        hitDie = content.Value();
      }
    }
    // A class without a filled "hd" is left out; MergeClasses likewise looks for "hd" to tell a
    // base class from one that only adds traits and levels.
    if (!hitDie.empty()) names.push_back(name);
  }
  return names;
}

std::string Darerezodu::GetClassArchetype(const fw::XmlNode& classNode) const {
  if (classNode.IsNil()) throw fw::NilObjectException("No class element.");
  const std::string subclass = ZoXMLExtensions::ValueOfNodeWithName(classNode, "subclass");
  // A filled "subclass" field outranks whatever the feature names suggest; they are searched only
  // when it is empty.
  if (!subclass.empty()) return subclass;
  return ArchetypeFromFeatures(FeatureNames(classNode));
}

std::vector<std::string> Darerezodu::GetSubclassNames(const fw::XmlNode& classNode) const {
  // Tested before GetClassArchetype is called, since that throws on Nil where this query answers
  // with an empty list.
  if (classNode.IsNil()) return {};
  const std::string archetype = GetClassArchetype(classNode);
  // With an empty archetype the prefix would be a bare ":", which says nothing about subclasses,
  // so the search stops here.
  if (archetype.empty()) {
    Helpers::Log("No archetype found for class: " +
                     ZoXMLExtensions::ValueOfNodeWithName(classNode, "name"),
                 0);
    return {};
  }
  return SubclassesOf(FeatureNames(classNode), archetype);
}

// Covers all classes in one pass and collects each one's feature names once, for both the
// archetype and the subclasses. Class "Barbarian" with archetype "Primal Path" and feature "Primal
// Path: Bear" yields "Barbarian :: Bear".
std::vector<std::string> Darerezodu::GetSubclassNamesBCK() const {
  TimeFunction timer("GetSubclassNames");
  std::vector<std::string> entries;
  for (const fw::XmlNode& classNode : Classes) {
    if (classNode.IsNil()) throw fw::NilObjectException("The class list holds a Nil element.");
    const std::string name = ZoXMLExtensions::ValueOfNodeWithName(classNode, "name");
    const std::vector<std::string> features = FeatureNames(classNode);
    std::string archetype = ZoXMLExtensions::ValueOfNodeWithName(classNode, "subclass");
    if (archetype.empty()) archetype = ArchetypeFromFeatures(features);
    if (archetype.empty()) {
      Helpers::Log("No Archetype found, " + name, 0);
      // One class without an archetype is logged and skipped; the rest are still listed, whereas a
      // Nil class ends the query.
      continue;
    }
    for (const std::string& subclass : SubclassesOf(features, archetype)) {
      entries.push_back(name + " :: " + subclass);
    }
  }
  return entries;
}

std::vector<fw::XmlNode> Darerezodu::GetFullSpells() const {
  std::vector<fw::XmlNode> spells;
  for (const fw::XmlNode& spell : Spells) {
    // A filled "level" decides here, not the number of children that MergeSpells goes by. The test
    // is on text, so level "0" counts as filled.
    if (!ZoXMLExtensions::ValueOfNodeWithName(spell, "level").empty()) spells.push_back(spell);
  }
  return spells;
}

std::vector<fw::XmlNode> Darerezodu::GetItemsMagic() const {
  return Select(Items, "magic", IsMagic);
}

// The exact negation of the test in GetItemsMagic: each item falls into one of the two results,
// and one with an empty "magic" value lands here.
std::vector<fw::XmlNode> Darerezodu::GetItemsBase() const {
  return Select(Items, "magic", [](const std::string& value) { return !IsMagic(value); });
}

std::vector<fw::XmlNode> Darerezodu::GetCreaturesNPC() const {
  return Select(Creatures, "npc", IsNPC);
}

// Complements GetCreaturesNPC in the same way, so a creature with an empty "npc" value is listed
// as a monster.
std::vector<fw::XmlNode> Darerezodu::GetCreaturesMonsters() const {
  return Select(Creatures, "npc", [](const std::string& value) { return !IsNPC(value); });
}
