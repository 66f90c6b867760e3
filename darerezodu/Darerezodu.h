#pragma once
// The in-memory darerezodu: the content elements of every loaded file, filed
// by element name into seven lists, and the switches that govern loading and
// compiling. The lists hold the parsed nodes themselves, so the model shares
// ownership of the documents they came from.
#include "darerezodu/NodeNameIndex.h"
#include "framework/FolderItem.h"
#include "framework/Ref.h"
#include "framework/Xml.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class Darerezodu {
public:
  Darerezodu() = default;
  virtual ~Darerezodu() = default;
  // The name index is tied to this object's own lists.
  Darerezodu(const Darerezodu&) = delete;
  Darerezodu& operator=(const Darerezodu&) = delete;

  std::vector<fw::XmlNode> Items;
  std::vector<fw::XmlNode> Feats;
  std::vector<fw::XmlNode> Backgrounds;
  // "race" and "species" elements, each under the name it was read with.
  std::vector<fw::XmlNode> Species;
  std::vector<fw::XmlNode> Classes;
  std::vector<fw::XmlNode> Creatures;
  std::vector<fw::XmlNode> Spells;
  // Reformat species, spell and monster texts while compiling.
  bool Formatting = true;
  // Strip " [2024]" from the name, classes and spells fields as nodes are filed.
  bool Remove2024Tags = false;

  // Asks for a file in the save dialog, which opens in `initialFolder`, and
  // writes the compiled darerezodu there; answers the file written, Nil when
  // the dialog was cancelled. A failure to write reaches the caller.
  virtual fw::Ref<fw::FolderItem> Save(const fw::Ref<fw::FolderItem>& initialFolder);
  // Loads a collection file (its "doc" entries name content files relative
  // to the folder above it) or a content file. A file that does not parse is
  // logged and contributes nothing. Returns whether the file itself was read
  // and parsed (false when missing, unreadable, a folder or not XML),
  // whatever became of its entries. Entries that could not be loaded are
  // kept for TakeSkippedEntries.
  //
  // Both loaders read a file (by device and inode, whatever the path) at
  // most once per model: a later reference is logged and skipped, and
  // counts as loaded.
  virtual bool LoadCollection(const fw::Ref<fw::FolderItem>& file);
  // Loads one content file; one that does not parse is skipped silently.
  // Returns whether it was read and parsed.
  virtual bool LoadXMLFile(const fw::Ref<fw::FolderItem>& file);
  // The collection entries that named a missing, unreadable or malformed
  // file since the last call, in load order.
  std::vector<fw::Ref<fw::FolderItem>> TakeSkippedEntries();
  // A new document: root "darerezodu" holding copies of every list's
  // elements, laid out with two-space indentation.
  virtual fw::Ref<fw::XmlDocument> Compile();
  // The number of entries held in the lists: what Compile writes.
  size_t EntryCount() const;

protected:
  virtual void FormatSpecies(fw::XmlNode& node);
  virtual void FormatMonster(fw::XmlNode& node);
  virtual void FormatSpells(fw::XmlNode& node);
  virtual std::string FormatText(const std::string& text);

public:
  // Names of the classes that carry a filled "hd".
  virtual std::vector<std::string> GetClassNames() const;
  // The label that the class's subclass features carry before a colon.
  virtual std::string GetClassArchetype(const fw::XmlNode& classNode) const;
  virtual std::vector<std::string> GetSubclassNames(const fw::XmlNode& classNode) const;
  virtual std::vector<fw::XmlNode> GetFullSpells() const;
  virtual std::vector<fw::XmlNode> GetItemsMagic() const;
  virtual std::vector<fw::XmlNode> GetItemsBase() const;
  virtual std::vector<fw::XmlNode> GetCreaturesNPC() const;
  virtual std::vector<fw::XmlNode> GetCreaturesMonsters() const;

private:
  friend struct DarerezoduInternals; // the tests' access to the members below

  void Append(const fw::XmlNode& node);
  std::optional<std::vector<fw::XmlNode>>
  GetXMLDocChildren(const fw::Ref<fw::XmlDocument>& document);
  void MergeClasses(const fw::XmlNode& node);
  int64_t MatchNodes(const fw::XmlNode& node, const std::vector<fw::XmlNode>& list);
  void MergeSpells(const fw::XmlNode& node);
  void TrimArrayEntries(std::vector<std::string>& list);
  std::vector<std::string> GetSubclassNamesBCK() const;

  // True, with a log line, when the file was loaded into this model before.
  bool AlreadyLoaded(const fw::FolderItem& file) const;

  std::map<const std::vector<fw::XmlNode>*, NodeNameIndex> mNameIndexes;
  std::set<fw::FileIdentity> mLoadedFiles;
  std::vector<fw::Ref<fw::FolderItem>> mSkippedEntries;
};
