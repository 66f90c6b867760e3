// Merging classes and spells of the same name as they are filed.
#include "darerezodu/Darerezodu.h"

#include "darerezodu/DarerezoduLoad.h"
#include "darerezodu/Helpers.h"
#include "darerezodu/StringExtension.h"
#include "darerezodu/XMLExtensions.h"
#include "darerezodu/ZoXMLExtensions.h"
#include "framework/Text.h"

#include <array>
#include <optional>
#include <string>

namespace {

// The single-valued children of a class, in the order a merged class lists them.
constexpr std::array<const char*, 11> kSingleClassFields = {
    "name",    "hd",    "proficiency", "spellAbility", "numSkills", "armor",
    "weapons", "tools", "wealth",      "slotsReset",   "subclass"};

// A spell with more child nodes than this is a full spell; one with fewer
// is a class-list entry.
constexpr size_t kClassListEntryChildren = 2;

struct ClassParts {
  std::array<fw::XmlNode, kSingleClassFields.size()> singles;
  std::vector<fw::XmlNode> traits;
  std::vector<fw::XmlNode> levels;

  void AddRepeating(const fw::XmlNode& child) {
    if (ZoXMLExtensions::IsNamed(child, "trait")) {
      traits.push_back(child);
    } else if (ZoXMLExtensions::IsNamed(child, "autolevel")) {
      levels.push_back(child);
    }
  }

  // The last child of each single-valued name wins.
  void AddBase(const fw::XmlNode& child) {
    for (size_t i = 0; i < kSingleClassFields.size(); ++i) {
      if (ZoXMLExtensions::IsNamed(child, kSingleClassFields[i])) {
        singles[i] = child;
        return;
      }
    }
    AddRepeating(child);
  }
};

// A spell's class names: the whole text of its first filled "classes"
// field, "" when it has none. None when that field holds an element.
std::optional<std::string> ClassesOf(const fw::XmlNode& spell) {
  for (fw::XmlNode child = spell.FirstChild(); child; child = child.NextSibling()) {
    if (child.FirstChild() && ZoXMLExtensions::IsNamed(child, "classes")) return ZoXMLExtensions::TextOfField(child);
  }
  return std::string();
}

} // namespace

int64_t Darerezodu::MatchNodes(const fw::XmlNode& node, const std::vector<fw::XmlNode>& list) {
  if (node.FirstChild().IsNil()) return -1;
  const std::string name = ZoXMLExtensions::ValueOfNodeWithName(node, "name");
  if (list.empty()) return -1;
  if (name.empty()) {
    Helpers::Log("MatchNodes() :: Couldn't find " + name, 0);
    return -1;
  }
  // The index answers what a walk from the first element would. A nameless
  // element the walk passes is reported only the first time: reporting it on
  // every lookup would write lines by the square of the list's length.
  const NodeNameIndex::Answer answer = mNameIndexes[&list].Find(list, name);
  for (size_t i = 0; i < answer.NamelessPassedFirst.size(); ++i) {
    Helpers::Log("MatchNodes() :: Couldn't find xnode name. > " + name, 0);
  }
  return answer.Position;
}

void Darerezodu::MergeClasses(const fw::XmlNode& node) {
  const int64_t index = MatchNodes(node, Classes);
  if (index < 0) {
    Classes.push_back(node);
    return;
  }
  const fw::XmlNode stored = Classes[size_t(index)];
  const bool nodeIsBase = ZoXMLExtensions::HasNodeWithName(node, "hd") ||
                          !ZoXMLExtensions::HasNodeWithName(stored, "hd");
  if (!nodeIsBase && MayAddTo(stored)) {
    AddDonorParts(stored, node);
    return;
  }
  const fw::XmlNode& base = nodeIsBase ? node : stored;
  const fw::XmlNode& donor = nodeIsBase ? stored : node;

  ClassParts parts;
  for (fw::XmlNode child = base.FirstChild(); child; child = child.NextSibling()) {
    parts.AddBase(child);
  }
  for (fw::XmlNode child = donor.FirstChild(); child; child = child.NextSibling()) {
    parts.AddRepeating(child);
  }

  // The merged class lives in a document of its own.
  const fw::Ref<fw::XmlDocument> document = fw::New<fw::XmlDocument>();
  document->SetPreserveWhitespace(true);
  const fw::XmlNode root = document->AppendChild(document->CreateElement("darerezodu"));
  fw::XmlNode merged = XMLExtensions::AppendNewChild(root, "class");
  const auto copy = [&](const fw::XmlNode& child) {
    merged.AppendChild(document->ImportNode(child, true));
  };
  for (const fw::XmlNode& single : parts.singles) {
    if (!single.IsNil()) copy(single);
  }
  for (const fw::XmlNode& trait : parts.traits) copy(trait);
  for (const fw::XmlNode& level : parts.levels) copy(level);
  KeepMergedDocument(document, stored.OwnerDocument());
  Replace(Classes, size_t(index), merged);
}

// A class an earlier load merged is merged anew by a later one, which gives
// what adding the donor would, so that the load can be undone.
bool Darerezodu::MayAddTo(const fw::XmlNode& merged) const {
  const fw::Ref<fw::XmlDocument> document = merged.OwnerDocument();
  return mLoad ? mLoad->Merged.contains(document) : mMergedClassDocuments.contains(document);
}

// Nothing is forgotten before the new document is recorded: out of memory
// on the way, the model still knows every merge it holds.
void Darerezodu::KeepMergedDocument(const fw::Ref<fw::XmlDocument>& made, const fw::Ref<fw::XmlDocument>& replaced) {
  if (!mLoad) {
    mMergedClassDocuments.insert(made);
    mMergedClassDocuments.erase(replaced);
    return;
  }
  mLoad->Merged.insert(made);
  if (mMergedClassDocuments.contains(replaced)) mLoad->MergedReplaced.push_back(replaced);
  mLoad->Merged.erase(replaced);
}

// A merged class already holds its single values, traits and levels in the
// order a merge gives them: a donor's traits go after its traits and the
// donor's levels after its levels, which is what merging it anew would
// give, without copying the whole class again for each donor.
void Darerezodu::AddDonorParts(fw::XmlNode merged, const fw::XmlNode& donor) {
  const fw::Ref<fw::XmlDocument> document = merged.OwnerDocument();
  fw::XmlNode firstLevel;
  for (fw::XmlNode child = merged.FirstChild(); child && firstLevel.IsNil(); child = child.NextSibling()) {
    if (ZoXMLExtensions::IsNamed(child, "autolevel")) firstLevel = child;
  }
  for (fw::XmlNode child = donor.FirstChild(); child; child = child.NextSibling()) {
    if (!ZoXMLExtensions::IsNamed(child, "trait")) continue;
    const fw::XmlNode copy = document->ImportNode(child, true);
    if (firstLevel.IsNil()) {
      merged.AppendChild(copy);
    } else {
      merged.InsertBefore(copy, firstLevel);
    }
  }
  for (fw::XmlNode child = donor.FirstChild(); child; child = child.NextSibling()) {
    if (ZoXMLExtensions::IsNamed(child, "autolevel")) merged.AppendChild(document->ImportNode(child, true));
  }
}

void Darerezodu::MergeSpells(const fw::XmlNode& node) {
  const int64_t index = MatchNodes(node, Spells);
  if (index < 0) {
    Spells.push_back(node);
    return;
  }
  const fw::XmlNode stored = Spells[size_t(index)];
  const bool storedIsFull = stored.ChildCount() > kClassListEntryChildren;
  const bool nodeIsFull = node.ChildCount() > kClassListEntryChildren;
  if (storedIsFull && nodeIsFull) {
    Spells.push_back(node);
    return;
  }

  const bool nodeKept = !storedIsFull && nodeIsFull;
  if (nodeKept) Replace(Spells, size_t(index), node);
  const std::optional<std::string> storedClasses = ClassesOf(stored);
  const std::optional<std::string> nodeClasses = ClassesOf(node);
  const auto unmerged = [&] {
    Helpers::Log("MergeSpells() :: Couldn't merge the classes of " +
                     ZoXMLExtensions::ValueOfNodeWithName(node, "name") + " :: a classes field holds an element",
                 0);
  };
  if (!storedClasses || !nodeClasses) {
    unmerged();
    return;
  }
  std::vector<std::string> classNames;
  StringExtension::AppendArray(classNames, fw::Split(*storedClasses, ","));
  StringExtension::AppendArray(classNames, fw::Split(*nodeClasses, ","));
  TrimArrayEntries(classNames);
  const std::string joined = fw::Join(classNames, ", ");

  const fw::XmlNode keeper = nodeKept ? node : Changeable(Spells, size_t(index));
  bool hasClasses = false;
  bool written = false;
  for (fw::XmlNode child = keeper.FirstChild(); child; child = child.NextSibling()) {
    if (!ZoXMLExtensions::IsNamed(child, "classes")) continue;
    hasClasses = true;
    if (!ZoXMLExtensions::TextOfField(child)) continue;
    // An empty "classes" element gets the text node that holds the names.
    ZoXMLExtensions::SetTextOfField(child, joined);
    written = true;
  }
  // A keeper without the field receives it rather than losing the names.
  if (!hasClasses && !joined.empty()) XMLExtensions::AppendSimpleChild(keeper, "classes", joined);
  if (hasClasses && !written) unmerged();
}

void Darerezodu::TrimArrayEntries(std::vector<std::string>& list) {
  for (size_t i = list.size(); i-- > 0;) {
    std::string trimmed = fw::Trim(list[i]);
    if (trimmed.empty()) {
      list.erase(list.begin() + std::ptrdiff_t(i));
    } else {
      list[i] = std::move(trimmed);
    }
  }
}
